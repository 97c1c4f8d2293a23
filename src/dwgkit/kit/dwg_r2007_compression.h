// The LZ77 variant of the 2007 DWG layout. Literal runs are stored with
// their bytes reordered in blocks of 32 and less.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::dwg {

// Unpacks src into out, exactly `expected` bytes. Returns an empty text on
// success, otherwise what is wrong (a copy reaching before the start,
// output beyond `expected`, input ending inside an opcode).
std::string r2007Decompress(std::string_view src, std::size_t expected, std::string& out);

// Packs data so that r2007Decompress gives it back. The result may be
// longer than data (then the caller stores data as it is); data shorter
// than 8 bytes is returned as one literal run.
std::string r2007Compress(std::string_view data);

// The byte order of a literal run of n bytes (n below 32, or 32 for a whole
// block): the run's byte i comes from the stored run's byte
// literalSource(n, i). Exposed for the tests and for writers of literal
// runs.
std::size_t literalSource(std::size_t n, std::size_t i);

}  // namespace kit::dwg
