/*
 * Tests a set of independent helpers: a reader for logical lines, date texts, joining and
 * measuring files, nearest colour, C string routines and a 3x3 matrix. Many report special cases
 * through negative results or null pointers, and those values are fixed here. Buffer sizes include
 * the terminator, and indices outside their range must leave the data alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/scl.h"
#include "driver_test_util.h"

using drivertest::DriverTest;

namespace {
// Reads every logical line of a text with a buffer of the given size.
std::vector<std::string> logical_lines(const std::string& text, int size) {
  // Opened for reading, so the text is not changed in spite of the cast. The explicit size lets
  // NUL bytes through to the reader.
  std::FILE* fp = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<std::size_t>(size));
  while (scl510_read_line(fp, buf.data(), size)) lines.emplace_back(buf.data());
  std::fclose(fp);
  return lines;
}
}  // namespace

TEST(SclReadLine, CommentsEmptyLinesAndLineEnds) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A comment is removed without a substitute and may join two physical lines: the blanks on both
  // sides of it give "abc  def" its double blank. Lines that end up empty are skipped, and an
  // unclosed comment swallows the rest.
  const Case cases[] = {
      {"abc /* x\ny */ def\n\n/* only a comment */\nghi\n", {"abc  def", "ghi"}},
      {"crlf\r\nnext\n", {"crlf", "next"}},
      {"last line without end", {"last line without end"}},
      {"a/**/b /* c */ d\n", {"ab  d"}},
      {"/* never closed\nstill comment\n", {}},
      {"x */ y\n", {"x */ y"}},  // only the token of the current state counts
      {"\n\n\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(logical_lines(c.text, 256), c.lines) << c.text;
}

