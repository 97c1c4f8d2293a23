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
constexpr char32_t kAnsi80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr std::size_t kEscapeLength = 7;  // "\U+xxxx"

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendEscape(std::string& out, char32_t cp) {
  if (cp > 0xFFFF) {
    // The escapes of the UTF-16 surrogate pair: one escape is four digits.
    cp -= 0x10000;
    appendEscape(out, 0xD800 + (cp >> 10));
    appendEscape(out, 0xDC00 + (cp & 0x3FF));
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(cp));
  out += buf;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp > 0xFFFF) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// The value of the escape "\U+xxxx" (or "\u+xxxx") at i; -1 when none
// starts there.
long escapeAt(std::string_view s, std::size_t i) {
  if (i + kEscapeLength > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
    return -1;
  long v = 0;
  for (std::size_t k = 3; k < kEscapeLength; ++k) {
    int h = hexValue(s[i + k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// One character of the internal form: a byte, or an escape (a pair for a
// surrogate pair). kept: an escape that no writer turns into its
// character (a control character, an unpaired surrogate).
struct Piece {
  char32_t cp = 0;
  std::size_t length = 1;
  bool escaped = false;
  bool kept = false;
};

Piece pieceAt(std::string_view s, std::size_t i) {
  Piece p;
  long v = escapeAt(s, i);
  if (v < 0) {
    p.cp = static_cast<unsigned char>(s[i]);
    return p;
  }
  p.cp = static_cast<char32_t>(v);
  p.length = kEscapeLength;
  p.escaped = true;
  if (isHighSurrogate(p.cp)) {
    long low = escapeAt(s, i + kEscapeLength);
    if (low >= 0 && isLowSurrogate(static_cast<char32_t>(low))) {
      p.cp = 0x10000 + ((p.cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
      p.length = 2 * kEscapeLength;
      return p;
    }
  }
  p.kept = p.cp < 0x20 || isHighSurrogate(p.cp) || isLowSurrogate(p.cp);
  return p;
}

// The byte of a character in the code page; 0 when the code page lacks it.
unsigned char codePageByte(char32_t cp, CodePage page) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (page == CodePage::AsciiOnly) return 0;
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<unsigned char>(cp);
  for (unsigned k = 0; k < 32; ++k)
    if (kAnsi80[k] == cp) return static_cast<unsigned char>(0x80 + k);
  return 0;
}

}  // namespace

CodePage codePageOf(std::string_view dwgCodePage) {
  std::string upper(dwgCodePage);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.empty() || upper == "ANSI_1252" ? CodePage::Ansi1252 : CodePage::AsciiOnly;
}

std::string decodeText(std::string_view raw, bool utf8) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    // Bytes that neither start an escape nor stand for a character other
    // than their Latin-1 one go over in one run.
    std::size_t plain = i;
    while (plain < raw.size()) {
      const unsigned char b = static_cast<unsigned char>(raw[plain]);
      if (b == '\\' || (b >= 0x80 && (utf8 || b < 0xA0))) break;
      ++plain;
    }
    out.append(raw.substr(i, plain - i));
    i = plain;
    if (i == raw.size()) break;
    unsigned char c = static_cast<unsigned char>(raw[i]);
    long v = escapeAt(raw, i);
    if (v >= 0x20 && v < 0x100) {
      out += static_cast<char>(v);
      i += kEscapeLength;
      continue;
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
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= raw.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(raw[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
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

std::string decodeTextUtf16(std::u16string_view raw) {
  // Through UTF-8, so that both forms decode alike; an unpaired surrogate
  // goes through as its three-byte form and comes out as its escape.
  std::string utf8;
  utf8.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char32_t cp = raw[i];
    if (isHighSurrogate(cp) && i + 1 < raw.size() && isLowSurrogate(raw[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (raw[i + 1] - 0xDC00);
      ++i;
    }
    appendUtf8(utf8, cp);
  }
  return decodeText(utf8, true);
}

std::string encodeText(std::string_view text, Release r, CodePage cp) {
  const bool utf8 = usesUtf8(r);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    Piece p = pieceAt(text, i);
    if (p.kept) {
      out.append(text.substr(i, p.length));
    } else if (!p.escaped && (p.cp == '\n' || p.cp == '\r')) {
      out += ' ';
    } else if (utf8) {
      appendUtf8(out, p.cp);
    } else if (unsigned char b = codePageByte(p.cp, cp); b != 0 || p.cp == 0) {
      out += static_cast<char>(b);
    } else {
      appendEscape(out, p.cp);
    }
    i += p.length;
  }
  return out;
}

std::u16string encodeTextUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    Piece p = pieceAt(text, i);
    if (p.kept) {
      for (char c : text.substr(i, p.length)) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    } else {
      appendUtf16(out, p.cp);
    }
    i += p.length;
  }
  return out;
}

}  // namespace kit
