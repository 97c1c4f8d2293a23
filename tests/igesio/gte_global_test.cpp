// Global section: reading with defaults and repairs, writing, round().
#include "iges_fixture.h"

#include "driver/build_info.h"

using igestest::satz;

namespace {

class IgsGlobalTest : public IgesTest {
 protected:
  // Reads a Global section given as text (cut into G records).
  int lies_global(const std::string& g) {
    std::string text;
    // Cuts the text into pieces of 72 columns and numbers the records from 1: a text of 100
    // characters gives G record 1 with 72 columns and record 2 with 28.
    for (std::size_t i = 0; i < g.size(); i += 72) text += satz(g.substr(i, 72), 'G', static_cast<int>(i / 72 + 1)) + "\n";
    // A D record follows, so the reader meets the start of the next section after the last G
    // record.
    text += satz("", 'D', 1) + "\n";
    igestest::schreibe(dir_ / "g.igs", text);
    oeffne(dir_ / "g.igs");
    return stt830_hole_glob_sect();
  }
};

TEST_F(IgsGlobalTest, DelimitersHollerithOrDefault) {
  // The first parameter is the comma itself as a one-character Hollerith string, so the comma
  // after it is the separator.
  ASSERT_EQ(lies_global("1H,,1H;,2HAB,1HF,1HN,1HV,32,38,6,308,15,1HR,1.0,2,2HMM,10,1.0,1HD,0.001,10.0,1HA,1HO,11,0;"), 0);
  EXPECT_EQ(IGES_GLOB_STRC.parm_delim, ',');
  EXPECT_EQ(IGES_GLOB_STRC.rec_delim, ';');
  EXPECT_EQ(IGES_GLOB_STRC.send_prod_id, "AB");
  // The file is closed here because the next call writes and opens the same name again.
  DTEI_NAME_STRC.iges.close();
  // Both delimiter fields are empty, which must give the comma and the semicolon.
  ASSERT_EQ(lies_global(",,4HCALS,1HF,1HN,1HV,16,8,24,11,53,1HR,1.0,1,2HIN,1,0.0,1HD,0.001,10.0,1HA,1HO,11,0;"), 0);
  EXPECT_EQ(IGES_GLOB_STRC.parm_delim, ',');
  EXPECT_EQ(IGES_GLOB_STRC.rec_delim, ';');
  EXPECT_EQ(IGES_GLOB_STRC.send_prod_id, "CALS");
  EXPECT_EQ(IGES_GLOB_STRC.unit_name, "IN");
  EXPECT_EQ(hvd001_parm_trenn(), ',');
  DTEI_NAME_STRC.iges.close();
  // Other delimiters hold for the rest of the run.
  ASSERT_EQ(lies_global("1H/,1H#/2HAB/1HF/1HN/1HV/32/38/6/308/15/1HR/2.0/2/2HMM/10/1.0/1HD/0.001/10.0#"), 0);
  EXPECT_EQ(hvd001_parm_trenn(), '/');
  EXPECT_EQ(hvd002_satz_trenn(), '#');
  EXPECT_EQ(IGES_GLOB_STRC.model_scale, 2.0);
  EXPECT_EQ(IGES_GLOB_STRC.max_coord, 10.0);
}

TEST_F(IgsGlobalTest, DefaultsRepairsAndEarlyEnd) {
  // The record below ends after max_coord, before author and version. These two values show that
  // parameters not reached keep what they held.
  IGES_GLOB_STRC.author = "KEEP";
  IGES_GLOB_STRC.version = 99;
  // Five repairs in one record: scale 0.0 becomes 1.0, the unit name is cut to six characters, the
  // two empty fields become 8 and 1.0, and the resolution 0.00001 is raised to 0.0001.
  ASSERT_EQ(lies_global("1H,,1H;,2HAB,1HF,1HN,1HV,32,38,6,308,15,1HR,0.0,2,7HMILLIMM,,,1HD,0.00001,10.0;"), 0);
  const IGES_GLOB& g = IGES_GLOB_STRC;
  EXPECT_EQ(g.model_scale, 1.0);
  EXPECT_EQ(g.unit_name, "MILLIM");
  EXPECT_EQ(g.line_grad, 8);
  EXPECT_EQ(g.max_line_width, 1.0F);
  EXPECT_DOUBLE_EQ(g.min_resolution, 0.0001);
  EXPECT_EQ(g.max_coord, 10.0);
  EXPECT_EQ(g.author, "KEEP");
  EXPECT_EQ(g.version, 99);
}

TEST_F(IgsGlobalTest, FailuresByParameter) {
  struct Fall {
    std::string g;
    int rc;
  };
  // The result is minus the number of the failing parameter, less one. XX fails as parameter 1 and
  // gives -2; a record ending after four parameters lacks the fifth and gives -6; the string 99HX
  // is parameter 21 and gives -22.
  const Fall faelle[] = {
      {"XX,1H;,2HAB;", -2},
      {"1H,,1H;,2HAB,1HF;", -6},
      {"1H,,1H;,2HAB,1HF,1HN,1HV,32,38,6,308,15,1HR,1.0,2,2HMM;", -17},
      {"1H,,1H;,2HAB,1HF,1HN,1HV,32,38,6,308,15,1HR,1.0,2,2HMM,10,1.0,1HD,0.01,10.0,99HX;", -22},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.g);
    EXPECT_EQ(lies_global(f.g), f.rc);
    DTEI_NAME_STRC.iges.close();
  }
  EXPECT_TRUE(gemeldet(730));
  // A G record of another length.
  igestest::schreibe(dir_ / "g.igs", "1H,,1H;" + std::string(65, ' ') + "G      1\n" + std::string(72, 'x') + "G  " +
                                         '\0' + "    2\n");
  oeffne(dir_ / "g.igs");
  EXPECT_EQ(stt830_hole_glob_sect(), -1);
}

