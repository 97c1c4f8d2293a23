// Writes an IGES file of parametric splines and conic arcs
// ("<dir>/kurven.igs") and, for each entity, points of the curves the
// conversion makes of it ("<dir>/kurven.pts": "entity tolerance x y" per
// line; entity = position in the Directory section, from 1).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "qxl/ses_elbg.h"
#include "qxl/ses_spli.h"

namespace {

// Collects the records in memory, because the two sections refer to each other and the Terminate
// record needs their final sizes. Call entity() once per entity in file order, then text() at the
// end.
struct Datei {
  // d gets two records per entity, so d.size() / 2 is the position of the entity added last; p
  // gets as many as its text needs.
  std::vector<std::string> d, p;
  std::string zeile(const std::string& text, char sec, int n) {
    char t[96];
    // 72 columns of text, padded or cut, then the section letter and a 7-digit number: 80 columns
    // in all.
    std::snprintf(t, sizeof t, "%-72.72s%c%7d", text.c_str(), sec, n);
    return t;
  }
  void entity(int type, int form, const std::string& parm) {
    // Both numbers are taken before anything is appended: de is 1, 3, 5, ... for successive
    // entities, p0 the number of the first parameter line.
    const int de = static_cast<int>(d.size()) + 1, p0 = static_cast<int>(p.size()) + 1;
    const std::string text = std::to_string(type) + "," + parm;
    // Lines broken after a delimiter only: no value is split.
    for (std::size_t i = 0; i < text.size();) {
      std::size_t n = std::min<std::size_t>(64, text.size() - i);
      // Moves the cut back to just behind the last delimiter in the 64 columns. A single value
      // with its delimiter must therefore fit into 64 columns, or n would not advance; the numbers
      // of zahl() have at most 24 characters and one added point.
      if (i + n < text.size()) n = text.find_last_of(",;", i + n - 1) + 1 - i;
      char t[96];
      // 64 columns of data and 8 for the Directory number the line belongs to fill exactly the 72
      // that zeile() keeps.
      std::snprintf(t, sizeof t, "%-64.64s%8d", text.substr(i, n).c_str(), de);
      p.push_back(zeile(t, 'P', static_cast<int>(p.size()) + 1));
      i += n;
    }
    char a[96], b[96];
    std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, p0, 0, 1, 0, 0, 0, 0, "00000000");
    // The line count is known only after the loop: with p0 = 4 and six lines in p it is 3.
    std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", type, 0, 0, static_cast<int>(p.size()) - p0 + 1, form, "", "",
                  "", 0);
    d.push_back(zeile(a, 'D', de));
    d.push_back(zeile(b, 'D', de + 1));
  }
  std::string text() {
    std::string out = zeile("curves", 'S', 1) + "\n";
    // The number before each H is the length of the string behind it, so the two change together.
    // The cut at 72 columns falls right behind "2HMM,"; a longer text before it would move the cut
    // into another value.
    const std::string g = "1H,,1H;,4HTEST,8HTEST.IGS,4HTEST,3H1.0,32,38,6,308,15,4HTEST,1.0,2,2HMM,1000,2.0,"
                          "13H200101.120000,0.0001,100.0,1HA,1HB,11,0;";
    int ng = 0;
    for (std::size_t i = 0; i < g.size(); i += 72) out += zeile(g.substr(i, 72), 'G', ++ng) + "\n";
    for (const std::string& r : d) out += r + "\n";
    for (const std::string& r : p) out += r + "\n";
    char t[96];
    // The last record number of each section, which is why this record is built after all others.
    std::snprintf(t, sizeof t, "S%07dG%07dD%07dP%07d", 1, ng, static_cast<int>(d.size()), static_cast<int>(p.size()));
    return out + zeile(t, 'T', 1) + "\n";
  }
};

