/*
 * Runs the readers of the assignment tables on small files written to a scratch directory, then
 * checks their return code, the warning and error counters, the text on stderr and the filled
 * tables. Where a table has lookups in both directions, the test calls them after the read,
 * because they answer from global tables and not from the file. Run mode, tables, counters and
 * hooks are shared global state, so the fixture sets them before each test and a test changes just
 * what its case needs. Hooks stand in for the parts of the program that supply colours, row types
 * and line widths.
 */
#include "driver/zti_assign.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "run_settings_guard.h"
#include "test_support.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ZtiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("zti");
    ZTI_TABELLEN.reset();
    // Empties the hooks, so that a lambda installed by one test cannot answer calls made in the
    // next.
    ZTI_HOOKS = {};
    SYST_MODE = 0x1;
    TOOLKIT_MODE = 0;
    IGES_SPEZ_ART = 99;
    IGES_BRX_VERSION = 9999;
    IGES_MESS_ART = 4;
    // Tests compare these counters with absolute numbers, so they must start from zero.
    IGES_WARN_ANZ = IGES_ERRO_ANZ = IGES_MESS_ANZ = 0;
  }
  // Puts back SYST_MODE only. A test that sets DTEI_NAME_STRC.zuor_verz clears it itself before it
  // ends.
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    SYST_MODE = 0;
  }
  // Binary mode keeps line ends and control bytes exactly as given. The temporary stream closes at
  // the end of its statement, so the file is complete before a reader opens it. A second call with
  // the same name replaces the file.
  std::string write(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  RunSettingsGuard settings_;
  std::filesystem::path dir_;
};

// global.cfg: one line each, what it stores or that it warns.
struct GlobCase {
  const char* line;
  bool warns;
  // Selects the variable to read back and must also appear in the warning. For an unknown key it
  // names another variable, which must keep its default.
  const char* key;
  double expected;  // value read back after the line
};

// A key not listed here yields NAN, which EXPECT_NEAR never accepts, so a new key in the case
// table fails until it is added here too.
double glob_value(const std::string& key) {
  if (key == "MAXM_KRBG_ITPO") return MAXM_KRBG_ITPO;
  if (key == "ABMA_RAHM") return ABMA_RAHM;
  if (key == "TXTS_INDX") return TXTS_INDX;
  if (key == "TXTP_INDX") return TXTP_INDX;
  if (key == "SLSH_WINK") return SLSH_WINK;
  if (key == "HYPB_ITPO_FAKT") return HYPB_ITPO_FAKT;
  if (key == "MAXM_SPLI_FAKT") return MAXM_SPLI_FAKT;
  if (key == "HOEH_DICK_FAKT") return HOEH_DICK_FAKT;
  if (key == "ALLG_SYST_EPSL") return ALLG_SYST_EPSL;
  return NAN;
}

