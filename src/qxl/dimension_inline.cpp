#include "qxl/dimension_inline.h"

#include "driver/globals.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

std::string dim_height_text(double height) {
  return height > ALLG_SYST_EPSL ? qxl_real(height * glob_unit_faktor) : std::string("3.5");
}

std::string dim_inline_text_list(const DimInlineTexts& t) {
  return ",{" + qxl_quoted(t.value) + "," + qxl_quoted(t.pre) + "," + qxl_quoted(t.post) + ",{\"\"," +
         dim_height_text(t.height) + ",0.0,0,1},{" + qxl_real(t.along) + "," + qxl_real(t.across) + "}}";
}

std::string dim_inline_tol_list(const DimInlineTexts& t) {
  return ",{\"" + t.fit + "\",\"" + t.plusminus + "\",\"" + t.lower + "\",\"" + t.upper + "\"},";
}

std::string dim_position(const DimInlineTexts& t) { return "{" + qxl_real(t.x) + "," + qxl_real(t.y) + "}"; }

long dim_statement_end(long row, const IGES_MASS& dim) {
  glob_qxl << (dim.attr.status.blank == 1 ? ",1," : ",0,") << ses870_hole_farb_text(dim.attr.farb_numm) << ","
           << ses900_hole_attr_text(row, nullptr) << ")\n";
  ++qxl_statement_written;
  return glob_elem_id++;
}
