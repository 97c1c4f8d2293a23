// Big IGES drawings made of a real one: the sample's entities copied tile
// by tile, each tile moved by a transformation matrix of its own (the
// sample's independent entities point at it, its own matrices are chained
// to it), every pointer of the copy renumbered.
#pragma once

#include <string>

namespace benchroads {

struct IgesTiling {
  double megabytes = 50;  // size aimed at
  // Each tile laid a second time, moved by (0.4, 0.3) tolerances, so that
  // its positions meet the first one's within the tolerance.
  bool overlaid = false;
  double tolerance = 0.0001;
};

struct TiledFile {
  std::string path;
  long tiles = 0;
  long entities = 0;
  double megabytes = 0;
};

// Writes the tiled drawing of `sample` to `out`; an empty path and a reason
// in `why` when the sample holds an entity whose pointers are not known here
// or cannot be read.
TiledFile tile_iges(const std::string& sample, const std::string& out, const IgesTiling& how, std::string& why);

}  // namespace benchroads
