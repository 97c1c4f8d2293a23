/*
 * Reads and writes the packed values of DWG data at arbitrary bit positions, and computes the
 * checksum over bytes. Bits fill a byte from the top, while raw numbers of several bytes go low
 * byte first and handle values high byte first. Short prefix codes stand for common values, and
 * some forms depend on the release. Each writer has to choose a form its reader understands, so
 * the two must be changed together. The reader does not throw on bad data but sets failed_, which
 * callers check afterwards. If a strings_ stream is set, decoded text goes through it instead of
 * the main bits.
 */
#include "kit/dwg_bits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit/dwg_r2007_streams.h"
#include "kit/text_codec.h"

namespace kit::dwg {
namespace {

// Builds the table for a CRC that shifts to the right, with 0xA001 as the reflected polynomial.
// Entry 1 goes through 0xA001 and 0xF001 and ends after eight steps at 0xC0C1, the value asserted
// below.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
    t[i] = static_cast<std::uint16_t>(c);
  }
  return t;
}
constexpr auto kCrcTable = makeCrcTable();
static_assert(kCrcTable[1] == 0xC0C1 && kCrcTable[255] == 0x4040, "CRC table as in the format reference");

// Copying the bytes is the permitted way to see a double as an integer; a pointer cast would break
// the aliasing rules.
std::uint64_t doubleBits(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  return u;
}
double bitsDouble(std::uint64_t u) {
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

}  // namespace

// The seed is the running value, so a block may be summed in pieces by passing the last result on.
// Size 0 returns the seed. With seed 0 and the single byte 1, the result is table entry 1, 0xC0C1.
std::uint16_t crc16(std::uint16_t seed, const void* data, std::size_t size) {
  auto* p = static_cast<const std::uint8_t*>(data);
  std::uint16_t dx = seed;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t al = static_cast<std::uint8_t>(p[i] ^ (dx & 0xFF));
    dx = static_cast<std::uint16_t>((dx >> 8) ^ kCrcTable[al]);
  }
  return dx;
}

// Codes 6, 8, 0xA and 0xC are relative to base, and other codes carry the handle itself. With base
// 0x50, code 0xC and value 3 give 0x4D. Codes 6 and 8 ignore the value.
Handle resolveHandle(const HandleRef& ref, Handle base) {
  switch (ref.code) {
    case 6: return base + 1;
    case 8: return base - 1;
    case 0xA: return base + ref.value;
    case 0xC: return base - ref.value;
    default: return ref.value;
  }
}

// ------------------------------------------------------------------ reader

void BitReader::seekBit(std::size_t bit) {
  // The position right after the last bit is allowed, as it is where a completely read stream
  // stands.
  if (bit > bits_) {
    failed_ = true;
    pos_ = bits_;
    return;
  }
  pos_ = bit;
}

// Stops at the first 0 bit or after three bits, so the possible results are 0, 2, 6 and 7, stored
// as 0, 10, 110 and 111.
int BitReader::read3B() {
  int v = 0;
  for (int i = 0; i < 3; ++i) {
    int b = readB();
    v = (v << 1) | b;
    if (!b) break;
  }
  return v;
}

std::uint64_t BitReader::rawLittleAtEnd(int n) {
  // Byte by byte: the bytes before the end still count, as they always did.
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(readRC()) << (8 * i);
  return v;
}

std::uint64_t BitReader::readBLL() {
  int n = static_cast<int>(bitsValue(3));  // a plain 3-bit count of bytes, as the files have it
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(readRC()) << (8 * i);
  return v;
}

// Seven bits per byte, lowest group first, with the top bit set while more follow. The bytes 0x82
// 0x01 give 2 + 128 = 130. Ten bytes that all ask for another one are a failure.
std::uint64_t BitReader::readMC() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    std::uint8_t b = readRC();
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80) || failed_) return v;
  }
  fail();
  return 0;
}

