// The roads' control flow over stand-in steps: every failure of a step
// gives the road result and the message of the result tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// What the stand-in steps answer.
struct Fake {
  // Zero makes a step succeed in the road tables below, so a fresh Fake describes a run without a
  // failing step and a case needs to change one field only.
  int hvd950 = 0, stt950_d = 0, stt950_p = 0, ses721 = 0, cee100 = 0, ses999 = 0, ldv130 = 0, kit_read = 0;
  int ses421 = 0, fill = 0, dpe100 = 0, sse100 = 0, gte100 = 0, gte200 = 0, sse100_dxf = 0, gte100_dxf = 0, gte110_dxf = 0;
  bool write_parm = true;     // stt950 "P" writes into the work file
  std::vector<std::string> dxf_groups;  // code, value, code, value ...
  size_t dxf_pos = 0;
  int ignored = 0;            // rows set to 'i'
};
Fake F;

// The lambdas capture nothing and read the global F when they are called, so a test may change an
// answer after the hooks are installed. Tests that need another step overwrite the single hook
// afterwards.
void install() {
  SttHooks& h = STT_HOOKS;
  h = {};
  h.ldv060_vorb_ldst_vars = [] {};
  h.ldv130_allc_lokl_datn_strc = [](long) { return F.ldv130; };
  h.hvd950_ezge_sect_zeil_strc = [](long* d) {
    *d = 2000;
    return F.hvd950;
  };
  // The argument's first letter picks the answer: 'D' gives stt950_d, and other text gives
  // stt950_p. The line written for 'P' keeps the work file from being empty, which is a failure of
  // its own (-4 with message 330).
  h.stt950_setz_elem_sect = [](const char* s) {
    if (s[0] == 'P' && F.write_parm) std::fputs("P record\n", DTEI_NAME_STRC.parm.fp);
    return s[0] == 'D' ? F.stt950_d : F.stt950_p;
  };
  h.ldv966_post_setz_verw_parm = [] { return 0; };
  h.ses721_init_iges_ebne_numm = [] { return F.ses721; };
  h.cee100_ezge_allg_elem = [] { return F.cee100; };
  h.ses999_end_ausg = [] { return F.ses999; };
  h.ldv_alle_ignorieren = [] { ++F.ignored; };
  h.dwg_read_file = [](const char*) { return F.kit_read; };
  h.scl520_read_dxf_group = [](int* code, std::string* value) {
    // A code and its value are taken together, so both must still be there. With {"0", "EOF"} the
    // first call sees 1 < 2 and delivers the pair; the second sees 3 >= 2 and answers 1 for the
    // end.
    if (F.dxf_pos + 1 >= F.dxf_groups.size()) return 1;
    *code = std::stoi(F.dxf_groups[F.dxf_pos]);
    *value = F.dxf_groups[F.dxf_pos + 1];
    F.dxf_pos += 2;
    return 0;
  };
  h.stt842_dxf_read_tables = [] { return 0; };
  h.stt844_dxf_read_blocks = [] { return 0; };
  h.stt845_dxf_find_blocks = [] { return 0; };
  h.stt846_dxf_read_entities = [] { return 0; };
  h.dxf_drawing_count = [] { return 0L; };
  h.ses421_sel_reset = [] { return F.ses421; };
  h.hse_fill_table = [] { return F.fill; };
  h.edx_fill_table = [] { return F.fill; };
  h.dpe100_ezge_allg_elem = [] {
    // The record is written before the answer is given, so a failing conversion has already
    // produced output. Without an open directory file it goes to standard output.
    std::fputs("D record\n", DTEI_NAME_STRC.dirc.fp ? DTEI_NAME_STRC.dirc.fp : stdout);
    return F.dpe100;
  };
  h.gte100_ezge_glob_sect = [] { return F.gte100; };
  h.sse100_ezge_strt_sect = [] { return F.sse100; };
  h.gte200_ezge_term_sect = [] { return F.gte200; };
  h.sse100_dxf_ezge_strt_sect = [] { return F.sse100_dxf; };
  h.gte100_dxf_ezge_header_sect = [] { return F.gte100_dxf; };
  h.gte110_dxf_ezge_tables_sect = [] { return F.gte110_dxf; };
  h.dxf150_write_layer = [] { return 0; };
}

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("roads");
    F = Fake();
    install();
    reported_.clear();
    // The observer captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed. It stores reports in the order in which they arrive, and the tests compare that
    // order.
    mfa140_setz_beobachter([this](char kind, const char*, int number) { reported_.push_back({kind, number}); });
    DTEI_NAME& dn = DTEI_NAME_STRC;
    dn.reset();
    // Each pair holds a pointer, so the names land in DTEI_NAME_STRC although the loop variable is
    // a copy. The one-letter names are those the tests look for in the directory.
    for (auto [d, n] : {std::pair{&dn.strt, "S"}, std::pair{&dn.glob, "G"}, std::pair{&dn.dirc, "D"},
                        std::pair{&dn.parm, "P"}, std::pair{&dn.term, "T"}})
      d->name = (dir_ / n).string();
    dn.iges.name = (dir_ / "out.igs").string();
    dn.zuor_verz = dir_.string() + "/";
    ZIEL_DATEI_NAME = "out.qxl";
    IGES_MESS_ART = -1;  // counted, not printed
    TOOLKIT_MODE = 0;
    EDX_INPUT_MODE = 0;
  }
  void TearDown() override {
    mfa140_setz_beobachter({});
    // The files are closed while DTEI_NAME_STRC still has their handles, and before their
    // directory is deleted.
    DTEI_NAME_STRC.close_all();
    DTEI_NAME_STRC.reset();
    STT_HOOKS = {};
    fs::remove_all(dir_);
    IGES_MESS_ART = 4;
    SYST_MODE = 0;
  }
  std::vector<int> numbers() const {
    std::vector<int> n;
    for (auto [k, num] : reported_) n.push_back(num);
    return n;
  }
  // The comparison adds 0 or 1 per entry. A directory with "P" and "out.igs" gives 1, so a result
  // file does not count as a leftover and needs its own check.
  int left_in_dir() const {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir_)) n += e.path().filename() != "out.igs";
    return n;
  }
  fs::path dir_;
  std::vector<std::pair<char, int>> reported_;
};

