// Text fetcher: one-line texts, blocks, strings of dimensions and variables.
#include <gtest/gtest.h>

#include "driver/zti_assign.h"
#include "igesmodel/fon_text.h"
#include "hse_fixture.h"
#include "igesmodel/igs_strc.h"
#include "outbound/hse_hole_text.h"

namespace {

using namespace hsetest;

// A "text" record: start, height, angle, extents, mirror, font, width
// factor, box width, kind word, count, then the lines as given.
std::string text(int id, double x, double y, double h, const std::string& mirror, double wf, double b,
                 const std::string& art, const std::string& zahl, const std::string& zeilen) {
  // Holds just the fixed part of the record. The text lines are appended as a std::string below,
  // so the line of 600 characters in Blocks is not cut by this buffer.
  char buf[512];
  std::snprintf(buf, sizeof buf, "@text %d\n#visible\n#1 0 0 0 a\n#%g\n#%g\n#%g\n#0\n#0\n#24\n#0\n#0\n#%s\n#1 Arial\n#%g\n#%g\n#%s\n",
                id, x, y, h, mirror.c_str(), wf, b, art.c_str());
  // An empty zahl leaves the parameter out altogether instead of writing an empty one; the "blo"
  // records rely on this.
  return buf + (zahl.empty() ? std::string() : "#" + zahl + "\n") + zeilen;
}

class TextTest : public HseTest {
 protected:
  void lies_texte(const std::string& f) {
    lies(f);
    // The font tables load on first use (and may miss their files here).
    std::string t = "x";
    std::vector<std::string> runs;
    std::vector<int> fonts;
    fon100_str_pruef("str", t, runs, fonts);
    // Also drops what lies() reported, so a test sees only the messages of its own fetches.
    meldungen.clear();
  }
  // Fetches one record into t_, always through list row 1. Each call overwrites t_ and that row,
  // so both must be checked before the next call. Messages add up until the test clears them.
  int hole(const std::string& satz) {
    // Reset first, so that strings of the previous record cannot be counted with this one.
    t_.reset();
    t_.attr.set();
    const int r = hse440_hole_text_datn(1, posi_of(text_, satz), &t_);
    // Font tables this test tree does not have (warning 150) are not the
    // fetcher's concern.
    std::erase(meldungen, 150);
    return r;
  }
  IGES_TEXT t_;
};

TEST_F(TextTest, OneLineTexts) {
  const double hdf = HOEH_DICK_FAKT;
  lies_texte(kopf() + text(1, 10, 20, 2.5, "mnone", 1, 0, "single", "5", "#Hello\n") +
       text(2, 10, 20, 2.5, "mx", 1, 30, "single", "5", "#Hello\n") +
       text(3, 0, 0, 2, "my", 0.00005, 0, "single", "5", "#Hello\n") +
       text(4, 0, 0, 2, "mnone", 1, 0, "single", "11", "#Hello\nWorld\n") +
       text(5, 0, 0, 2, "mnone", 1, 0, "single", "99", "#Hello\n") + line(6, 0, 0, 1, 1) +
       text(7, 0, 0, 2, "mnone", 1, 0, "single", "5", "#\n") +
       text(8, 0, 0, 2, "mnone", 1, 0, "single", "-5", "#Hello\n") + "@textblock 9\n#visible\n");
  ASSERT_EQ(hole("text 1"), 0);
  ASSERT_EQ(t_.anzl(), 1);
  EXPECT_EQ(t_.strings[0].string, "Hello");
  // With box width 0 the width is computed: 5 characters times height 2.5 is 12.5. Text 2 gives a
  // box width of 30, which is taken as it stands.
  EXPECT_DOUBLE_EQ(t_.strings[0].rahm_dick, 12.5);
  EXPECT_EQ(t_.strings[0].base, PUNKT(10, 20, 0));
  EXPECT_EQ(t_.strings[0].mirror, 0);
  EXPECT_EQ(t_.attr.style_name, "Arial");
  EXPECT_EQ(IGES_ELEM_LIST[1].form, 0);
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "TEXT    ");
  ASSERT_EQ(hole("text 2"), 0);
  EXPECT_EQ(t_.strings[0].rahm_dick, 30);
  EXPECT_EQ(t_.strings[0].mirror, 2);
  ASSERT_EQ(hole("text 3"), 0);
  // The width factor 0.00005 is too small to be used; the spacing is HOEH_DICK_FAKT itself.
  EXPECT_EQ(t_.strings[0].spacing, hdf);
  EXPECT_EQ(t_.strings[0].mirror, 1);
  ASSERT_EQ(hole("text 4"), 0);
  // The line end counts as a character: 5 + 1 + 5 = 11.
  EXPECT_EQ(t_.strings[0].string.size(), 11u);
  // A count beyond the text stops at the next record.
  ASSERT_EQ(hole("text 5"), 0);
  EXPECT_EQ(t_.strings[0].string.find('@'), std::string::npos);
  EXPECT_TRUE(meldungen.empty());
  // In this test -99 goes with a record that yields no text, here an empty one, and -1 with one
  // that cannot be read, such as the negative count of text 8.
  EXPECT_EQ(hole("text 7"), -99);
  EXPECT_EQ(meldungen, std::vector<int>{685});
  meldungen.clear();
  EXPECT_EQ(hole("text 8"), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  meldungen.clear();
  EXPECT_EQ(hole("textblock 9"), -99);
  EXPECT_EQ(meldungen, std::vector<int>{7206});
}

TEST_F(TextTest, Blocks) {
  const std::string lang(600, 'x');
  lies_texte(kopf() + text(1, 0, 0, 2, "mnone", 1, 0, "block", "5", "#3\n#one\n#two\n#three\n") +
       text(2, 0, 0, 2, "mnone", 1, 0, "blo", "", "#2\n#one\n#two\n") +
       text(3, 0, 0, -2, "mnone", 1, 0, "blo", "", "#2\n#one\n#two\n") +
       text(4, 0, 0, 2, "mnone", 1, 0, "blo", "", "#1\n#" + lang + "\n") +
       text(5, 0, 0, 2, "mnone", 1, 0, "blo", "", "#0\n") +
       text(6, 0, 0, 2, "mnone", 1, 0, "blo", "", "#7\n#one\n"));
  ASSERT_EQ(hole("text 1"), 0);
  ASSERT_EQ(t_.anzl(), 3);
  // The kind "block" carries its line distance, here 5, so the lines stand at 0, -5 and -10.
  EXPECT_EQ(t_.strings[1].base, PUNKT(0, -5, 0));
  EXPECT_EQ(t_.strings[2].base, PUNKT(0, -10, 0));
  EXPECT_DOUBLE_EQ(t_.strings[0].rahm_dick, 24 - 2);  // block width less the height
  EXPECT_EQ(IGES_ELEM_LIST[1].form, 6);
  ASSERT_EQ(hole("text 2"), 0);
  // "blo" has no distance parameter; it is 1.5 times the height, 1.5 * 2 = 3. With height -2 in
  // text 3 the sign turns and the lines run upwards.
  EXPECT_EQ(t_.strings[1].base, PUNKT(0, -3, 0));
  ASSERT_EQ(hole("text 3"), 0);
  EXPECT_EQ(t_.strings[1].base, PUNKT(0, 3, 0));
  // A long line is kept whole.
  ASSERT_EQ(hole("text 4"), 0);
  std::string alles;
  // The lengths are summed over all strings, so the check holds even if the line is spread over
  // several.
  for (const IGES_STRING& s : t_.strings) alles += s.string;
  EXPECT_EQ(alles.size(), 600u);
  EXPECT_EQ(hole("text 5"), -99);
  EXPECT_EQ(hole("text 6"), -1);  // more lines than the record holds
}

TEST_F(TextTest, StringsAndVariables) {
  const double hdf = HOEH_DICK_FAKT;
  lies_texte(kopf() + "@d_string_angle 1\n#visible\n#1 0 0 0 a\n#\n#0\n#2\n#9\n#4\n#5\n#1\n#0.5\n" +
       "@d_string_angle_em 2\n#visible\n#1 0 0 0 a\n#AB\n#0\n#2\n#9\n#4\n#5\n#1\n#0.5\n" + line(3, 0, 0, 1, 1) +
       "@variable 4\n#visible\n#1 0 0 0 a\n#1\n#2\n#3\n#\n" + "@variable 5\n#visible\n#1 0 0 0 a\n#1\n#2\n#3\n#V1\n");
  ASSERT_EQ(hole("d_string_angle 1"), 0);
  ASSERT_EQ(t_.anzl(), 1);
  // An empty string of a dimension becomes one blank, while an empty @text is refused.
  EXPECT_EQ(t_.strings[0].string, " ");
  EXPECT_EQ(t_.strings[0].base, PUNKT(4, 5, 0));
  ASSERT_EQ(hole("d_string_angle_em 2"), 0);  // without its three trailing parameters
  // Two characters times height 2 times HOEH_DICK_FAKT; the computed width of an @text above does
  // not contain that factor.
  EXPECT_DOUBLE_EQ(t_.strings[0].rahm_dick, 2 * 2 * hdf);
  // Labels fill the eight places of the directory entry: TEXT is padded with blanks, STRING_E fits
  // exactly.
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "STRING_E");
  meldungen.clear();
  EXPECT_EQ(hole("variable 4"), -99);
  // A variable without text is left out silently, unlike the empty @text with its message 685.
  EXPECT_TRUE(meldungen.empty());
  ASSERT_EQ(hole("variable 5"), 0);
  EXPECT_EQ(t_.strings[0].string, "V1");
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "VARIABLE");
}

}  // namespace
