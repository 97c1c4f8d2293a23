/*
 * Writes labels, form symbols and library symbols as single QXL statements, and keeps other
 * structures as named groups. The symbol writers first create the points, then build the statement
 * from their element numbers, and finally record the new number in ids. A row marked with a
 * replacement type goes to as_group instead, and so does any unknown entity. Numbers come from the
 * shared glob_elem_id, so statements must be written in the order in which numbers are taken.
 */
#include "qxl/ses_symbol.h"

#include <cmath>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "qxl/conversion_state.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_gruppe.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

constexpr int UNIGRAPHICS = 6, PROREN = 7;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

bool row_exists(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// Falls back to 1.0 when no view is current or its row holds no view record, so callers can
// multiply without a test.
double view_scale() {
  if (VIEW_INDEX > 0 && VIEW_INDEX <= IGES_ELEM_ANZ)
    if (const auto* v = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[VIEW_INDEX].elem.get())) return v->scale;
  return 1.0;
}

bool kept_as_group(long row) { return row_exists(row) && IGES_ELEM_LIST[row].ersz_type != 0; }

// A structure kept as plain geometry: a group of its members named
// <prefix><row>; -88, or -1 when the group statement failed.
int as_group(long row, const VELM_ATTR& attr, const std::string& name, IGES_TRMT* m, const long* members,
             long member_count, ElemIds* ids) {
  // The row is marked as a 402 form 7 group before the group is written, and the mark stays even
  // if that fails. From then on kept_as_group is true for it.
  if (row_exists(row)) {
    IGES_LIST& z = IGES_ELEM_LIST[row];
    z.ersz_type = 402;
    z.ersz_form = 7;
  }
  IGES_SBFG g;
  g.attr = attr;
  g.name = name;
  return ses500_ezge_velm_gruppe(row, &g, m, members, member_count, ids) == 0 ? -88 : -1;
}

// fon130_str_um changes its argument, so the model's string is copied first.
std::string converted(const IGES_STRING& s) {
  IGES_STRING k = s;
  fon130_str_um(&k);
  return k.string;
}

}  // namespace

int ses465_ezge_gen_labl(long row, IGES_GLAB* label, IGES_TRMT* m, const long* members, long member_count,
                         ElemIds* ids) {
  TrcScope trc("ses465");
  if (!label) return -1;
  const VELM_ATTR& a = label->attr;
  if (kept_as_group(row)) return as_group(row, a, "Label" + std::to_string(row), m, members, member_count, ids);
  const std::string farbe = ses870_hole_farb_text(a.farb_numm);
  const std::string attr = ses900_hole_attr_text(row, nullptr);
  ses_set_element_layer(row, a);

  VEKTOR q1 = label->p1, q2 = label->p2, q3 = label->p3;
  q1.transform(m);
  q2.transform(m);
  q3.transform(m);
  // Each point refers to the one before it, which must already be written; changing this order
  // would make the reference unknown.
  const long p1 = ses1001_create_point(row, &a, nullptr, &q1);
  const long p2 = ses1001_create_point(row, &a, &q1, &q2);
  const long p3 = ses1001_create_point(row, &a, &q2, &q3);

  // Only the first string of the first note is used. Without one the label is still written, with
  // height 0, angle 0 and an empty text.
  const IGES_STRING* s = nullptr;
  if (!label->notes.empty() && !label->notes.front().strings.empty()) s = &label->notes.front().strings.front();
  double h = s ? s->rahm_hoeh : 0.0;
  const double ms = IGES_GLOB_STRC.model_scale;
  if (std::fabs(ms - 1.0) > ALLG_SYST_EPSL) h *= ms;
  // The view scale is left out for PROREN. Otherwise a height of 3 with model scale 2 and view
  // scale 0.5 gives 3 * 2 * 0.5 = 3, before the unit factor in the statement.
  if (IGES_SPEZ_ART != PROREN) h *= view_scale();
  const double w = s ? s->roti_wnkl * 180.0 / 3.14159265 : 0.0;

  // Read after the points are created, because they are elements with numbers of their own.
  const long n = glob_elem_id;
  glob_qxl << "E" << n << "=DTCreateSymbolComment(TEXTFONT,0,1," << h * glob_unit_faktor << ",\"triangle\"," << w
           << "," << qxl_quoted(s ? s->string : std::string()) << ",E" << p1 << ",0,E" << p2 << ",E" << p3
           << ",{0,0,0},0," << farbe << "," << attr << ")\n";
  ses1100_store_id(n, ids);
  ++glob_elem_id;
  return 0;
}

