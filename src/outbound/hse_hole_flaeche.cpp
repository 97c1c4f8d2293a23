/*
 * Reads the attributes of areas and contours, but no boundary geometry. Both fetchers label the
 * row, open the record through HSE_FOLGE and take the parameters strictly in file order, stopping
 * at the first one that fails. Values go straight into the caller's record, so a failed call can
 * leave it partly filled.
 */
#include "outbound/hse_hole_flaeche.h"

#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

void label_setzen(long row, const char* label) {
  if (row >= 0 && row < IGES_ELEM_LIST.kapazitaet()) IGES_ELEM_LIST[row].dirc_entr.set_label(label);
}

}  // namespace

int hse400_hole_flch_datn(long row, long posi, IGES_FLAECHE* f) {
  TrcScope trc("hse400");
  f->zusa_ptr.clear();
  f->int1 = 0;
  VELM_ATTR& a = f->attr;
  // The layout has no line width, so the width for 0.0 is preset.
  a.line_dick = static_cast<std::int32_t>(zti320_hole_iges_line_dick(0.0));
  label_setzen(row, "PLANE   ");
  HSE_FOLGE folge("hse400");
  HSE_WERTE w;
  if (!folge.anfang(posi, w) || !folge.vorne(a) || w.keyword != "plane_part") return -1;
  std::string geloescht, muster;
  long farbe = 0;
  if (!folge.wort(geloescht) || !folge.zahl(farbe) || !folge.zwert(a) || !folge.wort(muster) ||
      !folge.real(f->abst) || !folge.real(f->wnkl))
    return -1;
  a.status.blank = geloescht == "deleted" ? 1 : 0;
  a.farb_numm = zti520_hole_iges_farb_numm(static_cast<int>(farbe));
  // Another hatch word leaves the pattern as the caller set it.
  if (muster == "hatch_no") f->pattern = 0;
  if (muster == "hatch_single") f->pattern = 1;
  if (muster == "hatch_cross") f->pattern = 16;
  return 0;
}

int hse700_hole_kontur_daten(long row, long posi, IGES_KONTUR* k) {
  TrcScope trc("hse700");
  k->zusa_ptr.clear();
  label_setzen(row, "CONTOUR ");
  HSE_FOLGE folge("hse700");
  HSE_WERTE w;
  if (!folge.anfang(posi, w)) return -99;
  const bool teil = w.keyword == "contour_part";
  if (!teil && w.keyword != "contour") return -99;
  VELM_ATTR& a = k->attr;
  if (!folge.vorne(a)) return -1;
  // A plain "contour" ends with the z value; the side code exists only for "contour_part".
  if (!teil) return folge.zwert(a) ? 0 : -1;
  std::string geloescht, seite;
  if (!folge.wort(geloescht) || !folge.farbe(a) || !folge.zwert(a) || !folge.wort(seite)) return -1;
  // These are prefix tests: a word that merely begins with "deleted" or a side name counts as
  // well, unlike in hse400, which compares the whole word.
  a.status.blank = geloescht.rfind("deleted", 0) == 0 ? 1 : 0;
  if (seite.rfind("outside", 0) == 0) a.line_form = 1;
  if (seite.rfind("inside", 0) == 0) a.line_form = 2;
  if (seite.rfind("neutral", 0) == 0) a.line_form = 3;
  return 0;
}
