// Dimension records in export files written by the tests: their graphic
// sub-elements, and a walk that reads the pointers of a written dimension.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "walk_fixture.h"

namespace masstest {

inline std::string d_line(const std::string& id, double x1, double y1, double x2, double y2) {
  char b[256];
  std::snprintf(b, sizeof b, "#d_line %s\n#visible\n#1 255 0 0 red\n#%g\n#%g\n#%g\n#%g\n#1\n#0.29\n#EOE\n", id.c_str(),
                x1, y1, x2, y2);
  return b;
}
inline std::string dreieck(const std::string& id, double tx, double ty, double x1, double y1, double x2, double y2) {
  char b[256];
  std::snprintf(b, sizeof b, "#d_triangle %s\n#visible\n#1 255 0 0 red\n#%g\n#%g\n#%g\n#%g\n#%g\n#%g\n#1\n#0.29\n#EOE\n",
                id.c_str(), tx, ty, x1, y1, x2, y2);
  return b;
}
inline std::string text(const std::string& id, const std::string& t) {
  return "#d_string_angle " + id + "\n#visible\n#1 255 0 0 red\n#" + t + "\n#0\n#2.5\n#9\n#50\n#22\n#1\n#0.5\n#EOE\n";
}

}  // namespace masstest

class MassWalkTest : public WalkRunTest {
 protected:
  // The pointers of a record after its type.
  static std::vector<int> zeiger(const std::string& s, int n) {
    std::vector<int> v;
    std::stringstream in(s);
    std::string t;
    std::getline(in, t, ',');
    for (int i = 0; i < n && std::getline(in, t, ','); ++i) v.push_back(std::stoi(t));
    return v;
  }
  // The entity type of the record at a directory-entry pointer.
  std::string von(int de) { return saetze_[de].substr(0, saetze_[de].find(',')); }
};
