#include "kit/text_codec.h"

#include <cstdio>

namespace kit {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code points of the bytes 0x80..0x9F in the ANSI code page 1252 (0 where
// the code page has none); the other bytes are the same as in Latin-1.
constexpr unsigned kAnsi80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendEscape(std::string& out, unsigned cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\U+%04X", cp);
  out += buf;
}

}  // namespace

std::string decodeText(std::string_view raw, bool utf8) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\\' && i + 7 <= raw.size() && (raw[i + 1] == 'U' || raw[i + 1] == 'u') && raw[i + 2] == '+') {
      int v = 0;
      bool ok = i + 7 <= raw.size();
      for (int k = 0; ok && k < 4; ++k) {
        int h = hexValue(raw[i + 3 + k]);
        ok = h >= 0;
        v = v * 16 + h;
      }
      if (ok && v < 0x100 && v >= 0x20) {
        out += static_cast<char>(v);
        i += 7;
        continue;
      }
    }
    if (!utf8 && c >= 0x80 && c < 0xA0 && kAnsi80[c - 0x80] != 0) {
      // Not a Latin-1 character: kept as its escape.
      appendEscape(out, kAnsi80[c - 0x80]);
      ++i;
      continue;
    }
    if (!utf8 || c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 sequence; a malformed one is taken byte by byte.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    unsigned cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= raw.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(raw[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (cp < 0x100)
      out += static_cast<char>(cp);
    else
      appendEscape(out, cp);
    i += len;
  }
  return out;
}

std::string encodeText(std::string_view latin1, Release r) {
  bool utf8 = usesUtf8(r);
  std::string out;
  out.reserve(latin1.size() + 8);
  for (char ch : latin1) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (c < 0x80) {
      out += ch;
    } else if (utf8) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xA0) {
      appendEscape(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace kit
