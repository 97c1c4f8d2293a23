// Writes the file of every written entity type through the IGES writers
// (Directory and Parameter records, Global, Start, Terminate, joined) and
// the expected count per type and form: "<dir>/alle.igs", "<dir>/alle.counts".
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "iges_alle_typen.h"
#include "igesio/gte_global.h"
#include "igesio/sse_start.h"
#include "igesmodel/igs_strc_glob.h"

int scl200_FIL_con_cat_fil(const char* const* parts, const char* output);

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: iges_occt_gen <directory>\n");
    return 2;
  }
  const std::string dir = argv[1];
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const char* namen[5] = {"strt", "glob", "dirc", "parm", "term"};
  // Pointers into the global DTEI_NAME_STRC, not copies: the streams opened here are the ones
  // closed below.
  DTEI_DATEI* teile[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  for (int k = 0; k < 5; ++k) {
    teile[k]->name = dir + "/" + namen[k] + ".tmp";
    if (!teile[k]->open("w")) return 1;
  }
  igs010_vorb_sect_zeil();
  sse001_slots_init();
  igestest::AlleTypen alle;
  alle.schreibe();
  dn.zuor_verz = dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // section calls below run.
  std::ofstream(dir + "/startsection.txt") << "SENDEFIRMA         : test\n.TEXT.\nEvery written entity type.\n";
  EING_PARM_STRC.set(EP_STUF, "G1B1");
  EING_PARM_STRC.set(EP_IGES, "alle.igs");
  stt810_vorb_glob_sect();
  // Set after stt810_vorb_glob_sect, so this value stands whatever that call leaves there, and
  // before the Global section is written.
  IGES_GLOB_STRC.max_coord = 250.0;
  if (gte100_ezge_glob_sect() != 0 || sse100_ezge_strt_sect() != 0 || gte200_ezge_term_sect() != 0) return 1;
  // Closed before the join, which takes file names: records still in a stream's buffer would be
  // missing from the result.
  for (DTEI_DATEI* d : teile) d->close();
  const std::string out = dir + "/alle.igs";
  auto list = dn.teil_list();
  if (scl200_FIL_con_cat_fil(list.data(), out.c_str()) != 0) return 1;
  std::map<std::pair<int, int>, int> zahl;
  // Counted from the list of written entities, not from the finished file, so an entity lost on
  // the way shows up as a difference.
  for (const auto& g : alle.liste) ++zahl[{g.type, g.form}];
  std::ofstream c(dir + "/alle.counts");
  for (const auto& [k, n] : zahl) c << k.first << ' ' << k.second << ' ' << n << '\n';
  std::printf("%s: %zu entities\n", out.c_str(), alle.liste.size());
  return 0;
}
