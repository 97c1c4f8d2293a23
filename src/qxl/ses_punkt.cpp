#include "qxl/ses_punkt.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_frame.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"

namespace {

constexpr double GRENZE = 2147483646.0;

bool zu_gross(double d) { return std::isnan(d) || std::fabs(d) > GRENZE; }

// The arguments of a point statement, gathered before it is written (a
// length variable is written ahead of it).
struct Arguments {
  char text[2 * 64 + 8];  // two numbers of format_real and a comma
  std::size_t size = 0;
  std::string_view view() const { return {text, size}; }
  void number(double v) {
    char b[64];
    const std::size_t n = format_real(b, v, 10, false);
    std::memcpy(text + size, b, n);
    size += n;
  }
  void variable(long k) {
    text[size++] = 'L';
    size = static_cast<std::size_t>(std::to_chars(text + size, text + sizeof text, k).ptr - text);
  }
};

// One written difference: the number, or the length variable holding it.
void differenz(double d, Arguments& out) {
  const double v = d * glob_unit_faktor;
  if (IGES_POINT_ART != 0) return out.number(v);
  if (!glob_len_baum) glob_len_baum = std::make_unique<len_baum>();
  const long r = glob_len_baum->insert(v, glob_len_id, glob_qxl);
  if (r == 0) return out.variable(glob_len_id++);
  if (r > 0) return out.variable(r);
  // The length could not be kept: the point takes the number itself.
  mfa110_meld_warn("ses1000", 370, 2);
  out.number(v);
}

long punkt(long row, const VELM_ATTR* attr, const VEKTOR* ref, const VEKTOR* p) {
  if (!glob_origin) ses621_ende_grup_all();
  if (!glob_origin || !glob_pkt) return -1;
  glob_origin_rec& o = *glob_origin;
  // Points of a view's own world are kept apart from those of the drawing.
  const long welt = SES_STATE.welt ? SES_STATE.welt : o.elem;
  const long a = ref ? glob_pkt->find(ref->x, ref->y, welt) : o.elem;
  if (a == 0) {
    mfa100_meld_fehl("ses1000", 1042, 2);
    return -1;
  }
  const long n = glob_elem_id;
  const long found = glob_pkt->insert(p->x, p->y, welt, n);
  if (found != 0) return found;

  double dx = p->x - (ref ? ref->x : o.x);
  double dy = p->y - (ref ? ref->y : o.y);
  const double mx = std::fabs(dx), my = std::fabs(dy);
  for (int k = 0; k < 2; ++k) {
    double& d = k == 0 ? dx : dy;
    if (!zu_gross(d)) continue;
    if (n == 2) {
      mfa110_meld_warn("ses1000", 1041, 2);
      (k == 0 ? o.x : o.y) = d;
    } else {
      mfa110_meld_warn("ses1000", 1040, 2);
    }
    d = 0.0;
  }
  const double e = ALLG_SYST_EPSL / 100.0;
  // ses1001 chooses the form by the differences before the overflow rule.
  const double fx = attr ? mx : std::fabs(dx);
  const double fy = attr ? my : std::fabs(dy);
  if (fx <= e && fy <= e) {
    glob_qxl << "E" << n << "=E" << a << "\n";
    return glob_elem_id++;
  }
  // The colour and attribute texts (no messages, no output) are made only
  // for a point written with them.
  std::string farbe, attr_text;
  if (attr) {
    farbe = ses870_hole_farb_text(attr->farb_numm);
    attr_text = ses900_hole_attr_text(row, nullptr);
  }
  Arguments args;
  const char* form;
  if (fx <= e) {
    form = "=DTCreatePointSameX(";
    differenz(dy, args);
  } else if (fy <= e) {
    form = "=DTCreatePointSameY(";
    differenz(dx, args);
  } else {
    form = "=DTCreatePointRelative(";
    differenz(dx, args);
    args.text[args.size++] = ',';
    differenz(dy, args);
  }
  glob_qxl << "E" << n << form << "E" << a << "," << args.view();
  if (attr)
    glob_qxl << "," << (attr->status.blank == 1 ? "1" : "0") << "," << farbe << "," << attr_text << ")\n";
  else
    glob_qxl << ",0,{0},{})\n";
  ++qxl_statement_written;
  return glob_elem_id++;
}

}  // namespace

long ses1000_create_point(const VEKTOR* ref, const VEKTOR* p) {
  TrcScope trc("ses1000");
  return punkt(0, nullptr, ref, p);
}

long ses1001_create_point(long row, const VELM_ATTR* attr, const VEKTOR* ref, const VEKTOR* p) {
  TrcScope trc("ses1001");
  static const VELM_ATTR no_attributes;
  return punkt(row, attr ? attr : &no_attributes, ref, p);
}

long ses1001_create_point(long row, const IGES_PNKT* point, const VEKTOR* ref, const VEKTOR* p) {
  return ses1001_create_point(row, point ? &point->attr : nullptr, ref, p);
}

long ses_find_point(const VEKTOR& p) {
  if (!glob_origin || !glob_pkt) return 0;
  const long welt = SES_STATE.welt ? SES_STATE.welt : glob_origin->elem;
  return glob_pkt->find(p.x, p.y, welt);
}
