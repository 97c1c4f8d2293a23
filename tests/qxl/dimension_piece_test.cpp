// Dimension text pieces and the value analysis of IGES dimension notes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/zti_assign.h"
#include "igesmodel/igs_strc_ent.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/dimension_note_value.h"
#include "qxl/dimension_text_piece.h"
#include "dimension_note_fixture.h"

namespace {

using dimtest::note_of;
using Str = dimtest::Str;

// Restores the sender dialect after a test.
class Dialect {
 public:
  // The old value is saved before the global is overwritten. The destructor puts it back at the
  // end of the scope, even when a failed ASSERT leaves the test early.
  explicit Dialect(int d) : saved_(IGES_SPEZ_ART) { IGES_SPEZ_ART = d; }
  ~Dialect() { IGES_SPEZ_ART = saved_; }

 private:
  int saved_;
};

// Two pieces of one note, placed by hand.
struct Pair {
  IGES_STRING a, b;
  String_info p, q;
  // ha and hb are the heights, wa the width of the first piece; the second keeps its default
  // width. p and q point at this object's own a and b, so a copied Pair would still refer to the
  // strings of its source.
  Pair(double ha, double hb, double wa) {
    a.rahm_hoeh = ha, a.rahm_dick = wa, a.char_anzl = 1, a.string = "1";
    b.rahm_hoeh = hb, b.char_anzl = 1, b.string = "2";
    p.string = &a, q.string = &b;
  }
};

}  // namespace

TEST(DimensionPieces, Joinable) {
  Dialect none(0);
  struct Case {
    double x_other;
    bool joinable;
  };
  // First piece at x 0, width 5, height 2: its right end is 5.
  for (const Case& c : {Case{6.0, true}, Case{9.0, false}, Case{0.0, true}}) {
    // The gap counts from the right end at 5. At 6.0 it is 1, half the height, and joins; at 9.0
    // it is 4, twice the height, and does not; at 0.0 the pieces overlap, which does not prevent
    // joining.
    Pair pr(2.0, 2.0, 5.0);
    pr.q.x = c.x_other;
    EXPECT_EQ(pr.p.joinable(pr.q), c.joinable) << c.x_other;
  }
  // The heights are equal and the second piece starts exactly at the right end, so the level alone
  // causes the refusal.
  Pair other_level(2.0, 2.0, 5.0);
  other_level.q.x = 5.0, other_level.q.level = 1;
  EXPECT_FALSE(other_level.p.joinable(other_level.q));

  Pair chain(2.0, 2.0, 5.0);
  chain.q.x = 5.0;
  chain.p.join(chain.q);
  EXPECT_TRUE(chain.q.joined);
  EXPECT_EQ(chain.p.right_end(), 5.0);  // the last piece has no width
  EXPECT_EQ(chain.p.build_text(), "12");
}

TEST(DimensionPieces, Adjoinable) {
  struct Case {
    int dialect;
    double dy;  // in heights of the first piece
    int class_other;
    bool adjoinable;
  };
  // The first piece has class 2. Dialect 0 accepts an offset of 0.7 heights but not 0.9, which
  // dialect 5 still takes. A neighbour of the same class 2 is refused in dialect 0 and accepted in
  // dialect 6.
  const Case cases[] = {
      {0, 0.7, 1, true},  {0, 0.9, 1, false}, {5, 0.7, 1, true}, {5, 0.9, 1, true},
      {0, 0.5, 2, false}, {6, 0.5, 2, true},
  };
  for (const Case& c : cases) {
    Dialect d(c.dialect);
    Pair pr(2.0, 1.0, 4.0);
    pr.p.klass = 2, pr.q.klass = c.class_other;
    pr.p.level = 1, pr.q.level = 2;
    // The first piece ends at 4, so the gap is 0.5. The factor 2.0 is its height: 0.7 heights
    // become y 1.4, and 0.9 become 1.8.
    pr.q.x = 4.5, pr.q.y = c.dy * 2.0;
    EXPECT_EQ(pr.p.adjoinable(pr.q), c.adjoinable) << c.dialect << " " << c.dy;
  }
}

