// Directory section: entries into the entity table, the P copy, and
// entries written.
#include "iges_fixture.h"

using igestest::Entity;

namespace {

// Reads a file of the given D records (and one P line per entry).
class IgsDirectoryTest : public IgesTest {
 protected:
  int lies_d(const std::vector<std::string>& d, int p_count) {
    std::string text;
    for (const auto& r : d) text += r + "\n";
    for (int i = 1; i <= p_count; ++i) text += igestest::p_satz("110,0.,0.,0.,1.,1.,0.;", 2 * i - 1, i) + "\n";
    igestest::schreibe(dir_ / "d.igs", text);
    oeffne(dir_ / "d.igs");
    SECT_ZEIL_STRC.D = static_cast<int>(d.size());
    SECT_ZEIL_STRC.P = p_count;
    ldv060_vorb_ldst_vars();
    ldv130_allc_lokl_datn_strc(1);  // grows as needed
    return stt950_setz_elem_sect('D');
  }
};

TEST_F(IgsDirectoryTest, FieldsDefaultsAndChecks) {
  IGES_GLOB_STRC.line_grad = 1000;
  IGES_GLOB_STRC.max_line_width = 2.0F;
  // Nine fields of 8 columns, then the letter and the number.
  auto d_satz = [](std::vector<std::string> f, int n) {
    std::string r;
    for (auto& x : f) r += std::string(8 - std::min<std::size_t>(8, x.size()), ' ') + x.substr(0, 8);
    char b[16];
    std::snprintf(b, sizeof b, "D%7d", n);
    return r + b;
  };
  std::vector<std::string> d = {
      // type, P, structure, font (blank), level, view (too large), matrix, label display, status
      d_satz({"110", "1", "0", "", "5", "99", "0", "0", "00010001"}, 1),
      d_satz({"110", "", "", "1", "0", "", "", "  AB CD", "0"}, 2),
      d_satz({"124", "1", "0", "1", "5", "0", "2", "0", "00000000"}, 3),
      d_satz({"124", "0", "3", "1", "0", "", "", "", ""}, 4),
  };
  ASSERT_EQ(lies_d(d, 1), 0);
  ASSERT_EQ(IGES_ELEM_ANZ, 2);
  const DIRC_ENTR& e = IGES_ELEM_LIST[1].dirc_entr;
  EXPECT_EQ(e.type, 110);
  EXPECT_EQ(e.line_font, 1);
  EXPECT_EQ(e.level, 5);
  EXPECT_EQ(e.view, 0);
  EXPECT_EQ(e.line_weight, 125);
  EXPECT_EQ(e.color, 7);
  EXPECT_STREQ(e.label, "AB");
  EXPECT_STREQ(e.status, "00010001");
  EXPECT_EQ(e.seq1, 1);
  EXPECT_EQ(e.seq2, 2);
  EXPECT_EQ(IGES_ELEM_LIST[1].phys_abhg, 'p');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'w');
  const DIRC_ENTR& m = IGES_ELEM_LIST[2].dirc_entr;
  EXPECT_EQ(m.level, 0);  // a matrix keeps level 0
  EXPECT_EQ(m.trmt, 0);   // an even pointer names no entry
  EXPECT_TRUE(gemeldet(7101));
  EXPECT_EQ(m.color, 3);
  EXPECT_EQ(IGES_ELEM_LIST[2].iges_type, 124);
}

TEST_F(IgsDirectoryTest, UnusableEntriesKeepTheirRowWithoutType) {
  auto d = igestest::d_eintrag(110, 5, 1, 0, 1);                  // P pointer beyond the section
  for (auto& r : igestest::d_eintrag(110, 1, 0, 0, 3)) d.push_back(r);  // no P lines
  for (auto& r : igestest::d_eintrag(110, 1, 9, 0, 5)) d.push_back(r);  // lines beyond the section
  ASSERT_EQ(lies_d(d, 2), 0);
  ASSERT_EQ(IGES_ELEM_ANZ, 3);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(IGES_ELEM_LIST[r].dirc_entr.type, 0) << r;
    EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, 110) << r;
  }
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'e');
  EXPECT_TRUE(gemeldet(7104));
}