// The range is checked before rounding: ABMA_RAHM 5.7 is accepted and stored as 6, while 6 itself
// is rejected. SLSH_WINK is given in degrees and kept in radians, so 30 becomes about 0.5236 and
// the rejected 90 leaves 0.7854, which is 45 degrees. For TXTS_INDX 8 the result equals the
// default, so only the warning shows the rejection.
TEST_F(ZtiTest, GlobalCfgNumberKeysTakeInRangeValuesAndWarnOtherwise) {
  const GlobCase cases[] = {
      {"MAXM_KRBG_ITPO 2 0", true, "MAXM_KRBG_ITPO", 33},
      {"MAXM_KRBG_ITPO 64.6 0", false, "MAXM_KRBG_ITPO", 65},
      {"MAXM_KRBG_ITPO 128", true, "MAXM_KRBG_ITPO", 33},
      {"ABMA_RAHM 5.7 0", false, "ABMA_RAHM", 6},
      {"ABMA_RAHM 6 0", true, "ABMA_RAHM", 0},
      {"ABMA_RAHM -0.5", false, "ABMA_RAHM", 0},
      {"ABMA_RAHM 1e30", true, "ABMA_RAHM", 0},
      {"ABMA_RAHM 1e300", true, "ABMA_RAHM", 0},            // beyond the range of float
      {"MAXM_KRBG_ITPO 1e39", true, "MAXM_KRBG_ITPO", 33},
      {"HYPB_ITPO_FAKT -1e300", true, "HYPB_ITPO_FAKT", 1.0},
      {"TXTS_INDX 8", true, "TXTS_INDX", 8},
      {"TXTS_INDX 3", false, "TXTS_INDX", 3},
      {"TXTP_INDX 0.9", true, "TXTP_INDX", 7},
      {"SLSH_WINK 30 0", false, "SLSH_WINK", 30 * 3.14159265 / 180},
      {"SLSH_WINK 90 0", true, "SLSH_WINK", 0.7853981625},
      {"HYPB_ITPO_FAKT 0.1", false, "HYPB_ITPO_FAKT", 0.1},
      {"HYPB_ITPO_FAKT 5", true, "HYPB_ITPO_FAKT", 1.0},
      {"MAXM_SPLI_FAKT 0.1", true, "MAXM_SPLI_FAKT", 1.0},
      {"HOEH_DICK_FAKT 0", true, "HOEH_DICK_FAKT", 1.0},
      {"MAXM_KRBG_ITPO", true, "MAXM_KRBG_ITPO", 33},       // number missing
      {"MAXM_KRBG_ITPO nan", true, "MAXM_KRBG_ITPO", 33},   // not a number
      {"ALLG_SYST_EPSL 0.01 0", false, "ALLG_SYST_EPSL", 0.01},
      {"ALLG_SYST_EPSL inf", true, "ALLG_SYST_EPSL", 0.0001},
      {"UNKNOWN_KEY 5 0", false, "MAXM_KRBG_ITPO", 33},     // ignored, no message
  };
  for (const GlobCase& c : cases) {
    SCOPED_TRACE(c.line);
    ZTI_TABELLEN.reset();
    // Zeroed for each row, so that the count below belongs to this one line.
    IGES_WARN_ANZ = 0;
    std::string path = write("global.cfg", std::string(c.line) + "\n");
    testing::internal::CaptureStderr();
    // A rejected value is a warning, not a failed read, so the result is 0 for every row.
    EXPECT_EQ(zti100_lese_glob_datei(path), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IGES_WARN_ANZ, c.warns ? 1 : 0);
    if (c.warns) {
      EXPECT_THAT(err, HasSubstr("(860)"));
      EXPECT_THAT(err, HasSubstr(c.key));
    }
    EXPECT_NEAR(glob_value(c.key), c.expected, 1e-6);
  }
}

TEST_F(ZtiTest, GlobalCfgTextKeys) {
  std::string path = write("global.cfg",
                           "TEXT_ESCP_ZCHN \"<>\"\n"
                           "BEZG_PNKT_NAME \"NULLPUNKT\" /* comment */\n"
                           "LEER_FEHL_MELD \"no text\n");
  EXPECT_EQ(zti100_lese_glob_datei(path), 0);
  EXPECT_EQ(TEXT_ESCP_ZCHN, "<>");
  EXPECT_EQ(BEZG_PNKT_NAME, "NULLPUNKT");
  EXPECT_EQ(LEER_FEHL_MELD, "no text");  // no closing quote: up to the line end
  EXPECT_EQ(IGES_WARN_ANZ, 0);

  // A ten-character text resets to the initial text; an empty
  // LEER_FEHL_MELD to the fallback, without touching TEXT_ESCP_ZCHN.
  ZTI_TABELLEN.reset();
  // Cleared first, so that the fallback text found below must have come from this read.
  LEER_FEHL_MELD.clear();
  // Differs from the initial text "><#/", so an unwanted reset of this key would show.
  TEXT_ESCP_ZCHN = "xy";
  path = write("global.cfg", "LEER_FEHL_MELD \"\"\n");
  testing::internal::CaptureStderr();
  zti100_lese_glob_datei(path);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("LEER_FEHL_MELD"));
  EXPECT_EQ(LEER_FEHL_MELD, "errormessage");
  EXPECT_EQ(TEXT_ESCP_ZCHN, "xy");

  path = write("global.cfg", "TEXT_ESCP_ZCHN \"0123456789\"\nTEXT_ESCP_ZCHN no quotes\n");
  testing::internal::CaptureStderr();
  zti100_lese_glob_datei(path);
  // Ends the capture even though the text is not needed; GoogleTest allows only one stderr capture
  // at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TEXT_ESCP_ZCHN, "><#/");
  // The counter has run on since SetUp: one warning for the empty LEER_FEHL_MELD, one for the
  // ten-character text and one for the line without quotes.
  EXPECT_EQ(IGES_WARN_ANZ, 3);
}

