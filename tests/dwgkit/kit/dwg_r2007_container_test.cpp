// The 2007 DWG container: the Reed-Solomon codes, the 2007 unpacking, the
// 2007 sample read into its sections, files written and read back, and
// damaged files mended or refused cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kit/dwg_r2004_checksum.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_compression.h"
#include "kit/dwg_r2007_container.h"
#include "kit/dwg_r2007_reed_solomon.h"
#include "test_support.h"

namespace {

using namespace kit::dwg;

// Checks the 2007 format from its lowest layer up: block codes and packing are round-tripped on
// generated bytes first, then whole containers are written to a string, read back and compared by
// one shared helper. The generators take fixed seeds, so the damage and the data do not change
// from run to run. The stored check values are recomputed straight from the file's bytes, without
// the container reader, so a mistake shared by writer and reader would still show. Two tests also
// use a real sample drawing; the others build their own input.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Narrowing keeps the low byte of each draw. Equal length and seed give equal bytes, which is what
// lets two calls of smallContainer() build the same container.
std::string noise(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(DwgR2007ReedSolomon, MendsUpToHalfItsParityAndRefusesMore) {
  struct Code {
    const ReedSolomon& code;
    // Wrong bytes one 255-byte block can bear: half its parity. System pages hold 239 data bytes a
    // block, so 255 - 239 = 16 parity bytes mend 8.
    std::size_t correctable;
  };
  const Code codes[] = {{ReedSolomon::systemPages(), 8}, {ReedSolomon::dataPages(), 2}};
  std::mt19937 rng(5);
  // The four sizes give one partial block, one full block, three full blocks, and three full
  // blocks followed by a partial one of 40 bytes.
  for (const Code& c : codes)
    for (bool interleaved : {true, false})
      for (std::size_t n : {std::size_t{8}, c.code.dataSize(), c.code.dataSize() * 3, c.code.dataSize() * 3 + 40}) {
        SCOPED_TRACE("k " + std::to_string(c.code.dataSize()) + " interleaved " + std::to_string(interleaved) +
                     " n " + std::to_string(n));
        const std::string data = noise(n, static_cast<unsigned>(n));
        const std::string coded = c.code.encode(data, interleaved);
        ASSERT_EQ(coded.size(), c.code.codedSize(n, interleaved));
        std::string back;
        // A starting value no clean decode would give, so the check for 0 proves that decode sets
        // the count.
        std::size_t mended = 99;
        ASSERT_TRUE(c.code.decode(coded, n, interleaved, back, &mended));
        EXPECT_EQ(back, data);
        EXPECT_EQ(mended, 0u);
        // As many errors as the code corrects, in every block at once
        // (the data bytes of a partial last block, when stored apart, are
        // not covered: errors go to the full blocks there).
        const std::size_t blocks = c.code.blocksFor(n);
        std::string bad = coded;
        for (std::size_t b = 0; b < blocks; ++b) {
          std::vector<std::size_t> hit;
          // Positions are drawn again until distinct. Two hits on one byte would leave fewer
          // errors than intended, or cancel each other out.
          while (hit.size() < c.correctable) {
            std::size_t j = rng() % 255;
            if (std::find(hit.begin(), hit.end(), j) == hit.end()) hit.push_back(j);
          }
          for (std::size_t j : hit) {
            std::size_t at;
            if (interleaved) {
              // Interleaved blocks store byte 0 of every block, then byte 1 of every block, and so
              // on. With 3 blocks, byte 2 of block 1 lies at 2 * 3 + 1 = 7.
              at = j * blocks + b;
            } else {
              // For n = 3 * 239 + 40 the fourth block would need 956 bytes but n is 757, so it is
              // left undamaged here.
              const bool full = (b + 1) * c.code.dataSize() <= n;
              if (!full) continue;
              // Stored apart, all n data bytes come first and then each block's parity in turn.
              // With 239 data bytes a block and n = 717, byte 240 of block 1 is its second parity
              // byte, at 717 + 16 + 1 = 734.
              at = j < c.code.dataSize() ? b * c.code.dataSize() + j
                                         : n + b * (255 - c.code.dataSize()) + j - c.code.dataSize();
            }
            // The mask runs from 1 to 255 and is never 0, so each hit really changes its byte.
            bad[at] = static_cast<char>(bad[at] ^ (1 + rng() % 255));
          }
        }
        ASSERT_TRUE(c.code.decode(bad, n, interleaved, back, &mended));
        EXPECT_EQ(back, data);
        // Twice as many errors in the first block: refused (or never
        // "mended" into the original by chance).
        if (interleaved || n >= c.code.dataSize()) {
          bad = coded;
          // That makes 18 errors for the system code and 6 for the data code. Since 7 and 255
          // share no factor, j * 7 % 255 does not repeat, and every error lands on a byte of its
          // own.
          for (std::size_t j = 0; j < 2 * c.correctable + 2; ++j) {
            std::size_t at = interleaved ? j * 7 % 255 * blocks : j * 7 % 255;
            if (!interleaved && j * 7 % 255 >= c.code.dataSize()) at = n + j * 7 % 255 - c.code.dataSize();
            bad[at] = static_cast<char>(bad[at] ^ 0x5A);
          }
          std::string wrong;
          bool ok = c.code.decode(bad, n, interleaved, wrong);
          // Success alone is no failure here: a word this far from the original may lie within
          // reach of another valid one. Only getting the original data back would be wrong.
          EXPECT_FALSE(ok && wrong == data);
        }
        EXPECT_FALSE(c.code.decode(coded.substr(0, coded.size() - 1), n, interleaved, back));
      }
}

TEST(DwgR2007Unpack, LiteralsAndCopies) {
  // 8 literals (stored in order), then a copy of 4 bytes from 4 back.
  std::string out;
  // The length 11 is given because the string holds zero bytes, and the literal is split so that
  // the hex escape does not swallow the letters A to F. An empty result means success; errors come
  // back as text.
  EXPECT_EQ(r2007Decompress(std::string("\x00" "ABCDEFGH" "\x43\x00", 11), 12, out), "");
  EXPECT_EQ(out, "ABCDEFGHEFGH");
  // Runs of 2 and 3 bytes are stored backwards, 16 as its halves swapped.
  EXPECT_EQ(literalSource(3, 0), 2u);
  // literalSource takes the run length and an output position and gives the position in the stored
  // run: the first byte out of a 16-byte run is stored byte 8.
  EXPECT_EQ(literalSource(16, 0), 8u);
  EXPECT_EQ(literalSource(32, 0), 24u);
  // Together with the line above: the last eight stored bytes of a 32-byte run come out first and
  // the first eight last, each group keeping its inner order.
  EXPECT_EQ(literalSource(32, 31), 7u);
  struct Case {
    const char* what;
    std::string packed;
    std::size_t size;
  };
  // The second case is the good stream from above with a smaller limit: its 8 literals fit into 10
  // bytes, but the copy of 4 would end at 12.
  const Case bad[] = {
      {"copy before the start", std::string("\x00" "ABCDEFGH" "\x43\xF8", 11), 12},
      {"beyond the size", std::string("\x00" "ABCDEFGH" "\x43\x00", 11), 10},
      {"short of the size", std::string("\x00" "ABCDEFGH", 9), 12},
      {"literal run beyond the input", std::string("\x0F\xFF\xFF\xFF", 4), 100},
  };
  for (const Case& c : bad) {
    EXPECT_NE(r2007Decompress(c.packed, c.size, out), "") << c.what;
    // A failed call may leave partial output, but it must not have grown past the size asked for.
    EXPECT_LE(out.size(), c.size);
  }
  for (unsigned i = 0; i < 2000; ++i) {
    std::string junk = noise(i % 300, i);
    // The result is ignored because junk may happen to unpack; only the bound on the output
    // counts. Every 300th input is empty.
    r2007Decompress(junk, 0x1000, out);
    EXPECT_LE(out.size(), 0x1000u);
  }
}

// Drawing-like data: records with repeated fields, runs of zeros, text.
std::string records(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    switch (rng() % 4) {
      case 0: s += "\x12\x34LINE\0\0\0\x01" + std::to_string(rng() % 1000); break;
      case 1: s.append(rng() % 600, '\0'); break;
      case 2: s += noise(rng() % 40, rng()); break;
      // Repeats up to 299 bytes from the middle of what is there so far, giving matches at growing
      // distances. On an empty string this adds nothing.
      default: s += s.substr(s.size() / 2, rng() % 300); break;
    }
  }
  // The last piece usually overshoots, so the length is cut to exactly n.
  s.resize(n);
  return s;
}

TEST(DwgR2007Pack, UnpacksToItsInputInEveryForm) {
  std::vector<std::string> inputs = {"A", "ABCDEFG", "ABCDEFGH", std::string(0x12000, '\0'),
                                     std::string(100, 'x') + noise(50, 9) + std::string(100, 'x')};
  // Neighbouring lengths such as 31, 32 and 33 or 0x116 and 0x117 are there to catch a length
  // coded one too long or too short.
  for (std::size_t n : {9, 31, 32, 33, 100, 0x17, 0x18, 0x116, 0x117, 0x10116, 0xF800, 0x12000}) {
    inputs.push_back(noise(n, static_cast<unsigned>(n)));
    inputs.push_back(records(n, static_cast<unsigned>(n)));
  }
  // Far repeats (the long and the 16-bit offset forms).
  std::string far = noise(0x9000, 7);
  // The repeat lies 0x9000 - 0x100 = 0x8F00 bytes back. The noise before it hardly packs, so the
  // size bound at the end of this test holds only if the 0x3000 repeated bytes are found as
  // copies.
  far += far.substr(0x100, 0x3000);
  inputs.push_back(far);
  for (const std::string& in : inputs) {
    const std::string packed = r2007Compress(in);
    std::string out;
    EXPECT_EQ(r2007Decompress(packed, in.size(), out), "") << in.size();
    EXPECT_TRUE(out == in) << in.size();
  }
  EXPECT_LT(r2007Compress(records(0xF800, 1)).size(), 0xF800u / 2);
  EXPECT_LT(r2007Compress(std::string(0xF800, '\0')).size(), 40u);
  EXPECT_LT(r2007Compress(far).size(), 0x9000u + 100);
}

// Holds 16 bytes plus the terminating zero, so comparisons must pass the length 16.
const char kHeaderSentinel[] = "\xCF\x7B\x1F\x23\xFD\xDE\x38\xA9\x5F\x7C\x68\xB8\x4E\x6D\x33\x5F";
const char kClassesSentinel[] = "\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A";

// The sections read back hold what was written; a last page that packing
// left no shorter comes back lengthened by a few zeros.
void expectSameSections(const DwgContainer& a, const DwgContainer& b) {
  // The loop indexes both lists by the first one's size, so unequal counts have to stop here. The
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t i = 0; i < a.sections.size(); ++i) {
    const std::string& wrote = a.sections[i].data;
    const std::string& read = b.sections[i].data;
    EXPECT_EQ(a.sections[i].name, b.sections[i].name);
    // A section read back too short fails here, since comparing it with the longer written data
    // gives a nonzero result.
    EXPECT_TRUE(read.compare(0, wrote.size(), wrote) == 0) << a.sections[i].name;
    EXPECT_LE(read.size(), wrote.size() + 256) << a.sections[i].name;
    // Whatever follows the written bytes must be zeros. If the section came back short, the search
    // starts at its end and finds nothing, leaving the report to the comparison above.
    EXPECT_EQ(read.find_first_not_of('\0', std::min(wrote.size(), read.size())), std::string::npos)
        << a.sections[i].name;
  }
}

