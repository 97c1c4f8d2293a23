// Dimension texts: analysis of export-file and MTEXT texts, the argument
// lists and the value settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/zti_assign.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/ldv_table.h"
#include "qxl/dimension_text_analysis.h"
#include "qxl/dimension_value_settings.h"
#include "dimension_note_fixture.h"

namespace {

using dimtest::note_of;
using Piece = dimtest::Str;

// Fills IGES_MASS_TEXT records from three sources, export notes, MTEXT strings and DXF dimensions
// with their style, and then checks what is written from such records: terminator, style and
// tolerance lists and the value settings. The helper opt keeps an absent text apart from an empty
// one, a difference that matters because "<>" yields a value that is present but empty. Tests that
// look up entities by row work on a global table, which has to be allocated before the rows are
// filled and freed afterwards.
std::string opt(const std::optional<std::string>& t) { return t ? *t : std::string("<absent>"); }

}  // namespace

TEST(DimensionTextExport, ValueToleranceAndSymbol) {
  {
    IGES_MASS_TEXT t;
    IGES_TEXT note = note_of({{"25", 3.5}});
    // -1 means that no tolerance was found, not that the call failed: value and decimals are set
    // all the same.
    EXPECT_EQ(t.set_from_text(25.0, &note), -1);
    EXPECT_EQ(opt(t.value_text), "25");
    EXPECT_EQ(t.decimals, 0);
  }
  {
    IGES_MASS_TEXT t;
    // The value keeps its decimal comma, while the deviations are rewritten with a point. Decimals
    // are counted in the text, so "25,40" gives 2 although the number 25.4 has one.
    IGES_TEXT note = note_of({{"25,40", 3.5}, {"+0,1", 2.5}, {"-0,2", 2.5}});
    EXPECT_EQ(t.set_from_text(25.4, &note), 0);
    EXPECT_EQ(opt(t.value_text), "25,40");
    EXPECT_EQ(t.decimals, 2);
    EXPECT_EQ(opt(t.upper_text), "+0.1");
    EXPECT_EQ(opt(t.lower_text), "-0.2");
    EXPECT_EQ(t.dev_height, 2.5);
    EXPECT_EQ(t.mess_wert, 25.4);
  }
  {
    IGES_MASS_TEXT t;
    IGES_TEXT note = note_of({{"R", 3.5}, {"12", 3.5}});
    EXPECT_EQ(t.set_from_text(12.0, &note), -1);  // "R" is no tolerance
    EXPECT_EQ(opt(t.pre_text), "R");
    EXPECT_EQ(opt(t.value_text), "12");
  }
  {
    IGES_MASS_TEXT t;
    // The literal is split because a hex escape takes every hex digit that follows; in one piece,
    // "20" would become part of the character code.
    IGES_TEXT note = note_of({{"\x9b" "20", 3.5}});
    t.set_from_text(20.0, &note);
    EXPECT_EQ(opt(t.symbol), "diam");
    // The note itself is changed: the diameter character is overwritten by a blank, so a caller
    // cannot expect its strings to stay as they were.
    EXPECT_EQ(note.strings[0].string, " 20");
  }
  {  // fit, then a second letter text: the fit becomes the upper deviation
    IGES_MASS_TEXT t;
    IGES_TEXT note = note_of({{"30", 3.5}, {"H7", 2.5}, {"g6", 2.5}});
    EXPECT_EQ(t.set_from_text(30.0, &note), 0);
    EXPECT_EQ(opt(t.upper_text), "H7");
    EXPECT_EQ(opt(t.lower_text), "g6");
    EXPECT_FALSE(t.fit_text);
  }
  {  // symmetric tolerance after "%%p" and after the plus-minus character
    // The sign is removed but the comma stays, unlike in the upper and lower deviations, where it
    // becomes a point.
    for (const char* text : {"%%p0,05", "\xf1" "0,05"}) {
      IGES_MASS_TEXT t;
      IGES_TEXT note = note_of({{"40", 3.5}, {text, 2.5}});
      EXPECT_EQ(t.set_from_text(40.0, &note), 0);
      EXPECT_EQ(opt(t.sym_text), "0,05");
    }
  }
  IGES_MASS_TEXT empty;
  IGES_TEXT none;
  EXPECT_EQ(empty.set_from_text(1.0, &none), -1);
  // A null note is accepted and gives the same result as a note without strings.
  EXPECT_EQ(empty.set_from_text(1.0, nullptr), -1);
}

