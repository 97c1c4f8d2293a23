// Big DXF drawings made of a real one: the entities of the sample's
// ENTITIES section copied tile by tile, each copy moved (positions in the
// entity's own coordinate system where it has one), handles renumbered
// above the sample's and the handle seed raised. Paper-space entities and
// viewports are not copied.
#pragma once

#include <string>

#include "iges_tiles.h"

namespace benchroads {

struct DxfTiling {
  double megabytes = 50;  // size aimed at (of the DXF file)
  // Copies aimed at instead of a size (0: by size).
  long copies = 0;
  // Each copy laid a second time, moved by (0.4, 0.3) tolerances.
  bool overlaid = false;
  double tolerance = 0.0001;
};

TiledFile tile_dxf(const std::string& sample, const std::string& out, const DxfTiling& how, std::string& why);

}  // namespace benchroads
