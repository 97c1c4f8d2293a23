// Geometry value classes of the IGES data model: VEKTOR, PUNKT, MATRIX and
// the curve classes LINIE, KREISBOGEN, ELLIPSENBOGEN. Every tolerance is a
// fixed multiple of ALLG_SYST_EPSL (EPS below), stated at each test.
#pragma once

#include <cstdint>
#include <vector>

class PUNKT;
class MATRIX;

class VEKTOR {
 public:
  double x = 0.0, y = 0.0, z = 0.0;

  VEKTOR() = default;
  VEKTOR(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  VEKTOR(const PUNKT& p);  // NOLINT: a point converts to its vector

  void init() { x = y = z = 0.0; }
  void reset() { init(); }

  double eucl_norm() const;
  // Normalises in place (a vector not longer than EPS/100 becomes the null
  // vector) and returns the old length.
  double norm();
  // A normalised copy; the length goes to *len; this stays unchanged.
  VEKTOR norm(double* len) const;
  // Angle of (x, y) from the x axis in [0, 2 pi), snapping within 10*EPS.
  double angle_x() const;
  // Counter-clockwise angle from this to o in [0, 2 pi).
  double angle(const VEKTOR* o) const;
  double dist(const VEKTOR* o) const;
  double dist2d(const VEKTOR* o) const;
  void vekt_prod(const VEKTOR* a, const VEKTOR* b);
  double skal_prod(const VEKTOR* o) const;
  void skal(double f);
  void skal(double f, const VEKTOR* o);
  // Rotation about z by a radians; |x'|, |y'| <= EPS/100 become 0.
  void rotate(double a);
  // 1 parallel, -1 antiparallel, 0 neither (or a null vector).
  int check_parallel(const VEKTOR* o) const;
  // this := m applied to this (nothing for a null or identity matrix).
  void transform(const MATRIX* m);
  void transform(const VEKTOR* v, const MATRIX* m);

  VEKTOR& operator+=(VEKTOR o);
  VEKTOR& operator-=(VEKTOR o);
  VEKTOR operator+(VEKTOR o) const;
  VEKTOR operator-(VEKTOR o) const;
  VEKTOR operator*(double f) const;
  VEKTOR operator/(double f) const;
};

class PUNKT : public VEKTOR {
 public:
  PUNKT() = default;
  PUNKT(double xx, double yy, double zz) : VEKTOR(xx, yy, zz) {}
  PUNKT(VEKTOR v) : VEKTOR(v) {}  // NOLINT

  // 1 when each coordinate differs by less than 100*EPS.
  int check_equal(const PUNKT* o) const;
  // 1 when inside the axis-parallel box of a and b (x, y; exact bounds).
  int check_in_box(const PUNKT* a, const PUNKT* b) const;
  // Point of the line (p, d) at this point's distance from p.
  PUNKT lot_punkt(const PUNKT* p, const VEKTOR* d) const;
  double dist_line(const PUNKT* p, const VEKTOR* d) const;
  // Intersection of two lines in the xy plane into this: 2 equal base
  // points, 1 found, 0 parallel (far point) or singular (unchanged).
  int schnitt(const PUNKT* p1, const VEKTOR* d1, const PUNKT* p2, const VEKTOR* d2);
  double schnitt_itr(const PUNKT* p1, const VEKTOR* d1, const PUNKT* p2, const VEKTOR* d2);
  int check_on_line(const PUNKT* a, const PUNKT* b) const;
  int check_on_circle(const PUNKT* a, const PUNKT* b, const PUNKT* c) const;
};

// Affine map p -> R p + t. A freshly initialised matrix is the zero map;
// the identity is expressed by the flag alone.
class MATRIX {
 public:
  std::int16_t ident = 0;
  double r11 = 0, r12 = 0, r13 = 0;
  double r21 = 0, r22 = 0, r23 = 0;
  double r31 = 0, r32 = 0, r33 = 0;
  double t1 = 0, t2 = 0, t3 = 0;

  MATRIX() { init(); }
  void init();
  void reset() { init(); }
  // null: init, then the identity flag; else the flag and all twelve values.
  void copy(const MATRIX* src);
  // this := this after o (o applied first).
  void multi(const MATRIX* o);
  // this := a after b.
  void multi(const MATRIX* a, const MATRIX* b);
};

class LINIE {
 public:
  PUNKT anfg, ende;

  LINIE() { ini(); }
  void ini();
  void rs() { ini(); }
  void cp(const LINIE* o);
  double laenge() const;
  double laenge2D() const;
};

class KREISBOGEN {
 public:
  PUNKT mitt, anfg, ende;
  double radius_wert = 0.0;  // the stored radius, filled by the users

  KREISBOGEN() { ini(); }
  void ini();
  void rs() { ini(); }
  // Copies the three points; the radius field stays as it was.
  void cp(const KREISBOGEN* o);
  double radius() const;
  PUNKT bogen_punkt(double a) const;
  PUNKT bogen_mitte() const;
};

class ELLIPSENBOGEN {
 public:
  PUNKT anfg, ende, mitt;
  double h_achse = 0.0;
  double n_achse = 0.0;
  double winkel = 0.0;
  // Polygon of ezge_poly: points and the bulge of the segment starting at
  // each point; both empty when none was built.
  std::vector<PUNKT> poly_pnkt;
  std::vector<double> poly_wert;

  ELLIPSENBOGEN() { ini(); }
  void ini();
  void rs();
  // Copies points, axes and angle; this keeps its own polygon.
  void cp(const ELLIPSENBOGEN* o);
  int poly_anzl() const { return static_cast<int>(poly_pnkt.size()); }
  PUNKT bogen_punkt(double t) const;
  static double atan_grad(double dx, double dy);
  // Builds the polygon (steps of at most 5 degrees); returns its count.
  int ezge_poly();
};
