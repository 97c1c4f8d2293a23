// Notes as QXL texts: the statement of each form (absolute, angled,
// vertical, joined, block, classic block), mirrored texts, the scales of
// heights, the alignment words, texts escaped once whatever they hold, and
// a note that ends at a string outside the view.
#include <cmath>
#include <string>
#include <vector>

#include "qxl/conversion_state.h"
#include "qxl/ses_text.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

// Builds note strings with common defaults, writes them as the note in row 1 and compares the
// resulting text statements. The form of the row chooses between single, joined and block texts,
// while slant, rotation and mirror of a string change how it is placed. The text read back holds
// everything since the session start, and element numbers run on through a test, so a second write
// continues where the first stopped. This rounded pi is exact enough for the written angles to
// come out as whole degrees.
constexpr double PI = 3.14159265;

class QxlText : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0, 0});
    IGES_ELEM_LIST[1].iges_type = 212;
    sitzung();
    saved_spez_ = IGES_SPEZ_ART;
  }
  // The unlisted fonts are emptied as well, since the test of the dialect counts them from zero.
  void TearDown() override {
    IGES_SPEZ_ART = saved_spez_;
    VIEW_INDEX = 0;
    glob_unlisted_fonts.reset();
    QxlTest::TearDown();
  }
  std::string text() {
    const std::string t = glob_qxl.text();
    EXPECT_EQ(qxltest::faults_text("C0=1\nTEXTFONT=1\nLY0=1\nE1=DTCreatePointOrigin(C0,\"\")\n" + t), "") << t;
    return t;
  }
  // Gives height 3.5, width 9 and an upright slant of 90 degrees. The character count is the size
  // in bytes and has to agree with the string.
  static IGES_STRING zeile(const std::string& s, double x = 10, double y = 10) {
    IGES_STRING z;
    z.string = s;
    z.char_anzl = static_cast<std::int32_t>(s.size());
    z.rahm_hoeh = 3.5;
    z.rahm_dick = 9;
    z.slant = PI / 2;
    z.base = PUNKT(x, y, 0);
    return z;
  }
  // The form is set on the table row, not on the note, before the writer is called for that row.
  int schreibe(std::vector<IGES_STRING> strings, int form = 0) {
    IGES_ELEM_LIST[1].form = form;
    IGES_TEXT t;
    t.strings = std::move(strings);
    return ses440_ezge_velm_text(1, &t, nullptr, &ids);
  }
  ElemIds ids{2};
  int saved_spez_ = 0;
};

TEST_F(QxlText, AbsoluteAndAngledTextsWithTheirAlignment) {
  IGES_STRING a = zeile("ABC");
  // Code 5 becomes "middlem"; the rotation of the second string selects the angled statement, with
  // 30 degrees before the width.
  a.flag = 5;
  IGES_STRING b = zeile("ABC", 20, 10);
  b.roti_wnkl = 30 * PI / 180;
  EXPECT_EQ(schreibe({a, b}), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,10,10,0,{0},{})\n"
            "E3=DTCreateTextAbsolute(TEXTFONT,0,1,\"mnone\",\"middlem\",\"ABC\",E2,3.5,9,0,{0},{})\n"
            "E4=DTCreatePointRelative(E1,20,10,0,{0},{})\n"
            "E5=DTCreateTextAnglepos(TEXTFONT,0,1,\"mnone\",\"beginv\",\"ABC\",E4,3.5,30,9,0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{3, 5}));
  // Code 10 has no word of its own and falls back to "beginv", the same as 0.
  const std::pair<int, const char*> worte[] = {{0, "beginv"}, {1, "begint"}, {3, "endt"}, {8, "middlev"}, {10, "beginv"}};
  for (auto [code, wort] : worte) EXPECT_EQ(ses441_hole_text_ausr(code), wort) << code;
}

TEST_F(QxlText, TextsAreEscapedOnce) {
  // Quotes and backslashes get a backslash; the dollar sign becomes @036, its decimal character
  // code. Escaping twice would double the backslashes.
  IGES_STRING a = zeile("say \"hi\" \\ $x");
  // The font named in the format code wins over the one in the record, and neither the braces nor
  // the code reach the text.
  IGES_STRING b = zeile("{\\fArial;\"q\"}", 20, 10);  // format codes and a quote
  b.ctrl_codes = 1;
  b.Font.Font = "my \"font\"";
  EXPECT_EQ(schreibe({a, b}), 0);
  const std::string t = text();
  EXPECT_NE(t.find(",\"say \\\"hi\\\" \\\\ @036x\",E2,"), std::string::npos) << t;
  EXPECT_NE(t.find("=DTCreateTextAbsolute(\"Arial\",0,1,\"mnone\",\"beginv\",\"\\\"q\\\"\",E4,"), std::string::npos) << t;
}

TEST_F(QxlText, VerticalTextOneCharacterPerEntry) {
  IGES_STRING a = zeile("A\"\t\\");
  // A slant of 180 degrees makes the text vertical. A world turned by 90 degrees is set up at E2,
  // and the block starts 5.25, or 1.5 heights, from its origin.
  a.slant = PI;
  EXPECT_EQ(schreibe({a}), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,10,10,0,{0},{})\n"
            "E3=DTCreateWorldRotaScale(E2,90,1,1,1)\n"
            "E4=DTCreatePointOrigin(E3,\"\")\n"
            "E5=point_samex(E4,5.25,0,{0},{})\n"
            "E6=DTCreateTextBlock(TEXTFONT,0,1,\"mnone\",\"beginv\",{\"A\" \"\\\"\" \"@009\" \"\\\\\" },"
            "E5,3.5,90,9,0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{6}));
}

