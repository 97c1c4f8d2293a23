// The drawing and view lists of an inbound run, as the DXF reader builds
// them (one drawing, its views), and the count of subfigure definitions.
// The IGES pointer resolution builds the same lists.
#pragma once

#include <cstdint>
#include <vector>

// One view of a drawing: the layers frozen in it and the view row.
struct VIEW_LIST {
  std::int32_t layer_anzl = 0;
  std::vector<std::int32_t> layer;
  std::int32_t row = 0;
};

// One drawing: its row, the number of its views and their entries.
struct DRAW_LIST {
  std::int32_t row = 0;
  std::int32_t view_anzl = 0;
  std::vector<VIEW_LIST> views;
};

extern std::vector<DRAW_LIST> LISTE_DRAW;
extern int DRAW_ANZ;
extern int DRAW_GROESSE;
// Subfigure definitions (308) read.
extern int UBBL_ANZL;
