// Dimension rows of the outbound conversion: the dimension is fetched (the
// fetch writes its parts) and then written as an IGES dimension entity; at
// PLUS a dimension with dimensioned elements is tied to them by an
// associativity group (402 form 13, "ASS.MASS"). Dimensions are written at
// G1 with B1, or at PLUS.
#pragma once

#include "igesmodel/igs_strc.h"

struct DPE_ARBEIT;

// Walk row 444: by level, dpe505 or dpe500; -99 below G1 with B1.
int dpe444_ezge_mass(int row, int id, DPE_ARBEIT& w);
// 0 written, or the fetch result.
int dpe500_ezge_allg_mass(int row, int id, IGES_MASS& mass, DPE_ARBEIT& w);
// The dimensioned elements, the dimension, the associativity.
int dpe505_ezge_plus_mass(int row, int id, IGES_MASS& mass, DPE_ARBEIT& w);