// The last byte gives up bit 0x40 for the sign and holds six value bits. The bytes 0xE4 0x40 give
// 100 from the first and the minus from the second, so -100. Nine bytes hold at most 62 bits,
// which fits the result.
std::int64_t BitReader::readMCSigned() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 63; shift += 7) {
    std::uint8_t b = readRC();
    if (failed_) return 0;
    if (!(b & 0x80)) {
      bool neg = b & 0x40;
      v |= static_cast<std::uint64_t>(b & 0x3F) << shift;
      return neg ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    }
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
  }
  fail();
  return 0;
}

// Like readMC, but in 16-bit words with 15 value bits. The words 0xA345 and 0x0002 give 0x2345 + 2
// * 0x8000 = 0x12345. A third word that still asks for more is a failure.
std::uint32_t BitReader::readMS() {
  std::uint32_t v = 0;
  for (int shift = 0; shift < 32; shift += 15) {
    std::uint16_t w = static_cast<std::uint16_t>(readRS());
    v |= static_cast<std::uint32_t>(w & 0x7FFF) << shift;
    if (!(w & 0x8000) || failed_) return v;
  }
  fail();
  return 0;
}

// The first byte holds the code in its upper half and the number of value bytes in its lower half.
// The bytes 0x42 0x12 0x34 give code 4 and value 0x1234. More than 8 bytes would not fit a handle.
HandleRef BitReader::readH() {
  std::uint8_t head = readRC();
  HandleRef r;
  r.code = head >> 4;
  int n = head & 0x0F;
  if (n > 8) {
    fail();
    return {};
  }
  if (n == 0) return r;
  // Near the end the value is gathered byte by byte, leaving it to readRC to deal with the bytes
  // that are not there.
  if (failed_ || bitsLeft() < static_cast<std::size_t>(8 * n)) {
    for (int i = 0; i < n; ++i) r.value = (r.value << 8) | readRC();
    return r;
  }
  r.value = bigEndianBytes(n);
  return r;
}

Handle BitReader::readHandle() { return resolveHandle(readH(), reference_); }

namespace {

// The colour index of a 2004 and later colour value (method byte, then
// the value): by layer, by block, an index; true colours keep the index
// stored beside them.
int indexOfColorValue(std::uint32_t rgb, int stored) {
  switch (rgb >> 24) {
    case 0xC0: return 256;
    case 0xC1: return 0;
    case 0xC3: return static_cast<int>(rgb & 0xFF);
    default: return stored;
  }
}

std::uint32_t colorValueOfIndex(int index) {
  if (index == 256) return 0xC0000000u;
  if (index == 0) return 0xC1000000u;
  return 0xC3000000u | static_cast<std::uint32_t>(index & 0xFF);
}

}  // namespace

// Before R2004 the index is all there is. Later the colour value decides, and the stored index
// serves only as its fallback. The names are not used but must be read, or the next value would
// start in the wrong place.
int BitReader::readCMC() {
  int index = readBS();
  if (!atLeast(release_, Release::R2004)) return index;
  std::uint32_t rgb = static_cast<std::uint32_t>(readBL());
  int names = readRC();
  std::string skipped;
  if (names & 1) TV(skipped);  // colour name
  if (names & 2) TV(skipped);  // book name
  return indexOfColorValue(rgb, index);
}

// From R2004 the low nine bits are the index and the upper bits tell what follows. Both optional
// values must be consumed in this order. 0x2007, for example, means index 7 with one more value to
// skip.
int BitReader::readENC() {
  int v = static_cast<std::uint16_t>(readBS());
  // v was widened without sign to test its bits. The cast back restores negative colours.
  if (!atLeast(release_, Release::R2004)) return static_cast<std::int16_t>(v);
  int index = v & 0x1FF;
  colorFlags_ = v & 0xE000;
  if ((v & 0xC000) == 0x8000) index = indexOfColorValue(static_cast<std::uint32_t>(readBL()), index);
  if (v & 0x2000) readBL();  // transparency
  return index;
}

