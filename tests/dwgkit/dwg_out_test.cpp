// The drawing writer: modes by release, block names, the geometry builders'
// edge cases and the save in both file types.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "dwg_test_util.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "kit/database.h"
#include "kit/kit.h"
#include "outbound/dpe_ausgabe.h"

namespace {

using DwgOutTest = dwgtest::WriterTest;

// The modes are worked out when resetModes or a setter runs, not when they are read, so each case
// sets the release first and resets afterwards.
TEST_F(DwgOutTest, AutomaticModesFollowTheReleaseWhenSet) {
  struct Case {
    int release;
    short ellipse, spline, leader, dimension, hatch;
  };
  // Each row gives the release and the automatic mode per entity kind. The kinds switch from 1 to
  // 0 at different releases: dimensions between 9 and 16, ellipses, splines and leaders between 16
  // and 19, hatches between 19 and 21.
  const Case cases[] = {{9, 1, 1, 1, 1, 1}, {16, 1, 1, 1, 0, 1}, {19, 0, 0, 0, 0, 1}, {21, 0, 0, 0, 0, 0},
                        {31, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    DwgBase::outputVersion() = c.release;
    DwgOut::resetModes();
    EXPECT_EQ(DwgOut::ellipseMode(), c.ellipse) << c.release;
    EXPECT_EQ(DwgOut::splineMode(), c.spline) << c.release;
    EXPECT_EQ(DwgOut::leaderMode(), c.leader) << c.release;
    EXPECT_EQ(DwgOut::dimensionMode(), c.dimension) << c.release;
    EXPECT_EQ(DwgOut::hatchMode(), c.hatch) << c.release;
  }
  // Given values stay; 0 and others select the automatic one; a later
  // release changes nothing until a setter runs.
  DwgOut::setEllipseMode(2);
  // The release is still 31 from the last case, so the unknown value 7 resolves to 0 here. Under
  // release 16 the automatic spline mode would be 1, so the 0 read back below shows that the
  // choice was made in the setter.
  DwgOut::setSplineMode(7);
  DwgBase::outputVersion() = 16;
  EXPECT_EQ(DwgOut::ellipseMode(), 2);
  EXPECT_EQ(DwgOut::splineMode(), 0);
}

TEST_F(DwgOutTest, BlockNamesAndCounters) {
  kit::ObjectId out;
  struct Case {
    int release;
    const char* name;
    const char* expected;
  };
  // Order matters, because the suffix counter runs on through the cases. Names that start with an
  // asterisk keep their spelling and use up no number, which is why the fifth case gets 2. For
  // release 21 the 40 characters are cut so that 29 of them and the suffix make 31.
  const Case cases[] = {{23, "Door-1", "DOOR-1_0"},
                        {23, "Door-1", "DOOR-1_1"},
                        {23, "*X3", "*X3"},
                        {23, "*d12", "*d12"},
                        {21, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012_2"}};
  for (const Case& c : cases) {
    DwgBase::outputVersion() = c.release;
    const kit::ObjectId id = DwgOut::createBlock(c.name, &out);
    ASSERT_FALSE(id.isNull()) << c.name;
    EXPECT_EQ(id, out);
    EXPECT_EQ(DwgOut::database()->openAs<kit::BlockRecord>(id)->name, c.expected);
  }
  // Hatch and dimension blocks count separately: two hatch numbers are taken, yet the first
  // dimension number is still 0.
  EXPECT_EQ(DwgOut::nextHatchBlockNumber(), 0);
  EXPECT_EQ(DwgOut::nextHatchBlockNumber(), 1);
  EXPECT_EQ(DwgOut::nextDimBlockNumber(), 0);
}

TEST_F(DwgOutTest, InsertMirroredInX) {
  kit::ObjectId block = DwgOut::createBlock("Part", nullptr);
  IGES_SBFG ref;
  // The insert names its block by handle only; the writer has to find the record behind it, and
  // PART_0 shows that it did.
  ref.kit_id = block.handle;
  ref.scale = 2.0;
  ref.rotation = 0.5;
  ref.int1 = 2;  // mirror kind, as the symbol fetcher fills it
  ref.pnkt = PUNKT(1, 2, 3);
  ASSERT_EQ(DwgOut::createInsert(ref), 0);
  const auto& r = last<kit::BlockReference>();
  EXPECT_EQ(r.block, "PART_0");
  // The mirror turns the sign of the x scale only, and z stays 1 whatever the scale is. The angle
  // is reflected with it, so 0.5 becomes pi - 0.5.
  EXPECT_EQ(r.scale, kit::Vec3(-2, 2, 1));
  EXPECT_DOUBLE_EQ(r.rotation, kit::kPi - 0.5);
}

TEST_F(DwgOutTest, ArcsAndCircles) {
  struct Case {
    double a1, a2;  // angles of start and end on a circle of radius 2
    double start, end;
  };
  // A negative angle is raised by a full turn, and the end is raised again if it would lie before
  // the start. So -0.5 to 0.5 becomes 2 pi - 0.5 to 2 pi + 0.5, while 3.0 to -3.0 gives an end of
  // about 3.283, which already lies after the start.
  const Case cases[] = {{-0.5, 0.5, 2 * kit::kPi - 0.5, 2 * kit::kPi + 0.5}, {3.0, -3.0, 3.0, 2 * kit::kPi - 3.0},
                        {0.0, kit::kPi / 2, 0.0, kit::kPi / 2}};
  for (const Case& c : cases) {
    // Only the three points are filled in, so the radius of 2 has to come from their distance.
    IGES_KRBG k;
    k.krbg.mitt = PUNKT(1, 1, 4);
    k.krbg.anfg = PUNKT(1 + 2 * std::cos(c.a1), 1 + 2 * std::sin(c.a1), 4);
    k.krbg.ende = PUNKT(1 + 2 * std::cos(c.a2), 1 + 2 * std::sin(c.a2), 4);
    ASSERT_EQ(DwgOut::createArc(k), 0);
    const auto& a = last<kit::Arc>();
    EXPECT_NEAR(a.startAngle, c.start, 1e-9) << c.a1;
    EXPECT_NEAR(a.endAngle, c.end, 1e-9) << c.a1;
    EXPECT_NEAR(a.radius, 2.0, 1e-12);
    EXPECT_EQ(a.center.z, 4.0);
  }
  // Start on end: a full circle of the centre-to-start distance, whatever
  // radius the record stores.
  IGES_KRBG k;
  k.krbg.mitt = PUNKT(0, 0, 0);
  k.krbg.anfg = k.krbg.ende = PUNKT(3, 4, 0);
  k.krbg.radius_wert = 9.0;
  ASSERT_EQ(DwgOut::createArc(k), 0);
  EXPECT_DOUBLE_EQ(last<kit::Circle>().radius, 5.0);
}

TEST_F(DwgOutTest, PointsFlatLinesKeepZAndCopiousReadings) {
  IGES_PNKT p;
  p.pnkt = PUNKT(1, 2, 7);
  ASSERT_EQ(DwgOut::createPoint(p), 0);
  EXPECT_EQ(last<kit::Point>().position, kit::Vec3(1, 2, 0));
  IGES_LINE l;
  l.line.anfg = PUNKT(0, 0, 5);
  l.line.ende = PUNKT(1, 0, 6);
  ASSERT_EQ(DwgOut::createLine(l), 0);
  // Unlike the point above, whose z of 7 was dropped to 0, a line keeps the z of its ends.
  EXPECT_EQ(last<kit::Line>().end, kit::Vec3(1, 0, 6));

  struct Case {
    int (*builder)(IGES_COPD&);
    int points;
    std::vector<double> startX;  // x of each line's start (point i has x = i)
  };
  // The readings differ in where a line may start. Witness lines skip point 0 and then take pairs,
  // so with 4 points the last one has no partner. A polyline starts a line at each point but the
  // last. Segments take pairs from point 0, and the fifth point is left over.
  const Case cases[] = {{DwgOut::createWitnessLines, 5, {1, 3}},
                        {DwgOut::createWitnessLines, 4, {1}},
                        {DwgOut::createPolylineLines, 4, {0, 1, 2}},
                        {DwgOut::createSegmentLines, 5, {0, 2}}};
  for (const Case& c : cases) {
    IGES_COPD d;
    for (int i = 0; i < c.points; ++i) d.pnkt.emplace_back(i, 0, 0);
    // Model space keeps the lines of the earlier cases, so only the entities from this index on
    // belong to the case.
    const std::size_t before = count();
    ASSERT_EQ(c.builder(d), 0);
    std::vector<double> xs;
    for (std::size_t i = before; i < count(); ++i)
      xs.push_back(dynamic_cast<const kit::Line&>(*model().entities[i]).start.x);
    EXPECT_EQ(xs, c.startX) << c.points;
  }
}

TEST_F(DwgOutTest, EllipsesAndTheirSubstitute) {
  IGES_ELBG e;
  e.elbg.mitt = PUNKT(10, 5, 0);
  e.elbg.h_achse = 2;
  e.elbg.n_achse = 4;  // the larger one becomes the major axis
  e.elbg.winkel = 0.0;
  // Start and end coincide, which means the whole ellipse: the parameters run from 0 to 2 pi and
  // do not start at the parameter of this point.
  e.elbg.anfg = e.elbg.ende = PUNKT(12, 5, 0);
  ASSERT_EQ(DwgOut::createConic(e), 0);
  const auto& el = last<kit::Ellipse>();
  // With a rotation of 0 the longer n_achse lies along y, so the major axis is (0, 4) and the
  // ratio is 2 / 4.
  EXPECT_NEAR(el.majorAxis.x, 0.0, 1e-12);
  EXPECT_NEAR(el.majorAxis.y, 4.0, 1e-12);
  EXPECT_DOUBLE_EQ(el.ratio, 0.5);
  EXPECT_DOUBLE_EQ(el.startParam, 0.0);
  EXPECT_DOUBLE_EQ(el.endParam, 2 * kit::kPi);
  // A point beyond the auxiliary circle counts as on the major axis.
  EXPECT_DOUBLE_EQ(DwgOut::ellipseParameter(PUNKT(5, 0, 0), 4, 0), 0.0);
  EXPECT_NEAR(DwgOut::ellipseParameter(PUNKT(0, 1, 0), 4, 0), kit::kPi / 2, 1e-12);
  // A conic without an axis is refused.
  IGES_ELBG flat = e;
  // The rest is copied from the conic accepted above, so the zero axis alone causes the refusal.
  flat.elbg.h_achse = 0;
  EXPECT_EQ(DwgOut::createConic(flat), -1);

  // The result code tells the caller what became of the conic: 0 for a true ellipse, -88 for the
  // closed polyline that replaces it in mode 1, and -99 in mode 2.
  DwgOut::setEllipseMode(1);
  const std::size_t before = count();
  ASSERT_EQ(DwgOut::createConic(e), -88);
  ASSERT_EQ(count(), before + 1);
  const auto& poly = last<kit::Polyline>();
  EXPECT_TRUE(poly.closed());
  EXPECT_GT(poly.vertices.size(), 2u);
  DwgOut::setEllipseMode(2);
  EXPECT_EQ(DwgOut::createConic(e), -99);
}

TEST_F(DwgOutTest, TextsOneLinePerString) {
  IGES_TEXT t;
  t.add_string("first", "", PUNKT(1, 2, 0), 2.5, 0.25, 0, 0, 0);
  t.add_string("zweite \xe4", "", PUNKT(1, 0, 0), 3.0, 0.0, 0, 0, 0);
  ASSERT_EQ(DwgOut::createText(t), 0);
  const auto& es = model().entities;
  ASSERT_EQ(es.size(), 2u);
  const auto& a = dynamic_cast<const kit::Text&>(*es[0]);
  const auto& b = dynamic_cast<const kit::Text&>(*es[1]);
  EXPECT_EQ(a.text, "first");
  EXPECT_DOUBLE_EQ(a.rotation, 0.25);
  EXPECT_EQ(a.position, kit::Vec3(1, 2, 0));
  EXPECT_EQ(b.text, "zweite \xe4");
  EXPECT_DOUBLE_EQ(b.widthFactor, 0.66);
  // The height of the last string remains. The fixture had set 3.5, so the 3.0 can only come from
  // this text.
  EXPECT_DOUBLE_EQ(DwgOut::lastTextHeight(), 3.0);
}

TEST_F(DwgOutTest, SaveAsDxfAndAsDwgOfAWrittenAndAnUnwrittenRelease) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("dwg_out_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The audit file takes its place and name from this one: run.pro leads to run_audit.txt beside
  // it.
  DTEI_NAME_STRC.prot.name = (dir / "run.pro").string();
  IGES_LINE l;
  l.line.ende = PUNKT(1, 1, 0);
  DwgOut::createLine(l);

  struct Case {
    int type, release;
    int result;
    bool file;
  };
  // Type 1 saves DXF and type 0 saves DWG. Release 33 has no DWG writer, so that save must return
  // -1 and leave no file behind.
  const Case cases[] = {{1, 16, 0, true}, {1, 23, 0, true}, {1, 31, 0, true}, {0, 23, 0, true}, {0, 25, 0, true}, {0, 31, 0, true}, {0, 33, -1, false}};
  for (const Case& c : cases) {
    DwgBase::outputType() = c.type;
    DwgBase::outputVersion() = c.release;
    const auto path = dir / ("out" + std::to_string(c.type) + "_" + std::to_string(c.release));
    // Cleared before each save, since the checks below search the joined text and would otherwise
    // find the messages of an earlier case.
    dwgtest::messages().clear();
    EXPECT_EQ(DwgOut::saveFile(path.string().c_str()), c.result) << c.release;
    EXPECT_EQ(std::filesystem::exists(path), c.file) << c.release;
    EXPECT_TRUE(std::filesystem::exists(dir / "run_audit.txt"));
    const std::string all = dwgtest::joined();
    EXPECT_NE(all.find("Writing file"), std::string::npos) << all;
    // Both comparisons work in two directions: the finishing message must appear with result 0 and
    // be absent otherwise, and the failure message the reverse.
    EXPECT_EQ(all.find("Writing file finished") != std::string::npos, c.result == 0) << all;
    EXPECT_EQ(all.find("could not be written") != std::string::npos, c.result != 0) << all;
    if (c.file) {
      std::unique_ptr<kit::Database> back;
      ASSERT_TRUE(kit::readFile(path.string(), back)) << c.release;
      // The same drawing is saved again and again, so a single entity also shows that saving adds
      // nothing to model space.
      EXPECT_EQ(back->modelSpace()->entities.size(), 1u);
    }
  }
  // The name is global state and points into the directory about to be removed, so it must not
  // outlive the test.
  DTEI_NAME_STRC.prot.name.clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