TEST_F(IgsDirectoryTest, SectionErrors) {
  auto d = igestest::d_eintrag(110, 1, 1, 0, 1);
  // More D records than the Terminate record gives.
  ASSERT_EQ(lies_d(d, 1), 0);
  DTEI_NAME_STRC.iges.close();
  SECT_ZEIL_STRC.D = 1;
  igestest::schreibe(dir_ / "e.igs", d[0] + "\n" + d[1] + "\n");
  oeffne(dir_ / "e.igs");
  EXPECT_EQ(stt950_setz_elem_sect('D'), -3);
  DTEI_NAME_STRC.iges.close();
  // A record of an unknown section.
  meldungen.clear();
  igestest::schreibe(dir_ / "e.igs", d[0] + "\n" + igestest::satz("", 'X', 2) + "\n");
  oeffne(dir_ / "e.igs");
  SECT_ZEIL_STRC.D = 10;
  EXPECT_EQ(stt950_setz_elem_sect('D'), -2);
  EXPECT_TRUE(gemeldet(908));
  DTEI_NAME_STRC.iges.close();
  // An odd number of D records: the last entry is reported and not used.
  meldungen.clear();
  std::vector<std::string> odd = {d[0], d[1], d[0]};
  ASSERT_EQ(lies_d(odd, 1), 0);
  EXPECT_TRUE(gemeldet(7105));
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[2].dirc_entr.type, 0);
}

TEST_F(IgsDirectoryTest, ParameterSectionIntoWorkFileAndMemory) {
  const std::string text = igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}, Entity{116, 0, "1.,2.,3.;"}});
  ASSERT_EQ(lese_text(text), 0);
  EXPECT_EQ(HVD_PARM_ZEILEN.anzahl(), 2);
  EXPECT_EQ(std::filesystem::file_size(DTEI_NAME_STRC.parm.name), 162U);
  EXPECT_EQ(IGES_ELEM_ANZ, 2);
  EXPECT_EQ(IGES_ELEM_LIST[2].iges_type, 116);
}

// The work file is written in large blocks: a write that fails when the
// last of them goes out still fails the section.
TEST_F(IgsDirectoryTest, WorkFileThatCannotBeWrittenFailsTheParameterSection) {
  igestest::schreibe(dir_ / "in.igs", igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}}));
  oeffne(dir_ / "in.igs");
  ASSERT_EQ(stt820_hole_strt_sect(0), 0);
  ASSERT_EQ(stt830_hole_glob_sect(), 0);
  ASSERT_EQ(hvd950_ezge_sect_zeil_strc(), 0);
  ldv060_vorb_ldst_vars();
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(SECT_ZEIL_STRC.D / 2), 0);
  ASSERT_EQ(stt950_setz_elem_sect('D'), 0);
  DTEI_DATEI& work = DTEI_NAME_STRC.parm;
  work.close();
  work.fp = std::fopen("/dev/full", "wb");
  if (!work.fp) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(work.fp, nullptr, _IOFBF, std::size_t{1} << 18);
  EXPECT_EQ(stt950_setz_elem_sect('P'), -2);
  EXPECT_TRUE(gemeldet(7103));
  work.close();
}

TEST_F(IgsDirectoryTest, EntryWritten) {
  schreib_anfang();
  DIRC_ENTR e;
  e.set("LABEL");
  e.type = 110;
  e.parm_ptr = 1;
  e.line_font = 1;
  e.color = 3;
  e.parm_anzl = 2;
  ASSERT_EQ(vds800_ezge_allg_dirc_sect_satz(&e, DIRC_1_PUFF, DIRC_2_PUFF), 0);
  EXPECT_EQ(std::string(DIRC_1_PUFF),
            "     110       1       0       1       0       0       0       000000000D      1\n");
  EXPECT_EQ(std::string(DIRC_2_PUFF),
            "     110       0       3       2       0                LABEL          1D      2\n");
  EXPECT_EQ(e.seq1, 1);
  EXPECT_EQ(e.seq2, 2);
  EXPECT_EQ(SECT_ZEIL_STRC.D, 3);
  // A value too wide for its field is refused, nothing numbered.
  e.color = 123456789;
  EXPECT_EQ(vds800_ezge_allg_dirc_sect_satz(&e, DIRC_1_PUFF, DIRC_2_PUFF), -1);
  EXPECT_TRUE(gemeldet(7102));
  EXPECT_EQ(SECT_ZEIL_STRC.D, 3);
}

}  // namespace
