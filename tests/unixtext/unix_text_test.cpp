// The text utilities of the older Unix build.
#include <gtest/gtest.h>

#if TRELVIN_UNIX_TEXT

#include <cmath>
#include <cstring>
#include <deque>
#include <string>

#include "driver/globals.h"
#include "igesmodel/fon_tables.h"
#include "igesmodel/igs_strc_ent.h"
#include "qxl/dimension_text_piece.h"
#include "test_support.h"
#include "unixtext/build_time.h"
#include "unixtext/math_arc.h"
#include "unixtext/str_um.h"
#include "unixtext/unix_string.h"

namespace {

// Checks the String class, the conversion of note texts, the midpoint of an arc and the build
// stamp against literal results. The note tests share a fixture that resets the global font state
// around each test and owns the notes the pieces point to; the other tests need no set-up. Without
// TRELVIN_UNIX_TEXT one skipped test takes the place of them all.
TEST(UnixString, ConcatenationSharesNothingAndKeepsTheOperands) {
  const String a("abc"), b("de");
  const String c = a + b;
  EXPECT_STREQ(c.c_str(), "abcde");
  EXPECT_STREQ(a.c_str(), "abc");
  EXPECT_STREQ(b.c_str(), "de");
  EXPECT_EQ(c.refcount(), 1);
  {
    // The inner block ends the copy's life, so the count must go from 1 to 2 and back to 1.
    const String copy = c;  // NOLINT: the copy shares the text
    EXPECT_EQ(c.refcount(), 2);
    // Compares the pointers, not the characters: both objects must show the same buffer.
    EXPECT_EQ(copy.c_str(), c.c_str());
  }
  EXPECT_EQ(c.refcount(), 1);
  EXPECT_STREQ(String(nullptr).c_str(), "");
}

TEST(UnixString, SubstrTrAndReplaceChar) {
  const String s("abcdef");
  struct Sub {
    int start, length;
    const char* want;
  };
  // A negative start counts as 0, and the length is cut at the end of the text. With start 5 and
  // the largest int as length, a bound computed as start + length would overflow; one character
  // remains, so the result is "f".
  for (const Sub& c : {Sub{1, 2, "bc"}, Sub{4, 10, "ef"}, Sub{-3, 2, "ab"}, Sub{2, -1, ""}, Sub{2, 0, ""},
                       Sub{6, 1, ""}, Sub{99, 1, ""}, Sub{0, 6, "abcdef"}, Sub{5, 2147483647, "f"}}) {
    EXPECT_STREQ(s.substr(c.start, c.length).c_str(), c.want) << c.start << "," << c.length;
  }

  EXPECT_STREQ(String("abcab").tr("ab", "xy").c_str(), "xycxy");
  // The pairs are applied one after another over the whole text: a to b gives "bb", then b to c
  // gives "cc". A single pass would give "bc".
  EXPECT_STREQ(String("ab").tr("ab", "bc").c_str(), "cc");
  EXPECT_STREQ(String("abc").tr("abc", "x").c_str(), "xbc");  // pairs end with the shorter text

  struct Rep {
    int start, length;
    const char* want;
  };
  // Unlike substr, a negative start changes nothing here. A length past the end fills up to the
  // last character and never makes the text longer.
  for (const Rep& c : {Rep{2, 10, "abcccc"}, Rep{0, 1, "cbcdef"}, Rep{5, 3, "abcdec"}, Rep{6, 2, "abcdef"},
                       Rep{2, 0, "abcdef"}, Rep{2, -4, "abcdef"}, Rep{-1, 3, "abcdef"}, Rep{40, 3, "abcdef"},
                       Rep{3, 2147483647, "abcccc"}}) {
    EXPECT_STREQ(s.replace_char(Range(c.start, c.length), 'c').c_str(), c.want) << c.start << "," << c.length;
  }
  EXPECT_STREQ(s.c_str(), "abcdef");
}

// Font tables read from an empty assignment directory: font 1 is missing,
// so printable characters pass through the conversion unchanged.
class UnixTextConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("unixtext");
    FONT_STATE = FONT_LAUF{};
    dosinit_globals_font();
    // The path of the scratch directory has no closing slash, so it is added here.
    DTEI_NAME_STRC.zuor_verz = dir_.string() + "/";
  }
  // These globals outlive the fixture; left alone, they would carry the path of a deleted
  // directory into later tests.
  void TearDown() override {
    FONT_STATE = FONT_LAUF{};
    DTEI_NAME_STRC.zuor_verz.clear();
    std::filesystem::remove_all(dir_);
  }
  // Sets char_anzl to match the text. The conversion goes by this count, so a test that changes it
  // changes how much of the text is used.
  IGES_STRING& note(const std::string& text) {
    strings_.emplace_back();
    IGES_STRING& s = strings_.back();
    s.string = text;
    s.char_anzl = static_cast<int>(text.size());
    s.font_code = 1;
    return s;
  }
  std::filesystem::path dir_;
  std::deque<IGES_STRING> strings_;  // stays in place as it grows
};

