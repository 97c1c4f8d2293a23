// Small geometry values of the drawing kit: points, vectors and the angle
// helpers shared by the readers, the writers and the release converter.
#pragma once

#include <cmath>

namespace kit {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;

  constexpr Vec3() = default;
  constexpr Vec3(double ax, double ay, double az = 0.0) : x(ax), y(ay), z(az) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3& o) const = default;
  double length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline double distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

// Degrees as DXF stores angles, radians as the database keeps them.
inline double toRadians(double deg) { return deg * kPi / 180.0; }
inline double toDegrees(double rad) { return rad * 180.0 / kPi; }

}  // namespace kit