TEST(DimensionPieces, TextToolsAndAlignment) {
  // Both ends of a Range are inclusive: {0, 0} holds one character, and a range is invalid once
  // its start lies behind its end.
  EXPECT_FALSE((dimtext::Range{3, 2}.valid()));
  EXPECT_TRUE((dimtext::Range{0, 0}.valid()));
  EXPECT_EQ(dimtext::substr("abcde", 2, 10), "cde");
  // A start below zero is moved to the first character and two characters are still returned; a
  // start behind the text gives an empty string.
  EXPECT_EQ(dimtext::substr("abcde", -3, 2), "ab");
  EXPECT_EQ(dimtext::substr("abcde", 7, 2), "");
  EXPECT_EQ(dimtext::tr("abcab", "ab", "xy"), "xycxy");
  // The replacements run one after the other over the whole text: a to b gives "bb", then b to c
  // gives "cc". A single pass would give "bc".
  EXPECT_EQ(dimtext::tr("ab", "ab", "bc"), "cc");
  EXPECT_EQ(dimtext::replace_char("abcde", {1, 9}, '_'), "a____");
  const dimtext::Range r{1, 2};
  EXPECT_EQ(dimtext::before("abcde", r), "a");
  EXPECT_EQ(dimtext::of("abcde", r), "bc");
  EXPECT_EQ(dimtext::behind("abcde", r), "de");

  // With the flag true the pattern's c matches the capital C, so case is ignored. The group "BB"
  // covers positions 2 to 3, and a group number the pattern lacks yields an invalid range.
  dimtext::Regex re("(B+)c", true);
  ASSERT_TRUE(re.match("aaBBC"));
  EXPECT_EQ(re.group(1).from, 2);
  EXPECT_EQ(re.group(1).to, 3);
  EXPECT_FALSE(re.group(5).valid());

  struct Case {
    double angle;
    double x, y;
  };
  // Near the horizontal the y of the reference point (9, 9) is taken over, near the vertical
  // (1.5705 is about 0.0003 short of a right angle) its x. At 0.5 the position stays as it was.
  for (const Case& c : {Case{0.0005, 1, 9}, Case{1.5705, 9, 2}, Case{0.5, 1, 2}}) {
    VEKTOR pos(1, 2, 0);
    EXPECT_EQ(textpos_korr(c.angle, VEKTOR(9, 9, 0), pos), 0);
    EXPECT_EQ(pos.x, c.x);
    EXPECT_EQ(pos.y, c.y);
  }
}

TEST(DimensionPieces, ChainTextAndLine) {
  IGES_TEXT note = note_of({{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2.5}, {"   ", 2.5}});
  Text_info info(&note, nullptr);
  ASSERT_EQ(info.count(), 2);
  EXPECT_EQ(info.pieces[0].build_text(), "ABCDEFGHIJKLMNOPQRSTUVW");
  EXPECT_EQ(note.strings[0].string.size(), 26u);  // the note keeps its text
  EXPECT_EQ(info.pieces[1].build_text(), "");     // blanks only: empty

  IGES_MSPF l1, l2;
  l1.pfeil = PUNKT(1, 1, 0), l2.pfeil = PUNKT(1, 1, 0);
  l1.pnkt = {PUNKT(1, 5, 0)};
  // The arrowheads coincide at (1, 1) and would give no direction, so the line ends at the tail
  // point of the first leader, (1, 5), and points straight up.
  Line2D line(l1, l2);
  EXPECT_EQ(line.end.y, 5.0);
  EXPECT_NEAR(line.direction.y, 1.0, 1e-12);
  // Projection yields the distance along the line in x and across it in y: 3 - 1 = 2 upwards, and
  // 1 to the left of x = 1.
  const Vect2D p = line.project({0, 3});
  EXPECT_NEAR(p.x, 2.0, 1e-12);
  EXPECT_NEAR(p.y, 1.0, 1e-12);  // left of the line
}

