// Times reading a generated DXF release 12 drawing (lines, arcs, circles,
// texts, polylines with bulges, inserts) into the entity table, and dxflib
// parsing the same file with empty callbacks. Files of about 50 MB and
// 100 MB are written into the temp directory and removed afterwards.
//
//   bench_dxf_read [megabytes]
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "driver/globals.h"
#include "driver/stt_roads.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/ldv_table.h"

namespace {

// A DXF group is two lines, the code right-aligned in three columns and then the value. All three
// helpers keep this form, gd with six decimals and gi with the number in six columns.
void g(std::FILE* f, int code, const char* v) { std::fprintf(f, "%3d\n%s\n", code, v); }
void gd(std::FILE* f, int code, double v) { std::fprintf(f, "%3d\n%.6f\n", code, v); }
void gi(std::FILE* f, int code, int v) { std::fprintf(f, "%3d\n%6d\n", code, v); }

// A drawing of at least `bytes` bytes.
void erzeuge(const std::string& name, long bytes) {
  std::FILE* f = std::fopen(name.c_str(), "w");
  g(f, 0, "SECTION");
  g(f, 2, "HEADER");
  g(f, 9, "$ACADVER");
  g(f, 1, "AC1009");
  g(f, 0, "ENDSEC");
  g(f, 0, "SECTION");
  g(f, 2, "TABLES");
  g(f, 0, "TABLE");
  g(f, 2, "LTYPE");
  // Counts the two LTYPE entries that follow; a further linetype means raising it.
  gi(f, 70, 2);
  g(f, 0, "LTYPE");
  g(f, 2, "CONTINUOUS");
  gi(f, 73, 0);
  g(f, 0, "LTYPE");
  g(f, 2, "DASHED");
  // The pattern has two elements: a dash of 0.5 and, being negative, a gap of 0.25. Their lengths
  // add up to the 0.75 written under code 40.
  gi(f, 73, 2);
  gd(f, 40, 0.75);
  gd(f, 49, 0.5);
  gd(f, 49, -0.25);
  g(f, 0, "ENDTAB");
  g(f, 0, "TABLE");
  g(f, 2, "LAYER");
  // Must agree with the loop's eight layers and with the n % 8 that picks a layer for the entities
  // below.
  gi(f, 70, 8);
  for (int i = 0; i < 8; ++i) {
    g(f, 0, "LAYER");
    g(f, 2, ("LAYER" + std::to_string(i)).c_str());
    gi(f, 70, 0);
    gi(f, 62, i + 1);
    // Even layers are CONTINUOUS and odd ones DASHED, both defined in the table above.
    g(f, 6, i % 2 ? "DASHED" : "CONTINUOUS");
  }
  g(f, 0, "ENDTAB");
  g(f, 0, "ENDSEC");
  g(f, 0, "SECTION");
  g(f, 2, "BLOCKS");
  // SYM0 to SYM19, each four slanted lines from (i, 0) to (i + 1, 1). The inserts below form their
  // names with n % 20, so they stay within these twenty.
  for (int b = 0; b < 20; ++b) {
    g(f, 0, "BLOCK");
    g(f, 8, "0");
    g(f, 2, ("SYM" + std::to_string(b)).c_str());
    gi(f, 70, 0);
    gd(f, 10, 0);
    gd(f, 20, 0);
    gd(f, 30, 0);
    for (int i = 0; i < 4; ++i) {
      g(f, 0, "LINE");
      g(f, 8, "0");
      gd(f, 10, i);
      gd(f, 20, 0);
      gd(f, 30, 0);
      gd(f, 11, i + 1);
      gd(f, 21, 1);
      gd(f, 31, 0);
    }
    g(f, 0, "ENDBLK");
    g(f, 8, "0");
  }
  g(f, 0, "ENDSEC");
  g(f, 0, "SECTION");
  g(f, 2, "ENTITIES");
  long n = 0;
  char layer[16];
  // The size is tested between entities, so the last one is written whole and the file ends a
  // little above `bytes`, by that entity and the closing groups.
  while (std::ftell(f) < bytes) {
    // A grid of 1000 columns; the integer division gives the row. For n = 2345, x is 345 * 1.5 =
    // 517.5 and y is 2 * 1.25 = 2.5.
    const double x = (n % 1000) * 1.5, y = (n / 1000) * 1.25;
    std::snprintf(layer, sizeof layer, "LAYER%ld", n % 8);
    // The kind repeats every 6 and the layer every 8, and both steps are even. Lines, circles and
    // polylines therefore land on the even, CONTINUOUS layers, and arcs, texts and inserts on the
    // DASHED ones.
    switch (n % 6) {
      case 0:
        g(f, 0, "LINE");
        g(f, 8, layer);
        gd(f, 10, x);
        gd(f, 20, y);
        gd(f, 30, 0);
        gd(f, 11, x + 1);
        gd(f, 21, y + 0.5);
        gd(f, 31, 0);
        break;
      case 1:
        g(f, 0, "ARC");
        g(f, 8, layer);
        gd(f, 10, x);
        gd(f, 20, y);
        gd(f, 30, 0);
        gd(f, 40, 0.75);
        gd(f, 50, 15);
        gd(f, 51, 200);
        break;
      case 2:
        g(f, 0, "CIRCLE");
        g(f, 8, layer);
        gi(f, 62, 3);
        gd(f, 10, x);
        gd(f, 20, y);
        gd(f, 30, 0);
        gd(f, 40, 0.5);
        break;
      case 3:
        g(f, 0, "TEXT");
        g(f, 8, layer);
        gd(f, 10, x);
        gd(f, 20, y);
        gd(f, 30, 0);
        gd(f, 40, 0.35);
        g(f, 1, ("Position " + std::to_string(n)).c_str());
        gd(f, 50, 30);
        break;
      case 4:
        g(f, 0, "POLYLINE");
        g(f, 8, layer);
        // Code 66 announces that vertices follow, up to SEQEND; the 1 under code 70 closes the
        // polyline.
        gi(f, 66, 1);
        gi(f, 70, 1);
        for (int v = 0; v < 4; ++v) {
          g(f, 0, "VERTEX");
          g(f, 8, layer);
          // Vertices 0 to 3 go round a unit square: (0,0), (1,0), (1,1), (0,1), relative to x and
          // y.
          gd(f, 10, x + (v == 1 || v == 2));
          gd(f, 20, y + (v >= 2));
          gd(f, 30, 0);
          // A bulge is the tangent of a quarter of the arc's angle, and 0.4142 is tan 22.5°, so
          // the edges leaving vertices 1 and 3 are quarter circles and the other two are straight.
          gd(f, 42, v % 2 ? 0.4142 : 0.0);
        }
        g(f, 0, "SEQEND");
        g(f, 8, layer);
        break;
      default:
        g(f, 0, "INSERT");
        g(f, 8, layer);
        // n is odd here, so the inserts use the odd-numbered blocks: n = 5 takes SYM5, n = 23
        // takes SYM3.
        g(f, 2, ("SYM" + std::to_string(n % 20)).c_str());
        gd(f, 10, x);
        gd(f, 20, y);
        gd(f, 30, 0);
        gd(f, 41, 2);
        gd(f, 42, 2);
        gd(f, 50, 45);
        break;
    }
    ++n;
  }
  g(f, 0, "ENDSEC");
  g(f, 0, "EOF");
  std::fclose(f);
}

// Compares just the length of p, so t may carry further characters after the keyword.
bool beginnt(const char* t, const char* p) { return std::strncmp(t, p, std::strlen(p)) == 0; }

// The inbound road's reading of a DXF file into the entity table.
long lies_trelvin(const std::string& name) {
  IGES_MESS_ART = -1;
  SYST_MODE = MODE_INBOUND | MODE_DXF;
  dxf000_reset_all();
  dxf800_reset_listen();
  // The draw list and its counters are globals that outlive a call. miss reads the same file three
  // times, so they are emptied before each reading.
  LISTE_DRAW.clear();
  DRAW_ANZ = UBBL_ANZL = 0;
  ldv060_vorb_ldst_vars();
  ldv130_allc_lokl_datn_strc(100);
  std::FILE* fp = std::fopen(name.c_str(), "r");
  std::fseek(fp, 0, SEEK_END);
  // The size comes from seeking to the end, hence the rewind before the first group is read.
  INPUT_FILE_SIZE = std::ftell(fp);
  std::rewind(fp);
  dxf_reset_lookahead(fp);
  // On a nonzero return reading starts again at the top of the file, and the loop below passes
  // over HEADER as it does over other sections it has no branch for.
  if (stt840_dxf_read_header(fp) != 0) std::rewind(fp);
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0) {
    // Groups are skipped until a 0/SECTION pair; the group after it must be code 2 with the
    // section's name, otherwise reading ends.
    if (code != 0 || !beginnt(wert, "SECTION")) continue;
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0 || code != 2) break;
    if (beginnt(wert, "TABLES"))
      stt842_dxf_read_tables(fp);
    else if (beginnt(wert, "BLOCKS"))
      stt844_dxf_read_blocks(fp);
    else if (beginnt(wert, "ENTITIES"))
      stt846_dxf_read_entities(fp);
    else
      while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0)
        if (code == 0 && beginnt(wert, "ENDSEC")) break;
  }
  // Comes after the loop, when both the BLOCKS and the ENTITIES sections have had their turn.
  stt845_dxf_find_blocks();
  std::fclose(fp);
  return IGES_ELEM_ANZ;
}

