// The driver from the direction code to the closing of the protocol, over
// stand-in steps of the later parts.
#include "driver/stt_start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_config.h"
#include "driver/stt_hooks.h"
#include "driver/stt_switches.h"
#include "driver/trc_trap.h"
#include "driver/zti_assign.h"
#include "run_settings_guard.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, so a missing protocol shows up as a failed
// text comparison and not as an exception.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Seen {
  // The added 1 keeps 0 free for "not called": 1 is a call with to_stdout 0, and 2 a call with
  // to_stdout 1.
  int statistics = 0;  // to_stdout + 1 of the last call
  int freed = 0;
  std::string sender_native;
};
Seen S;

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ = testsupport::scratch_dir("start");
    fs::current_path(dir_);
    RUN.reset();
    ZTI_TABELLEN.reset();
    S = Seen();
    DTEI_NAME_STRC.prog_verz = testsupport::binary_dir().string() + "/";
    DTEI_NAME_STRC.prot_extn = ".pro";
    stt001_verbinde_schritte();
    SttHooks& h = STT_HOOKS;
    h = {};
    h.sta_prnt_statistik = [](int to_stdout, const long*) {
      S.statistics = to_stdout + 1;
      // The marker goes into the protocol itself, which lets a test find where the statistics
      // stand among the other parts.
      std::fputs("-- statistics --\n", DTEI_NAME_STRC.prot.fp);
    };
    h.ldv135_free_lokl_datn_strc = [] { ++S.freed; };
    h.ldv060_vorb_ldst_vars = [] {};
    h.ses421_sel_reset = [] { return 0; };
    h.hse_fill_table = [] { return 0; };
    h.dpe100_ezge_allg_elem = [] {
      std::fputs("entity\n", DTEI_NAME_STRC.dirc.fp);
      return 0;
    };
    h.gte100_ezge_glob_sect = [] { return 0; };
    h.sse100_ezge_strt_sect = [] { return 0; };
    h.gte200_ezge_term_sect = [] { return 0; };
    h.stt820_hole_strt_sect = [](int) { return 0; };
    h.stt830_hole_glob_sect = [] { return 0; };
    h.glob_sender = [](std::string* native, std::string*) { *native = S.sender_native; };
    h.hvd950_ezge_sect_zeil_strc = [](long* d) {
      *d = 2;
      return 0;
    };
    h.ldv130_allc_lokl_datn_strc = [](long) { return 0; };
    h.stt950_setz_elem_sect = [](const char* s) {
      if (*s == 'P') std::fputs("P\n", DTEI_NAME_STRC.parm.fp);
      return 0;
    };
    h.ldv966_post_setz_verw_parm = [] { return 0; };
    h.ses721_init_iges_ebne_numm = [] { return 0; };
    h.cee100_ezge_allg_elem = [] { return 0; };
    h.ses999_end_ausg = [] { return 0; };
  }
  void TearDown() override {
    STT_HOOKS = {};
    // A run that ends early leaves its signal handlers to the process, which
    // ends at once; later tests in this process get the earlier ones back.
    trc010_ini_trc(1);
    // The process leaves the scratch directory before it is deleted; otherwise the next SetUp
    // would ask for a working directory that is gone.
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    RUN.reset();
  }
  int run(const char* direction, const char* file, const std::string& config) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // start() runs. A second run in the same test replaces the file.
    std::ofstream("run.cfg") << config;
    DTEI_NAME_STRC.conf.name = "run.cfg";
    // Of the codes used here only "IPRE" has 'P' and 'R' in these places and gets "igesout_";
    // "IPST", "igesi" and "XXX" get "igesin_".
    DTEI_NAME_STRC.prot_prfx = direction[1] == 'P' && direction[2] == 'R' ? "igesout_" : "igesin_";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int r = start(direction, nullptr, nullptr, nullptr, nullptr, nullptr, file, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr);
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
    return r;
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it spans every change
  // the two make.
  RunSettingsGuard settings_;
  fs::path old_cwd_, dir_;
  std::string out_, err_;
};