TEST(DwgR2007Container, SampleGivesItsSectionsAndWritesBack) {
  TRELVIN_REQUIRE_SAMPLES();
  const std::string file = readAll(testsupport::samples_dir() / "dwg/2007/acs_sample.dwg");
  // The header page's codes are those of the original writer.
  std::string pre;
  // Three interleaved blocks: 3 * 255 = 765 stored bytes give 3 * 239 = 717 bytes of data.
  ASSERT_TRUE(ReedSolomon::systemPages().decode(file.substr(0x80, 765), 3 * 239, true, pre));
  EXPECT_EQ(ReedSolomon::systemPages().encode(pre, true), file.substr(0x80, 765));

  DwgContainer c;
  kit::Status st = readR2007Container(file, c);
  ASSERT_TRUE(st) << st.message;
  EXPECT_TRUE(st.notes.empty());
  EXPECT_EQ(c.version, "AC1021");
  for (const char* section : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects", "AcDb:SummaryInfo",
                              "AcDb:AuxHeader", "AcDb:AppInfo", "AcDb:Preview"})
    EXPECT_NE(c.find(section), nullptr) << section;
  ASSERT_NE(c.find("AcDb:Classes"), nullptr);
  EXPECT_EQ(c.find("AcDb:Header")->data.compare(0, 16, kHeaderSentinel, 16), 0);
  EXPECT_EQ(c.find("AcDb:Classes")->data.compare(0, 16, kClassesSentinel, 16), 0);
  EXPECT_EQ(c.find("AcDb:AcDbObjects")->data.size(), 1365372u);
  // Skips 4 bytes, then expects 10 00 and "App" in two-byte characters, low byte first. The
  // explicit 8 is needed because of the zero bytes inside.
  EXPECT_EQ(c.find("AcDb:AppInfo")->data.compare(4, 8, std::string("\x10\x00" "A\0p\0p\0", 8)), 0);

  std::string written;
  ASSERT_TRUE(writeR2007Container(c, written));
  DwgContainer again;
  st = readR2007Container(written, again);
  ASSERT_TRUE(st) << st.message;
  expectSameSections(c, again);
}

