// Start section: written in the VDA-IS layout, read and checked.
#include "iges_fixture.h"

using igestest::satz;

namespace {

// Writes a Start section from the run's parameters and a site file, then splits it into records to
// check layout, numbering and line count. The other direction feeds short files to the reader and
// checks result, message, level bits in SYST_MODE and the file position left behind. Both
// directions work on the shared DTEI_NAME_STRC.
class IgsStartTest : public IgesTest {
 protected:
  void TearDown() override {
    // The parameters are global; a firm or date set in one test would otherwise appear in the next
    // one's section.
    EING_PARM_STRC.init();
    IgesTest::TearDown();
  }
  // The written section, record by record (80 columns each).
  std::vector<std::string> schreib(const std::string& site) {
    schreib_anfang();
    DTEI_NAME_STRC.zuor_verz = dir_.string();
    igestest::schreibe(dir_ / "startsection.txt", site);
    EXPECT_EQ(sse100_ezge_strt_sect(), 0);
    // Closing writes out the buffered text, so that the file can be read back by name.
    DTEI_NAME_STRC.strt.close();
    const std::string t = igestest::lies(DTEI_NAME_STRC.strt.name);
    std::vector<std::string> out;
    // A record is 80 columns plus a newline, hence steps of 81; an incomplete tail is left out.
    for (std::size_t i = 0; i + 81 <= t.size(); i += 81) out.push_back(t.substr(i, 80));
    return out;
  }
  // Gives columns 1 to 72 of the first record that starts with the label, without the sequence
  // field, or an empty string if there is none.
  static std::string finde(const std::vector<std::string>& r, const std::string& label) {
    for (const auto& s : r)
      if (s.rfind(label, 0) == 0) return s.substr(0, 72);
    return "";
  }
};

TEST_F(IgsStartTest, WrittenInVdaisLayout) {
  EING_PARM_STRC.set(EP_FIRM, "acme");
  EING_PARM_STRC.set(EP_PROJ, std::string(60, 'p'));
  const auto r = schreib("SENDEFIRMA         : site firm\nTELEFON            :   0815\n.TEXT.\nfree text\n");
  ASSERT_GE(r.size(), 20U);
  EXPECT_EQ(r[0].substr(0, 72), std::string(72, '*'));
  // The parameter wins over the site file's "site firm" and is put in capitals. Label 21, value 4
  // and 47 blanks make 72 columns.
  EXPECT_EQ(finde(r, "SENDEFIRMA"), "SENDEFIRMA         : ACME" + std::string(47, ' '));
  EXPECT_EQ(finde(r, "TELEFON").substr(0, 25), "TELEFON            : 0815");
  // A long value continues on a record indented by 21 blanks.
  const std::string projekt = finde(r, "PROJEKT            :");
  // 72 columns less the 21 of the label leave room for 51 of the 60 letters; the other 9 go to the
  // next record.
  EXPECT_EQ(projekt, "PROJEKT            : " + std::string(51, 'P'));
  // No validity date given: the date of the run.
  EXPECT_GT(finde(r, "GUELTIGKEITSDATUM").size(), 22U);
  EXPECT_NE(finde(r, "GUELTIGKEITSDATUM").substr(21, 2), "  ");
  EXPECT_EQ(r.back().substr(0, 9), "FREE TEXT");
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i][72], 'S');
    // Columns 74 to 80 hold the sequence number, which starts at 1 and has no gaps.
    EXPECT_EQ(std::stoi(r[i].substr(73)), static_cast<int>(i + 1));
  }
  EXPECT_EQ(SECT_ZEIL_STRC.S, static_cast<int>(r.size()));
  bool fortsetzung = false;
  for (const auto& s : r) fortsetzung |= s.substr(0, 29) == std::string(21, ' ') + "PPPPPPPP";
  EXPECT_TRUE(fortsetzung);
}

TEST_F(IgsStartTest, WithoutTextPartOrSiteFile) {
  EING_PARM_STRC.set(EP_GDAT, "31.12.30");
  const auto r = schreib("SENDEFIRMA         : site firm\n");
  // With no .TEXT. part in the site file, the closing line of asterisks is the last record.
  EXPECT_EQ(r.back().substr(0, 72), std::string(72, '*'));
  EXPECT_EQ(finde(r, "SENDEFIRMA").substr(0, 30), "SENDEFIRMA         : SITE FIRM");
  EXPECT_EQ(finde(r, "GUELTIGKEITSDATUM").substr(0, 29), "GUELTIGKEITSDATUM  : 31.12.30");
  std::filesystem::remove(dir_ / "startsection.txt");
  EXPECT_EQ(sse100_ezge_strt_sect(), -1);
  EXPECT_TRUE(gemeldet(130));
}

TEST_F(IgsStartTest, CheckedOnReading) {
  struct Fall {
    std::vector<std::string> saetze;
    int check;
    int rc;
    int meldung;
    int mode;
  };
  // The last four values are the check argument, the result, the message (0 for none) and the
  // level bits. A file without Start records passes with message 340 when check is 0, but fails
  // with 154 and 341 when it is 1.
  const Fall faelle[] = {
      {{satz("VDAIS G1B1", 'S', 1), satz("", 'G', 1)}, 1, 0, 0, 0xC},
      {{satz("VDAIS G1  ", 'S', 1), satz("", 'G', 1)}, 1, 0, 0, 0x4},
      {{satz("VDAIS B1  ", 'S', 1), satz("", 'G', 1)}, 1, 153, 342, 0},
      {{satz("TEXT", 'S', 1), satz("", 'G', 1)}, 1, 154, 341, 0},
      {{satz("", 'G', 1)}, 0, 0, 340, 0},
      {{satz("", 'G', 1)}, 1, 154, 341, 0},
      {{satz("TEXT", 'S', 1), satz("", 'D', 1)}, 0, 16, 310, 0},
  };
  for (const Fall& f : faelle) {
    meldungen.clear();
    SYST_MODE = MODE_INBOUND;
    std::string text;
    for (const auto& s : f.saetze) text += s + "\r\n";
    igestest::schreibe(dir_ / "s.igs", text);
    oeffne(dir_ / "s.igs");
    // Removed beforehand, so that the later test for its absence shows that reading did not create
    // it.
    std::filesystem::remove(DTEI_NAME_STRC.strt.name);
    SCOPED_TRACE(f.saetze[0]);
    EXPECT_EQ(stt820_hole_strt_sect(f.check), f.rc);
    if (f.meldung) {
      EXPECT_TRUE(gemeldet(f.meldung));
    }
    // The mask keeps bits 0x4, 0x8 and 0x10: G1B1 gives 0x4 + 0x8 = 0xC, G1 alone 0x4.
    EXPECT_EQ(SYST_MODE & 0x1C, f.mode);
    EXPECT_FALSE(std::filesystem::exists(DTEI_NAME_STRC.strt.name));
    if (f.rc == 0) {
      char b[IGES_SATZ_LAENGE];
      // After success the next line read must still be the first G record, or the Global section
      // would lose its start.
      ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
      EXPECT_EQ(b[72], 'G');
    }
    DTEI_NAME_STRC.iges.close();
  }
}

}  // namespace
