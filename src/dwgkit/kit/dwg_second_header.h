// The second file header of R13, R14 and 2000 files: a copy of the section
// locators and of the handles of the drawing's control objects, written
// after the object map (and the 53-byte section 3 where a file has one).
//
// Between its two sentinels the files hold, as bits:
//   RL   size: the bytes between the sentinels (itself and the tail included)
//   BL   address of the start sentinel
//   RC12 the first twelve bytes of the file: release text, five zeros and
//        the maintenance release
//   B4   four zero bits
//   RC5  0x10 and four bytes of unknown meaning (the last two 0x78, 0x01)
//   RC   number of section records, each RC number, BL address, BL size
//        (the originating program gives the sections known when it wrote
//        this header: the template section after it stays 0, 0)
//   BS   number of handle records (14), each RC byte count, RC record
//        number and the handle's bytes, most significant first
//   RS   CRC (seed 0xC0C1) of the bytes from the size on, after the records
//        are padded to a byte
//   R14 and 2000: 8 bytes of no meaning, counted in the size.
// The 14 handles: the handle seed, the ten control objects (block, layer,
// style, line type, view, UCS, viewport, application, dimension style,
// viewport entity header), the named-objects dictionary, the multiline
// style dictionary and the group dictionary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/dwg_bits.h"
#include "kit/dwg_header.h"

namespace kit::dwg {

extern const unsigned char kSecondHeaderStart[16];
extern const unsigned char kSecondHeaderEnd[16];

struct SecondHeaderSection {
  int number = 0;
  std::uint32_t address = 0, size = 0;
  bool operator==(const SecondHeaderSection&) const = default;
};

struct SecondHeaderHandle {
  int number = 0;
  Handle value = 0;
  bool operator==(const SecondHeaderHandle&) const = default;
};

inline constexpr int kSecondHeaderHandles = 14;

struct SecondHeader {
  std::uint32_t size = 0;
  std::uint32_t address = 0;
  std::string version;  // 12 bytes
  int zeroBits = 0;
  std::array<int, 5> marks{0x10, 0x7C, 0x20, 0x78, 0x01};
  std::vector<SecondHeaderSection> sections;
  std::vector<SecondHeaderHandle> handles;
};

// A count read from a file, refused (0, the reader failed) when the bits
// left cannot hold that many records of minBits each.
template <class IO>
void secondHeaderCount(IO& io, std::size_t& n, std::size_t minBits) {
  if constexpr (!IO::writes) {
    if (n > io.bitsLeft() / minBits) {
      io.fail();
      n = 0;
    }
  }
}

// The fields from the size to the last handle record.
template <class IO>
void fields(IO& io, SecondHeader& h) {
  io.RL(h.size);
  io.BL(h.address);
  if constexpr (!IO::writes) h.version.assign(12, '\0');
  for (int i = 0; i < 12; ++i) {
    int c = i < static_cast<int>(h.version.size()) ? static_cast<unsigned char>(h.version[i]) : 0;
    io.RC(c);
    if constexpr (!IO::writes) h.version[i] = static_cast<char>(c);
  }
  for (int i = 0; i < 4; ++i) {
    int bit = (h.zeroBits >> (3 - i)) & 1;
    io.B(bit);
    if constexpr (!IO::writes) h.zeroBits = (h.zeroBits & ~(1 << (3 - i))) | (bit << (3 - i));
  }
  for (int& m : h.marks) io.RC(m);
  std::size_t sections = h.sections.size();
  io.RC(sections);
  secondHeaderCount(io, sections, 8 + 2 + 2);
  if constexpr (!IO::writes) h.sections.resize(sections);
  for (SecondHeaderSection& s : h.sections) {
    io.RC(s.number);
    io.BL(s.address);
    io.BL(s.size);
  }
  std::size_t handles = h.handles.size();
  io.BS(handles);
  secondHeaderCount(io, handles, 8 + 8);
  if constexpr (!IO::writes) h.handles.resize(handles);
  for (SecondHeaderHandle& rec : h.handles) {
    int bytes = 1;
    while (bytes < 8 && (rec.value >> (8 * bytes)) != 0) ++bytes;
    io.RC(bytes);
    io.RC(rec.number);
    if constexpr (!IO::writes) {
      if (bytes > 8) {
        io.fail();
        return;
      }
    }
    Handle value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      int byte = static_cast<int>((rec.value >> (8 * i)) & 0xFF);
      io.RC(byte);
      value = (value << 8) | static_cast<Handle>(byte);
    }
    rec.value = value;
  }
}

// The handles of the header variables that the second header repeats, by
// record number.
std::vector<SecondHeaderHandle> secondHeaderHandles(const HeaderData& h);

// The second header, sentinels included; size and CRC are worked out here.
std::string encodeSecondHeader(SecondHeader h, Release r);

// Reads the second header whose start sentinel is at `at`. Empty on success,
// else what is wrong with it.
std::string decodeSecondHeader(std::string_view file, std::size_t at, Release r, SecondHeader& out);

}  // namespace kit::dwg
