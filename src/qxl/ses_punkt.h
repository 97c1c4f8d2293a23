// Point elements: every position of the QXL file is a point element E<n>
// written relative to a point element that exists already (the reference
// point or a point written before), by coordinate differences or through
// shared length variables L<n>. A position is written once per world.
#pragma once

#include "igesmodel/geom.h"
#include "igesmodel/igs_strc.h"

// The point element of p, relative to ref (or to the reference point when
// ref is null). Returns its element number (an existing one when p was
// written before), or -1 when ref is not a point written before (error 1042;
// nothing is written).
long ses1000_create_point(const VEKTOR* ref, const VEKTOR* p);
// The same for a visible or defining point of an element: the statement
// carries the blank flag and colour of attr and the attribute text of row.
long ses1001_create_point(long row, const VELM_ATTR* attr, const VEKTOR* ref, const VEKTOR* p);
long ses1001_create_point(long row, const IGES_PNKT* point, const VEKTOR* ref, const VEKTOR* p);
// The element number of the point element written at p in the current
// world, or 0 when there is none; writes nothing.
long ses_find_point(const VEKTOR& p);
