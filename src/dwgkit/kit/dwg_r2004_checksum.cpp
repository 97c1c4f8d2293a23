#include "kit/dwg_r2004_checksum.h"

#include <algorithm>
#include <array>

namespace kit::dwg {

std::uint32_t pageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  std::uint32_t sum1 = seed & 0xFFFF;
  std::uint32_t sum2 = seed >> 16;
  while (size != 0) {
    // 0x15B0 bytes keep both sums below 2^32 before the reduction.
    std::size_t chunk = std::min<std::size_t>(0x15B0, size);
    size -= chunk;
    for (std::size_t i = 0; i < chunk; ++i) {
      sum1 += data[i];
      sum2 += sum1;
    }
    data += chunk;
    sum1 %= 0xFFF1;
    sum2 %= 0xFFF1;
  }
  return (sum2 << 16) | (sum1 & 0xFFFF);
}

namespace {

constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kCrc32Table = makeCrc32Table();
static_assert(kCrc32Table[1] == 0x77073096u && kCrc32Table[255] == 0x2D02EF8Du);

}  // namespace

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = ~crc;
  for (std::size_t i = 0; i < size; ++i) c = (c >> 8) ^ kCrc32Table[(c ^ data[i]) & 0xFF];
  return ~c;
}

}  // namespace kit::dwg