// The two-bit code tells how much of the default is replaced. Given 1.0 (0x3FF0000000000000), code
// 1 and the bytes 01 00 00 00, the result is 0x3FF0000000000001. The default must be the one used
// in writing.
double BitReader::readDD(double dflt) {
  switch (readBB()) {
    case 0: return dflt;
    case 1: {
      std::uint64_t u = doubleBits(dflt);
      u &= ~std::uint64_t{0xFFFFFFFF};
      for (int i = 0; i < 4; ++i) u |= static_cast<std::uint64_t>(readRC()) << (8 * i);
      return bitsDouble(u);
    }
    // Bytes 4 and 5 come first in the stream and the low four after them. The top two bytes stay
    // those of the default.
    case 2: {
      std::uint64_t u = doubleBits(dflt);
      std::uint64_t b4 = readRC(), b5 = readRC();
      u &= ~(std::uint64_t{0xFFFF} << 32);
      u |= (b4 << 32) | (b5 << 40);
      u &= ~std::uint64_t{0xFFFFFFFF};
      for (int i = 0; i < 4; ++i) u |= static_cast<std::uint64_t>(readRC()) << (8 * i);
      return bitsDouble(u);
    }
    default: return readRD();
  }
}

double BitReader::readBT() {
  if (atLeast(release_, Release::R2000) && readB()) return 0.0;
  return readBD();
}

Vec3 BitReader::readBE() {
  if (atLeast(release_, Release::R2000) && readB()) return {0, 0, 1};
  return read3BD();
}

// Returns a view and copies only if the text does not start on a byte boundary. The view points
// into the reader's data or into unaligned, so both must outlive it. A length beyond the remaining
// data fails and gives an empty view.
std::string_view BitReader::textBytes(std::string& unaligned) {
  const std::size_t n = static_cast<std::uint16_t>(readBS());
  if (n * 8 > bitsLeft()) {
    fail();
    return {};
  }
  std::string_view s;
  if ((pos_ & 7) == 0) {
    s = std::string_view(reinterpret_cast<const char*>(data_) + pos_ / 8, n);
    pos_ += n * 8;
  } else {
    appendBytes(unaligned, n);
    s = unaligned;
  }
  // Stored texts may carry their terminating zero.
  while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
  return s;
}

std::string BitReader::readTV() {
  std::string unaligned;
  return std::string(textBytes(unaligned));
}

// Unlike readTV, which hands out the stored bytes, this decodes them.
void BitReader::TV(std::string& s) {
  if (strings_) {
    s = readTU(*strings_);
    return;
  }
  std::string unaligned;
  s = decodeText(textBytes(unaligned), false);
}

// Code 1 covers 0x1F0 to 0x2EF with a single byte, so type 0x1F4 is stored as 4. Codes 2 and 3 are
// both read as a full 16-bit number.
int BitReader::readOT() {
  if (!atLeast(release_, Release::R2010)) return static_cast<std::uint16_t>(readBS());
  switch (readBB()) {
    case 0: return readRC();
    case 1: return readRC() + 0x1F0;
    default: return static_cast<std::uint16_t>(readRS());
  }
}

Vec3 BitReader::read2RD() {
  double x = readRD();
  double y = readRD();
  return {x, y, 0.0};
}
Vec3 BitReader::read2BD() {
  double x = readBD();
  double y = readBD();
  return {x, y, 0.0};
}
Vec3 BitReader::read3BD() {
  double x = readBD();
  double y = readBD();
  double z = readBD();
  return {x, y, z};
}
Vec3 BitReader::read3RD() {
  double x = readRD();
  double y = readRD();
  double z = readRD();
  return {x, y, z};
}
// The z of the default is ignored, and the result has z 0.
Vec3 BitReader::read2DD(const Vec3& dflt) {
  double x = readDD(dflt.x);
  double y = readDD(dflt.y);
  return {x, y, 0.0};
}
Vec3 BitReader::read3DD(const Vec3& dflt) {
  double x = readDD(dflt.x);
  double y = readDD(dflt.y);
  double z = readDD(dflt.z);
  return {x, y, z};
}