TEST_F(ZtiTest, GlobalCfgMissingIsError150) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(zti100_lese_glob_datei((dir_ / "none.cfg").string()), -1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("(150)"));
  EXPECT_EQ(IGES_ERRO_ANZ, 1);
}

TEST_F(ZtiTest, GlobalCfgSurvivesJunkAndOverlongLines) {
  std::string junk(300, 'A');
  junk += " 5 0\n";
  // The length is passed because the literal holds a zero byte, at which the string would
  // otherwise end after two characters. It counts 4 control bytes, a space, the 14-character key,
  // a space, the digit and the line end: 22.
  std::string bin("\x01\xff\x00\x7f MAXM_KRBG_ITPO 5\n", 22);
  std::string path = write("global.cfg", junk + bin + std::string(500, '9') + "\nMAXM_KRBG_ITPO 40 0\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(zti100_lese_glob_datei(path), 0);
  testing::internal::GetCapturedStderr();
  // 40 is not the default 33, so the last line was really read after the damaged ones.
  EXPECT_EQ(MAXM_KRBG_ITPO, 40);
}

// Comment and malformed lines take up no slot, so 3,7 lands in slot 1. The 0 in the first pair is
// not stored: the slot keeps its preset 2 while the partner value 5 is taken. Both lookups fall
// back to 1 when nothing matches.
TEST_F(ZtiTest, LineStylePairsAndLookups) {
  std::string path = write("linestyle.cfg", "# comment\n0,5\n3,7\nbad line\n");
  EXPECT_EQ(zti200_lese_line_form(path), 0);
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[0], 2);
  EXPECT_EQ(LINE_FORM_STRC.velm_line_form[0], 5);
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[1], 3);
  EXPECT_EQ(LINE_FORM_STRC.velm_line_form[1], 7);
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[2], 2);  // preset
  EXPECT_EQ(LINE_FORM_STRC.velm_line_form[2], 1);
  EXPECT_EQ(zti220_hole_iges_line_form(7), 3);
  EXPECT_EQ(zti220_hole_iges_line_form(9), 1);
  EXPECT_EQ(zti240_hole_velm_line_form(3), 7);
  EXPECT_EQ(zti240_hole_velm_line_form(4), 1);
  EXPECT_EQ(zti240_hole_velm_line_form(0), 1);
  // Kit runs of DXF and DWG pass the values through.
  SYST_MODE = 0x8001;
  TOOLKIT_MODE = 1;
  EXPECT_EQ(zti220_hole_iges_line_form(9), 9);
  EXPECT_EQ(zti240_hole_velm_line_form(4), 4);
}

TEST_F(ZtiTest, LineStyleTakesAtMost64Pairs) {
  std::string text;
  for (int i = 1; i <= 70; ++i) text += std::to_string(i) + "," + std::to_string(100 + i) + "\n";
  zti200_lese_line_form(write("linestyle.cfg", text));
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[63], 64);
  // 165 belongs to pair 65, the first one beyond the limit, so the lookup gives the fallback 1.
  EXPECT_EQ(zti220_hole_iges_line_form(165), 1);
}

TEST_F(ZtiTest, ColorRowsAndLookups) {
  std::string path = write("color.cfg", "2,10\n3,10\n1,20\n9,30\n-1,4\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(zti500_lese_farb_numm(path), 0);
  std::string err = testing::internal::GetCapturedStderr();
  // The two warnings are for 9,30 and -1,4, whose row numbers lie outside the table; the other
  // lines are still stored.
  EXPECT_EQ(IGES_WARN_ANZ, 2);
  EXPECT_THAT(err, HasSubstr("(500)"));
  EXPECT_EQ(zti520_hole_iges_farb_numm(10), 3);  // the highest IGES colour wins
  EXPECT_EQ(zti520_hole_iges_farb_numm(99), 0);
  short r = 0, g = 0, b = 0;
  EXPECT_EQ(zti540_hole_velm_farb_numm(2, &r, &g, &b), 10);
  EXPECT_EQ(zti540_hole_velm_farb_numm(12, &r, &g, &b), 20);  // rows above 8 count as row 1
  EXPECT_EQ(zti540_hole_velm_farb_numm(5, &r, &g, &b), 0);    // empty row
}

TEST_F(ZtiTest, ColorRowKeepsAt255Entries) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "4," + std::to_string(i) + "\n";
  zti500_lese_farb_numm(write("color.cfg", text));
  // Element 0 of a row holds its count, and the entries follow it. The values 0 to 254 fill the
  // 255 places, so 255 is the first one dropped.
  EXPECT_EQ(FARB_ZUOR_STRC.velm_farb_numm[4][0], 255);
  EXPECT_EQ(zti520_hole_iges_farb_numm(254), 4);
  EXPECT_EQ(zti520_hole_iges_farb_numm(255), 0);
}

