// Written IGES read back with the own reader: every value is kept.
#include "iges_fixture.h"
#include "iges_alle_typen.h"

namespace {

// Writes a list of entities through the section writers, joins them into one file and loads it
// with the reader. The list kept while writing holds type, form, DE number and values, and serves
// as the expected result for the directory rows and the parameter tokens.
class IgsRoundTripTest : public IgesTest {};

TEST_F(IgsRoundTripTest, EveryWrittenValueReadsBack) {
  schreib_anfang();
  igestest::AlleTypen alle;
  alle.schreibe();
  ASSERT_FALSE(igs021_schreib_fehler());
  schreib_ende(dir_ / "alle.igs");
  ASSERT_EQ(lese_datei(dir_ / "alle.igs"), 0);
  EXPECT_TRUE(meldungen.empty()) << meldungen.front();
  ASSERT_EQ(IGES_ELEM_ANZ, static_cast<int>(alle.liste.size()));
  for (const igestest::Geschrieben& g : alle.liste) {
    // DE numbers are odd because an entry takes two lines: 1, 3, 5 give rows 1, 2, 3.
    const int row = g.de / 2 + 1;
    SCOPED_TRACE(std::to_string(g.type) + " row " + std::to_string(row));
    const DIRC_ENTR& e = IGES_ELEM_LIST[row].dirc_entr;
    EXPECT_EQ(e.type, g.type);
    EXPECT_EQ(e.form, g.form);
    EXPECT_EQ(e.seq1, g.de);
    std::string text;
    ASSERT_TRUE(hvd800_hole_parm_sect_satz(g.type, e.parm_ptr, e.parm_anzl, text));
    const char* pos = text.c_str();
    int flags = 0;
    // Values are read in writing order, each call continuing where the last one stopped, so one
    // wrongly sized token shifts every later comparison.
    for (const igestest::Wert& w : g.werte) {
      ASSERT_NE(pos, nullptr);
      if (w.art == 'i') {
        std::int32_t v = 0;
        pos = hvd200_hole_intg(pos, &flags, &v);
        EXPECT_EQ(v, static_cast<std::int32_t>(w.zahl));
      } else if (w.art == 'r') {
        double v = 0;
        pos = hvd330_hole_dopp_spli(pos, &flags, &v);
        EXPECT_DOUBLE_EQ(v, w.zahl);
      } else {
        std::string v;
        pos = hvd280_hole_strg(pos, &flags, &v);
        EXPECT_EQ(v, w.text);
      }
    }
    // The additional pointers close the record.
    std::int32_t n = -1;
    // n starts at -1, so a call that stores nothing cannot pass as a count of 0.
    pos = hvd200_hole_intg(pos, &flags, &n);
    EXPECT_EQ(n, 0);
    pos = hvd200_hole_intg(pos, &flags, &n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(flags & HVD_ENDE);
  }
  // The Terminate record of the joined file.
  EXPECT_EQ(SECT_ZEIL_STRC.D, 2 * IGES_ELEM_ANZ);
  EXPECT_EQ(HVD_PARM_ZEILEN.anzahl(), SECT_ZEIL_STRC.P);
  // The links the resolution found match the pointers written.
  const int row_402 = alle.liste.back().de / 2 + 1;
  EXPECT_EQ(soehne(row_402).size(), 2U);
}

}  // namespace