// One row changes one answer and expects the road result with the complete list of messages. An
// empty list is a check too: the failed parameter copy must give -3 without a message, and a QXL
// answer of 5 must not stop the road.
TEST_F(RoadTest, InboundIgesResultTable) {
  struct Case {
    const char* what;
    void (*set)();
    int result;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"success", [] {}, 0, {}},
      {"Terminate line", [] { F.hvd950 = -1; }, -9, {350}},
      {"table allocation", [] { F.ldv130 = -1; }, -6, {370}},
      {"too many directory lines", [] { F.stt950_d = -3; }, -2, {350}},
      {"directory", [] { F.stt950_d = -1; }, -2, {325}},
      {"parameter copy", [] { F.stt950_p = -1; }, -3, {}},
      {"empty work file", [] { F.write_parm = false; }, -4, {330}},
      {"QXL layers", [] { F.ses721 = -6; }, -6, {370}},
      {"QXL file", [] { F.ses721 = -7; }, -7, {1030}},
      {"other QXL answer", [] { F.ses721 = 5; }, 0, {}},
      {"conversion", [] { F.cee100 = 1; }, -5, {360}},
      {"end of output", [] { F.ses999 = 1; }, -6, {370}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answers go back to success before the row sets its failure; otherwise the failure of the
    // row before would still be active and could end the road first.
    F = Fake();
    c.set();
    reported_.clear();
    SYST_MODE = 0x1 | 0xC;
    EXPECT_EQ(stt200_strt_post_proz(), c.result);
    EXPECT_EQ(numbers(), c.messages);
    EXPECT_EQ(left_in_dir(), 0);  // no work file stays behind
  }
}

TEST_F(RoadTest, InboundStatisticsOnlyIgnoresEveryRow) {
  SYST_MODE = 0x1 | 0x200;
  // If the conversion ran, this answer would turn the result into -5, as in the table above, so
  // the 0 below shows that the step was skipped.
  F.cee100 = 1;  // not called
  EXPECT_EQ(stt200_strt_post_proz(), 0);
  EXPECT_EQ(F.ignored, 1);
}

// Feeds the road group pairs from memory. The first input has two sections and ends well; the
// second has nothing but the end mark and must give -8 with two further messages.
TEST_F(RoadTest, InboundDxfSections) {
  SYST_MODE = 0x4011;
  DXF_SECT_ANZ = 1;  // the header
  F.dxf_groups = {"0", "SECTION", "2", "HEADER", "9", "$X", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                  "0", "ENDSEC", "0", "EOF"};
  EXPECT_EQ(stt200_strt_post_proz(), 0);
  EXPECT_EQ(numbers(), (std::vector<int>{973, 974}));
  EXPECT_EQ(DXF_SECT_ANZ, 2);
  EXPECT_EQ(IGES_VIEW_ART, 0);

  reported_.clear();
  DXF_SECT_ANZ = 0;
  F.dxf_groups = {"0", "EOF"};
  // The first run has moved the position through its 16 entries. Left there, it would lie beyond
  // the new two-entry list, and the first read would already report the end.
  F.dxf_pos = 0;
  EXPECT_EQ(stt200_strt_post_proz(), -8);
  EXPECT_EQ(numbers(), (std::vector<int>{973, 974, 976, 977}));
}

TEST_F(RoadTest, InboundKitReadFailure) {
  SYST_MODE = 0x8001;
  TOOLKIT_MODE = 1;
  F.kit_read = -1;
  EXPECT_EQ(stt200_strt_post_proz(), -8);
  // TearDown does not reset this switch, so the test does it itself. EXPECT_EQ goes on after a
  // failure, so the line is reached in that case as well.
  TOOLKIT_MODE = 0;
}