TEST(DimensionTextExport, TextPositionIsTheBoxCentre) {
  // The base point is the box's lower left corner, whatever the rotation.
  struct Case {
    double rotation, x, y;
  };
  // The box is 6 wide and 4 high with its corner at (1, 2). Unrotated, the centre is (1 + 3, 2 +
  // 2) = (4, 4). After a quarter turn the half width runs along +y and the half height along -x,
  // which gives (1 - 2, 2 + 3) = (-1, 5).
  for (const Case c : {Case{0.0, 4.0, 4.0}, Case{std::acos(-1.0) / 2, -1.0, 5.0}}) {
    IGES_MASS_TEXT t;
    IGES_TEXT note = note_of({{"10", 4.0, 1.0, 2.0}});
    note.strings[0].rahm_dick = 6.0;
    note.strings[0].roti_wnkl = c.rotation;
    t.set_from_text(10.0, &note);
    EXPECT_NEAR(t.text_posi.x, c.x, 1e-12) << c.rotation;
    EXPECT_NEAR(t.text_posi.y, c.y, 1e-12) << c.rotation;
  }
}

TEST(DimensionTextExport, DeviationTexts) {
  EXPECT_EQ(deviation_text(0.1), "+0.1");
  EXPECT_EQ(deviation_text(-0.25), "-0.25");
  EXPECT_EQ(deviation_text(2.0), "+2");
  // A value that rounds to zero loses its sign as well, so neither "+0" nor a row of zeros is
  // written.
  EXPECT_EQ(deviation_text(0.00001), "0");
}