// Splits the strings of a note into a title and fields, by font codes or by "|" separators. The
// leading strings, one or two depending on the mode, are skipped.
FormTexts ses651_form_texte(const std::vector<std::string>& strings, const std::vector<int>& font_codes,
                            bool unigraphics) {
  FormTexts t;
  std::size_t i = unigraphics ? 1 : 2;
  if (unigraphics) {
    int vorher = -1;
    for (; i < strings.size(); ++i) {
      const int code = i < font_codes.size() ? font_codes[i] : 0;
      // The title goes on while the font code changes from string to string and ends at the first
      // repeat. Strings x, A, B, C with codes 0, 1, 2, 2 give the title "AB" and the field "C".
      // Missing codes count as 0.
      if (code == vorher) break;
      t.title += strings[i];
      vorher = code;
    }
    for (; i < strings.size(); ++i) t.fields.push_back(strings[i]);
  } else {
    for (; i < strings.size() && strings[i] != "|"; ++i) t.title += strings[i];
    if (i < strings.size()) {
      ++i;  // the "|" after the title
      std::string feld;
      bool offen = false;
      // Strings between two separators are joined into one field, and two separators in a row give
      // an empty field. After the title, F, G, |, |, H becomes "FG", "" and "H".
      for (; i < strings.size(); ++i) {
        if (strings[i] == "|") {
          t.fields.push_back(feld);
          feld.clear();
          offen = false;
        } else {
          feld += strings[i];
          offen = true;
        }
      }
      // Text after the last separator still counts as a field, but a closing "|" adds no empty
      // one.
      if (offen) t.fields.push_back(feld);
    }
  }
  // The caller can rely on at least one field, even if it is empty.
  if (t.fields.empty()) t.fields.emplace_back();
  return t;
}

int ses650_ezge_gen_symb(long row, IGES_SYMBOL* symbol, IGES_TRMT* m, const long* members, long member_count,
                         ElemIds* ids) {
  TrcScope trc("ses650");
  if (!symbol) return -1;
  const VELM_ATTR& a = symbol->attr;
  if (kept_as_group(row)) return as_group(row, a, "Symbol" + std::to_string(row), m, members, member_count, ids);
  const std::string farbe = ses870_hole_farb_text(a.farb_numm);
  const std::string attr = ses900_hole_attr_text(row, nullptr);
  ses_set_element_layer(row, a);
  ses231_set_z_value(row);
  const VEKTOR q1 = symbol->p1, q2 = symbol->p2;
  const long pa = ses1001_create_point(row, &a, nullptr, &q1);
  const long pb = ses1001_create_point(row, &a, nullptr, &q2);

  std::vector<std::string> texte;
  std::vector<int> codes;
  const std::vector<IGES_STRING>* strings = symbol->notes.empty() ? nullptr : &symbol->notes.front().strings;
  if (strings) {
    // texte and codes stay parallel, since ses651 looks up the font code by the index of the
    // string.
    for (const IGES_STRING& s : *strings) {
      texte.push_back(converted(s));
      codes.push_back(s.font_code);
    }
  }
  const bool ug = IGES_SPEZ_ART == UNIGRAPHICS;
  double h = 0.0;
  // ses651 skips the first string in this mode, so the height comes from the second one, the first
  // that is shown. A single string has to supply it itself.
  if (strings && !strings->empty()) h = (ug && strings->size() > 1 ? (*strings)[1] : strings->front()).rahm_hoeh;
  if (VIEW_INDEX > 0) h *= view_scale();
  h *= 1.33;
  const FormTexts t = ses651_form_texte(texte, codes, ug);

  const long n = glob_elem_id;
  glob_qxl << "E" << n << " = DTCreateSymbolForm (TEXTFONT,0,1," << h << "," << qxl_quoted(symbol->name) << ","
           << qxl_quoted(t.title) << ",{";
  for (const std::string& f : t.fields) glob_qxl << qxl_quoted(f) << " ";
  glob_qxl << "},E" << pa << ",E" << pb << ",{" << symbol->p3.x << "," << symbol->p3.y << "," << symbol->p3.z
           << "},0," << farbe << "," << attr << " )\n";
  ses1100_store_id(n, ids);
  ++glob_elem_id;
  ++qxl_statement_written;
  return 0;
}

