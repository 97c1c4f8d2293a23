/*
 * Checks how numbered message texts are loaded, filled in, and reported to the console and the
 * protocol file. The fixture first gets a clean run state and a fixed clock from DriverTest, which
 * makes the time in the headings comparable, and then loads kTexts as the message file. The tests
 * set the shared state that a report draws on, such as the pending insertion, the message level or
 * the entity context, then capture standard error and look at the counters. What one report uses
 * up or removes is missing from the next, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver_test_util.h"

using drivertest::DriverTest;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Numbers 90 to 93 supply the words of the headings and 910, 911 and 914 the context lines. The
// comment line, the blank line, number 0 and the line without a number are there to be skipped.
// 107 has an empty text, and 100 appears twice to show that the first text wins.
const char* kTexts =
    "90 Error\n"
    "91 Warning\n"
    "92 Note\n"
    "93 in module\n"
    "/* entity context */\n"
    "910 type &i01 ptr &i02 value &i03 in &t01\n"
    "911 type &i01 ptr &i02 in &t01\n"
    "914 DXF line &i01\n"
    "\n"
    "100 two ints &i01 and &i02 end\n"
    "101 text [&t01] end\n"
    "102 back\\slash\n"
    "103 ends with int &i\n"
    "104 ends with text &t\n"
    "105 other &x letter and lone &\n"
    "106 more &i01 &i02 &i03\n"
    "107\n"
    "0 never loaded\n"
    "abc no number\n"
    "100 second text of 100 is not used\n"
    "835 count &i01\n"
    "860 bad value\n"
    "980 cannot open &t01\n";

// One text to fill: the number, the integers and the string to insert, and the result. An empty
// string stands for no insertion.
struct FormatCase {
  int number;
  std::vector<int> ints;
  std::string text;
  std::string expected;
};

}  // namespace

class MfaTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    load_messages(kTexts);
  }
};

TEST_F(MfaTest, FormattingPlaceholders) {
  const FormatCase cases[] = {
      {100, {110, 7}, "", "two ints 110 and 7 end"},
      {100, {}, "", "two ints 0 and 0 end"},         // integers beyond the given ones insert 0
      {101, {}, "abc", "text [abc] end"},
      {101, {}, "", "text [&t01] end"},              // an empty text leaves the placeholder
      {102, {}, "", "backslash"},
      {103, {42}, "", "ends with int 42"},           // no reading past the end of the text
      {104, {}, "xy", "ends with text xy"},
      {104, {}, "", "ends with text &t"},
      {105, {}, "", "other &x letter and lone &"},
      {106, {1, -2, 3}, "", "more 1 -2 3"},
      {107, {}, "", ""},
  };
  for (const FormatCase& c : cases) {
    std::string out;
    EXPECT_EQ(mfa050_hole_meld_text(c.number, c.ints, c.text, MELD_TEXT_LAENGE, out), 0) << c.number;
    EXPECT_EQ(out, c.expected) << c.number;
  }
  // The old content shows that an unknown number also clears the output and does not just return
  // -1.
  std::string out = "stale";
  EXPECT_EQ(mfa050_hole_meld_text(555, {}, "", MELD_TEXT_LAENGE, out), -1);
  EXPECT_EQ(out, "");
  // The output is bounded by the limit.
  EXPECT_EQ(mfa050_hole_meld_text(101, {}, std::string(500, 'z'), MELD_TEXT_LAENGE, out), 0);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(MELD_TEXT_LAENGE));
  // A small limit cuts plain text where it falls; an insertion that starts
  // below it is cut to it.
  const std::pair<int, const char*> limited[] = {{5, "two i"}, {9, "two ints "}, {10, "two ints 1"}, {12, "two ints 110"},
                                                 {13, "two ints 110 "}, {0, ""}};
  // "two ints " is 9 characters long, so a limit of 9 leaves no room for the 110, a limit of 10
  // takes its first digit and 12 takes all of it.
  for (auto [limit, expected] : limited) {
    EXPECT_EQ(mfa050_hole_meld_text(100, std::vector<int>{110, 7}, "", limit, out), 0);
    EXPECT_EQ(out, expected) << limit;
  }
}

