// Bounds of the work one drawing may cause, the same on every road.
//
// Nesting: the walks over groups, subfigures and blocks follow structures
// at most kMaxNesting levels deep; a structure deeper than that is cut
// there and reported, so that no input makes a walk use the stack without
// end.
//
// Expansion: a drawing whose instances (subfigures, blocks and array cells
// made into elements for every placement) would expand to more elements
// than a thousand for each entity of the input (a hundred thousand at
// least) is refused as too large to convert, instead of writing without
// end. The two figures live in the run context (RUN.elements_per_entity,
// RUN.min_element_limit).
#pragma once

#include <algorithm>
#include <cstdint>

#include "driver/globals.h"

inline constexpr int kMaxNesting = 64;

// The most elements a drawing of `entities` input entities may expand to.
inline std::int64_t expansion_limit(std::int64_t entities) {
  return std::max(RUN.min_element_limit, RUN.elements_per_entity * std::max<std::int64_t>(entities, 0));
}