TEST_F(ZtiTest, NegativeColourAsksTheColourDefinition) {
  ZTI_HOOKS.hole_color_defn = [](long row, double rgb[3], long* velm) {
    EXPECT_EQ(row, 4);  // DE pointer 7 names row 7 / 2 + 1
    // The hook gives percentages. The fraction is dropped before scaling to 0..255: 50.7 becomes
    // 50, and 50 * 255 / 100 gives 127, where 50.7 itself would give 129.
    rgb[0] = 100, rgb[1] = 50.7, rgb[2] = 0;
    *velm = 12;
    return 0;
  };
  short r = 0, g = 0, b = 0;
  // The number supplied by the hook comes back negated, 12 as -12.
  EXPECT_EQ(zti540_hole_velm_farb_numm(-7, &r, &g, &b), -12);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 127);
  EXPECT_EQ(b, 0);
}

TEST_F(ZtiTest, LeaderFormsUseElevenLinesAndWarnOutsideRange) {
  std::string text = "0,4\n";
  for (int i = 2; i <= 12; ++i) text += std::to_string(i) + "," + std::to_string(20 + i) + "\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(zti600_lese_mspf_form(write("leader.cfg", text)), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("(710)"));
  EXPECT_EQ(IGES_WARN_ANZ, 1);
  EXPECT_EQ(MSPF_FORM_STRC.iges_mspf_form[0], 1);  // kept its preset
  EXPECT_EQ(MSPF_FORM_STRC.iges_mspf_form[1], 2);
  EXPECT_EQ(zti640_hole_velm_mspf_form(11), 31);  // line 11 is the last one used
  EXPECT_EQ(zti620_hole_iges_mspf_form(31), 11);
  EXPECT_EQ(zti620_hole_iges_mspf_form(32), 1);  // the twelfth line was not read
}

// The tables are read in the order line styles, colours, leaders, and each has its own failure
// code. Every step adds the file just missed, so the next call gets one table further.
TEST_F(ZtiTest, MissingTablesFailInitZuor) {
  DTEI_NAME_STRC.zuor_verz = dir_.string() + "/";
  testing::internal::CaptureStderr();
  EXPECT_EQ(stt320_init_zuor(), -1);
  write("linestyle.cfg", "1,1\n");
  EXPECT_EQ(stt320_init_zuor(), -3);
  write("color.cfg", "1,1\n");
  EXPECT_EQ(stt320_init_zuor(), -4);
  write("leader.cfg", "1,1\n");
  EXPECT_EQ(stt320_init_zuor(), 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("(150)"));
  // A DXF run without the kit needs neither line styles nor leaders.
  std::filesystem::remove(dir_ / "linestyle.cfg");
  std::filesystem::remove(dir_ / "leader.cfg");
  SYST_MODE = 0x4011;
  EXPECT_EQ(stt320_init_zuor(), 0);
  EXPECT_EQ(LINE_DICK_EINH, 1);
  DTEI_NAME_STRC.zuor_verz.clear();
}

TEST_F(ZtiTest, DxfLinetypeRecords) {
  // Static, so that the lambda can reach it without a capture; cleared because it outlives a
  // repeated run of the test.
  static std::vector<DxfLinetypeRecord> got;
  got.clear();
  ZTI_HOOKS.dxf_add_linetype = [](const DxfLinetypeRecord& r) {
    got.push_back(r);
    return 0;
  };
  std::string path = write("dxf_linetypes.zuor",
                           "/* lines */\n"
                           "2, \"DASHED\", \"__ __\",0.75,2,0.5,-0.25\n"
                           "3,\"SHORT\",\"x\",1.0,9,0.5\n");
  EXPECT_EQ(zti201_lese_dxf_ltypes(path), 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].number, 2);
  EXPECT_EQ(got[0].name, "DASHED");
  EXPECT_EQ(got[0].description, "__ __");
  EXPECT_FLOAT_EQ(got[0].length, 0.75f);
  ASSERT_EQ(got[0].dashes.size(), 2u);
  EXPECT_FLOAT_EQ(got[0].dashes[1], -0.25f);
  EXPECT_EQ(got[1].dashes.size(), 1u);  // claims 9 dashes, holds 1
}

