// The platform-free logic of the Windows dialog layer, tested natively.
#include <gtest/gtest.h>

#include <string>

#include "windlg/dialog_logic.h"

using namespace windlg;

// Checks the functions that work out what the dialogs show, without opening a window: elapsed time
// and its unit, the progress range, the filter string, the placement of the info texts and the
// names of file dialog errors. Each is called with plain values and its result compared with a
// literal.
TEST(WindlgElapsed, TextAndUnitAtTheBoundaries) {
  struct Case {
    long seconds;
    const char* text;
    const char* unit;  // null: the unit control keeps its text
  };
  // 36061 seconds are 10 hours and 61 seconds, hence 10:01:01. A negative span shows as zero, and
  // hours run on past 24 without a day count.
  const Case cases[] = {
      {0, "  00\n", nullptr},         {59, "  59\n", nullptr},       {60, "1:00\n", "m"},
      {61, "1:01\n", "m"},            {3599, "59:59\n", "m"},        {3600, "1:00:00\n", "h"},
      {3601, "1:00:01\n", "h"},       {36061, "10:01:01\n", "h"},    {-5, "  00\n", nullptr},
      {400000L * 3600, "400000:00:00\n", "h"},
  };
  const std::time_t start = 1000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(elapsed_text(start, start + c.seconds), c.text);
    const char* unit = elapsed_unit(start, start + c.seconds);
    // Null means that the unit is to be left alone, so it is checked apart from the texts.
    if (c.unit)
      EXPECT_STREQ(unit, c.unit);
    else
      EXPECT_EQ(unit, nullptr);
  }
}

TEST(WindlgProgress, ValueIsKeptWithin0To100) {
  EXPECT_EQ(progress_value(-3), 0u);
  EXPECT_EQ(progress_value(0), 0u);
  EXPECT_EQ(progress_value(42), 42u);
  EXPECT_EQ(progress_value(100), 100u);
  EXPECT_EQ(progress_value(101), 100u);
}

TEST(WindlgFilter, CopyEndsWithTwoZeroBytes) {
  using namespace std::string_literals;
  using namespace std::string_view_literals;
  // The s suffix keeps the zero bytes in the expected text; without it the comparison would stop
  // at the first one.
  EXPECT_EQ(filter_text("*.igs"), "*.igs\0\0"s);
  EXPECT_EQ(filter_text("IGES (*.igs)\0*.igs\0Alle (*.*)\0*.*\0"sv), "IGES (*.igs)\0*.igs\0Alle (*.*)\0*.*\0\0"s);
  // Surplus zero bytes at the end are reduced to two, and a single one, as above, is filled up to
  // two.
  EXPECT_EQ(filter_text("IGES (*.igs)\0*.igs\0\0\0"sv), "IGES (*.igs)\0*.igs\0\0"s);
  EXPECT_EQ(filter_text(""), "\0\0"s);
}

TEST(WindlgProgramInfo, PresentTextsTakeTheControlsInOrder) {
  DialogInfo all;
  all.name = "trelvin";
  all.version = "2015.2";
  all.host = "werk-7";
  all.date = "150203";
  all.author = "CAD-Gruppe";
  EXPECT_EQ(program_info_placement(all), (std::vector<std::pair<int, std::string>>{
                                             {1000, "trelvin"}, {1001, "2015.2"}, {1002, "werk-7"},
                                             {1005, "150203"}, {1003, "CAD-Gruppe"}}));

  DialogInfo gaps;
  gaps.version = "2015.2";
  gaps.author = "";  // present, though empty
  // Missing texts leave no gap: the version moves up to 1000, and the empty author still takes
  // 1001.
  EXPECT_EQ(program_info_placement(gaps),
            (std::vector<std::pair<int, std::string>>{{1000, "2015.2"}, {1001, ""}}));
  EXPECT_TRUE(program_info_placement(DialogInfo{}).empty());
}

TEST(WindlgFileDialog, ExtendedErrorNames) {
  // Code 0 gives null, while a code without a known name gives a text.
  EXPECT_EQ(file_dialog_error_name(0), nullptr);
  EXPECT_STREQ(file_dialog_error_name(0xFFFF), "CDERR_DIALOGFAILURE");
  EXPECT_STREQ(file_dialog_error_name(0x3003), "FNERR_BUFFERTOOSMALL");
  EXPECT_STREQ(file_dialog_error_name(0x0001), "CDERR_STRUCTSIZE");
  EXPECT_STREQ(file_dialog_error_name(0x1234), "unknown error");
}
