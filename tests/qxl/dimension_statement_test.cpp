// Statements of radius, diameter and angular dimensions, the side selector
// of two measured lines and the choice between arc length and angle sector.
#include <string>
#include <vector>

#include "driver/zti_assign.h"
#include "igesmodel/igs_strc_mass.h"
#include "qxl/dimension_angle.h"
#include "qxl/dimension_radius.h"
#include "qxl/ses_ids.h"
#include "dimension_note_fixture.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

// Compares, character by character in most tests, the dimension statements that the ses5xx writers
// append to glob_qxl. The fixture opens a session with the value text "25", and the numbering then
// starts at E2, so the return value of a writer is the number of the element it has just defined.
// text() hands the output to the well-formedness check and returns it for comparison. The two
// plain tests at the end need no session: they call the functions that choose the side selector
// and the angular form and look only at the result.
class DimStatement : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0});
    sitzung();
    texts.value = "25";
  }
  // The statements written, checked for well-formedness; E90 to E93 stand
  // for elements written before.
  std::string text() {
    const std::string t = glob_qxl.text();
    // The lines put in front define C0, E1 and E90 to E93, because the check reports an element
    // used before its definition. Numbers from E2 on stay free for the writers.
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\nE90=E1\nE91=E1\nE92=E1\nE93=E1\n" + t), "");
    return t;
  }
  IGES_MASS dim;
  // Passed through unchanged: the same braces reappear as an argument of the statement.
  const std::string settings = "{{\"digits\",2}}";
  DimensionStatementTexts texts;
  ElemIds ids{4};
};

TEST_F(DimStatement, DiameterWritesItsAngleElementFirst) {
  // The 0.5 is in radians and is written in degrees: 0.5 * 180 / pi = 28.64788979. The result is 3
  // because the angle element has taken number 2.
  EXPECT_EQ(ses531_schreibe_diadim(0, &dim, settings, "", texts, 10, 5, 0, 0, 90, 0.5, &ids), 3);
  EXPECT_EQ(glob_qxl.text(),
            "E2=DTCreateAngleAbsolute ( 28.64788979, \"\" )\n"
            "E3=DTCreateDiameterDimension ( {{\"digits\",2}},{\"25\",\"\",\"\",{\"\",3.5,0.0,0,1},{0,0}},"
            "{\"\",\"\",\"\",\"\"},{10,5},E2,{0},E90,0,{0},{})\n");
  text();
  // The angle element is not counted as a statement; the entry stores the
  // diameter behind it.
  EXPECT_EQ(ids.ids, (std::vector<long>{2}));
  EXPECT_EQ(qxl_statement_written, 1);
  // Two numbers were used, 2 and 3, so the counter stands at 4 although only one statement was
  // counted.
  EXPECT_EQ(glob_elem_id, 4);
}

TEST_F(DimStatement, RadiusOfAnIgesNoteEscapesItsTextsOnce) {
  // The unit factor reaches the text height only: 2.5 * 2 is written as 5, while the centre {1,2}
  // and the text position {3,-4} stay as passed.
  glob_unit_faktor = 2.0;
  texts.pre = "R\"x";
  texts.post = "$";
  texts.height = 2.5;
  // Already in coded form, so it must come out unchanged, whereas the "$" of the post text is
  // turned into "@036".
  texts.tol.symmetric = "@0310.1";
  // The blank status becomes the 1 behind E90; the other tests leave it unset and get 0 there.
  dim.attr.status.blank = 1;
  EXPECT_EQ(ses521_schreibe_raddim(0, &dim, settings, texts, 1, 2, 3, -4, "\"is_longradiusmeasure\"", 90), 2);
  EXPECT_EQ(glob_qxl.text(),
            "E2 = DTCreateRadiusDimension ({{\"digits\",2}},{\"25\",\"R\\\"x\",\"@036\",{\"\",5,0.0,0,1},{3,-4}},"
            "{\"\",\"@0310.1\",\"\",\"\"},{1,2},\"is_longradiusmeasure\",{0},E90,1,{0},{})\n");
  text();
}

TEST_F(DimStatement, RadiusOfAKitDimensionTakesItsRecordLists) {
  dim.texts.set_value_text("12", 3.0);
  // One terminator appended here is the reason why the list checked below begins with "{1,".
  dim.terms.append("arrow", 1, 0);
  EXPECT_EQ(ses521_schreibe_raddim_dwg(0, &dim, "{}", VEKTOR(4, 5, 0), VEKTOR(0, 0, 0),
                                       "\"is_shortradiusmeasure\"", 90),
            2);
  const std::string t = text();
  // rfind with start position 0 matches only at the beginning, so this is a prefix test.
  EXPECT_EQ(t.rfind("E2 = DTCreateRadiusDimension ({}, {\"12\"", 0), 0u) << t;
  EXPECT_NE(t.find("}, {4,5 }, \"is_shortradiusmeasure\", {1,"), std::string::npos) << t;
  EXPECT_NE(t.find("}}, E90,0,{0},{})\n"), std::string::npos) << t;
}