TEST_F(ZtiTest, ColourTableGrowsAndTakesMissingNumbersAsZero) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "c" + std::to_string(i) + " " + std::to_string(i) + " 1 2 3\n";
  text += "lonely\n";
  EXPECT_EQ(zti510_lese_farb_def(write("farbtabelle.zuor", text)), 0);
  ASSERT_EQ(RGB_TABELLE.size(), 101u);
  EXPECT_EQ(RGB_TABELLE[99].numm, 99);
  EXPECT_EQ(RGB_TABELLE[99].blue, 3);
  EXPECT_EQ(RGB_TABELLE[100].red, 0);
  EXPECT_EQ(zti510_lese_farb_def((dir_ / "none").string()), -1);
  // A failed read also empties the table, so the 101 colours of the read before do not remain.
  EXPECT_TRUE(RGB_TABELLE.empty());
  EXPECT_EQ(IGES_ERRO_ANZ, 0);  // a missing colour table is silent
}

TEST_F(ZtiTest, LineWidths) {
  SYST_MODE = 0x4011;  // DXF
  // In this mode widths are whole hundredths, 0.35 as 35, and a width of 0 reads back as 0.5. With
  // IGES_BRX_VERSION 1 the number passes through unscaled.
  EXPECT_EQ(zti320_hole_iges_line_dick(0.35), 35);
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(35), 0.35);
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(0), 0.5);
  IGES_BRX_VERSION = 1;
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(3), 3);

  SYST_MODE = 0x1;  // IGES with maximum width 1.0 and 10 gradations
  IGES_BRX_VERSION = 9999;
  ZTI_HOOKS.glob_line_width = [](double* w, long* n) { *w = 1.0, *n = 10; };
  // Must run after the hook is set, since it derives the unit that both conversions use: 1.0 / 10
  // = 0.1. A width of 0.35 is then 3.5 units, rounded to 4.
  zti300_hole_zuor_line_fakt();
  EXPECT_DOUBLE_EQ(LINE_DICK_EINH, 0.1);
  EXPECT_EQ(zti320_hole_iges_line_dick(0.35), 4);
  EXPECT_NEAR(zti340_hole_velm_line_dick(3), 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(0), 0.0001);
  // With this value the number picks a width from a fixed list and the unit plays no part: 2 gives
  // 0.35, not 0.2.
  IGES_SPEZ_ART = 11;
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(2), 0.35);
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(9), 2.0);
  IGES_BRX_VERSION = 1;  // the line-width list is empty: 0
  EXPECT_DOUBLE_EQ(zti340_hole_velm_line_dick(2), 0.0);

  // No gradations in the Global section: no unit, and no division by zero.
  ZTI_HOOKS.glob_line_width = [](double* w, long* n) { *w = 1.0, *n = 0; };
  zti300_hole_zuor_line_fakt();
  EXPECT_EQ(zti320_hole_iges_line_dick(0.35), 0);
}

// A level is made positive and brought into 1..255, so 300 starts at slot 45. A slot held by
// another level sends the search on to the next free one, and a known level gets its old slot
// back. -7 and 7 count as the same level, hence the count of 2.
TEST_F(ZtiTest, LevelSlots) {
  EXPECT_EQ(zti720_hole_iges_ebne_numm(300), 45);
  EXPECT_EQ(zti720_hole_iges_ebne_numm(-7), 7);
  EXPECT_EQ(zti720_hole_iges_ebne_numm(7), 7);
  EXPECT_EQ(IGES_EBNE_LIST[7].anzl, 2);
  EXPECT_EQ(zti720_hole_iges_ebne_numm(45), 46);  // own slot taken by 300
  EXPECT_EQ(zti720_hole_iges_ebne_numm(300), 45);
  zti721_init_iges_ebne_numm();
  // These 255 different levels fill every slot exactly, so none may get the overflow slot 256,
  // while the next new level must.
  for (int level = 1000; level < 1255; ++level) EXPECT_NE(zti720_hole_iges_ebne_numm(level), 256) << level;
  EXPECT_EQ(zti720_hole_iges_ebne_numm(5000), 256);
  EXPECT_EQ(MAXM_EBNE_ANZL, 1);
  // The smallest 32-bit number has no positive counterpart in 32 bits. It is written as a
  // subtraction because 2147483648 does not fit a 32-bit long.
  EXPECT_EQ(zti720_hole_iges_ebne_numm(-2147483647L - 1), 256);
}

