/*
 * Builds point, line, circle and arc records from the export file. Each fetcher first types and
 * labels the row, then hse190_lies_satz reads the record by the layout table of its keyword,
 * putting numbers into the slots of HSE_WERTE. The geometry is built from these slots, and the
 * reference point is subtracted last. In an element-file run, a row that already owns a record of
 * the right type is not read: lines and arcs are copied, points answer -99.
 */
#include "outbound/hse_hole_einfach.h"

#include <cstdio>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

using A = HSE_ART;

// The entries stand in the order of the record's parameters, and the number after REAL is the slot
// in HSE_WERTE::r from which the fetcher takes the value.
constexpr HSE_FELD POINT[] = {{A::GELOESCHT}, {A::FARBE}, {A::REAL, 0}, {A::REAL, 1}};
constexpr HSE_FELD D_POINT[] = {{A::GELOESCHT}, {A::FARBE},    {A::REAL, 0},
                                {A::REAL, 1},   {A::LONG_WEG}, {A::LONG_WEG}};
constexpr HSE_SATZ_ART PNKT_ARTEN[] = {{"point", POINT}, {"d_point", D_POINT}};

constexpr HSE_FELD LINE[] = {{A::GELOESCHT}, {A::FARBE}, {A::REAL, 0},     {A::REAL, 1}, {A::REAL, 2},
                             {A::REAL, 3},   {A::ZWERT}, {A::LINIE_FORM}, {A::DICKE}};
constexpr HSE_FELD D_LINE[] = {{A::GELOESCHT}, {A::FARBE},      {A::REAL, 0}, {A::REAL, 1},
                               {A::REAL, 2},   {A::REAL, 3},    {A::LINIE_FORM}, {A::DICKE}};
constexpr HSE_SATZ_ART LINE_ARTEN[] = {{"line", LINE}, {"d_line", D_LINE}};

// Slots of the arcs: 0, 1 centre, 2 radius, 3, 4 start, 5, 6 end; 0 sense.
constexpr HSE_FELD CIRCLE[] = {{A::GELOESCHT},  {A::FARBE},      {A::REAL, 0}, {A::REAL, 1},    {A::REAL, 2},
                               {A::ZEICHEN, 0}, {A::VOLL_KREIS}, {A::REAL, 3}, {A::REAL, 4},    {A::REAL, 5},
                               {A::REAL, 6},    {A::ZWERT},      {A::LINIE_FORM}, {A::DICKE}};
constexpr HSE_FELD D_CIRCLE[] = {{A::GELOESCHT}, {A::FARBE},       {A::REAL, 0}, {A::REAL, 1},
                                 {A::REAL, 2},   {A::LINIE_FORM}, {A::DICKE}};
// Slot 2 is left out because this layout has no radius; hse280 then keeps the radius its caller's
// record held.
constexpr HSE_FELD D_ARC_3P[] = {{A::GELOESCHT}, {A::FARBE},  {A::REAL, 0},     {A::REAL, 1},
                                 {A::REAL, 3},   {A::REAL, 4}, {A::REAL, 5},     {A::REAL, 6},
                                 {A::LINIE_FORM}, {A::DICKE}};
constexpr HSE_SATZ_ART KRBG_ARTEN[] = {
    {"circle", CIRCLE}, {"d_circle", D_CIRCLE}, {"d_fill_arc", D_CIRCLE}, {"d_arc_3p", D_ARC_3P}};

void zeile_setzen(long row, int type, const char* label) {
  if (row < 0 || row >= IGES_ELEM_LIST.kapazitaet()) return;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.iges_type = type;
  z.form = 0;
  z.dirc_entr.set_label(label);
}

// The row's own record, copied when the run reads the element file.
template <class T>
bool edx_kopie(long row, T* rec) {
  // The range test must come before the table access. False sends the caller on to read the export
  // file, which also happens when the row owns no record of type T.
  if (!EDX_INPUT_MODE || row < 0 || row >= IGES_ELEM_LIST.kapazitaet()) return false;
  const T* eigen = igs_recd_as<T>(IGES_ELEM_LIST[row].elem.get());
  if (!eigen) return false;
  rec->copy(eigen);
  return true;
}

