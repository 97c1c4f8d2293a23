/*
 * Covers the records that carry the state of one run: numbered input parameters, the old global
 * names that now lead into RUN, and the files of the run. It also checks that an immediate program
 * end still flushes and closes what is open.
 */
#include <gtest/gtest.h>

#include "driver/globals.h"
#include "driver/stt_exit.h"
#include "driver_test_util.h"

TEST(RunRecords, InputParameterSlots) {
  EING_PARM p;
  p.set(EP_FIRM, "old");
  p.set_if_given(EP_FIRM, "");  // an empty argument keeps the earlier text
  EXPECT_EQ(p.text(EP_FIRM), "old");
  p.set_if_given(EP_FIRM, nullptr);
  EXPECT_EQ(p.text(EP_FIRM), "old");
  p.set_if_given(EP_FIRM, "new");
  EXPECT_EQ(p.text(EP_FIRM), "new");
  p.set(EP_SCALE, "2.0");
  EXPECT_TRUE(p.has(EP_SCALE));
  p.reset();
  // Slots are numbered from 1 up to and including EP_ANZAHL.
  for (int i = 1; i <= EP_ANZAHL; ++i) EXPECT_FALSE(p.has(i)) << i;
  p.reset();  // resetting an empty record leaves it empty
  EXPECT_FALSE(p.has(EP_STUF));
  EXPECT_THROW(p.text(EP_ANZAHL + 1), std::out_of_range);
}

TEST(RunRecords, LegacyNamesReachTheRunContext) {
  RUN.reset();
  IGES_MESS_ART = 2;
  EXPECT_EQ(RUN.iges_mess_art, 2);
  FEHL_MELD_STRC.text = "x";
  EXPECT_EQ(RUN.fehl_meld.text, "x");
  // Equal addresses prove that the old name is the record itself and not a copy.
  EXPECT_EQ(&DTEI_NAME_STRC, &RUN.dtei_name);
  RUN.reset();
  EXPECT_EQ(IGES_MESS_ART, 4);
  EXPECT_EQ(ALLG_SYST_EPSL, 0.0001);
  EXPECT_EQ(IGES_SCAL_FAKT, 1.0);
  EXPECT_TRUE(FEHL_MELD_STRC.text.empty());
}

TEST(RunRecords, FilesOfTheRunCloseAtOnce) {
  auto dir = testsupport::scratch_dir("dtei");
  DTEI_NAME d;
  d.prot.name = (dir / "a.pro").string();
  d.strt.name = (dir / "s.tmp").string();
  ASSERT_TRUE(d.prot.open("w"));
  ASSERT_TRUE(d.strt.open("w"));
  // The text may still sit in the stdio buffer; the comparison below depends on close_all flushing
  // it.
  std::fputs("kept", d.prot.fp);
  d.close_all();
  EXPECT_FALSE(d.prot.is_open());
  EXPECT_EQ(drivertest::read_file(dir / "a.pro"), "kept");
  auto parts = d.teil_list();
  EXPECT_STREQ(parts[0], d.strt.name.c_str());
  // The list ends with a null pointer after five parts, the form a joining routine can walk
  // without a count.
  EXPECT_EQ(parts[5], nullptr);
  d.iges.name = (dir / "missing" / "x").string();
  EXPECT_FALSE(d.iges.open("r"));
  std::filesystem::remove_all(dir);
}

TEST(RunRecords, EndingAtOnceFlushesAndClosesEveryFile) {
  auto dir = testsupport::scratch_dir("endnow");
  auto prot = dir / "run.pro";
  // The block runs in a child process, so its open file and registered closer do not affect this
  // process. The file on disk is the evidence that the buffer was flushed.
  EXPECT_EXIT(
      {
        DTEI_NAME_STRC.prot.name = prot.string();
        DTEI_NAME_STRC.prot.open("w");
        std::fputs("buffered protocol text", DTEI_NAME_STRC.prot.fp);
        stt_register_file_closer([] { std::fputs("own file closed", stderr); });
        stt_end_at_once(13);
      },
      testing::ExitedWithCode(13), "own file closed");
  EXPECT_EQ(drivertest::read_file(prot), "buffered protocol text");
  std::filesystem::remove_all(dir);
}
