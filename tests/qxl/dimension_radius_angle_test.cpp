// Radius, diameter and angular dimension writers on dimension records with
// their leaders, notes and measured elements: the three input paths (IGES,
// DXF, kit), the substitutes, and refusals that leave the QXL file as it was.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/grosse_seiten.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/dimension_angle.h"
#include "qxl/dimension_radius.h"
#include "qxl/ses_ids.h"
#include "dimension_note_fixture.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

using dimtest::note_of;

// Rows 1 to 5 of the table; E90 to E93 stand for measured elements.
class DimWriter : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0, 0, 0, 0, 0});
    sitzung();
  }
  // A new session: no statements, no points written.
  void fresh() {
    dosfree_globals_ses_allg();
    dosinit_globals_ses_allg();
    sitzung();
  }
  std::string text() {
    const std::string t = glob_qxl.text();
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\nE90=E1\nE91=E1\nE92=E1\n" + t),
              "");
    return t;
  }
  // A measured element of the dimension: row `row` of the type with its
  // created elements and record.
  void measured(IGES_MASS& dim, int row, int type, std::vector<int> elements, std::unique_ptr<IGES_RECORD> rec) {
    IGES_LIST& r = IGES_ELEM_LIST[row];
    r.iges_type = type;
    r.velm_anzl = static_cast<std::int32_t>(elements.size());
    r.velm_numm_feld = grs_zahlen(elements.size() + 1);
    for (std::size_t i = 0; i < elements.size(); ++i) r.velm_numm_feld[i] = elements[i];
    r.elem = std::move(rec);
    dim.geom.emplace_back();
    dim.geom.back().index = row;
    dim.geom.back().type = type;
  }
  static std::unique_ptr<IGES_KRBG> arc(PUNKT c, PUNKT a, PUNKT e) {
    auto k = std::make_unique<IGES_KRBG>();
    k->krbg.mitt = c, k->krbg.anfg = a, k->krbg.ende = e;
    return k;
  }
  static std::unique_ptr<IGES_LINE> line(PUNKT a, PUNKT e) {
    auto l = std::make_unique<IGES_LINE>();
    l->line.anfg = a, l->line.ende = e;
    return l;
  }
  // Children of an IGES-read dimension (no rows).
  static void child(IGES_MASS& dim, int type, std::unique_ptr<IGES_RECORD> rec) {
    dim.parts.emplace_back();
    dim.parts.back().type = type;
    dim.parts.back().recd = std::move(rec);
  }
  static std::unique_ptr<IGES_MSPF> leader(PUNKT head, std::vector<PUNKT> points) {
    auto l = std::make_unique<IGES_MSPF>();
    l->pfeil = head;
    l->pnkt = std::move(points);
    return l;
  }
  static std::unique_ptr<IGES_TEXT> note(const std::string& s, double x, double y, double angle = 0.0) {
    auto t = std::make_unique<IGES_TEXT>(note_of({{s, 3.5, x, y}}));
    t->strings[0].roti_wnkl = angle;
    return t;
  }
  static std::unique_ptr<IGES_COPD> witness(std::vector<PUNKT> points) {
    auto w = std::make_unique<IGES_COPD>();
    w->pnkt = std::move(points);
    return w;
  }
  static IGES_MASS dimension(int kind) {
    IGES_MASS d;
    d.kind = kind;
    d.new_part();
    return d;
  }
  static bool contains(const std::string& t, const std::string& part) { return t.find(part) != std::string::npos; }
  ElemIds ids{4};
};

// ---- radius ----

TEST_F(DimWriter, IgesRadiusFromTheCentreSide) {
  IGES_MASS d = dimension(222);
  d.rama()->mitt = PUNKT(0, 0, 0);
  child(d, 214, leader(PUNKT(10, 0, 0), {PUNKT(0, 0, 0)}));
  child(d, 212, note("R12,5", 3, 1));
  measured(d, 2, 100, {90}, arc(PUNKT(0, 0, 0), PUNKT(10, 0, 0), PUNKT(0, 10, 0)));
  EXPECT_EQ(ses520_ezge_velm_plus_rama(1, &d, nullptr, &ids), 2);
  const std::string t = text();
  EXPECT_TRUE(contains(t, "E2 = DTCreateRadiusDimension (")) << t;
  // The "R" of a numeric value is dropped: the statement shows the sign.
  EXPECT_TRUE(contains(t, ",{\"12.5\",\"\",\"\",{\"\",3.5,0.0,0,1},")) << t;
  EXPECT_TRUE(contains(t, "{5,0},\"is_longradiusmeasure\",")) << t;
  EXPECT_TRUE(contains(t, ",E90,0,{0},{})\n")) << t;
}