// MTEXT cases: text in, value / pre / post / upper / lower / decimals out.
TEST(DimensionTextMtext, Cases) {
  struct Case {
    const char* text;
    int placeholder;
    const char* value;
    const char* pre;
    const char* post;
    const char* upper;
    const char* lower;
    int decimals;
    int result;
  };
  // The last column usually equals the length of the value, such as 5 for "12.50", but do not rely
  // on it: "1/2" without the placeholder sets the value "2" and still returns 0. A "\U+" code
  // takes four hex digits, so "\U+220520" is the character 2205 followed by the value 20. A
  // stacked pair and the single plus-minus character both fill the upper and lower deviation.
  const Case cases[] = {
      {"%%c<>", 1, "", "%%c", "<absent>", "<absent>", "<absent>", 0, 0},
      {"\\A1;12.5", 1, "12.5", "<absent>", "<absent>", "<absent>", "<absent>", 1, 4},
      {"12\\S+0.1^-0.1;", 1, "12", "<absent>", "<absent>", "+0.1", "-0.1", 0, 2},
      {"\\U+220520", 1, "20", "%%c", "<absent>", "<absent>", "<absent>", 0, 2},
      {"<> mm", 1, "", "<absent>", " mm", "<absent>", "<absent>", 0, 0},
      {"MAX", 1, "<absent>", "MAX", "<absent>", "<absent>", "<absent>", 0, 0},
      {"12.50\\P", 1, "12.50", "<absent>", "P", "<absent>", "<absent>", 2, 5},
      {"5 MAX", 0, "5", "<absent>", " MAX", "<absent>", "<absent>", 0, 1},
      {"1/2", 0, "2", "1/", "<absent>", "<absent>", "<absent>", 0, 0},
      {"1/2", 1, "<absent>", "<absent>", "1/2", "<absent>", "<absent>", -1, 0},
      {"{\\fArial|b0;25}", 1, "25", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"20\xb1" "0.1", 1, "20", "<absent>", "<absent>", "+0.1", "-0.1", 0, 2},
      {"20\\S\\ABOVE^BELOW;", 1, "20", "\\ABOVE", "BELOW", "<absent>", "<absent>", 0, 2},
      // "/" and "#" stack a fraction, which stays in the text; only "^"
      // stacks deviations
      {"4'-0\\S1/4;\"", 1, "4'-0", "<absent>", " 1/4\"", "<absent>", "<absent>", 0, 4},
      {"4'-0{\\H1x;\\S1#4;}\"", 1, "4'-0", "<absent>", " 1/4\"", "<absent>", "<absent>", 0, 4},
      // "%%" and a letter, or "%%" and exactly three digits, stay whole
      {"%%1292.0000", 1, "2.0000", "%%129", "<absent>", "<absent>", "<absent>", 4, 6},
      {"%%129", 0, "<absent>", "%%129", "<absent>", "<absent>", "<absent>", -1, 0},
      {"%%12", 1, "12", "%%", "<absent>", "<absent>", "<absent>", 0, 2},  // two digits are no code
      {"%%c10", 1, "10", "%%c", "<absent>", "<absent>", "<absent>", 0, 2},
      {"30%%d", 1, "30", "<absent>", "%%d", "<absent>", "<absent>", 0, 2},
      {"\\\"quoted\\\" 7", 0, "\"", "<absent>", "quoted\" 7", "<absent>", "<absent>", 0, 1},
      // codes cut at the end of the text never read past it
      {"12\\", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"12\\A", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"12\\U+22", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"12\\S+0.1", 1, "12", "<absent>", "<absent>", "+0.1", "<absent>", 0, 2},
      {"12\\fArial", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"12\\H2.5", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
      {"12\xb1", 1, "12", "<absent>", "<absent>", "<absent>", "<absent>", 0, 2},
  };
  for (const Case& c : cases) {
    // The checks below share their lines among the cases, so a failure could not be assigned to
    // its text without this trace.
    SCOPED_TRACE(c.text);
    // A fresh record for each case; texts left from the case before would hide a field that should
    // be absent.
    IGES_MASS_TEXT t;
    IGES_TEXT note = note_of({{c.text, 2.5}});
    EXPECT_EQ(t.parse_mtext(&note, c.placeholder), c.result);
    EXPECT_EQ(opt(t.value_text), c.value);
    EXPECT_EQ(opt(t.pre_text), c.pre);
    EXPECT_EQ(opt(t.post_text), c.post);
    EXPECT_EQ(opt(t.upper_text), c.upper);
    EXPECT_EQ(opt(t.lower_text), c.lower);
    EXPECT_EQ(t.decimals, c.decimals);
  }
  IGES_MASS_TEXT t;
  EXPECT_EQ(t.parse_mtext(nullptr, 1), -1);
  // A "%%p" behind the value gives the symmetric tolerance.
  IGES_TEXT pm = note_of({{"10%%p0.1", 2.5}});
  EXPECT_EQ(t.parse_mtext(&pm, 1), 2);
  EXPECT_EQ(opt(t.value_text), "10");
  // Here the "%%p" stays in front of the number, whereas set_from_text removes it.
  EXPECT_EQ(opt(t.sym_text), "%%p0.1");
}

TEST(DimensionTextMtext, FontsColourPositionAndOverlongText) {
  IGES_MASS_TEXT t;
  // Two font codes in a row: the later one wins, and its name ends at the first "|".
  IGES_TEXT note = note_of({{"\\Fromans.shx;\\fIsocp|b1|i0;30", 2.5, 5.0, 6.0}});
  // Colour and angle do not come from codes in this string but from the note's attributes and its
  // first string; the angle is taken over in radians.
  note.attr.farb_numm = 4;
  note.strings[0].roti_wnkl = 0.5;
  t.parse_mtext(&note, 1);
  EXPECT_EQ(t.font.Font, "Isocp");
  EXPECT_EQ(t.colour, 4);
  EXPECT_EQ(t.text_posi.x, 5.0);
  EXPECT_EQ(t.angle, 0.5);

  // A text far longer than any buffer of the old layout.
  std::string longer(5000, '9');
  longer += "\\S+0.1^-0.2;";
  IGES_MASS_TEXT big;
  IGES_TEXT long_note = note_of({{longer, 2.5}});
  // The result counts the 5000 digits of the value. The lower deviation checked below stands
  // behind them, so it also proves that parsing went on to the end.
  EXPECT_EQ(big.parse_mtext(&long_note, 1), 5000);
  EXPECT_EQ(big.value_text->size(), 5000u);
  EXPECT_EQ(opt(big.lower_text), "-0.2");
}

TEST(DimensionTextMtext, PreTextNumberBecomesTheValue) {
  IGES_MASS_TEXT t;
  IGES_TEXT note = note_of({{"M 12", 2.5}});  // "M " is pre-text; 12 the value
  t.parse_mtext(&note, 1);
  EXPECT_EQ(opt(t.pre_text), "M ");
  EXPECT_EQ(opt(t.value_text), "12");
}

namespace {

// A DXF dimension whose text children are rows of the entity table.
class DxfDimensionTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is global, so rows left by an earlier test are released before the new allocation.
    // The row count in KNOT_ANZL is set to the same 8.
    ldv135_free_lokl_datn_strc();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(8), 0);
    KNOT_ANZL = 8;
  }
  void TearDown() override { ldv135_free_lokl_datn_strc(); }

  // The table row takes ownership of the note; the dimension records only row and type, so the
  // note is found through the table. Each note needs a row of its own below 8, since a second one
  // in the same row would replace the first.
  void add_note(IGES_MASS& dim, int row, const std::vector<Piece>& pieces, int type = 212) {
    auto note = std::make_unique<IGES_TEXT>(note_of(pieces));
    IGES_ELEM_LIST[row].iges_type = type;
    IGES_ELEM_LIST[row].elem = std::move(note);
    dim.parts.emplace_back();
    dim.parts.back().index = row;
    dim.parts.back().type = type;
  }
};

}  // namespace

