// Generates export files of 100,000 and 200,000 elements (lines, circles,
// arcs and points with ascending ids), then times the outbound road on
// each: reading the file into the entity table, the walk that fetches and
// writes every element as IGES, and the whole run with the joined output.
// Open CASCADE's IGESControl_Reader::ReadFile on the written file is timed
// beside it when available.
//
//   bench_export_write [elements (100000)] [work directory (/tmp)]
#ifdef TRELVIN_BENCH_OCCT
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/globals.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_reader.h"
#include "export_drawing.h"

namespace {

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a) { return std::chrono::duration<double>(Uhr::now() - a).count(); }

// Seconds per phase. occt stays at -1 when Open CASCADE is not built in or does not read the file.
// erledigt counts the rows with status 'd' among the zeilen rows of the table.
struct Zeiten {
  double lesen = 0, walk = 0, gesamt = 0, occt = -1;
  long zeilen = 0, erledigt = 0;
};

// Global because the timing hooks set in main are plain function pointers: their lambdas can
// capture nothing and have to leave their times here.
Zeiten g_zeiten;
// The steps that the hooks held before main put its timing wrappers in; the wrappers call them
// through these pointers.
int (*g_fill)() = nullptr;
int (*g_walk)() = nullptr;

Zeiten lauf(const std::string& dir, const std::string& exp, const std::string& igs) {
  // Cleared first, since the hooks fill in lesen and walk while the run is under way and erledigt
  // is added up.
  g_zeiten = Zeiten{};
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const char* namen[5] = {"strt", "glob", "dirc", "parm", "term"};
  DTEI_DATEI* teile[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  for (int k = 0; k < 5; ++k) {
    teile[k]->name = dir + "/bench_exp_" + namen[k] + ".tmp";
    // Removes leftovers of the previous run, as main calls lauf twice for each size with the same
    // names.
    std::remove(teile[k]->name.c_str());
  }
  dn.iges.name = igs;
  dn.zuor_verz = dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // run starts.
  std::ofstream(dir + "/startsection.txt") << ".TEXT.\nBenchmark drawing.\n";
  std::remove(igs.c_str());
  ZIEL_DATEI_NAME = exp;
  if (STT_HOOKS.sect_zeil_vorb) STT_HOOKS.sect_zeil_vorb();
  if (STT_HOOKS.stt810_vorb_glob_sect) STT_HOOKS.stt810_vorb_glob_sect();
  const auto t0 = Uhr::now();
  const int r = stt100_strt_prep_proz();
  // Spans the whole run, with the reading and the walk timed by the hooks as parts of it. The
  // preparation above is left out.
  g_zeiten.gesamt = sekunden(t0);
  if (r != 0) {
    std::printf("outbound road failed: %d\n", r);
    std::exit(1);
  }
  g_zeiten.zeilen = IGES_ELEM_ANZ;
  // Rows are numbered from 1. The count has to be taken before the table is freed below.
  for (int i = 1; i <= IGES_ELEM_ANZ; ++i) g_zeiten.erledigt += IGES_ELEM_LIST[i].status == 'd';
#ifdef TRELVIN_BENCH_OCCT
  const auto t1 = Uhr::now();
  IGESControl_Reader reader;
  if (reader.ReadFile(igs.c_str()) == IFSelect_RetDone) g_zeiten.occt = sekunden(t1);
#endif
  ldv135_free_lokl_datn_strc();
  dosfree_globals_hse_allg();
  return g_zeiten;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string dir = argc > 2 ? argv[2] : "/tmp";
  SYST_MODE = 0x2 | 0xC;
  IGES_MESS_ART = -1;
  stt001_verbinde_schritte();
  STT_HOOKS.ses421_sel_reset = [] { return 0; };
  // Saved before the wrappers are installed. In the opposite order g_fill would point to its own
  // wrapper, which would then call itself without end.
  g_fill = STT_HOOKS.hse_fill_table;
  g_walk = STT_HOOKS.dpe100_ezge_allg_elem;
  STT_HOOKS.hse_fill_table = [] {
    const auto t = Uhr::now();
    const int r = g_fill();
    g_zeiten.lesen = sekunden(t);
    return r;
  };
  STT_HOOKS.dpe100_ezge_allg_elem = [] {
    const auto t = Uhr::now();
    const int r = g_walk();
    g_zeiten.walk = sekunden(t);
    return r;
  };
  EING_PARM_STRC.set(EP_SYST, "trelvin");
  EING_PARM_STRC.set(EP_VDAT, "2015");

  std::printf("%10s %10s %9s %9s %9s %9s %12s %9s\n", "elements", "file MB", "read s", "walk s", "total s", "IGES MB",
              "OCCT read s", "rows 'd'");
  double erste = 0;
  // The first size sets erste and the second divides by it, so their order matters. Linear growth
  // gives a ratio near 2.
  for (long m : {n, 2 * n}) {
    const std::string exp = dir + "/bench_export_" + std::to_string(m) + ".exp";
    const std::string igs = dir + "/bench_export_" + std::to_string(m) + ".igs";
    benchexport::erzeuge(exp, m);
    lauf(dir, exp, igs);  // warm-up of caches and allocator
    // Only this second run is reported; lauf starts it with fresh times.
    const Zeiten z = lauf(dir, exp, igs);
    const double mb = static_cast<double>(std::filesystem::file_size(exp)) / (1024.0 * 1024.0);
    const double imb = static_cast<double>(std::filesystem::file_size(igs)) / (1024.0 * 1024.0);
    std::printf("%10ld %10.1f %9.3f %9.3f %9.3f %9.1f %12.3f %9ld\n", m, mb, z.lesen, z.walk, z.gesamt, imb, z.occt,
                z.erledigt);
    // Names the rows whose status is not 'd' after the walk; the benchmark still goes on.
    if (z.erledigt != z.zeilen) std::printf("  %ld of %ld rows not done\n", z.zeilen - z.erledigt, z.zeilen);
    if (m == n) {
      erste = z.gesamt;
    } else {
      std::printf("ratio of the totals (%ld / %ld elements): %.2f (at most 2.2)\n", m, n, z.gesamt / erste);
    }
    std::remove(exp.c_str());
    std::remove(igs.c_str());
  }
  return 0;
}
