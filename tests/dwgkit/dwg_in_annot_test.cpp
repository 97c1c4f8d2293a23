// Dimensions and hatches of a read drawing: drawings built through the kit,
// written as DXF and read back; the rows, their kind parts and fills, their
// links, and what is left out with its message and statistics entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "dwg_in_fixture.h"
#include "dwg_test_util.h"
#include "dwgkit/dwg_in.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_statistik.h"
#include "kit/kit.h"
#include "qxl/ses_globals.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.141592653589793;

// A test builds a drawing in db_ with these helpers, then read() turns it into the global row
// table, which the static helpers inspect. Rows count from 1 and follow the order of the drawing,
// each parent ahead of its parts, so a test can work out row numbers from what it added.
class DwgInAnnotTest : public dwgtest::ReaderTest {
 protected:
  // The database owns the new dimension, and the reference lets the test set its points
  // afterwards. The type is the DXF kind number: 0 rotated, 1 aligned, 2 angular between two
  // lines, 3 diametric, 4 radial, 5 angular by three points, 6 ordinate.
  kit::Dimension& dimension(int type, const char* blockName = "") {
    auto d = std::make_unique<kit::Dimension>(type);
    d->block = blockName;
    return add(db_->modelSpace(), std::move(d));
  }
  kit::Hatch& hatch(kit::BlockRecord* into = nullptr) {
    return add(into ? into : db_->modelSpace(), std::make_unique<kit::Hatch>());
  }
  // Bulge i belongs to the segment from vertex i to the next one, the last segment leading back to
  // the first vertex. Without bulges the segments are straight.
  static kit::HatchLoop polylineLoop(std::vector<kit::Vec3> vertices, std::vector<double> bulges = {}) {
    kit::HatchLoop loop;
    // The flag tells the reader to use the vertices; a loop without it is described by its edges.
    loop.flags = kit::HatchLoop::PolylineLoop;
    loop.vertices = std::move(vertices);
    loop.bulges = std::move(bulges);
    return loop;
  }
  static kit::HatchEdge lineEdge(kit::Vec3 a, kit::Vec3 b) {
    kit::HatchEdge e;
    e.type = kit::HatchEdge::LineEdge;
    e.start = a;
    e.end = b;
    return e;
  }
  // Types of the rows before the layer rows.
  static std::vector<int> entityTypes() {
    std::vector<int> t;
    // The scan ends at the first layer row, type 8888, because the layer rows follow the entities.
    for (int r = 1; r <= IGES_ELEM_ANZ && row(r).iges_type != 8888; ++r) t.push_back(row(r).iges_type);
    return t;
  }
  template <class T>
  static T& rec(int r) {
    // The cast gives null when the row holds another kind of record. ASSERT macros cannot be used
    // in a function that returns a value, so the row number is reported with EXPECT before the
    // record is used.
    T* p = igs_recd_as<T>(row(r).elem.get());
    EXPECT_NE(p, nullptr) << "row " << r;
    return *p;
  }
  static IGES_MASS& mass(int r) { return rec<IGES_MASS>(r); }
  static int ignoredOf(int type) {
    // Walks the sibling chain of the statistics tree. A missing tree and a type that was not met
    // both give 0. Tests that expect a rise compare with the value before the read, so earlier
    // counts do not disturb them.
    for (ELEM_BAUM* n = STATISTIK.elem_baum ? sta160_erst_elem(STATISTIK.elem_baum) : nullptr; n; n = n->rechts)
      if (n->type == type) return n->ignr;
    return 0;
  }
  static void expectPoint(const PUNKT& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
  }
};

