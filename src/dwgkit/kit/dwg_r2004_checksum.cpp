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

// The order of the 0 to 7 bytes after the last whole group of 8.
constexpr std::uint8_t kTail[8][7] = {
    {}, {0}, {0, 1}, {0, 1, 2}, {2, 3, 0, 1}, {2, 3, 0, 1, 4}, {2, 3, 0, 1, 4, 5}, {2, 3, 0, 1, 4, 5, 6}};

// Feeds the bytes in the layout's order to one(byte).
template <class One>
void inGroupOrder(const std::uint8_t* data, std::size_t size, One one) {
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8)
    for (std::size_t o : {6, 7, 4, 5, 2, 3, 0, 1}) one(data[k + o]);
  for (std::size_t i = 0; i < size - k; ++i) one(data[k + kTail[size - k][i]]);
}

constexpr std::array<std::uint64_t, 256> makeCrc64Table(bool mirrored) {
  std::array<std::uint64_t, 256> t{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t c = mirrored ? i : i << 56;
    for (int k = 0; k < 8; ++k)
      c = mirrored ? ((c & 1) ? (c >> 1) ^ 0x95AC9329AC4BC9B5ull : c >> 1)
                   : ((c >> 63) ? (c << 1) ^ 0x42F0E1EBA9EA3693ull : c << 1);
    t[i] = c;
  }
  return t;
}
constexpr auto kCrc64Normal = makeCrc64Table(false);
constexpr auto kCrc64Mirrored = makeCrc64Table(true);

}  // namespace

std::uint64_t crc64Normal(std::uint64_t crc, const std::uint8_t* data, std::size_t size) {
  inGroupOrder(data, size, [&](std::uint8_t b) { crc = kCrc64Normal[(b ^ (crc >> 56)) & 0xFF] ^ (crc << 8); });
  return ~crc;
}

std::uint64_t crc64Mirrored(std::uint64_t crc, const std::uint8_t* data, std::size_t size) {
  inGroupOrder(data, size, [&](std::uint8_t b) { crc = kCrc64Mirrored[(crc ^ b) & 0xFF] ^ (crc >> 8); });
  return crc;
}

std::uint64_t crc64Seed1(std::uint64_t seed, std::uint64_t size) {
  seed = (seed + size) * 0x343FDull + 0x269EC3ull;
  seed |= seed * (0x343FDull << 32) + (0x269EC3ull << 32);
  return ~seed;
}

std::uint64_t crc64Seed2(std::uint64_t seed, std::uint64_t size) {
  seed = (seed + size) * 0x343FDull + 0x269EC3ull;
  seed = seed * ((1ull << 32) + 0x343FDull) + (size + 0x269EC3ull);
  return ~seed;
}

std::uint32_t r2007PageChecksum(std::uint64_t seed, const std::uint8_t* data, std::size_t size) {
  seed = (seed + size) * 0x343FD + 0x269EC3;
  std::uint32_t sum1 = static_cast<std::uint32_t>(seed & 0xFFFF);
  std::uint32_t sum2 = static_cast<std::uint32_t>((seed >> 16) & 0xFFFF);
  auto add = [&](std::size_t at) {
    sum1 += data[at];
    sum2 += sum1;
  };
  while (size != 0) {
    std::size_t chunk = std::min<std::size_t>(0x15B0, size);
    size -= chunk;
    std::size_t k = 0;
    for (; k + 8 <= chunk; k += 8)
      for (std::size_t o : {6, 7, 4, 5, 2, 3, 0, 1}) add(k + o);
    for (std::size_t i = 0; i < chunk - k; ++i) add(k + kTail[chunk - k][i]);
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
