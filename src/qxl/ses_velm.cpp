/*
 * Writes the layer, depth and line-style parts that go with an element statement. The layer is
 * made active and the depth worked out before the statement begins; ses220_create_velm_line_ebne
 * then writes the z argument inside it. z_flag carries the depth result from ses231_set_z_value to
 * that call and is used up there. z_last_step and glob_active_layer remember what the output
 * already holds, so that an unchanged setting is not written again.
 */
#include "qxl/ses_velm.h"

#include <cstdio>
#include <vector>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/cee195_layr_name.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

// Slot 0 is empty so that a style number is the index itself.
const char* const line_style_name[8] = {"",       "solid",  "dashed", "dashdotted", "dashdotdotted",
                                        "dotted", "broken", "solid_invisiblepart_dashed"};
int z_flag = -1;
int z_last_step = 0;

void ses210_create_velm_line_spec(long s, double w) {
  TrcScope trc("ses210");
  QxlStream& q = glob_qxl;
  if (IGES_BRX_VERSION == 1) {
    // Style 9 becomes 1, "solid", and the width is cut to a whole number and capped, so 4.7 gives
    // 3. The last branch writes both values unchecked.
    if (s < 1 || s > 7) s = 1;
    long i = static_cast<long>(w);
    if (i > 3) i = 3;
    q << "{\"" << line_style_name[s] << "\" " << i << "}";
  } else if (IGES_BRX_VERSION == 99) {
    if (s < 1 || s > 7) s = 1;
    q << "{\"" << line_style_name[s] << "\"";
    q.real(w, 3, true);
    q << "}";
  } else {
    q << "{\"" << s << "\" " << w << "}";
  }
  ++qxl_statement_written;
}

long ses232_definierte_ebene(long level) {
  // An undefined -5 gives 0 and a defined one stays -5; without a tree every negative level gives
  // 0.
  if (level < 0 && !(glob_z_baum && glob_z_baum->contains(level))) return 0;
  return level;
}

void ses220_create_velm_line_ebne(long, long level) {
  TrcScope trc("ses220");
  if (SICHT_PROP_VORH) {
    if (z_flag == -1) std::printf("z-mechanism badly initialized\n");
    glob_qxl << (z_flag != 0 ? "Z" : "MZ");
    // The depth serves one z argument: without a new ses231_set_z_value the next one is MZ.
    z_flag = 0;
  } else if (IGES_LAYR_ART == 1) {
    glob_qxl << "MZ";
  } else {
    level = ses232_definierte_ebene(level);
    // The underscore stands for the minus sign: -3 gives Z_3, 3 gives Z3.
    if (level < 0)
      glob_qxl << "Z_" << -level;
    else
      glob_qxl << "Z" << level;
  }
}

void ses230_set_activ_layr(long, long level) {
  TrcScope trc("ses230");
  if (IGES_LAYR_ART != 1) return;
  level = ses232_definierte_ebene(level);
  if (level == glob_active_layer) return;
  if (level < 0)
    glob_qxl << "edit(LY_" << -level << ",,\"active\",)\n";
  else
    glob_qxl << "edit(LY" << level << ",,\"active\",)\n";
  glob_active_layer = level;
}