// An empty hook gives the same road result as a failing conversion, -5 inbound and -2 outbound.
// Only the message tells them apart: 990 here, 360 or 320 in the tables.
TEST_F(RoadTest, MissingStepIsError990NotSuccess) {
  SYST_MODE = 0x1 | 0xC;
  STT_HOOKS.cee100_ezge_allg_elem = nullptr;
  EXPECT_EQ(stt200_strt_post_proz(), -5);
  EXPECT_EQ(numbers(), (std::vector<int>{990}));
  reported_.clear();
  SYST_MODE = 0x2 | 0xC;
  STT_HOOKS.dpe100_ezge_allg_elem = nullptr;
  EXPECT_EQ(stt100_strt_prep_proz(), -2);
  EXPECT_EQ(numbers(), (std::vector<int>{990}));
  EXPECT_EQ(left_in_dir(), 0);
}

TEST_F(RoadTest, OutboundIgesResultTableAndJoin) {
  struct Case {
    const char* what;
    void (*set)();
    int result;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"success", [] {}, 0, {}},
      {"selection", [] { F.ses421 = 1; }, -1, {355}},
      {"table", [] { F.fill = -1; }, -6, {370}},
      {"conversion", [] { F.dpe100 = 1; }, -2, {320}},
      {"start section", [] { F.sse100 = -1; }, -3, {340}},
      {"global section", [] { F.gte100 = -1; }, -3, {340}},
      {"terminate section", [] { F.gte200 = -1; }, -3, {340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F = Fake();
    c.set();
    reported_.clear();
    // An output file from an earlier row must not be taken for the result of this one.
    fs::remove(dir_ / "out.igs");
    SYST_MODE = 0x2 | 0xC;
    EXPECT_EQ(stt100_strt_prep_proz(), c.result);
    EXPECT_EQ(numbers(), c.messages);
    EXPECT_EQ(left_in_dir(), 0);  // the parts are joined or removed
    if (c.result == 0) {
      std::ifstream in(dir_ / "out.igs");
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "D record\n");
    }
  }
}

TEST_F(RoadTest, OutboundTempFileThatExistsIsNotFollowed) {
  SYST_MODE = 0x2 | 0xC;
  // The link points to a name that does not exist. Opening "P" for writing through the link would
  // create "elsewhere", so its absence below proves that the link was not followed.
  fs::create_symlink(dir_ / "elsewhere", dir_ / "P");
  EXPECT_EQ(stt100_strt_prep_proz(), -1);
  EXPECT_EQ(numbers(), (std::vector<int>{140}));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  // fs::exists follows links and would be false for this dangling one even if it were still there,
  // so the link itself is tested.
  EXPECT_TRUE(fs::is_symlink(dir_ / "P"));  // not ours: left alone
  EXPECT_FALSE(fs::exists(dir_ / "S"));
}

TEST_F(RoadTest, OutboundJoinWithAMissingPartFails980) {
  SYST_MODE = 0x2 | 0xC;
  // The Terminate part disappears before the join.
  STT_HOOKS.gte200_ezge_term_sect = [] {
    std::fclose(DTEI_NAME_STRC.term.fp);
    // The handle is cleared along with the close, so that the road does not see a closed file as
    // open. The step still answers 0, which leaves the join as the place where the failure shows.
    DTEI_NAME_STRC.term.fp = nullptr;
    std::remove(DTEI_NAME_STRC.term.name.c_str());
    return 0;
  };
  EXPECT_EQ(stt100_strt_prep_proz(), -4);
  EXPECT_EQ(numbers(), (std::vector<int>{980}));
}

TEST_F(RoadTest, OutboundDxfResultTable) {
  struct Case {
    void (*set)();
    int result;
  };
  const Case cases[] = {{[] {}, 0},
                        {[] { F.sse100_dxf = 1; }, -2},
                        {[] { F.gte100_dxf = 1; }, -3},
                        {[] { F.gte110_dxf = 1; }, -4},
                        {[] { F.dpe100 = 1; }, -2}};
  for (const Case& c : cases) {
    F = Fake();
    c.set();
    SYST_MODE = 0x400E;
    EXPECT_EQ(stt100_strt_prep_proz(), c.result);
  }
  std::ifstream in(dir_ / "out.igs");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_THAT(text, ::testing::HasSubstr("  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("  2\nENTITIES\n  0\nENDSEC\n"));
}

TEST_F(RoadTest, OutboundStatisticsOnlyWritesNothing) {
  SYST_MODE = 0x2 | 0x200;
  EXPECT_EQ(stt100_strt_prep_proz(), 0);
  EXPECT_EQ(F.ignored, 1);
  EXPECT_EQ(left_in_dir(), 0);
  // left_in_dir() leaves out.igs out of its count, so its absence is checked separately.
  EXPECT_FALSE(fs::exists(dir_ / "out.igs"));
}

}  // namespace
