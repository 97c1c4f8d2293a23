/*
 * Reads and writes conic arcs (104), parametric splines (112) and B-splines (126). The fetch
 * functions hand a parser to cee202_fetch_common, and the parser fills the record from the
 * parameter data through the Parameter reader; the create functions later take that record from
 * the entry and choose a writer. A degenerate conic goes out as a single line, and a spline can go
 * out as a chain of short lines. For splines the row's ersz_type remembers the change to lines and
 * steers later calls.
 */
#include "inbound/cee320_hole_kurven.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee200_hole_simple.h"
#include "qxl/ses_elbg.h"
#include "qxl/ses_line.h"
#include "qxl/ses_spli.h"

namespace {

// Pieces of one spline segment at most: keeps a segment of enormous chord
// length from writing lines without end.
constexpr long MAXM_STUECKE = 100000;

// The values of one parameter record, read in order.
class Parameter {
 public:
  // false (error 760) when the record cannot be read.
  bool oeffnen(const char* trace, long row) {
    trace_ = trace;
    const IGES_LIST& z = IGES_ELEM_LIST[row];
    if (!hvd800_hole_parm_sect_satz(z.iges_type, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz_)) {
      mfa100_meld_fehl(trace, 760, 1);
      return false;
    }
    // pos_ points into satz_, so the object must not be copied while values are being read.
    pos_ = satz_.c_str();
    return true;
  }
  std::size_t laenge() const { return satz_.size(); }
  // The record ended before a value it must hold: error 7422, -1.
  int zu_kurz(long row) const {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa100_meld_fehl(trace_, 7422, 1);
    return -1;
  }
  // Each reader: false when the value is missing (the record ended before it).
  bool intg(std::int32_t* v) {
    *v = 0;
    return weiter(hvd200_hole_intg(pos_, &flags_, v));
  }
  bool dopp(double* v) { return weiter(hvd320_hole_dopp(pos_, &flags_, v)); }
  bool dopp_spli(double* v) { return weiter(hvd330_hole_dopp_spli(pos_, &flags_, v)); }

 private:
  bool weiter(const char* next) {
    // The index moves on even for a missing value, so a message can name its place. After a
    // failure pos_ is null, and nothing more may be read from the record.
    sta820_addi_parm_indx();
    pos_ = next;
    return next != nullptr;
  }
  std::string satz_;
  const char* trace_ = "";
  const char* pos_ = nullptr;
  int flags_ = 0;
};

// A count of the record that cannot be used: error 7421 with the count.
int falsche_anzahl(long row, const char* trace, long anzahl) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  // The message takes an int, so a long beyond its range is clamped: 3000000000 is reported as
  // 2147483647.
  const int wert = static_cast<int>(anzahl < -2147483647L ? -2147483647L : anzahl > 2147483647L ? 2147483647L : anzahl);
  mfa126_iges_meld(trace, 7421, 1, 1, 1, &wert, 0, nullptr, nullptr, MELD_POSI{z.iges_type, z.dirc_entr.parm_ptr, 0, 3});
  return -1;
}

int z_nicht_null(long row, const char* trace) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa100_meld_fehl(trace, 940, 1);
  return -1;
}

int parse_elbg(long row, IGES_RECORD* rec) {
  auto* k = igs_recd_as<IGES_ELBG>(rec);
  if (!k) return -1;
  cee201_fetch_start(row, rec);
  Parameter p;
  if (!p.oeffnen("cee320", row)) return -1;
  for (double* c : {&k->A, &k->B, &k->C, &k->D, &k->E, &k->F})
    if (!p.dopp_spli(c)) return p.zu_kurz(row);
  // Changing the sign of every coefficient leaves the curve the same and makes F negative: -x² -
  // y² + 4 = 0 becomes x² + y² - 4 = 0.
  if (k->F > 0)
    for (double* c : {&k->A, &k->B, &k->C, &k->D, &k->E, &k->F}) *c = -*c;
  if (!p.dopp(&k->zt) || !p.dopp(&k->anfg.x) || !p.dopp(&k->anfg.y) || !p.dopp(&k->ende.x)) return p.zu_kurz(row);
  p.dopp(&k->ende.y);  // may be missing at the record's end
  k->anfg.z = k->ende.z = k->zt;
  return 0;
}

