// Reading a DXF file (ASCII or binary, R12 to 2018) into a database.
#pragma once

#include <string_view>

#include "kit/database.h"
#include "kit/status.h"

namespace kit::dxf {

// Loads the file contents into an empty database; a damaged file gives a
// failure naming the line (or byte) where reading stopped.
Status readDxf(std::string_view data, Database& db);

}  // namespace kit::dxf
