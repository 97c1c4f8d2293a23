// Chaining the boundary curves of an area into contours: curves whose end
// points meet are put one after the other in the order they touch, each
// chain starting at the first curve not yet used. A chain is closed when its
// two open ends meet.
#pragma once

#include <vector>

#include "igesmodel/geom.h"

// The two end points of one curve (a point: both the same).
struct DPE_KANTE {
  PUNKT anfg, ende;
  bool punkt = false;  // a point closes nothing by itself
};

// One chain: positions in the curve list in path order, whether each runs
// against the path, and whether the path closes.
struct DPE_KETTE {
  std::vector<int> glieder;
  std::vector<char> umgekehrt;
  bool geschlossen = false;
};

std::vector<DPE_KETTE> dpe800_sort_sohn_liste(const std::vector<DPE_KANTE>& kanten);
