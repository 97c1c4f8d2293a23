// Pieces of the dimension writers that the end-to-end runs do not pin
// down: tolerance texts, placement of position and text offset, the
// selection code of a dimension ending on an arc, and the literal linear
// and chain statements.
#include <gtest/gtest.h>

#include <string>

#include "driver/stt_switches.h"
#include "driver/zti_assign.h"
#include "inbound/cee580_mspf.h"
#include "qxl/dimension_linear.h"
#include "qxl/dimension_placement.h"
#include "qxl/dimension_writer.h"
#include "qxl_fixture.h"

namespace {

IGES_MSPF leader(double hx, double hy, std::initializer_list<PUNKT> tail) {
  IGES_MSPF l;
  l.pfeil = PUNKT(hx, hy, 0);
  l.pnkt.assign(tail.begin(), tail.end());
  return l;
}

class DimensionLinear : public QxlTest {};

TEST_F(DimensionLinear, ToleranceTexts) {
  struct Fall {
    const char *fit, *upper, *lower, *sym;
    DimensionTolerances expect;
  };
  const Fall faelle[] = {
      {"", "+0.1", "-0.1", "", {"", "@0310.1", "", ""}},
      {"", "+0.1", "-0.2", "", {"", "", "-0.2", "+0.1"}},
      {"H7", "+0.1", "-0.2", "", {"H7", "", "", ""}},
      {"", "0.05", "0.05", "", {"", "0.05", "", ""}},
      {"", "", "", "@0310.3", {"", "@0310.3", "", ""}},
  };
  for (const Fall& f : faelle) {
    double x = 1, y = 2, a = 3, b = 4;
    const DimensionTolerances t = ses504_hole_masstlp(x, y, a, b, f.fit, f.upper, f.lower, f.sym);
    EXPECT_EQ(t.fit, f.expect.fit) << f.upper << f.lower;
    EXPECT_EQ(t.symmetric, f.expect.symmetric) << f.upper << f.lower;
    EXPECT_EQ(t.lower, f.expect.lower) << f.upper << f.lower;
    EXPECT_EQ(t.upper, f.expect.upper) << f.upper << f.lower;
  }
  glob_unit_faktor = 25.4;
  double x = 1, y = 2, a = 3, b = 0;
  ses504_hole_masstlp(x, y, a, b, "", "", "", "");
  EXPECT_DOUBLE_EQ(x, 25.4);
  EXPECT_DOUBLE_EQ(a, 3 * 25.4);
}

TEST_F(DimensionLinear, PlacementOfTwoLeaders) {
  // Text of length 10 and height 3.5 whose middle lies 2 or 10 above (or
  // beside) the middle of the dimension line.
  struct Fall {
    PUNKT h2;
    VEKTOR text;
    double along, across;
  };
  const Fall faelle[] = {
      {PUNKT(100, 0, 0), VEKTOR(45, 2, 0), 0, 0},        // near the line: no offset
      {PUNKT(100, 0, 0), VEKTOR(45, 10, 0), 0, 10},      // level: neither negated
      {PUNKT(100, 0, 0), VEKTOR(75, 0, 0), 30, 0},
  };
  for (const Fall& f : faelle) {
    const IGES_MSPF l1 = leader(0, 0, {PUNKT(5, 0, 0)}), l2 = leader(f.h2.x, f.h2.y, {});
    DimensionPlacementInput in;
    in.leader1 = &l1;
    in.leader2 = &l2;
    in.text_point = f.text;
    in.text_height = 3.5;
    in.text_length = 10;
    in.kind = 'a';
    DimensionPlacement out;
    ASSERT_EQ(ses503_mass_pos_lage(in, out), 0);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_NEAR(out.along, f.along, 1e-9) << f.text.x;
    EXPECT_NEAR(out.across, f.across, 1e-9) << f.text.x;
  }
  // The signs by the second arrowhead, with the text off the line both ways.
  auto offsets = [](PUNKT h2, VEKTOR text) {
    const IGES_MSPF l1 = leader(0, 0, {}), l2 = leader(h2.x, h2.y, {});
    DimensionPlacementInput in;
    in.leader1 = &l1;
    in.leader2 = &l2;
    in.text_point = text;
    in.text_height = 1;
    in.text_length = 0;
    DimensionPlacement out;
    EXPECT_EQ(ses503_mass_pos_lage(in, out), 0);
    return std::make_pair(out.along, out.across);
  };
  // Mirrored about the x axis, then about the origin: lower right negates
  // both projected offsets, lower left only the one across the line.
  const auto rechts_oben = offsets(PUNKT(100, 10, 0), VEKTOR(80, 30, 0));
  const auto rechts_unten = offsets(PUNKT(100, -10, 0), VEKTOR(80, -30, 0));
  const auto links_unten = offsets(PUNKT(-100, -10, 0), VEKTOR(-80, -30, 0));
  EXPECT_GT(rechts_oben.first, 0);
  EXPECT_GT(rechts_oben.second, 0);
  EXPECT_NEAR(rechts_unten.first, -rechts_oben.first, 1e-9);
  EXPECT_NEAR(rechts_unten.second, rechts_oben.second, 1e-9);
  EXPECT_NEAR(links_unten.first, -rechts_oben.first, 1e-9);
  EXPECT_NEAR(links_unten.second, rechts_oben.second, 1e-9);
}

TEST_F(DimensionLinear, PlacementOfChainRadiusAndFailures) {
  DimensionPlacement out;
  DimensionPlacementInput in;
  EXPECT_EQ(ses503_mass_pos_lage(in, out), -1);  // no leader
  // Chain member with coincident arrowheads: no offsets, no failure.
  const IGES_MSPF c1 = leader(10, 0, {PUNKT(20, 0, 0)}), c2 = leader(10, 0, {});
  in.leader1 = &c1;
  in.leader2 = &c2;
  in.text_point = VEKTOR(30, 30, 0);
  in.text_height = 1;
  in.kind = 'c';
  EXPECT_EQ(ses503_mass_pos_lage(in, out), 0);
  EXPECT_EQ(out.along, 0.0);
  EXPECT_EQ(out.across, 0.0);
  // The same as a linear dimension of one leader whose head is its first
  // point: the line is too short.
  const IGES_MSPF kurz = leader(10, 0, {PUNKT(10, 0, 0)});
  in.leader1 = &kurz;
  in.leader2 = nullptr;
  in.kind = 'a';
  EXPECT_EQ(ses503_mass_pos_lage(in, out), -1);
  // Radius: from the centre side through the centre (long), from outside.
  const VEKTOR centre(0, 0, 0);
  const IGES_MSPF lang = leader(10, 0, {PUNKT(0, 0, 0)}), aussen = leader(10, 0, {PUNKT(20, 0, 0)});
  in.measured = &centre;
  in.kind = 'r';
  in.leader1 = &lang;
  ASSERT_EQ(ses503_mass_pos_lage(in, out), 0);
  EXPECT_EQ(out.radius_kind, "\"is_longradiusmeasure\"");
  EXPECT_DOUBLE_EQ(out.x, 5.0);
  in.leader1 = &aussen;
  ASSERT_EQ(ses503_mass_pos_lage(in, out), 0);
  EXPECT_EQ(out.radius_kind, "\"is_shortradiusmeasure\"");
  EXPECT_DOUBLE_EQ(out.x, 15.0);
  // Sender proren: no offsets for a linear dimension.
  const int spez = IGES_SPEZ_ART;
  IGES_SPEZ_ART = 7;
  const IGES_MSPF p1 = leader(0, 0, {}), p2 = leader(100, 0, {});
  in = DimensionPlacementInput{};
  in.leader1 = &p1;
  in.leader2 = &p2;
  in.text_point = VEKTOR(45, 30, 0);
  in.text_height = 1;
  in.kind = 'a';
  EXPECT_EQ(ses503_mass_pos_lage(in, out), 0);
  EXPECT_EQ(out.across, 0.0);
  IGES_SPEZ_ART = spez;
}

TEST_F(DimensionLinear, SelectionCodeOfAnArc) {
  const IGES_MSPF l1 = leader(0, 0, {PUNKT(-5, 0, 0)}), l2 = leader(100, 0, {});
  const VEKTOR none;
  EXPECT_EQ(ses515_findsel_plc1plc2(0, 0, none, none, &l1, &l2), 0);
  EXPECT_EQ(ses515_findsel_plc1plc2(10, 0, VEKTOR(50, 7, 0), none, &l1, &l2), 2);   // between
  EXPECT_EQ(ses515_findsel_plc1plc2(0, 10, none, VEKTOR(-20, 3, 0), &l1, &l2), 0);  // beyond one side
  EXPECT_EQ(ses515_findsel_plc1plc2(10, 0, VEKTOR(0, 9, 0), none, &l1, &l2), 1);    // level with a head
  // Coincident arrowheads: the second point is the end of leader 1's tail.
  const IGES_MSPF same = leader(0, 0, {});
  EXPECT_EQ(ses515_findsel_plc1plc2(10, 0, VEKTOR(-2, 4, 0), none, &l1, &same), 2);
}

TEST_F(DimensionLinear, Statements) {
  tabelle({0});
  sitzung();
  IGES_MASS dim;
  DimensionStatementTexts t;
  t.value = "12.5";
  t.pre = "M";
  t.post = std::string(1, static_cast<char>(29));
  EXPECT_EQ(ses514_schreibe_lindim(1, &dim, LIN_HOR, "{S}", t, 0.0, 1, 2, 0, 0, 3, 4, 0), 2);
  t.post = "a\"b";
  ses514_schreibe_lindim(1, &dim, LIN_ALIGNED, "{S}", t, 0.0005, 1, 2, 0, 0, 3, 4, 0);
  t.height = 2;
  ses514_schreibe_lindim(1, &dim, LIN_ALIGNED, "{S}", t, 0.5, 1, 2, 0, 0, 3, 4, 1);
  ElemIds ids(4);
  EXPECT_EQ(ses512_schreibe_chain("{S}", "", 0, "", 0.0, 0, 7, 8, 0.0, 9, &ids), 6);
  ASSERT_EQ(ids.count(), 1);
  EXPECT_EQ(ids.ids[0], 5);
  const std::string& q = glob_qxl.text();
  EXPECT_NE(q.find("E2=DTCreateLinearDimension(\"pointpointhor\",{S},{\"12.5\",\"M@029\",\"\",{\"\",3.5,0.0,0,1},"
                   "{0,0}},{\"\",\"\",\"\",\"\"},{1,2},0.0,{0}, E3, E4,0,0,"),
            std::string::npos)
      << q;
  EXPECT_NE(q.find("E3=DTCreateLinearDimension(\"plc1plc2\",{S},{\"12.5\",\"M\",\"a\\\"b\",{\"\",3.5,0.0,0,1},"
                   "{0,0}},{\"\",\"\",\"\",\"\"},{1,2}, ,{0}, E3, E4,0,0,"),
            std::string::npos)
      << q;
  EXPECT_NE(q.find(",{\"\",2,0.0,0,1},{0,0}},{\"\",\"\",\"\",\"\"},{1,2},28.64788"), std::string::npos) << q;
  EXPECT_TRUE(hat(q, "E5 = angle_absolute ( 0 )")) << q;
  EXPECT_TRUE(hat(q, "E6 = measure_chain ( {S}, \" \", E0, \"\", , E0, E7, E8, E5, E9 )")) << q;
}

TEST_F(DimensionLinear, LeaderFormWithoutArrowhead) {
  // A form that the leader-form table maps to 0: warning 700, nothing drawn;
  // the row keeps its form.
  tabelle({0});
  sitzung();
  IGES_ELEM_LIST[1].form = 3;
  const MSPF_FORM alt = MSPF_FORM_STRC;
  MSPF_FORM_STRC.iges_mspf_form[0] = 3;
  MSPF_FORM_STRC.velm_mspf_form[0] = 0;
  IGES_MSPF l = leader(0, 0, {PUNKT(10, 0, 0)});
  l.pfeil_hoeh = 3;
  l.pfeil_brei = 1;
  ElemIds ids(4);
  EXPECT_EQ(cee585_ezge_mspf_spiz(1, &l, nullptr, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(700));
  EXPECT_EQ(IGES_ELEM_LIST[1].form, 3);
  EXPECT_EQ(ids.count(), 0);
  // The path is still drawn.
  EXPECT_EQ(cee580_ezge_mspf(1, &l, nullptr, &ids), 0);
  EXPECT_EQ(ids.count(), 1);
  MSPF_FORM_STRC = alt;
}

}  // namespace
