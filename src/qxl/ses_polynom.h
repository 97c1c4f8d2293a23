// Roots of cubic and quartic polynomials and the fit of one cubic Bezier
// segment to the ends, tangents and curvatures of a curve piece (the
// hyperbola writer's approximation). No state.
#pragma once

#include "igesmodel/geom.h"

// Roots of x^3 + a x^2 + b x + c.
// kind 1: one real root v[0] and the complex pair v[1] +/- i v[2];
// kind 2: a double root (v[0..2] with the double one twice);
// kind 3: a triple root (v[0..2]); kind 4: three real roots in ascending order.
struct Polynom3 {
  double v[3] = {0, 0, 0};
  int kind = 0;
};
Polynom3 polynom3(double a, double b, double c, double tol);

// Roots of a x^4 + b x^3 + c x^2 + d x + e with the leading coefficients
// below |tol| dropped (degree 4 .. 1; 0 and -1 give nothing).
// Degree 4: kind 2 count 2 four real roots; kind 2 count 0 two real roots
// (slots 0, 1) and a complex pair (real part, imaginary part in slots 2, 3);
// kind 0 count 0 two complex pairs (slots 0/1 and 2/3).
// Degree 3: kind 1 count 0 one real root (slot 0) and a pair in slots 2, 3;
// kind 2 count 1 three real values in slots 0 .. 2.
// Degree 2: kind 2 two real roots; kind 0 a complex pair (slots 0, 1).
// Degree 1: kind 1, slot 0.
struct Polynom4 {
  int grad = -1;
  double x[4] = {0, 0, 0, 0};
  int kind = -1;
  int count = -1;
};
Polynom4 polynom4(double a, double b, double c, double d, double e, double tol);

// Sets points 1 and 2 of seg (points 0 and 3 stay) so that the segment
// leaves p0 along t0 and reaches p3 along t1 with curvature values k0, k1.
void HypBezier(VEKTOR p0, VEKTOR p3, VEKTOR t0, VEKTOR t1, double k0, double k1, double tol, VEKTOR seg[4]);
