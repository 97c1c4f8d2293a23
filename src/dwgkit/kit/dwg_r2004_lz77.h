// The LZ77 variant that packs the pages of the 2004-family DWG files
// (2004, 2010, 2013, 2018): a leading literal run, then copy opcodes that
// each name a length, a distance back into the output and a literal run,
// ended by the opcode 0x11.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::dwg {

// Unpacks src into out (at most `capacity` bytes; out is cut to what was
// unpacked). Returns an empty text on success, otherwise what is wrong with
// the input (a copy reaching before the start, output beyond `capacity`,
// input ending inside an opcode). Never writes more than `capacity` bytes.
std::string lz77Decompress(std::string_view src, std::size_t capacity, std::string& out);

// Packs data; the result unpacks to data again. Data shorter than 4 bytes
// cannot be told apart from an empty leading run and must be stored as is
// (the caller marks such a section uncompressed).
std::string lz77Compress(std::string_view data);

// The same as one literal run (length known before packing): for data of
// 4 bytes or more, or none.
std::string lz77Store(std::string_view data);

}  // namespace kit::dwg
