// The three bit streams of an object from 2007 on, on top of the bit
// reader and writer: the data stream, the string stream (every text of the
// object, in UTF-16, after the data) and the handle stream. The header and
// classes sections are framed the same way.
//
// Behind the strings comes their size in bits as a raw short (with 0x8000
// set when a second short before it holds the bits above 15), then one bit
// telling whether strings are present; that bit is the last one before
// the handle stream ("end bit").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/dwg_bits.h"
#include "kit/release.h"

namespace kit::dwg {

// Bit positions within the bytes of an object (or section).
struct StreamLayout {
  std::size_t dataEnd = 0;  // the data stream ends where the strings start
  std::size_t stringEnd = 0;  // the strings end where their size shorts start
  bool hasStrings = false;
  std::size_t handleStart = 0;  // the end bit
};

// Finds the string stream of bits [from, endBit); false when the sizes
// stored point outside that range.
bool locateStrings(std::string_view bytes, Release r, std::size_t from, std::size_t endBit, StreamLayout& out);

// The end bit of a 2010 and later object of `objectBytes` bytes whose
// handle stream is `handleBits` long (the MC after the object size); false
// when the handles would not fit.
bool endBitFromHandleSize(std::size_t objectBytes, std::uint64_t handleBits, std::size_t& endBit);

// TU: a BS count of UTF-16 units and the units. Read into the kit's Latin-1
// (characters beyond it as "\U+xxxx" escapes); written from it (escapes
// become their characters).
std::string readTU(BitReader& strings);
void writeTU(BitWriter& strings, std::string_view latin1);

// Readers over the three streams of one object.
class StreamReaders {
 public:
  // from: the first bit of the data stream; endBit: the first of the
  // handles. ok() is false when the string sizes are out of range.
  StreamReaders(std::string_view bytes, Release r, std::size_t from, std::size_t endBit);
  bool ok() const { return ok_; }
  const StreamLayout& layout() const { return layout_; }
  BitReader& data() { return data_; }
  BitReader& strings() { return strings_; }
  BitReader& handles() { return handles_; }
  // A text from the string stream.
  std::string TU() { return readTU(strings_); }
  bool failed() const { return !ok_ || data_.failed() || strings_.failed() || handles_.failed(); }

 private:
  StreamLayout layout_;
  bool ok_ = false;
  BitReader data_, strings_, handles_;
};

// Writers of the three streams, joined by finish().
class StreamWriters {
 public:
  explicit StreamWriters(Release r) : data_(r), strings_(r), handles_(r), release_(r) {}
  BitWriter& data() { return data_; }
  BitWriter& strings() { return strings_; }
  BitWriter& handles() { return handles_; }
  void TU(std::string_view latin1) { writeTU(strings_, latin1); }

  // The data, the strings with their size and flag, then the handles
  // filled up to a byte. endBit: where the handles start; handleBits: their
  // size with the fill (the MC of 2010 and later).
  std::string finish(std::size_t& endBit, std::size_t& handleBits) const;

 private:
  BitWriter data_, strings_, handles_;
  Release release_;
};

// Appends the first `bits` bits that a writer holds to another writer.
void appendBits(BitWriter& to, const BitWriter& from);

}  // namespace kit::dwg