namespace {

// The depth of a row below the visibility properties that list it; the walk
// up the references marks the rows it saw, so that a cycle ends.
long property_depth(long row) {
  std::vector<long> weg{row};
  // Rows count from 1, hence the extra slot.
  std::vector<char> gesehen(static_cast<std::size_t>(IGES_ELEM_ANZ) + 1, 0);
  gesehen[static_cast<std::size_t>(row)] = 1;
  // Depth first in list order: each row's references are tested before the
  // references' own references.
  std::vector<const vatr_knot*> stapel{IGES_ELEM_LIST[row].vatr_list};
  while (!stapel.empty()) {
    // First: a property among the references of the top row.
    const long oben = weg.back();
    for (const vatr_knot* v = IGES_ELEM_LIST[oben].vatr_list; v; v = v->next) {
      if (v->vatr <= 0 || v->vatr > IGES_ELEM_ANZ) continue;
      const IGES_LIST& p = IGES_ELEM_LIST[v->vatr];
      if (p.iges_type != 406 || p.form != 6731) continue;
      // i is the row's place among the property's sons, counted from 0. The third son has i = 2
      // and gets Z = MZ + 2 * DZ; the first needs no Z, so z_flag stays 0. If z_last_step is
      // already 2, the statement is left out and Z is used as it stands.
      long i = 0;
      for (const sohn_knot* s = p.sohn_list; s && s->sohn != oben; s = s->next) ++i;
      if (i > 0) {
        if (i != z_last_step) {
          glob_qxl << "Z=DTCreateLengthSum(MZ,DTCreateLengthProd(" << i << ",DZ,\"\"),\"\")\n";
          z_last_step = static_cast<int>(i);
        }
        z_flag = 1;
      }
      return 1;
    }
    // Then down into the next reference not seen yet.
    const vatr_knot*& v = stapel.back();
    while (v && (v->vatr <= 0 || v->vatr > IGES_ELEM_ANZ || gesehen[static_cast<std::size_t>(v->vatr)])) v = v->next;
    if (!v) {
      stapel.pop_back();
      weg.pop_back();
      continue;
    }
    const long naechst = v->vatr;
    // v refers into stapel, so it is moved on before push_back, which may relocate the elements
    // and leave v dangling.
    v = v->next;
    gesehen[static_cast<std::size_t>(naechst)] = 1;
    weg.push_back(naechst);
    stapel.push_back(IGES_ELEM_LIST[naechst].vatr_list);
  }
  return 0;
}

}  // namespace

long ses231_set_z_value(long row) {
  TrcScope trc("ses231");
  if (!SICHT_PROP_VORH) return 0;
  // Reset before the row is checked, so a row outside the list falls back to MZ instead of taking
  // over an earlier depth.
  z_flag = 0;
  if (row <= 0 || row > IGES_ELEM_ANZ) return 0;
  return property_depth(row);
}

void ses_set_element_layer(long row, const VELM_ATTR& attr) {
  if (const char* name = cee195_hole_layr_name(row, &attr))
    ses103_setz_layr_name(name);
  else
    ses230_set_activ_layr(row, attr.level);
}

void ses233_setz_layer_und_tiefe(long row, const VELM_ATTR& attr) {
  ses_set_element_layer(row, attr);
  ses231_set_z_value(row);
}

long ses103_setz_layr_name(const char* name) {
  TrcScope trc("ses103");
  int aktiv = 0, row = 0;
  const int n = glob_layer_list.find_node(name, &aktiv, &row);
  // The statement is written only while the layer is not active; otherwise just its number is
  // returned.
  if (n > 0 && !aktiv) {
    const LayerRow* layer = row > 0 && row <= IGES_ELEM_ANZ ? igs_recd_as<LayerRow>(IGES_ELEM_LIST[row].elem.get()) : nullptr;
    ses104_ezge_sub_layr(row, layer);
    glob_layer_list.set_active(name);
    if (row > 0 && row <= IGES_ELEM_ANZ) IGES_ELEM_LIST[row].status = 'd';
  }
  return n;
}

long ses104_ezge_sub_layr(long, const LayerRow* layer) {
  TrcScope trc("ses104");
  static const LayerRow no_layer;
  if (!layer) layer = &no_layer;
  glob_qxl << "AKTLAYER=DTCreateSubLayer ( ";
  if (IGES_LAYR_ART == 1) {
    glob_qxl << qxl_quoted(layer->name);
  } else {
    // Here the layer goes by its number in glob_layer_list, quoted like a name.
    int aktiv = 0, row = 0;
    glob_qxl << "\"" << glob_layer_list.find_node(layer->name.c_str(), &aktiv, &row) << "\"";
  }
  glob_qxl << ", top, \"active\"" << (layer->attr.status.blank == 1 ? ",1," : ",0,")
           << ses870_hole_farb_text(layer->attr.farb_numm) << ")\n";
  return 0;
}