TEST_F(DimStatement, AngularForms) {
  const std::string s = "\"is_shortmeasure\"", l = "\"is_longmeasure\"";
  // The three forms differ in their reference list: three points, two lines followed by the side
  // selector, or one circle. Each call continues the numbering, hence the results 2 to 5.
  EXPECT_EQ(ses541_schreibe_angdim_3points(0, &dim, settings, texts, s, 1, 1, 0, 0, 90, 91, 92), 2);
  EXPECT_EQ(ses542_schreibe_angdim_2lines(0, &dim, settings, texts, l, 1, 1, 0, 0, 90, 91, "{ true false }"), 3);
  EXPECT_EQ(ses543_schreibe_angdim_circle(0, &dim, kArcLength, settings, texts, s, 1, 1, 0, 0, 93), 4);
  EXPECT_EQ(ses543_schreibe_angdim_circle(0, &dim, kAngleSector, settings, texts, s, 1, 1, 0, 0, 93), 5);
  const std::string list = ",{\"25\",\"\",\"\",{\"\",3.5,0.0,0,1},{0,0}},{\"\",\"\",\"\",\"\"},";
  // The circle form spells its lists differently from the other two, with four font entries
  // instead of five, so it needs its own expected string.
  const std::string circle = ", {\"25\", \"\", \"\",{\"\",3.5,0,1},{0,0}},{\"\",\"\",\"\",\"\"},,{1,1}";
  EXPECT_EQ(text(),
            "E2=DTCreateAngularDimension(\"angle3points\",{{\"digits\",2}}" + list +
                "{1,1},\"is_shortmeasure\",{0},{E90,E91,E92},0,0,{0},{})\n"
                "E3=DTCreateAngularDimension(\"angle2lines\",{{\"digits\",2}}" + list +
                "{1,1},\"is_longmeasure\",{0},{E90,E91},{ true false },0,{0},{})\n"
                "E4=DTCreateAngularDimension(\"arclength\",{{\"digits\",2}}" + circle +
                ",\"is_shortmeasure\",{0},{E93},0,0,{0},{})\n"
                "E5=DTCreateAngularDimension(\"anglesector\",{{\"digits\",2}}" + circle +
                ",\"is_shortmeasure\",{0},{E93},0,0,{0},{})\n");
}

TEST(DimAngleSelector, EachArmAlongOrAgainstItsLine) {
  struct Case {
    double h1x, h1y, h2x, h2y;
    const char* selector;
  };
  // Vertex (0, 0); line 1 runs along +x, line 2 along +y.
  const Case cases[] = {{5, 0, 0, 5, "{ true true }"},
                        {-5, 0, 0, 5, "{ false true }"},
                        {5, 0, 0, -5, "{ true false }"},
                        {-5, 0, 0, -5, "{ false false }"}};
  for (const Case& c : cases) {
    IGES_MSPF l1, l2;
    l1.pfeil = PUNKT(c.h1x, c.h1y, 0);
    l2.pfeil = PUNKT(c.h2x, c.h2y, 0);
    EXPECT_EQ(ses545_findsel_angle2lines(VEKTOR(1, 0, 0), VEKTOR(9, 0, 0), VEKTOR(0, 1, 0), VEKTOR(0, 9, 0),
                                         VEKTOR(0, 0, 0), l1, l2),
              c.selector);
  }
}

TEST(DimArcForm, FlagStringDegreeSignOrNearerValue) {
  const int saved = TXTP_INDX;
  // Global state, put back by hand at the end. The checks in between are EXPECTs, which do not
  // leave the test early, so the restoring line is reached.
  TXTP_INDX = 7;
  IGES_KRBG quarter;  // radius 10, 90 degrees counter-clockwise
  quarter.krbg.mitt = PUNKT(0, 0, 0);
  quarter.krbg.anfg = PUNKT(10, 0, 0);
  quarter.krbg.ende = PUNKT(0, 10, 0);
  auto strings = [](std::vector<std::string> texts) {
    std::vector<dimtest::Str> s;
    for (const std::string& t : texts) s.push_back({t, 3.5});
    return dimtest::note_of(s);
  };
  // 26 characters, with "BO" at indexes 14 and 15.
  const std::string flag_bo = std::string(14, '0') + "BO" + std::string(10, '0');
  const std::string flag_blank = std::string(14, '0') + "  " + std::string(10, '0');
  struct Case {
    std::vector<std::string> note;
    const char* value;
    int form;
  };
  // The arc measures 10 * pi / 2 = 15.70796 in length and 90 in degrees. The flag rows carry the
  // value that would lead to the opposite form, which shows that the flag comes first.
  const Case cases[] = {
      // The flag string at position 7 decides, whatever the value says.
      {{"1", "2", "3", "4", "5", "6", flag_bo}, "90", kArcLength},
      {{"1", "2", "3", "4", "5", "6", flag_blank}, "15.70796", kAngleSector},
      // Another flag: the next rules.
      {{"1", "2", "3", "4", "5", "6", std::string(26, '0')}, "15.70796", kArcLength},
      // Eight strings, the last beginning with the degree sign.
      {{"1", "2", "3", "4", "5", "6", "7", "\x1e"}, "15.70796", kAngleSector},
      {{"1", "2", "3", "4", "5", "6", "7", "x"}, "15.70796", kArcLength},
      // By the value: nearer to the arc length or to the angle.
      {{"15.70796"}, "15.70796", kArcLength},
      {{"90"}, "90", kAngleSector},
  };
  for (const Case& c : cases) {
    IGES_TEXT note = strings(c.note);
    EXPECT_EQ(ses546_wi_oder_bo(quarter, c.value, &note, nullptr), c.form) << c.value << " " << c.note.size();
  }
  // Both errors equal: angle sector (an arc of no angle, value 5).
  IGES_KRBG none = quarter;
  none.krbg.ende = none.krbg.anfg;
  EXPECT_EQ(ses546_wi_oder_bo(none, "5", nullptr, nullptr), kAngleSector);
  TXTP_INDX = saved;
}

}  // namespace