TEST(DimensionPieces, LineTurnedRoundWhenItPointsLeftOrDown) {
  const double pi = 3.141592653589793;
  struct Case {
    double angle;
    bool turned;
  };
  // Up to a degree past the vertical stays, beyond it turns; downwards turns
  // until a degree before the vertical.
  for (const Case c : {Case{0.0, false}, Case{pi / 2, false}, Case{pi / 2 + pi / 180 - 1e-6, false},
                       Case{pi / 2 + pi / 180 + 1e-6, true}, Case{pi, true}, Case{-pi / 2, true},
                       Case{-pi / 2 + pi / 180 + 1e-6, false}}) {
    // Directions between about -89 and 91 degrees stay, the others are reversed. The probes lie
    // 1e-6 radians beside the limits so that rounding cannot decide them.
    Line2D line(Vect2D{1, 2}, Vect2D{1 + std::cos(c.angle), 2 + std::sin(c.angle)});
    line.orient();
    EXPECT_NEAR(line.direction.x, (c.turned ? -1 : 1) * std::cos(c.angle), 1e-12) << c.angle;
    EXPECT_NEAR(line.direction.y, (c.turned ? -1 : 1) * std::sin(c.angle), 1e-12) << c.angle;
    EXPECT_EQ(line.start.x, 1.0);  // the origin stays
  }
}

TEST(DimensionPieces, PiecePositionsAlongTheText) {
  IGES_TEXT note = note_of({{"10", 2.0, 5, 5}, {"+1", 1.0, 9, 7}});
  Text_info info(&note, nullptr);
  // Positions are relative to the first piece: x is 9 - 5 = 4. In y the mid-heights are compared,
  // as the base points would give 2 for strings of different height.
  EXPECT_NEAR(info.pieces[1].x, 4.0, 1e-12);
  EXPECT_NEAR(info.pieces[1].y, 1.5, 1e-12);  // box centres: 6 and 7.5
}

// ---- value analysis of notes ----

TEST(DimensionNoteValue, FreeNotes) {
  Dialect none(0);
  struct Case {
    std::vector<Str> strings;
    int result;
    const char* value;
    const char* pre;
    const char* post;
    const char* upper;
    const char* lower;
    const char* middle;
    int decimals, zeros, tol_kind;
  };
  // The "25.50" box is 5 characters by 2 units, 10 wide, so its deviations at x 10.5 start just
  // behind it. A decimal comma comes back as a point, enclosing parentheses are dropped from the
  // value, and a smaller number ahead of the larger one makes the analysis fail.
  const std::vector<Case> cases = {
      {{{"25", 3.5}}, 0, "25", "", "", "", "", "", 0, 0, 0},
      {{{"25.50", 3.5}, {"+0.1", 2.5, 10.5, 1.5}, {"-0.2", 2.5, 10.5, -1.5}}, 0, "25.50", "", "", "+0.1", "-0.2", "",
       2, 1, 0},
      {{{"25 (3x)", 3.5}}, 0, "25", "", " (3x)", "", "", "", 0, 0, 0},
      {{{"25H7", 3.5}}, 0, "25", "", "", "", "", "H7", 0, 0, 2},
      {{{"5", 2.5}, {"25", 3.5, 5, 0}}, -1, "", "", "", "", "", "", 0, 0, 0},
      {{{"M12", 3.5}}, 0, "12", "M", "", "", "", "", 0, 0, 0},
      {{{"R12,5", 3.5}}, 0, "12.5", "R", "", "", "", "", 1, 0, 0},
      {{{"(40)", 3.5}}, 0, "40", "", "", "", "", "", 0, 0, 0},
      {{{"ABC", 3.5}}, -1, "", "", "", "", "", "", 0, 0, 0},
      {{}, -1, "", "", "", "", "", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The note is built afresh for each case because the analysis may change the strings it is
    // given.
    IGES_TEXT note = note_of(c.strings);
    DimensionNoteTexts out;
    SCOPED_TRACE(c.strings.empty() ? std::string("(none)") : c.strings[0].text);
    ASSERT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), c.result);
    // For a refused note the return code is the whole expectation; its output texts are not
    // compared.
    if (c.result != 0) continue;
    EXPECT_EQ(out.value, c.value);
    EXPECT_EQ(out.pre, c.pre);
    EXPECT_EQ(out.post, c.post);
    EXPECT_EQ(out.upper, c.upper);
    EXPECT_EQ(out.lower, c.lower);
    EXPECT_EQ(out.middle, c.middle);
    EXPECT_EQ(out.decimals, c.decimals);
    EXPECT_EQ(out.show_zeros, c.zeros);
    EXPECT_EQ(out.tol_kind, c.tol_kind);
  }
}

