// The layer name of an element when the input knows layers by name (kit
// input); none when its layer is known by level number only.
#pragma once

#include "igesmodel/igs_strc.h"

const char* cee195_hole_layr_name(long row, const VELM_ATTR* attr);
