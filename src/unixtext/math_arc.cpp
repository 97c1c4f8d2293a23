/*
 * Finds the middle of the arc without angles, from the sum of the two radius vectors scaled back
 * to the radius.
 */
#include "unixtext/math_arc.h"

#include <cmath>

#include "driver/globals.h"

int math_bissectrice_of_arc(const VEKTOR* centre, const VEKTOR* start, VEKTOR* end, VEKTOR* point) {
  const double eps = ALLG_SYST_EPSL;
  constexpr double kZero = 1e-10;
  double ax = start->x - centre->x, ay = start->y - centre->y;
  double bx = end->x - centre->x, by = end->y - centre->y;
  double ra = std::hypot(ax, ay), rb = std::hypot(bx, by);
  if (ra < eps) ra = 1.0;
  if (rb < eps) rb = 1.0;
  if (std::fabs(ra - rb) > eps) {
    bx *= ra / rb;
    by *= ra / rb;
    end->x = centre->x + bx;
    end->y = centre->y + by;
  }
  const double t = ax * bx + ay * by;
  const double cross = ax * by - ay * bx;
  // Beyond 90 degrees b is reversed so that the sum cannot shrink towards zero; the quarter turn
  // this costs is made up in the last branch.
  if (t < -kZero) {
    bx = -bx;
    by = -by;
  }
  // Radius 5 with (5,0) and (0,5) gives t = 0, s = 0.7071 and the point (3.54, 3.54).
  const double s = ra / std::sqrt(2.0 * (ra * ra + std::fabs(t)));
  double wx = (ax + bx) * s, wy = (ay + by) * s;
  if (t > -kZero) {
    // The arc is longer than half a turn, so its middle lies opposite.
    if (cross < -kZero) {
      wx = -wx;
      wy = -wy;
    }
    point->x = centre->x + wx;
    point->y = centre->y + wy;
  } else {
    point->x = centre->x - wy;
    point->y = centre->y + wx;
  }
  point->z = centre->z;
  return 1;
}
