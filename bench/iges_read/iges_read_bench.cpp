// Generates a 2-D IGES drawing of lines, arcs and notes (about 50 MB, and
// one twice as large) through the IGES writers, then times reading it into
// the entity table with pointer resolution, and Open CASCADE's
// IGESControl_Reader::ReadFile on the same file.
//
//   bench_iges_read [megabytes (50)] [work directory (/tmp)]
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "igesio/gte_global.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/pov_resolve.h"
#include "igesio/sse_start.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"

// Joins the section files into one; erzeuge takes a nonzero result as failure and ends the
// program.
int scl200_FIL_con_cat_fil(const char* const* parts, const char* output);

namespace {

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a) { return std::chrono::duration<double>(Uhr::now() - a).count(); }

// Writes a drawing of about `mb` megabytes; returns the entity count.
long erzeuge(const std::string& dir, const std::string& datei, double mb) {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  // The same order as namen, so that index k pairs each section with its work file.
  DTEI_DATEI* t[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  const char* namen[5] = {"strt", "glob", "dirc", "parm", "term"};
  for (int k = 0; k < 5; ++k) {
    t[k]->name = dir + "/bench_" + namen[k] + ".tmp";
    if (!t[k]->open("w")) std::exit(1);
  }
  igs010_vorb_sect_zeil();
  vds841_filler_zuruecksetzen();
  sse001_slots_init();
  const long ziel = static_cast<long>(mb * 1024 * 1024);
  long n = 0;
  // Directory pointers of recent entities, at index n % 10, from which the groups take their
  // members.
  std::vector<ELEM_SOEHNE> gruppe(10);
  // Starts a fresh directory entry for each entity. The colour follows from the type: 1 + 110 % 7
  // = 6 for lines, 3 for arcs and notes, 4 for groups.
  auto eintrag = [](int type, int form) {
    DIRC_ENTR e;
    e.set();
    e.type = type;
    e.form = form;
    e.line_font = 1;
    e.color = 1 + type % 7;
    return e;
  };
  IGES_LINE l;
  IGES_KRBG a;
  IGES_TEXT text;
  text.strings.resize(1);
  IGES_SBFG g;
  long bytes = 0;
  while (bytes < ziel) {
    const double x = static_cast<double>(n % 1000) * 2.5, y = static_cast<double>(n / 1000) * 1.5;
    std::int32_t de = 0;
    // Remainders 0 to 12 give a line, 13 to 17 an arc, 18 and 19 a note.
    const int art = static_cast<int>(n % 20);
    if (art < 13) {
      l.line.anfg = PUNKT(x, y, 0);
      l.line.ende = PUNKT(x + 10.0, y + 3.0, 0);
      DIRC_ENTR e = eintrag(110, 0);
      // The entry and the writer of its parameter data go in together; the directory pointer that
      // comes back is kept for the group.
      de = vds001_schreib_entity(&e, [&] { return vds240_ezge_line_satz(l); });
    } else if (art < 18) {
      // A quarter circle of radius 5, from the right of the centre to above it, counterclockwise
      // as IGES arcs run.
      a.krbg.mitt = PUNKT(x, y, 0);
      a.krbg.anfg = PUNKT(x + 5, y, 0);
      a.krbg.ende = PUNKT(x, y + 5, 0);
      DIRC_ENTR e = eintrag(100, 0);
      de = vds001_schreib_entity(&e, [&] { return vds280_ezge_krbg_satz(a); });
    } else {
      text.strings[0].string = "NOTE " + std::to_string(n) + " OF THE BENCHMARK DRAWING";
      text.strings[0].rahm_dick = 40;
      text.strings[0].rahm_hoeh = 2.5;
      text.strings[0].font_code = 1;
      text.strings[0].base = PUNKT(x, y, 0);
      DIRC_ENTR e = eintrag(212, 0);
      de = vds001_schreib_entity(&e, [&] { return vds440_ezge_text_satz(text); });
    }
    gruppe[static_cast<std::size_t>(n % 10)].de_ptr = de;
    ++n;
    if (n % 10 == 0) {
      // Every ten entities a group, so that the resolution has work.
      DIRC_ENTR e = eintrag(402, 7);
      vds001_schreib_entity(&e, [&] { return vds600_ezge_grup_satz(g, gruppe.data(), 10); });
      // The group takes a number of its own, so groups are included in the count returned.
      ++n;
    }
    // A line is 80 columns and a newline. With D = 5 and WP = 3 this gives 81 * (4 + 2) = 486
    // bytes. The Start, Global and Terminate lines are not counted, so the file comes out slightly
    // larger than asked.
    bytes = 81L * (SECT_ZEIL_STRC.D - 1 + SECT_ZEIL_STRC.WP - 1);
  }
  dn.zuor_verz = dir;
  std::ofstream(dir + "/startsection.txt") << ".TEXT.\nBenchmark drawing.\n";
  stt810_vorb_glob_sect();
  // Set between preparing the Global section and writing it. The largest x is 999 * 2.5 + 10 =
  // 2507.5; y grows with n and would need some 13 million entities to reach this bound.
  IGES_GLOB_STRC.max_coord = 20000.0;
  gte100_ezge_glob_sect();
  sse100_ezge_strt_sect();
  // Last of the sections, because Terminate records the line counts of the other four.
  gte200_ezge_term_sect();
  // Closing flushes the buffered lines; the join below works on the files by name and would
  // otherwise miss their ends.
  for (DTEI_DATEI* d : t) d->close();
  auto list = dn.teil_list();
  if (scl200_FIL_con_cat_fil(list.data(), datei.c_str()) != 0) std::exit(1);
  return n;
}

// Our read: Start, Global, Terminate, Directory into the table, Parameter
// into the work file and memory, pointer resolution. Rows read.
long lese(const std::string& dir, const std::string& datei) {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  dn.iges.name = datei;
  dn.iges.open("rb");
  dn.strt.name = dir + "/bench_in_strt.tmp";
  dn.parm.name = dir + "/bench_in_parm.tmp";
  std::filesystem::remove(dn.strt.name);
  IGES_ZEIL_ENDE = -1;
  // Start and Global are read in the order in which they stand in the file.
  if (stt820_hole_strt_sect(0) != 0 || stt830_hole_glob_sect() != 0) return -1;
  dn.parm.open("wb");
  if (hvd950_ezge_sect_zeil_strc() != 0) return -1;
  ldv060_vorb_ldst_vars();
  // An entity has two directory lines, so 400 of them ask for 200 rows.
  ldv130_allc_lokl_datn_strc(SECT_ZEIL_STRC.D / 2);
  if (stt950_setz_elem_sect('D') != 0 || stt950_setz_elem_sect('P') != 0) return -1;
  // The parameter work file is written up to here and then reopened for reading, ahead of the
  // pointer resolution.
  dn.parm.close();
  dn.parm.open("rb");
  ldv966_post_setz_verw_parm();
  // Copied now, because the table is freed before the return.
  const long rows = IGES_ELEM_ANZ;
  dn.parm.close();
  dn.iges.close();
  std::filesystem::remove(dn.parm.name);
  // Table, pointer lists and parameter lines are global; releasing them lets the next size start
  // empty. This is part of the time main measures for lese.
  ldv135_free_lokl_datn_strc();
  pov001_listen_frei();
  HVD_PARM_ZEILEN.reset();
  return rows;
}

// Returns -1 if the file is not read, otherwise the number of entities in the model.
long occt(const std::string& datei) {
  IGESControl_Reader reader;
  if (reader.ReadFile(datei.c_str()) != IFSelect_RetDone) return -1;
  return reader.IGESModel()->NbEntities();
}

}  // namespace

