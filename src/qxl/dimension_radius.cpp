#include "qxl/dimension_radius.h"

#include <string>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_ids.h"
#include "qxl/ses_stream.h"

long ses521_schreibe_raddim(long row, IGES_MASS& dim, const DimInlineTexts& t, const std::string& kind, long arc) {
  TrcScope trc("ses521");
  glob_qxl << "E" << glob_elem_id << " = DTCreateRadiusDimension (" << t.settings << dim_inline_text_list(t)
           << dim_inline_tol_list(t) << dim_position(t) << "," << kind << "," << dim.terms.qxl_list() << ",E" << arc;
  return dim_statement_end(row, dim);
}

long ses521_schreibe_raddim_dwg(long row, IGES_MASS& dim, const std::string& settings, const VEKTOR& position,
                                const VEKTOR& offset, const std::string& kind, long arc) {
  TrcScope trc("ses521");
  const std::string style = dim.texts.style_list(glob_unit_faktor, &offset);
  const std::string tol = dim.texts.tol_list();
  glob_qxl << "E" << glob_elem_id << " = DTCreateRadiusDimension (" << settings << ", " << style << "," << tol
           << ", {" << position.x << "," << position.y << " }, " << kind << ", " << dim.terms.qxl_list() << ", E"
           << arc;
  return dim_statement_end(row, dim);
}

long ses531_schreibe_diadim(long row, IGES_MASS& dim, const DimInlineTexts& t, long arc, double angle,
                            ElemIds* ids) {
  TrcScope trc("ses531");
  const long a = glob_elem_id;
  glob_qxl << "E" << a << "=DTCreateAngleAbsolute ( " << angle * 180.0 / 3.14159265 << ", \"\" )\n";
  ++glob_elem_id;
  ses1100_store_id(a, ids);
  glob_qxl << "E" << glob_elem_id << "=DTCreateDiameterDimension ( " << t.settings << dim_inline_text_list(t)
           << dim_inline_tol_list(t) << dim_position(t) << ",E" << a << "," << dim.terms.qxl_list() << ",E" << arc;
  return dim_statement_end(row, dim);
}
