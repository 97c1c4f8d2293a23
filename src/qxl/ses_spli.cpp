/*
 * Writes spline curves as B-spline statements over point elements. A parametric spline passes
 * through one SPLI_ARBEIT in a fixed order: degree, Bezier points, joint continuity, piece bounds,
 * control points, point elements, statements. Each step reads what the earlier ones left in it, so
 * none can be moved or skipped. A B-spline that already has control points joins at the point
 * elements. The output steps share glob_qxl and glob_elem_id with the rest of the writer, and a
 * failure does not take back points already written.
 */
#include "qxl/ses_spli.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_line.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

namespace {

// BINOM[k][l] is "k over l" for degrees up to 3; the unused upper right stays 0.
constexpr double BINOM[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

int out_of_memory(const char* modul) {
  mfa100_meld_fehl(modul, 370, 2);
  return -1;
}

// Squared distance in x and y; limits compared with it must be squared too.
double distance2(const PUNKT& a, const PUNKT& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

PUNKT midpoint(const PUNKT& a, const PUNKT& b) { return PUNKT((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0); }

// Segment i of the piece starting at v, reaching cyclically back.
const std::vector<PUNKT>& segment(const SPLI_ARBEIT& w, long v, long i) {
  // The remainder keeps the sign of a negative index, hence the correction: with n = 5, index -1
  // gives -1 and then segment 4. n must be above 0.
  long k = (v + i) % w.n;
  if (k < 0) k += w.n;
  return w.bez[static_cast<std::size_t>(k)];
}

}  // namespace

// Coefficients beyond the end of either vector count as zero, so this may run before the caller
// has checked the sizes. Each segment is only searched above the degree found so far, and 3 ends
// the search.
int ses951_spl_grad(const std::vector<double>& x_koef, const std::vector<double>& y_koef, long n) {
  int grad = -1;
  for (long i = 0; i < n && grad < 3; ++i)
    for (int l = 3; l > grad; --l) {
      const std::size_t k = static_cast<std::size_t>(4 * i + l);
      if ((k < x_koef.size() && x_koef[k] != 0.0) || (k < y_koef.size() && y_koef[k] != 0.0)) {
        grad = l;
        break;
      }
    }
  return grad;
}

// Converts each segment from powers of the local parameter 0 .. L to Bezier points. The caller
// must have checked that there are n + 1 breaks and 4 coefficients per segment, and that the
// degree is at least 1.
int ses952_poly_bez(const IGES_SPLI& s, SPLI_ARBEIT& w) {
  TrcScope trc("ses952");
  const int d = w.grad;
  try {
    w.bez.assign(static_cast<std::size_t>(w.n), std::vector<PUNKT>(static_cast<std::size_t>(d + 1)));
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses952");
  }
  for (long j = 0; j < w.n; ++j) {
    const double L = s.t_break[static_cast<std::size_t>(j + 1)] - s.t_break[static_cast<std::size_t>(j)];
    const double* ax = &s.x_koef[static_cast<std::size_t>(4 * j)];
    const double* ay = &s.y_koef[static_cast<std::size_t>(4 * j)];
    for (int k = 0; k <= d; ++k) {
      double x = 0, y = 0, potenz = 1;
      for (int l = 0; l <= k; ++l) {
        // Point k is the sum over l of (k over l) / (d over l) * a[l] * L^l. For a cubic, point 1
        // is a[0] + a[1] * L / 3, and point 0 is a[0] alone.
        const double f = BINOM[k][l] / BINOM[d][l] * potenz;
        x += f * ax[l];
        y += f * ay[l];
        potenz *= L;
      }
      w.bez[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = PUNKT(x, y, 0.0);
    }
  }
  return 0;
}

// Joint i lies between segment i - 1 and segment i, so joint 0 compares the last segment with the
// first. The levels build on each other: tangents are tested only where the ends meet, curvature
// only where the tangents agree.
int ses953_diff_grad(SPLI_ARBEIT& w) {
  TrcScope trc("ses953");
  const int d = w.grad;
  try {
    w.stetig.assign(static_cast<std::size_t>(w.n), -1);
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses953");
  }
  w.brueche = 0;
  for (long i = 0; i < w.n; ++i) {
    const std::vector<PUNKT>& X = segment(w, 0, i);
    const std::vector<PUNKT>& P = segment(w, 0, i - 1);
    // The limit is a squared length: 0.0001 allows a gap of 1 % of the shorter control leg at the
    // joint. A leg of length zero therefore demands an exact match.
    const double u = 0.0001 * std::min(distance2(X[1], X[0]),
                                       distance2(P[static_cast<std::size_t>(d - 1)], P[static_cast<std::size_t>(d)]));
    int wert = -1;
    if (distance2(X[0], P[static_cast<std::size_t>(d)]) <= u) {
      wert = 0;
      // The midpoints agree only if both legs have the same length as well as direction, as a
      // uniform B-spline needs. With legs of 1 and 2 on one straight line they lie 0.5 apart, 0.25
      // squared against a limit of 0.0001, so the joint stays at 0.
      if (d > 1 && distance2(midpoint(X[1], P[static_cast<std::size_t>(d - 1)]),
                             midpoint(X[0], P[static_cast<std::size_t>(d)])) <= u) {
        wert = 1;
        // Extending the second legs from both sides must lead to the same point; at a joint with
        // matching tangents this means equal second derivatives.
        const PUNKT a(2 * X[1].x - X[2].x, 2 * X[1].y - X[2].y, 0.0);
        const PUNKT& p1 = P[static_cast<std::size_t>(d - 1)];
        const PUNKT& p2 = P[static_cast<std::size_t>(d - 2)];
        const PUNKT b(2 * p1.x - p2.x, 2 * p1.y - p2.y, 0.0);
        if (d > 2 && distance2(a, b) <= u) wert = 2;
      }
    }
    w.stetig[static_cast<std::size_t>(i)] = wert;
    // A B-spline of degree d is continuous up to order d - 1, so a lower value forces a cut here.
    if (wert < d - 1) ++w.brueche;
  }
  return 0;
}

int ses954_grenzen(SPLI_ARBEIT& w) {
  TrcScope trc("ses954");
  const int d = w.grad;
  try {
    w.grenzen.clear();
    if (w.brueche == 0) {
      w.periodisch = 1;
      w.grenzen = {0, w.n};
      return 0;
    }
    w.periodisch = 0;
    std::vector<long> innen;
    // Joint 0 is left out because it decides separately how the list starts and ends.
    for (long j = 1; j < w.n; ++j)
      if (w.stetig[static_cast<std::size_t>(j)] < d - 1) innen.push_back(j);
    if (w.stetig[0] < d - 1) {
      w.grenzen.push_back(0);
      w.grenzen.insert(w.grenzen.end(), innen.begin(), innen.end());
      w.grenzen.push_back(w.n);
    } else {
      // The last piece runs on through the closure into the first segments.
      w.grenzen.push_back(innen.back() - w.n);
      // The closure is smooth but there are breaks, so innen cannot be empty. With n = 5 and
      // breaks at 2 and 4 the bounds become -1, 2, 4: the first piece takes segments 4, 0 and 1.
      w.grenzen.insert(w.grenzen.end(), innen.begin(), innen.end());
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses954");
  }
  return 0;
}

// An open piece of m segments gets m + d control points, a periodic one m without repeating the
// first. Indices count from the start of the piece and segment() wraps them around the closure.
int ses955_bez_bsp(SPLI_ARBEIT& w) {
  TrcScope trc("ses955");
  const int d = w.grad;
  const std::size_t stuecke = w.grenzen.size() - 1;
  try {
    w.stuecke.assign(stuecke, {});
    for (std::size_t s = 0; s < stuecke; ++s) {
      const long v = w.grenzen[s];
      const long m = w.grenzen[s + 1] - v;
      // For a cubic, the control point at a joint is the mean of the two extended legs that ses953
      // compared, which spreads the remaining tolerance over both sides. A quadratic takes the
      // middle Bezier point of its segment, a straight one the joint itself.
      auto innen = [&](long j) -> PUNKT {
        if (d == 3) {
          const std::vector<PUNKT>& a = segment(w, v, j - 1);
          const std::vector<PUNKT>& b = segment(w, v, j - 2);
          return PUNKT((a[1].x + a[0].x - a[2].x + b[2].x - b[1].x + b[3].x) / 2,
                       (a[1].y + a[0].y - a[2].y + b[2].y - b[1].y + b[3].y) / 2, 0.0);
        }
        if (d == 2) return segment(w, v, j - 1)[1];
        return midpoint(segment(w, v, j - 1)[static_cast<std::size_t>(d)], segment(w, v, j)[0]);
      };
      std::vector<PUNKT>& p = w.stuecke[s];
      if (w.periodisch) {
        for (long j = 0; j < m; ++j) p.push_back(innen(j));
        continue;
      }
      p.push_back(segment(w, v, 0)[0]);
      if (d == 3) p.push_back(segment(w, v, 0)[1]);
      // The end points, and for a cubic their neighbours, come straight from the Bezier points;
      // only the rest is computed. A cubic of 3 segments gives 2 + 2 + 2 = 6 points, one of a
      // single segment keeps its 4 Bezier points.
      const long von = d == 3 ? 2 : 1, bis = d >= 2 ? m : m - 1;
      for (long j = von; j <= bis; ++j) p.push_back(innen(j));
      if (d == 3) p.push_back(segment(w, v, m - 1)[2]);
      p.push_back(segment(w, v, m - 1)[static_cast<std::size_t>(d)]);
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses955");
  }
  return 0;
}

int ses956_ezge_kontrollpkte(std::vector<std::vector<PUNKT>>& stuecke, IGES_TRMT* m,
                             std::vector<std::vector<long>>& numm) {
  TrcScope trc("ses956");
  static const IGES_PNKT no_point;
  try {
    numm.assign(stuecke.size(), {});
    for (std::size_t s = 0; s < stuecke.size(); ++s) {
      std::vector<PUNKT>& p = stuecke[s];
      numm[s].reserve(p.size());
      for (std::size_t k = 0; k < p.size(); ++k) {
        p[k].transform(m);
        // p[0] is transformed and written in the first pass, so it is a valid reference for the
        // others. A position written before returns its old number, so numbers may repeat.
        const long e = ses1001_create_point(0, &no_point, k == 0 ? nullptr : &p[0], &p[k]);
        if (e < 0) return -1;
        numm[s].push_back(e);
      }
    }
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses956");
  }
  return 0;
}

int ses957_ezge_b_splines(const std::vector<std::vector<long>>& numm, int grad, int periodisch, long level,
                          long row, const VELM_ATTR& attr, ElemIds* ids) {
  TrcScope trc("ses957");
  grad = std::min(grad, 4);
  if (ids) {
    try {
      // Memory is reserved before anything is written, so that recording a number cannot fail
      // halfway through the statements.
      ids->ids.reserve(ids->ids.size() + numm.size());
    } catch (const std::bad_alloc&) {
      return out_of_memory("ses957");
    }
  }
  ses231_set_z_value(row);
  VELM_ATTR a;
  a.copy(&attr);
  a.level = level;
  for (const std::vector<long>& punkte : numm) {
    const long n = glob_elem_id;
    if (ids) {
      ids->ids.push_back(n);
      ids->capacity = std::max(ids->capacity, ids->count());
    }
    glob_qxl << "E" << n << "=DTCreateSpline(";
    ses_curve_arguments(row, a);
    glob_qxl << ",\"" << (periodisch == 1 ? "periodic" : "nonper") << "_urbs\"," << grad << ", {";
    for (long p : punkte) glob_qxl << " E" << p;
    glob_qxl << "}";
    ses_statement_end(row, a);
    ++glob_elem_id;
  }
  // Counts once per call, however many pieces were written.
  ++qxl_statement_written;
  return 0;
}

void ses958_free_spl(SPLI_ARBEIT& w) { w = SPLI_ARBEIT(); }

int ses360_ezge_velm_spli(long row, IGES_SPLI* spline, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses360");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const VELM_ATTR& attr = spline->attr;
  ses_set_element_layer(row, attr);
  SPLI_ARBEIT w;
  w.n = spline->n_segm;
  w.grad = ses951_spl_grad(spline->x_koef, spline->y_koef, w.n);
  // A negative segment count must not be converted to an unsigned size; it is rejected in the next
  // test, before ses952 indexes the vectors.
  const std::size_t n = static_cast<std::size_t>(w.n > 0 ? w.n : 0);
  if (w.n < 1 || spline->t_break.size() < n + 1 || spline->x_koef.size() < 4 * n || spline->y_koef.size() < 4 * n) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa110_meld_warn("ses360", 7421, 1);
    return -1;
  }
  if (w.grad < 1) {
    // Every segment a single point: the spline has no extent.
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa110_meld_warn("ses360", 7420, 1);
    return -1;
  }
  // The chain stops at the first step that fails.
  if (ses952_poly_bez(*spline, w) != 0 || ses953_diff_grad(w) != 0 || ses954_grenzen(w) != 0 ||
      ses955_bez_bsp(w) != 0 || ses956_ezge_kontrollpkte(w.stuecke, m, w.punkt_numm) != 0) {
    ses958_free_spl(w);
    return -1;
  }
  // ids may already hold elements of the caller; only numbers added from here on are made
  // invisible. Without ids no such statement is written.
  const long vorher = ids ? ids->count() : 0;
  if (ses957_ezge_b_splines(w.punkt_numm, w.grad, w.periodisch, attr.level, row, attr, ids) != 0) {
    ses958_free_spl(w);
    return -1;
  }
  if (attr.status.blank == 1 && ids && ids->count() > vorher) {
    glob_qxl << "DTSetInVisible({";
    for (long i = vorher; i < ids->count(); ++i)
      glob_qxl << (i > vorher ? "," : "") << "E" << ids->ids[static_cast<std::size_t>(i)];
    glob_qxl << "})\n";
    ++qxl_statement_written;
  }
  ses958_free_spl(w);
  return 0;
}

int ses380_ezge_velm_bspl(long row, IGES_BSPL* spline, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses380");
  mfa130_setz_parm(static_cast<int>(row), 0);
  const VELM_ATTR& attr = spline->attr;
  ses_set_element_layer(row, attr);
  const int periodisch = spline->prop2 != 0 ? 1 : 0;
  if (spline->ctrl.empty()) return -1;
  std::vector<std::vector<PUNKT>> stuecke;
  std::vector<std::vector<long>> numm;
  try {
    // ses956 transforms in place, so it works on a copy and the model's control points stay
    // unchanged.
    stuecke.push_back(spline->ctrl);
  } catch (const std::bad_alloc&) {
    return out_of_memory("ses380");
  }
  if (ses956_ezge_kontrollpkte(stuecke, m, numm) != 0) return -1;
  return ses957_ezge_b_splines(numm, spline->M, periodisch, attr.level, row, attr, ids);
}