std::string BitReader::readBytes(std::size_t n) {
  if (n * 8 > bitsLeft()) {
    fail();
    pos_ = bits_;
    return {};
  }
  std::string s;
  appendBytes(s, n);
  return s;
}

// Adds n bytes behind what out already holds. If fewer are left, out stays unchanged and the
// position goes to the end.
void BitReader::appendBytes(std::string& out, std::size_t n) {
  if (n * 8 > bitsLeft()) {
    fail();
    pos_ = bits_;
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + n);
  char* to = out.data() + at;
  if ((pos_ & 7) == 0) {
    std::memcpy(to, data_ + pos_ / 8, n);
    pos_ += n * 8;
    return;
  }
  // Off the byte boundary: eight bytes at a time from the nine that hold
  // them, while the data holds all nine.
  const unsigned shift = static_cast<unsigned>(pos_ & 7);
  std::size_t i = 0;
  for (std::size_t byte = pos_ >> 3; i + 8 <= n && byte + 9 <= size_; i += 8, byte += 8) {
    // At bit offset 3, the window loses its top 3 bits and the top 3 bits of the ninth byte fill
    // the gap at the bottom.
    std::uint64_t w = (window(byte) << shift) | (data_[byte + 8] >> (8 - shift));
    // The first byte of the text is at the top of w, so little-endian machines must swap before
    // the copy to memory.
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    std::memcpy(to + i, &w, 8);
  }
  // bitsValue reads from pos_, so the position must pass the copied blocks before the remaining
  // bytes are taken.
  pos_ += 8 * i;
  for (; i < n; ++i) to[i] = static_cast<char>(bitsValue(8));
}

// ------------------------------------------------------------------ writer

void BitWriter::bits(std::uint32_t v, int n) {
  const std::size_t end = (pos_ + static_cast<std::size_t>(n) + 7) / 8;
  if (end > out_.size()) out_.resize(end, '\0');
  while (n > 0) {
    const std::size_t byte = pos_ >> 3;
    const int free = 8 - static_cast<int>(pos_ & 7);
    const int take = n < free ? n : free;
    const unsigned part = (v >> (n - take)) & ((1u << take) - 1);
    out_[byte] = static_cast<char>(static_cast<unsigned char>(out_[byte]) | (part << (free - take)));
    pos_ += static_cast<std::size_t>(take);
    n -= take;
  }
}

// Overwrites a value written earlier, such as a size known only later. The 32 bits must already
// exist, as the clearing loop does not enlarge the buffer. The write position is put back at the
// end.
void BitWriter::patchRL(std::size_t bitPos, std::int32_t v) {
  std::size_t keep = pos_;
  pos_ = bitPos;
  // Clear the 32 bits first: they were written as zeros or an old value.
  for (int i = 0; i < 32; ++i) {
    std::size_t p = bitPos + i;
    out_[p >> 3] = static_cast<char>(out_[p >> 3] & ~(0x80 >> (p & 7)));
  }
  writeRL(v);
  pos_ = keep;
}

void BitWriter::writeB(bool v) { bits(v ? 1 : 0, 1); }
void BitWriter::writeBB(int v) { bits(static_cast<std::uint32_t>(v) & 3u, 2); }

void BitWriter::write3B(int v) {
  switch (v) {
    case 0: bits(0, 1); break;
    case 2: bits(2, 2); break;
    case 6: bits(6, 3); break;
    // Values other than 0, 2 and 6 are stored as 7, since the code has no other form.
    default: bits(7, 3); break;
  }
}

void BitWriter::writeRC(std::uint8_t v) { bits(v, 8); }

void BitWriter::writeRS(std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  writeRC(static_cast<std::uint8_t>(u & 0xFF));
  writeRC(static_cast<std::uint8_t>(u >> 8));
}

void BitWriter::writeRL(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) writeRC(static_cast<std::uint8_t>(u >> (8 * i)));
}

