// Round trips through the DXF writer and reader: the demo drawing written
// in every release and read back keeps its entities (within 1e-9), or has
// them converted where the release lacks them; binary DXF the same.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dwgkit/kitcheck/demo_drawing.h"
#include "kit/kit.h"
#include "kit/release_convert.h"
#include "dwgkit/kit/entity_print.h"

namespace {

using namespace kit;

using kittest::expectSame;

// The checks in here do not stop the caller, and the result may be null after a failed read, so
// callers assert it before use. Tests go on comparing or writing db afterwards, which requires
// that writing leaves it unconverted.
std::unique_ptr<Database> roundTrip(Database& db, Release r, FileType type, Status* writeStatus = nullptr) {
  std::string data;
  Status ws = writeData(db, type, r, data);
  EXPECT_TRUE(ws.ok) << ws.message;
  if (writeStatus) *writeStatus = ws;
  std::unique_ptr<Database> back;
  Status rs = readData(data, back);
  EXPECT_TRUE(rs.ok) << rs.message;
  return back;
}

// The parameter pairs the release to write with the text or binary form, so one test body serves
// both forms.
class KitRoundTrip : public ::testing::TestWithParam<std::pair<Release, FileType>> {};

TEST_P(KitRoundTrip, KeepsEveryEntityTheReleaseHas) {
  auto [release, type] = GetParam();
  auto db = kitdemo::makeDemo();
  auto back = roundTrip(*db, release, type);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->release, release);
  // Goes through the blocks of the source, so a lost block or entity fails while an additional
  // block in the copy does not. The layer count below is compared exactly.
  for (const auto& b : db->blocks()) {
    const BlockRecord* other = back->blocks().find(b->name);
    ASSERT_NE(other, nullptr) << b->name;
    expectSame(*b, *other, b->name);
  }
  EXPECT_EQ(back->layers().size(), db->layers().size());
  EXPECT_NE(back->dimStyles().find("BX_DIST"), nullptr);
  EXPECT_EQ(back->dimStyles().find("BX_DIST")->get(DimVar::Dimtxt), 3.5);
  EXPECT_EQ(back->dimStyles().find("BX_DIST")->textStyle, "ISO");
}

// These releases hold every entity kind of the demo drawing; earlier ones convert some and are
// tested with expected counts instead. The two binary runs lie on either side of R2007, where text
// changes from code page bytes to UTF-8.
INSTANTIATE_TEST_SUITE_P(Releases, KitRoundTrip,
                         ::testing::Values(std::pair{Release::R2000, FileType::Dxf},
                                           std::pair{Release::R2004, FileType::Dxf},
                                           std::pair{Release::R2007, FileType::Dxf},
                                           std::pair{Release::R2010, FileType::Dxf},
                                           std::pair{Release::R2013, FileType::Dxf},
                                           std::pair{Release::R2018, FileType::Dxf},
                                           std::pair{Release::R2000, FileType::DxfBinary},
                                           std::pair{Release::R2013, FileType::DxfBinary}));

// Tallies the entities directly in the block by DXF name. Vertices and attributes sit inside their
// parents and are not counted, so a polyline counts once however many vertices a conversion gives
// it.
std::map<std::string, int> countsOf(const BlockRecord& b) {
  std::map<std::string, int> c;
  for (const auto& e : b.entities) ++c[std::string(dxfName(e->kind()))];
  return c;
}

