// Records and line ends, the Terminate record read and written.
#include "iges_fixture.h"

using igestest::satz;

namespace {

struct LineEndCase {
  const char* name;
  std::string le;
  int expected;
};

class IgsLineEndTest : public IgesTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(IgsLineEndTest, LearnsTheLineEndFromTheFirstRecord) {
  const std::string le = GetParam().le;
  igestest::schreibe(dir_ / "f.igs", satz("A", 'S', 1) + le + satz("B", 'S', 2) + le + satz("C", 'G', 1) + le);
  oeffne(dir_ / "f.igs");
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(IGES_ZEIL_ENDE, GetParam().expected);
  EXPECT_EQ(std::string(b), satz("A", 'S', 1) + "\n");
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::string(b, 80), satz("B", 'S', 2));
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(b[72], 'G');
  EXPECT_EQ(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, IgsLineEndTest,
                         ::testing::Values(LineEndCase{"crlf", "\r\n", 2}, LineEndCase{"lf", "\n", 1},
                                           LineEndCase{"none", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IgesTest, ShortRecordTakesItsColumnsFromTheNextLine) {
  igestest::schreibe(dir_ / "f.igs", std::string("SHORT\nNEXT") + std::string(200, 'x'));
  oeffne(dir_ / "f.igs");
  IGES_ZEIL_ENDE = 1;
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::string(b, 10), "SHORT NEXT");
  EXPECT_EQ(std::strlen(b), 81U);
}

TEST_F(IgesTest, NulEndsTheRecordAndShowsInItsLength) {
  igestest::schreibe(dir_ / "f.igs", std::string("AB") + '\0' + std::string(100, 'x'));
  oeffne(dir_ / "f.igs");
  IGES_ZEIL_ENDE = 0;
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::strlen(b), 2U);
  EXPECT_EQ(b[72], ' ');
}

TEST_F(IgesTest, TerminateRecordFoundWithItsCounts) {
  struct Fall {
    std::string ende;
    bool warnung;
  };
  for (const Fall& f : {Fall{"\r\n", false}, Fall{"\r\n\n", true}, Fall{"\n\x1a", false}}) {
    meldungen.clear();
    const std::string t = "S      2G      3D    498P    353" + std::string(40, ' ') + "T      1";
    igestest::schreibe(dir_ / "f.igs", satz("X", 'P', 1) + "\r\n" + t + f.ende);
    oeffne(dir_ / "f.igs");
    IGES_ZEIL_ENDE = static_cast<int>(f.ende.size() > 2 ? 2 : f.ende.size());
    std::fseek(DTEI_NAME_STRC.iges.fp, 5, SEEK_SET);
    ASSERT_EQ(hvd950_ezge_sect_zeil_strc(), 0);
    EXPECT_EQ(std::ftell(DTEI_NAME_STRC.iges.fp), 5);
    EXPECT_EQ(SECT_ZEIL_STRC.S, 2);
    EXPECT_EQ(SECT_ZEIL_STRC.G, 3);
    EXPECT_EQ(SECT_ZEIL_STRC.D, 498);
    EXPECT_EQ(SECT_ZEIL_STRC.P, 353);
    EXPECT_EQ(SECT_ZEIL_STRC.T, 0);
    EXPECT_EQ(gemeldet(350), f.warnung) << f.ende.size();
    DTEI_NAME_STRC.iges.close();
  }
}

TEST_F(IgesTest, TerminateSearchInTinyOrTerminateLessFiles) {
  for (const std::string& text : {std::string("S"), std::string(50, 'x'), std::string(300, 'x') + "\n"}) {
    igestest::schreibe(dir_ / "f.igs", text);
    oeffne(dir_ / "f.igs");
    IGES_ZEIL_ENDE = 1;
    EXPECT_EQ(hvd950_ezge_sect_zeil_strc(), -1);
    DTEI_NAME_STRC.iges.close();
  }
}

TEST_F(IgesTest, TerminateRecordWrittenWithSevenDigitCounts) {
  schreib_anfang();
  SECT_ZEIL_STRC.S = 4;
  SECT_ZEIL_STRC.G = 2;
  SECT_ZEIL_STRC.D = 11;
  SECT_ZEIL_STRC.WP = 8;
  ASSERT_EQ(gte200_ezge_term_sect(), 0);
  DTEI_NAME_STRC.term.close();
  EXPECT_EQ(igestest::lies(DTEI_NAME_STRC.term.name),
            "S0000004G0000002D0000010P0000007" + std::string(40, ' ') + "T      1\n");
}

TEST_F(IgesTest, WriteErrorIsReportedOnceAndRemembered) {
  schreib_anfang();
  DTEI_NAME_STRC.term.close();
  DTEI_NAME_STRC.term.fp = std::fopen("/dev/full", "w");
  if (!DTEI_NAME_STRC.term.fp) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(DTEI_NAME_STRC.term.fp, nullptr, _IONBF, 0);
  EXPECT_EQ(gte200_ezge_term_sect(), -1);
  EXPECT_EQ(gte200_ezge_term_sect(), -1);
  EXPECT_TRUE(igs021_schreib_fehler());
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 7103), 1);
}

}  // namespace
