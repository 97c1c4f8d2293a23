// The bit stream of DWG files from R13 on: a reader and a writer of every
// bit-coded primitive (B, BB, 3B, BS, BL, BLL, BD, RC, RS, RL, RD, MC, MS,
// handle references, CMC, DD, BT, BE, TV, OT and the points), the 16-bit
// section CRC, and a dump that lists primitives as text.
//
// The three classes share one interface so that an object's fields are
// described once, as a function template over the IO class:
//   template <class IO> void fields(IO& io, Line& e) { io.BD3(e.start); ... }
// The reader fills the references, the writer and the dump take their
// values. How a primitive is coded in a release (BT and BE are plain in
// R13/R14 and flagged from 2000 on, OT changed in 2010) lives here; which
// fields a release has lives in the field functions.
//
// The reader never reads past its end: a read beyond it yields zeros and
// sets failed(), which the callers test once per object or section.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "kit/geom.h"
#include "kit/object.h"
#include "kit/release.h"

namespace kit::dwg {

// The CRC of the R13 and later sections and objects (the table of the
// reference, a reflected CRC-16 of polynomial 0xA001), continued from seed.
std::uint16_t crc16(std::uint16_t seed, const void* data, std::size_t size);

// Seeds and sentinels of the sections.
inline constexpr std::uint16_t kSectionCrcSeed = 0xC0C1;

// A handle reference as stored: a code (2..5 absolute, 6/8/A/C relative to
// the referring object's handle) and the value that follows.
struct HandleRef {
  int code = 0;
  Handle value = 0;
  bool operator==(const HandleRef&) const = default;
};

// Absolute handle of a reference met in the object of handle base.
Handle resolveHandle(const HandleRef& ref, Handle base);

class BitReader {
 public:
  static constexpr bool writes = false;

  BitReader() = default;
  BitReader(std::string_view bytes, Release r)
      : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size()), bits_(bytes.size() * 8), release_(r) {}
  // The stream of bytes in a larger buffer that goes on for readable bytes
  // from its start: the reader may load those bytes, never uses them.
  BitReader(std::string_view bytes, std::size_t readable, Release r) : BitReader(bytes, r) {
    if (readable > size_) size_ = readable;
  }