int parse_spli(long row, IGES_RECORD* rec) {
  auto* s = igs_recd_as<IGES_SPLI>(rec);
  if (!s) return -1;
  cee201_fetch_start(row, rec);
  Parameter p;
  if (!p.oeffnen("cee360", row)) return -1;
  std::int32_t ndim = 0, n = 0;
  if (!p.intg(&s->ctype) || !p.intg(&s->h_grad) || !p.intg(&ndim)) return p.zu_kurz(row);
  // Reported, but reading goes on; the z tests below decide whether the spline is refused.
  if (ndim != 2) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa100_meld_fehl("cee360", 940, 1);
  }
  if (!p.intg(&n)) return p.zu_kurz(row);
  // Every segment takes 13 values of at least one character (its delimiter).
  if (n < 1 || static_cast<std::size_t>(n) > p.laenge() / 13 + 1) return falsche_anzahl(row, "cee360", n);
  s->n_segm = n;
  const std::size_t N = static_cast<std::size_t>(n);
  try {
    s->t_break.assign(N + 1, 0.0);
    s->x_koef.assign(4 * N, 0.0);
    s->y_koef.assign(4 * N, 0.0);
    s->z_koef.assign(4 * N, 0.0);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee360", 370, 2);
    return -1;
  }
  for (double& t : s->t_break)
    if (!p.dopp(&t)) return p.zu_kurz(row);
  for (std::size_t i = 0; i < N; ++i) {
    double* x = &s->x_koef[4 * i];
    double* y = &s->y_koef[4 * i];
    double* z = &s->z_koef[4 * i];
    if (!p.dopp(&x[0]) || !p.dopp_spli(&x[1]) || !p.dopp_spli(&x[2]) || !p.dopp_spli(&x[3])) return p.zu_kurz(row);
    if (!p.dopp(&y[0]) || !p.dopp_spli(&y[1]) || !p.dopp_spli(&y[2]) || !p.dopp_spli(&y[3])) return p.zu_kurz(row);
    for (int l = 0; l < 4; ++l)
      if (!p.dopp(&z[l])) return p.zu_kurz(row);
    if (std::fabs(z[0]) > ALLG_SYST_EPSL) return z_nicht_null(row, "cee360");
  }
  // The end values come in groups of four for x, y and z, each beginning with the coordinate
  // itself, hence the indices 0, 4 and 8 below. The spli flags choose the same reader for each
  // place as in the segments.
  double* t = s->end_data;
  const bool spli[12] = {false, true, true, true, false, true, true, true, false, false, false, false};
  for (int i = 0; i < 12; ++i) {
    t[i] = 0.0;
    const bool da = spli[i] ? p.dopp_spli(&t[i]) : p.dopp(&t[i]);
    if (!da && i < 11) return p.zu_kurz(row);  // TPZ3 may be missing at the record's end
  }
  if (std::fabs(t[8]) > ALLG_SYST_EPSL) return z_nicht_null(row, "cee360");
  s->anfg = PUNKT(s->x_koef[0], s->y_koef[0], s->z_koef[0]);
  s->ende = PUNKT(t[0], t[4], t[8]);
  return 0;
}