// Older releases: what they have stays, what they lack is converted, and
// every conversion is reported.
TEST(KitRoundTripOlder, ConvertsWhatTheReleaseLacks) {
  struct Case {
    Release release;
    FileType type;
    std::map<std::string, int> modelSpace;
  };
  // Compared with R13 below, the ellipse, two hatches, leader, two splines and MTEXT are gone. In
  // their place stand six more polylines (8 instead of 2) and three more texts (5 instead of 2).
  const std::map<std::string, int> r12 = {{"ARC", 1},   {"CIRCLE", 1}, {"DIMENSION", 7}, {"INSERT", 1},
                                          {"LINE", 1},  {"POINT", 1},  {"POLYLINE", 8},  {"SOLID", 1},
                                          {"TEXT", 5}};
  const std::map<std::string, int> r13 = {{"ARC", 1},    {"CIRCLE", 1}, {"DIMENSION", 7}, {"ELLIPSE", 1},
                                          {"HATCH", 2},  {"INSERT", 1}, {"LEADER", 1},    {"LINE", 1},
                                          {"MTEXT", 1},  {"POINT", 1},  {"POLYLINE", 2},  {"SOLID", 1},
                                          {"SPLINE", 2}, {"TEXT", 2}};
  // R14 differs from R13 in one entity: the lightweight polyline keeps its own kind, where R13 has
  // to write it as a POLYLINE. That splits the two polylines of R13 into one of each.
  std::map<std::string, int> r14 = r13;
  r14["POLYLINE"] = 1;
  r14["LWPOLYLINE"] = 1;
  for (const Case& c : {Case{Release::R12, FileType::Dxf, r12}, Case{Release::R2_5, FileType::Dxf, r12},
                        Case{Release::R10, FileType::DxfBinary, r12}, Case{Release::R13, FileType::Dxf, r13},
                        Case{Release::R14, FileType::Dxf, r14}}) {
    SCOPED_TRACE(std::string(releaseName(c.release)));
    auto db = kitdemo::makeDemo();
    Status ws;
    auto back = roundTrip(*db, c.release, c.type, &ws);
    ASSERT_TRUE(back);
    EXPECT_EQ(countsOf(*back->modelSpace()), c.modelSpace);
    EXPECT_FALSE(ws.notes.empty());
    // Entities the release has keep their values.
    const BlockRecord* door = back->blocks().find("DOOR");
    ASSERT_NE(door, nullptr);
    expectSame(*db->blocks().find("DOOR"), *door, "DOOR");
    // The view of a viewport (extended data in R12) and paper space stay.
    expectSame(*db->paperSpace(), *back->paperSpace(), "paper space");
    // Names longer than 31 characters are cut, and the entities follow.
    EXPECT_EQ(back->layers().find(kitdemo::kLongLayer), nullptr);
    std::string cut = std::string(kitdemo::kLongLayer).substr(0, 31);
    EXPECT_NE(back->layers().find(cut), nullptr);
    int onCut = 0;
    for (const auto& e : back->modelSpace()->entities) onCut += upperName(e->layer) == upperName(cut);
    EXPECT_EQ(onCut, 1);
  }
}

TEST(KitRoundTripOlder, R12SubstitutesFollowTheGeometry) {
  auto db = createDatabase();
  auto el = std::make_unique<Ellipse>();
  // Centre (1, 2) with half axes 4 and, by the ratio 0.5, 2. Each vertex is scaled back to the
  // unit circle below: the point (5, 2) gives x = 1 and y = 0, and (1, 4) gives x = 0 and y = 1.
  el->center = {1, 2, 0};
  el->majorAxis = {4, 0, 0};
  el->ratio = 0.5;
  db->appendEntity(db->modelSpace(), std::move(el));
  auto mt = std::make_unique<MText>();
  // The braces and font code must vanish, the paragraph mark splits the contents into two texts,
  // and the stacked 1^2 becomes 1/2. With the ellipse's polyline that makes three entities.
  mt->contents = "{\\fArial|b1;Top}\\PNext \\S1^2;";
  mt->location = {0, 10, 0};
  mt->height = 3;
  db->appendEntity(db->modelSpace(), std::move(mt));
  auto back = roundTrip(*db, Release::R12, FileType::Dxf);
  ASSERT_TRUE(back);
  auto& ents = back->modelSpace()->entities;
  ASSERT_EQ(ents.size(), 3u);
  auto& pl = static_cast<const Polyline&>(*ents[0]);
  ASSERT_EQ(pl.kind(), EntityKind::Polyline2d);
  EXPECT_TRUE(pl.closed());
  for (const auto& v : pl.vertices) {
    double x = (v->position.x - 1) / 4, y = (v->position.y - 2) / 2;
    EXPECT_NEAR(x * x + y * y, 1.0, 1e-9);
  }
  auto& t1 = static_cast<const Text&>(*ents[1]);
  auto& t2 = static_cast<const Text&>(*ents[2]);
  EXPECT_EQ(t1.text, "Top");
  EXPECT_EQ(t2.text, "Next 1/2");
  EXPECT_NEAR(t1.position.y - t2.position.y, 5.0, 1e-9);
}