std::string zahl(double v) {
  char t[40];
  // 17 significant digits bring a double back unchanged. A whole number such as 10 prints without
  // a point and gets one below, so that it is written as a real.
  std::snprintf(t, sizeof t, "%.17g", v);
  std::string s = t;
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

// The 112 record of a spline and the spline itself.
std::string spli_parm(const IGES_SPLI& s) {
  std::ostringstream o;
  o << "3,1,2," << s.n_segm;
  // One break more than segments. Each segment then has four coefficients per coordinate, in
  // ascending powers of the parameter counted from the segment's own start.
  for (double t : s.t_break) o << "," << zahl(t);
  for (int i = 0; i < s.n_segm; ++i) {
    for (int l = 0; l < 4; ++l) o << "," << zahl(s.x_koef[static_cast<std::size_t>(4 * i + l)]);
    for (int l = 0; l < 4; ++l) o << "," << zahl(s.y_koef[static_cast<std::size_t>(4 * i + l)]);
    o << ",0.,0.,0.,0.";
  }
  // Terminal point: the end of the last segment (derivatives not needed by either reader).
  const std::size_t k = static_cast<std::size_t>(4 * (s.n_segm - 1));
  const double L = s.t_break.back() - s.t_break[s.t_break.size() - 2];
  // Horner's scheme at the end of the last segment; for breaks ending in 2.25 and 6, L is 3.75.
  auto wert = [&](const std::vector<double>& a) { return a[k] + L * (a[k + 1] + L * (a[k + 2] + L * a[k + 3])); };
  o << "," << zahl(wert(s.x_koef)) << ",0.,0.,0.," << zahl(wert(s.y_koef)) << ",0.,0.,0.,0.,0.,0.,0.;";
  return o.str();
}

// De Casteljau's scheme for any degree: each round blends neighbours until one point is left.
// Ascending i reads q[i + 1] before this round overwrites it. b must not be empty.
PUNKT bezier(const std::vector<PUNKT>& b, double t) {
  const double u = 1 - t;
  std::vector<PUNKT> q = b;
  for (std::size_t r = 1; r < q.size(); ++r)
    for (std::size_t i = 0; i + r < q.size(); ++i) q[i] = PUNKT(u * q[i].x + t * q[i + 1].x, u * q[i].y + t * q[i + 1].y, 0);
  return q[0];
}

// Point of the uniform periodic cubic B-spline of the control points c in segment i at t.
PUNKT periodisch(const std::vector<PUNKT>& c, std::size_t i, double t) {
  const std::size_t n = c.size();
  // The modulo closes the polygon, so there are as many segments as control points.
  const PUNKT &a = c[i % n], &b = c[(i + 1) % n], &d = c[(i + 2) % n], &e = c[(i + 3) % n];
  const double u = 1 - t;
  // The weights sum to 1. At t = 0 they are 1/6, 4/6, 1/6, 0 and at t = 1 they are 0, 1/6, 4/6,
  // 1/6, so each segment ends where the next one starts.
  const double f[4] = {u * u * u / 6, (3 * t * t * t - 6 * t * t + 4) / 6, (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6,
                       t * t * t / 6};
  return PUNKT(f[0] * a.x + f[1] * b.x + f[2] * d.x + f[3] * e.x, f[0] * a.y + f[1] * b.y + f[2] * d.y + f[3] * e.y, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kurven_occt_gen <directory>\n");
    return 2;
  }
  ALLG_SYST_EPSL = 0.0001;
  Datei datei;
  std::ofstream pts(std::string(argv[1]) + "/kurven.pts");
  int entity = 0;
  // Captures entity by reference: it must be set to the current position before points are
  // written.
  auto punkte = [&](double tol, const PUNKT& p) { pts << entity << " " << zahl(tol) << " " << zahl(p.x) << " " << zahl(p.y) << "\n"; };

  // Open cubic splines of segments of different parameter lengths.
  IGES_SPLI s;
  s.n_segm = 3;
  s.t_break = {0.5, 2, 2.25, 6};
  s.x_koef = {1, 2, -0.5, 0.1, 0, 0, 0, 0, 0, 0, 0, 0};
  s.y_koef = {3, -1, 0.25, 0.05, 0, 0, 0, 0, 0, 0, 0, 0};
  // Segments 2 and 3 start where their predecessor ends, with other derivatives.
  for (int i = 1; i < 3; ++i) {
    const std::size_t k = static_cast<std::size_t>(4 * (i - 1));
    const double L = s.t_break[static_cast<std::size_t>(i)] - s.t_break[static_cast<std::size_t>(i - 1)];
    for (std::vector<double>* a : {&s.x_koef, &s.y_koef}) {
      std::vector<double>& v = *a;
      // The end value of the predecessor. For x in segment 2, L = 1.5 gives 1 + 1.5 * (2 + 1.5 *
      // (-0.5 + 1.5 * 0.1)) = 3.2125. Segment 3 builds on these results, so the order of i
      // matters.
      v[k + 4] = v[k] + L * (v[k + 1] + L * (v[k + 2] + L * v[k + 3]));
      v[k + 5] = v[k + 1] + 2 * v[k + 2] * L + 3 * v[k + 3] * L * L;  // tangent continuous
      // Makes the second derivative jump at the break: for x the quadratic coefficient becomes
      // 0.8, where the predecessor would continue with -0.05.
      v[k + 6] = 0.3 * i - v[k + 2];
      v[k + 7] = -0.02 * i;
    }
  }
  std::vector<IGES_SPLI> splines = {s};
  // A closed smooth spline: four segments of the periodic B-spline of a square.
  {
    const std::vector<PUNKT> d = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    IGES_SPLI z;
    z.n_segm = 4;
    z.t_break = {0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) {
      std::vector<PUNKT> b = {periodisch(d, i, 0), {}, {}, periodisch(d, i, 1)};
      const PUNKT &p = d[(i + 1) % 4], &q = d[(i + 2) % 4];
      // The inner Bezier points divide the leg from p to q in thirds: for i = 0 they are (10,
      // 3.33) and (10, 6.67). The end points come from periodisch().
      b[1] = PUNKT((2 * p.x + q.x) / 3, (2 * p.y + q.y) / 3, 0);
      b[2] = PUNKT((p.x + 2 * q.x) / 3, (p.y + 2 * q.y) / 3, 0);
      for (auto [c, out] : {std::pair{&PUNKT::x, &z.x_koef}, std::pair{&PUNKT::y, &z.y_koef}}) {
        const double b0 = b[0].*c, b1 = b[1].*c, b2 = b[2].*c, b3 = b[3].*c;
        // Bezier to power form; it holds without scaling because each parameter interval here has
        // length 1.
        out->insert(out->end(), {b0, 3 * (b1 - b0), 3 * (b2 - 2 * b1 + b0), b3 - 3 * b2 + 3 * b1 - b0});
      }
    }
    splines.push_back(z);
  }
  for (IGES_SPLI& sp : splines) {
    sp.z_koef.assign(sp.x_koef.size(), 0.0);
    datei.entity(112, 0, spli_parm(sp));
    entity = static_cast<int>(datei.d.size()) / 2;
    SPLI_ARBEIT w;
    w.n = sp.n_segm;
    w.grad = ses951_spl_grad(sp.x_koef, sp.y_koef, w.n);
    // The steps run in this order on the same w, and the chain stops at the first one that reports
    // an error.
    if (ses952_poly_bez(sp, w) || ses953_diff_grad(w) || ses954_grenzen(w) || ses955_bez_bsp(w)) return 1;
    // The record holds the input spline, the points come from the converted one, so a check of the
    // file compares the two. Steps of 0.125 are exact in binary and reach t = 1.
    for (const std::vector<PUNKT>& b : w.bez)
      for (double t = 0; t <= 1.0001; t += 0.125) punkte(1e-6, bezier(b, t));
    if (w.periodisch)
      for (std::size_t i = 0; i < w.stuecke[0].size(); ++i)
        for (double t = 0; t <= 1.0001; t += 0.125) punkte(1e-6, periodisch(w.stuecke[0], i, t));
  }

  // A parabola (exact) and a hyperbola arc (fitted: within 1 % of its size),
  // both in the standard position the reader expects of these forms.
  struct Kegel {
    // Coefficients of A x² + B xy + C y² + D x + E y + F = 0.
    double A, B, C, D, E, F;
    PUNKT s, e;
    long kind;
    double tol;
  };
  // The end points must satisfy their equation: y² = 4x gives 9 = 4 * 2.25 at (2.25, -3), and x² -
  // y²/4 = 1 holds for (cosh u, 2 sinh u).
  const Kegel kegel[] = {
      {0, 0, 1, -4, 0, 0, PUNKT(2.25, -3, 0), PUNKT(0.25, 1, 0), KEGEL_PARABEL, 1e-6},
      {1, 0, -0.25, 0, 0, -1, PUNKT(std::cosh(-1.2), 2 * std::sinh(-1.2), 0), PUNKT(std::cosh(0.8), 2 * std::sinh(0.8), 0),
       KEGEL_HYPERBEL, 0.01},
  };
  for (const Kegel& k : kegel) {
    IGES_ELBG e;
    e.A = k.A, e.B = k.B, e.C = k.C, e.D = k.D, e.E = k.E, e.F = k.F;
    e.anfg = k.s;
    e.ende = k.e;
    std::ostringstream o;
    for (double v : {k.A, k.B, k.C, k.D, k.E, k.F}) o << zahl(v) << ",";
    o << "0.," << zahl(k.s.x) << "," << zahl(k.s.y) << "," << zahl(k.e.x) << "," << zahl(k.e.y) << ";";
    datei.entity(104, k.kind == KEGEL_PARABEL ? 3 : 2, o.str());
    entity = static_cast<int>(datei.d.size()) / 2;
    std::vector<std::vector<PUNKT>> segs;
    // No segments counts as a failure too, since the entity would otherwise be written without a
    // single point to check.
    if (ses341_kegel_segmente(entity, e, k.kind, segs) != 0 || segs.empty()) return 1;
    for (const std::vector<PUNKT>& b : segs)
      for (double t = 0; t <= 1.0001; t += 0.125) punkte(k.tol, bezier(b, t));
  }
  // Binary mode keeps the line ends as a single "\n" on all platforms.
  std::ofstream(std::string(argv[1]) + "/kurven.igs", std::ios::binary) << datei.text();
  return 0;
}
