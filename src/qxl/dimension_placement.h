// Placement of an IGES dimension: the position point on its dimension line
// and the offset of its text from the middle of that line, along and
// across it, from the leaders, the measured point and the text.
#pragma once

#include <string>

#include "igesmodel/igs_strc.h"

struct DimensionPlacementInput {
  const IGES_MSPF* leader1 = nullptr;
  const IGES_MSPF* leader2 = nullptr;
  const VEKTOR* measured = nullptr;  // radius: the centre; angular: the vertex
  double arc_radius = 0.0;           // angular: radius of the dimension arc
  VEKTOR text_point;                 // start of the text's base line
  double text_height = 0.0;
  double text_angle = 0.0;  // radians
  double text_length = 0.0;
  // 'r' radius, 'd' diameter with measured elements, 'a' linear or
  // diameter without, 'c' chain member, 'w' angular.
  char kind = 'a';
};

struct DimensionPlacement {
  double x = 0.0, y = 0.0;                // position
  double along = 0.0, across = 0.0;       // text offset
  std::string radius_kind;                // 'r': the quoted radius word
};

// 0 with the placement set, -1 when it cannot be computed (no leader, a
// dimension line shorter than the run tolerance).
int ses503_mass_pos_lage(const DimensionPlacementInput& in, DimensionPlacement& out);
