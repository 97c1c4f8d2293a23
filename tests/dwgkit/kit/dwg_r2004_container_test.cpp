// The 2004-family DWG container: its packing, its checksums, the sample
// files of 2004 to 2018 read into their sections, written back and read
// again, and damaged files refused cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "kit/dwg_r2004_bytes.h"
#include "kit/dwg_r2004_checksum.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2004_lz77.h"
#include "test_support.h"

namespace {

using namespace kit::dwg;

// Binary mode keeps line ends as they are on every platform. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Data of several kinds: noise, long runs, text with repeats near and far.
std::string testData(std::size_t n, int kind, unsigned seed) {
  // The generator is seeded by the caller, so a failing size and kind gives the same bytes in the
  // next run.
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    switch (kind) {
      case 0: s[i] = static_cast<char>(rng()); break;
      // Runs of 300 equal bytes, with the values 0, 1 and 2 in turn.
      case 1: s[i] = static_cast<char>((i / 300) % 3); break;
      // The literal has 14 characters, so the index stays clear of its terminating zero.
      case 2: s[i] = "ABCDABCEFFF xy"[rng() % 14]; break;
      default:  // copies from far back (beyond the two-byte offsets)
        // The copy reaches back 0x4F00 to 0x4F06 bytes, and the lower limit of 0x5000 keeps the
        // index from going below zero. About one byte in 64 is fresh noise that breaks the
        // matches. Data shorter than 0x5000 is noise throughout.
        s[i] = i >= 0x5000 && rng() % 64 != 0 ? s[i - 0x4F00 - (i % 7)] : static_cast<char>(rng());
    }
  }
  return s;
}

TEST(DwgR2004Lz77, PackThenUnpackGivesTheData) {
  // The small sizes try inputs with little or nothing to match; only the two largest go past
  // 0x5000, where the far copies of kind 3 begin.
  for (std::size_t n : {0u, 4u, 5u, 17u, 300u, 5000u, 0x7400u, 0x12000u})
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE("size " + std::to_string(n) + " kind " + std::to_string(kind));
      std::string data = testData(n, kind, static_cast<unsigned>(n * 7 + kind));
      // Packed and literally stored data go through the same unpacker. The capacity is the exact
      // size, so even one byte too many would be an error.
      for (const std::string& packed : {lz77Compress(data), lz77Store(data)}) {
        std::string back;
        ASSERT_EQ(lz77Decompress(packed, n, back), "");
        EXPECT_EQ(back, data);
      }
      // Long runs have to shrink to under a tenth. This is the only check that compression happens
      // at all, since the round trip would also pass with stored data.
      if (kind == 1 && n >= 300) {
        EXPECT_LT(lz77Compress(data).size(), n / 10);
      }
    }
}

TEST(DwgR2004Lz77, DamagedInputIsRefusedWithinBounds) {
  struct Case {
    const char* what;
    std::string packed;
    std::size_t capacity;
  };
  // The literals are split after a hex escape because a, b, c and d are hex digits and would be
  // taken into the escape. The lengths are given because some inputs contain zero bytes, where a
  // plain C string would end.
  const Case cases[] = {
      {"no end mark", std::string("\x01" "abcd", 5), 100},
      {"literal run beyond the input", std::string("\x05" "ab", 3), 100},
      {"copy before the start", std::string("\x01" "abcd" "\x42\x40\x11", 8), 100},
      {"output beyond the capacity", std::string("\x01" "abcd" "\xF0\x00\x11", 8), 10},
      {"unknown opcode", std::string("\x01" "abcd" "\x05\x11", 7), 100},
      {"endless length", std::string("\x00\x00\x00\x00", 4), 100},
  };
  for (const Case& c : cases) {
    // An empty string means success and any other is the error text. Output may already have been
    // produced when the error is found, so its size is checked as well.
    std::string out;
    EXPECT_NE(lz77Decompress(c.packed, c.capacity, out), "") << c.what;
    EXPECT_LE(out.size(), c.capacity) << c.what;
  }
  // Noise never runs past its capacity or crashes.
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::string noise(rng() % 200, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    std::string out;
    // The result is left unchecked, because noise may happen to be a valid stream; only the bound
    // on the output must hold.
    lz77Decompress(noise, 0x7400, out);
    EXPECT_LE(out.size(), 0x7400u);
  }
}

TEST(DwgR2004Checksum, KnownValues) {
  const auto* nine = reinterpret_cast<const std::uint8_t*>("123456789");
  EXPECT_EQ(crc32(0, nine, 9), 0xCBF43926u);
  // The low half is the sum of the bytes, 49 to 57, which is 477 or 0x1DD. The high half adds up
  // the running sums 49, 99, 150 and so on, which gives 2325 or 0x915.
  EXPECT_EQ(pageChecksum(0, nine, 9), 0x091501DDu);  // sums 0x1DD and 0x915
  // Chaining through the seed equals one pass.
  EXPECT_EQ(pageChecksum(pageChecksum(0, nine, 4), nine + 4, 5), pageChecksum(0, nine, 9));
  std::string big = testData(0x9000, 0, 3);
  EXPECT_EQ(pageChecksum(pageChecksum(0, bytePtr(big), 0x15B0), bytePtr(big) + 0x15B0, big.size() - 0x15B0),
            pageChecksum(0, bytePtr(big), big.size()));
}