// Follows each timed lies_trelvin in miss, once the row count has been copied out.
void frei_trelvin() {
  ldv135_free_lokl_datn_strc();
  stt849_dxf_free();
}

// The adapter already supplies empty bodies for dxflib's callbacks, so nothing needs overriding.
class Leer : public DL_CreationAdapter {};

double sekunden(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The times start at 1e30 so that the first run always replaces them in std::min. The row count
// comes from our reader alone.
struct Ergebnis {
  double ours = 1e30, dxflib = 1e30;
  long rows = 0;
};

// Best of three runs of each.
Ergebnis miss(const std::string& name) {
  Ergebnis e;
  for (int i = 0; i < 3; ++i) {
    auto t = std::chrono::steady_clock::now();
    e.rows = lies_trelvin(name);
    // The clock is read before frei_trelvin, so freeing the tables is not counted. For dxflib,
    // likewise, the destructors run after its time is taken.
    e.ours = std::min(e.ours, sekunden(t));
    frei_trelvin();
    t = std::chrono::steady_clock::now();
    Leer leer;
    DL_Dxf dxf;
    dxf.in(name, &leer);
    e.dxflib = std::min(e.dxflib, sekunden(t));
  }
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  // A megabyte is 1,000,000 bytes here, for the generator as well as for the printed sizes.
  const long mb = argc > 1 ? std::atol(argv[1]) : 50;
  // "ours": only our reader, for profiling.
  if (argc > 2 && std::strcmp(argv[2], "ours") == 0) {
    const std::string f = (std::filesystem::temp_directory_path() / "bench_dxf_profile.dxf").string();
    erzeuge(f, mb * 1000000L);
    // Started after the drawing is written, so the one reading is timed without the generation.
    auto t = std::chrono::steady_clock::now();
    const long rows = lies_trelvin(f);
    std::printf("%ld rows in %.3f s\n", rows, sekunden(t));
    std::filesystem::remove(f);
    return 0;
  }
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps the files of benchmarks running side by side apart.
  const std::string f1 = (dir / ("bench_dxf_" + std::to_string(::getpid()) + "_1.dxf")).string();
  const std::string f2 = (dir / ("bench_dxf_" + std::to_string(::getpid()) + "_2.dxf")).string();
  erzeuge(f1, mb * 1000000L);
  erzeuge(f2, 2 * mb * 1000000L);
  const Ergebnis a = miss(f1), b = miss(f2);
  const double s1 = std::filesystem::file_size(f1) / 1e6, s2 = std::filesystem::file_size(f2) / 1e6;
  std::printf("file          MB    rows   trelvin s   dxflib s   trelvin/dxflib\n");
  std::printf("single  %8.1f %8ld %10.3f %10.3f %10.3f\n", s1, a.rows, a.ours, a.dxflib, a.ours / a.dxflib);
  std::printf("double  %8.1f %8ld %10.3f %10.3f %10.3f\n", s2, b.rows, b.ours, b.dxflib, b.ours / b.dxflib);
  std::printf("double / single time: trelvin %.3f, dxflib %.3f\n", b.ours / a.ours, b.dxflib / a.dxflib);
  // With 1.0 s for ours and 3.3 s for dxflib the first limit is 1.1 s, and the double file may
  // take 2.2 s. The outcome is just printed; the exit code stays 0 either way.
  const bool ok = a.ours <= a.dxflib / 3 && b.ours <= 2.2 * a.ours;
  std::printf("target (at most a third of dxflib, at most 2.2 x for twice the file): %s\n", ok ? "met" : "NOT met");
  std::filesystem::remove(f1);
  std::filesystem::remove(f2);
  return 0;
}
