// Little-endian fields of the paged DWG layouts, read from and written into
// byte buffers. Callers check the bounds before reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit::dwg {

inline std::uint32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (std::uint32_t{u[1]} << 8) | (std::uint32_t{u[2]} << 16) | (std::uint32_t{u[3]} << 24);
}

inline std::uint64_t le64(const char* p) { return le32(p) | (std::uint64_t{le32(p + 4)} << 32); }

inline void setLe32(std::string& s, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void setLe64(std::string& s, std::size_t pos, std::uint64_t v) {
  setLe32(s, pos, static_cast<std::uint32_t>(v));
  setLe32(s, pos + 4, static_cast<std::uint32_t>(v >> 32));
}

inline void appendLe16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

inline void appendLe32(std::string& s, std::uint32_t v) {
  s.append(4, '\0');
  setLe32(s, s.size() - 4, v);
}

inline void appendLe64(std::string& s, std::uint64_t v) {
  s.append(8, '\0');
  setLe64(s, s.size() - 8, v);
}

// A cursor over packed bytes; running past the end sets `overrun` and
// yields zeros, so one check after each opcode suffices.
struct ByteCursor {
  const std::uint8_t* p;
  std::size_t size;
  std::size_t pos = 0;
  bool overrun = false;

  std::uint8_t next() {
    if (pos >= size) {
      overrun = true;
      return 0;
    }
    return p[pos++];
  }
  // The next byte without taking it; 0x11 (the end mark) at the end.
  std::uint8_t peek() const { return pos < size ? p[pos] : 0x11; }
};

inline const std::uint8_t* bytePtr(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

}  // namespace kit::dwg