TEST(DimensionNoteValue, SymbolAndRepetitionFields) {
  Dialect none(0);
  struct Case {
    const char* text;
    const char* symbol;
    const char* pre;
    const char* value;
  };
  // The literals are split because a hex escape would otherwise take the following 8 as a further
  // digit. A repetition up to its equals sign goes into the symbol field, not the pre-text, and
  // brackets remain there as a pair without the value.
  for (const Case& c : {Case{"\x18" "8", "\x18", "", "8"}, Case{"\x19" "8", "\x19", "", "8"},
                        Case{"2x45=25", "2x45=", "", "25"}, Case{"[12]", "[]", "", "12"}}) {
    IGES_TEXT note = note_of({{c.text, 3.5}});
    DimensionNoteTexts out;
    ASSERT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), 0) << c.text;
    EXPECT_EQ(out.symbol, c.symbol) << c.text;
    EXPECT_EQ(out.pre, c.pre) << c.text;
    EXPECT_EQ(out.value, c.value) << c.text;
  }
}

TEST(DimensionNoteValue, BracketsOfTheUnigraphicsDialect) {
  Dialect ug(6);
  IGES_TEXT note = note_of({{"(", 2.0, 0, 1}, {"25", 3.5, 2, 0}, {")", 2.0, 6, 1}});
  DimensionNoteTexts out;
  ses501_hole_masswp(&note, 0, nullptr, out);
  EXPECT_EQ(note.strings[0].rahm_hoeh, 3.5);
  EXPECT_EQ(note.strings[2].rahm_hoeh, 3.5);
  EXPECT_EQ(note.strings[0].base.y, 0.0);
  EXPECT_EQ(note.strings[2].base.y, 0.0);
}

TEST(DimensionNoteValue, RotatedStringsAndTrailingBlanks) {
  IGES_TEXT note = note_of({{"25  ", 3.5}, {"+1", 2.0, 9, 2}});
  // The first string keeps angle 0, so the two strings now differ in direction and the note is
  // refused.
  note.strings[1].roti_wnkl = 0.3;
  DimensionNoteTexts out;
  EXPECT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), -1);
  // Trailing blanks are cut before the refusal, so the caller's note is changed even when the call
  // fails. Text and character count must shrink together, from 4 to 2.
  EXPECT_EQ(note.strings[0].string, "25");
  EXPECT_EQ(note.strings[0].char_anzl, 2);
}

