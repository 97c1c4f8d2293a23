// The paged container of the 2007 DWG files (AC1021): the Reed-Solomon
// coded file header, page map and section map (system pages, possibly
// repeated inside their page), and the data pages (Reed-Solomon coded,
// packed or stored). Yields the same logical sections as the 2004 layout.
#pragma once

#include <string>
#include <string_view>

#include "kit/dwg_r2004_container.h"
#include "kit/status.h"

namespace kit::dwg {

// Reads an AC1021 file into its sections. Every length, address and page
// number from the file is checked before use; byte errors the Reed-Solomon
// code can mend are mended (and counted in the notes), more fail the read.
Status readR2007Container(std::string_view file, DwgContainer& out);

// Writes the sections as an AC1021 file, its pages stored unpacked.
Status writeR2007Container(const DwgContainer& c, std::string& out);

}  // namespace kit::dwg