TEST_F(ZtiTest, RgbColourDefinitionsInPlusRuns) {
  static int created = 0;
  created = 0;
  ZTI_HOOKS.row_type = [](long) { return 314; };
  ZTI_HOOKS.ezge_color_row = [](const COL_TAB&, int pct[3], int) {
    EXPECT_EQ(pct[0], 100);
    EXPECT_EQ(pct[1], 50);
    // Each call hands out a new number, so a second definition for the same colour would show up
    // as 41 instead of 40.
    return static_cast<long>(40 + created++);
  };
  COL_TAB c;
  c.numm = 3, c.red = 255, c.green = 128, c.blue = 0;
  int iges = 0;
  long def = 0;
  SYST_MODE = 0x2;  // not PLUS: no definition
  zti521_hole_iges_farb_def(c, &iges, &def);
  EXPECT_EQ(def, -1);
  // Adds the bit 0x10 to the mode used above; with it the colour gets a definition.
  SYST_MODE = 0x12;
  zti521_hole_iges_farb_def(c, &iges, &def);
  EXPECT_EQ(def, 40);
  zti521_hole_iges_farb_def(c, &iges, &def);  // the same colour again: found
  EXPECT_EQ(def, 40);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(COL_DEF_LIST.size(), 1u);
  EXPECT_GE(COL_DEF_LIST.capacity(), 10u);
  c.red = -1;
  zti521_hole_iges_farb_def(c, &iges, &def);
  // A negative component gives -2, distinct from the -1 of a run that makes no definitions.
  EXPECT_EQ(def, -2);
}

}  // namespace

namespace {

// One damaged file goes through all five readers, and none may report failure, since bad lines are
// skipped one by one.
TEST_F(ZtiTest, TablesSurviveJunkOverlongLinesAndHugeNumbers) {
  std::string junk("\x01\xff\x00\x7f,,,\n", 8);
  junk += std::string(400, '7') + "\n";
  junk += "99999999999999999999,99999999999999999999\n";
  junk += "-5,-5\n3,\n,3\n\"\",\"\"\n";
  std::string path = write("junk", junk);
  testing::internal::CaptureStderr();
  EXPECT_EQ(zti200_lese_line_form(path), 0);
  EXPECT_EQ(zti500_lese_farb_numm(path), 0);
  EXPECT_EQ(zti600_lese_mspf_form(path), 0);
  EXPECT_EQ(zti201_lese_dxf_ltypes(path), 0);
  EXPECT_EQ(zti510_lese_farb_def(path), 0);
  testing::internal::GetCapturedStderr();
  // A number beyond the range of int is reported (860) and its line
  // skipped; -5 is no line font.
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[0], 2);
  EXPECT_EQ(LINE_FORM_STRC.velm_line_form[0], -5);
  EXPECT_EQ(LINE_FORM_STRC.iges_line_form[1], 2);
}

TEST_F(ZtiTest, DxfAndDwgRunsReadNoLineStyles) {
  DTEI_NAME_STRC.zuor_verz = dir_.string() + "/";
  write("linestyle.cfg", "1,5\n");
  write("color.cfg", "1,1\n");
  // leader.cfg is absent in both rounds, so the result 0 also shows that neither mode needs it.
  for (int mode : {0x4011, 0x8001}) {
    ZTI_TABELLEN.reset();
    SYST_MODE = mode;
    TOOLKIT_MODE = mode == 0x8001;
    EXPECT_EQ(stt320_init_zuor(), 0);
    // The slots stay at 0, not at the preset 2, so the reader did not run at all although
    // linestyle.cfg exists.
    for (int i = 0; i < LINE_FORM::kSlots; ++i) EXPECT_EQ(LINE_FORM_STRC.iges_line_form[i], 0);
  }
  TOOLKIT_MODE = 0;
  DTEI_NAME_STRC.zuor_verz.clear();
}

}  // namespace
