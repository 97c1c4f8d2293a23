// Check values of the paged DWG files (2004 and later): the two-sum page
// checksum of the page headers and page data, and the CRC-32 of the
// encrypted file header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit::dwg {

// The page checksum: two running sums modulo 0xFFF1 started from the
// seed's halves. Chained by passing one result as the next seed.
std::uint32_t pageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

// The data page checksum of the 2007 layout, over a page's unpacked bytes:
// the same two sums, started from a scrambled seed and fed each 8 bytes in
// the order 6 7 4 5 2 3 0 1.
std::uint32_t r2007PageChecksum(std::uint64_t seed, const std::uint8_t* data, std::size_t size);

// The 64-bit CRCs of the 2007 layout, both fed each 8 bytes in the order
// 6 7 4 5 2 3 0 1 like the page checksum. The normal one (polynomial
// 0x42F0E1EBA9EA3693, shifted left, inverted at the end) checks the file
// header; the mirrored one (0x95AC9329AC4BC9B5 shifted right, not
// inverted) the maps and the data pages.
std::uint64_t crc64Normal(std::uint64_t seed, const std::uint8_t* data, std::size_t size);
std::uint64_t crc64Mirrored(std::uint64_t seed, const std::uint8_t* data, std::size_t size);
// The seeds of those CRCs for `size` bytes, derived from the file's seed
// in the two ways the layout uses.
std::uint64_t crc64Seed1(std::uint64_t seed, std::uint64_t size);
std::uint64_t crc64Seed2(std::uint64_t seed, std::uint64_t size);

// The common reflected CRC-32 (polynomial 0xEDB88320) continuing from crc
// (0 to start).
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace kit::dwg
