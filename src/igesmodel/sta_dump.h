// Diagnostic dump of entity-table rows on standard output. Flags: 8 the
// graphic attributes, 1 the geometry of each row; the sons of a row follow
// one level deeper (row lines only).
#pragma once

#include <ostream>

void igesList(int flags, int rows, int count);
// The same into any stream.
void igesList(std::ostream& out, int flags, int rows, int count);