TEST_F(DxfDimensionTexts, StyleTolerances) {
  DXF_DIMSTYLE style;
  style.i70[0] = 1;              // DIMTOL
  // Equal tolerances are combined into one symmetric text; different ones, as further down, give
  // separate upper and lower texts.
  style.d40[7] = style.d40[8] = 0.1;  // DIMTP, DIMTM
  style.d140[0] = 2.0;           // DIMTXT
  style.d40[0] = 2.0;            // DIMSCALE
  IGES_MASS dim;
  dim.text = "<>";
  EXPECT_EQ(dim.texts.set_from_dxf(&dim, &style), 0);
  EXPECT_EQ(opt(dim.texts.sym_text), "@+-0.100000");
  // Text height times scale is 2 * 2 = 4, and the tolerance is written at 0.9 of that, 3.6.
  EXPECT_DOUBLE_EQ(dim.texts.sym_height, 0.9 * 4.0);
  // "<>" stands for the measured value, so the value text is present but empty.
  EXPECT_EQ(opt(dim.texts.value_text), "");

  // The style holds the lower tolerance as a positive number; the minus sign is added when the
  // text is formed. A new record is used below because the first one already holds a symmetric
  // text.
  style.d40[8] = 0.2;
  IGES_MASS other;
  other.text = "<>";
  other.texts.set_from_dxf(&other, &style);
  EXPECT_EQ(opt(other.texts.upper_text), "@+0.100000");
  EXPECT_EQ(opt(other.texts.lower_text), "@-0.200000");
  EXPECT_FALSE(other.texts.sym_text);
  // The "@" in front of a style tolerance reaches the list as it stands.
  EXPECT_EQ(other.texts.tol_list(), "{\"\",\"\",\"@-0.200000\",\"@+0.100000\"}");
}

TEST_F(DxfDimensionTexts, TextChildrenAndOverride) {
  DXF_DIMSTYLE style;
  IGES_MASS dim;
  // With the flag set, the offset point is added to the text position: 1 + 10 = 11.
  dim.offs_flag = 1;
  dim.offs_pnkt = PUNKT(10, 0, 0);
  add_note(dim, 1, {{"50", 3.5, 1.0, 1.0}});
  add_note(dim, 2, {{"+0.2", 2.0}, {"-0.1", 2.0}}, 6051);
  dim.texts.set_from_dxf(&dim, &style);
  EXPECT_EQ(opt(dim.texts.value_text), "50");
  EXPECT_EQ(dim.texts.text_posi.x, 11.0);  // moved by the offset point
  EXPECT_EQ(opt(dim.texts.upper_text), "+0.2");
  EXPECT_EQ(opt(dim.texts.lower_text), "-0.1");

  std::string fit, sym, up, low;
  EXPECT_EQ(ses560_dxf_search_abma(&dim, fit, sym, up, low), 0);
  IGES_MASS plain;
  // A dimension without children has nothing to search, which is reported as -1.
  EXPECT_EQ(ses560_dxf_search_abma(&plain, fit, sym, up, low), -1);

  std::string font, joined;
  EXPECT_EQ(ses509_check_dxf_mass_text(&dim, font, 1, joined), 1);
  EXPECT_EQ(joined, "5");  // cut at the capacity

  // An override longer than the note's first string replaces it.
  IGES_MASS over;
  // Five characters against the two of "50", so the override is the text that gets parsed: "%%c"
  // goes to the pre-text and "<>" leaves the value empty.
  over.text = "%%c<>";
  add_note(over, 3, {{"50", 3.5}});
  over.texts.set_from_dxf(&over, &style);
  EXPECT_EQ(opt(over.texts.pre_text), "%%c");
  EXPECT_EQ(opt(over.texts.value_text), "");
}