TEST_F(UnixTextConversion, PieceChainJoinsConvertedTextsAndSkipsBlankPieces) {
  String_info p1, p2, p3;
  p1.string = &note("12.5");
  p2.string = &note("   ");
  p3.string = &note("H7");
  p1.next = &p2;
  p2.next = &p3;
  EXPECT_STREQ(static_cast<String>(p1).c_str(), "12.5H7");
  // The walk starts at the piece that is converted; pieces before it play no part.
  EXPECT_STREQ(static_cast<String>(p3).c_str(), "H7");

  // Conversion, the 23-character cut and a count of 0; the notes keep their
  // strings.
  String_info q1, q2, q3;
  q1.string = &note("%%d45");
  // The cut applies to each piece: 23 of these 26 letters remain, up to W, although the piece
  // before has already added three characters.
  q2.string = &note("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  q3.string = &note("unused");
  q3.string->char_anzl = 0;
  q1.next = &q2;
  q2.next = &q3;
  // The literal is split after \x1e because the hex escape would otherwise take in the digits 4
  // and 5.
  EXPECT_EQ(std::string(static_cast<String>(q1).c_str()), std::string("\x1e" "45") + "ABCDEFGHIJKLMNOPQRSTUVW");
  EXPECT_EQ(q1.string->string, "%%d45");
  EXPECT_EQ(q1.string->char_anzl, 5);
  EXPECT_EQ(q2.string->char_anzl, 26);
  EXPECT_EQ(q3.string->string, "unused");
}

TEST_F(UnixTextConversion, StrUmConvertsAPlainTextInPlace) {
  // Each three-character code shrinks to one byte, from 12 characters to 8 here, so the result
  // fits the same buffer.
  char text[] = "30%%d x %%p1";
  str_um(text);
  EXPECT_STREQ(text, "30\x1e x \x1f" "1");
  char plain[] = "H7";
  str_um(plain);
  EXPECT_STREQ(plain, "H7");
  str_um(nullptr);
}

TEST(UnixArc, BisectorOfCounterClockwiseArcs) {
  const double h = std::sqrt(2.0) / 2;
  struct Case {
    VEKTOR start, end;
    double px, py;
    VEKTOR end_after;
  };
  // The point lies halfway along the counterclockwise sweep, at the start radius. From 90 degrees
  // round to 0 the sweep is 270, so the middle is at 90 + 135 = 225 degrees, which is (-h, -h).
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, h, h, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, -h, -h, {1, 0, 0}},  // three quarters of a turn
      {{1, 0, 0}, {-1, 0, 0}, 0, 1, {-1, 0, 0}},
      {{2, 0, 0}, {0, 1, 0}, std::sqrt(2.0), std::sqrt(2.0), {0, 2, 0}},  // end moved onto the start radius
      {{1, 0, 0}, {-h, h, 0}, std::cos(3 * M_PI / 8), std::sin(3 * M_PI / 8), {-h, h, 0}},
      {{1, 0, 0}, {-h, -h, 0}, std::cos(5 * M_PI / 8), std::sin(5 * M_PI / 8), {-h, -h, 0}},
  };
  for (const Case& c : cases) {
    for (const VEKTOR centre : {VEKTOR(0, 0, 0), VEKTOR(10, -5, 3)}) {
      SCOPED_TRACE(testing::Message() << "start " << c.start.x << "," << c.start.y << " end " << c.end.x << ","
                                      << c.end.y << " centre " << centre.x);
      const VEKTOR start = centre + c.start;
      // A fresh copy for each round, since the call may move the end point.
      VEKTOR end = centre + c.end;
      // No case yields 99, so a point left unwritten fails the checks.
      VEKTOR point(99, 99, 99);
      EXPECT_EQ(math_bissectrice_of_arc(&centre, &start, &end, &point), 1);
      EXPECT_NEAR(point.x, centre.x + c.px, 1e-9);
      EXPECT_NEAR(point.y, centre.y + c.py, 1e-9);
      EXPECT_EQ(point.z, centre.z);
      EXPECT_NEAR(end.x, centre.x + c.end_after.x, 1e-9);
      EXPECT_NEAR(end.y, centre.y + c.end_after.y, 1e-9);
    }
  }
}

TEST(UnixBuildStamp, DatePartOfTheStamp) {
  EXPECT_EQ(build_date_part("SGI      980803"), "980803");
  // The first nine characters are skipped and at most nine more are taken, so the last three
  // digits drop out.
  EXPECT_EQ(build_date_part("SGI      980803123456"), "980803123");
  EXPECT_EQ(build_date_part("SGI      "), "");
  EXPECT_EQ(build_date_part(""), "");

  const std::string stamp = build_stamp();
  ASSERT_EQ(stamp.size(), 15u);
  EXPECT_EQ(stamp.substr(0, 9), "LINUX    ");
  const std::string date = build_time();
  ASSERT_EQ(date.size(), 6u);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos);
  // Month and day sit at offsets 2 and 4 of the six digits; the size check above keeps substr
  // within the text.
  const int month = std::stoi(date.substr(2, 2)), day = std::stoi(date.substr(4, 2));
  EXPECT_TRUE(month >= 1 && month <= 12) << date;
  EXPECT_TRUE(day >= 1 && day <= 31) << date;
  EXPECT_EQ(stamp.substr(9), date);
}

}  // namespace

#else

TEST(UnixText, NotBuilt) { GTEST_SKIP() << "built without TRELVIN_UNIX_TEXT"; }

#endif
