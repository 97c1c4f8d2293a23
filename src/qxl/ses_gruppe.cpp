/*
 * Writes group statements over elements that already have numbers, and frames the model file of a
 * subfigure definition. For such a file ses600 comes first: it opens the file, collects the levels
 * of the descendants through ses601 and sets up the origin that later points are measured from.
 * ses620 saves the file and starts the numbering, the points and the length variables again. With
 * -edxout ses500 writes nothing, and ses497 and ses498 write the begin and end marks instead.
 */
#include "qxl/ses_gruppe.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/cee195_layr_name.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_line.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

// The member list of a group or contour: a line break before members 0,
// 20, 40 ...; each "E<n> ", followed by `extra` when given.
void member_list(const long* members, long m, const std::string& extra, bool umbruch) {
  for (long i = 0; i < m; ++i) {
    if (umbruch && i % 20 == 0) glob_qxl << "\n";
    glob_qxl << "E" << members[i] << " " << extra;
  }
}

// Rows count from 1 up to and including IGES_ELEM_ANZ, so a table indexed by row needs one slot
// more than that.
bool row_exists(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

}  // namespace

int ses500_ezge_velm_gruppe(long row, IGES_SBFG* group, IGES_TRMT* m, const long* members, long member_count,
                            ElemIds* ids) {
  TrcScope trc("ses500");
  if (EDX_OUTPUT_MODE) return 0;
  if (member_count <= 0 || !members || !group) return -1;
  const VELM_ATTR& a = group->attr;
  // A layer name found for the row takes precedence over its level number.
  if (const char* name = cee195_hole_layr_name(row, &a))
    ses103_setz_layr_name(name);
  else
    ses230_set_activ_layr(row, a.level);

  // With protocol 2 the reference point becomes an element of its own and is repeated after each
  // member: members 5 and 6 with point 9 give "E5  E9 E6  E9 ". The point goes in untransformed
  // because ses200 applies m itself.
  std::string punkt;
  if (IGES_GINF_PROT == 2) {
    IGES_PNKT p;
    p.attr = a;
    p.pnkt = group->pnkt;
    ElemIds eigene(1);
    if (ses200_ezge_velm_pnkt(0, &p, m, &eigene) == 0 && eigene.count() > 0) {
      punkt = " E" + std::to_string(eigene.ids[0]) + " ";
      glob_qxl << "name (E" << eigene.ids[0] << ", \"GRP_REFPK\")\n";
    }
  }
  // Read only now, since the reference point above may have taken a number from the same counter.
  const long n = glob_elem_id;
  glob_qxl << "E" << n << "=DTCreateGroup (" << qxl_quoted(group->name) << ", {";
  member_list(members, member_count, punkt, true);
  glob_qxl << "}," << (a.status.blank == 1 ? "1" : "0") << "," << ses870_hole_farb_text(a.farb_numm) << ","
           << ses900_hole_attr_text(row, nullptr) << ")\n";
  ses1100_store_id(n, ids);
  if (IGES_GINF_PROT != 0) {
    // A copy is transformed, so the group record keeps its untransformed point.
    PUNKT r = group->pnkt;
    r.transform(m);
    glob_qxl << "SetGroupInfo (E" << n << "," << r.x << "," << r.y << ")\n";
  }
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}

void ses497_begn_utbi(long row, const char* name) {
  if (IGES_TEST_ART > 1) std::printf("-> ses497 : Begin of Subfigure '%s' (%ld)\n", name ? name : "", row);
  if (EDX_OUTPUT_MODE) glob_qxl << "DTStartGroup(" << qxl_quoted(name ? name : "") << ")\n";
}

void ses498_ende_utbi(long row, const char* name) {
  if (IGES_TEST_ART > 1) std::printf("-> ses498 : End   of Subfigure '%s' (%ld)\n", name ? name : "", row);
  if (EDX_OUTPUT_MODE) glob_qxl << "DTEndGroup(" << qxl_quoted(name ? name : "") << ")\n";
}