TEST_F(QxlText, JoinedAndBlockForms) {
  IGES_STRING ab = zeile("AB"), cd = zeile("CD", 30, 10);
  // The widths add up, 4 + 5 = 9, and the joined text stands at the point of the first string.
  ab.rahm_dick = 4;
  cd.rahm_dick = 5;
  EXPECT_EQ(schreibe({ab, cd}, 2), 0);
  EXPECT_NE(text().find("\"ABCD\",E2,3.5,9,0,"), std::string::npos);
  EXPECT_EQ(ids.count(), 1);
  // Starts numbering and text again, so the block can be compared in full from E2 on.
  dosinit_globals_ses_allg();
  sitzung();
  ids.clear();
  IGES_STRING l1 = zeile("one"), l2 = zeile("two"), l3 = zeile("three");
  // The block takes its alignment from the first string: 2 gives "middlet", and the 9 of the
  // second has no effect.
  l1.flag = 2;
  l2.flag = 9;
  EXPECT_EQ(schreibe({l1, l2, l3}, 6), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,10,10,0,{0},{})\n"
            "E3=DTCreatePointSameX(E2,5.25,0,{0},{})\n"
            "E4=DTCreateTextBlock(TEXTFONT,0,1,\"mnone\",\"middlet\",{\n\"one\"\n\"two\"\n\"three\"\n},E3,3.5,0,9,0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{4}));
}

TEST_F(QxlText, ClassicModeLongTexts) {
  IGES_BRX_VERSION = 1;
  // The limit lies between these lengths: 79 characters still fit a single text, 80 become a
  // block.
  EXPECT_EQ(schreibe({zeile(std::string(79, 'x')), zeile(std::string(80, 'y'), 20, 20)}), 0);
  const std::string t = text();
  EXPECT_NE(t.find("=DTCreateTextAbsolute(TEXTFONT,0,1,\"mnone\",\"beginv\",\"" + std::string(79, 'x') + "\""),
            std::string::npos);
  EXPECT_NE(t.find("=DTCreateTextBlock(TEXTFONT,0,1,\"mnone\",\"beginv\",{\"" + std::string(80, 'y') + "\" },E"),
            std::string::npos)
      << t;
}

TEST_F(QxlText, MirroredText) {
  IGES_STRING a = zeile("M");
  // The text is written plainly as E3, reflected about a line through its point at angle 0 and
  // then deleted together with that line. The copy E6 is what gets recorded.
  a.mirror = 2;
  EXPECT_EQ(schreibe({a}), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,10,10,0,{0},{})\n"
            "E3=DTCreateTextAbsolute(TEXTFONT,0,1,\"mnone\",\"beginv\",\"M\",E2,3.5,9,0,{0},{})\n"
            "E4=angle_absolute(0)\n"
            "E5=line_pointalfalength(,,\"not_limited\",E2,E4,100.0,\"beginv\")\n"
            "E6=text_mirror(,E3,E5)\n"
            "delete({E5,E3})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{6}));
  EXPECT_EQ(glob_elem_id, 7);
}

TEST_F(QxlText, ViewScaleAndViewBox) {
  // Row 2 is a view of scale 2 with the box (0,0)-(15,15).
  IGES_LIST& z = IGES_ELEM_LIST[2];
  z.iges_type = z.dirc_entr.type = 410;
  auto v = std::make_unique<IGES_VIEW>();
  // Doubles the height 3.5 to 7 and the width 9 to 18.
  v->scale = 2;
  v->p1 = std::make_unique<PUNKT>(0, 0, 0);
  v->p2 = std::make_unique<PUNKT>(15, 15, 0);
  z.elem = std::move(v);
  VIEW_INDEX = 2;
  // The second string lies outside: the note ends there, the first stays
  // written and the note counts as written.
  EXPECT_EQ(schreibe({zeile("IN"), zeile("OUT", 40, 40), zeile("LATER")}), 0);
  EXPECT_NE(text().find("\"IN\",E2,7,18,0,"), std::string::npos);
  EXPECT_EQ(ids.count(), 1);
  // With its first string outside, the note has written nothing and reports -99.
  EXPECT_EQ(schreibe({zeile("OUT", 40, 40)}), -99);
  IGES_SPEZ_ART = 7;  // proren: no view scale
  EXPECT_EQ(schreibe({zeile("P", 1, 1)}), 0);
  // The point is E4, directly after the text E3, so the rejected note used no numbers.
  EXPECT_NE(text().find("\"P\",E4,3.5,9,0,"), std::string::npos) << text();
  EXPECT_EQ(schreibe({}), -99);
}

TEST_F(QxlText, FontsOfTheTarquelDialect) {
  IGES_SPEZ_ART = 4;
  glob_dialect_fonts.reset();
  glob_dialect_fonts.append("LISTED");
  IGES_STRING a = zeile("a"), b = zeile("b", 20, 10), c = zeile("c", 30, 10);
  // Matches LISTED whatever the case. Other and OTHER count as one unlisted font, kept in the
  // spelling met first.
  a.Font.Font = "listed";
  b.Font.Font = "Other";
  c.Font.Font = "OTHER";
  EXPECT_EQ(schreibe({a, b, c}), 0);
  EXPECT_EQ(glob_unlisted_fonts.count(), 1);
  EXPECT_STREQ(glob_unlisted_fonts.at(0), "Other");
  // TearDown does not empty this list, so the test does it here.
  glob_dialect_fonts.reset();
}

}  // namespace
