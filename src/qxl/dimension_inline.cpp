/*
 * Turns a dimension's texts, heights and offsets into the pieces of a QXL statement. There are two
 * ways to the texts: dim_kit_texts parses the note into dim->texts, from which dim_record_texts
 * reads, while dim_note_texts starts from an already evaluated note. The list functions only
 * return strings. dim_statement_end writes to glob_qxl and moves the shared element counter on, so
 * it has to come last in a statement.
 */
#include "qxl/dimension_inline.h"

#include <memory>

#include "driver/globals.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

// The fallback is not multiplied by glob_unit_faktor, so it stays 3.5 whatever the input unit is.
std::string dim_height_text(double height) {
  return height > ALLG_SYST_EPSL ? qxl_real(height * glob_unit_faktor) : std::string("3.5");
}

std::string dim_inline_text_list(const DimensionStatementTexts& t, double along, double across) {
  return ",{" + qxl_quoted(t.value) + "," + qxl_quoted(t.pre) + "," + qxl_quoted(t.post) + ",{\"\"," +
         dim_height_text(t.height) + ",0.0,0,1},{" + qxl_real(along) + "," + qxl_real(across) + "}}";
}

// Adds quotes without escaping: a raw quote in a tolerance text would end the string early.
std::string dim_inline_tol_list(const DimensionTolerances& tol) {
  return ",{\"" + tol.fit + "\",\"" + tol.symmetric + "\",\"" + tol.lower + "\",\"" + tol.upper + "\"},";
}

std::string dim_position(double x, double y) { return "{" + qxl_real(x) + "," + qxl_real(y) + "}"; }

long dim_statement_end(long row, const IGES_MASS& dim) {
  glob_qxl << (dim.attr.status.blank == 1 ? ",1," : ",0,") << ses870_hole_farb_text(dim.attr.farb_numm) << ","
           << ses900_hole_attr_text(row, nullptr) << ")\n";
  ++qxl_statement_written;
  // The statement must have been opened with the current counter: with 41 on entry, 41 is returned
  // and 42 is the next free number.
  return glob_elem_id++;
}

long dim_measured_element(const ELEM_SOEHNE& e, int type) {
  // Rows count from 1, so 0 means no row and IGES_ELEM_ANZ itself is still valid.
  if (e.index <= 0 || e.index > IGES_ELEM_ANZ) return 0;
  const IGES_LIST& r = IGES_ELEM_LIST[e.index];
  if (r.iges_type != type || r.velm_anzl != 1 || !r.velm_numm_feld) return 0;
  return r.velm_numm_feld[0];
}

void dim_kit_texts(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& c, bool both_colours) {
  ses506_hole_mass_soehne_dwg(dim, m, c, true);
  if (!c.text) {
    c.text = std::make_unique<IGES_TEXT>();
    const std::string own = dim->text.empty() ? std::string(" ") : dim->text;
    c.text->add_string(own.c_str(), nullptr, PUNKT(), 0.0, 0.0, 0.0, 1.0, 0);
    c.text->strings.back().char_anzl = static_cast<std::int32_t>(own.size());
  } else if (!c.text->strings.empty() &&
             static_cast<long>(dim->text.size()) > static_cast<long>(c.text->strings.front().char_anzl)) {
    IGES_STRING& s = c.text->strings.front();
    s.string = dim->text;
    // The length is kept apart from the string and has to change with it; the comparison above
    // reads it.
    s.char_anzl = static_cast<std::int32_t>(dim->text.size());
  }
  dim->texts.parse_mtext(c.text.get(), 1);
  if (c.leader1 && c.leader1->attr.farb_numm != 0) dim->terms.set_colour(1, c.leader1->attr.farb_numm);
  if (both_colours && c.leader2 && c.leader2->attr.farb_numm != 0)
    dim->terms.set_colour(2, c.leader2->attr.farb_numm);
}

const DXF_DIMSTYLE* dim_dxf_style(const IGES_MASS& dim) {
  if (dim.style_index < 0) return &DXF_HEADER_STRC.dimstyle;
  // With three styles, index 2 is the last entry and 3 gives null, which the caller has to handle.
  if (dim.style_index >= static_cast<int>(DXF_DIMSTYLE_ARRAY.size())) return nullptr;
  return &DXF_DIMSTYLE_ARRAY[static_cast<std::size_t>(dim.style_index)];
}

DimensionStatementTexts dim_record_texts(const IGES_MASS& dim) {
  const IGES_MASS_TEXT& r = dim.texts;
  DimensionStatementTexts t;
  // These three stay unescaped because dim_inline_text_list quotes them itself.
  t.value = r.value_text.value_or("");
  t.pre = r.pre_text.value_or("");
  t.post = r.post_text.value_or("");
  // The record keeps its texts as the sender wrote them.
  t.tol.fit = qxl_text(r.fit_text.value_or(""));
  t.tol.symmetric = qxl_text(r.sym_text.value_or(""));
  t.tol.lower = qxl_text(r.lower_text.value_or(""));
  t.tol.upper = qxl_text(r.upper_text.value_or(""));
  t.height = r.value_height;
  return t;
}

DimensionPlacementInput dim_placement_input(const DimensionNoteTexts& nt, const IGES_MSPF* leader1,
                                            const IGES_MSPF* leader2, char kind) {
  DimensionPlacementInput in;
  // Only the pointers are kept, so the leaders must outlive the returned input.
  in.leader1 = leader1;
  in.leader2 = leader2;
  in.text_point = nt.position;
  in.text_height = nt.height;
  in.text_angle = nt.angle;
  in.text_length = nt.length;
  in.kind = kind;
  return in;
}

DimensionStatementTexts dim_note_texts(const DimensionNoteTexts& nt, double& x, double& y, double& along,
                                       double& across) {
  DimensionStatementTexts t;
  t.value = nt.value;
  t.pre = nt.pre;
  t.post = nt.post;
  t.height = nt.height;
  // Changes x, y, along and across in place: call it once, after the placement is known and before
  // they are written.
  t.tol = ses504_hole_masstlp(x, y, along, across, "", nt.upper, nt.lower, nt.middle);
  return t;
}
