// Worlds of views: a view of another scale is written in a world of its
// own, and the saved world comes back after the view.
#pragma once

#include "igesmodel/geom.h"

// W0=C0, POS0=E1, the origin's point element, the scaled world and its
// origin point E1. 0, or -1 when the origin point cannot be written.
int ses101_create_new_world(double scale, const VEKTOR* origin);
// C0=DTSetWorld(W0), E1=POS0. 0.
int ses102_reset_original_world();
