// The DXF reader on damaged and unusual input, and the text conversion of
// the releases.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/dxf_groups.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

using namespace kit;

// A LINE on layer L1 from (1.5, 2.5, 0) to (3, 4, 0), each group a code line followed by a value
// line. The geometry test checks these very numbers, and the tolerance cases count it as exactly
// one entity.
const std::string kLine =
    "0\nLINE\n8\nL1\n10\n1.5\n20\n2.5\n30\n0\n11\n3\n21\n4\n31\n0\n";

// Both arguments must consist of whole groups ending in a newline, or the 0 that follows would run
// into their last value. The result ends in the EOF group, six characters with its two newlines,
// which the case without EOF removes by count.
std::string file(const std::string& header, const std::string& entities) {
  std::string s = "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
  s += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  return s;
}

TEST(KitReader, DamagedFilesGiveAClearFailure) {
  struct Case {
    const char* what;
    std::string data;
    const char* message;
  };
  // The case cut inside a section searches for the ENDSEC that EOF follows. The header's own
  // ENDSEC does not match, since another SECTION comes after it, so the cut falls at the end of
  // ENTITIES.
  const std::string good = file("9\n$ACADVER\n1\nAC1009\n", kLine);
  const Case cases[] = {
      {"empty", "", "empty file"},
      {"not a drawing", "hello world\n", "neither a DWG nor a DXF file"},
      {"code not a number", "0\nSECTION\n2\nENTITIES\n0\nLINE\nX8\nL1\n", "line 7: group code expected"},
      {"cut inside a group", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n", "file ends inside a group"},
      {"cut inside a section", good.substr(0, good.find("0\nENDSEC\n0\nEOF")), "file ends inside section ENTITIES"},
      {"no section", "0\nLINE\n8\n0\n", "not a DXF file"},
      {"block without end", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n" + kLine + "0\nENDSEC\n0\nEOF\n", "has no ENDBLK"},
      {"cut binary", std::string(kBinarySentinel) + std::string("\0\0SECTION\0\x02\0ENT", 15), "file ends inside"},
      {"DWG without a reader", "AC1009\0\0\0\0\0\0\0\0\0\0\0\0", "no DWG reader"},
      {"DWG 2004 without its container", "AC1018\0\0\0\0\0\0\0\0\0\0\0\0", "DWG container"},
      {"DWG 2007 without its container", "AC1021\0\0\0\0\0\0\0\0\0\0\0\0", "DWG container"},
      {"DWG 2018 without its container", "AC1032\0\0\0\0\0\0\0\0\0\0\0\0", "DWG container"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Database> db;
    Status st = readData(c.data, db);
    EXPECT_FALSE(st.ok) << c.what;
    EXPECT_NE(st.message.find(c.message), std::string::npos) << c.what << ": " << st.message;
    // A refused file must leave the caller's pointer null, so a half-read drawing cannot be taken
    // for a loaded one.
    EXPECT_EQ(db, nullptr) << c.what;
  }
  std::unique_ptr<Database> db;
  Status st = readFile("/nonexistent/drawing.dxf", db);
  EXPECT_FALSE(st.ok);
  EXPECT_NE(st.message.find("cannot open"), std::string::npos);
}

TEST(KitReader, ToleratesWhatOtherWritersLeave) {
  struct Case {
    const char* what;
    std::string data;
    std::size_t lines;
  };
  // Every case holds one well-formed LINE, so the expected count is 1 throughout. A higher count
  // would mean that the stray vertex became an entity, a lower one that the oddity made the reader
  // lose the line.
  const Case cases[] = {
      {"no header, CR LF lines", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + std::string("0\r\nLINE\r\n8\r\n0\r\n") +
                                     "0\r\nENDSEC\r\n0\r\nEOF\r\n", 1},
      {"bytes after EOF", file("", kLine) + "garbage\nbeyond\n", 1},
      {"no EOF", file("", kLine).substr(0, file("", kLine).size() - 6), 1},
      {"comments", "999\nmade by hand\n" + file("", "999\nhere too\n" + kLine), 1},
      {"vertex without polyline", file("", "0\nVERTEX\n8\n0\n10\n1\n20\n1\n" + kLine), 1},
      {"unknown section", "0\nSECTION\n2\nFUTURE\n1\nx\n0\nENDSEC\n" + file("", kLine), 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Database> db;
    Status st = readData(c.data, db);
    ASSERT_TRUE(st.ok) << c.what << ": " << st.message;
    EXPECT_EQ(db->modelSpace()->entities.size(), c.lines) << c.what;
  }
}

TEST(KitReader, ReadsGeometryPaperSpaceAndSequences) {
  // Group 67 with value 1 sends the circle to paper space, which leaves line, polyline and insert
  // in model space. Group 66 announces that vertices or attributes follow until SEQEND; these
  // belong to their parent and must not be counted as entities of the block.
  std::string ents = kLine;
  ents += "0\nCIRCLE\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n";
  ents += "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n8\n0\n10\n4\n20\n0\n0\nSEQEND\n8\n0\n";
  ents += "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n1\n20\n2\n0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n1\n1\nV\n2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n";
  // BLOCKS stands before HEADER here, so the reader may not depend on the order of these sections.
  std::string data = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n1\n20\n1\n30\n0\n" + kLine +
                     "0\nENDBLK\n8\n0\n0\nENDSEC\n" + file("9\n$ACADVER\n1\nAC1009\n", ents);
  std::unique_ptr<Database> db;
  Status st = readData(data, db);
  ASSERT_TRUE(st.ok) << st.message;
  auto& ms = db->modelSpace()->entities;
  // The entities are taken by position and cast by expected type below, so the count has to hold
  // before they are touched.
  ASSERT_EQ(ms.size(), 3u);
  auto& line = static_cast<const Line&>(*ms[0]);
  EXPECT_EQ(line.layer, "L1");
  EXPECT_EQ(line.start, (Vec3{1.5, 2.5, 0}));
  EXPECT_EQ(line.end, (Vec3{3, 4, 0}));
  auto& pl = static_cast<const Polyline&>(*ms[1]);
  ASSERT_EQ(pl.vertices.size(), 2u);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 makes the segment from (0, 0) to
  // (4, 0) a half circle.
  EXPECT_EQ(pl.vertices[0]->bulge, 1.0);
  EXPECT_TRUE(pl.closed());
  auto& ref = static_cast<const BlockReference&>(*ms[2]);
  ASSERT_EQ(ref.attributes.size(), 1u);
  EXPECT_EQ(ref.attributes[0]->tag, "TAG");
  // The attribute hangs on the insert rather than in a block's entity list, yet its owner block is
  // the one holding the insert.
  EXPECT_EQ(db->ownerBlock(*ref.attributes[0]), db->modelSpace());
  ASSERT_EQ(db->paperSpace()->entities.size(), 1u);
  EXPECT_EQ(db->paperSpace()->entities[0]->kind(), EntityKind::Circle);
  // The file names the block B; finding it as b shows that lookup ignores case.
  const BlockRecord* b = db->blocks().find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->origin, (Vec3{1, 1, 0}));
  EXPECT_EQ(b->entities.size(), 1u);
}

TEST(KitReader, TextsBecomeLatin1) {
  struct Case {
    const char* acadver;
    std::string raw;
    std::string latin1;
  };
  // From AC1021 on the bytes are UTF-8, before that code page bytes. C3 9F decodes to U+00DF,
  // which fits Latin-1 as the single byte DF. Byte 80 in code page 1252 is the euro sign U+20AC,
  // which does not fit and becomes an escape, while 81 has no character there and stays as it is.
  const Case cases[] = {
      {"AC1021", "Ma\xC3\x9F \xC3\x84", "Ma\xDF \xC4"},        // UTF-8
      {"AC1021", "\\U+00E9t\\U+00E9", "\xE9t\xE9"},            // escapes
      {"AC1021", "\xE2\x82\xAC 5", "\\U+20AC 5"},              // beyond Latin-1: kept as escape
      {"AC1018", "Ma\xDF", "Ma\xDF"},                          // code page bytes
      {"AC1018", "\\U+00C4\\U+2300", "\xC4\\U+2300"},
      {"AC1018", "\x80 \x81", "\\U+20AC \x81"},                 // code page 1252 beyond Latin-1
      {"AC1032", "bad \xC3 seq", "bad \xC3 seq"},              // malformed UTF-8 kept byte by byte
  };
  for (const auto& c : cases) {
    std::string ents = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + c.raw + "\n";
    std::unique_ptr<Database> db;
    ASSERT_TRUE(readData(file(std::string("9\n$ACADVER\n1\n") + c.acadver + "\n", ents), db).ok);
    EXPECT_EQ(static_cast<const Text&>(*db->modelSpace()->entities[0]).text, c.latin1) << c.raw;
  }
}

TEST(KitTextCodec, EncodesForTheRelease) {
  EXPECT_EQ(encodeText("Ma\xDF", Release::R2007), "Ma\xC3\x9F");
  EXPECT_EQ(encodeText("Ma\xDF", Release::R2004), "Ma\xDF");
  // Byte 80 in the Latin-1 text means U+0080. Written raw it would read back as the euro sign of
  // code page 1252, hence the escape.
  EXPECT_EQ(encodeText("a\x80z", Release::R2004), "a\\U+0080z");
  // A DXF value takes one line, so a newline left in the text would make the rest be read as a
  // group code.
  EXPECT_EQ(encodeText("two\nlines", Release::R12), "two lines");
  EXPECT_EQ(decodeText(encodeText("\xC0\xFF", Release::R2018), true), "\xC0\xFF");
}

TEST(KitReader, ReadsEverySampleDrawing) {
  TRELVIN_REQUIRE_SAMPLES();
  int files = 0;
  for (const auto& dir : {"dxf/r12", "dxf/later"}) {
    auto folder = testsupport::samples_dir() / dir;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
      std::unique_ptr<Database> db;
      Status st = readFile(f.path().string(), db);
      EXPECT_TRUE(st.ok) << f.path() << ": " << st.message;
      // Counted before the result is looked at, so refused files count too. The final check fails
      // if no file was found at all; one missing folder alone is skipped.
      ++files;
      if (!st.ok) continue;
      // What was read writes again in the release it came from.
      std::string out;
      EXPECT_TRUE(writeData(*db, FileType::Dxf, db->release, out).ok) << f.path();
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace

namespace {

// Damaged copies of a real drawing (cut at many places, single bytes
// changed) are read without a crash: either loaded or refused with a message.
TEST(KitReader, SurvivesDamagedCopies) {
  auto db = kit::createDatabase();
  auto line = std::make_unique<kit::Line>();
  line->end = {1, 2, 3};
  db->appendEntity(db->modelSpace(), std::move(line));
  auto h = std::make_unique<kit::Hatch>();
  kit::HatchLoop loop;
  kit::HatchEdge e;
  e.type = kit::HatchEdge::SplineEdge;
  // Eight knots suit four control points of a cubic curve (4 + 3 + 1). The spline edge and the
  // spline below give the damage counted lists to hit, where a changed count no longer matches
  // what follows.
  e.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  e.controlPoints = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  loop.edges = {e};
  h->loops.push_back(loop);
  db->appendEntity(db->modelSpace(), std::move(h));
  auto sp = std::make_unique<kit::Spline>();
  sp->controlPoints = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  sp->knots = {0, 0, 0, 0, 1, 1, 1, 1};
  db->appendEntity(db->modelSpace(), std::move(sp));
  for (auto type : {kit::FileType::Dxf, kit::FileType::DxfBinary}) {
    std::string data;
    ASSERT_TRUE(kit::writeData(*db, type, kit::Release::R2000, data).ok);
    // The fixed seed makes each run damage the same places, so a failure can be repeated. The low
    // bits of such a generator have short periods, which is why they are shifted out.
    unsigned seed = 12345;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    for (int i = 0; i < 150; ++i) {
      // The remainder stays below the full size, so at least the last byte is missing; a length of
      // zero is possible too.
      std::string copy = data.substr(0, rnd() % data.size());
      std::unique_ptr<kit::Database> out;
      kit::Status st = kit::readData(copy, out);
      EXPECT_TRUE(st.ok || !st.message.empty());
      std::string bent = data;
      for (int k = 0; k < 3; ++k) bent[rnd() % bent.size()] = static_cast<char>(rnd() & 0xFF);
      st = kit::readData(bent, out);
      if (st.ok) {
        // Whatever was loaded writes again in an older release.
        std::string again;
        EXPECT_TRUE(kit::writeData(*out, kit::FileType::Dxf, kit::Release::R12, again).ok);
      } else {
        EXPECT_FALSE(st.message.empty());
      }
    }
  }
}

}  // namespace
