/*
 * Closes a view: writes its rectangle as four line elements if that is switched on, then puts its
 * elements into a group with the view's name, placed at the origin without a transformation.
 */
#include "qxl/ses_view.h"

#include <vector>

#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_gruppe.h"
#include "qxl/ses_line.h"
#include "qxl/ses_stream.h"

int ses270_ezge_view(long row, IGES_VIEW* view, IGES_TRMT* t, const long* members, long member_count, ElemIds* ids) {
  TrcScope trc("ses270");
  if (!view) return -1;
  // The border lines are recorded in ids too: the members are taken first.
  const std::vector<long> glieder(members, members + (members && member_count > 0 ? member_count : 0));
  if (IGES_VIEW_ART == 2 && view->p1 && view->p2) {
    const PUNKT c1 = *view->p1, c2 = *view->p2;
    // The first corner is repeated to close the outline: (0,0) and (4,3) run (0,0), (0,3), (4,3),
    // (4,0), (0,0).
    const PUNKT ecken[5] = {c1, PUNKT(c1.x, c2.y, c1.z), c2, PUNKT(c2.x, c1.y, c1.z), c1};
    for (int i = 0; i < 4; ++i) {
      IGES_LINE linie;
      linie.attr = view->attr;
      linie.line.anfg = ecken[i];
      linie.line.ende = ecken[i + 1];
      // glob_elem_id - 1 is the line just written; a line that fails gets no attributes and does
      // not stop the others.
      if (ses240_ezge_velm_line(0, &linie, t, ids) == 0)
        ses900_write_attrib(glob_qxl, glob_elem_id - 1, row, view->name.c_str());
    }
  }
  if (member_count > 0 || ids) {
    IGES_SBFG gruppe;
    gruppe.name = view->name;
    gruppe.pnkt = PUNKT(0, 0, 0);
    if (ses500_ezge_velm_gruppe(row, &gruppe, nullptr, glieder.data(), static_cast<long>(glieder.size()), ids) != 0) return -1;
  }
  return -88;
}