TEST_F(DwgInAnnotTest, EachDimensionKindFillsItsRowAndKindPart) {
  auto& rotated = dimension(0);
  // The height of 3 is there to be dropped: the same points are expected with z = 0 in the row.
  rotated.p13 = {0, 0, 3};
  rotated.p14 = {10, 0, 3};
  rotated.defPoint = {5, 5, 3};
  rotated.rotation = kPi / 6;
  rotated.text = "<> mm";
  rotated.color = 3;
  auto& aligned = dimension(1);
  aligned.p13 = {0, 0};
  aligned.p14 = {0, -5};
  auto& diametric = dimension(3);
  // The two points are opposite ends of the diameter. The centre is not stored and comes out as
  // their midpoint, (0, 0).
  diametric.p15 = {-5, 0};
  diametric.defPoint = {5, 0};
  diametric.leaderLength = 2;
  auto& radial = dimension(4);
  // For a radial dimension this point is the centre, and p15 is the point on the curve.
  radial.defPoint = {1, 2, 0};
  radial.p15 = {4, 2, 0};
  radial.leaderLength = 1.5;
  // Two lines along y = 10 and x = 10: they meet at (10, 10), which no point stores.
  auto& twoLine = dimension(2);
  // p13 and p14 span the first line, p15 and defPoint the second; p16 is a point on the dimension
  // arc.
  twoLine.p13 = {0, 10};
  twoLine.p14 = {5, 10};
  twoLine.p15 = {10, 0};
  twoLine.defPoint = {10, 5};
  twoLine.p16 = {7, 7};
  auto& threePoint = dimension(5);
  threePoint.p15 = {1, 1};
  threePoint.p13 = {5, 1};
  threePoint.p14 = {1, 5};
  threePoint.defPoint = {4, 5};
  auto& ordinate = dimension(6);
  ordinate.defPoint = {0, 0};
  ordinate.p13 = {3, 4};
  ordinate.p14 = {3, 8};
  ASSERT_EQ(read(), 0);

  // IGES has one type for linear dimensions, 216, and one for angular ones, 202. Rotated and
  // aligned rows are therefore told apart by the aligned flag of their kind part.
  EXPECT_EQ(entityTypes(), (std::vector<int>{216, 216, 206, 222, 202, 202, 218}));
  {
    IGES_MASS& m = mass(1);
    EXPECT_EQ(m.kind, 216);
    EXPECT_EQ(m.text, "<> mm");
    EXPECT_EQ(m.terms.dflt_colour, attr(1).farb_numm);
    EXPECT_LT(m.style_index, 0);
    IGES_ABMA* a = m.abma();
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->angle, kPi / 6, 1e-9);
    EXPECT_EQ(a->aligned, 0);
    expectPoint(a->p1, 0, 0, 0, "p1 flat");
    expectPoint(a->p2, 10, 0, 0, "p2 flat");
    expectPoint(a->mp, 5, 5, 0, "mp flat");
  }
  ASSERT_NE(mass(2).abma(), nullptr);
  // From (0, 0) to (0, -5) the direction is -90 degrees, which is stored as 270 degrees, not as a
  // negative angle.
  EXPECT_NEAR(mass(2).abma()->angle, 3 * kPi / 2, 1e-9);
  EXPECT_EQ(mass(2).abma()->aligned, 1);
  // An empty text means that the drawing gives no override. The "<>" in the first dimension stays
  // as it is and is not replaced by the measured value.
  EXPECT_TRUE(mass(2).text.empty());
  ASSERT_NE(mass(3).duma(), nullptr);
  expectPoint(mass(3).duma()->mitt, 0, 0, 0, "diametric centre");
  // The angle runs from p15 towards defPoint; the opposite direction would give pi.
  EXPECT_NEAR(mass(3).duma()->angle, 0, 1e-12);
  EXPECT_DOUBLE_EQ(mass(3).duma()->leader_length, 2);
  ASSERT_NE(mass(4).rama(), nullptr);
  expectPoint(mass(4).rama()->mitt, 1, 2, 0, "radial centre");
  expectPoint(mass(4).rama()->pick, 4, 2, 0, "radial pick");
  EXPECT_DOUBLE_EQ(mass(4).rama()->leader_length, 1.5);
  {
    IGES_WIMA* w = mass(5).wima();
    ASSERT_NE(w, nullptr);
    expectPoint(w->vert, 10, 10, 0, "2-line vertex");
    expectPoint(w->ba, 5, 10, 0, "end of the first line");
    expectPoint(w->be, 10, 5, 0, "end of the second line");
    // The radius is the distance from the computed vertex (10, 10) to the arc point (7, 7), about
    // 4.243.
    EXPECT_NEAR(w->rads, std::hypot(3, 3), 1e-9);
  }
  {
    IGES_WIMA* w = mass(6).wima();
    ASSERT_NE(w, nullptr);
    expectPoint(w->vert, 1, 1, 0, "3-point centre");
    expectPoint(w->mp, 4, 5, 0, "arc point");
    // From the centre (1, 1) to the arc point (4, 5) the steps are 3 and 4, so the radius is 5.
    EXPECT_NEAR(w->rads, 5, 1e-9);
  }
  ASSERT_NE(mass(7).koma(), nullptr);
  expectPoint(mass(7).koma()->p2, 3, 4, 0, "defining point");
  expectPoint(mass(7).koma()->p3, 3, 8, 0, "leader end");
  // No block: each dimension is its own row only, and that is reported once.
  EXPECT_NE(dwgtest::joined().find("Dimension blocks not found, dimensions without their graphics: (no name) (7)"),
            std::string::npos)
      << dwgtest::joined();
  // A dimension without a block still has its row, so it does not count as ignored.
  EXPECT_EQ(ignoredOf(6057), 0);
}

