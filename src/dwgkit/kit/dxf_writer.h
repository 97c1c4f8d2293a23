// Writing a database as a DXF file of a chosen release, ASCII or binary.
#pragma once

#include <string>

#include "kit/database.h"
#include "kit/status.h"

namespace kit::dxf {

// Appends the file to out. Entities the release lacks are written as their
// substitutes and names the release cannot hold are shortened; each such
// change is listed in the notes of the result.
Status writeDxf(const Database& db, Release release, bool binary, std::string& out);

}  // namespace kit::dxf