  Release release() const { return release_; }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }
  std::size_t bitPos() const { return pos_; }
  std::size_t bytePos() const { return (pos_ + 7) / 8; }
  std::size_t bitSize() const { return bits_; }
  std::size_t bitsLeft() const { return pos_ < bits_ ? bits_ - pos_ : 0; }
  // Moves to a bit position; beyond the end the reader fails.
  void seekBit(std::size_t bit);
  // Ends the stream early (a section's declared end); never widens it.
  void limitBits(std::size_t bits) {
    if (bits < bits_) bits_ = bits;
  }
  void alignByte() { seekBit((pos_ + 7) / 8 * 8); }
  // The handle that relative references count from.
  void setReference(Handle h) { reference_ = h; }
  // 2007 and later: texts come from a string stream, and handle references
  // other than code 0 from a handle stream (either may be null).
  void useStreams(BitReader* strings, BitReader* handles) {
    strings_ = strings;
    handles_ = handles;
  }

  // Primitives by value (the most frequent ones inline, below the class).
  bool readB() { return bitsValue(1) != 0; }
  int readBB() { return static_cast<int>(bitsValue(2)); }
  int read3B();
  std::int16_t readBS();
  std::int32_t readBL();
  std::uint64_t readBLL();
  double readBD();
  std::uint8_t readRC() { return static_cast<std::uint8_t>(bitsValue(8)); }
  std::int16_t readRS() { return static_cast<std::int16_t>(rawLittle(2)); }
  std::int32_t readRL() { return static_cast<std::int32_t>(rawLittle(4)); }
  double readRD() { return std::bit_cast<double>(rawLittle(8)); }
  std::uint64_t readMC();      // unsigned (object map handles)
  std::int64_t readMCSigned();  // with the sign bit of the last byte
  std::uint32_t readMS();
  HandleRef readH();
  Handle readHandle();  // a reference resolved against setReference()
  int readCMC();  // 2004 and later: index, RGB and names
  int readENC();  // an entity's colour (2004 and later: with flags)
  int lastColorFlags() const { return colorFlags_; }  // of the last readENC()
  double readDD(double dflt);
  double readBT();
  Vec3 readBE();
  std::string readTV();  // bytes as stored
  int readOT();
  Vec3 read2RD();
  Vec3 read2BD();
  Vec3 read3BD();
  Vec3 read3RD();
  Vec3 read2DD(const Vec3& dflt);
  Vec3 read3DD(const Vec3& dflt);
  // Raw bytes (bit-shifted when not aligned).
  std::string readBytes(std::size_t n);
  // Appends n raw bytes to out; past the end it appends nothing and fails.
  void appendBytes(std::string& out, std::size_t n);

  // The field-function interface.
  void B(bool& v) { v = readB(); }
  template <class T> void B(T& v) { v = static_cast<T>(readB()); }
  template <class T> void BB(T& v) { v = static_cast<T>(readBB()); }
  template <class T> void BS(T& v) { v = static_cast<T>(readBS()); }
  template <class T> void BL(T& v) { v = static_cast<T>(readBL()); }
  template <class T> void RC(T& v) { v = static_cast<T>(readRC()); }
  template <class T> void RS(T& v) { v = static_cast<T>(readRS()); }
  template <class T> void RL(T& v) { v = static_cast<T>(readRL()); }
  template <class T> void BLL(T& v) { v = static_cast<T>(readBLL()); }
  void BD(double& v) { v = readBD(); }
  void RD(double& v) { v = readRD(); }
  void DD(double& v, double dflt) { v = readDD(dflt); }
  void BT(double& v) { v = readBT(); }
  void BE(Vec3& v) { v = readBE(); }
  void RD2(Vec3& v) { v = read2RD(); }
  void BD2(Vec3& v) { v = read2BD(); }
  void BD3(Vec3& v) { v = read3BD(); }
  void RD3(Vec3& v) { v = read3RD(); }
  void DD2(Vec3& v, const Vec3& dflt) { v = read2DD(dflt); }
  void CMC(int& v) { v = readCMC(); }
  void ENC(int& v) { v = readENC(); }
  // Text in the kit's Latin-1.
  void TV(std::string& s);
  // A handle reference; code is what a writer stores, the reader accepts any.
  void H(Handle& h, int code) { h = handles_ && code != 0 ? handles_->readHandle() : readHandle(); }

 private:
  BitReader* strings_ = nullptr;
  BitReader* handles_ = nullptr;
  int colorFlags_ = 0;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;  // bytes of the data (the stream may end before them)
  std::size_t bits_ = 0;
  std::size_t pos_ = 0;
  Release release_ = Release::R2000;
  Handle reference_ = 0;
  bool failed_ = false;
  // The eight bytes from byte on, the first in the highest bits; zeros past the data.
  std::uint64_t window(std::size_t byte) const;
  // n bits (1 to 32) from the bit position, the first the highest.
  std::uint32_t bitsValue(int n);
  // n whole bytes (1 to 8) from the bit position, the first in the highest
  // bits; the caller made sure the stream holds them.
  std::uint64_t bigEndianBytes(int n);
  // n whole bytes (at most 8) from the bit position, the first in the lowest eight bits.
  std::uint64_t rawLittle(int n);
  std::uint64_t rawLittleAtEnd(int n);
  // The bytes of a TV without their terminating zeros: in the data where
  // the stream is at a byte boundary, else copied to unaligned.
  std::string_view textBytes(std::string& unaligned);
};

