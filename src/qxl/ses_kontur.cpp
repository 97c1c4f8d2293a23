/*
 * Joins curves that are already written into contour statements, using their element numbers.
 * ses700 splits the members into nested contours and plain curves: ses701 joins the plain ones
 * into one contour, and ses705 unites that with the nested ones. Both end in contour_statement,
 * which takes the number from the shared counter and records it for the caller.
 */
#include "qxl/ses_kontur.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

// Both contour statements: "E<n>=<wort>( z, { members },blank,colour,attributes)".
int contour_statement(const char* wort, bool umbruch, long row, IGES_KONTUR* contour, const long* members, long m,
                      ElemIds* ids) {
  // Stands in for a null contour, so that the statement can still be written with default
  // attributes.
  static const IGES_KONTUR no_contour;
  const VELM_ATTR& a = contour ? contour->attr : no_contour.attr;
  ses233_setz_layer_und_tiefe(row, a);
  const long n = glob_elem_id;
  glob_qxl << "E" << n << "=" << wort << "( ";
  // This call writes the z argument straight to the stream and therefore has to stand between the
  // two outputs.
  ses220_create_velm_line_ebne(row, a.level);
  glob_qxl << ", { ";
  for (long i = 0; i < m; ++i) {
    if (umbruch && i % 20 == 0) glob_qxl << "\n";
    glob_qxl << "E" << members[i] << " ";
  }
  glob_qxl << "}," << (a.status.blank == 1 ? "1" : "0") << "," << ses870_hole_farb_text(a.farb_numm) << ","
           << ses900_hole_attr_text(row, nullptr) << ")\n";
  ses1100_store_id(n, ids);
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}

// Counts direct sons only; a row outside the table has none, which makes ses700 treat it as a
// simple contour.
long nested_contours(long row) {
  if (row <= 0 || row > IGES_ELEM_ANZ) return 0;
  long k = 0;
  for (const sohn_knot* s = IGES_ELEM_LIST[row].sohn_list; s; s = s->next)
    if (s->sohn > 0 && s->sohn <= IGES_ELEM_ANZ && IGES_ELEM_LIST[s->sohn].iges_type == 102) ++k;
  return k;
}

}  // namespace

int ses701_ezge_velm_simple_cont(long row, IGES_KONTUR* contour, IGES_TRMT*, const long* members, long member_count,
                                 ElemIds* ids) {
  TrcScope trc("ses700");
  if (member_count <= 0 || !members) return -1;
  return contour_statement("DTCreateContourOfElements", true, row, contour, members, member_count, ids);
}

int ses705_ezge_velm_union(long row, IGES_KONTUR* contour, IGES_TRMT*, const long* members, long member_count,
                           ElemIds* ids) {
  TrcScope trc("ses705");
  if (member_count <= 0 || !members) return -1;
  if (member_count == 1) {
    // The existing contour answers for the whole curve, so the caller gets a number that was not
    // created here.
    ses1100_store_id(members[0], ids);
    return 0;
  }
  return contour_statement("DTCreateContourUnion", false, row, contour, members, member_count, ids);
}

int ses700_ezge_velm_contour(long row, IGES_KONTUR* contour, IGES_TRMT* m, const long* members, long member_count,
                             ElemIds* ids) {
  TrcScope trc("ses700");
  // The first k members are the contours of the k nested composite curves
  // (they come first in son order).
  const long k = std::min(nested_contours(row), member_count);
  if (k == 0) return ses701_ezge_velm_simple_cont(row, contour, m, members, member_count, ids);
  // k is capped at member_count, so nothing is left for ses701 here, and it would reject an empty
  // list.
  if (member_count - k <= 0) return ses705_ezge_velm_union(row, contour, m, members, member_count, ids);
  try {
    // The capacity must be above 0, or ses1100 would record nothing and the union would lose the
    // joined contour. With five members and k = 2, members 2 to 4 become E20, and the union takes
    // members 0 and 1 and E20.
    ElemIds rest(1);
    const int r = ses701_ezge_velm_simple_cont(row, contour, m, members + k, member_count - k, &rest);
    if (r != 0) return r;
    std::vector<long> alle(members, members + k);
    alle.insert(alle.end(), rest.ids.begin(), rest.ids.end());
    return ses705_ezge_velm_union(row, contour, m, alle.data(), static_cast<long>(alle.size()), ids);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("ses700", 370, 2);
    return -1;
  }
}

void ses_begn_kontur() {
  // Shows the depth outside this contour, as it is raised afterwards.
  if (IGES_TEST_ART > 1) std::printf("-> cee720 : Begin of contour, Depth = %d\n", GROUP_DEPTH);
  ++GROUP_DEPTH;
  if (EDX_OUTPUT_MODE) glob_qxl << "DTStartContour()\n";
}