int ses600_anfg_grup(long row, const char* name) {
  TrcScope trc("ses600");
  if (!name || !*name) return -1;
  glob_qxl << "input_new(true," << qxl_quoted(name) << ")\n";
  // The origin point uses up this number, and glob_origin keeps it as the element that points
  // without a reference are measured from.
  const long b = glob_elem_id++;
  glob_qxl << "delete(top.list_world.first)\n"
           << "delete(origin)\n"
           << "P0=DTCreateAngleAbsolute(0,\"\")\n"
           << "P1=DTCreateLengthAbsolute(1,\"\")\n"
           << "MZ=DTCreateLengthAbsolute(0,\"Master Z\")\n"
           << "DZ=DTCreateLengthAbsolute(1,\"Delta  Z\")\n"
           << "C0=DTCreateWorldRotaScale(origin,P0,P1,P1,1)\n"
           << "BLNK = DTCreateLayer (\"blanked\", \"inactive\", {0})\n"
           << "E" << b << "=DTCreatePointOrigin(C0,\"\")\n"
           << "delete(E" << b << ")\n";
  // Levels of an earlier file must not reach this one. The tree stays null when the row has no
  // sons, hence the test before the output.
  glob_z_baum.reset();
  if (ses601_ezge_abhg_glob_z_baum(row) != 0) return -1;
  if (glob_z_baum) glob_z_baum->output(glob_qxl);
  if (!glob_pkt) glob_pkt = std::make_unique<pkt_baum>();
  glob_origin = std::make_unique<glob_origin_rec>(b, 0.0, 0.0, glob_pkt.get());
  ++qxl_statement_written;
  return 0;
}

int ses601_ezge_abhg_glob_z_baum(long row) {
  TrcScope trc("ses601");
  if (!row_exists(row)) return 0;
  // Depth first in son order; a row met again (a file whose structures
  // contain themselves) is not followed a second time.
  std::vector<char> gesehen(static_cast<std::size_t>(IGES_ELEM_ANZ) + 1, 0);
  gesehen[static_cast<std::size_t>(row)] = 1;
  // Each stack entry is the next son still to be visited on one nesting level, so deep structures
  // do not use up the call stack.
  std::vector<const sohn_knot*> stapel{IGES_ELEM_LIST[row].sohn_list};
  try {
    while (!stapel.empty()) {
      const sohn_knot*& k = stapel.back();
      if (!k) {
        stapel.pop_back();
        continue;
      }
      const long s = k->sohn;
      // k refers into the stack, so it has to be advanced before push_back, which may move the
      // entries and leave the reference dangling.
      k = k->next;
      if (!row_exists(s)) continue;
      const IGES_LIST& z = IGES_ELEM_LIST[s];
      const long level = z.dirc_entr.level;
      if (!glob_z_baum)
        glob_z_baum = std::make_unique<z_baum>(level);
      else if (glob_z_baum->insert(level) < 0)
        throw std::bad_alloc();
      // The level is entered at each meeting, but the sons are followed once: if row 1 has sons 2
      // and 3, and 2 also has son 3, the level of 3 is offered twice and its sons are walked once.
      if (z.iges_type != 408 && !gesehen[static_cast<std::size_t>(s)]) {
        gesehen[static_cast<std::size_t>(s)] = 1;
        stapel.push_back(z.sohn_list);
      }
    }
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("ses601", 370, 2);
    return -1;
  }
  return 0;
}

int ses620_ende_grup(const char* name) {
  TrcScope trc("ses620");
  glob_qxl << "inpar(origin)\n"
           << "inpar(P0)\n"
           << "inpar(P1)\n"
           << "inpar(MZ)\n"
           << "inpar(DZ)\n"
           << "output_save(" << qxl_quoted(name ? name : "") << ")\n";
  // The stored points carry element numbers of the file just closed and would be found again as
  // references in the next one.
  if (glob_pkt)
    glob_pkt->leeren();
  else
    glob_pkt = std::make_unique<pkt_baum>();
  glob_elem_id = 1;
  // Tree and counter are renewed together, because the tree hands out numbers of length variables
  // that the next file has not defined.
  glob_len_baum = std::make_unique<len_baum>();
  glob_len_id = 1;
  glob_z_baum.reset();
  ++qxl_statement_written;
  return 0;
}
