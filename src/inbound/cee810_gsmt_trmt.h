// Total transformation of an entity: the chain of transformation matrices
// (entity 124) that its directory entry starts, multiplied into one matrix,
// and the reading of one matrix entity into its table row.
#pragma once

#include <memory>

#include "igesmodel/igs_strc.h"

// *out: a new total transformation for the caller to own, or none when the
// row has no matrix or the product is the identity. The row's own matrix
// applies first, then the matrices its matrix points to, in chain order.
// A matrix that cannot be read is left out of the product (warning 320, its
// row 'e'); a read one sets its row 'd'. Returns 0.
long cee810_ezge_gsmt_trmt(long row, IGES_TRMT** out);

// The total transformation of cee810_ezge_gsmt_trmt for a row's slot
// (IGES_LIST::trmt), shared by the rows whose chains of matrices are the
// same: a chain read without fault is multiplied once per conversion, and
// its rows then only set its matrices 'd'. The shared matrix is not to be
// changed. Null for none.
std::shared_ptr<IGES_TRMT> cee_shared_row_trmt(long row);

// One matrix row: 0 with *out a new copy of its matrix (none for row 0), or
// -1 (another type: error 440; record not readable or incomplete; memory:
// error 370). A matrix read once is kept in the row and not read again; a
// failed read keeps nothing, so that every use of it fails alike.
long cee820_hole_trmt(long row, IGES_TRMT** out);