TEST_F(MfaTest, LoadingKeepsFirstTextAndSkipsBadLines) {
  std::string t;
  int len = -1;
  // The text comes back with its placeholders unfilled, and the length of 26 counts them too.
  EXPECT_EQ(mfa051_hole_meld_text(100, 128, &len, t), 0);
  EXPECT_EQ(t, "two ints &i01 and &i02 end");
  EXPECT_EQ(len, 26);
  // Here a text over the limit is an error and leaves the string empty, whereas
  // mfa050_hole_meld_text cuts it.
  EXPECT_EQ(mfa051_hole_meld_text(100, 10, &len, t), -1);  // longer than the limit
  EXPECT_EQ(t, "");
  EXPECT_EQ(mfa051_hole_meld_text(0, 128, &len, t), -1);
  // An empty text is still a text: 107 succeeds, while the unloaded number 0 fails.
  EXPECT_EQ(mfa051_hole_meld_text(107, 128, &len, t), 0);
  EXPECT_EQ(t, "");
  // Numbers are 16-bit values.
  EXPECT_EQ(mfa051_hole_meld_text(65536 + 100, 128, &len, t), 0);
}

TEST_F(MfaTest, LoadingStopsAfterThousandTexts) {
  std::string lines;
  // Five lines more than the table takes: 1000 is the last number found, and the notice about the
  // excess goes to standard output.
  for (int i = 1; i <= 1005; ++i) lines += std::to_string(i) + " text " + std::to_string(i) + "\n";
  testing::internal::CaptureStdout();
  load_messages(lines);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Fehlermeldungsanzahl zu gross"), std::string::npos);
  std::string t;
  int len;
  EXPECT_EQ(mfa051_hole_meld_text(1000, 128, &len, t), 0);
  EXPECT_EQ(mfa051_hole_meld_text(1001, 128, &len, t), -1);
}

TEST_F(MfaTest, InsertionByNumberAndEmptyMessageText) {
  // The pending text or number is used up by the message that inserts it, so it cannot turn up in
  // a later one. Whether it is inserted depends on the message number and not on the placeholder:
  // 980 takes the text, while 101 leaves its "&t01" standing.
  FEHL_MELD_STRC.text = "a.igs";
  EXPECT_STREQ(mfa800_hole_fehl_meld(980), "cannot open a.igs");
  EXPECT_TRUE(FEHL_MELD_STRC.text.empty());
  FEHL_MELD_STRC.zahl = 17;
  EXPECT_STREQ(mfa800_hole_fehl_meld(835), "count 17");
  EXPECT_EQ(FEHL_MELD_STRC.zahl, 0);
  // A number that takes no text ignores FEHL_MELD_STRC.
  FEHL_MELD_STRC.text = "ignored";
  EXPECT_STREQ(mfa800_hole_fehl_meld(101), "text [&t01] end");
  // A number without a text gives the general text, which LEER_FEHL_MELD replaces.
  EXPECT_STREQ(mfa800_hole_fehl_meld(4711), "errormessage");
  LEER_FEHL_MELD = "no text";
  EXPECT_STREQ(mfa800_hole_fehl_meld(4711), "no text");
}

TEST_F(MfaTest, PrintedFormOfErrorsAndMessage860) {
  FEHL_MELD_STRC.text = "x.igs";
  CaptureStderr();
  // The error names its module in the heading. For 860 the heading leaves the module out, and the
  // first argument is appended to the message text instead.
  mfa100_meld_fehl("stt200", 980, 8);
  mfa110_meld_warn("_TEXT", 860, 0);
  EXPECT_EQ(GetCapturedStderr(),
            "\nError (980) in module stt200, 05.03.2016 07:08:09\ncannot open x.igs\n"
            "\nWarning (860), 05.03.2016 07:08:09\nbad value : _TEXT\n");
}