void ok_print(const char* name) {
  if (IGES_TEST_ART > 98) std::printf("%s : ok \n", name);
}

}  // namespace

int hse200_hole_pnkt_datn(long row, long posi, IGES_PNKT* rec) {
  TrcScope trc("hse200");
  rec->zusa_ptr.clear();
  zeile_setzen(row, 116, "POINT   ");
  // Neither point layout has a line form field, so it is preset here.
  rec->attr.line_form = 1;
  // The points of an element file are counted, not converted, also inside
  // a group.
  if (EDX_INPUT_MODE && ldv010_zeile_gueltig(row) && igs_recd_as<IGES_PNKT>(IGES_ELEM_LIST[row].elem.get()))
    return -99;
  HSE_WERTE w;
  if (int r = hse190_lies_satz("hse200", posi, PNKT_ARTEN, rec->attr, w); r != 0) return r;
  rec->pnkt = PUNKT(w.r[0], w.r[1], 0.0);
  rec->pnkt -= hse101_hole_ref_world();
  ok_print("hse200_hole_pnkt_datn");
  return 0;
}

int hse240_hole_line_datn(long row, long posi, IGES_LINE* rec) {
  TrcScope trc("hse240");
  zeile_setzen(row, 110, "LINE    ");
  // The copy returns before the reference point is subtracted, so its coordinates are taken over
  // unchanged.
  if (edx_kopie(row, rec)) return 0;
  rec->zusa_ptr.clear();
  HSE_WERTE w;
  if (int r = hse190_lies_satz("hse240", posi, LINE_ARTEN, rec->attr, w); r != 0) return r;
  const VEKTOR ref = hse101_hole_ref_world();
  // A "d_line" keeps the z of its caller's record.
  const bool mit_z = w.keyword == "line";
  // The kept z is shifted too: with z = 5 in the caller's record and a reference z of 2, a
  // "d_line" ends at z = 3. The caller must therefore set z before each call.
  rec->line.anfg = PUNKT(w.r[0], w.r[1], mit_z ? 0.0 : rec->line.anfg.z);
  rec->line.ende = PUNKT(w.r[2], w.r[3], mit_z ? 0.0 : rec->line.ende.z);
  rec->line.anfg -= ref;
  rec->line.ende -= ref;
  ok_print("hse240_hole_line_datn");
  return 0;
}

int hse280_hole_krbg_datn(long row, long posi, IGES_KRBG* rec) {
  TrcScope trc("hse280");
  rec->zt = 0.0;
  zeile_setzen(row, 100, "CIRCLE  ");
  if (edx_kopie(row, rec)) return 0;
  rec->zusa_ptr.clear();
  HSE_WERTE w;
  if (int r = hse190_lies_satz("hse280", posi, KRBG_ARTEN, rec->attr, w); r != 0) return r;
  KREISBOGEN& k = rec->krbg;
  k.mitt = PUNKT(w.r[0], w.r[1], 0.0);
  if (w.gelesen[2]) k.radius_wert = w.r[2];
  // A "circle" marked as full has no use for slots 3 to 6 and takes the last branch together with
  // "d_circle" and "d_fill_arc". There, centre (10, 5) and radius 2 give start and end (12, 5).
  if (w.keyword == "circle" && !w.voll_kreis) {
    k.anfg = PUNKT(w.r[3], w.r[4], 0.0);
    k.ende = PUNKT(w.r[5], w.r[6], 0.0);
    // An IGES arc runs counterclockwise from start to end and has no sense of its own, so the '-'
    // sense is expressed by exchanging the two ends.
    if (w.zeichen[0] == '-') std::swap(k.anfg, k.ende);
  } else if (w.keyword == "d_arc_3p") {
    k.anfg = PUNKT(w.r[3], w.r[4], 0.0);
    k.ende = PUNKT(w.r[5], w.r[6], 0.0);
  } else {
    // Full circle: start and end on the positive x side of the centre.
    k.anfg = k.ende = PUNKT(w.r[0] + k.radius_wert, w.r[1], 0.0);
  }
  const VEKTOR ref = hse101_hole_ref_world();
  k.mitt -= ref;
  k.anfg -= ref;
  k.ende -= ref;
  ok_print("hse280_hole_krbg_datn");
  return 0;
}
