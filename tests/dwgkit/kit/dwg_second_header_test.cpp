// The second file header of R13 to 2000 files: the originating program's
// samples decode to what their file headers and header variables say; the
// files we write carry one that agrees with theirs; a damaged or missing one
// is noted and the drawing is still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dwgkit/kitcheck/demo_drawing.h"
#include "kit/dwg_second_header.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

using namespace kit;
using namespace kit::dwg;

std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

std::vector<SecondHeaderSection> locatorsOf(const std::string& file) {
  std::vector<SecondHeaderSection> out;
  for (std::uint32_t i = 0; i < le32(file, 0x15); ++i) {
    const std::size_t at = 0x19 + i * 9;
    out.push_back({static_cast<unsigned char>(file[at]), le32(file, at + 1), le32(file, at + 5)});
  }
  return out;
}

std::size_t secondHeaderAt(const std::string& file) {
  return file.find(std::string(reinterpret_cast<const char*>(kSecondHeaderStart), 16));
}

// The header variables of the header section the file header names.
HeaderData headerOf(const std::string& file) {
  const SecondHeaderSection loc = locatorsOf(file)[0];
  BitReader r(std::string_view(file).substr(loc.address + 20, le32(file, loc.address + 16)), releaseFromAcadVersion(file.substr(0, 6)));
  HeaderData h;
  fields(r, h);
  EXPECT_FALSE(r.failed());
  return h;
}

std::string noteOf(const Status& st) {
  for (const std::string& n : st.notes)
    if (n.find("second file header") != std::string::npos) return n;
  return {};
}

// Checks a file's second header against its file header and header
// variables. Sections after it (the template section) may be given as 0, 0:
// the originating program writes them after this header.
void expectAgreement(const std::string& file, const std::string& name) {
  SCOPED_TRACE(name);
  const Release r = releaseFromAcadVersion(file.substr(0, 6));
  const std::size_t at = secondHeaderAt(file);
  ASSERT_NE(at, std::string::npos);
  SecondHeader h;
  ASSERT_EQ(decodeSecondHeader(file, at, r, h), "");
  EXPECT_EQ(h.address, at);
  EXPECT_EQ(std::memcmp(file.data() + at + 16 + h.size, kSecondHeaderEnd, 16), 0);
  EXPECT_EQ(h.version, file.substr(0, 12));
  EXPECT_EQ(h.zeroBits, 0);
  EXPECT_EQ(h.marks[0], 0x10);
  EXPECT_EQ(h.marks[4], 0x01);
  const auto locators = locatorsOf(file);
  ASSERT_EQ(h.sections.size(), locators.size());
  for (std::size_t i = 0; i < locators.size(); ++i) {
    EXPECT_EQ(h.sections[i].number, locators[i].number);
    // Sections 0 to 2 always; the later ones where the second header gives them.
    if (i <= 2 || h.sections[i].address != 0) {
      EXPECT_EQ(h.sections[i], locators[i]) << "section " << i;
    }
  }
  // It follows the object map (and section 3 where the file has one).
  std::uint32_t before = locators[2].address + locators[2].size;
  if (locators[3].size != 0) before = locators[3].address + locators[3].size;
  EXPECT_EQ(at, before);
  EXPECT_EQ(h.handles, secondHeaderHandles(headerOf(file)));
  // The reader finds nothing to note.
  std::unique_ptr<Database> db;
  Status st = readData(file, db);
  ASSERT_TRUE(st.ok) << st.message;
  EXPECT_EQ(noteOf(st), "");
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DwgSecondHeader, SamplesAgreeWithTheirFileHeadersAndHeaderVariables) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "dwg";
  int files = 0;
  for (const char* sub : {"r14", "2000"}) {
    if (!std::filesystem::is_directory(dir / sub)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir / sub)) {
      if (e.path().extension() != ".dwg") continue;
      expectAgreement(slurp(e.path()), e.path().string());
      ++files;
    }
  }
  EXPECT_GE(files, 2);
  // Known values of the sample drawing (R14): the handle seed and the
  // viewport entity header control.
  if (std::filesystem::exists(dir / "r14" / "acs_sample.dwg")) {
    const std::string file = slurp(dir / "r14" / "acs_sample.dwg");
    SecondHeader h;
    ASSERT_EQ(decodeSecondHeader(file, secondHeaderAt(file), Release::R14, h), "");
    EXPECT_EQ(h.size, 114u);
    ASSERT_EQ(h.handles.size(), 14u);
    EXPECT_EQ(h.handles[0], (SecondHeaderHandle{0, 0x12C7}));
    EXPECT_EQ(h.handles[10], (SecondHeaderHandle{10, 0xE45}));
  }
}