inline std::uint64_t BitReader::window(std::size_t byte) const {
  std::uint64_t v = 0;
  if (byte + 8 <= size_) {
    std::memcpy(&v, data_ + byte, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | (byte + i < size_ ? data_[byte + i] : 0u);
  return v;
}

inline std::uint32_t BitReader::bitsValue(int n) {
  if (failed_ || bitsLeft() < static_cast<std::size_t>(n)) {
    failed_ = true;
    pos_ = bits_;
    return 0;
  }
  const std::uint64_t w = window(pos_ >> 3) << (pos_ & 7);
  pos_ += static_cast<std::size_t>(n);
  return static_cast<std::uint32_t>(w >> (64 - n));
}

inline std::uint64_t BitReader::bigEndianBytes(int n) {
  const std::size_t byte = pos_ >> 3;
  const unsigned shift = static_cast<unsigned>(pos_ & 7);
  std::uint64_t v = window(byte) << shift;
  // Eight bytes off the byte boundary end in the ninth, which the stream holds.
  if (n == 8 && shift != 0) v |= data_[byte + 8] >> (8 - shift);
  pos_ += static_cast<std::size_t>(8 * n);
  return v >> (64 - 8 * n);
}

inline std::uint64_t BitReader::rawLittle(int n) {
  if (failed_ || bitsLeft() < static_cast<std::size_t>(8 * n)) return rawLittleAtEnd(n);
  return __builtin_bswap64(bigEndianBytes(n)) >> (64 - 8 * n);
}

inline std::int16_t BitReader::readBS() {
  switch (readBB()) {
    case 0: return readRS();
    case 1: return readRC();
    case 2: return 0;
    default: return 256;
  }
}

inline std::int32_t BitReader::readBL() {
  switch (readBB()) {
    case 0: return readRL();
    case 1: return readRC();
    case 2: return 0;
    default: fail(); return 0;
  }
}

inline double BitReader::readBD() {
  switch (readBB()) {
    case 0: return readRD();
    case 1: return 1.0;
    case 2: return 0.0;
    default: fail(); return 0.0;
  }
}

class BitWriter {
 public:
  static constexpr bool writes = true;

  explicit BitWriter(Release r) : release_(r) {}
  Release release() const { return release_; }
  std::size_t bitPos() const { return pos_; }
  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }
  void alignByte() { pos_ = (pos_ + 7) / 8 * 8; }
  // Overwrites 32 bits at a bit position written before (sizes known late).
  void patchRL(std::size_t bitPos, std::int32_t v);

  void writeB(bool v);
  void writeBB(int v);
  void write3B(int v);  // 0, 2, 6 or 7
  void writeBS(std::int16_t v);
  void writeBL(std::int32_t v);
  void writeBLL(std::uint64_t v);
  void writeBD(double v);
  void writeRC(std::uint8_t v);
  void writeRS(std::int16_t v);
  void writeRL(std::int32_t v);
  void writeRD(double v);
  void writeMC(std::uint64_t v);
  void writeMCSigned(std::int64_t v);
  void writeMS(std::uint32_t v);
  void writeH(const HandleRef& h);
  void writeCMC(int color);
  void writeENC(int color);
  void writeDD(double v, double dflt);
  void writeBT(double v);
  void writeBE(const Vec3& v);
  void writeTV(std::string_view bytes);
  void writeOT(int type);
  void write2RD(const Vec3& v);
  void write2BD(const Vec3& v);
  void write3BD(const Vec3& v);
  void write3RD(const Vec3& v);
  void write2DD(const Vec3& v, const Vec3& dflt);
  void writeBytes(std::string_view bytes);

  // The field-function interface.
  template <class T> void B(const T& v) { writeB(static_cast<bool>(v)); }
  template <class T> void BB(const T& v) { writeBB(static_cast<int>(v)); }
  template <class T> void BS(const T& v) { writeBS(static_cast<std::int16_t>(v)); }
  template <class T> void BL(const T& v) { writeBL(static_cast<std::int32_t>(v)); }
  template <class T> void RC(const T& v) { writeRC(static_cast<std::uint8_t>(v)); }
  template <class T> void RS(const T& v) { writeRS(static_cast<std::int16_t>(v)); }
  template <class T> void RL(const T& v) { writeRL(static_cast<std::int32_t>(v)); }
  template <class T> void BLL(const T& v) { writeBLL(static_cast<std::uint64_t>(v)); }
  void BD(const double& v) { writeBD(v); }
  void RD(const double& v) { writeRD(v); }
  void DD(const double& v, double dflt) { writeDD(v, dflt); }
  void BT(const double& v) { writeBT(v); }
  void BE(const Vec3& v) { writeBE(v); }
  void RD2(const Vec3& v) { write2RD(v); }
  void BD2(const Vec3& v) { write2BD(v); }
  void BD3(const Vec3& v) { write3BD(v); }
  void RD3(const Vec3& v) { write3RD(v); }
  void DD2(const Vec3& v, const Vec3& dflt) { write2DD(v, dflt); }
  void CMC(const int& v) { writeCMC(v); }
  void ENC(const int& v) { writeENC(v); }
  void TV(const std::string& latin1);
  // Always written as an absolute reference of the given code.
  void H(const Handle& h, int code) {
    if (handles_ && code != 0)
      handles_->writeH({code, h});
    else
      writeH({code, h});
  }
  // 2007 and later: texts go to a string stream, and handle references
  // other than code 0 to a handle stream (either may be null).
  void useStreams(BitWriter* strings, BitWriter* handles) {
    strings_ = strings;
    handles_ = handles;
  }

 private:
  BitWriter* strings_ = nullptr;
  BitWriter* handles_ = nullptr;
  void bits(std::uint32_t v, int n);
  std::string out_;
  std::size_t pos_ = 0;
  Release release_;
};

// Lists the primitives an object's fields give, one "TYPE value" line each.
class BitDump {
 public:
  static constexpr bool writes = true;
  explicit BitDump(Release r) : release_(r) {}
  Release release() const { return release_; }
  const std::string& text() const { return text_; }

  template <class T> void B(const T& v) { line("B", std::to_string(static_cast<int>(static_cast<bool>(v)))); }
  template <class T> void BB(const T& v) { line("BB", std::to_string(static_cast<int>(v))); }
  template <class T> void BS(const T& v) { line("BS", std::to_string(static_cast<long long>(v))); }
  template <class T> void BL(const T& v) { line("BL", std::to_string(static_cast<long long>(v))); }
  template <class T> void RC(const T& v) { line("RC", std::to_string(static_cast<long long>(v))); }
  template <class T> void RS(const T& v) { line("RS", std::to_string(static_cast<long long>(v))); }
  template <class T> void RL(const T& v) { line("RL", std::to_string(static_cast<long long>(v))); }
  template <class T> void BLL(const T& v) { line("BLL", std::to_string(static_cast<unsigned long long>(v))); }
  void BD(const double& v) { line("BD", num(v)); }
  void RD(const double& v) { line("RD", num(v)); }
  void DD(const double& v, double) { line("DD", num(v)); }
  void BT(const double& v) { line("BT", num(v)); }
  void BE(const Vec3& v) { line("BE", pt(v)); }
  void RD2(const Vec3& v) { line("2RD", num(v.x) + " " + num(v.y)); }
  void BD2(const Vec3& v) { line("2BD", num(v.x) + " " + num(v.y)); }
  void BD3(const Vec3& v) { line("3BD", pt(v)); }
  void RD3(const Vec3& v) { line("3RD", pt(v)); }
  void DD2(const Vec3& v, const Vec3&) { line("2DD", num(v.x) + " " + num(v.y)); }
  void CMC(const int& v) { line("CMC", std::to_string(v)); }
  void ENC(const int& v) { line("ENC", std::to_string(v)); }
  void TV(const std::string& s) { line("TV", s); }
  void H(const Handle& h, int code) { line("H", std::to_string(code) + "." + std::to_string(h)); }

 private:
  static std::string num(double v);
  static std::string pt(const Vec3& v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); }
  void line(std::string_view type, const std::string& value) {
    text_.append(type).append(" ").append(value).append("\n");
  }
  Release release_;
  std::string text_;
};

}  // namespace kit::dwg
