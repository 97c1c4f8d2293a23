// The drawing writer's hatches, dimensions and leaders: hatch kinds and
// boundary loops, the anonymous hatch block of the kit output, dimension
// texts by release, the dimension kinds and leader substitutes, the kit
// output's dimension blocks and layer definitions.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dwg_test_util.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_mass.h"
#include "kit/database.h"
#include "outbound/dpe_ausgabe.h"

namespace {

class DwgAnnotTest : public dwgtest::WriterTest {
 protected:
  static IGES_LINE line(double x1, double y1, double x2, double y2) {
    IGES_LINE l;
    l.line.anfg = PUNKT(x1, y1, 3);
    l.line.ende = PUNKT(x2, y2, 3);
    return l;
  }
  static IGES_FLAECHE area(int pattern, int colour, double angle = 0.0, double spacing = 1.0) {
    IGES_FLAECHE f;
    f.pattern = pattern;
    f.attr.farb_numm = colour;
    f.wnkl = angle;
    f.abst = spacing;
    return f;
  }
};

TEST_F(DwgAnnotTest, HatchKinds) {
  // A solid area without a colour is not written and opens no hatch.
  IGES_FLAECHE none = area(0, 0);
  EXPECT_EQ(DwgOut::createHatch(none), -99);
  EXPECT_TRUE(model().entities.empty());
  DwgOut::beginHatchLoop(1);
  IGES_LINE l = line(0, 0, 1, 0);
  EXPECT_EQ(DwgOut::createLine(l), 0);
  EXPECT_EQ(model().entities.size(), 1u);  // a plain line

  IGES_FLAECHE solid = area(0, 3);
  ASSERT_EQ(DwgOut::createHatch(solid), 0);
  const auto& s = last<kit::Hatch>();
  EXPECT_EQ(s.pattern, "SOLID");
  EXPECT_TRUE(s.solidFill);
  EXPECT_EQ(s.color, 3);
  DwgOut::endHatch();

  IGES_FLAECHE cross = area(16, 1, 0.00001, 2.5);
  ASSERT_EQ(DwgOut::createHatch(cross), 0);
  const auto& c = last<kit::Hatch>();
  EXPECT_EQ(c.pattern, "_U");
  EXPECT_FALSE(c.solidFill);
  EXPECT_EQ(c.patternType, 0);
  EXPECT_EQ(c.patternAngle, 0.0);
  EXPECT_EQ(c.patternScale, 2.5);
  EXPECT_TRUE(c.doubleHatch);
  EXPECT_EQ(c.patternLines.size(), 2u);
  DwgOut::endHatch();

  IGES_FLAECHE single = area(2, 1, 0.785, 1.0);
  ASSERT_EQ(DwgOut::createHatch(single), 0);
  EXPECT_FALSE(last<kit::Hatch>().doubleHatch);
  EXPECT_DOUBLE_EQ(last<kit::Hatch>().patternAngle, 0.785);
}

TEST_F(DwgAnnotTest, LoopsCollectTheBoundaryInOrder) {
  IGES_FLAECHE f = area(2, 1);
  ASSERT_EQ(DwgOut::createHatch(f), 0);
  kit::Hatch& h = last<kit::Hatch>();
  // First loop: a line, a quarter arc, a line; second: a full circle, a
  // closed ellipse and an open elliptical arc (its polygon's segments).
  DwgOut::beginHatchLoop(3);
  IGES_LINE a = line(0, 0, 10, 0);
  IGES_KRBG arc;
  arc.krbg.mitt = PUNKT(10, 5, 0);
  arc.krbg.anfg = PUNKT(10, 0, 0);
  arc.krbg.ende = PUNKT(15, 5, 0);
  IGES_LINE b = line(15, 5, 0, 0);
  EXPECT_EQ(DwgOut::createLine(a), 0);
  EXPECT_EQ(DwgOut::createArc(arc), 0);
  EXPECT_EQ(DwgOut::createLine(b), 0);
  DwgOut::endHatchLoop();
  // An empty loop is not added.
  DwgOut::beginHatchLoop(0);
  DwgOut::endHatchLoop();
  DwgOut::beginHatchLoop(3);
  IGES_KRBG circle;
  circle.krbg.mitt = PUNKT(50, 50, 0);
  circle.krbg.anfg = circle.krbg.ende = PUNKT(52, 50, 0);
  EXPECT_EQ(DwgOut::createArc(circle), 0);
  IGES_ELBG e;
  e.elbg.mitt = PUNKT(20, 20, 0);
  e.elbg.h_achse = 4;
  e.elbg.n_achse = 2;
  e.elbg.anfg = e.elbg.ende = PUNKT(24, 20, 0);
  EXPECT_EQ(DwgOut::createConic(e), 0);
  IGES_ELBG open = e;
  open.elbg.ende = PUNKT(20, 22, 0);
  EXPECT_EQ(DwgOut::createConic(open), 0);
  DwgOut::endHatchLoop();
  EXPECT_EQ(DwgOut::endHatch(), 0);

  ASSERT_EQ(model().entities.size(), 1u);  // nothing but the hatch
  ASSERT_EQ(h.loops.size(), 2u);
  const auto& first = h.loops[0].edges;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].type, kit::HatchEdge::LineEdge);
  EXPECT_EQ(first[0].end, kit::Vec3(10, 0, 0));  // z dropped
  EXPECT_EQ(first[1].type, kit::HatchEdge::ArcEdge);
  EXPECT_NEAR(first[1].startAngle, 3 * kit::kPi / 2, 1e-12);
  EXPECT_NEAR(first[1].endAngle, 2 * kit::kPi, 1e-12);
  EXPECT_EQ(first[2].type, kit::HatchEdge::LineEdge);
  const auto& second = h.loops[1].edges;
  ASSERT_GT(second.size(), 3u);
  EXPECT_EQ(second[0].type, kit::HatchEdge::ArcEdge);
  EXPECT_DOUBLE_EQ(second[0].radius, 2.0);
  EXPECT_EQ(second[1].type, kit::HatchEdge::EllipseEdge);
  EXPECT_DOUBLE_EQ(second[1].radius, 0.5);
  EXPECT_EQ(second[1].majorAxis, kit::Vec3(4, 0, 0));
  EXPECT_EQ(second[2].type, kit::HatchEdge::LineEdge);
  EXPECT_EQ(second[2].start, kit::Vec3(24, 20, 0));
  EXPECT_EQ(second.back().end, kit::Vec3(20, 22, 0));

  // A hatch without any loop leaves the drawing, with a warning.
  ASSERT_EQ(DwgOut::createHatch(f), 0);
  kit::Hatch& empty = last<kit::Hatch>();
  EXPECT_EQ(DwgOut::endHatch(), -99);
  EXPECT_TRUE(empty.erased);
  EXPECT_NE(dwgtest::joined().find("no hatch"), std::string::npos);
}

