/*
 * Checks the run time record that trc900_prot_time keeps and the handlers for fatal signals. Times
 * come from the fixture's clock g_now, which the tests move by hand, so dates and sums are exact.
 * The handlers end the process with code 99, so they run in a death test's child, and the parent
 * then reads the protocol file the child left. Installing and restoring them is checked in the
 * test process itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "driver/globals.h"
#include "driver/protocol_stream.h"
#include "driver/trc_trap.h"
#include "driver_test_util.h"

using drivertest::DriverTest;
using drivertest::g_now;

namespace {
// Measures one interval of the given length on the test clock.
void measure(LAUF_ZEIT& rec, long seconds) {
  trc900_prot_time(rec, 0, 0);
  g_now += seconds;
  trc900_prot_time(rec, 1, 1);
}
}  // namespace

TEST_F(DriverTest, RunTimeIntervalsAndAccumulation) {
  LAUF_ZEIT rec;
  trc900_prot_time(rec, 0, 0);
  EXPECT_EQ(rec.strt_datum, "05.03.2016 07:08:09");
  g_now += 75;
  trc900_prot_time(rec, 1, 0);  // stop without accumulation
  EXPECT_EQ(rec.ende_datum, "05.03.2016 07:09:24");
  EXPECT_EQ(rec.ende_zeit - rec.strt_zeit, 75);
  EXPECT_EQ(rec.summ_min, 0);

  struct Case {
    long seconds;
    int last_h, last_m;
    double last_s;
    int sum_h, sum_m;
    double sum_s;
  };
  // Cumulative over the rows.
  const Case cases[] = {
      {75, 0, 1, 15, 0, 1, 15},
      {75, 0, 1, 15, 0, 2, 30},
      {3600 * 2 + 60 * 58 + 40, 2, 58, 40, 3, 1, 10},
  };
  LAUF_ZEIT acc;
  for (const Case& c : cases) {
    measure(acc, c.seconds);
    EXPECT_EQ(acc.last_std, c.last_h);
    EXPECT_EQ(acc.last_min, c.last_m);
    EXPECT_DOUBLE_EQ(acc.last_sek, c.last_s);
    EXPECT_EQ(acc.summ_std, c.sum_h);
    EXPECT_EQ(acc.summ_min, c.sum_m);
    EXPECT_DOUBLE_EQ(acc.summ_sek, c.sum_s);
  }
  LAUF_ZEIT half;
  // 59.5 and 30 seconds make 89.5, so one minute is carried and the half second must survive.
  half.summ_sek = 59.5;
  testing::internal::CaptureStdout();
  measure(half, 30);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // silent below test level 10
  EXPECT_EQ(half.summ_min, 1);
  EXPECT_DOUBLE_EQ(half.summ_sek, 29.5);

  IGES_TEST_ART = 10;
  testing::internal::CaptureStdout();
  measure(half, 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("trc900 : Auflaufwert bei Summenbildung"), std::string::npos);
}

namespace {
// In the child: message texts, a protocol file, the handlers, then the trap.
void trap_child(int signal, const std::string& protocol) {
  // Texts 90 and 93 supply the words of the report's first line. In 935, &t01 stands for the name
  // of the trap and the exclamation mark is part of the text.
  drivertest::write_file(protocol + ".msg", "90 Error\n93 in module\n935 trap: &t01!\n");
  mfa001_lade_fehl_dtei((protocol + ".msg").c_str());
  DTEI_NAME_STRC.prot.name = protocol;
  DTEI_NAME_STRC.prot.fp = protocol_stream_open(protocol.c_str());
  // Not flushed here: the test expects these words in the file ahead of the report, although the
  // process ends in the handler.
  std::fputs("written before the trap\n", DTEI_NAME_STRC.prot.fp);
  trc010_ini_trc(0);
  // In a sanitizer build the handler is not installed, so it is called directly; it ends the
  // process before the raise below.
  if (kTrapsLeftToSanitizer) {  // the handler itself, as the installed one would run
    (signal == SIGSEGV ? trc210_seg_vio : trc220_ari_trp)(signal);
  }
  std::raise(signal);
}
}  // namespace

TEST(TrapDeathTest, SegmentationViolationReportsErrorAndEnds) {
  auto dir = testsupport::scratch_dir("trap");
  std::string prot = (dir / "segv.pro").string();
  // The pattern is matched against the child's stderr, with the date and time left open. The same
  // report is then looked for in the protocol file.
  EXPECT_EXIT(trap_child(SIGSEGV, prot), testing::ExitedWithCode(99),
              "\nError \\(935\\) in module SYST_TRAP, [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9:]{8}\ntrap: "
              "SEGMENTATION VIOLATION !\n");
  // What the protocol held comes first.
  EXPECT_THAT(drivertest::read_file(prot), testing::StartsWith("written before the trap\n\nError (935) in module SYST_TRAP, "));

  std::string prot2 = (dir / "fpe.pro").string();
  EXPECT_EXIT(trap_child(SIGFPE, prot2), testing::ExitedWithCode(99), "trap: ARITHMETIC TRAP EXEPTION !");
  EXPECT_THAT(drivertest::read_file(prot2), testing::EndsWith("trap: ARITHMETIC TRAP EXEPTION !\n"));
  std::filesystem::remove_all(dir);
}

TEST(Trap, InstallAndRestoreHandlers) {
  struct sigaction before {};
  // With a null new action sigaction only queries, so the handler found here can be compared after
  // trc010_ini_trc(1) has put it back.
  sigaction(SIGSEGV, nullptr, &before);
  trc010_ini_trc(0);
  struct sigaction during {};
  sigaction(SIGSEGV, nullptr, &during);
  if (kTrapsLeftToSanitizer)
    EXPECT_EQ(during.sa_handler, before.sa_handler);  // the sanitizer's own handler stays
  else
    EXPECT_EQ(during.sa_handler, &trc210_seg_vio);
  trc010_ini_trc(1);
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_EQ(trc300_stack_dump() + trc500_ini_trace() + trc990_rtrn(), 0);
}
