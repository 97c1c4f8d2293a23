// Parts of the "measure" dimension records of the export file: the code
// tables of their setting words, the dimension scale that maps the
// graphic sub-elements onto the dimension's points, the count of the
// measure-box elements, the sub-element readers (line, polyline, arc,
// circle, arrowhead, witness line), the leader points, and the records and
// entities of leaders (214, "MSPF    ") and witness lines (106 form 40,
// "MSHL    ") that a dimension is made of.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "igesmodel/igs_strc.h"

struct DPE_ARBEIT;

// One row of a code table: a setting word and its code.
struct B_ZUOR {
  const char* word;
  std::uint32_t code;
};

inline constexpr B_ZUOR MASS_STAT_ZUOR[] = {{"deleted", 1}, {"visible", 0}};
inline constexpr B_ZUOR MASS_ART_ZUOR[] = {
    {"pointpointhor", 1}, {"pointpointvert", 1}, {"pointpoint", 1}, {"plc1plc2", 1},
    {"chain", 0x8001},    {"radiusofsect", 0xB}, {"diamofcircle", 2}, {"angle3points", 0x44},
    {"anglesector", 0x44}, {"angle2lines", 0x46}, {"arclength", 0x1005}};
inline constexpr B_ZUOR MASS_VTXT_ZUOR[] = {{"no_pretext", 0}, {"pretext", 1}};
inline constexpr B_ZUOR MASS_NTXT_ZUOR[] = {{"no_posttext", 0}, {"minandmax", 9}, {"minismax", 0x40}, {"fit", 0x40}};
inline constexpr B_ZUOR MASS_TPOS_ZUOR[] = {{"outside_text", 0}, {"inside_text", 1}};
// A chain always counts as text inside.
inline constexpr B_ZUOR KETT_TPOS_ZUOR[] = {{"outside_text", 1}, {"inside_text", 1}};
inline constexpr B_ZUOR MASS_RECH_ZUOR[] = {{"no_right", 0}, {"right", 1}};
inline constexpr B_ZUOR MASS_LINK_ZUOR[] = {{"no_left", 0}, {"left", 1}};
inline constexpr B_ZUOR MASS_RPFE_ZUOR[] = {{"no_right_arrow", 0}, {"right_arrow", 1}};
inline constexpr B_ZUOR MASS_LPFE_ZUOR[] = {{"no_left_arrow", 0}, {"left_arrow", 1}};
inline constexpr B_ZUOR MASS_PFEI_ZUOR[] = {{"no_arrow", 0}, {"arrow", 1}};
inline constexpr B_ZUOR MASS_KURZ_ZUOR[] = {{"is_shortmeasure", 1}, {"is_longmeasure", 0}};

// The code of a word in the first `count` rows of a table (whole words,
// case-sensitive, the first match): 0; -1 when none matches (code
// unchanged).
int hse501_get_code(const std::string& word, std::span<const B_ZUOR> table, int count, std::uint32_t* code);

// The dimension scale: x' = fakt x + offs_x, y' = fakt y + offs_y.
struct MASS_SKALA {
  double fakt = 1.0;
  double offs_x = 0.0, offs_y = 0.0;
};
MASS_SKALA& hse505_mass_skala();
// apply 0: the scale that maps s1 onto q1 and s2 onto q2 (both zero: 1 and
// no offset). apply not 0: s1 mapped into q1, or into s1 when q1 is null.
int hse506_masstab(PUNKT* s1, const PUNKT& s2, PUNKT* q1, const PUNKT& q2, int apply);

// Number of measure-box elements from four words of the head.
void hse507_get_measure_box_elem(int* count, const std::string& meas_kind, const std::string& meas_box,
                                 const std::string& translated, const std::string& post_text);

// The size, back point and form of an arrowhead from its points: a polyline
// or triangle needs three points (tip last, the base the two before);
// fewer are refused with -1.
int hse515_pfeil_form(const std::vector<PUNKT>& punkte, double* hoehe, double* breite, PUNKT* hinten);

// Sub-element readers: the next sub-element of the record, mapped by the
// scale. The fetcher's result.
int hse511_hole_mass_li(PUNKT* anfang, PUNKT* ende, VELM_ATTR* attr);
int hse512_hole_mass_poly(IGES_COPD* poly);
int hse513_hole_mass_arc(PUNKT* mitte, PUNKT* anfang, PUNKT* ende, VELM_ATTR* attr);
// A circle: its mapped centre and radius. The fetch result: a circle that
// cannot be read fails (nothing stored).
int hse514_hole_mass_cir(PUNKT* mitte, double* radius, VELM_ATTR* attr);
// An arrowhead: polyline/triangle (form 2), circle (form 5) or any other
// sub-element read as a line (form 9). 0 or the reader's result; a polyline
// with fewer than three points -1.
int hse515_hole_pfeil(IGES_COPD* pfeil, double* hoehe, double* breite, PUNKT* hinten, int* form);

// The points of a witness line: at most three (two segments).
struct MSHL_PUNKTE {
  static constexpr int PLATZ = 3;
  PUNKT p[PLATZ];
  int anzahl = 0;
  VELM_ATTR attr;
};
// Tries the next sub-element as a witness line starting at the origin (null:
// any line): 0 taken (or the next sub-element is no "d_line", left unread),
// -99 a line of another origin (put back), -1 the end of the section, else
// the line reader's result. An entry beyond the three points is refused
// with warning 1000 and -1.
int hse516_hole_mhili(const PUNKT* ursprung, MSHL_PUNKTE* w);

// The leader's points after its first (set by the caller): the extension's
// far end, or the arrowhead's back for form 2 when it lies away from the
// meeting point, then the meeting point. The count (2 or 3).
int hse517_sort_pfpkt(const PUNKT& verl_ende, const PUNKT& pfeil_hinten, const PUNKT& treffen, int verl_gefunden,
                      int form, PUNKT punkte[3], int* anzahl);

// A dimension part the output keeps no entity for (7480 notes, 7481
// arrowheads): the warning once per run.
void report_missing_part(DPE_ARBEIT& w, int number, const char* module);

// The children list of a dimension from directory-entry pointers.
int hse520_ezge_mass_sohn(const long* zeiger, int anzahl, std::vector<ELEM_SOEHNE>* kinder);

// A leader record from an arrowhead's points: -1 for an arrowhead without
// points.
int hse522_ezge_mspf_satz(double hoehe, double breite, const IGES_COPD& pfeil, IGES_MSPF* m);
// A leader entity of `anzahl` points written through row 0; its
// directory-entry pointer.
int hse522_ezge_mspf(int anzahl, double hoehe, double breite, const PUNKT* punkte, const VELM_ATTR& attr, int form,
                     long* zeiger);
// A witness line of `anzahl` points as copious data form 40: each point
// doubled but the last (p0, p0, p1, ...), the first segment the gap.
int hse523_ezge_mshl_satz(int ip, int anzahl, const PUNKT* punkte, const VELM_ATTR& attr, IGES_COPD* w);
int hse523_ezge_mshl(int ip, int anzahl, const PUNKT* punkte, const VELM_ATTR& attr, long* zeiger);