TEST_F(MfaTest, MessageLevelsGatePrintingButNotCounting) {
  struct Case {
    int level;
    bool error, warning, note;
  };
  // Each level adds a kind: 1 prints errors, 2 also warnings, 3 and 4 also notes; -1 prints
  // nothing.
  const Case cases[] = {{4, true, true, true},    {3, true, true, true},    {2, true, true, false},
                        {1, true, false, false},  {-1, false, false, false}};
  for (const Case& c : cases) {
    // The reset brings the counters back to 0, so that each row can expect exactly 1. The level is
    // set after it, or the reset could take it away again.
    RUN.reset();
    IGES_MESS_ART = c.level;
    // All three kinds go to standard error with the same text, so each one needs a capture of its
    // own.
    CaptureStderr();
    mfa100_meld_fehl("m", 100, 0);
    std::string e = GetCapturedStderr();
    CaptureStderr();
    mfa110_meld_warn("m", 100, 0);
    std::string w = GetCapturedStderr();
    CaptureStderr();
    mfa120_meld_meld("m", 100, 0);
    std::string n = GetCapturedStderr();
    EXPECT_EQ(!e.empty(), c.error) << c.level;
    EXPECT_EQ(!w.empty(), c.warning) << c.level;
    EXPECT_EQ(!n.empty(), c.note) << c.level;
    EXPECT_EQ(IGES_ERRO_ANZ, 1);
    EXPECT_EQ(IGES_WARN_ANZ, 1);
    EXPECT_EQ(IGES_MESS_ANZ, 1);
  }
}

