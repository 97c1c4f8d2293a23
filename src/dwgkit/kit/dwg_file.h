// DWG files of R13, R14 and 2000: the file header with its section
// locators, the sections at the places they name, the second header; and
// the kit's DWG codec that reads and writes them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/database.h"
#include "kit/kit.h"
#include "kit/status.h"

namespace kit::dwg {

// Reads an R13 to 2000 file, or a 2004 to 2018 file through its paged
// container, into an empty database. Other releases fail with "release not
// supported".
Status readDwg(std::string_view data, Database& db);
// Writes the database as an R13, R14, 2000, 2004, 2007, 2010 or 2013 file;
// other releases fail with "release not supported".
Status writeDwg(const Database& db, Release release, std::string& out);

std::unique_ptr<Codec> makeDwgCodec();

}  // namespace kit::dwg