// A SHAPE keeps its name and placement in every release; the 3DLINE of the
// releases before R10 is a LINE to the later ones and a 3DLINE again to
// those releases when it leaves the plane.
TEST(KitRoundTripOlder, ShapesAndThreeDLinesAreKept) {
  const std::string src =
      "0\nSECTION\n2\nENTITIES\n"
      "0\n3DLINE\n8\nEDGES\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
      "0\nSHAPE\n8\n0\n10\n7\n20\n8\n30\n0\n40\n2.5\n2\nBOX\n50\n30\n41\n0.75\n51\n15\n"
      "0\nENDSEC\n0\nEOF\n";
  std::unique_ptr<Database> db;
  ASSERT_TRUE(readData(src, db).ok);
  // All releases are written from the same database, newest first, so a change left behind by one
  // write would show in the next.
  for (Release r : {Release::R2018, Release::R2000, Release::R12, Release::R10, Release::R9, Release::R2_6}) {
    SCOPED_TRACE(releaseName(r));
    std::string data;
    ASSERT_TRUE(writeData(*db, FileType::Dxf, r, data).ok);
    // The newlines on both sides make the name match as a whole value line. The line runs from z 3
    // to z 6, so releases before R10 need the 3DLINE form, and the others must not write it.
    EXPECT_EQ(data.find("\n3DLINE\n") != std::string::npos, !atLeast(r, Release::R10));
    std::unique_ptr<Database> back;
    ASSERT_TRUE(readData(data, back).ok);
    const auto& ents = back->modelSpace()->entities;
    ASSERT_EQ(ents.size(), 2u);
    auto* line = dynamic_cast<const Line*>(ents[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layer, "EDGES");
    EXPECT_EQ(line->start, (Vec3{1, 2, 3}));
    EXPECT_EQ(line->end, (Vec3{4, 5, 6}));
    auto* shape = dynamic_cast<const Shape*>(ents[1].get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->name, "BOX");
    EXPECT_EQ(shape->position, (Vec3{7, 8, 0}));
    EXPECT_EQ(shape->size, 2.5);
    // The file gives angles in degrees and the entity holds radians: 30 becomes pi/6, and the
    // oblique angle of 15 becomes pi/12.
    EXPECT_NEAR(shape->rotation, kPi / 6, 1e-12);
    EXPECT_EQ(shape->widthFactor, 0.75);
    EXPECT_NEAR(shape->oblique, kPi / 12, 1e-12);
  }
  // A line in the plane stays a LINE in the older releases.
  auto flat = createDatabase();
  auto l = std::make_unique<Line>();
  l->end = {1, 1, 0};
  flat->appendEntity(flat->modelSpace(), std::move(l));
  std::string data;
  ASSERT_TRUE(writeData(*flat, FileType::Dxf, Release::R9, data).ok);
  EXPECT_EQ(data.find("3DLINE"), std::string::npos);
  // The leading newline matters, since 3DLINE ends in LINE as well.
  EXPECT_NE(data.find("\nLINE\n"), std::string::npos);
}

TEST(KitRoundTripOlder, LeavesOutAndReportsKindsWithoutAForm) {
  // A 3-D solid read from a 2000 file has no form in R12.
  std::string src =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\n3DSOLID\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n"
      "0\nLINE\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  std::unique_ptr<Database> db;
  ASSERT_TRUE(readData(src, db).ok);
  EXPECT_EQ(countsOf(*db->modelSpace()), (std::map<std::string, int>{{"3DSOLID", 1}, {"LINE", 1}}));
  Status ws;
  auto r12 = roundTrip(*db, Release::R12, FileType::Dxf, &ws);
  EXPECT_EQ(countsOf(*r12->modelSpace()), (std::map<std::string, int>{{"LINE", 1}}));
  // Exactly one note: the solid is reported and the line, which R12 has, is not.
  ASSERT_EQ(ws.notes.size(), 1u);
  EXPECT_NE(ws.notes[0].find("3DSOLID left out"), std::string::npos);
  // Written after the R12 copy from the same database, so leaving the solid out there must not
  // have removed it from the source.
  auto r2018 = roundTrip(*db, Release::R2018, FileType::Dxf);
  EXPECT_EQ(countsOf(*r2018->modelSpace()), (std::map<std::string, int>{{"3DSOLID", 1}, {"LINE", 1}}));
}

}  // namespace

