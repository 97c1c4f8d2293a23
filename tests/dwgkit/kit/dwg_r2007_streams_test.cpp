// The data, string and handle streams of 2007 and later objects: written
// and read back, the long form of the string size, damaged sizes, and the
// classes sections of the 2007 to 2018 samples read through them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "kit/dwg_header.h"
#include "kit/dwg_r2004_bytes.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"
#include "kit/dwg_r2007_streams.h"
#include "test_support.h"

namespace {

using namespace kit;
using namespace kit::dwg;

struct Written {
  std::string bytes;
  std::size_t endBit = 0, handleBits = 0;
};

Written writeObject(Release r, const std::vector<std::string>& texts) {
  StreamWriters w(r);
  w.data().writeBS(42);
  w.data().writeBD(1.5);
  for (const std::string& t : texts) w.TU(t);
  w.data().writeBS(-7);
  w.handles().writeH({5, 0x1F});
  w.handles().writeH({4, 0x2A0});
  Written out;
  out.bytes = w.finish(out.endBit, out.handleBits);
  return out;
}

TEST(DwgStreams, WrittenStreamsReadBack) {
  const std::string longText(2100, 'x');  // more than 0x8000 bits of strings
  const std::vector<std::vector<std::string>> cases = {
      {"Layer \xE9", "\\U+4E2D\\U+6587 and \\U+D83D\\U+DE00", ""},  // Latin-1, beyond it, beyond 16 bits (kept as a surrogate pair)
      {},                                                      // no strings: only the flag
      {longText, "end"},
  };
  for (Release r : {Release::R2007, Release::R2010, Release::R2018})
    for (const auto& texts : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(r)) + " texts " + std::to_string(texts.size()));
      Written w = writeObject(r, texts);
      EXPECT_EQ(w.bytes.size() * 8, w.endBit + w.handleBits);
      std::size_t endBit = 0;
      ASSERT_TRUE(endBitFromHandleSize(w.bytes.size(), w.handleBits, endBit));
      EXPECT_EQ(endBit, w.endBit);
      StreamReaders rd(w.bytes, r, 0, w.endBit);
      ASSERT_TRUE(rd.ok());
      EXPECT_EQ(rd.layout().hasStrings, !texts.empty());
      EXPECT_EQ(rd.data().readBS(), 42);
      EXPECT_EQ(rd.data().readBD(), 1.5);
      EXPECT_EQ(rd.data().readBS(), -7);
      EXPECT_EQ(rd.data().bitsLeft(), 0u);  // the data stream ends where the strings start
      for (const std::string& t : texts) EXPECT_EQ(rd.TU(), t);
      EXPECT_EQ(rd.strings().bitsLeft(), 0u);
      EXPECT_EQ(rd.handles().readH(), (HandleRef{5, 0x1F}));
      EXPECT_EQ(rd.handles().readH(), (HandleRef{4, 0x2A0}));
      EXPECT_FALSE(rd.failed());
    }
}

TEST(DwgStreams, DamagedSizesAreRefused) {
  Written w = writeObject(Release::R2007, {"abc", "defgh"});
  // The string size short sits just before the flag.
  const std::size_t sizeBit = w.endBit - 17;
  auto withSize = [&](std::uint16_t v) {
    std::string b = w.bytes;
    for (int i = 0; i < 16; ++i) {
      std::size_t bit = sizeBit + i;
      unsigned value = ((i < 8 ? v & 0xFF : v >> 8) >> (7 - i % 8)) & 1;
      b[bit / 8] = static_cast<char>((b[bit / 8] & ~(0x80 >> (bit % 8))) | (value << (7 - bit % 8)));
    }
    return b;
  };
  // Sizes reaching before the object's start.
  for (std::uint16_t bad : {std::uint16_t{0x7FFF}, std::uint16_t{0xFFFF}}) {
    StreamReaders rd(withSize(bad), Release::R2007, 0, w.endBit);
    EXPECT_FALSE(rd.ok()) << bad;
    EXPECT_TRUE(rd.failed());
    rd.TU();  // reading a failed stream yields nothing and stays inside
  }
  for (std::size_t endBit : {std::size_t{0}, w.bytes.size() * 8 + 1, std::size_t{1} << 40}) {
    StreamReaders rd(w.bytes, Release::R2007, 0, endBit);
    EXPECT_FALSE(rd.ok()) << endBit;
  }
  std::size_t endBit = 0;
  EXPECT_FALSE(endBitFromHandleSize(4, 33, endBit));
  // Every end bit of the object: refused or read within the bytes.
  for (std::size_t e = 0; e <= w.bytes.size() * 8; ++e) {
    StreamReaders rd(w.bytes, Release::R2007, 0, e);
    rd.TU();
    rd.handles().readH();
  }
}

