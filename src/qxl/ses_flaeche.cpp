/*
 * Writes the plane statement for a sectioned area or closed curve from elements already in the
 * stream. When the row has contour sons, the remaining loose boundary elements are first joined
 * into one contour, all contours are united, and the plane refers to that union; otherwise the
 * plane lists the boundary elements themselves. Both forms end in the same hatch tail and take
 * their number from the shared glob_elem_id.
 */
#include "qxl/ses_flaeche.h"

#include <new>
#include <string>
#include <vector>

#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_kontur.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

constexpr double SMALLEST_DISTANCE = 0.025;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

bool row_exists(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// The contour sons of the row (composite curves and closed planar curves)
// and whether one of them carries the boundary mark in its structure field.
long contour_sons(long row, bool* rand) {
  *rand = false;
  if (!row_exists(row)) return 0;
  long i = 0;
  for (const sohn_knot* s = IGES_ELEM_LIST[row].sohn_list; s; s = s->next) {
    if (!row_exists(s->sohn)) continue;
    const IGES_LIST& z = IGES_ELEM_LIST[s->sohn];
    // ses400_ezge_velm_plus_flch splits its member array by this count, so the filter must accept
    // exactly the sons whose contours stand first in it.
    if (z.iges_type != 102 && !(z.iges_type == 106 && z.form == 63)) continue;
    ++i;
    if (z.dirc_entr.struktur == 1) *rand = true;
  }
  return i;
}

// ",<distance>,<angle>,<blank>,<colour>,<attributes>)" and the line end.
void hatch_tail(long row, const IGES_FLAECHE& f, const std::string& farbe, const std::string& attr) {
  // The minimum applies before the unit factor: in an inch file a distance of 0.01 becomes 0.025
  // and is written as 0.635.
  const double abst = f.abst < SMALLEST_DISTANCE ? SMALLEST_DISTANCE : f.abst;
  glob_qxl << "," << glob_unit_faktor * abst << "," << f.wnkl * DEGREES_PER_RADIAN
           << (f.attr.status.blank == 1 ? ",1," : ",0,") << farbe << "," << attr << ")\n";
  (void)row;
}

}  // namespace

std::string ses401_hatch_text(long pattern, bool boundary, bool ohne) {
  const char* b = boundary ? "true" : "false";
  if (pattern >= 1 && pattern <= 15) return std::string("{\"hatch_single\",") + b + "}";
  if (pattern >= 16 && pattern <= 18) return std::string("{\"hatch_cross\",") + b + "}";
  return std::string("{\"hatch_no\",") + (ohne ? "true" : "false") + "}";
}

int ses400_ezge_velm_plus_flch(long row, IGES_FLAECHE* area, IGES_TRMT*, const long* members, long member_count,
                               ElemIds* ids) {
  TrcScope trc("ses400");
  // A plane without a boundary would be an empty statement.
  if (!area || !members || member_count <= 0) return -1;
  const std::string farbe = ses870_hole_farb_text(area->attr.farb_numm);
  const std::string attr = ses900_hole_attr_text(row, nullptr);
  ses233_setz_layer_und_tiefe(row, area->attr);
  bool rand = false;
  const long i = contour_sons(row, &rand);
  std::vector<long> glieder;
  try {
    glieder.assign(members, members + member_count);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("ses400", 370, 2);
    return -1;
  }
  const long typ = row_exists(row) ? IGES_ELEM_LIST[row].iges_type : 0;

  if (i > 0) {
    // The contours made here are hidden; the scratch row 0 stands for them
    // as a composite curve without nested ones.
    IGES_KONTUR kontur;
    // The blank mark goes on a copy, because hatch_tail writes the area's own blank state for the
    // plane.
    kontur.attr = area->attr;
    kontur.attr.status.blank = 1;
    if (IGES_ELEM_LIST) IGES_ELEM_LIST[0].iges_type = 102;
    // Members after the first i are loose elements. With 5 members and 2 contour sons, 3 are
    // joined and the list shrinks to the 2 contours plus the new one.
    const long k = member_count - i;
    if (k > 0) {
      ElemIds rest(1);
      if (ses700_ezge_velm_contour(0, &kontur, nullptr, glieder.data() + i, k, &rest) != 0 || rest.count() == 0)
        return -1;
      glieder.resize(static_cast<std::size_t>(i));
      glieder.push_back(rest.ids[0]);
    }
    ElemIds vereint(1);
    if (ses705_ezge_velm_union(0, &kontur, nullptr, glieder.data(), static_cast<long>(glieder.size()), &vereint) != 0 ||
        vereint.count() == 0)
      return -1;
    // The helper contours may have switched layer and depth, so both are set again before the
    // plane; its number is also read only now, after theirs.
    ses233_setz_layer_und_tiefe(row, area->attr);
    const long n = glob_elem_id;
    glob_qxl << "E" << n << "=DTCreatePlaneOfContour(";
    ses220_create_velm_line_ebne(row, area->attr.level);
    glob_qxl << "," << ses401_hatch_text(area->pattern, rand, true) << ",E" << vereint.ids[0];
    hatch_tail(row, *area, farbe, attr);
    ses1100_store_id(n, ids);
  } else {
    const long n = glob_elem_id;
    glob_qxl << "E" << n << "=DTCreatePlane(";
    ses220_create_velm_line_ebne(row, area->attr.level);
    glob_qxl << "," << ses401_hatch_text(area->pattern, rand, typ != 106) << ",{";
    for (std::size_t j = 0; j < glieder.size(); ++j) {
      // j = 0 breaks too, so the list starts on a new line and holds up to 20 numbers per line.
      if (j % 20 == 0) glob_qxl << "\n";
      glob_qxl << " E" << glieder[j];
    }
    glob_qxl << "}";
    hatch_tail(row, *area, farbe, attr);
    ses1100_store_id(n, ids);
  }
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}