void BitWriter::writeRD(double v) {
  std::uint64_t u = doubleBits(v);
  for (int i = 0; i < 8; ++i) writeRC(static_cast<std::uint8_t>(u >> (8 * i)));
}

// 256 has a two-bit code of its own, so it needs no value bytes. Negative numbers take the full
// form.
void BitWriter::writeBS(std::int16_t v) {
  if (v == 0) {
    writeBB(2);
  } else if (v == 256) {
    writeBB(3);
  } else if (v > 0 && v < 256) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(v));
  } else {
    writeBB(0);
    writeRS(v);
  }
}

void BitWriter::writeBL(std::int32_t v) {
  if (v == 0) {
    writeBB(2);
  } else if (v > 0 && v < 256) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(v));
  } else {
    writeBB(0);
    writeRL(v);
  }
}

// The count has three bits, so v must be below 2^56.
void BitWriter::writeBLL(std::uint64_t v) {
  int n = 0;
  for (std::uint64_t t = v; t && n < 7; t >>= 8) ++n;  // seven bytes at most
  bits(static_cast<std::uint32_t>(n), 3);
  for (int i = 0; i < n; ++i) writeRC(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BitWriter::writeBD(double v) {
  // Negative zero compares equal to 0.0, but the short code would lose its sign, so it is written
  // in full.
  if (v == 0.0 && !std::signbit(v)) {
    writeBB(2);
  } else if (v == 1.0) {
    writeBB(1);
  } else {
    writeBB(0);
    writeRD(v);
  }
}

void BitWriter::writeMC(std::uint64_t v) {
  while (v > 0x7F) {
    writeRC(static_cast<std::uint8_t>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  writeRC(static_cast<std::uint8_t>(v));
}

// The last byte must leave 0x40 free for the sign, so the loop ends at 0x3F and not at 0x7F. 100
// still fits seven bits, yet needs two bytes.
void BitWriter::writeMCSigned(std::int64_t v) {
  bool neg = v < 0;
  std::uint64_t u = neg ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
  while (u > 0x3F) {
    writeRC(static_cast<std::uint8_t>((u & 0x7F) | 0x80));
    u >>= 7;
  }
  writeRC(static_cast<std::uint8_t>(u | (neg ? 0x40 : 0)));
}

void BitWriter::writeMS(std::uint32_t v) {
  while (v > 0x7FFF) {
    writeRS(static_cast<std::int16_t>((v & 0x7FFF) | 0x8000));
    v >>= 15;
  }
  writeRS(static_cast<std::int16_t>(v));
}

// Leading zero bytes are left out, and a value of 0 writes the first byte alone. The code must fit
// in four bits.
void BitWriter::writeH(const HandleRef& h) {
  int n = 0;
  for (Handle t = h.value; t; t >>= 8) ++n;
  writeRC(static_cast<std::uint8_t>((h.code << 4) | n));
  for (int i = n - 1; i >= 0; --i) writeRC(static_cast<std::uint8_t>(h.value >> (8 * i)));
}

void BitWriter::writeCMC(int color) {
  writeBS(static_cast<std::int16_t>(color));
  if (!atLeast(release_, Release::R2004)) return;
  writeBL(static_cast<std::int32_t>(colorValueOfIndex(color)));
  // Tells readCMC that no names follow.
  writeRC(0);
}

// No flag bits are set, so readENC looks for nothing after the index.
void BitWriter::writeENC(int color) { writeBS(static_cast<std::int16_t>(color & 0x1FF)); }

// Picks the shortest form by comparing bit patterns, which restores the value exactly. Including
// the code, the forms take 2, 34, 50 or 66 bits.
void BitWriter::writeDD(double v, double dflt) {
  std::uint64_t u = doubleBits(v), d = doubleBits(dflt);
  if (u == d) {
    writeBB(0);
  } else if ((u >> 32) == (d >> 32)) {
    writeBB(1);
    for (int i = 0; i < 4; ++i) writeRC(static_cast<std::uint8_t>(u >> (8 * i)));
  } else if ((u >> 48) == (d >> 48)) {
    writeBB(2);
    writeRC(static_cast<std::uint8_t>(u >> 32));
    writeRC(static_cast<std::uint8_t>(u >> 40));
    for (int i = 0; i < 4; ++i) writeRC(static_cast<std::uint8_t>(u >> (8 * i)));
  } else {
    writeBB(3);
    writeRD(v);
  }
}

// Negative zero also takes the short form here and comes back as plain 0.0.
void BitWriter::writeBT(double v) {
  if (atLeast(release_, Release::R2000)) {
    writeB(v == 0.0);
    if (v == 0.0) return;
  }
  writeBD(v);
}

void BitWriter::writeBE(const Vec3& v) {
  if (atLeast(release_, Release::R2000)) {
    bool dflt = v.x == 0.0 && v.y == 0.0 && v.z == 1.0;
    writeB(dflt);
    if (dflt) return;
  }
  write3BD(v);
}

void BitWriter::writeTV(std::string_view bytes) {
  // Longer text is cut, as the length must stay positive in a signed 16-bit number.
  std::size_t n = bytes.size() > 0x7FFF ? 0x7FFF : bytes.size();
  writeBS(static_cast<std::int16_t>(n));
  writeBytes(bytes.substr(0, n));
}

void BitWriter::TV(const std::string& latin1) {
  if (strings_) {
    writeTU(*strings_, latin1);
    return;
  }
  // The code-page text of the release; line breaks are legal here.
  std::string enc;
  enc.reserve(latin1.size());
  std::size_t start = 0;
  // Encodes the pieces between line breaks and copies the breaks unchanged. Text that ends in a
  // break leaves an empty last piece, which start == size() still lets through.
  while (start <= latin1.size()) {
    std::size_t nl = latin1.find_first_of("\r\n", start);
    std::string_view part = std::string_view(latin1).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    enc += encodeText(part, release_);
    if (nl == std::string::npos) break;
    enc += latin1[nl];
    start = nl + 1;
  }
  writeTV(enc);
}

void BitWriter::writeOT(int type) {
  if (!atLeast(release_, Release::R2010)) {
    writeBS(static_cast<std::int16_t>(type));
  } else if (type < 256) {
    writeBB(0);
    writeRC(static_cast<std::uint8_t>(type));
  } else if (type >= 0x1F0 && type < 0x1F0 + 256) {
    writeBB(1);
    writeRC(static_cast<std::uint8_t>(type - 0x1F0));
  } else {
    writeBB(2);
    writeRS(static_cast<std::int16_t>(type));
  }
}

void BitWriter::write2RD(const Vec3& v) {
  writeRD(v.x);
  writeRD(v.y);
}
void BitWriter::write2BD(const Vec3& v) {
  writeBD(v.x);
  writeBD(v.y);
}
void BitWriter::write3BD(const Vec3& v) {
  writeBD(v.x);
  writeBD(v.y);
  writeBD(v.z);
}
void BitWriter::write3RD(const Vec3& v) {
  writeRD(v.x);
  writeRD(v.y);
  writeRD(v.z);
}
void BitWriter::write2DD(const Vec3& v, const Vec3& dflt) {
  writeDD(v.x, dflt.x);
  writeDD(v.y, dflt.y);
}

void BitWriter::writeBytes(std::string_view bytes) {
  if ((pos_ & 7) == 0) {
    // On a byte boundary the buffer should end exactly at pos_, so that the appended bytes land
    // there.
    out_.resize(pos_ / 8);
    out_.append(bytes);
    pos_ += bytes.size() * 8;
    return;
  }
  for (char c : bytes) writeRC(static_cast<std::uint8_t>(c));
}

// ------------------------------------------------------------------ dump

std::string BitDump::num(double v) {
  char buf[32];
  // 17 significant digits are enough to read the same double back, and the longest such number
  // fits in 32 characters.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace kit::dwg