int parse_bspl(long row, IGES_RECORD* rec) {
  auto* b = igs_recd_as<IGES_BSPL>(rec);
  if (!b) return -1;
  cee201_fetch_start(row, rec);
  Parameter p;
  if (!p.oeffnen("cee380", row)) return -1;
  for (std::int32_t* v : {&b->K, &b->M, &b->prop1, &b->prop2, &b->prop3, &b->prop4})
    if (!p.intg(v)) return p.zu_kurz(row);
  // Degree at least 1 and more control points than the degree; the record
  // holds 5 K + M + 17 values of at least one character (its delimiter).
  const std::size_t laenge = p.laenge();
  // M is tested first because the test of K builds on it. With M = 3 and K = 5 there are 10 knots,
  // 6 weights and 6 control points, and 45 values in all.
  if (b->M < 1 || static_cast<std::size_t>(b->M) > laenge) return falsche_anzahl(row, "cee380", b->M);
  if (b->K < b->M || static_cast<std::size_t>(b->K) > laenge / 5 + 1) return falsche_anzahl(row, "cee380", b->K);
  const std::size_t K = static_cast<std::size_t>(b->K), M = static_cast<std::size_t>(b->M);
  try {
    b->knots.assign(K + M + 2, 0.0);
    b->weights.assign(K + 1, 0.0);
    b->ctrl.assign(K + 1, PUNKT());
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee380", 370, 2);
    return -1;
  }
  for (double& v : b->knots)
    if (!p.dopp(&v)) return p.zu_kurz(row);
  for (double& v : b->weights)
    if (!p.dopp(&v)) return p.zu_kurz(row);
  for (PUNKT& q : b->ctrl)
    if (!p.dopp(&q.x) || !p.dopp(&q.y) || !p.dopp(&q.z)) return p.zu_kurz(row);
  for (double* v : {&b->v0, &b->v1, &b->normal.x, &b->normal.y, &b->normal.z})
    if (!p.dopp(v)) return p.zu_kurz(row);
  return 0;
}

}  // namespace

int cee320_hole_elbg(FetchArgs& a) { return cee202_fetch_common("cee320", a, parse_elbg); }
int cee360_hole_spli(FetchArgs& a) { return cee202_fetch_common("cee360", a, parse_spli); }
int cee380_hole_bspl(FetchArgs& a) { return cee202_fetch_common("cee380", a, parse_bspl); }

// Cuts each segment into equal parameter steps, their number growing with the chord length, and
// joins the points by lines. Stops with -1 at the first line that fails.
int cee780_ezge_spli_line_folg(long row, IGES_SPLI* spline, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee780");
  const IGES_SPLI& s = *spline;
  const long n = s.n_segm;
  if (n < 1 || s.t_break.size() < static_cast<std::size_t>(n) + 1 || s.x_koef.size() < 4 * static_cast<std::size_t>(n) ||
      s.y_koef.size() < 4 * static_cast<std::size_t>(n))
    return falsche_anzahl(row, "cee780", n);
  IGES_LINE linie;
  linie.attr = s.attr;
  for (long i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(4 * i);
    const double* ax = &s.x_koef[k];
    const double* ay = &s.y_koef[k];
    const PUNKT anfg(ax[0], ay[0], 0.0);
    const PUNKT naechst = i + 1 < n ? PUNKT(s.x_koef[k + 4], s.y_koef[k + 4], 0.0) : s.ende;
    double L = anfg.dist(&naechst);
    if (!(L >= 5)) L = 5;  // also a chord of no number
    // If MAXM_SPLI_FAKT were 0.5, a chord of 12 would give 7 pieces, and a chord of 3, raised to
    // 5, would give 3.
    const double stuecke_real = std::floor(L * MAXM_SPLI_FAKT) + 1;
    // Compared as a double first, because converting a value too large for long is undefined.
    const long stuecke = stuecke_real < MAXM_STUECKE ? static_cast<long>(stuecke_real) : MAXM_STUECKE;
    const double spanne = s.t_break[static_cast<std::size_t>(i + 1)] - s.t_break[static_cast<std::size_t>(i)];
    const double schritt = spanne / static_cast<double>(stuecke);
    PUNKT von = anfg;
    for (long j = 1; j <= stuecke; ++j) {
      double t = static_cast<double>(j) * schritt;
      // Rounding could carry the last step just past the segment's end.
      if (t > spanne) t = spanne;
      // Nested form of c0 + c1 t + c2 t² + c3 t³: coefficients 1, 2, 0, 1 at t = 2 give 13.
      const PUNKT bis(ax[0] + t * (ax[1] + t * (ax[2] + t * ax[3])), ay[0] + t * (ay[1] + t * (ay[2] + t * ay[3])), 0.0);
      linie.line.anfg = von;
      linie.line.ende = bis;
      if (ses240_ezge_velm_line(row, &linie, m, ids) != 0) return -1;
      von = bis;
    }
  }
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa110_meld_warn("cee780", 496, 1);
  return 0;
}