TEST_F(DxfDimensionTexts, SymmetricSearchAndJoinedPreText) {
  IGES_MASS dim;
  add_note(dim, 1, {{"60", 3.5}});
  add_note(dim, 2, {{"%%p0.05", 3.0}}, 6051);
  std::string fit, sym, up, low;
  EXPECT_EQ(ses560_dxf_search_abma(&dim, fit, sym, up, low), 0);
  // The "%%p" is replaced by "@+-" and the digits stay as the note has them, while a tolerance
  // from the style is written with six decimals.
  EXPECT_EQ(sym, "@+-0.05");

  DXF_DIMSTYLE style;
  IGES_MASS words;  // "<>" gives the value length 0; no tolerance found
  words.text = "<>";
  add_note(words, 3, {{"<>", 3.5}, {"TYP", 3.5}});
  words.texts.set_from_dxf(&words, &style);
  EXPECT_EQ(opt(words.texts.pre_text), "TYP<>TYP");
}

// ---- argument lists ----

TEST(DimensionLists, TerminatorLists) {
  IGES_MASS_TERM empty;
  EXPECT_EQ(empty.qxl_list(), "{0}");

  IGES_MASS_TERM two;
  // A terminator with colour 0 takes the default colour, here 7 for the first one, while the
  // second keeps its own 3. Its position counts from 1, and setting a colour is enough to create
  // the entry.
  two.arrow_size = 2.5, two.dflt_colour = 7;
  two.set_colour(1, 0);
  two.set_colour(2, 3);
  EXPECT_EQ(two.qxl_list(), "{2,{\"\",2.500000,{7}}{\"\",2.500000,{3}}}");

  IGES_MASS_TERM named;
  named.arrow_size = 3, named.dflt_colour = 5;
  // Size 0 and colour 0 both fall back to the record's values, 3 and 5. The leading underscore is
  // dropped from the name.
  named.append("_OPEN30", 0, 0);
  EXPECT_EQ(named.qxl_list(), "{1,{\"open30\",3.000000,{5}}}");

  struct Word {
    const char* name;
    const char* word;
  };
  // Names are compared with their case: "OPEN" is known, "open" is not. An unknown name gives an
  // empty word rather than an error, and the entry still counts.
  for (const Word& w : {Word{"_ARROW", ""}, Word{"CLOSEDBLANK", "empty"}, Word{"_DATUMBLANK", "triemty"},
                        Word{"_", ""}, Word{"OPEN", "open"}, Word{"open", ""}}) {
    IGES_MASS_TERM t;
    t.append(w.name, 0, 1);
    EXPECT_EQ(t.qxl_list(), std::string("{1,{\"") + w.word + "\",0.000000,{1}}}") << w.name;
  }
  IGES_MASS_TERM many;
  // Forty entries make the list longer than 256 characters; the closing bracket at its end shows
  // that it was not cut.
  for (int i = 0; i < 40; ++i) many.append("_DATUMFILLED", 0, 1);
  const std::string list = many.qxl_list();
  EXPECT_GT(list.size(), 256u);
  EXPECT_EQ(list.back(), '}');
  EXPECT_EQ(many.qxl_list(), list);  // the buffer is reused
}

TEST(DimensionLists, StyleList) {
  IGES_MASS_TEXT t;
  t.set_value_text("12.5", 2.0);
  t.add_pretext("M");
  t.font.Font = "isocp";
  t.colour = 3;
  t.angle = 3.14159265 / 2;
  VEKTOR p(1, 2, 0);
  // The height is multiplied by the factor, 2 * 2 = 4, and the angle is converted from radians to
  // 90 degrees. A position passed by pointer is used for the third list.
  EXPECT_EQ(t.style_list(2.0, &p), "{\"12.5\",\"M\",\"\",{\"isocp\",4,90,0,1},{1,2,0},{3}}");

  IGES_MASS_TEXT d;
  // About 0.03 degrees, small enough to be written as "0.0". Without a height of its own the text
  // gets 3.5, which the factor 10 does not scale, and with a null pointer the record's text_pnkt
  // supplies the position.
  d.angle = 0.0005;
  d.text_pnkt = VEKTOR(4, 5, 6);
  EXPECT_EQ(d.style_list(10.0, nullptr), "{\"\",\"\",\"\",{\"\",3.5,0.0,0,1},{4,5,6},{0}}");

  IGES_MASS_TEXT neg;  // a clockwise quarter turn
  // Negative angles are written as their positive equivalent: -90 becomes 270.
  neg.angle = -3.14159265 / 2;
  EXPECT_NE(neg.style_list(1.0, nullptr).find(",270,0,1}"), std::string::npos);
}