TEST_F(StartTest, OutboundRunToTheEnd) {
  EXPECT_EQ(run("IPRE", "part.igs", "TR_TIME ja\nTR_TEMP ./\nTR_STAT ja\n"), 0);
  EXPECT_EQ(read("part.igs"), "entity\n");
  std::string pro = read("igesout_part_0.pro");
  // Order of the protocol: start time, title, configuration, notes, statistics,
  // summary, end time and run time.
  size_t start_line = pro.find("Beginn der Uebersetzung :");
  size_t title = pro.find("Uebersetzer Brannox nach IGES/DXF/DWG, Version 2015.2 (");
  size_t copy = pro.find("TR_TIME ja\nTR_TEMP ./\nTR_STAT ja\n");
  size_t stats = pro.find("-- statistics --");
  size_t summary = pro.find("Fehler: 0, Warnungen: 0, Hinweise: 4\n");
  size_t end_line = pro.find("Ende der Uebersetzung   :");
  size_t run_time = pro.find("\nLaufzeit der Uebersetzung :    0 h  0 m ");
  EXPECT_EQ(start_line, 0u);
  EXPECT_LT(start_line, title);
  EXPECT_LT(title, copy);
  EXPECT_LT(copy, stats);
  EXPECT_LT(stats, summary);
  EXPECT_LT(summary, end_line);
  EXPECT_LT(end_line, run_time);
  // A text that is not found has position npos, the largest value, so in the middle of the chain
  // it would fail the next comparison. Only the last position could pass as npos and needs this
  // check.
  EXPECT_NE(run_time, std::string::npos);
  EXPECT_EQ(S.statistics, 2);  // also on standard output
  EXPECT_EQ(S.freed, 1);
  EXPECT_THAT(err_, HasSubstr("\nFehler: 0, Warnungen: 0, Hinweise: 4"));
  EXPECT_THAT(out_, HasSubstr("Ende der Uebersetzung"));
  EXPECT_EQ(SYST_MODE, 0x2 | 0x4 | 0x8);  // no efficiency: G1B1
  EXPECT_EQ(EING_PARM_STRC.text(EP_STUF), "G1B1");
  EXPECT_EQ(EING_PARM_STRC.text(EP_ZCHN), "part");
  EXPECT_FALSE(DTEI_NAME_STRC.prot.is_open());
}

TEST_F(StartTest, InboundRunRecognisesTheSender) {
  std::ofstream("part.igs") << "S record\n";
  S.sender_native = "EUKLID V3";
  EXPECT_EQ(run("igesi", "part.igs", "TR_TEMP ./\n"), 0);
  EXPECT_EQ(IGES_SPEZ_ART, 31);
  EXPECT_THAT(err_, HasSubstr("(126)"));
  EXPECT_THAT(err_, HasSubstr("EUKLID V3"));
  EXPECT_FALSE(fs::exists("parm" + std::to_string(getpid()) + "_0.tmp"));  // work file removed

  // A configured dialect is never replaced.
  EXPECT_EQ(run("IPST", "part.igs", "TR_TEMP ./\nIGES_SPEZ medusa\n"), 0);
  // S still names EUKLID V3, which gave 31 in the run above, so 5 can only come from the
  // configured medusa.
  EXPECT_EQ(IGES_SPEZ_ART, 5);
}

TEST_F(StartTest, RoadResultsBecomeRunResults) {
  std::ofstream("part.igs") << "S record\n";
  STT_HOOKS.ses721_init_iges_ebne_numm = [] { return -7; };
  // An inbound road result is moved down by 20, here -7 to -27. The outbound one below is moved by
  // 10: the failed start section gives road result -3 and run result -13.
  EXPECT_EQ(run("IPST", "part.igs", "TR_TEMP ./\n"), -27);  // exit code 37
  EXPECT_THAT(read("igesin_part_0.pro"), HasSubstr("(1030)"));
  EXPECT_EQ(S.statistics, 0);  // no statistics after a failed road

  STT_HOOKS.sse100_ezge_strt_sect = [] { return -1; };
  EXPECT_EQ(run("IPRE", "out.igs", "TR_TEMP ./\n"), -13);  // exit code 23
  STT_HOOKS.stt820_hole_strt_sect = [](int) { return 1; };
  // The -7 hook from above is still installed, so 15 instead of -27 also shows that the run ends
  // before the road reaches it.
  EXPECT_EQ(run("IPST", "part.igs", "TR_TEMP ./\n"), 15);
  STT_HOOKS.stt820_hole_strt_sect = nullptr;  // not in this program: 990, not success
  EXPECT_EQ(run("IPST", "part.igs", "TR_TEMP ./\n"), 15);
  EXPECT_THAT(err_, HasSubstr("(990)"));
  EXPECT_EQ(run("XXX", "part.igs", ""), 3);
  EXPECT_THAT(err_, HasSubstr("(920)"));
}

TEST_F(StartTest, EfficiencyAndCommentOnlyConfiguration) {
  EXPECT_EQ(run("IPRE", "part.igs", "/* only\n   comments */\n"), 0);
  std::string pro = read("igesout_part_0.pro");
  EXPECT_THAT(pro, HasSubstr("\nInhalt der Konfigurationsdatei\n------------------------------\n\n"));
  EING_PARM_STRC.clear(EP_STUF);  // one run per process: the slot holds the last one's level
  EXPECT_EQ(run("IPRE", "part.igs", "TR_TEMP ./\nIGES_STUF vdais\n"), 0);
  // The level vdais adds no level bits, whereas the run without IGES_STUF in OutboundRunToTheEnd
  // has both of these set.
  EXPECT_EQ(SYST_MODE & (0x4 | 0x8), 0);
}

}  // namespace
