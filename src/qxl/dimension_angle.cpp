#include "qxl/dimension_angle.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

namespace {

constexpr double kPi = 3.141592653589793;

// "E<n>=DTCreateAngularDimension("<form>",<settings>
void statement_start(const char* form, const DimInlineTexts& t) {
  glob_qxl << "E" << glob_elem_id << "=DTCreateAngularDimension(\"" << form << "\"," << t.settings;
}

}  // namespace

long ses541_schreibe_angdim_3points(long row, IGES_MASS& dim, const DimInlineTexts& t,
                                    const std::string& long_short, long vertex, long arm1, long arm2) {
  TrcScope trc("ses541");
  statement_start("angle3points", t);
  glob_qxl << dim_inline_text_list(t) << dim_inline_tol_list(t) << dim_position(t) << "," << long_short << ","
           << dim.terms.qxl_list() << ",{E" << vertex << ",E" << arm1 << ",E" << arm2 << "},0";
  return dim_statement_end(row, dim);
}

long ses542_schreibe_angdim_2lines(long row, IGES_MASS& dim, const DimInlineTexts& t,
                                   const std::string& long_short, long line1, long line2,
                                   const std::string& selector) {
  TrcScope trc("ses542");
  statement_start("angle2lines", t);
  glob_qxl << dim_inline_text_list(t) << dim_inline_tol_list(t) << dim_position(t) << "," << long_short << ","
           << dim.terms.qxl_list() << ",{E" << line1 << ",E" << line2 << "}," << selector;
  return dim_statement_end(row, dim);
}

long ses543_schreibe_angdim_circle(long row, IGES_MASS& dim, int form, const DimInlineTexts& t,
                                   const std::string& long_short, long arc) {
  TrcScope trc("ses543");
  statement_start(form == kArcLength ? "arclength" : "anglesector", t);
  // This statement's text list carries blanks and a shorter style slot.
  glob_qxl << ", {" << qxl_quoted(t.value) << ", " << qxl_quoted(t.pre) << ", " << qxl_quoted(t.post) << ",{\"\","
           << dim_height_text(t.height) << ",0,1},{" << t.along << "," << t.across << "}}" << dim_inline_tol_list(t)
           << "," << dim_position(t) << "," << long_short << "," << dim.terms.qxl_list() << ",{E" << arc << "},0";
  return dim_statement_end(row, dim);
}

std::string ses545_findsel_angle2lines(const VEKTOR& start1, const VEKTOR& end1, const VEKTOR& start2,
                                       const VEKTOR& end2, const VEKTOR& vertex, const IGES_MSPF& leader1,
                                       const IGES_MSPF& leader2) {
  TrcScope trc("ses545");
  const VEKTOR arm1 = VEKTOR(leader1.pfeil) - vertex, arm2 = VEKTOR(leader2.pfeil) - vertex;
  const VEKTOR dir1 = end1 - start1, dir2 = end2 - start2;
  std::string out = arm1.skal_prod(&dir1) >= 0 ? "{ true " : "{ false ";
  out += arm2.skal_prod(&dir2) >= 0 ? "true }" : "false }";
  return out;
}

int ses546_wi_oder_bo(const IGES_KRBG& arc, const std::string& value, IGES_TEXT* note, const IGES_TRMT* trmt) {
  TrcScope trc("ses546");
  if (note) {
    const int flag = TXTP_INDX;
    if (flag >= 1 && note->anzl() >= flag) {
      IGES_STRING& s = note->strings[static_cast<std::size_t>(flag - 1)];
      if (s.char_anzl == 26) {
        fon130_str_um(&s);
        const std::string from15 = s.string.size() > 14 ? s.string.substr(14, 2) : std::string();
        if (from15 == "BO") return kArcLength;
        if (from15 == "  ") return kAngleSector;
      }
    }
    if (note->anzl() == 8) {
      IGES_STRING& s = note->strings[7];
      fon130_str_um(&s);
      if (!s.string.empty() && static_cast<unsigned char>(s.string[0]) == 30) return kAngleSector;
    }
  }
  PUNKT c = arc.krbg.mitt, s = arc.krbg.anfg, e = arc.krbg.ende;
  for (PUNKT* p : {&c, &s, &e}) p->transform(trmt);
  const double sx = s.x - c.x, sy = s.y - c.y, ex = e.x - c.x, ey = e.y - c.y;
  const double a = std::atan2(sx * ey - ex * sy, sx * ex + sy * ey);
  const double r = std::hypot(sx, sy);
  const double v = std::strtod(value.c_str(), nullptr);
  const double d_angle = std::fabs(v - a * 180.0 / kPi);
  const double d_length = std::fabs(v - r * a);
  return d_length < d_angle ? kArcLength : kAngleSector;
}