namespace {

TEST(KitRoundTripTables, RecordsKeepTheirProperties) {
  using namespace kit;
  for (Release r : {Release::R12, Release::R14, Release::R2000, Release::R2018}) {
    SCOPED_TRACE(std::string(releaseName(r)));
    auto db = kitdemo::makeDemo();
    auto back = roundTrip(*db, r, FileType::Dxf);
    ASSERT_TRUE(back);
    const LayerRecord* walls = back->layers().find("WALLS");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->color, 1);
    EXPECT_EQ(upperName(walls->linetype), "DASHED");
    std::string longName = kitdemo::kLongLayer;
    // Releases before R2000 allow 31 characters in a name, so the layer is looked up under its cut
    // name there and under its full name otherwise.
    if (!atLeast(r, Release::R2000)) longName.resize(31);
    const LayerRecord* frozen = back->layers().find(longName);
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->frozen());
    const LinetypeRecord* dashed = back->linetypes().find("DASHED");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->dashes, (std::vector<double>{5.0, -2.5}));
    // The pattern length adds the sizes of dashes and gaps, a gap being negative: 5 + 2.5 = 7.5,
    // not 2.5.
    EXPECT_EQ(dashed->patternLength(), 7.5);
    EXPECT_EQ(dashed->description, "__ __ __");
    const TextStyleRecord* iso = back->textStyles().find("ISO");
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->fontFile, "isocp.shx");
    const BlockRecord* door = back->blocks().find("DOOR");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->origin, (Vec3{1, 2, 0}));
    EXPECT_NE(back->appIds().find("ODA"), nullptr);
    EXPECT_EQ(back->header().getInt("$MEASUREMENT", 1), 1);
    EXPECT_EQ(back->header().getInt("$TILEMODE"), 1);
  }
}

TEST(KitRoundTripTables, ObjectsOfTheFileStayReachable) {
  using namespace kit;
  auto db = kitdemo::makeDemo();
  auto xr = std::make_unique<PlainObject>();
  xr->name = "XRECORD";
  xr->owner = db->rootDictionary()->handle;
  xr->groups = {{100, "AcDbXrecord"}, {280, "1"}, {1, "kept \xE4"}, {40, "2.5"}};
  // The object gets its handle when it is added, so the dictionary entry can be set only
  // afterwards. Without the entry the object could not be found by name in the copy.
  Handle h = db->addObject(std::move(xr))->handle;
  db->rootDictionary()->set("TRELVIN_DATA", h);
  for (auto type : {FileType::Dxf, FileType::DxfBinary}) {
    auto back = roundTrip(*db, Release::R2018, type);
    ASSERT_TRUE(back);
    Handle found = back->rootDictionary()->find("TRELVIN_DATA");
    EXPECT_EQ(found, h);
    auto* obj = back->openAs<PlainObject>(ObjectId{found});
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name, "XRECORD");
    // Just the four groups set above: the handle and owner that the writer adds must not come back
    // as data of the object.
    ASSERT_EQ(obj->groups.size(), 4u);
    EXPECT_EQ(obj->groups[2].second, "kept \xE4");
    // Compared as a number, since the binary form stores a real and the digits need not come back
    // as the same text.
    EXPECT_EQ(std::stod(obj->groups[3].second), 2.5);
    // Entities keep their handles, and new objects come above them.
    EXPECT_EQ(back->modelSpace()->entities[0]->handle, db->modelSpace()->entities[0]->handle);
  }
}

}  // namespace

namespace {

// The groups of one entity as each form writes them: subclass markers,
// handles and owner from R13 on, optional groups left out at their default.
TEST(KitWriterLayout, EntityGroupsPerForm) {
  using namespace kit;
  auto db = createDatabase();
  auto line = std::make_unique<Line>();
  line->start = {1, 2, 0};
  line->end = {3.5, 0.1, 0};
  line->layer = "WALLS";
  line->color = 1;
  Handle h = db->appendEntity(db->modelSpace(), std::move(line)).handle;
  // Handles appear in the file as upper-case hexadecimal without leading zeros. The 16 digits of a
  // 64-bit value and the terminator fit the 20 bytes.
  auto text = [](Handle v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    return std::string(buf);
  };
  struct Case {
    Release release;
    std::string expected;
  };
  // The text is compared byte for byte: codes padded to three places, the integer to six, and
  // reals with at least one decimal in their short form, 0.1 and 1.0. Each text ends with the code
  // 0 of the next record, so an additional group after the last coordinate would fail.
  const Case cases[] = {
      {Release::R12, "  0\nLINE\n  8\nWALLS\n 62\n     1\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.5\n 21\n0.1\n 31\n0.0\n  0\n"},
      {Release::R2000, "  0\nLINE\n  5\n" + text(h) + "\n330\n" + text(db->modelSpace()->handle) +
                           "\n100\nAcDbEntity\n  8\nWALLS\n 62\n     1\n100\nAcDbLine\n 10\n1.0\n 20\n2.0\n 30\n0.0\n"
                           " 11\n3.5\n 21\n0.1\n 31\n0.0\n  0\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(writeData(*db, FileType::Dxf, c.release, out).ok);
    auto at = out.find("  0\nLINE\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out.substr(at, c.expected.size()), c.expected) << releaseName(c.release);
  }
}

}  // namespace