TEST(DwgSecondHeader, WrittenFilesCarryOne) {
  auto db = kitdemo::makeDemo();
  for (Release r : {Release::R13, Release::R14, Release::R2000}) {
    std::string file;
    ASSERT_TRUE(writeData(*db, FileType::Dwg, r, file).ok);
    expectAgreement(file, std::string(releaseName(r)));
    // R13 has no bytes after the CRC; the size counts every byte between the
    // sentinels.
    SecondHeader h;
    const std::size_t at = secondHeaderAt(file);
    ASSERT_EQ(decodeSecondHeader(file, at, r, h), "");
    EXPECT_EQ(secondHeaderAt(file.substr(at + 1)), std::string::npos);
    std::string again = encodeSecondHeader(h, r);
    EXPECT_EQ(again, file.substr(at, again.size()));
    EXPECT_EQ(h.size + 32, again.size());
  }
}

// Damage to the second header is noted; the drawing reads as before.
TEST(DwgSecondHeader, DamageIsNotedNotFatal) {
  auto demo = kitdemo::makeDemo();
  std::string file;
  ASSERT_TRUE(writeData(*demo, FileType::Dwg, Release::R2000, file).ok);
  const std::size_t at = secondHeaderAt(file);
  SecondHeader good;
  ASSERT_EQ(decodeSecondHeader(file, at, Release::R2000, good), "");
  const std::size_t length = encodeSecondHeader(good, Release::R2000).size();
  // A changed copy written in place, with a CRC of its own.
  auto rewritten = [&](auto change) {
    SecondHeader h = good;
    change(h);
    std::string copy = file;
    copy.replace(at, length, encodeSecondHeader(h, Release::R2000));
    return copy;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* note;
  };
  std::string crc = file, gone = file, size = file, count = file;
  crc[at + 16 + good.size - 9] ^= 0x40;
  gone[at + 3] ^= 0x01;
  size[at + 16 + 3] = static_cast<char>(0x7F);
  count[at + 16 + 4 + 4] ^= 0xFF;  // inside the release text: the CRC no longer matches
  const Case cases[] = {
      {"CRC", crc, "second file header: CRC does not match"},
      {"start sentinel", gone, "second file header missing"},
      {"size", size, "beyond the file"},
      {"release text", count, "CRC does not match"},
      {"handle record", rewritten([](SecondHeader& h) { h.handles[1].value += 1; }),
       "handle records 1 differ from the header variables"},
      {"section record", rewritten([](SecondHeader& h) { h.sections[2].size += 1; }),
       "disagrees with the file header: section 2"},
      {"address", rewritten([](SecondHeader& h) { h.address += 0x100; }), "disagrees with the file header: address"},
  };
  std::unique_ptr<Database> ref;
  ASSERT_TRUE(readData(file, ref).ok);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.file.size(), file.size());
    std::unique_ptr<Database> db;
    Status st = readData(c.file, db);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_NE(noteOf(st).find(c.note), std::string::npos) << noteOf(st);
    EXPECT_EQ(db->modelSpace()->entities.size(), ref->modelSpace()->entities.size());
  }
}

// A file header whose CRC fails takes the locators of sections 0 to 2 from
// a sound second header; without one the file is refused as before.
TEST(DwgSecondHeader, MendsTheLocatorsOfADamagedFileHeader) {
  auto demo = kitdemo::makeDemo();
  for (Release r : {Release::R13, Release::R2000}) {
    SCOPED_TRACE(releaseName(r));
    std::string file;
    ASSERT_TRUE(writeData(*demo, FileType::Dwg, r, file).ok);
    std::unique_ptr<Database> ref;
    ASSERT_TRUE(readData(file, ref).ok);
    for (int section : {0, 1, 2}) {
      std::string bent = file;
      bent[0x19 + section * 9 + 4] = static_cast<char>(0x7F);  // the address's high byte
      std::unique_ptr<Database> db;
      Status st = readData(bent, db);
      ASSERT_TRUE(st.ok) << st.message;
      EXPECT_NE(std::find(st.notes.begin(), st.notes.end(), "sections located by the second file header"), st.notes.end());
      EXPECT_EQ(db->modelSpace()->entities.size(), ref->modelSpace()->entities.size());
      // The same damage without a second header.
      bent[secondHeaderAt(bent)] ^= 0x01;
      EXPECT_FALSE(readData(bent, db).ok);
    }
  }
}

}  // namespace