TEST_F(DwgInAnnotTest, TwoLineAngularArmOnTheVertexGivesWayToTheLinesOtherEnd) {
  // Both lines end at their meeting point (0, 0).
  auto& d = dimension(2);
  // p14 and defPoint, normally taken as the ends of the arms, both lie on the vertex here. An arm
  // of no length has no direction, so p13 and p15 take their places.
  d.p13 = {0, 10}, d.p14 = {0, 0}, d.p15 = {10, 0}, d.defPoint = {0, 0}, d.p16 = {3, 3};
  ASSERT_EQ(read(), 0);
  IGES_WIMA* w = mass(1).wima();
  ASSERT_NE(w, nullptr);
  expectPoint(w->vert, 0, 0, 0, "vertex");
  expectPoint(w->ba, 0, 10, 0, "first arm");
  expectPoint(w->be, 10, 0, 0, "second arm");
}

TEST_F(DwgInAnnotTest, BlockRowsGoUnderTheDimensionRowAndTheCountingPassCountsOneMore) {
  kit::BlockRecord* blk = block("*D1");
  line(blk, 0, 0, 10, 0);
  // This line has its colour by block, so it can get a colour just from the dimension that shows
  // the block.
  line(blk, 0, 0, 0, 5, "0", kit::kColorByBlock);
  auto& d = dimension(0, "*D1");
  d.p14 = {10, 0};
  d.color = 4;
  line(db_->modelSpace(), 0, 20, 5, 20);
  const std::int64_t counted = DwgIn::CountItems(*db_);
  ASSERT_EQ(read(), 0);
  // One dimension, two lines of its block and the separate line make 4 rows; the count taken
  // beforehand is 5.
  EXPECT_EQ(entityTypes(), (std::vector<int>{216, 110, 110, 110}));
  EXPECT_EQ(counted, 5);  // the definition row the dimension's block does not get
  EXPECT_EQ(sons(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(attr(2).status.subordinate, 1);
  EXPECT_EQ(attr(3).farb_numm, attr(1).farb_numm);  // by block: the dimension's colour
  // The line in model space does not belong to the dimension and stays independent.
  EXPECT_EQ(attr(4).status.subordinate, 0);
  EXPECT_EQ(row(4).vatr_list, nullptr);
  EXPECT_EQ(mass(1).block_name, "*D1");
}

TEST_F(DwgInAnnotTest, TextsInADimensionBlockAboveTenFollowTheViewportScale) {
  kit::BlockRecord* paper = db_->paperSpace();
  auto viewport = [&](int number, double height, double viewHeight) {
    auto v = std::make_unique<kit::Viewport>();
    v->number = number;
    v->center = {100, 100};
    v->width = v->height = height;
    v->viewHeight = viewHeight;
    add(paper, std::move(v));
  };
  // Two viewports are added, but the rows below hold a single view, type 410: number 1 stands for
  // the sheet itself and makes none.
  viewport(1, 200, 200);
  viewport(2, 100, 200);  // scale 0.5
  kit::BlockRecord* blk = block("*D2");
  // The heights lie on both sides of the limit. 12 is above 10 and is multiplied by 0.5 to give 6;
  // 10 is not above it and stays. The text outside the block keeps its 12, so height alone does
  // not bring on the scaling.
  for (double h : {12.0, 10.0}) {
    auto t = std::make_unique<kit::Text>();
    t->text = "12.5";
    t->height = h;
    add(blk, std::move(t));
  }
  auto d = std::make_unique<kit::Dimension>(0);
  d->block = "*D2";
  d->p14 = {10, 0};
  add(paper, std::move(d));
  auto outside = std::make_unique<kit::Text>();
  outside->text = "A";
  outside->height = 12;
  add(paper, std::move(outside));
  ASSERT_EQ(read(), 0);
  // (then the definition row of the empty model space)
  ASSERT_EQ(entityTypes(), (std::vector<int>{404, 410, 216, 212, 212, 212, 308}));
  EXPECT_EQ(sons(1), (std::vector<int>{3, 6}));  // the dimension belongs to the drawing, its texts to it
  EXPECT_EQ(sons(3), (std::vector<int>{4, 5}));
  EXPECT_DOUBLE_EQ(rec<IGES_TEXT>(4).strings[0].rahm_hoeh, 6.0);
  EXPECT_DOUBLE_EQ(rec<IGES_TEXT>(5).strings[0].rahm_hoeh, 10.0);
  EXPECT_DOUBLE_EQ(rec<IGES_TEXT>(6).strings[0].rahm_hoeh, 12.0);
}

// An arc-length dimension (kept by the kit with its groups) and a 2-line
// angular one whose lines are parallel make no dimension row: the graphics
// of their blocks stay, under a definition row in their place, and both
// passes count the same rows.
TEST_F(DwgInAnnotTest, DimensionsWithoutARowKeepTheirBlockGraphics) {
  kit::BlockRecord* arcBlock = block("*D5");
  line(arcBlock, 0, 0, 10, 0);
  line(arcBlock, 10, 0, 10, 5);
  auto arcLength = std::make_unique<kit::GenericEntity>("ARC_DIMENSION");
  // The entity is held as raw groups, so the block name has to be found in group 2. It becomes the
  // name of the definition row that holds the two lines.
  arcLength->groups = {{100, "AcDbDimension"}, {2, "*D5"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "5"}};
  add(db_->modelSpace(), std::move(arcLength));
  kit::BlockRecord* angBlock = block("*D6");
  line(angBlock, 0, 0, 0, 1);
  auto& parallel = dimension(2, "*D6");
  // The lines run along y = 0 and y = 5 and do not meet, so there is no vertex from which an
  // angular row could be made.
  parallel.p13 = {0, 0};
  parallel.p14 = {10, 0};
  parallel.p15 = {0, 5};
  parallel.defPoint = {10, 5};
  // Without groups there is no block name and so no graphics to keep: this one leaves no row, just
  // its message and its place in the statistics.
  auto noBlock = std::make_unique<kit::GenericEntity>("LARGE_RADIAL_DIMENSION");
  add(db_->modelSpace(), std::move(noBlock));
  line(db_->modelSpace(), 0, 20, 5, 20);
  const std::int64_t counted = DwgIn::CountItems(*db_);
  const int before = ignoredOf(6057);
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(entityTypes(), (std::vector<int>{308, 110, 110, 308, 110, 110}));
  // The rows are 3 for *D5, 2 for *D6 and 1 for the line. The counting pass has to recognise the
  // parallel lines as well to reach the same 6.
  EXPECT_EQ(counted, 6);
  EXPECT_EQ(rec<IGES_SBFG>(1).name, "*D5");
  EXPECT_EQ(rec<IGES_SBFG>(4).name, "*D6");
  EXPECT_EQ(sons(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(sons(4), (std::vector<int>{5}));
  // The three are the arc length, the parallel angular and the large radial dimension. Keeping the
  // graphics of a block does not stop its dimension from counting as ignored.
  EXPECT_EQ(ignoredOf(6057) - before, 3);
  const std::string said = dwgtest::joined();
  for (const char* m : {"Dimensions kept as the graphics of their block: ARC_DIMENSION (1)",
                        "Dimensions kept as the graphics of their block: 2-line angular, lines parallel (1)",
                        "Dimensions kept as the graphics of their block: LARGE_RADIAL_DIMENSION (1)"})
    EXPECT_NE(said.find(m), std::string::npos) << m << "\n" << said;
}

TEST_F(DwgInAnnotTest, HatchFillBySolidPredefinedAndUnknownPattern) {
  const std::vector<kit::Vec3> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* pattern;
    bool solid;
    double scale, angle;
    int kind;
    double spacing, wnkl;
  };
  // This shorter pi makes the angle about 9e-10 smaller than kPi / 4, which is just inside the
  // tolerance of 1e-9 used below.
  const double ansi = 45 * 3.14159265 / 180;
  // A solid fill ignores both scale and angle. ANSI31 has a spacing of 0.125 times the scale, so
  // scale 2 gives 0.25, and its own 45 degrees are added to the pattern angle. An unknown pattern
  // takes the scale as its spacing, 1.5, and the pattern angle unchanged.
  const Case cases[] = {
      {"SOLID", true, 3.0, 1.0, 0, 2.0, kPi / 4},  // 45 degrees, whatever the pattern angle
      {"ANSI31", false, 2.0, 0.0, 1, 0.25, ansi},
      {"ANSI31", false, 1.0, kPi / 2, 1, 0.125, kPi / 2 + ansi},
      {"HSBDR3E0", false, 1.5, 0.3, 1, 1.5, 0.3},
  };
  for (const Case& c : cases) {
    kit::Hatch& h = hatch();
    h.pattern = c.pattern;
    h.solidFill = c.solid;
    h.patternScale = c.scale;
    h.patternAngle = c.angle;
    h.loops.push_back(polylineLoop(square));
  }
  const std::int64_t counted = DwgIn::CountItems(*db_);
  ASSERT_EQ(read(), 0);
  // A closed rectangle: area, contour and four lines, the last one closing it.
  const std::vector<int> rectangle = {230, 102, 110, 110, 110, 110};
  std::vector<int> all;
  for (int i = 0; i < 4; ++i) all.insert(all.end(), rectangle.begin(), rectangle.end());
  EXPECT_EQ(entityTypes(), all);
  EXPECT_EQ(counted, 24);
  EXPECT_EQ(sons(1), (std::vector<int>{2}));
  EXPECT_EQ(sons(2), (std::vector<int>{3, 4, 5, 6}));
  expectPoint(rec<IGES_LINE>(6).line.anfg, 0, 10, 0, "closing line start");
  expectPoint(rec<IGES_LINE>(6).line.ende, 0, 0, 0, "closing line end");
  EXPECT_EQ(attr(2).status.subordinate, 1);
  EXPECT_EQ(attr(3).status.subordinate, 1);
  for (int i = 0; i < 4; ++i) {
    // Each hatch takes 6 rows, so the areas stand in rows 1, 7, 13 and 19.
    const IGES_FLAECHE& f = rec<IGES_FLAECHE>(1 + 6 * i);
    EXPECT_EQ(f.pattern, cases[i].kind) << i;
    EXPECT_NEAR(f.abst, cases[i].spacing, 1e-9) << i;
    EXPECT_NEAR(f.wnkl, cases[i].wnkl, 1e-9) << i;
    // The name is left empty even for the pattern that is not known.
    EXPECT_TRUE(f.pattern_name.empty()) << i;
  }
}

// The boundary curves carry the scale factor as every curve does; the area
// and its contour, placed by them, carry none (else it would apply twice).
TEST_F(DwgInAnnotTest, ScaleFactorOnTheBoundaryCurvesOnly) {
  // The factor is global and is applied while the rows are made, so it has to be set before
  // read().
  IGES_SCAL_FAKT = 2.0;
  hatch().loops.push_back(polylineLoop({{0, 0}, {10, 0}, {10, 10}}));
  ASSERT_EQ(read(), 0);
  ASSERT_EQ(entityTypes(), (std::vector<int>{230, 102, 110, 110, 110}));
  EXPECT_FALSE(row(1).trmt);
  EXPECT_FALSE(row(2).trmt);
  for (int r : {3, 4, 5}) {
    ASSERT_TRUE(row(r).trmt) << r;
    EXPECT_DOUBLE_EQ(row(r).trmt->r11, 2.0);
  }
}

TEST_F(DwgInAnnotTest, HatchLoopsOfEdgesAndBulgesBecomeContoursInOrder) {
  kit::Hatch& h = hatch();
  h.solidFill = true;
  // Edges out of order, and the right side a clockwise arc from (10, 10)
  // to (10, 0) through (15, 5): as the file keeps it, its angles mirrored.
  kit::HatchLoop edges;
  edges.edges.push_back(lineEdge({10, 10}, {0, 10}));
  edges.edges.push_back(lineEdge({0, 0}, {10, 0}));
  kit::HatchEdge arc;
  arc.type = kit::HatchEdge::ArcEdge;
  arc.center = {10, 5};
  arc.radius = 5;
  // Clockwise angles are negated to get the true ones: 3 pi / 2 becomes -3 pi / 2, which is the
  // direction of (10, 10), and pi / 2 becomes -pi / 2, the direction of (10, 0).
  arc.startAngle = 3 * kPi / 2;
  arc.endAngle = kPi / 2;
  arc.counterClockwise = false;
  edges.edges.push_back(arc);
  edges.edges.push_back(lineEdge({0, 10}, {0, 0}));
  h.loops.push_back(edges);
  // A loop without edges is skipped and reported by itself; the loops around it still become
  // contours of the same hatch.
  h.loops.push_back(kit::HatchLoop{});  // an edge loop without edges
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. Two vertices
  // are enough for a closed contour here: one arc goes from (20, 0) to (30, 0), the other back,
  // both around (25, 0).
  h.loops.push_back(polylineLoop({{20, 0}, {30, 0}}, {1, 1}));  // two half circles
  kit::HatchLoop ellipse;
  kit::HatchEdge e;
  e.type = kit::HatchEdge::EllipseEdge;
  e.center = {50, 0};
  e.majorAxis = {0, 10};
  // For an ellipse edge this field holds the ratio of the minor to the major axis: 0.5 times 10
  // gives the half axis of 5 expected below.
  e.radius = 0.5;
  e.startAngle = 0;
  e.endAngle = 2 * kPi;
  ellipse.edges.push_back(e);
  h.loops.push_back(ellipse);
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(entityTypes(), (std::vector<int>{230, 102, 100, 110, 110, 110, 102, 100, 100, 102, 104}));
  // The contours stand in rows 2, 7 and 10, since each is followed by its own curves: four, two
  // and one.
  EXPECT_EQ(sons(1), (std::vector<int>{2, 7, 10}));
  EXPECT_EQ(sons(2), (std::vector<int>{3, 4, 5, 6}));
  // Chained from the first edge: the arc joins its start, then top, left, bottom.
  expectPoint(rec<IGES_LINE>(4).line.anfg, 10, 10, 0, "top");
  expectPoint(rec<IGES_LINE>(5).line.anfg, 0, 10, 0, "left");
  expectPoint(rec<IGES_LINE>(6).line.anfg, 0, 0, 0, "bottom");
  const KREISBOGEN& right = rec<IGES_KRBG>(3).krbg;
  expectPoint(right.mitt, 10, 5, 0, "arc centre");
  // The clockwise edge is turned round for the row, which runs counter-clockwise, so start and end
  // are exchanged against the edge.
  expectPoint(right.anfg, 10, 0, 0, "arc start (counter-clockwise)");
  expectPoint(right.ende, 10, 10, 0, "arc end");
  expectPoint(rec<IGES_KRBG>(8).krbg.mitt, 25, 0, 0, "bulge 1 centre");
  expectPoint(rec<IGES_KRBG>(8).krbg.anfg, 20, 0, 0, "first half start");
  expectPoint(rec<IGES_KRBG>(9).krbg.anfg, 30, 0, 0, "second half start");
  const ELLIPSENBOGEN& el = rec<IGES_ELBG>(11).elbg;
  EXPECT_NEAR(el.h_achse, 10, 1e-9);
  EXPECT_NEAR(el.n_achse, 5, 1e-9);
  // The major axis (0, 10) points along y, hence the angle of 90 degrees.
  EXPECT_NEAR(el.winkel, kPi / 2, 1e-7);
  expectPoint(el.anfg, 50, 10, 0, "closed ellipse from its major axis end");
  expectPoint(el.ende, 50, 10, 0, "back to it");
  EXPECT_NE(dwgtest::joined().find("Hatch boundary loops skipped: edge loop without edges (1)"), std::string::npos)
      << dwgtest::joined();
}

TEST_F(DwgInAnnotTest, HatchesThatCannotBeConvertedAreCountedAndReported) {
  kit::Hatch& spline = hatch();
  // This loop alone would make a valid hatch. The spline edge in the second loop still rules out
  // the whole hatch, unlike an edge loop without edges, which is dropped by itself.
  spline.loops.push_back(polylineLoop({{0, 0}, {10, 0}, {10, 10}}));
  kit::HatchLoop curved;
  kit::HatchEdge s;
  s.type = kit::HatchEdge::SplineEdge;
  s.controlPoints = {{0, 0}, {5, 5}, {10, 0}, {15, 5}};
  // Eight knots for four control points fit a cubic curve, so the kind of the edge is the reason
  // for leaving it out, not its values.
  s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  curved.edges.push_back(lineEdge({15, 5}, {0, 0}));
  curved.edges.push_back(s);
  spline.loops.push_back(curved);
  hatch();  // no loops
  hatch().loops.push_back(polylineLoop({{1, 1}}));  // one vertex: no boundary
  line(db_->modelSpace(), 0, 0, 1, 1);
  const int before = ignoredOf(6054);
  // The counting pass leaves out the same three hatches, so its 1 equals the single line row.
  EXPECT_EQ(DwgIn::CountItems(*db_), 1);
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(entityTypes(), (std::vector<int>{110}));
  EXPECT_EQ(ignoredOf(6054) - before, 3);
  const std::string said = dwgtest::joined();
  EXPECT_NE(said.find("Hatches not converted: spline boundary edge (1)"), std::string::npos) << said;
  EXPECT_NE(said.find("Hatches not converted: no boundary (2)"), std::string::npos) << said;
}

// Values straight from the drawing, not through a file: a bulge list
// shorter than the vertices, a vertex that is no number.
TEST_F(DwgInAnnotTest, BoundaryValuesAreCheckedBeforeUse) {
  // The one bulge makes the first segment a half circle. The two segments without a value are
  // straight, which gives one arc and two lines.
  hatch().loops.push_back(polylineLoop({{0, 0}, {10, 0}, {10, 10}}, {1}));
  hatch().loops.push_back(polylineLoop({{0, 0}, {NAN, 0}, {10, 10}}));
  // GenerateItems fills the row table directly, so the test has to allocate it first; 20 rows are
  // ample for the 5 expected.
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(20), 0);
  const int before = ignoredOf(6054);
  EXPECT_EQ(DwgIn::GenerateItems(*db_), 5);
  EXPECT_EQ(entityTypes(), (std::vector<int>{230, 102, 100, 110, 110}));
  // The vertex that is no number costs its hatch the whole boundary: it leaves no rows and is
  // counted as ignored, while the hatch before it is kept.
  EXPECT_EQ(ignoredOf(6054) - before, 1);
}

// The dimension and hatch rows of the sample drawings equal an independent
// count (ezdxf, block references expanded): every dimension and hatch is in
// rows, or counted as ignored.
TEST_F(DwgInAnnotTest, DimensionAndHatchRowsOfTheSamplesEqualAnIndependentCount) {
  TRELVIN_REQUIRE_SAMPLES();
  // The dimension and hatch rows of a read drawing, and the hatches counted ignored.
  auto annotationRows = [&](const fs::path& file) {
    const int ignoredBefore = ignoredOf(6054);
    std::map<std::string, int> got;
    EXPECT_EQ(DwgIn::ReadFile(file.string().c_str()), 0) << file << dwgtest::joined();
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
      const int t = row(r).iges_type;
      if (t == 202 || t == 206 || t == 216 || t == 218 || t == 222 || t == 230 || t == 102)
        ++got[std::to_string(t) + "/0"];
      // The curves below the contours are added up in one figure, so a lost boundary segment shows
      // even when the number of contours agrees.
      if (t == 102) got["segments"] += static_cast<int>(sons(r).size());
    }
    // The entry is made just for a count other than zero, because map equality treats a key with
    // value 0 as different from a missing key.
    if (const int n = ignoredOf(6054) - ignoredBefore) got["hatch/ignored"] = n;
    // Reading fills global tables, so rows, lists and layers are released before the next file is
    // read.
    ldv135_free_lokl_datn_strc();
    pov001_listen_frei();
    glob_layer_list.reset();
    return got;
  };
  std::map<std::string, int> acs;
  for (const char* name : {"acs_sample_AC1015.dxf", "ezdxf_hatches_1.dxf", "ldwg_2000_entities-2d.dxf"}) {
    const fs::path file = testsupport::samples_dir() / "dxf/later" / name;
    if (!fs::exists(file)) continue;
    int status = 0;
    const std::map<std::string, int> want = dwgtest::ezdxfRows(file, " --annotations", status);
    if (status == 77) GTEST_SKIP() << "ezdxf not installed";
    ASSERT_EQ(status, 0) << name;
    // Two empty maps would compare equal, so a count that found nothing must fail here.
    ASSERT_FALSE(want.empty()) << name;
    const std::map<std::string, int> got = annotationRows(file);
    if (std::string(name) == "acs_sample_AC1015.dxf") acs = got;
    EXPECT_EQ(got, want) << name;
  }
  // The DWG twin of the first gives the same rows.
  const fs::path dwg = testsupport::samples_dir() / "dwg/2000/acs_sample.dwg";
  // The map is empty when the DXF file is not among the samples, and then there is nothing to
  // compare the DWG with.
  if (!acs.empty() && fs::exists(dwg)) {
    EXPECT_EQ(annotationRows(dwg), acs);
  }
}

}  // namespace