int cee321_create_elbg(CreateArgs& a) {
  auto* k = igs_recd_as<IGES_ELBG>(a.entry->recd.get());
  if (!k) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // A member of a structure written as lines keeps no element numbers.
  ElemIds ohne(0);
  ElemIds* ids = (a.parent > 0 && z.ersz_type == 110) ? &ohne : a.out;
  const double eps = ALLG_SYST_EPSL;
  int result;
  if (TOOLKIT_MODE) {
    result = ses330_ezge_velm_elbg(a.row, k, a.m, ids);
  } else {
    const double A = k->A, B = k->B, C = k->C, D = k->D, E = k->E, F = k->F;
    // det is the determinant of the conic's symmetric 3x3 matrix and q that of its quadratic part;
    // q is positive for ellipses, zero for parabolas and negative for hyperbolas. For x² + y² - 4
    // = 0, det = -4, q = 1 and s = 2, so det * s = -8 marks a real ellipse.
    const double det = A * C * F + B * D * E / 4 - C * D * D / 4 - A * E * E / 4 - F * B * B / 4;
    const double q = A * C - B * B / 4, s = A + C;
    // A determinant near zero means that the conic falls apart into lines or a point; -88 leads to
    // the single line below.
    if (std::fabs(det) < eps) {
      result = -88;
    } else if (q > eps / 1e6 && det * s < 0) {
      result = ses330_ezge_velm_elbg(a.row, k, a.m, ids);
    } else if (std::fabs(q) <= eps / 1e6) {
      result = ses340_ezge_velm_hypa(a.row, k, a.m, KEGEL_PARABEL, ids);
    } else if (q < -eps / 1e6) {
      result = ses340_ezge_velm_hypa(a.row, k, a.m, KEGEL_HYPERBEL, ids);
    } else {
      // A positive q with det * s above zero has no real points: -x² - y² - 4 = 0 gives det = -4
      // and s = -2.
      if (IGES_TEST_ART >= 99)
        std::printf("cee160 : Ellipsenparameter a %f b %f c %f d %f e %f f %f\n", A, B, C, D, E, F);
      mfa126_iges_meld("cee160", 470, 1, 1, 0, nullptr, 0, nullptr, nullptr,
                       MELD_POSI{z.iges_type, z.dirc_entr.parm_ptr, 0, -1});
      return -1;  // an imaginary ellipse: nothing can be written
    }
  }
  if (result != -88) return result;
  // Degenerate: a line from the conic's start to its end.
  IGES_LINE linie;
  linie.attr = k->attr;
  linie.line.anfg = TOOLKIT_MODE ? k->elbg.anfg : k->anfg;
  linie.line.ende = TOOLKIT_MODE ? k->elbg.ende : k->ende;
  result = ses240_ezge_velm_line(a.row, &linie, a.m, ids);
  // -88 rather than 0 records that the conic was done as a part; a failed line passes its own
  // result on.
  return result == 0 ? -88 : result;
}

int cee361_create_spli(CreateArgs& a) {
  auto* s = igs_recd_as<IGES_SPLI>(a.entry->recd.get());
  if (!s) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // The value stays on the row, so a later call goes straight to the lines.
  if (IGES_SPLI_ART == 0) z.ersz_type = 110;
  if (z.ersz_type != 110) {
    const int result = ses360_ezge_velm_spli(a.row, s, a.m, a.out);
    // Only -1 leads on to the lines; other results, -99 included, are final.
    if (result != -1) return result;
    z.ersz_type = 110;
  }
  return cee780_ezge_spli_line_folg(a.row, s, a.m, a.out);
}

// There is no fallback to lines here: the writer's result goes back as it is.
int cee381_create_bspl(CreateArgs& a) {
  auto* b = igs_recd_as<IGES_BSPL>(a.entry->recd.get());
  return b ? ses380_ezge_velm_bspl(a.row, b, a.m, a.out) : -1;
}
