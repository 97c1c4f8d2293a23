/*
 * Splits an object's bits into data, strings and handles, and joins them again. locateStrings
 * works backwards from endBit, where a flag bit and the string size stand, and StreamReaders sets
 * three readers on the ranges it finds. StreamWriters::finish lays out three separate writers in
 * the same order. readTU and writeTU carry counted UTF-16 text through the string range.
 */
#include "kit/dwg_r2007_streams.h"

#include <algorithm>

#include "kit/text_codec.h"

namespace kit::dwg {

namespace {

// A raw short at a bit position (bytes low first).
bool shortAt(std::string_view bytes, Release r, std::size_t bit, std::uint32_t& v) {
  BitReader rd(bytes, r);
  rd.seekBit(bit);
  v = static_cast<std::uint16_t>(rd.readRS());
  return !rd.failed();
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// from is the first data bit, endBit the bit just after the strings flag. With endBit 1000 and a
// string size of 100, the flag is bit 999, the size starts at 983 and the strings run from 883 up
// to 983.
bool locateStrings(std::string_view bytes, Release r, std::size_t from, std::size_t endBit, StreamLayout& out) {
  out = StreamLayout{};
  out.handleStart = endBit;
  if (endBit == 0 || from >= endBit || endBit > bytes.size() * 8) return false;
  BitReader rd(bytes, r);
  rd.seekBit(endBit - 1);
  out.hasStrings = rd.readB();
  if (rd.failed()) return false;
  if (!out.hasStrings) {
    out.dataEnd = out.stringEnd = endBit - 1;
    return true;
  }
  std::size_t at = endBit - 1;
  // Tested before the subtraction, since at is unsigned and would wrap.
  if (at < from + 16) return false;
  at -= 16;
  std::uint32_t size = 0;
  if (!shortAt(bytes, r, at, size)) return false;
  // The high part lies before the low short and is reached second: 0x9C40, then 1, give 0x1C40 +
  // 0x8000 = 40000.
  if (size & 0x8000) {
    if (at < from + 16) return false;
    at -= 16;
    std::uint32_t hi = 0;
    if (!shortAt(bytes, r, at, hi)) return false;
    size = (size & 0x7FFF) | (hi << 15);
  }
  if (size > at - from) return false;
  out.stringEnd = at;
  out.dataEnd = at - size;
  return true;
}

// The handles fill the object's tail: 100 bytes with 50 handle bits give endBit 750. The size is
// compared at its full 64 bits before it is narrowed.
bool endBitFromHandleSize(std::size_t objectBytes, std::uint64_t handleBits, std::size_t& endBit) {
  if (handleBits > objectBytes * 8) return false;
  endBit = objectBytes * 8 - static_cast<std::size_t>(handleBits);
  return true;
}

std::string readTU(BitReader& strings) {
  const std::size_t n = static_cast<std::uint16_t>(strings.readBS());
  if (n * 16 > strings.bitsLeft()) {
    strings.fail();
    return {};
  }
  std::string utf8;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t u = static_cast<std::uint16_t>(strings.readRS());
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
      std::uint32_t lo = static_cast<std::uint16_t>(strings.readRS());
      ++i;
      if (lo >= 0xDC00 && lo < 0xE000) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendUtf8(utf8, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        continue;
      }
      // The unpaired high half becomes U+FFFD, and the unit already read after it goes on below in
      // its own right.
      appendUtf8(utf8, 0xFFFD);
      u = lo;
    }
    if (u == 0 && i + 1 == n) break;  // a stored terminating zero
    appendUtf8(utf8, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  return decodeText(utf8, true);
}

void writeTU(BitWriter& strings, std::string_view latin1) {
  // An escape is exactly four digits: a digit after it is a character.
  const std::u16string units = encodeTextUtf16(latin1);
  // The limit keeps the count positive as a signed short; longer text is cut.
  const std::size_t n = std::min<std::size_t>(units.size(), 0x7FFF);
  strings.writeBS(static_cast<std::int16_t>(n));
  for (std::size_t i = 0; i < n; ++i) strings.writeRS(static_cast<std::int16_t>(units[i]));
}

StreamReaders::StreamReaders(std::string_view bytes, Release r, std::size_t from, std::size_t endBit)
    : data_(bytes, r), strings_(bytes, r), handles_(bytes, r) {
  ok_ = locateStrings(bytes, r, from, endBit, layout_);
  if (!ok_) {
    data_.fail();
    strings_.fail();
    handles_.fail();
    return;
  }
  data_.seekBit(from);
  data_.limitBits(layout_.dataEnd);
  strings_.seekBit(layout_.dataEnd);
  strings_.limitBits(layout_.stringEnd);
  handles_.seekBit(endBit);
}

void appendBits(BitWriter& to, const BitWriter& from) {
  const std::size_t bits = from.bitPos();
  std::string b = from.bytes();
  b.resize((bits + 7) / 8, '\0');  // a trailing alignment writes no byte
  std::size_t i = 0;
  for (; i + 8 <= bits; i += 8) to.writeRC(static_cast<std::uint8_t>(b[i / 8]));
  // The remaining bits are taken from the top of their byte: 19 bits are two whole bytes, then
  // bits 7, 6 and 5 of the third.
  for (; i < bits; ++i) to.writeB((static_cast<unsigned char>(b[i / 8]) >> (7 - i % 8)) & 1);
}

std::string StreamWriters::finish(std::size_t& endBit, std::size_t& handleBits) const {
  BitWriter out(release_);
  appendBits(out, data_);
  const std::size_t size = strings_.bitPos();
  if (size > 0) {
    appendBits(out, strings_);
    // The low short with its 0x8000 mark must come last, because locateStrings meets it first.
    if (size >= 0x8000) {
      out.writeRS(static_cast<std::int16_t>(size >> 15));
      out.writeRS(static_cast<std::int16_t>(0x8000 | (size & 0x7FFF)));
    } else {
      out.writeRS(static_cast<std::int16_t>(size));
    }
  }
  out.writeB(size > 0);
  endBit = out.bitPos();
  appendBits(out, handles_);
  out.alignByte();
  // The padding counts as handle bits, so eight times the byte length less handleBits gives endBit
  // again, as endBitFromHandleSize computes it.
  handleBits = out.bitPos() - endBit;
  std::string bytes = out.bytes();
  bytes.resize(out.bitPos() / 8, '\0');
  return bytes;
}

}  // namespace kit::dwg
