// The DWG bit primitives from bit strings: each case reads a string of bits
// and writes the value back to the same bits, per release where the coding
// differs. The CRC against the reference's worked example.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kit/dwg_bits.h"

namespace {

using namespace kit;
using namespace kit::dwg;

// "01 00000011" -> bytes, bits MSB first, zero padded.
std::string fromBits(std::string_view bits) {
  // Characters other than 0 and 1 are skipped without counting, so blanks may group the bits
  // freely. With n counting digits only, a new byte starts at each eighth one.
  std::string out;
  int n = 0;
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back('\0');
    // The first digit of a byte lands in 0x80, the second in 0x40 and so on, so "01" gives the
    // byte 0x40.
    if (c == '1') out.back() = static_cast<char>(out.back() | (0x80 >> (n % 8)));
    ++n;
  }
  return out;
}

// The reverse of fromBits, without blanks. The bit count leaves the zero padding of the last byte
// out, and it must not exceed eight times the number of bytes.
std::string toBits(const std::string& bytes, std::size_t nbits) {
  std::string s;
  for (std::size_t i = 0; i < nbits; ++i) s += ((static_cast<unsigned char>(bytes[i / 8]) >> (7 - i % 8)) & 1) ? '1' : '0';
  return s;
}

// Brings a case's bits into the form toBits returns; its length is also the number of bits that
// reading the value has to consume.
std::string clean(std::string_view bits) {
  std::string s;
  for (char c : bits)
    if (c == '0' || c == '1') s += c;
  return s;
}

// Reading gives text so that integers, doubles, points and handles fit in one table. Reading and
// writing are separate functions because each is checked against the bits on its own.
struct Case {
  const char* name;
  Release release;
  std::string bits;
  std::function<std::string(BitReader&)> read;   // value as text
  std::function<void(BitWriter&)> write;
  std::string expect;
};

// Six decimals are printed, so a difference in the last bit of a double is lost here. The case
// that patches four bytes therefore tests the difference itself instead of the text.
std::string d(double v) { return std::to_string(v); }
std::string p(const Vec3& v) { return d(v.x) + "," + d(v.y) + "," + d(v.z); }