TEST(SclReadLine, LongLinesArriveInPiecesAndNeverOverflow) {
  // A buffer of 5 holds 4 characters and the terminator, so ten letters arrive as 4, 4 and 2.
  EXPECT_EQ(logical_lines("abcdefghij\n", 5), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // A comment that spans lines while the buffer is full ends the line.
  EXPECT_EQ(logical_lines("abcd/*\nxx\nyy*/e\n", 5), (std::vector<std::string>{"abcd", "e"}));
  // One byte has room for the terminator alone; the reader has to stop instead of returning empty
  // lines forever.
  EXPECT_EQ(logical_lines("abc\n", 1), std::vector<std::string>{});
  // The length is given because the text contains a NUL. The first line then reads as "a", since
  // the C string ends there.
  std::string bin("a\0b\nc\xff\n", 7);
  EXPECT_EQ(logical_lines(bin, 16), (std::vector<std::string>{"a", "c\xff"}));
}

TEST_F(DriverTest, SclDateForms) {
  std::int32_t secs = 0;
  // Starts at a wrong value, so the 0.0 expected below proves that the call wrote it.
  double frac = 1.0;
  struct Case {
    int form;
    const char* text;
  };
  const Case cases[] = {{1, "05.03.16"}, {2, "05.03.2016 07:08:09"}, {3, "160305.070809"},
                        {4, "20160305.070809"}, {5, "05.03.2016"}, {9, "160305.070809"}};
  // The unknown form 9 gives the same text as form 3.
  for (const Case& c : cases) EXPECT_STREQ(scl800_SYS_get_tim_dat(c.form, &secs, &frac), c.text) << c.form;
  EXPECT_EQ(scl800_SYS_get_tim_dat(0, &secs, &frac), nullptr);
  EXPECT_EQ(secs, static_cast<std::int32_t>(drivertest::g_now));
  EXPECT_EQ(frac, 0.0);
}

TEST(SclFiles, JoinPartsInOrderAndSizes) {
  auto dir = testsupport::scratch_dir("scl200");
  std::vector<std::string> names;
  for (const char* s : {"S", "G", "D", "P", "T"}) {
    names.push_back((dir / s).string());
    drivertest::write_file(names.back(), std::string(s) + "1\n" + s + "2\n");
  }
  drivertest::write_file(names[2], "");  // an empty part is deleted, not copied
  std::filesystem::remove(names[3]);     // a missing part is counted
  std::vector<const char*> list;
  for (auto& n : names) list.push_back(n.c_str());
  // The null pointer marks the end of the list for the joining routine.
  list.push_back(nullptr);
  auto out = dir / "out.igs";
  // The result counts missing parts: P is absent and adds 1, while the empty D adds nothing.
  EXPECT_EQ(scl200_FIL_con_cat_fil(list.data(), out.c_str()), 1);
  EXPECT_EQ(drivertest::read_file(out), "S1\nS2\nG1\nG2\nT1\nT2\n");
  // The parts are used up: once joined, they no longer exist.
  for (auto& n : names) EXPECT_FALSE(std::filesystem::exists(n)) << n;
  EXPECT_EQ(scl200_FIL_con_cat_fil(list.data(), (dir / "no" / "out").c_str()), -1);

  // A directory gives -2, a missing file -1, so neither can be taken for the size 0 of an empty
  // file.
  EXPECT_EQ(scl250_FIL_get_fil_siz(dir.c_str()), -2);
  EXPECT_EQ(scl250_FIL_get_fil_siz((dir / "missing").c_str()), -1);
  drivertest::write_file(dir / "empty", "");
  EXPECT_EQ(scl250_FIL_get_fil_siz((dir / "empty").c_str()), 0);
  // Three parts of two lines with 3 bytes each: 18.
  EXPECT_EQ(scl250_FIL_get_fil_siz(out.c_str()), 18);
  std::filesystem::remove_all(dir);
}

TEST(SclColours, NearestColour) {
  auto col = [](int r, int g, int b) {
    COL_TAB c;
    c.red = static_cast<std::int16_t>(r);
    c.green = static_cast<std::int16_t>(g);
    c.blue = static_cast<std::int16_t>(b);
    return c;
  };
  std::vector<COL_TAB> t = {col(0, 0, 0), col(250, 5, 0), col(255, 0, 0)};
  EXPECT_EQ(scl314_search_nearest_color(col(255, 0, 0), 3, t.data()), 2);
  // With a count of 2 the exact match at index 2 is out of reach, and the near one at index 1 is
  // taken.
  EXPECT_EQ(scl314_search_nearest_color(col(255, 0, 0), 2, t.data()), 1);
  std::vector<COL_TAB> tie = {col(10, 0, 0), col(0, 10, 0)};
  // Both entries are equally far away; the lower index wins.
  EXPECT_EQ(scl314_search_nearest_color(col(0, 0, 0), 2, tie.data()), 0);
  EXPECT_EQ(scl314_search_nearest_color(col(0, 0, 0), 0, nullptr), -1);
  std::vector<COL_TAB> far = {col(10000, 0, 0)};
  // An entry that is too far off does not count as a hit, even when it is the sole one.
  EXPECT_EQ(scl314_search_nearest_color(col(0, 0, 0), 1, far.data()), -1);
}

TEST(SclStrings, EdgeCases) {
  std::string base;
  // Both kinds of path separator are accepted, and just the last extension is removed.
  scl490_STR_get_pth_nam("C:\\data\\part.r2.igs", base);
  EXPECT_EQ(base, "part.r2");
  scl490_STR_get_pth_nam("/tmp/readme", base);
  EXPECT_EQ(base, "readme");
  EXPECT_EQ(scl460_STR_get_max_text("ab,cde,fghij", ',', 12), 3);
  char buf[32] = "Hello World";
  scl410_STR_upp_to_low(buf);
  EXPECT_STREQ(buf, "hello world");
  scl420_STR_low_to_upp(buf);
  EXPECT_STREQ(buf, "HELLO WORLD");
  scl410_STR_upp_to_low(static_cast<char*>(nullptr));
  EXPECT_STREQ(scl425_STR_str_in_str("abcabc", "ca"), "cabc");
  EXPECT_STREQ(scl425_STR_str_in_str(nullptr, ""), "");
  EXPECT_EQ(scl425_STR_str_in_str("abc", "abcd"), nullptr);
  char dst[16] = "ab";
  // At most 2 characters are appended, and the result is the number really added; copying counts
  // the same way and returns 2 for "xy" despite a limit of 5.
  EXPECT_EQ(scl440_STR_str_cat_cnt(dst, "cdef", 2), 2);
  EXPECT_STREQ(dst, "abcd");
  EXPECT_EQ(scl450_STR_str_cpy_cnt(dst, "xy", 5), 2);
  EXPECT_STREQ(dst, "xy");
  EXPECT_EQ(scl470_STR_get_sub_str("abcd  efg", 1, 6, dst), 0);
  // The blanks behind "bcd" do not reach the result.
  EXPECT_STREQ(dst, "bcd");
  scl430_STR_ini_lin(dst, 3, '-', '\0');
  EXPECT_STREQ(dst, "---");
  // 0x1A5 is 1 1010 0101 in binary; just the low eight bits are printed.
  EXPECT_STREQ(scl120_OUT_bin_out(0x1A5), "10100101");
  std::string env;
  EXPECT_EQ(scl480_STR_get_env("TRELVIN_SURELY_UNSET_VARIABLE", env), -1);
}

TEST(SclMatrix, ProductsAndBounds) {
  Matrix3 a;
  a.translation(2, 3);
  Matrix3 r;
  r.rotation(3.141592653589793 / 2);
  // The order shows in the last column: it stays (2, 3). Rotating after the translation would turn
  // it into (-3, 2).
  a.multiply(r);  // translation after rotation
  EXPECT_NEAR(a.m[0][0], 0, 1e-12);
  EXPECT_NEAR(a.m[0][1], -1, 1e-12);
  EXPECT_NEAR(a.m[0][2], 2, 1e-12);
  EXPECT_NEAR(a.m[1][2], 3, 1e-12);
  Matrix3 before = a;
  // Row or column 3 and row -1 lie outside the matrix; such writes must be ignored, as the
  // comparison of the nine cells shows.
  a.set(3, 0, 9);
  a.set(0, 3, 9);
  a.set(-1, 0, 9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m[i][j], before.m[i][j]);
}
