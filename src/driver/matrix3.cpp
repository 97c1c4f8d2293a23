// A 3x3 homogeneous transformation of the plane.
#include <cmath>

#include "driver/scl.h"

void Matrix3::clear() {
  for (auto& row : m)
    for (double& v : row) v = 0.0;
}

void Matrix3::translation(double tx, double ty) {
  clear();
  m[0][0] = m[1][1] = m[2][2] = 1.0;
  m[0][2] = tx;
  m[1][2] = ty;
}

void Matrix3::rotation(double angle) {
  clear();
  double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
  m[2][2] = 1.0;
}

// Computes this * other, so other acts first on a column vector: translation(5, 0) times a quarter
// turn takes (1, 0) to (0, 1), then (5, 1). The separate result lets other be this same matrix.
void Matrix3::multiply(const Matrix3& other) {
  Matrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * other.m[k][j];
  *this = r;
}

// An index outside 0 to 2 leaves the matrix unchanged.
void Matrix3::set(int row, int col, double value) {
  if (row >= 0 && row < 3 && col >= 0 && col < 3) m[row][col] = value;
}