TEST_F(DimWriter, IgesRadiusRefusedWritesNothing) {
  struct Case {
    const char* what;
    int measured_type;  // 0: no measured element
    std::vector<int> elements;
    bool with_note;
  };
  const Case cases[] = {{"a line measured", 110, {90}, true},
                        {"nothing measured", 0, {}, true},
                        {"an arc written as two elements", 100, {90, 91}, true},
                        {"no note", 100, {90}, false}};
  for (const Case& c : cases) {
    IGES_MASS d = dimension(222);
    child(d, 214, leader(PUNKT(10, 0, 0), {PUNKT(0, 0, 0)}));
    if (c.with_note) child(d, 212, note("R12,5", 3, 1));
    if (c.measured_type) measured(d, 2, c.measured_type, c.elements, nullptr);
    EXPECT_EQ(ses520_ezge_velm_plus_rama(1, &d, nullptr, &ids), -1) << c.what;
    EXPECT_EQ(glob_qxl.text(), "") << c.what;
  }
}

TEST_F(DimWriter, KitAndDxfRadiusPositions) {
  struct Case {
    bool kit;
    int mode;
    double leader_length;
    const char* position;
  };
  const Case cases[] = {{true, 0, 0.0, "{5,0 }"},    // half the radius
                        {true, 1, 30.0, "{30,0 }"},  // leader of its own length
                        {false, 0, 10.0, "{5,0 }"},  // a leader no longer than the radius
                        {false, 0, 30.0, "{30,0 }"}};
  for (const Case& c : cases) {
    fresh();
    TOOLKIT_MODE = c.kit ? 1 : 0;
    SYST_MODE = c.kit ? MODE_INBOUND : MODE_INBOUND | MODE_DXF;
    IGES_MASS d = dimension(222);
    d.style_index = -1;
    IGES_RAMA& r = *d.rama();
    r.mitt = PUNKT(0, 0, 0);
    r.pick = PUNKT(10, 0, 0);
    r.int1 = c.mode;
    r.leader_length = c.leader_length;
    measured(d, 2, 100, {90}, nullptr);
    EXPECT_GT(ses520_ezge_velm_plus_rama(1, &d, nullptr, &ids), 0);
    const std::string t = text();
    EXPECT_TRUE(contains(t, c.position)) << t;
    EXPECT_TRUE(contains(t, "\"is_longradiusmeasure\", ")) << t;
    d.geom.clear();
    EXPECT_EQ(ses520_ezge_velm_plus_rama(1, &d, nullptr, &ids), -1);
  }
}

// ---- diameter ----

TEST_F(DimWriter, IgesDiameterOfAnArcOrItsLinearSubstitute) {
  for (bool one_element : {true, false}) {
    fresh();
    ids.clear();
    IGES_MASS d = dimension(206);
    child(d, 214, leader(PUNKT(-10, 0, 0), {PUNKT(-20, 0, 0)}));
    child(d, 214, leader(PUNKT(10, 0, 0), {PUNKT(20, 0, 0)}));
    child(d, 212, note("20", -2, 1, 0.5));
    measured(d, 2, 100, one_element ? std::vector<int>{90} : std::vector<int>{90, 91}, nullptr);
    const int n = ses530_ezge_velm_plus_duma(1, &d, nullptr, &ids);
    const std::string t = text();
    if (one_element) {
      // The angle element carries the text angle; the diameter follows it
      // in the caller's ids.
      EXPECT_TRUE(contains(t, "=DTCreateAngleAbsolute ( 28.64788979, \"\" )\n")) << t;
      EXPECT_TRUE(contains(t, "=DTCreateDiameterDimension ( ")) << t;
      EXPECT_TRUE(contains(t, ",E90,0,{0},{})\n")) << t;
      ASSERT_EQ(ids.count(), 1);
      EXPECT_EQ(n, ids.ids[0] + 1);
    } else {
      EXPECT_TRUE(contains(t, "=DTCreateLinearDimension(\"plc1plc2\",")) << t;
      EXPECT_FALSE(contains(t, "Diameter")) << t;
    }
  }
}

// ---- angular ----

// A dimension of the angle at the vertex (1, 1) between +x and +y, its
// arc of radius 10; the arrowheads at (11, 1) and (1, 11).
IGES_MASS angular() {
  IGES_MASS d;
  d.kind = 202;
  d.new_part();
  d.wima()->vert = PUNKT(1, 1, 0);
  d.wima()->rads = 10;
  return d;
}

