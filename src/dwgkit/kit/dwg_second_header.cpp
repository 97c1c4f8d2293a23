/*
 * Builds and reads the second file header between its two 16-byte sentinels. Both directions run
 * the same fields() template, so the order and coding of the fields cannot drift apart between
 * writer and reader. The encoder writes the fields, pads to a byte, then puts in the size and
 * appends the CRC. The decoder checks in the order start sentinel, size, fields, CRC, end
 * sentinel, and returns the text of the first check that fails.
 */
#include "kit/dwg_second_header.h"

#include <cstring>

namespace kit::dwg {

const unsigned char kSecondHeaderStart[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                              0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
const unsigned char kSecondHeaderEnd[16] = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40,
                                            0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE};

namespace {

// The bytes after the CRC: R14 and 2000 files have them, the reference
// gives none to R13.
std::size_t tailBytes(Release r) { return r == Release::R13 ? 0 : 8; }

}  // namespace

std::vector<SecondHeaderHandle> secondHeaderHandles(const HeaderData& h) {
  std::vector<SecondHeaderHandle> out;
  out.reserve(kSecondHeaderHandles);
  out.push_back({0, h.handseed});
  // A control object's record number is its index in controls plus one, because the seed holds
  // number 0.
  for (int i = BlockCtl; i <= VpEntHdrCtl; ++i) out.push_back({1 + i, h.controls[static_cast<std::size_t>(i)]});
  out.push_back({11, h.dictNamed});
  out.push_back({12, h.dictMlinestyle});
  out.push_back({13, h.dictGroup});
  return out;
}

std::string encodeSecondHeader(SecondHeader h, Release r) {
  BitWriter w(r);
  fields(w, h);
  w.alignByte();
  const std::size_t crcAt = w.bytes().size();
  // The size has to be patched in before the CRC is taken, since the CRC covers it. With crcAt at
  // 100 the size is 110 for R14 and 2000, and 102 for R13.
  w.patchRL(0, static_cast<std::int32_t>(crcAt + 2 + tailBytes(r)));
  std::string out(reinterpret_cast<const char*>(kSecondHeaderStart), 16);
  out += w.bytes();
  const std::uint16_t crc = crc16(kSectionCrcSeed, w.bytes().data(), crcAt);
  out += static_cast<char>(crc & 0xFF);
  out += static_cast<char>(crc >> 8);
  out.append(tailBytes(r), '\0');
  out.append(reinterpret_cast<const char*>(kSecondHeaderEnd), 16);
  return out;
}

std::string decodeSecondHeader(std::string_view file, std::size_t at, Release r, SecondHeader& out) {
  // The first test keeps the subtraction in the second from wrapping.
  if (at > file.size() || file.size() - at < 16 + 4 + 16 ||
      std::memcmp(file.data() + at, kSecondHeaderStart, 16) != 0)
    return "start sentinel missing";
  std::string_view rest = file.substr(at + 16);
  BitReader size(rest, r);
  const std::uint32_t bytes = static_cast<std::uint32_t>(size.readRL());
  // The upper bound leaves 16 bytes behind the stated size, so that the end sentinel can be
  // compared without running past the file.
  if (bytes < 4 + 2 || bytes > rest.size() - 16) return "size " + std::to_string(bytes) + " beyond the file";
  BitReader in(rest.substr(0, bytes), r);
  fields(in, out);
  if (in.failed()) return "cut short";
  in.alignByte();
  const std::size_t crcAt = in.bitPos() / 8;
  if (crcAt + 2 > bytes) return "cut short";
  const std::uint16_t stored = static_cast<std::uint16_t>(static_cast<unsigned char>(rest[crcAt]) |
                                                          (static_cast<unsigned char>(rest[crcAt + 1]) << 8));
  if (crc16(kSectionCrcSeed, rest.data(), crcAt) != stored) return "CRC does not match";
  if (std::memcmp(rest.data() + bytes, kSecondHeaderEnd, 16) != 0) return "end sentinel missing";
  return {};
}

}  // namespace kit::dwg
