// The export file of the outbound benchmarks: lines, circles, arcs and
// points with ascending ids on a grid, with colours, depths and line styles.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace benchexport {

// Ids run from 1 to n without gaps. Of ten successive elements six are lines, two are arcs, one is
// a full circle and one a point.
inline void erzeuge(const std::string& datei, long n) {
  std::ofstream f(datei, std::ios::binary);
  f << "@fileversion 0\n#0\n#V1\n#Brannox\n@general 1\n#-10\n#-10\n#10000\n#10000\n#3\n#0.0\n#5.0\n#10.0\n";
  char b[512];
  for (long i = 1; i <= n; ++i) {
    // For i = 1234, x is 234 * 2.5 = 585 and y is 1 * 1.5; 1234 % 3 = 1 gives depth 5.0, and 1234
    // % 10 = 4 makes it a line.
    const double x = static_cast<double>(i % 1000) * 2.5, y = static_cast<double>(i / 1000) * 1.5;
    // These strings repeat the three depths listed in the header after #3, so a new depth belongs
    // in both places.
    const char* z = i % 3 == 0 ? "0.0" : (i % 3 == 1 ? "5.0" : "10.0");
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        std::snprintf(b, sizeof b, "@line %ld\n#visible\n#1 255 0 0 red\n#%g\n#%g\n#%g\n#%g\n#%s\n#1\n#0.35\n", i, x, y,
                      x + 10, y + 3, z);
        break;
      case 6:
      case 7:
        // A quarter arc of radius 2, between (x + 2, y) and (x, y + 2) around (x, y).
        std::snprintf(b, sizeof b,
                      "@circle %ld\n#visible\n#3 0 255 0 green\n#%g\n#%g\n#2\n#+\n#arc\n#%g\n#%g\n#%g\n#%g\n#%s\n#2\n#0.5\n",
                      i, x, y, x + 2, y, x, y + 2, z);
        break;
      case 8:
        std::snprintf(b, sizeof b, "@circle %ld\n#visible\n#3 0 255 0 green\n#%g\n#%g\n#1.5\n#+\n#cir\n#%s\n#1\n#0.25\n",
                      i, x, y, z);
        break;
      default:
        std::snprintf(b, sizeof b, "@point %ld\n#visible\n#2 0 0 255 blue\n#%g\n#%g\n", i, x, y);
        break;
    }
    f << b;
  }
}

}  // namespace benchexport
