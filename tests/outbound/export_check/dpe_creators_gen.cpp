// Writes conics with their matrices, splines, copious data and a line
// through the outbound walk (rows that own their records, as the element
// file gives them). Arguments: output file, "iges" or "dxf", work directory
// for the part files, assignment directory.
#include <cstdio>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"

namespace {

// Takes the next free table row and fills it with a fresh record of type T. The row owns the
// record, so the returned pointer is only borrowed for setting further fields and must not be
// deleted.
template <class T>
T* row(int type, int form) {
  const int r = ldv125_get_next_free_index();
  IGES_ELEM_LIST[r].iges_type = type;
  IGES_ELEM_LIST[r].form = form;
  IGES_ELEM_LIST[r].velm_anzl = 1;
  auto rec = std::make_unique<T>();
  rec->attr.set();
  rec->attr.line_form = 1;
  T* p = rec.get();
  IGES_ELEM_LIST[r].elem = std::move(rec);
  return p;
}

// Runs as the fill hook of the outbound walk, in place of reading an input file; -1 reports that
// the table could not be allocated.
int fill_table() {
  if (ldv130_allc_lokl_datn_strc(10) != 0) return -1;
  // x^2/4 + y^2 = 1 from (2, 0) to (0, 1), moved by (10, 5).
  auto* e = row<IGES_ELBG>(104, 1);
  // These coefficients give 0.25 x^2 + y^2 - 1 = 0; both end points satisfy it: 0.25 * 4 - 1 = 0
  // at (2, 0) and 1 - 1 = 0 at (0, 1).
  e->A = 0.25;
  e->C = 1.0;
  e->F = -1.0;
  e->anfg = PUNKT(2, 0, 0);
  e->ende = PUNKT(0, 1, 0);
  auto t = std::make_unique<IGES_TRMT>();
  t->r11 = t->r22 = t->r33 = 1.0;
  t->t1 = 10.0;
  t->t2 = 5.0;
  // The matrix goes to the row at the current count, so this must come before the next row() call.
  IGES_ELEM_LIST[IGES_ELEM_ANZ].trmt = std::move(t);
  // One cubic segment from (0, 0) to (1, 1).
  auto* s = row<IGES_SPLI>(112, 0);
  s->ctype = 3;
  s->h_grad = 2;
  s->ndim = 2;
  s->n_segm = 1;
  s->t_break = {0.0, 1.0};
  // Four coefficients per segment in ascending powers: x = t and y = t^2, which reaches (1, 1) at
  // t = 1.
  s->x_koef = {0, 1, 0, 0};
  s->y_koef = {0, 0, 1, 0};
  s->z_koef = {0, 0, 0, 0};
  for (double& v : s->end_data) v = 0.0;
  s->end_data[0] = 1.0;
  s->end_data[4] = 1.0;
  s->end_data[5] = 2.0;
  auto* c = row<IGES_COPD>(106, 11);
  c->ip = 1;
  c->pnkt = {PUNKT(0, 0, 0), PUNKT(5, 0, 0), PUNKT(5, 5, 0)};
  auto* q = row<IGES_COPD>(106, 63);
  q->ip = 1;
  // The first point is repeated at the end to close the curve.
  q->pnkt = {PUNKT(0, 0, 0), PUNKT(2, 0, 0), PUNKT(2, 2, 0), PUNKT(0, 0, 0)};
  auto* l = row<IGES_LINE>(110, 0);
  l->line.ende = PUNKT(3, 3, 0);
  IGES_GLOB_STRC.ext_min_x = IGES_GLOB_STRC.ext_min_y = -1;
  IGES_GLOB_STRC.ext_max_x = IGES_GLOB_STRC.ext_max_y = 20;
  EDX_INPUT_MODE = 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s output iges|dxf work-dir assign-dir\n", argv[0]);
    return 2;
  }
  const bool dxf = std::string(argv[2]) == "dxf";
  const std::string work = std::string(argv[3]) + "/";
  // The | binds tighter than the ?:, so IGES gets 0xE; DXF has the same bits plus 0x4000.
  SYST_MODE = dxf ? 0x400E : 0x2 | 0xC;
  IGES_MESS_ART = -1;
  stt001_verbinde_schritte();
  // Set after the steps are connected, so that these two replacements stand.
  STT_HOOKS.ses421_sel_reset = [] { return 0; };
  STT_HOOKS.hse_fill_table = fill_table;
  if (STT_HOOKS.sect_zeil_vorb) STT_HOOKS.sect_zeil_vorb();
  if (!dxf && STT_HOOKS.stt810_vorb_glob_sect) STT_HOOKS.stt810_vorb_glob_sect();
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const char* parts[5] = {"start", "header", "tables", "blocks", "entities"};
  DTEI_DATEI* files[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  for (int i = 0; i < 5; ++i) {
    files[i]->name = work + parts[i] + ".tmp";
    // Clears part files left by an earlier run; a missing file is no error here.
    std::remove(files[i]->name.c_str());
  }
  dn.iges.name = argv[1];
  dn.zuor_verz = argv[4];
  EING_PARM_STRC.set(EP_SYST, "trelvin");
  EING_PARM_STRC.set(EP_VDAT, "2015");
  const int r = stt100_strt_prep_proz();
  int fehler = 0;
  for (int i = 1; i <= IGES_ELEM_ANZ; ++i) {
    const IGES_LIST& z = IGES_ELEM_LIST[i];
    std::printf("row %d type %d status %c\n", i, z.iges_type, z.status);
    // In DXF mode the conic and the spline must end with status 'i'; every other row, and all rows
    // in IGES mode, must end with 'd'.
    const bool erwartet_i = dxf && (z.iges_type == 104 || z.iges_type == 112);
    if (z.status != (erwartet_i ? 'i' : 'd')) ++fehler;
  }
  std::printf("outbound road: %d, rows with an unexpected status: %d\n", r, fehler);
  return r == 0 && fehler == 0 ? 0 : 1;
}