const char kHeaderSentinel[] = "\xCF\x7B\x1F\x23\xFD\xDE\x38\xA9\x5F\x7C\x68\xB8\x4E\x6D\x33\x5F";
const char kClassesSentinel[] = "\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A";

void expectSameSections(const DwgContainer& a, const DwgContainer& b) {
  // The count is asserted because the loop indexes both lists by the size of the first. An assert
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t i = 0; i < a.sections.size(); ++i) {
    EXPECT_EQ(a.sections[i].name, b.sections[i].name);
    // Compared inside EXPECT_TRUE so that a mismatch prints the section's name and not its binary
    // data.
    EXPECT_TRUE(a.sections[i].data == b.sections[i].data) << a.sections[i].name;
    EXPECT_EQ(a.sections[i].compressed, b.sections[i].compressed);
    EXPECT_EQ(a.sections[i].pageSize, b.sections[i].pageSize);
  }
}

TEST(DwgR2004Container, SamplesGiveTheirSectionsAndWriteBack) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "dwg";
  const std::pair<const char*, const char*> files[] = {
      {"2004/acs_sample.dwg", "AC1018"}, {"2010/acs_sample.dwg", "AC1024"}, {"2013/acs_sample.dwg", "AC1027"},
      {"2018/acs_sample.dwg", "AC1032"}, {"2018/ldwg_Line.dwg", "AC1032"}};
  for (const auto& [name, version] : files) {
    SCOPED_TRACE(name);
    const std::string file = readAll(dir / name);
    DwgContainer c;
    kit::Status st = readR2004Container(file, c);
    ASSERT_TRUE(st) << st.message;
    EXPECT_EQ(c.version, version);
    for (const char* section : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects",
                                "AcDb:SummaryInfo", "AcDb:AuxHeader", "AcDb:Template"})
      EXPECT_NE(c.find(section), nullptr) << section;
    // The loop above only records a missing section, so the pointer has to be asserted before it
    // is used.
    ASSERT_NE(c.find("AcDb:Header"), nullptr);
    EXPECT_EQ(c.find("AcDb:Header")->data.compare(0, 16, kHeaderSentinel, 16), 0);
    EXPECT_EQ(c.find("AcDb:Classes")->data.compare(0, 16, kClassesSentinel, 16), 0);
    EXPECT_GT(c.find("AcDb:AcDbObjects")->data.size(), 30000u);

    std::string written;
    // The file written need not match the sample byte by byte, so it is read again and the
    // sections are compared.
    ASSERT_TRUE(writeR2004Container(c, written));
    DwgContainer again;
    st = readR2004Container(written, again);
    ASSERT_TRUE(st) << st.message;
    EXPECT_EQ(again.version, version);
    EXPECT_EQ(again.head.substr(0x0B, 2), c.head.substr(0x0B, 2));  // maintenance release kept
    expectSameSections(c, again);
  }
}

DwgContainer smallContainer(const char* version) {
  DwgContainer c;
  c.version = version;
  // The sections cover the different layouts: one stored uncompressed with a small page size, one
  // that fits in a single page, one that fills two pages and puts three bytes in a third, and one
  // without data, which must still be listed after reading.
  DwgNamedSection plain{"AcDb:SummaryInfo", testData(63, 2, 1), 0x80, false};
  DwgNamedSection header{"AcDb:Header", testData(700, 2, 2), 0x7400, true};
  DwgNamedSection objects{"AcDb:AcDbObjects", testData(0x7400 * 2 + 3, 3, 3), 0x7400, true};
  DwgNamedSection empty{"AcDb:ObjFreeSpace", "", 0x7400, true};
  c.sections = {plain, header, objects, empty};
  return c;
}

TEST(DwgR2004Container, WrittenSectionsReadBackInEveryRelease) {
  for (const char* version : {"AC1018", "AC1024", "AC1027", "AC1032"}) {
    SCOPED_TRACE(version);
    DwgContainer c = smallContainer(version);
    std::string file;
    ASSERT_TRUE(writeR2004Container(c, file));
    EXPECT_EQ(file.substr(0, 6), version);
    DwgContainer back;
    kit::Status st = readR2004Container(file, back);
    ASSERT_TRUE(st) << st.message;
    expectSameSections(c, back);
    // The header's copy at the end is the encrypted header data again.
    EXPECT_EQ(file.substr(file.size() - 0x6C), file.substr(0x80, 0x6C));
  }
  // AC1015 is outside this family of releases, so the writer has to refuse it.
  DwgContainer c = smallContainer("AC1015");
  std::string file;
  EXPECT_FALSE(writeR2004Container(c, file));
}