int main(int argc, char** argv) {
  const double mb = argc > 1 ? std::atof(argv[1]) : 50.0;
  const std::string dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  IGES_MESS_ART = -1;
  SYST_MODE = MODE_INBOUND;
  struct Ergebnis {
    double mb;
    long n;
    double ich, occ;
  };
  std::vector<Ergebnis> erg;
  for (double groesse : {mb, 2 * mb}) {
    // The size is cut to whole megabytes in the name: 2.5 gives bench_iges_2.igs.
    const std::string datei = dir + "/bench_iges_" + std::to_string(static_cast<int>(groesse)) + ".igs";
    auto t0 = Uhr::now();
    const long n = erzeuge(dir, datei, groesse);
    const double t_gen = sekunden(t0);
    const double datei_mb = static_cast<double>(std::filesystem::file_size(datei)) / (1024.0 * 1024.0);
    std::printf("generated %s: %.1f MB, %ld entities, written in %.2f s\n", datei.c_str(), datei_mb, n, t_gen);
    // Restarted so that generation is not counted. Our reader goes first on each file, and each
    // reader has one run.
    t0 = Uhr::now();
    const long rows = lese(dir, datei);
    const double t_ich = sekunden(t0);
    t0 = Uhr::now();
    const long occ_n = occt(datei);
    const double t_occ = sekunden(t0);
    std::printf("  trelvin read + resolution: %8.3f s (%ld rows)\n", t_ich, rows);
    std::printf("  Open CASCADE ReadFile:     %8.3f s (%ld entities)\n", t_occ, occ_n);
    std::printf("  ratio trelvin / OCCT:      %8.3f\n", t_ich / t_occ);
    erg.push_back({datei_mb, n, t_ich, t_occ});
    std::filesystem::remove(datei);
  }
  if (erg.size() == 2)
    std::printf("scaling for twice the size: trelvin x%.2f, Open CASCADE x%.2f\n", erg[1].ich / erg[0].ich,
                erg[1].occ / erg[0].occ);
  return 0;
}