// Releases before R14: the area's boundary goes into an anonymous block
// "*X0" that a reference in the block current before places; no hatch.
TEST_F(DwgAnnotTest, AnonymousHatchBlockBelowR14) {
  DwgBase::outputVersion() = 16;
  DwgOut::resetModes();
  DPE_AUSGABE& out = dpe010_ausgabe();
  IGES_FLAECHE f = area(2, 1);
  IGES_KONTUR k;
  const kit::ObjectId model_id = DwgOut::currentBlock();
  out.flaeche_anfang(1, f);
  out.kontur_anfang(2, k, 1);
  IGES_LINE l = line(0, 0, 1, 1);
  EXPECT_EQ(DwgOut::createLine(l), 0);
  out.kontur_ende(2);
  out.flaeche_ende(1, f);
  EXPECT_EQ(out.flaeche(1, f, {}), -88);
  EXPECT_EQ(DwgOut::currentBlock(), model_id);
  EXPECT_EQ(f.pattern, 0);
  ASSERT_EQ(model().entities.size(), 1u);
  const auto& ref = last<kit::BlockReference>();
  EXPECT_EQ(ref.block, "*X0");
  EXPECT_EQ(ref.position, kit::Vec3(0, 0, 0));
  const auto* block = DwgOut::database()->blocks().find("*X0");
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->flags & kit::BlockRecord::Anonymous);
  ASSERT_EQ(block->entities.size(), 1u);
  EXPECT_TRUE(block->entities[0]->isKindOf(kit::EntityKind::Line));
  // A block never holds a reference to itself.
  DwgOut::setCurrentBlock(kit::ObjectId{f.kit_id});
  EXPECT_EQ(DwgOut::insertHatchBlock(f, kit::ObjectId{f.kit_id}), -1);
}