TEST_F(MfaTest, Routing) {
  auto dir = testsupport::scratch_dir("route");
  struct Case {
    int destination;
    bool protocol_open;
    bool console, protocol;
  };
  // Destinations 0 and 8 mean the console. 1 and 22 mean the protocol, with the console in its
  // place when the protocol is not open. 2 and 50 mean both, and 50 still reaches the console
  // without a protocol. 5 and -1 print nowhere.
  const Case cases[] = {
      {0, true, true, false},   {8, false, true, false},  {1, false, true, false},  {22, false, true, false},
      {22, true, false, true},  {1, true, false, true},   {2, true, true, true},    {50, true, true, true},
      {50, false, true, false}, {5, true, false, false},  {-1, false, false, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each row has its own file, so text from an earlier row cannot be found in a later one.
    auto prot = dir / ("p" + std::to_string(i++) + ".pro");
    DTEI_NAME_STRC.prot.name = prot.string();
    if (c.protocol_open) {
      ASSERT_TRUE(DTEI_NAME_STRC.prot.open("w"));
    }
    CaptureStderr();
    mfa100_meld_fehl("m", 100, c.destination);
    std::string console = GetCapturedStderr();
    // Closing first makes sure that buffered text is in the file before it is read. For a row that
    // opened no protocol there is no file, and reading gives an empty string.
    DTEI_NAME_STRC.prot.close();
    std::string protocol = drivertest::read_file(prot);
    EXPECT_EQ(console.find("two ints") != std::string::npos, c.console) << c.destination;
    EXPECT_EQ(protocol.find("two ints") != std::string::npos, c.protocol) << c.destination;
  }
  std::filesystem::remove_all(dir);
}

namespace {
// Stands in for the entity table: rows up to 10 have type 110 and an odd pointer, row 3 giving 5.
// Later rows are unknown.
bool lookup(int row, int* type, int* pointer) {
  if (row > 10) return false;
  *type = 110;
  *pointer = 2 * row - 1;
  return true;
}
}  // namespace

TEST_F(MfaTest, EntityContextLineSilenceAndNotes) {
  mfa131_setz_zeilen_abfrage(lookup);
  SECT_MELD_STRC.sect = "PARAMETER";
  // Row 3 leads through lookup to type 110 and pointer 5. Message 107 has an empty text, so the
  // output shows just the heading and the context line.
  mfa130_setz_parm(3, 0);
  CaptureStderr();
  mfa110_meld_warn("m", 107, 0);
  EXPECT_EQ(GetCapturedStderr(), "\nWarning (107) in module m, 05.03.2016 07:08:09\n\ntype 110 ptr 5 in PARAMETER\n\n");

  // Row 0 silences every message until a row is set again; they still count.
  mfa130_setz_parm(0, 0);
  CaptureStderr();
  mfa100_meld_fehl("m", 107, 0);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(IGES_ERRO_ANZ, 1);

  // A new row ends the silence. With an inbound DXF run the context line comes from text 914 and
  // not from 911.
  mfa130_setz_parm(2, 9);
  SYST_MODE = MODE_DXF | MODE_INBOUND;
  CaptureStderr();
  mfa100_meld_fehl("m", 107, 0);
  EXPECT_NE(GetCapturedStderr().find("\nDXF line 3\n\n"), std::string::npos);

  // A note carries no context line and removes it from later messages.
  CaptureStderr();
  // Both reports share one capture, so the check covers the note itself and the error after it.
  mfa120_meld_meld("m", 107, 0);
  mfa100_meld_fehl("m", 107, 0);
  std::string out = GetCapturedStderr();
  EXPECT_EQ(out.find("DXF line"), std::string::npos);
  // The fixture does not remove the row query, so the test has to do it, or lookup would serve
  // later tests.
  mfa131_setz_zeilen_abfrage(nullptr);
}

TEST_F(MfaTest, SectionMessages) {
  // The context supplies whatever a position gives as -1: the first report prints type 126 and
  // pointer 41 from here, but its own value 8 and section 3, PARAMETER, instead of DIRECTORY.
  SECT_MELD_STRC.type = 126;
  SECT_MELD_STRC.poin = 41;
  SECT_MELD_STRC.sect = "DIRECTORY";
  int ints[2] = {3, 4};
  CaptureStderr();
  // Type and pointer from the current context, a value of its own.
  mfa126_iges_meld("hvd100", 100, 0, 2, 2, ints, 0, nullptr, nullptr, MELD_POSI{-1, -1, 8, 3});
  // A continuation: no heading, counted nowhere; the context's section name.
  mfa126_iges_meld("hvd100", 101, 0, 0, 0, nullptr, 0, nullptr, "abc", MELD_POSI{0, 0, 0, -1});
  EXPECT_EQ(GetCapturedStderr(),
            "\nWarning (100) in module hvd100, 05.03.2016 07:08:09\ntwo ints 3 and 4 end\n"
            "type 126 ptr 41 value 8 in PARAMETER\n"
            "text [abc] end\n");
  // Two calls, one count: the continuation adds to none of the three counters.
  EXPECT_EQ(IGES_WARN_ANZ, 1);
  EXPECT_EQ(IGES_ERRO_ANZ + IGES_MESS_ANZ, 0);
  CaptureStderr();
  // Here type and pointer are given and win over the context. The value 0 is left out, so the line
  // has the form of text 911 and not of 910.
  mfa126_iges_meld("hvd100", 100, 0, 1, 0, nullptr, 0, nullptr, nullptr, MELD_POSI{110, 7, 0, 1});
  EXPECT_NE(GetCapturedStderr().find("\ntype 110 ptr 7 in GLOBAL\n"), std::string::npos);
}

TEST_F(DriverTest, MissingMessageFilePrintsEmptyHeadingsAndTheEmptyMessageText) {
  // This test uses DriverTest and not MfaTest, so no texts are loaded. The heading words are then
  // empty, but number, module, time and the call of the observer remain.
  mfa001_lade_fehl_dtei("/nonexistent/dt_xx.msg");
  std::vector<int> seen;
  // The observer refers to the local vector; TearDown removes it before another test can report.
  mfa140_setz_beobachter([&](char, const char*, int n) { seen.push_back(n); });
  CaptureStderr();
  mfa100_meld_fehl("stt500", 150, 8);
  EXPECT_EQ(GetCapturedStderr(), "\n (150)  stt500, 05.03.2016 07:08:09\nerrormessage\n");
  EXPECT_EQ(seen, std::vector<int>{150});
}

// Every number the driver reports has a text in both shipped message files.
TEST(MessageFiles, DriverNumbersHaveGermanAndEnglishTexts) {
  for (const char* file : {"dt_de.msg", "dt_en.msg"}) {
    mfa001_lade_fehl_dtei((testsupport::source_dir() / "data" / "msc" / file).c_str());
    for (int n : {90, 91, 92, 93, 910, 911, 914, 920, 935, 999}) {
      std::string t;
      int len;
      EXPECT_EQ(mfa051_hole_meld_text(n, MELD_TEXT_LAENGE, &len, t), 0) << file << " " << n;
      // The return value alone is not enough, since a number with an empty text also gives 0.
      EXPECT_FALSE(t.empty()) << file << " " << n;
    }
    // There is no fixture here to free the texts, so each file is dropped before the next is
    // loaded.
    mfa900_free_text();
  }
}