TEST_F(IgsGlobalTest, RoundKeepsFourDigits) {
  // Pairs of value and expected text. 1.23456E-05 stays at 1.234 while 1.23496E-05 goes up to
  // 1.235; 9.9999E-05 must carry into the next power of ten, and zero has to work without a usable
  // exponent.
  const std::pair<double, const char*> faelle[] = {{1.23456E-05, "1.234000000000E-05"},
                                                   {1.23496E-05, "1.235000000000E-05"},
                                                   {9.99990E-05, "1.000000000000E-04"},
                                                   {0.0001, "1.000000000000E-04"},
                                                   {0.0, "0.000000000000E+00"}};
  for (auto [x, erwartet] : faelle) {
    std::string t;
    EXPECT_EQ(round(x, 4, t), 0);
    EXPECT_EQ(t, erwartet) << x;
  }
}

TEST_F(IgsGlobalTest, WrittenSectionReadsBack) {
  schreib_anfang();
  EING_PARM_STRC.set(EP_STUF, "G1B1");
  EING_PARM_STRC.set(EP_IGES, "out.igs");
  EING_PARM_STRC.set(EP_AUTH, "tester");
  stt810_vorb_glob_sect();
  IGES_GLOB_STRC.max_coord = 250.0;
  IGES_GLOB_STRC.min_resolution = 0.00012345;
  ASSERT_EQ(gte100_ezge_glob_sect(), 0);
  // Closing brings buffered output to the disk before the file is read by name.
  DTEI_NAME_STRC.glob.close();
  const std::string g = igestest::lies(DTEI_NAME_STRC.glob.name);
  EXPECT_EQ(g.substr(0, 8), "1H,,1H;,");
  EXPECT_NE(g.find("1.0D+000,"), std::string::npos);  // the model scale
  // The resolution 0.00012345 is written with four digits, and the exponent letter is D.
  EXPECT_NE(g.find("1.234D-04,"), std::string::npos);
  EXPECT_NE(g.find("6HTESTER"), std::string::npos);
  // A record takes 81 bytes, 80 columns and the line end, so the size must divide evenly and the
  // quotient is the number of G lines.
  EXPECT_EQ(g.size() % 81, 0U);
  EXPECT_EQ(SECT_ZEIL_STRC.G, static_cast<int>(g.size() / 81));
  for (std::size_t i = 0; i < g.size(); i += 81) EXPECT_EQ(g[i + 72], 'G');
  igestest::schreibe(dir_ / "g.igs", g + satz("", 'D', 1) + "\n");
  // The global values are cleared so that the checks below see what was read and not what was
  // written.
  IGES_GLOB_STRC.init();
  oeffne(dir_ / "g.igs");
  ASSERT_EQ(stt830_hole_glob_sect(), 0);
  EXPECT_EQ(IGES_GLOB_STRC.send_prod_id, std::string("VERS") + PROZ_VERS + "-G1B1");
  EXPECT_EQ(IGES_GLOB_STRC.file_name, "OUT.IGS");
  EXPECT_EQ(IGES_GLOB_STRC.max_coord, 250.0);
  EXPECT_EQ(IGES_GLOB_STRC.line_grad, 10000);
  EXPECT_EQ(IGES_GLOB_STRC.draft_standard, 6);
  // The parameters are global too and would otherwise reach later tests.
  EING_PARM_STRC.init();
}

}  // namespace