// Nested groups: each one's members in a block of its own, the inner
// block's reference in the outer block, the outer one's in model space.
TEST_F(DwgAnnotTest, GroupBlocksNest) {
  DPE_AUSGABE& out = dpe010_ausgabe();
  IGES_SBFG door, knob;
  door.name = "Door";
  knob.name = "Knob";
  knob.pnkt = PUNKT(2, 3, 0);
  out.grup_anfang(1, door);
  IGES_LINE a = line(0, 0, 1, 0);
  DwgOut::createLine(a);
  out.grup_anfang(2, knob);
  IGES_LINE b = line(0, 0, 0, 1);
  DwgOut::createLine(b);
  out.grup_ende(2, knob);
  EXPECT_EQ(out.grup(2, knob, {}), 0);
  // A group that fails after its block was closed places no reference and
  // takes none from the group around it.
  IGES_SBFG empty;
  empty.name = "Empty";
  out.grup_anfang(4, empty);
  out.grup_ende(4, empty);
  out.grup_ende(1, door);
  EXPECT_TRUE(model().entities.empty());
  EXPECT_EQ(out.grup(1, door, {}), 0);
  ASSERT_EQ(model().entities.size(), 1u);
  EXPECT_EQ(last<kit::BlockReference>().block, "DOOR_0");
  const auto* outer = DwgOut::database()->blocks().find("DOOR_0");
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->entities.size(), 2u);
  const auto& ref = dynamic_cast<const kit::BlockReference&>(*outer->entities[1]);
  EXPECT_EQ(ref.block, "KNOB_1");
  EXPECT_EQ(ref.position, kit::Vec3(2, 3, 0));
  // A group without a block of its own writes nothing for itself.
  IGES_SBFG plain;
  EXPECT_EQ(out.grup(3, plain, {}), 0);
  EXPECT_EQ(model().entities.size(), 1u);
}

TEST_F(DwgAnnotTest, DimensionTextsByRelease) {
  struct Case {
    int release;
    const char *value, *symbol, *kind;
    const char *plusminus, *upper, *lower, *fit;
    const char* expected;
    bool wordCleared;
  };
  const Case cases[] = {
      {23, "25", "diam", nullptr, nullptr, nullptr, nullptr, nullptr, "%%c25", false},
      {23, "%%c25", "diam", nullptr, nullptr, nullptr, nullptr, nullptr, "%%c25", true},
      {23, "\xd8" "25", "diam", nullptr, nullptr, nullptr, nullptr, nullptr, "\xd8" "25", true},
      {23, "4", "square", nullptr, nullptr, nullptr, nullptr, nullptr, "\xb2" "4", false},
      {23, "~4", "almost", nullptr, nullptr, nullptr, nullptr, nullptr, "~4", true},
      {23, nullptr, nullptr, nullptr, "0.1", nullptr, nullptr, nullptr, "\\A1;<>\\H2.500000;%%p0.1", false},
      {16, nullptr, nullptr, nullptr, "0.1", nullptr, nullptr, nullptr, "<>%%p0.1", false},
      {23, nullptr, nullptr, nullptr, nullptr, "+0.2", "-0.1", nullptr, "\\A1;<>\\H1.800000;\\S+0.2^-0.1", false},
      {16, nullptr, nullptr, nullptr, nullptr, "+0.2", "-0.1", nullptr, "<> +0.2/-0.1", false},
      {23, "12", nullptr, nullptr, nullptr, nullptr, nullptr, "H7", "12\\H2.000000;H7", false},
      {16, "12", nullptr, nullptr, nullptr, nullptr, nullptr, "H7", "12H7", false},
      {23, "30", nullptr, "meas_raw", nullptr, nullptr, nullptr, nullptr, "[30]", false},
      {23, "[30]", nullptr, "meas_raw", nullptr, nullptr, nullptr, nullptr, "[30]", true},
      {23, "30", nullptr, "meas_aux", nullptr, nullptr, nullptr, nullptr, "(30)", false},
  };
  for (const Case& c : cases) {
    DwgBase::outputVersion() = c.release;
    IGES_MASS_TEXT t;
    if (c.value) t.value_text = c.value;
    if (c.symbol) t.symbol = c.symbol;
    if (c.kind) t.meas_kind = c.kind;
    if (c.plusminus) t.set_plusminus_text(c.plusminus, 2.5);
    if (c.upper) t.set_deviations(c.upper, c.lower, 1.8);
    if (c.fit) t.set_fit_text(c.fit, 2.0);
    EXPECT_EQ(DwgOut::makeDimensionText(t), c.expected) << c.expected;
    const auto& word = c.symbol ? t.symbol : t.meas_kind;
    if (c.symbol || c.kind) {
      EXPECT_EQ(word->empty(), c.wordCleared) << c.expected;
    }
  }
  // Pre- and post-texts around; a value with a decimal comma is a number.
  IGES_MASS_TEXT t;
  t.value_text = "12,5";
  t.add_pretext("ca. ");
  t.add_posttext("mm", 1);
  EXPECT_EQ(DwgOut::makeDimensionText(t), "ca. 12,5 mm");
  EXPECT_DOUBLE_EQ(t.mess_wert, 12.5);
  // A text beyond 255 characters is cut, with a warning.
  IGES_MASS_TEXT longText;
  longText.value_text = std::string(400, '9');
  EXPECT_EQ(DwgOut::makeDimensionText(longText).size(), 255u);
  EXPECT_NE(dwgtest::joined().find("cut to 255"), std::string::npos);
}

