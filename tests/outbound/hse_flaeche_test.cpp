// Fetchers of areas and contours.
#include <gtest/gtest.h>

#include "hse_fixture.h"
#include "igesmodel/igs_strc.h"
#include "outbound/hse_hole_flaeche.h"

namespace {

using namespace hsetest;

// Puts area, contour and line records into one export file and fetches each by its position, so
// the calls need not follow the file's order. The fetchers fill a record of the caller and row 1
// of the element table; passing the same record again shows which values a fetch leaves standing,
// and meldungen collects the messages until it is cleared.
class FlaecheTest : public HseTest {};

TEST_F(FlaecheTest, AreasAndContours) {
  // The header lists z 0.0 and 5.0; 5.0 is found as level 1, while 9.0 matches neither and costs
  // message 1010, not the fetch.
  lies(kopf() + "@plane_part 1\n#deleted\n#3\n#5.0\n#hatch_cross\n#2.5\n#0.7853981633974483\n" +
       "@plane_part 2\n#deletedX\n#3\n#9.0\n#hatch_other\n#2.5\n#0\n" + "@contour 3\n#5.0\n" +
       "@contour_part 4\n#deletedX\n#1 0 0 0 a\n#0.0\n#outsideX\n" +
       "@contour_part 5\n#visible\n#1 0 0 0 a\n#0.0\n#Inside\n" + "@plane_part 6\n#visible\n#3\n" +
       line(7, 0, 0, 1, 1));
  IGES_FLAECHE f;
  ASSERT_EQ(hse400_hole_flch_datn(1, p("plane_part 1"), &f), 0);
  EXPECT_EQ(f.pattern, 16);
  EXPECT_EQ(f.abst, 2.5);
  EXPECT_EQ(f.wnkl, 0.7853981633974483);  // as read
  EXPECT_EQ(f.attr.status.blank, 1);
  EXPECT_EQ(f.attr.level, 1);
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "PLANE   ");
  // An unknown hatch word leaves the pattern; "deletedX" is no "deleted" here.
  ASSERT_EQ(hse400_hole_flch_datn(1, p("plane_part 2"), &f), 0);
  EXPECT_EQ(f.pattern, 16);
  EXPECT_EQ(f.attr.status.blank, 0);
  EXPECT_EQ(meldungen, std::vector<int>{1010});
  meldungen.clear();
  EXPECT_EQ(hse400_hole_flch_datn(1, p("plane_part 6"), &f), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  // A foreign keyword gives -1 here; the contour fetcher answers the same record with -99.
  EXPECT_EQ(hse400_hole_flch_datn(1, p("line 7"), &f), -1);

  IGES_KONTUR k;
  k.attr.set();
  ASSERT_EQ(hse700_hole_kontur_daten(1, p("contour 3"), &k), 0);
  EXPECT_EQ(k.attr.level, 1);
  EXPECT_EQ(k.attr.farb_numm, 0);
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "CONTOUR ");
  ASSERT_EQ(hse700_hole_kontur_daten(1, p("contour_part 4"), &k), 0);
  EXPECT_EQ(k.attr.status.blank, 1);  // prefix comparison
  EXPECT_EQ(k.attr.line_form, 1);
  k.attr.set();
  ASSERT_EQ(hse700_hole_kontur_daten(1, p("contour_part 5"), &k), 0);
  EXPECT_EQ(k.attr.line_form, 0);  // capital letter: no side code
  EXPECT_EQ(hse700_hole_kontur_daten(1, p("line 7"), &k), -99);
}

}  // namespace