TEST(DimensionLists, TextsAreEscapedOnce) {
  IGES_MASS_TEXT t;
  IGES_TEXT note = note_of({{"\\\"A\\\" \"); evil(\"$ 7", 2.5}});
  // Parsing takes the backslashes of the MTEXT away, so the record holds plain quotes and
  // style_list can put one backslash before each. Escaping at both stages would double them.
  t.parse_mtext(&note, 0);
  const std::string list = t.style_list(1.0, nullptr);
  // Every quote of the input is escaped exactly once; no statement can start.
  EXPECT_EQ(list.find("\\\\\""), std::string::npos) << list;
  EXPECT_EQ(list.substr(0, 34), "{\"\\\"\",\"\",\"A\\\" \\\"); evil(\\\"@036 7\",") << list;

  IGES_MASS_TEXT tol;
  tol.set_fit_text("H\"7", 1);
  tol.set_upper_text("@+0.1", 1);
  tol.set_plusminus_text("@+-0.1", 1);
  // The symmetric text displaces the fit and the upper deviation set before it; only its own place
  // in the list is filled.
  EXPECT_EQ(tol.tol_list(), "{\"\",\"@+-0.1\",\"\",\"\"}");
  IGES_MASS_TEXT up;
  up.set_upper_text("+0.1", 1);
  EXPECT_EQ(up.tol_list(), "{\"\",\"\",\"\",\"+0.1\"}");
  IGES_MASS_TEXT all;
  all.set_fit_text("h\\7", 1);
  all.set_deviations("+1", "-1", 1);
  // The order is fit, symmetric, lower, upper, so the lower deviation comes first although
  // set_deviations takes the upper one first. The backslash in the fit is doubled.
  EXPECT_EQ(all.tol_list(), "{\"h\\\\7\",\"\",\"-1\",\"+1\"}");
}

// ---- value settings ----

TEST(DimensionValueSettings, FromIgesNotes) {
  struct Case {
    int decimals, zeros;
    const char* symbol;
    char kind;
    const char* out;
  };
  // A field of 10 + 16 = 26 characters, with "PR" at index 4 and "DU" at index 8. The table below
  // keeps a pointer into this string, so it has to outlive the loop.
  const std::string field26 = std::string("    PR  DU") + std::string(16, ' ');
  // Decimals of -1 and 127 both fall back to 2 digits. A leading count is read up to its "x" or
  // "*", so "12 * " gives 12; text that is no such count adds no word.
  const Case cases[] = {
      {2, 0, "", 'c', "{ { \"digits\", 2 } }"},
      {1, 1, "", 'a', "{ { \"digits\", 1 } \"show_zeros\" }"},
      {2, 0, field26.c_str(), 'c', "{ { \"digits\", 2 } \"diam\" \"control\" }"},
      {0, 0, "3x", 'c', "{ { \"digits\", 0 } \"repet\" { \"repeat\" 3 } }"},
      {0, 0, "12 * ", 'c', "{ { \"digits\", 0 } \"repet\" { \"repeat\" 12 } }"},
      {0, 0, "1}\"x", 'c', "{ { \"digits\", 0 } }"},  // no count: nothing unquoted
      {0, 0, "()", 'c', "{ { \"digits\", 0 } \"aux\" }"},
      {0, 0, "[]", 'c', "{ { \"digits\", 0 } \"raw\" }"},
      {0, 0, "\x18", 'c', "{ { \"digits\", 0 } \"square\" }"},
      {0, 0, "\xd8", 'c', "{ { \"digits\", 0 } \"diam\" }"},
      {0, 0, "", 'r', "{ { \"digits\", 0 } \"arrow_left\" }"},
      {-1, 0, "", 'c', "{ { \"digits\", 2 } }"},
      {127, 0, "", 'c', "{ { \"digits\", 2 } }"},
  };
  for (const Case& c : cases) {
    std::string out;
    // No leaders are passed, so the words come from the symbol text, the zeros flag and the kind
    // alone.
    ses502_setze_masswp(c.decimals, c.zeros, c.symbol, nullptr, nullptr, 0, 0, c.kind, out);
    EXPECT_EQ(out, c.out) << c.symbol;
  }
}