DwgContainer smallContainer() {
  DwgContainer c;
  c.version = "AC1021";
  DwgNamedSection summary{"AcDb:SummaryInfo", noise(76, 1), 0x80, false};
  // 3000 bytes at 0x400 a page need three pages, the last one partly filled.
  DwgNamedSection preview{"AcDb:Preview", noise(3000, 2), 0x400, false};  // several plain pages
  DwgNamedSection header{"AcDb:Header", noise(700, 3), 0x800, true};
  DwgNamedSection objects{"AcDb:AcDbObjects", noise(0xF800 + 100, 4), 0xF800, true};
  DwgNamedSection own{"AcDb:AcDsPrototype_1b", noise(5, 5), 0x7400, true};
  // Given by hand so that the read-back can show the value travels through the file.
  own.hashCode = 0x12345678;
  c.sections = {summary, preview, header, objects, own};
  return c;
}

TEST(DwgR2007Container, WrittenSectionsReadBackAndSmallDamageIsMended) {
  DwgContainer c = smallContainer();
  std::string file;
  ASSERT_TRUE(writeR2007Container(c, file));
  EXPECT_EQ(file.substr(0, 6), "AC1021");
  // The file ends with a second copy of the 0x400-byte header page that starts at 0x80.
  EXPECT_EQ(file.substr(file.size() - 0x400), file.substr(0x80, 0x400));
  DwgContainer back;
  kit::Status st = readR2007Container(file, back);
  ASSERT_TRUE(st) << st.message;
  expectSameSections(c, back);
  EXPECT_EQ(back.find("AcDb:AcDsPrototype_1b")->hashCode, 0x12345678u);

  // One wrong byte in the header page, one in an interleaved data page:
  // mended, and said so.
  std::string bad = file;
  // Offset 0x100 is inside the coded part of the header page, which runs from 0x80 for 765 bytes,
  // up to 0x37D.
  bad[0x100] = static_cast<char>(bad[0x100] ^ 0xFF);
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x01);
  st = readR2007Container(bad, back);
  ASSERT_TRUE(st) << st.message;
  expectSameSections(c, back);
  // Both repairs are summed into one note, so the count of 2 also proves that the middle byte was
  // covered by a code and not just skipped.
  ASSERT_EQ(st.notes.size(), 1u);
  EXPECT_NE(st.notes[0].find("2 damaged bytes mended"), std::string::npos) << st.notes[0];

  DwgContainer other = smallContainer();
  other.version = "AC1018";
  EXPECT_FALSE(writeR2007Container(other, file));
}