TEST_F(DwgAnnotTest, DimensionKinds) {
  const kit::ObjectId block = DwgOut::createBlock("*D0", nullptr);
  IGES_SBFG ref;
  ref.kit_id = block.handle;
  // Linear rotations: degrees to radians, turned by pi between 90 and 270.
  const std::pair<double, double> rotations[] = {{180, 0}, {100, -80}, {45, 45}, {270, 270}};
  for (const auto& [angle, expected] : rotations) {
    IGES_MASS d;
    d.code = 1;
    d.part = std::make_unique<IGES_ABMA>();
    d.abma()->p1 = PUNKT(0, 0, 0);
    d.abma()->p2 = PUNKT(10, 0, 0);
    d.abma()->mp = PUNKT(5, 5, 0);
    d.abma()->angle = angle;
    d.texts.text_posi.x = 5;
    d.texts.text_posi.y = 6;
    ASSERT_EQ(DwgOut::createDimension(d, ref), 0) << angle;
    const auto& dim = last<kit::Dimension>();
    EXPECT_EQ(dim.type(), 0);
    EXPECT_NEAR(dim.rotation, expected * kit::kPi / 180, 1e-12) << angle;
    EXPECT_EQ(dim.block, "*D0");
    EXPECT_EQ(dim.text, "<>");
    EXPECT_EQ(dim.textPoint, kit::Vec3(5, 6, 0));
    EXPECT_EQ(dim.p14, kit::Vec3(10, 0, 0));
  }
  EXPECT_DOUBLE_EQ(DwgOut::dimensionAngle(PUNKT(1, 1, 0), PUNKT(1, 5, 0)), kit::kPi / 2);
  EXPECT_DOUBLE_EQ(DwgOut::dimensionAngle(PUNKT(1, 1, 0), PUNKT(1, -5, 0)), -kit::kPi / 2);
  EXPECT_DOUBLE_EQ(DwgOut::dimensionAngle(PUNKT(1, 1, 0), PUNKT(1, 1, 0)), 0.0);

  // Angles by three points: the arc point halfway between the directions.
  IGES_MASS w;
  w.code = 4;
  w.part = std::make_unique<IGES_WIMA>();
  w.wima()->vert = PUNKT(0, 0, 0);
  w.wima()->ba = PUNKT(10, 0, 0);
  w.wima()->be = PUNKT(0, 10, 0);
  w.wima()->mp = PUNKT(10, 0, 0);
  w.wima()->pnkt5 = PUNKT(0, 10, 0);
  w.wima()->rads = 4;
  ASSERT_EQ(DwgOut::createDimension(w, ref), 0);
  const auto& a = last<kit::Dimension>();
  EXPECT_EQ(a.type(), 5);
  EXPECT_EQ(a.center(), kit::Vec3(0, 0, 0));
  EXPECT_NEAR(a.arcPoint().x, 4 * std::cos(kit::kPi / 4), 1e-12);
  w.code = 6;
  ASSERT_EQ(DwgOut::createDimension(w, ref), 0);
  EXPECT_EQ(last<kit::Dimension>().type(), 2);

  // No entity: arc length, two-line angle with coinciding points, a
  // measure code of no kind (with a warning).
  const std::size_t before = model().entities.size();
  w.code = 5;
  EXPECT_EQ(DwgOut::createDimension(w, ref), -1);
  w.code = 6;
  w.wima()->be = PUNKT(0.00001, 0, 0);
  EXPECT_EQ(DwgOut::createDimension(w, ref), -1);
  for (int code : {0, 7, 8}) {
    w.code = code;
    EXPECT_EQ(DwgOut::createDimension(w, ref), -1) << code;
  }
  EXPECT_EQ(model().entities.size(), before);
  EXPECT_NE(dwgtest::joined().find("unknown kind"), std::string::npos);

  // Mode 1: a reference to the dimension's block; mode 2: nothing.
  DwgOut::setDimensionMode(1);
  EXPECT_EQ(DwgOut::createDimension(w, ref), -88);
  EXPECT_EQ(last<kit::BlockReference>().block, "*D0");
  DwgOut::setDimensionMode(2);
  EXPECT_EQ(DwgOut::createDimension(w, ref), -99);
}