TEST(DimensionValueSettings, HalvesAndArrowsOfLeaders) {
  ldv135_free_lokl_datn_strc();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(4), 0);
  KNOT_ANZL = 4;
  IGES_ELEM_LIST[1].form = 5;
  IGES_ELEM_LIST[2].form = 5;
  IGES_ELEM_LIST[3].form = 2;
  ZTI_TABELLEN.reset();
  // Each pair maps an IGES arrow form to the form used in the output: 5 stays 5 and 2 becomes 9.
  // Rows 1 and 2 therefore share a form, while row 3 has another.
  MSPF_FORM_STRC.iges_mspf_form[0] = 5, MSPF_FORM_STRC.velm_mspf_form[0] = 5;
  MSPF_FORM_STRC.iges_mspf_form[1] = 2, MSPF_FORM_STRC.velm_mspf_form[1] = 9;
  IGES_MSPF l1, l2;
  // Only l1 is blanked, so its place decides the half word: as first leader with l2 behind it the
  // result has "left_half", as second one "right_half".
  l1.attr.status.blank = 1;
  struct Case {
    const IGES_MSPF* first;
    const IGES_MSPF* second;
    long row1, row2;
    char kind;
    const char* out;
  };
  const Case cases[] = {
      // half words come before the arrow words
      {&l1, &l2, 1, 3, 'w', "{ { \"digits\", 0 } \"left_half\" \"two_points\" }"},
      {&l1, nullptr, 1, 0, 'c', "{ { \"digits\", 0 } \"arrow_right\" }"},
      {&l1, nullptr, 4, 0, 'a', "{ { \"digits\", 0 } \"right_half\" }"},
      {&l2, &l1, 4, 2, 'd', "{ { \"digits\", 0 } \"right_half\" \"arrow_left\" }"},
      {&l2, nullptr, 4, 0, 'r', "{ { \"digits\", 0 } \"arrow_left\" }"},
  };
  for (const Case& c : cases) {
    std::string out;
    ses502_setze_masswp(0, 0, "", c.first, c.second, c.row1, c.row2, c.kind, out);
    EXPECT_EQ(out, c.out);
  }
  // The form pairs and the entity rows are global, so they are cleared again for the tests that
  // follow.
  ZTI_TABELLEN.reset();
  ldv135_free_lokl_datn_strc();
}

TEST(DimensionValueSettings, FromDxfStyleAndTextRecord) {
  DXF_DIMSTYLE style;
  IGES_MASS dim;
  std::string out;
  ses562_dxf_setze_masswp(&style, dim, out);
  EXPECT_EQ(out, "{ { \"digits\", 2 } \"show_zeros\" }");
  dim.text = "<>";
  style.i70[7] = 8;
  // Both flags are set together and bring both half words; neither appears in the first result,
  // where they are still unset.
  style.i70[4] = style.i70[5] = 1;
  ses562_dxf_setze_masswp(&style, dim, out);
  EXPECT_EQ(out, "{ { \"digits\", 0 } \"left_half\" \"right_half\" }");
  // The digits are counted in the override text behind its comma: ",125" gives 3, while the plain
  // "<>" before gave 0.
  dim.text = "<>,125";
  ses562_dxf_setze_masswp(&style, dim, out);
  // Only the first 19 characters are compared, up to the quote that opens the next word.
  EXPECT_EQ(out.substr(0, 19), "{ { \"digits\", 3 } \"");

  IGES_MASS rec;
  rec.texts.decimals = -1;
  // Unset decimals become 2 digits, as with ses502_setze_masswp. The output string is replaced by
  // each call, not extended, which is why the same variable can be used again.
  ses562_setze_masswp_text(rec, out);
  EXPECT_EQ(out, "{ { \"digits\", 2 } }");
  rec.texts.decimals = 3;
  rec.texts.set_symbol("diam");
  ses562_setze_masswp_text(rec, out);
  EXPECT_EQ(out, "{ { \"digits\", 3 } \"diam\" }");
}