// Rewrites a field of the file header data and its CRC.
std::string withHeaderField(std::string file, std::size_t at, std::uint64_t value, int width) {
  std::string hd = file.substr(0x80, 0x6C);
  // The header data is masked by XOR with a fixed sequence. Applying it once gives the plain
  // fields, and applying it again further down restores the stored form.
  for (std::size_t i = 0; i < hd.size(); ++i) hd[i] = static_cast<char>(hd[i] ^ headerMagic(i));
  if (width == 4) {
    setLe32(hd, at, static_cast<std::uint32_t>(value));
  } else {
    setLe64(hd, at, value);
  }
  // The CRC covers its own field as zero, so the field must be cleared before the sum is taken.
  // With a matching CRC the reader gets past that check and meets the changed field.
  setLe32(hd, 0x68, 0);
  setLe32(hd, 0x68, crc32(0, bytePtr(hd), hd.size()));
  for (std::size_t i = 0; i < hd.size(); ++i) hd[i] = static_cast<char>(hd[i] ^ headerMagic(i));
  file.replace(0x80, 0x6C, hd);
  return file;
}

// Sets the size of a section in the (literally stored) section map and
// mends the map page's checksum, so only the size is wrong.
std::string withSectionSize(std::string file, const std::string& name, std::uint64_t size) {
  // Names fill 64 bytes with zeros behind them, so searching for the padded name finds the map
  // entry. The size field lies 32 bytes before the name.
  std::size_t at = file.find(std::string(name) + std::string(64 - name.size(), '\0'));
  EXPECT_NE(at, std::string::npos);
  setLe64(file, at - 32, size);
  // Searches backwards from the entry for the tag that opens the page header, to reach the page
  // that holds the entry.
  std::size_t page = file.rfind(std::string("\x3B\x00\x63\x41", 4), at);
  std::string h = file.substr(page, 0x14);
  // As with the header, the checksum field counts as zero. The header is summed first, and its
  // result is the seed for the page's data, whose length stands at offset 8 of the header.
  setLe32(h, 16, 0);
  std::uint32_t sum = pageChecksum(0, bytePtr(h), h.size());
  sum = pageChecksum(sum, bytePtr(file) + page + 0x14, le32(h.data() + 8));
  setLe32(file, page + 16, sum);
  return file;
}

TEST(DwgR2004Container, DamagedFilesFailCleanly) {
  DwgContainer c = smallContainer("AC1018");
  std::string file;
  ASSERT_TRUE(writeR2004Container(c, file));
  DwgContainer out;
  // Every bit flip in a checked part is caught; none crashes.
  std::mt19937 rng(11);
  int caught = 0;
  for (int i = 0; i < 400; ++i) {
    std::string bad = file;
    std::size_t pos = rng() % bad.size();
    bad[pos] = static_cast<char>(bad[pos] ^ (1 << (rng() % 8)));
    kit::Status st = readR2004Container(bad, out);
    if (!st) {
      ++caught;
      // The same container is reused throughout, so this also shows that a failed read clears what
      // an earlier good one had left.
      EXPECT_TRUE(out.sections.empty());
      EXPECT_EQ(st.message.rfind("DWG container: ", 0), 0u) << st.message;
    }
  }
  // Not every flip can be noticed, since some bytes of the file are not covered by a check; the
  // seed is fixed, so the count stays the same from run to run.
  EXPECT_GT(caught, 300);
  // (The end of the file holds the page map's closing chunk and the header
  // copy, which are not needed; the cut at the end reaches into the map.)
  for (std::size_t n : {0ul, 6ul, 0xFFul, 0x100ul, file.size() / 2, file.size() - 0x6C - 0x14 - 1})
    EXPECT_FALSE(readR2004Container(file.substr(0, n), out)) << "cut at " << n;

  struct Case {
    const char* what;
    std::string file;
    const char* message;
  };
  // Each case spoils one thing and, apart from the CRC case, mends the sums around it, so the
  // reader gets as far as the check meant. The header section has one page, so a size of two pages
  // and a byte cannot be right. With a size of 10, the later pages of the objects start behind the
  // section's end.
  const Case cases[] = {
      {"page map far beyond the end", withHeaderField(file, 0x54, 0xFFFFFFFFF0ull, 8), "beyond the end"},
      {"section map page unknown", withHeaderField(file, 0x5C, 0x7FFFFFFF, 4), "missing from the page map"},
      {"header CRC", [&] { std::string b = file; b[0x80 + 0x30] ^= 1; return b; }(), "CRC"},
      {"huge section", withSectionSize(file, "AcDb:Header", 0xFFFFFFFFFFFFull), "size out of range"},
      {"section larger than its pages", withSectionSize(file, "AcDb:Header", 0x7400 * 2 + 1), "size out of range"},
      {"section smaller than its pages", withSectionSize(file, "AcDb:AcDbObjects", 10), "outside its section"},
  };
  for (const Case& k : cases) {
    kit::Status st = readR2004Container(k.file, out);
    EXPECT_FALSE(st) << k.what;
    // The message is compared too, as a refusal for some other reason would not show that the
    // intended check works.
    EXPECT_NE(st.message.find(k.message), std::string::npos) << k.what << ": " << st.message;
  }
  // The mended checksum alone keeps a file readable.
  EXPECT_TRUE(readR2004Container(withSectionSize(file, "AcDb:Header", 700), out));
}

}  // namespace