TEST_F(DwgAnnotTest, LeadersAndTheirArrowheads) {
  IGES_MSPF m;
  m.pfeil = PUNKT(0, 0, 0);
  m.pnkt = {PUNKT(1, 1, 0), PUNKT(5, 1, 0)};
  ASSERT_EQ(DwgOut::createLeader(m), 0);
  EXPECT_EQ(last<kit::Leader>().vertices.size(), 3u);
  EXPECT_EQ(last<kit::Leader>().vertices[0], kit::Vec3(0, 0, 0));

  DwgOut::setLeaderMode(1);
  const std::size_t before = model().entities.size();
  EXPECT_EQ(DwgOut::createLeader(m), -1);  // two tail points: nothing written
  EXPECT_EQ(model().entities.size(), before);
  struct Case {
    int points;
    kit::Vec3 corner3;
  };
  for (const Case& c : {Case{3, {2, 0, 0}}, Case{4, {3, 0, 0}}}) {
    m.pnkt.clear();
    for (int i = 0; i < c.points; ++i) m.pnkt.emplace_back(i, 0, 0);
    EXPECT_EQ(DwgOut::createLeader(m), -88);
    const auto& s = last<kit::Solid>();
    EXPECT_EQ(s.corners[1], kit::Vec3(1, 0, 0));
    EXPECT_EQ(s.corners[3], c.corner3) << c.points;
  }
  DwgOut::setLeaderMode(2);
  EXPECT_EQ(DwgOut::createLeader(m), -99);
}

}  // namespace

namespace {

// The kit output around a dimension: the parts written while its block is
// open go into "D<n>", leaders there as solid arrowheads; the dimension
// entity lands in the block current before and shows that block; the
// leader mode comes back afterwards. A layer record defines its layer.
TEST_F(DwgAnnotTest, OutputDimensionBlockAndLayer) {
  DPE_AUSGABE& out = dpe010_ausgabe();
  DwgOut::setLeaderMode(2);
  IGES_MASS d;
  d.code = 1;
  d.part = std::make_unique<IGES_ABMA>();
  d.abma()->p2 = PUNKT(10, 0, 0);
  d.abma()->angle = 90;
  out.mass_anfang(7, d);
  EXPECT_EQ(DwgOut::leaderMode(), 1);
  IGES_LINE part = line(0, 0, 10, 0);
  DwgOut::createLine(part);
  out.mass_ende(7, d);
  EXPECT_EQ(DwgOut::leaderMode(), 2);
  EXPECT_TRUE(model().entities.empty());
  ASSERT_EQ(out.mass(7, d), 0);
  const auto& dim = last<kit::Dimension>();
  EXPECT_EQ(dim.block, "D0_0");
  EXPECT_NEAR(dim.rotation, kit::kPi / 2, 1e-12);
  const auto* block = DwgOut::database()->blocks().find("D0_0");
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->entities.size(), 1u);
  EXPECT_TRUE(block->entities[0]->isKindOf(kit::EntityKind::Line));
  // A dimension whose fetch failed leaves its block but no entity.
  out.mass_anfang(8, d);
  out.mass_ende(8, d);
  EXPECT_EQ(out.mass(9, d), -1);
  EXPECT_NE(DwgOut::database()->blocks().find("D1_1"), nullptr);
  EXPECT_EQ(model().entities.size(), 1u);

  LayerRow y;
  y.name = "PIPES";
  y.colour.numm = 3;
  EXPECT_EQ(out.layer(1, y), 0);
  const kit::ObjectId id = ga().CreateLayer(qimString("PIPES"), *DwgOut::database());
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(DwgOut::database()->openAs<kit::LayerRecord>(id)->color, 3);
}

}  // namespace