TEST(DwgBits, PrimitivesReadAndWriteTheirBitStrings) {
  const Release R14 = Release::R14, R2000 = Release::R2000, R2010 = Release::R2010;
  // Raw doubles are stored with the low byte first: 1.0 is 0x3FF0000000000000, so its last two
  // bytes are 0xF0 and 0x3F.
  const std::string one = "00000000 00000000 00000000 00000000 00000000 00000000 11110000 00111111";  // 1.0 as RD
  const std::string onePointFive = "00000000 00000000 00000000 00000000 00000000 00000000 11111000 00111111";
  // In a modular char the top bit of a byte says that another follows, and the seven below add up
  // from the low end: 0x82 0x24 is 2 + 36 * 128 = 4610. The signed form keeps its sign in bit 0x40
  // of the last byte, so 0x85 0x4B is -(5 + 11 * 128) = -1413. A modular short does the same with
  // 16-bit units: 0xF431 and 0x008D give 29745 + 141 * 32768 = 4650033.
  std::vector<Case> cases = {
      {"B 1", R2000, "1", [](BitReader& r) { return std::to_string(r.readB()); }, [](BitWriter& w) { w.writeB(true); }, "1"},
      {"BB 2", R2000, "10", [](BitReader& r) { return std::to_string(r.readBB()); }, [](BitWriter& w) { w.writeBB(2); }, "2"},
      {"3B 0", R2000, "0", [](BitReader& r) { return std::to_string(r.read3B()); }, [](BitWriter& w) { w.write3B(0); }, "0"},
      {"3B 6", R2000, "110", [](BitReader& r) { return std::to_string(r.read3B()); }, [](BitWriter& w) { w.write3B(6); }, "6"},
      {"3B 7", R2000, "111", [](BitReader& r) { return std::to_string(r.read3B()); }, [](BitWriter& w) { w.write3B(7); }, "7"},
      // The reference's example of five bit shorts.
      {"BS 257,0,256,15,0", R2000, "00 00000001 00000001 10 11 01 00001111 10",
       [](BitReader& r) {
         // The two leading bits choose the form: 00 for two bytes, low byte first, 01 for one
         // byte, 10 for the value 0 and 11 for 256. So 15 takes ten bits and 0 only two.
         std::string s;
         for (int i = 0; i < 5; ++i) s += std::to_string(r.readBS()) + ",";
         return s;
       },
       [](BitWriter& w) {
         // The writer has to pick the shortest form by itself, as the bits are compared exactly.
         // The one-byte form is unsigned, which is why -1 in the next case needs the full 16 bits.
         for (int v : {257, 0, 256, 15, 0}) w.writeBS(static_cast<std::int16_t>(v));
       },
       "257,0,256,15,0,"},
      {"BS -1 uses the short form", R2000, "00 11111111 11111111", [](BitReader& r) { return std::to_string(r.readBS()); },
       [](BitWriter& w) { w.writeBS(-1); }, "-1"},
      // The reference's example of bit longs.
      {"BL 257,0,15,0", R2000, "00 00000001 00000001 00000000 00000000 10 01 00001111 10",
       [](BitReader& r) {
         // The codes are those of the bit short, except that 00 is followed by four bytes and 11
         // is not used, so 256 has no short form here.
         std::string s;
         for (int i = 0; i < 4; ++i) s += std::to_string(r.readBL()) + ",";
         return s;
       },
       [](BitWriter& w) {
         for (int v : {257, 0, 15, 0}) w.writeBL(v);
       },
       "257,0,15,0,"},
      {"BL -1", R2000, "00 11111111 11111111 11111111 11111111", [](BitReader& r) { return std::to_string(r.readBL()); },
       [](BitWriter& w) { w.writeBL(-1); }, "-1"},
      {"BLL 0x0102", R2000, "010 00000010 00000001", [](BitReader& r) { return std::to_string(r.readBLL()); },
       [](BitWriter& w) { w.writeBLL(0x0102); }, "258"},
      {"BD 0 1 1.5", R2000, "10 01 00" + onePointFive,
       [](BitReader& r) {
         // The reads stand in separate statements because C++ does not fix the order in which the
         // operands of a plus are evaluated; in one expression the values could be taken from the
         // stream in the wrong order.
         std::string s = d(r.readBD());
         s += d(r.readBD());
         return s + d(r.readBD());
       },
       [](BitWriter& w) {
         // 0.0 and 1.0 have codes of two bits, 10 and 01. Other values take 00 and the eight raw
         // bytes, 66 bits in all.
         w.writeBD(0.0);
         w.writeBD(1.0);
         w.writeBD(1.5);
       },
       d(0) + d(1) + d(1.5)},
      {"RC RS RL", R2000, "10000001 00000010 00000001 00000100 00000011 00000010 00000001",
       [](BitReader& r) {
         // Raw values have no leading code, and those of several bytes start with the low one: 04
         // 03 02 01 reads as 0x01020304, which is 16909060. The single byte 0x81 comes back as
         // 129, so it is unsigned.
         std::string s = std::to_string(r.readRC()) + ",";
         s += std::to_string(r.readRS()) + ",";
         return s + std::to_string(r.readRL());
       },
       [](BitWriter& w) {
         w.writeRC(0x81);
         w.writeRS(0x0102);
         w.writeRL(0x01020304);
       },
       "129,258,16909060"},
      {"RD 1.0", R2000, one, [](BitReader& r) { return d(r.readRD()); }, [](BitWriter& w) { w.writeRD(1.0); }, d(1)},
      // The reference's modular chars: 4610, 112823273 and -1413.
      {"MC 4610", R2000, "10000010 00100100", [](BitReader& r) { return std::to_string(r.readMCSigned()); },
       [](BitWriter& w) { w.writeMCSigned(4610); }, "4610"},
      {"MC 112823273", R2000, "11101001 10010111 11100110 00110101", [](BitReader& r) { return std::to_string(r.readMCSigned()); },
       [](BitWriter& w) { w.writeMCSigned(112823273); }, "112823273"},
      {"MC -1413", R2000, "10000101 01001011", [](BitReader& r) { return std::to_string(r.readMCSigned()); },
       [](BitWriter& w) { w.writeMCSigned(-1413); }, "-1413"},
      {"MC unsigned 200", R2000, "11001000 00000001", [](BitReader& r) { return std::to_string(r.readMC()); },
       [](BitWriter& w) { w.writeMC(200); }, "200"},
      // The reference's modular short: 4650033.
      {"MS 4650033", R2000, "00110001 11110100 10001101 00000000", [](BitReader& r) { return std::to_string(r.readMS()); },
       [](BitWriter& w) { w.writeMS(4650033); }, "4650033"},
      // The reference's handle example: 5.2.05E7.
      {"H 5.2.05E7", R2000, "01010010 00000101 11100111",
       [](BitReader& r) {
         // The first byte holds the code and the number of bytes, 5 and 2. The bytes that follow
         // start with the high one, unlike the raw shorts and longs: 05 E7 is 0x5E7, or 1511.
         HandleRef h = r.readH();
         return std::to_string(h.code) + "." + std::to_string(h.value);
       },
       [](BitWriter& w) { w.writeH({5, 0x5E7}); }, "5.1511"},
      {"DD default", R2000, "00", [](BitReader& r) { return d(r.readDD(1.5)); }, [](BitWriter& w) { w.writeDD(1.5, 1.5); }, d(1.5)},
      {"DD 4 bytes patched", R2000, "01 00000001 00000000 00000000 00000000",
       [](BitReader& r) { return std::to_string(r.readDD(1.0) - 1.0 > 0); },
       [](BitWriter& w) {
         // Builds the next double above 1.0 by setting the lowest bit of its pattern. It differs
         // from the default only in the low four bytes, so the writer can use code 01 and store
         // just those.
         double v = 1.0;
         std::uint64_t u;
         // Copying the bytes is the defined way to see a double as an integer; reading it through
         // a cast pointer would break the aliasing rules.
         std::memcpy(&u, &v, 8);
         u |= 1;
         std::memcpy(&v, &u, 8);
         w.writeDD(v, 1.0);
       },
       "1"},
      {"DD full", R2000, "11" + onePointFive, [](BitReader& r) { return d(r.readDD(0.0)); },
       [](BitWriter& w) { w.writeDD(1.5, 0.0); }, d(1.5)},
      {"BT R14 is a BD", R14, "10", [](BitReader& r) { return d(r.readBT()); }, [](BitWriter& w) { w.writeBT(0.0); }, d(0)},
      {"BT 2000 flag", R2000, "1", [](BitReader& r) { return d(r.readBT()); }, [](BitWriter& w) { w.writeBT(0.0); }, d(0)},
      {"BT 2000 value", R2000, "0 01", [](BitReader& r) { return d(r.readBT()); }, [](BitWriter& w) { w.writeBT(1.0); }, d(1)},
      {"BE R14 is a 3BD", R14, "10 10 01", [](BitReader& r) { return p(r.readBE()); },
       [](BitWriter& w) { w.writeBE({0, 0, 1}); }, p({0, 0, 1})},
      {"BE 2000 flag", R2000, "1", [](BitReader& r) { return p(r.readBE()); }, [](BitWriter& w) { w.writeBE({0, 0, 1}); }, p({0, 0, 1})},
      {"BE 2000 explicit", R2000, "0 10 10 " + std::string("00") + "00000000 00000000 00000000 00000000 00000000 00000000 11110000 10111111",
       [](BitReader& r) { return p(r.readBE()); }, [](BitWriter& w) { w.writeBE({0, 0, -1}); }, p({0, 0, -1})},
      {"CMC is a BS before 2004", R2000, "01 00000111", [](BitReader& r) { return std::to_string(r.readCMC()); },
       [](BitWriter& w) { w.writeCMC(7); }, "7"},
      {"TV", R2000, "01 00000010 01000001 01000010", [](BitReader& r) { return r.readTV(); }, [](BitWriter& w) { w.writeTV("AB"); }, "AB"},
      {"OT 2000 is a BS", R2000, "01 00010011", [](BitReader& r) { return std::to_string(r.readOT()); }, [](BitWriter& w) { w.writeOT(19); }, "19"},
      {"OT 2010 byte", R2010, "00 00010011", [](BitReader& r) { return std::to_string(r.readOT()); }, [](BitWriter& w) { w.writeOT(19); }, "19"},
      {"OT 2010 above 0x1F0", R2010, "01 00000010", [](BitReader& r) { return std::to_string(r.readOT()); }, [](BitWriter& w) { w.writeOT(0x1F2); }, "498"},
      {"OT 2010 short", R2010, "10 00000000 00000011", [](BitReader& r) { return std::to_string(r.readOT()); }, [](BitWriter& w) { w.writeOT(0x300); }, "768"},
      {"2RD", R2000, one + one, [](BitReader& r) { return p(r.read2RD()); }, [](BitWriter& w) { w.write2RD({1, 1}); }, p({1, 1, 0})},
      {"3BD", R2000, "01 10 01", [](BitReader& r) { return p(r.read3BD()); }, [](BitWriter& w) { w.write3BD({1, 0, 1}); }, p({1, 0, 1})},
      {"2DD defaults", R2000, "00 00", [](BitReader& r) { return p(r.read2DD({2, 3})); }, [](BitWriter& w) { w.write2DD({2, 3}, {2, 3}); }, p({2, 3, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = fromBits(c.bits);
    BitReader r(bytes, c.release);
    EXPECT_EQ(c.read(r), c.expect);
    EXPECT_FALSE(r.failed());
    // The position must match to the bit. The padding can be read without a failure, so a value
    // that is right but took too many bits would pass the checks above.
    EXPECT_EQ(r.bitPos(), clean(c.bits).size());
    // The writer is held against the given bits and not against the reader, so a mistake made
    // alike in both would still show.
    BitWriter w(c.release);
    c.write(w);
    EXPECT_EQ(toBits(w.bytes(), w.bitPos()), clean(c.bits));
  }
}

TEST(DwgBits, HandleReferencesResolveAgainstTheObject) {
  // The code says how the value relates to the object that holds the reference. Code 4 is the
  // handle itself, 6 and 8 are the next and the previous handle, and 0xA and 0xC add the value to
  // the object's handle or take it away: 0x100 - 3 is 0xFD.
  const Handle base = 0x100;
  EXPECT_EQ(resolveHandle({4, 0x2A}, base), 0x2Au);
  EXPECT_EQ(resolveHandle({6, 0}, base), 0x101u);
  EXPECT_EQ(resolveHandle({8, 0}, base), 0xFFu);
  EXPECT_EQ(resolveHandle({0xA, 3}, base), 0x103u);
  EXPECT_EQ(resolveHandle({0xC, 3}, base), 0xFDu);
}

TEST(DwgBits, ReadingPastTheEndFailsWithZeros) {
  std::string bytes = fromBits("00 000000");  // a BS that wants two more bytes
  // Code 00 asks for 16 bits and only six are left. The result is 0 and not a partial value, and
  // since 0 is also a valid short, a caller has to ask failed() to tell them apart.
  BitReader r(bytes, Release::R2000);
  EXPECT_EQ(r.readBS(), 0);
  EXPECT_TRUE(r.failed());
  // Texts and handles longer than what is left fail as well, without allocating.
  std::string t = fromBits("00 11111111 01111111");
  BitReader rt(t, Release::R2000);
  // The length read is 0x7FFF, so 32767 bytes are announced while only the six padding bits
  // remain.
  EXPECT_EQ(rt.readTV(), "");
  EXPECT_TRUE(rt.failed());
  std::string h = fromBits("01011111");  // 15 handle bytes: more than a handle holds
  BitReader rh(h, Release::R2000);
  rh.readH();
  EXPECT_TRUE(rh.failed());
  std::string bl = fromBits("11");  // the unused BL code
  BitReader rb(bl, Release::R2000);
  rb.readBL();
  EXPECT_TRUE(rb.failed());
}

TEST(DwgBits, UnalignedBytesAndPatchedLongs) {
  BitWriter w(Release::R2000);
  // One single bit puts everything after it off the byte boundary, so the run of bytes, the patch
  // and the reads all have to shift.
  w.writeB(true);
  w.writeBytes("xyz");
  // The position is counted in bits and must be taken before the placeholder is written; here it
  // is 1 + 3 * 8 = 25.
  std::size_t at = w.bitPos();
  w.writeRL(0);
  w.writeBS(5);
  // The patch starts and ends inside bytes it shares with the z before it and the short after it.
  // Both are read back below to show that their bits were left alone.
  w.patchRL(at, 0x12345678);
  BitReader r(w.bytes(), Release::R2000);
  EXPECT_TRUE(r.readB());
  EXPECT_EQ(r.readBytes(3), "xyz");
  EXPECT_EQ(r.readRL(), 0x12345678);
  EXPECT_EQ(r.readBS(), 5);
}

TEST(DwgBits, CrcOfTheReferenceTables) {
  // The header CRC of a file without data is its seed; one byte goes
  // through the table.
  EXPECT_EQ(crc16(0xC0C1, "", 0), 0xC0C1);
  const unsigned char one = 1;
  EXPECT_EQ(crc16(0, &one, 1), 0xC0C1);
  // The CRC of data followed by its own CRC (little-endian) is zero.
  std::string data = "trelvin";
  std::uint16_t c = crc16(0xC0C1, data.data(), data.size());
  // The low byte must come first; the remainder cancels to zero only in this order.
  data.push_back(static_cast<char>(c & 0xFF));
  data.push_back(static_cast<char>(c >> 8));
  EXPECT_EQ(crc16(0xC0C1, data.data(), data.size()), 0);
}

TEST(DwgBits, DumpListsPrimitives) {
  BitDump dump(Release::R2000);
  Vec3 pnt{1, 2, 3};
  // The dump takes the calls of a reader or writer but lists them as text, one line for each.
  // Handles appear as code and value in decimal, so 0x1F becomes 31.
  dump.BS(7);
  dump.BD3(pnt);
  dump.H(Handle{0x1F}, 5);
  EXPECT_EQ(dump.text(), "BS 7\n3BD 1 2 3\nH 5.31\n");
}

}  // namespace

#include "kit/dwg_objects.h"

namespace {

// An object's field function lists its fields through the dump, with the
// release's own coding: R14 stores a line's points as 3BD, 2000 as RD/DD.
TEST(DwgObjects, DumpFollowsTheFieldFunction) {
  kit::Line line;
  line.start = {1, 2, 0};
  line.end = {4, 6, 0};
  line.layer = "WALLS";
  // Both dumps go through the same field function; only the release they carry makes the listings
  // differ.
  kit::dwg::ObjectDump r14(kit::Release::R14), r2000(kit::Release::R2000);
  kit::dwg::fields(r14, line);
  kit::dwg::fields(r2000, line);
  EXPECT_NE(r14.text().find("3BD 1 2 0\n3BD 4 6 0\n"), std::string::npos) << r14.text();
  // The leading B 1 says that both z values are 0, so they are not stored. Then each start
  // coordinate comes raw, followed by the end coordinate coded against it, first for x and then
  // for y.
  EXPECT_NE(r2000.text().find("B 1\nRD 1\nDD 4\nRD 2\nDD 6\n"), std::string::npos) << r2000.text();
  EXPECT_NE(r2000.text().find("TV WALLS"), std::string::npos);
}

}  // namespace

namespace {

// Whole-byte values at every bit offset, and a value cut by the stream's end
// (its bytes before the end are kept, the reader fails).
TEST(DwgBits, RawValuesAtEveryBitOffset) {
  for (int shift = 0; shift < 8; ++shift) {
    BitWriter w(Release::R2000);
    // The leading bits alternate, so a read that is off by one bit meets a different pattern.
    for (int i = 0; i < shift; ++i) w.writeB(i % 2 == 0);
    w.writeRS(-2);
    w.writeRL(0x12345678);
    // The double is compared for equality, which holds because its 64 bits are copied without any
    // rounding.
    w.writeRD(-1234.5678);
    w.writeRC(0xA5);
    BitReader r(w.bytes(), Release::R2000);
    for (int i = 0; i < shift; ++i) EXPECT_EQ(r.readB(), i % 2 == 0);
    EXPECT_EQ(r.readRS(), -2) << shift;
    EXPECT_EQ(r.readRL(), 0x12345678) << shift;
    EXPECT_EQ(r.readRD(), -1234.5678) << shift;
    EXPECT_EQ(r.readRC(), 0xA5) << shift;
    EXPECT_FALSE(r.failed());

    BitReader cut(w.bytes(), Release::R2000);
    // The limit is counted from the start of the stream, so the leading bits have to be added to
    // the 32 wanted.
    cut.limitBits(static_cast<std::size_t>(shift) + 16 + 16);  // the RS and half of the RL
    for (int i = 0; i < shift; ++i) cut.readB();
    EXPECT_EQ(cut.readRS(), -2);
    // The low bytes come first, so the half that was read is 0x5678, and the missing upper half
    // counts as zero.
    EXPECT_EQ(cut.readRL(), 0x5678) << shift;
    EXPECT_TRUE(cut.failed());
  }
}

}  // namespace

namespace {

// Handles of every length, byte runs of every length and a BD at every bit
// offset, in a stream that ends right after them and in one inside a larger
// buffer whose bytes past the stream must not leak into the values.
TEST(DwgBits, HandlesAndByteRunsAtEveryBitOffset) {
  const std::string run = "a modeler line\r\n^ of bytes";
  for (int shift = 0; shift < 8; ++shift) {
    BitWriter w(Release::R2000);
    for (int i = 0; i < shift; ++i) w.writeB(true);
    // The shift keeps the top n bytes, so n = 2 gives 0x8877. The top byte is never zero, so each
    // handle needs its full n bytes. Length 0 is handled apart because shifting a 64-bit value by
    // 64 is undefined.
    for (int n = 0; n <= 8; ++n) w.writeH({5, n == 0 ? 0 : (Handle{0x8877665544332211} >> (64 - 8 * n))});
    for (std::size_t n = 0; n <= run.size(); ++n) w.writeBytes(std::string_view(run).substr(0, n));
    w.writeBD(-0.125);
    const std::string exact = w.bytes();
    // The bytes behind the stream are all ones, so any bit taken from them would change a value
    // that should end in zeros or in other data.
    const std::string padded = exact + std::string(16, '\xFF');
    for (const bool inBuffer : {false, true}) {
      // With the second argument the reader learns that the buffer goes on past the view, so it
      // may load bytes there but must not use them. The other form has nothing behind its end.
      BitReader r = inBuffer ? BitReader(std::string_view(padded).substr(0, exact.size()), padded.size(), Release::R2000)
                             : BitReader(exact, Release::R2000);
      // The stream seldom ends on a byte boundary. Limiting it to the bits written excludes the
      // padding, so that bitsLeft() can reach exactly 0.
      r.limitBits(w.bitPos());
      for (int i = 0; i < shift; ++i) r.readB();
      for (int n = 0; n <= 8; ++n) {
        const HandleRef h = r.readH();
        EXPECT_EQ(h.code, 5);
        EXPECT_EQ(h.value, n == 0 ? 0 : (Handle{0x8877665544332211} >> (64 - 8 * n))) << shift << " " << n;
      }
      for (std::size_t n = 0; n <= run.size(); ++n) EXPECT_EQ(r.readBytes(n), run.substr(0, n)) << shift << " " << n;
      EXPECT_EQ(r.readBD(), -0.125);
      EXPECT_FALSE(r.failed());
      EXPECT_EQ(r.bitsLeft(), 0u);
      // One read too many must fail in both forms, even where the buffer still has bytes to offer.
      r.readRC();
      EXPECT_TRUE(r.failed());
    }
  }
}

// The modeler's binary file runs to its end mark, also where the mark
// spans two of the pieces it is read in; the reader stops right after it.
TEST(DwgObjects, ModelerFileEndsAtItsMark) {
  const std::string mark(kit::dwg::kModelerFileEnds[1]);
  // The body lengths move the mark to different places; with 0 the file consists of the mark
  // alone.
  for (const std::size_t body : {std::size_t{0}, std::size_t{4090}, std::size_t{4094}, std::size_t{9000}}) {
    const std::string file = std::string(body, 'x') + mark;
    BitWriter w(Release::R2004);
    // The leading bit puts the file off the byte boundary, so the mark cannot be found by
    // comparing whole bytes of the stream.
    w.writeB(true);
    w.writeBytes(file);
    w.writeBytes("after");
    BitReader r(w.bytes(), Release::R2004);
    r.readB();
    std::string got;
    ASSERT_TRUE(kit::dwg::readModelerFile(r, got)) << body;
    EXPECT_EQ(got, file);
    // These bytes follow the mark directly. Reading them whole shows that the search ahead did not
    // move the position too far.
    EXPECT_EQ(r.readBytes(5), "after");
  }
  BitWriter w(Release::R2004);
  w.writeBytes("no mark");
  BitReader r(w.bytes(), Release::R2004);
  std::string got;
  // Without a mark only the return value reports it; the reader is not marked as failed, so a
  // caller that asks failed() alone would miss it.
  EXPECT_FALSE(kit::dwg::readModelerFile(r, got));
  EXPECT_FALSE(r.failed());
}

}  // namespace

namespace {

// Carets and control characters anywhere in texts longer than the eight
// bytes the scan takes at once, bytes above 0x7F left alone; plainText
// turns each back.
TEST(DwgObjects, CaretTextAtEveryPosition) {
  const std::string base = "ACIS body \xE4\xFF data line of 31 chars";
  for (const char special : {'^', '\x01', '\x1F', '\n'}) {
    // A control character becomes a caret and the character 0x40 above it: 0x01 gives ^A, the line
    // feed 0x0A gives ^J and 0x1F gives ^_. A caret itself is followed by a blank, which keeps it
    // apart from these pairs.
    const std::string written = special == '^' ? std::string("^ ") : std::string{'^', static_cast<char>(special + 0x40)};
    // The upper bound is included, so the special character is also tried behind the last byte.
    for (std::size_t at = 0; at <= base.size(); ++at) {
      const std::string text = base.substr(0, at) + special + base.substr(at);
      EXPECT_EQ(kit::dwg::caretText(text), base.substr(0, at) + written + base.substr(at)) << at;
      EXPECT_EQ(kit::dwg::plainText(kit::dwg::caretText(text)), text) << at;
    }
  }
  EXPECT_EQ(kit::dwg::caretText(base), base);
  EXPECT_EQ(kit::dwg::caretText(""), "");
}

}  // namespace