TEST(DwgR2007Container, PackedPagesReadBack) {
  DwgContainer c;
  c.version = "AC1021";
  // The objects fill three pages of 0xF800 and part of a fourth, while the handles are noise that
  // packing cannot shorten, so packed and unshortened pages meet in one file.
  c.sections = {DwgNamedSection{"AcDb:Header", records(0x900, 1), 0x800, true},
                DwgNamedSection{"AcDb:AcDbObjects", records(0x30000, 2), 0xF800, true},
                DwgNamedSection{"AcDb:Handles", noise(0x100, 3), 0xF800, true}};
  std::string file;
  ASSERT_TRUE(writeR2007Container(c, file));
  EXPECT_LT(file.size(), 0x30000u);
  DwgContainer back;
  kit::Status st = readR2007Container(file, back);
  ASSERT_TRUE(st) << st.message;
  expectSameSections(c, back);
  EXPECT_TRUE(back.find("AcDb:AcDbObjects")->compressed);
}

std::uint64_t le64At(const std::string& s, std::size_t at) {
  std::uint64_t v = 0;
  // Starts at the highest byte, so the lowest address ends up least significant: 01 02 followed by
  // six zeros gives 0x201. The caller must leave 8 bytes from at onwards.
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

std::uint64_t rotl(std::uint64_t v, std::uint64_t by) {
  // Only the low five bits of the count are used, so 33 rotates by 1. A count of 0 is returned
  // early because shifting a 64-bit value by 64 is undefined.
  const int s = static_cast<int>(by & 0x1F);
  return s == 0 ? v : (v << s) | (v >> (64 - s));
}

// The pointer belongs to the string and holds only while that string lives unchanged.
const std::uint8_t* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// The check values of a 2007 file's header page and maps: the header CRC,
// the CRC of the stored header data, the checking sequence, the check data
// at 0x3D8 and the CRCs of the page map and the section map, both packed.
void expectCheckValues(const std::string& file) {
  std::string pre;
  ASSERT_TRUE(ReedSolomon::systemPages().decode(file.substr(0x80, 765), 3 * 239, true, pre));
  // The stored length is signed: a positive value is the packed size, anything else means the
  // 0x110 header bytes are stored plain from offset 32.
  const auto packed = static_cast<std::int32_t>(le64At(pre, 24));
  std::string stored = packed > 0 ? pre.substr(32, packed) : pre.substr(32, 0x110), hd;
  if (packed > 0) {
    ASSERT_EQ(r2007Decompress(stored, 0x110, hd), "");
  } else {
    hd = stored;
  }
  EXPECT_EQ(crc64Normal(crc64Seed2(0, stored.size()), bytes(stored), stored.size()), le64At(pre, 16));
  std::string zeroed = hd;
  // The CRC fills the last 8 of the 0x110 bytes and is computed with its own field set to zero.
  zeroed.replace(0x108, 8, 8, '\0');
  EXPECT_EQ(crc64Normal(crc64Seed2(0, 0x110), bytes(zeroed), 0x110), le64At(hd, 0x108));
  const std::uint64_t key = le64At(pre, 8);
  std::string sequence = pre.substr(8, 8);
  // Appends the key rotated by its own low bits, low byte first, making 16 bytes with the key
  // itself in front.
  for (int i = 0; i < 8; ++i) sequence.push_back(static_cast<char>(rotl(key, key) >> (8 * i)));
  EXPECT_EQ(crc64Normal(crc64Seed1(0, 16), bytes(sequence), 16), le64At(pre, 0));
  const std::uint64_t r1 = le64At(file, 0x80 + 0x3D8 + 16), r2 = le64At(file, 0x80 + 0x3D8 + 24);
  // Each word is a rotation that depends on the word before it, so they must be built in this
  // order; the CRC then covers all 64 bytes.
  std::uint64_t b[8];
  b[0] = rotl(r1, r2);
  b[1] = rotl(b[0], b[0]);
  b[2] = rotl(r2, b[1]);
  b[3] = rotl(b[2], b[2]);
  b[4] = rotl(r1, b[3]);
  for (int i = 5; i < 8; ++i) b[i] = rotl(b[i - 1], b[i - 1]);
  EXPECT_EQ(crc64Normal(~r2, reinterpret_cast<const std::uint8_t*>(b), 64), le64At(file, 0x80 + 0x3D8));
  // The page map: a system page of repeated data in interleaved blocks.
  const std::uint64_t mapPacked = le64At(hd, 0x50), mapSize = le64At(hd, 0x58), factor = le64At(hd, 0x18);
  // The packed size is rounded up to a multiple of 8 and then repeated factor times: 133 bytes
  // become 136, and with a factor of 3 the page holds 408 before coding.
  const std::uint64_t preSize = ((mapPacked + 7) & ~std::uint64_t{7}) * factor;
  std::string decoded, map;
  const ReedSolomon& code = ReedSolomon::systemPages();
  ASSERT_TRUE(code.decode(file.substr(0x480 + le64At(hd, 0x38), code.codedSize(preSize, true)), preSize, true, decoded));
  // One copy of the repeated data is enough; the padding and the other copies are dropped.
  const std::string mapStored = decoded.substr(0, mapPacked);
  if (mapPacked < mapSize) {
    ASSERT_EQ(r2007Decompress(mapStored, mapSize, map), "");
  } else {
    map = mapStored.substr(0, mapSize);
  }
  // Two CRCs guard the map: this one covers its unpacked bytes, the next one the bytes as stored.
  EXPECT_EQ(crc64Mirrored(crc64Seed1(0, map.size()), bytes(map), map.size()), le64At(hd, 0x80));
  EXPECT_EQ(crc64Mirrored(crc64Seed1(0, mapStored.size()), bytes(mapStored), mapStored.size()), le64At(hd, 0x10));
  // The section map, at its page of the page map, the same way. Both maps
  // are packed (some readers unpack every system page).
  std::uint64_t at = 0x480, sectionMapAt = 0;
  // Entries are 16 bytes, a page size and then its id. Pages lie back to back from 0x480, so a
  // page starts after the sizes of all earlier entries: after 0x400 and 0x800, the third is at
  // 0x1080. The id is compared before the size is added.
  for (std::size_t pos = 0; pos + 16 <= map.size(); pos += 16) {
    if (le64At(map, pos + 8) == le64At(hd, 0xC0)) sectionMapAt = at;
    at += le64At(map, pos);
  }
  // Offsets start at 0x480, so 0 can only mean that no entry had the section map's id.
  ASSERT_NE(sectionMapAt, 0u);
  const std::uint64_t sectionPacked = le64At(hd, 0xB0), sectionSize = le64At(hd, 0xC8);
  const std::uint64_t sectionPre = ((sectionPacked + 7) & ~std::uint64_t{7}) * le64At(hd, 0xD8);
  std::string sectionDecoded, sectionMap;
  ASSERT_TRUE(code.decode(file.substr(sectionMapAt, code.codedSize(sectionPre, true)), sectionPre, true, sectionDecoded));
  const std::string sectionStored = sectionDecoded.substr(0, sectionPacked);
  ASSERT_LT(sectionPacked, sectionSize);
  ASSERT_LT(mapPacked, mapSize);
  ASSERT_EQ(r2007Decompress(sectionStored, sectionSize, sectionMap), "");
  EXPECT_EQ(crc64Mirrored(crc64Seed1(0, sectionMap.size()), bytes(sectionMap), sectionMap.size()), le64At(hd, 0xA8));
  EXPECT_EQ(crc64Mirrored(crc64Seed1(0, sectionStored.size()), bytes(sectionStored), sectionStored.size()),
            le64At(hd, 0xD0));
}

TEST(DwgR2007Container, CheckValuesAsTheOriginalWriterMakesThem) {
  std::string file;
  ASSERT_TRUE(writeR2007Container(smallContainer(), file));
  // Runs before the samples are asked for, so the written file is checked even where they are
  // absent.
  expectCheckValues(file);
  TRELVIN_REQUIRE_SAMPLES();
  expectCheckValues(readAll(testsupport::samples_dir() / "dwg/2007/acs_sample.dwg"));
}

TEST(DwgR2007Container, DamagedFilesFailCleanly) {
  DwgContainer c = smallContainer();
  std::string file;
  ASSERT_TRUE(writeR2007Container(c, file));
  DwgContainer out;
  // 0x47F is one byte short of the end of the header page, and the last cut removes the closing
  // header copy with 0x100 bytes before it.
  for (std::size_t n : {std::size_t{0}, std::size_t{0x100}, std::size_t{0x47F}, file.size() / 2, file.size() - 0x500})
    EXPECT_FALSE(readR2007Container(file.substr(0, n), out)) << "cut at " << n;
  // The header page wiped: beyond mending.
  std::string wiped = file;
  // 512 bytes spread over three interleaved blocks are about 170 in each, far above the 8 that can
  // be mended. The intact copy at the end of the file is not expected to help.
  wiped.replace(0x80, 0x200, 0x200, '\x55');
  kit::Status st = readR2007Container(wiped, out);
  EXPECT_FALSE(st);
  EXPECT_NE(st.message.find("file header damaged beyond its error correction"), std::string::npos) << st.message;
  EXPECT_TRUE(out.sections.empty());
  // Spans of noise anywhere: mended, or refused; never a crash.
  std::mt19937 rng(3);
  for (int i = 0; i < 300; ++i) {
    std::string bad = file;
    std::size_t at = rng() % bad.size(), len = 1 + rng() % 64;
    for (std::size_t k = at; k < std::min(bad.size(), at + len); ++k) bad[k] = static_cast<char>(rng());
    st = readR2007Container(bad, out);
    if (!st) {
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix.
      EXPECT_EQ(st.message.rfind("DWG container: ", 0), 0u);
    } else {
      expectSameSections(c, out);  // whatever reads must read right
    }
  }
}

}  // namespace
