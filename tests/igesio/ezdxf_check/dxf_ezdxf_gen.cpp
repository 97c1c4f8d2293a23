// Writes a DXF release 12 file through the outbound road: a small drawing
// of lines, circles, arcs, a point and copious data in several line forms
// and widths. Arguments: output file, assignment directory (may name a
// directory without line-type table), work directory for the part files.
#include <cstdio>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "igesio/dxf_writer.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"

namespace {

// Takes the next free table row and gives it a new record of type T. The row owns the record; the
// returned pointer is for filling it in and holds as long as the row keeps it.
template <class T>
T* row(int type, int form, int line_form, int width) {
  const int r = ldv125_get_next_free_index();
  IGES_ELEM_LIST[r].iges_type = type;
  IGES_ELEM_LIST[r].form = form;
  auto rec = std::make_unique<T>();
  // The defaults come first, since set() after the two assignments below could overwrite form and
  // width.
  rec->attr.set();
  rec->attr.line_form = line_form;
  rec->attr.line_dick = width;
  // The raw pointer is taken before the move, which leaves rec empty.
  T* p = rec.get();
  IGES_ELEM_LIST[r].elem = std::move(rec);
  return p;
}

// Fills eight of the twenty rows reserved. The first two lines agree in form and width and the
// third has another width, so a layer is used twice and another one made. The first line lies at z
// = 5 although the drawing is flat.
int fill_table() {
  if (ldv130_allc_lokl_datn_strc(20) != 0) return -1;
  auto* l1 = row<IGES_LINE>(110, 0, 2, 3);
  l1->line.anfg = PUNKT(0, 0, 5);
  l1->line.ende = PUNKT(10, 0, 5);
  auto* l2 = row<IGES_LINE>(110, 0, 2, 3);
  l2->line.anfg = PUNKT(10, 0, 0);
  l2->line.ende = PUNKT(10, 10, 0);
  auto* l3 = row<IGES_LINE>(110, 0, 2, 5);
  l3->line.anfg = PUNKT(10, 10, 0);
  l3->line.ende = PUNKT(0, 10, 0);
  auto* c = row<IGES_KRBG>(100, 0, 1, 1);
  c->krbg.mitt = PUNKT(5, 5, 0);
  // Equal start and end points stand for a full circle, here with radius 8 - 5 = 3.
  c->krbg.anfg = c->krbg.ende = PUNKT(8, 5, 0);
  auto* a = row<IGES_KRBG>(100, 0, 4, 1);
  a->krbg.mitt = PUNKT(0, 0, 0);
  a->krbg.anfg = PUNKT(1, 0, 0);
  a->krbg.ende = PUNKT(0, 1, 0);
  auto* p = row<IGES_COPD>(106, 12, 7, 2);
  // The points follow y = x * x up to (4,16), which still lies within the extent of -1 to 20 set
  // below.
  for (int i = 0; i < 5; ++i) p->pnkt.push_back(PUNKT(i, i * i, 0));
  auto* q = row<IGES_COPD>(106, 12, 1, 1);
  q->pnkt = {PUNKT(0, 0, 0), PUNKT(1, 0, 0), PUNKT(1, 1, 0)};
  auto* pt = row<IGES_PNKT>(116, 0, 1, 1);
  pt->pnkt = PUNKT(3, 4, 0);
  IGES_GLOB_STRC.ext_min_x = -1;
  IGES_GLOB_STRC.ext_min_y = -1;
  IGES_GLOB_STRC.ext_max_x = 20;
  IGES_GLOB_STRC.ext_max_y = 20;
  return 0;
}

// Walks the table in row order, passes the records to the writer for their type and stops at the
// first failure. Types without a case are skipped and do not count as errors.
int convert() {
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
    IGES_LIST& z = IGES_ELEM_LIST[r];
    int res = 0;
    switch (z.iges_type) {
      case 110: res = vds240_ezge_dxf_line_satz(igs_recd_as<IGES_LINE>(z.elem.get())); break;
      case 100: res = vds280_ezge_dxf_krbg_satz(igs_recd_as<IGES_KRBG>(z.elem.get())); break;
      // Form 31 asks for section lines, another form for a path. Both copious rows of fill_table()
      // have form 12 and become paths.
      case 106: res = vds710_dxf_ezge_copd_satz(igs_recd_as<IGES_COPD>(z.elem.get()), z.form == 31); break;
      case 116: res = vds200_dxf_ezge_pnkt_satz(igs_recd_as<IGES_PNKT>(z.elem.get())); break;
      default: break;
    }
    if (res != 0) return -1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s output.dxf assign-dir work-dir\n", argv[0]);
    // Exit code 2 means wrong arguments, 1 a failed run and 0 success.
    return 2;
  }
  const std::string work = std::string(argv[3]) + "/";
  SYST_MODE = 0x400E;
  IGES_MESS_ART = -1;
  stt001_verbinde_schritte();
  // The hooks are assigned after stt001_verbinde_schritte(), so nothing that call may put there
  // replaces them. fill_table() stands in for the filling of the table and convert() for the
  // element step.
  STT_HOOKS.ses421_sel_reset = [] { return 0; };
  STT_HOOKS.ldv060_vorb_ldst_vars = [] { ldv060_vorb_ldst_vars(); };
  STT_HOOKS.hse_fill_table = fill_table;
  STT_HOOKS.dpe100_ezge_allg_elem = convert;
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const char* parts[5] = {"start", "header", "tables", "blocks", "entities"};
  DTEI_DATEI* files[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  // Names and files are paired by index. Parts left by an earlier run in the same directory are
  // removed first, so old content cannot get into the drawing.
  for (int i = 0; i < 5; ++i) {
    files[i]->name = work + parts[i] + ".tmp";
    std::remove(files[i]->name.c_str());
  }
  dn.iges.name = argv[1];
  dn.zuor_verz = argv[2];
  EING_PARM_STRC.set(EP_SYST, "trelvin");
  EING_PARM_STRC.set(EP_VDAT, "2015");
  const int r = stt100_strt_prep_proz();
  std::printf("outbound road: %d\n", r);
  return r == 0 ? 0 : 1;
}