TEST(DimensionNoteValue, StructuredNote) {
  ZTI_TABELLEN.reset();
  const std::string flags = std::string("()") + std::string(24, ' ');
  for (bool with_deviation : {true, false}) {
    // The strings are read by their place: value, upper and lower deviation, pre-text, middle
    // text, post-text, flags. An absent deviation therefore still needs its empty string, or the
    // later ones would move up.
    IGES_TEXT note = note_of({{"25.0", 3.5},
                              {with_deviation ? "+0.1" : "", 2.5},
                              {"", 2.5},
                              {"M", 3.5, -3, 0},
                              {"H7", 2.5},
                              {"mm", 2.5},
                              {flags, 1.0}});
    DimensionNoteTexts out;
    ASSERT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), 0);
    EXPECT_EQ(out.value, "25.0");
    EXPECT_EQ(out.decimals, 1);
    EXPECT_EQ(out.show_zeros, 1);
    EXPECT_EQ(out.upper, with_deviation ? "+0.1" : "");
    EXPECT_EQ(out.pre, "M");
    EXPECT_EQ(out.middle, "H7");
    EXPECT_EQ(out.post, "mm");
    EXPECT_EQ(out.symbol, flags);
    // The deviation decides the kind here; "H7" in the middle place does not give 2, as it does in
    // the free note "25H7".
    EXPECT_EQ(out.tol_kind, with_deviation ? 1 : 0);
    EXPECT_EQ(out.position.x, -3.0);  // the pre-text's base point
    EXPECT_EQ(out.height, 3.5);
  }
}

TEST(DimensionNoteValue, ShortStructuredNotes) {
  ZTI_TABELLEN.reset();
  TXTP_INDX = 2;
  const std::string flags(26, ' ');
  {  // two strings, a form without a table: the value first
    IGES_TEXT note = note_of({{"30", 3.5}, {flags, 1.0}});
    DimensionNoteTexts out;
    ASSERT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), 0);
    EXPECT_EQ(out.value, "30");
  }
  {  // three strings of a table form... the empty value marks no decimals
    // In this form the second string is the value and the first the pre-text, whereas the
    // two-string note above begins with its value.
    TXTP_INDX = 3;
    IGES_TEXT note = note_of({{"MAX", 3.5}, {"12", 3.5}, {flags, 1.0}});
    DimensionNoteTexts out;
    ASSERT_EQ(ses501_hole_masswp(&note, 0, nullptr, out), 0);
    EXPECT_EQ(out.value, "12");
    EXPECT_EQ(out.pre, "MAX");
  }
  ZTI_TABELLEN.reset();
}

TEST(DimensionNoteValue, StringOfANote) {
  IGES_TEXT note = note_of({{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2.5}, {"  ", 2.5}, {"", 2.5}});
  EXPECT_EQ(ses549_hole_mass_text(&note, 0).size(), 23u);
  EXPECT_EQ(ses549_hole_mass_text(&note, 1), "");
  EXPECT_EQ(ses549_hole_mass_text(&note, 2), "");
  // Indices outside 0 to 2 give an empty text instead of a failure.
  EXPECT_EQ(ses549_hole_mass_text(&note, -1), "");
  EXPECT_EQ(ses549_hole_mass_text(&note, 3), "");
}

TEST(DimensionPieces, SizesTakeTheViewScale) {
  ldv135_free_lokl_datn_strc();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(3), 0);
  KNOT_ANZL = 3;
  auto view = std::make_unique<IGES_VIEW>();
  // The scale is set while the pointer still owns the view; the move below hands it to row 2 and
  // leaves the pointer null.
  view->scale = 2.0;
  IGES_ELEM_LIST[2].iges_type = 410;
  IGES_ELEM_LIST[2].elem = std::move(view);
  VIEW_INDEX = 2;
  IGES_TEXT note = note_of({{"10", 2.0}});
  {
    Dialect none(0);
    Text_info info(&note, nullptr);
    // The string height 2.0 times the view scale 2.0 gives 4.0; under dialect 7 the scale is not
    // applied and 2.0 remains.
    EXPECT_EQ(info.pieces[0].height(), 4.0);
  }
  {
    Dialect proren(7);  // the model-space scale
    Text_info info(&note, nullptr);
    EXPECT_EQ(info.pieces[0].height(), 2.0);
  }
  // The index is cleared before the table is freed, so that it does not refer to a row that is
  // gone.
  VIEW_INDEX = 0;
  ldv135_free_lokl_datn_strc();
}