// Places a symbol from a library file at the transformed insertion point. An instance without a
// name writes nothing and still returns 0.
int ses640_lade_utbi(long row, IGES_SBFG* instance, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses640");
  if (!instance || instance->name.empty()) return 0;
  std::string datei = instance->name;
  const std::string& verz = DTEI_NAME_STRC.ubbl_verz;
  // The library directory is put in front only for a row that does not exist or for which
  // ldv001_ncht_abhg_elem is not 0; otherwise the bare name is used.
  if ((!row_exists(row) || ldv001_ncht_abhg_elem(static_cast<int>(row), 308) != 0) && !verz.empty())
    datei = verz + "/" + instance->name;
  const VELM_ATTR& a = instance->attr;
  ses_set_element_layer(row, a);
  ses231_set_z_value(row);
  VEKTOR pos = instance->pnkt;
  pos.transform(m);
  const long p = ses1000_create_point(nullptr, &pos);
  const bool gespiegelt = instance->int1 != 0;
  // P0 and P1 are assigned anew for each symbol and must come before the statement that uses them.
  // A rotation of 0.5236 is written as about 30 degrees, or -30 when mirrored.
  glob_qxl << "P0=DTCreateAngleAbsolute("
           << instance->rotation * (gespiegelt ? -DEGREES_PER_RADIAN : DEGREES_PER_RADIAN) << ",\"\")\n"
           << "P1=DTCreateLengthAbsolute(" << instance->scale << ",\"\")\n";
  const long u = glob_elem_id++;
  glob_qxl << "E" << u << "=user_symbol(" << qxl_quoted(datei) << ",E" << p << ",P0,P1,";
  ses220_create_velm_line_ebne(row, a.level);
  glob_qxl << ",length_qotient(DZ,10))\n";
  long element = u;
  // Mirroring takes three elements: the symbol, an axis through the insertion point at angle P0,
  // and the mirrored copy. If the symbol is E20, the axis is E21 and the copy E22; E20 and E21 are
  // then deleted.
  if (gespiegelt) {
    const long l = glob_elem_id++;
    glob_qxl << "E" << l << "=line_pointalfalength(,,\"not_limited\",E" << p << ",P0,100.0,\"beginv\")\n";
    element = glob_elem_id++;
    glob_qxl << "E" << element << "=user_mirror(E" << l << ",E" << u << ")\n"
             << "delete({E" << l << ",E" << u << "})\n";
  }
  // The number and the attributes must go to the element that remains, which is the copy after
  // mirroring.
  ses1100_store_id(element, ids);
  if (row > 0) ses900_write_attrib(glob_qxl, element, row, nullptr);
  ++qxl_statement_written;
  return 0;
}

// Type 144 in row 37 gives the group name "Unknown(144)37". A row outside the list counts as type
// 0, and a missing entity gets default attributes.
int ses499_ezge_unknown(long row, IGES_UNKNOWN* entity, IGES_TRMT* m, const long* members, long member_count,
                        ElemIds* ids) {
  TrcScope trc("ses499");
  VELM_ATTR no_attributes;
  const int type = row_exists(row) ? IGES_ELEM_LIST[row].iges_type : 0;
  return as_group(row, entity ? entity->attr : no_attributes,
                  "Unknown(" + std::to_string(type) + ")" + std::to_string(row), m, members, member_count, ids);
}