std::string readAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A section of a 2007 or later sample framed like the header and classes:
// sentinel, RL size, (2010 and later written with a maintenance release
// above 3, and 2018: an RL more,) RL size in bits of what follows, then the
// data with its strings. Held with its readers of the three streams.
struct FramedSample {
  std::unique_ptr<std::string> data;  // stays in place for the readers
  Release release = Release::R2007;
  std::unique_ptr<StreamReaders> readers;
};

FramedSample framedSample(const char* name, const char* section) {
  FramedSample out;
  const std::string file = readAll(testsupport::samples_dir() / "dwg" / name);
  const std::string version = file.substr(0, 6);
  DwgContainer c;
  if (!(version == "AC1021" ? readR2007Container(file, c) : readR2004Container(file, c)) || !c.find(section))
    return out;
  out.data = std::make_unique<std::string>(c.find(section)->data);
  const bool extra = version == "AC1032" || (version != "AC1021" && static_cast<unsigned char>(file[0x0B]) > 3);
  const std::size_t at = extra ? 24 : 20;
  out.release = version == "AC1021"   ? Release::R2007
                : version == "AC1024" ? Release::R2010
                : version == "AC1027" ? Release::R2013
                                      : Release::R2018;
  out.readers = std::make_unique<StreamReaders>(*out.data, out.release, (at + 4) * 8,
                                                (at - 16) * 8 + 128 + le32(out.data->data() + at));
  return out;
}

constexpr const char* kStreamSamples[] = {"2007/acs_sample.dwg", "2010/acs_sample.dwg", "2013/acs_sample.dwg",
                                          "2018/acs_sample.dwg", "2018/ldwg_Line.dwg"};

// The classes section read through the streams.
TEST(DwgStreams, SampleClassesReadThroughTheStreams) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* name : kStreamSamples) {
    SCOPED_TRACE(name);
    FramedSample sample = framedSample(name, "AcDb:Classes");
    ASSERT_TRUE(sample.readers && sample.readers->ok());
    StreamReaders& rd = *sample.readers;
    BitReader& d = rd.data();
    EXPECT_GT(d.readBS(), 500);  // the largest class number
    EXPECT_EQ(d.readRC(), 0);
    EXPECT_EQ(d.readRC(), 0);
    EXPECT_TRUE(d.readB());
    EXPECT_EQ(d.readBS(), 500);  // the first class
    d.readBS();                  // proxy flags
    EXPECT_EQ(rd.TU(), "ObjectDBX Classes");
    EXPECT_EQ(rd.TU(), "AcDbDictionaryWithDefault");
    EXPECT_EQ(rd.TU(), "ACDBDICTIONARYWDFLT");
    EXPECT_FALSE(d.readB());  // not a zombie
    EXPECT_EQ(d.readBS(), 0x1F3);
    EXPECT_FALSE(rd.failed());
  }
}

// The header texts of 2007 and later files: the menu name comes first after
// the four unnamed ones, as in earlier releases, so the texts after it (the
// dimension texts, the two GUIDs) keep their places.
TEST(DwgStreams, SampleHeaderTextsKeepTheirPlaces) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* name : kStreamSamples) {
    SCOPED_TRACE(name);
    FramedSample sample = framedSample(name, "AcDb:Header");
    ASSERT_TRUE(sample.readers && sample.readers->ok());
    StreamReaders& rd = *sample.readers;
    rd.data().useStreams(&rd.strings(), &rd.handles());
    HeaderData h;
    fields(rd.data(), h);
    EXPECT_FALSE(rd.failed());
    EXPECT_EQ(h.menuname, ".");
    EXPECT_EQ(h.dimpost, "");
    for (const std::string& guid : {h.fingerprintguid, h.versionguid}) {
      EXPECT_EQ(guid.size(), 38u) << guid;
      EXPECT_EQ(guid.front(), '{') << guid;
    }
  }
}

}  // namespace