TEST_F(DimWriter, IgesAngularByThreePointsTwoLinesOrAnArc) {
  {  // the arm points on the far ends of the witness lines
    IGES_MASS d = angular();
    child(d, 214, leader(PUNKT(11, 1, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 214, leader(PUNKT(1, 11, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 212, note("90", 8, 8));
    child(d, 106, witness({PUNKT(11, 3, 0), PUNKT(11, 2, 0), PUNKT(11, 5, 0)}));
    EXPECT_GT(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), 0);
    const std::string t = text();
    EXPECT_TRUE(contains(t, "=DTCreateAngularDimension(\"angle3points\",")) << t;
    EXPECT_TRUE(contains(t, "\"is_shortmeasure\"")) << t;
  }
  {  // a witness line through the vertex is dropped: the long form
    fresh();
    IGES_MASS d = angular();
    child(d, 214, leader(PUNKT(11, 1, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 214, leader(PUNKT(1, 11, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 212, note("90", 8, 8));
    child(d, 106, witness({PUNKT(1, 1, 0), PUNKT(6, 1, 0), PUNKT(13, 1, 0)}));
    EXPECT_GT(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), 0);
    const std::string t = text();
    EXPECT_TRUE(contains(t, "\"angle3points\"")) << t;
    EXPECT_TRUE(contains(t, "\"is_longmeasure\"")) << t;
  }
  {  // two lines whose directions point away from the arrowheads
    fresh();
    IGES_MASS d = angular();
    child(d, 214, leader(PUNKT(-9, 1, 0), {PUNKT(-6.07, -6.07, 0)}));
    child(d, 214, leader(PUNKT(1, -9, 0), {PUNKT(-6.07, -6.07, 0)}));
    child(d, 212, note("90", -8, -8));
    measured(d, 2, 110, {90}, line(PUNKT(1, 1, 0), PUNKT(11, 1, 0)));
    measured(d, 3, 110, {91}, line(PUNKT(1, 1, 0), PUNKT(1, 11, 0)));
    EXPECT_GT(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), 0);
    const std::string t = text();
    EXPECT_TRUE(contains(t, "\"angle2lines\"")) << t;
    EXPECT_TRUE(contains(t, "},{ false false },0,{0},{})\n")) << t;
  }
  for (const char* value : {"15.70796", "90"}) {  // a measured arc of radius 10 over 90 degrees
    fresh();
    IGES_MASS d = angular();
    child(d, 214, leader(PUNKT(11, 1, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 214, leader(PUNKT(1, 11, 0), {PUNKT(8.07, 8.07, 0)}));
    child(d, 212, note(value, 8, 8));
    measured(d, 4, 100, {92}, arc(PUNKT(1, 1, 0), PUNKT(11, 1, 0), PUNKT(1, 11, 0)));
    EXPECT_GT(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), 0);
    const std::string t = text();
    EXPECT_TRUE(contains(t, std::string(value) == "90" ? "(\"anglesector\"," : "(\"arclength\",")) << t;
    EXPECT_TRUE(contains(t, "},,{")) << t;  // the empty argument before the position
    EXPECT_TRUE(contains(t, ",{E92},0,0,{0},{})\n")) << t;
  }
}

TEST_F(DimWriter, RefusedAngularDimensionLeavesNoPoints) {
  struct Case {
    const char* what;
    PUNKT head1, head2;
    const char* note;
  };
  const Case cases[] = {
      {"both arms on the vertex", PUNKT(1, 1, 0), PUNKT(1, 1, 0), "90"},
      {"a note without a value", PUNKT(11, 1, 0), PUNKT(1, 11, 0), "ABC"},
  };
  for (const Case& c : cases) {
    IGES_MASS d = angular();
    child(d, 214, leader(c.head1, {PUNKT(8, 8, 0)}));
    child(d, 214, leader(c.head2, {PUNKT(9, 8, 0)}));
    child(d, 212, note(c.note, 8, 8));
    EXPECT_EQ(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), -1) << c.what;
    EXPECT_EQ(glob_qxl.text(), "") << c.what;
  }
}

TEST_F(DimWriter, KitAngularArmsByValueOrByLeaders) {
  TOOLKIT_MODE = 1;
  struct Case {
    const char* value;
    const char* word;
  };
  // Arms at 0 and 315 degrees counter-clockwise from the first: the value
  // 45 matches them the other way round; 30 matches neither, so the
  // arrowheads (90 degrees apart) become the arm points.
  for (const Case& c : {Case{"45,0", "\"is_shortmeasure\""}, Case{"30", "\"is_longmeasure\""}}) {
    fresh();
    IGES_MASS d = angular();
    IGES_WIMA& w = *d.wima();
    w.ba = PUNKT(11, 1, 0);
    w.be = PUNKT(1 + 7.0710678118654755, 1 - 7.0710678118654755, 0);
    w.mp = PUNKT(10, 3, 0);
    d.text = c.value;
    auto l1 = leader(PUNKT(1, 6, 0), {});
    auto l2 = leader(PUNKT(6, 1, 0), {});
    child(d, 214, std::move(l1));
    child(d, 214, std::move(l2));
    EXPECT_GT(ses540_ezge_velm_plus_wima(1, &d, nullptr, &ids), 0) << c.value;
    const std::string t = text();
    EXPECT_TRUE(contains(t, c.word)) << t;
    EXPECT_TRUE(contains(t, "\"angle3points\"")) << t;
  }
}

}  // namespace
