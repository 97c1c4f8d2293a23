// Parameter data writing: tokens, the record filler, the entity writers.
#include "iges_fixture.h"

namespace {

// Checks how parameter data is written, from single tokens up to a whole entity with its directory
// entry. The writers turn a structure into tokens and fill P records of 64 data columns, while
// SECT_ZEIL_STRC carries the next line numbers from call to call. Tests read the temporary section
// files back, so records of several calls in one test follow each other.
class IgsWriterTest : public IgesTest {
 protected:
  void SetUp() override {
    IgesTest::SetUp();
    schreib_anfang();
  }
  // The P records written so far.
  std::vector<std::string> p_saetze() {
    // The writer keeps the file open; without the flush its last records could still sit in the
    // stdio buffer.
    std::fflush(DTEI_NAME_STRC.parm.fp);
    const std::string t = igestest::lies(DTEI_NAME_STRC.parm.name);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 81 <= t.size(); i += 81) out.push_back(t.substr(i, 80));
    return out;
  }
  // Joins the 64 data columns and drops the DE pointer and sequence fields, so a token split over
  // two records is whole again. Padding blanks stay in.
  static std::string daten(const std::vector<std::string>& r) {
    std::string d;
    for (const auto& s : r) d += s.substr(0, 64);
    return d;
  }
};

TEST_F(IgsWriterTest, TokenFormats) {
  EXPECT_EQ(vds011_real(1.5), "1.500000000000E+000,");
  EXPECT_EQ(vds011_real(-2.5e-12), "-2.500000000000E-012,");
  // The line break becomes a blank and still counts, which gives length 3.
  EXPECT_EQ(vds012_strg("a\nb"), "3Ha b,");
  struct Fall {
    std::string token, nachher;
    int art;
  };
  // Zeros at the end of the mantissa go, but one decimal stays: 1.500000000000 becomes 1.5 and
  // 1.000000000000 becomes 1.0. The delimiter is kept, and the comma and semicolon inside a
  // Hollerith text do not end it.
  for (const Fall& f : {Fall{"1.500000000000E+001,", "1.5E+001,", VDS_REAL},
                        Fall{"1.000000000000E+000,", "1.0E+000,", VDS_REAL},
                        Fall{"0.000000000000E+000;", "0.0E+000;", VDS_REAL}, Fall{"12,", "12,", VDS_INTG},
                        Fall{"5HA,B;C,", "5HA,B;C,", VDS_HOLL}, Fall{",", ",", VDS_ANDR}}) {
    std::string t = f.token;
    IGES_PARM_FORM form;
    // The form only points to the token, which is shortened in place, so t must outlive it.
    form.text = &t;
    vds860_best_satz_type(&form);
    EXPECT_EQ(t, f.nachher);
    EXPECT_EQ(form.art, f.art) << f.token;
    EXPECT_EQ(form.laenge, static_cast<int>(f.nachher.size()));
  }
}

TEST_F(IgsWriterTest, OneLineRecordAndItsEnd) {
  IGES_PNKT p;
  p.pnkt = PUNKT(1.5, 0.0, 2.0);
  ASSERT_EQ(vds200_ezge_pnkt_satz(p), 0);
  const auto r = p_saetze();
  ASSERT_EQ(r.size(), 1U);
  // In the file the exponent letter is D. The last three zeros are the point's empty symbol
  // pointer and the two counts of additional pointers.
  EXPECT_EQ(r[0], igestest::p_satz("116,1.5D+000,0.0D+000,2.0D+000,0,0,0;", 1, 1));
  // WP is the number of the next free P line, not the count of lines written.
  EXPECT_EQ(SECT_ZEIL_STRC.WP, 2);
}

TEST_F(IgsWriterTest, RealsMoveWholeAndTextsSplit) {
  IGES_LINE l;
  l.line.anfg = PUNKT(111.125, 222.25, 5.0);
  l.line.ende = PUNKT(-333.5, 444.75, 7.0);
  ASSERT_EQ(vds240_ezge_line_satz(l), 0);
  // The writer sets z to 0 in the caller's structure too, so the 5.0 given above is gone
  // afterwards.
  EXPECT_EQ(l.line.anfg.z, 0.0);
  auto r = p_saetze();
  // The first five tokens and "110," take 62 of the 64 columns; the next real needs 9 and moves to
  // the second record as a whole.
  ASSERT_EQ(r.size(), 2U);
  // No real is cut: each line ends with a comma.
  const std::string z0 = r[0].substr(0, 64);
  EXPECT_EQ(z0.substr(z0.find_last_not_of(' '), 1), ",");
  EXPECT_EQ(daten(r).substr(0, 4), "110,");
  IGES_TEXT t;
  t.strings.resize(1);
  t.strings[0].string = std::string(100, 'x');
  t.strings[0].char_anzl = 3;  // the written count follows the text
  ASSERT_EQ(vds440_ezge_text_satz(t), 0);
  r = p_saetze();
  std::string d;
  // The first two records belong to the line written before; the text starts at index 2.
  for (std::size_t i = 2; i < r.size(); ++i) d += r[i].substr(0, 64);
  EXPECT_EQ(d.substr(0, 10), "212,1,100,");
  EXPECT_NE(d.find("100H" + std::string(100, 'x') + ",0,0;"), std::string::npos);
  // Every line of the record carries the DE pointer the entry will get.
  for (std::size_t i = 2; i < r.size(); ++i) EXPECT_EQ(r[i].substr(64, 8), "       1");
  // An empty text is written as one blank with its count.
  IGES_TEXT leer;
  leer.strings.resize(1);
  ASSERT_EQ(vds440_ezge_text_satz(leer), 0);
  EXPECT_NE(daten(p_saetze()).find("1H ,0,0;"), std::string::npos);
}

TEST_F(IgsWriterTest, ColourAndGroupRecords) {
  IGES_COLOR c;
  c.red = 100.0;
  ASSERT_EQ(vds314_ezge_color_satz(c), 0);
  // Colour values have a two-digit exponent, unlike coordinates, and a colour without a name gets
  // NO_NAME. The record has 42 characters, so three padding blanks follow.
  EXPECT_EQ(daten(p_saetze()).substr(0, 45), "314,1.0D+02,0.0D+00,0.0D+00,7HNO_NAME,0,0;   ");
  std::vector<ELEM_SOEHNE> k(3);
  k[0].de_ptr = 1;
  k[1].de_ptr = 3;
  k[2].de_ptr = 5;
  // Waiting frames join the next group written: 3 children and 2 frames give the count 5. That
  // call sets RAHMEN_ANZAHL to 0, so the second group has only its 3 children.
  MASS_RAHMEN = {7, 9};
  RAHMEN_ANZAHL = 2;
  IGES_SBFG g;
  ASSERT_EQ(vds600_ezge_grup_satz(g, k.data(), 3), 0);
  ASSERT_EQ(vds600_ezge_grup_satz(g, k.data(), 3), 0);
  const auto r = p_saetze();
  ASSERT_EQ(r.size(), 3U);
  EXPECT_EQ(r[1].substr(0, 20), "402,5,1,3,5,7,9,0,0;");
  EXPECT_EQ(r[2].substr(0, 16), "402,3,1,3,5,0,0;");
  EXPECT_EQ(RAHMEN_ANZAHL, 0);
}

TEST_F(IgsWriterTest, InstanceOfADefinitionRowAndCopiousDataWithItsOwnFlag) {
  ldv060_vorb_ldst_vars();
  ldv130_allc_lokl_datn_strc(4);
  const int defn = ldv125_get_next_free_index();
  ASSERT_GT(defn, 0);
  // The instance refers to its definition by DE number, so 13 and not the row index appears after
  // 408.
  IGES_ELEM_LIST[defn].dirc_entr.seq1 = 13;
  IGES_SBFG inst;
  inst.pnkt = PUNKT(1.0, 2.0, 3.0);
  inst.scale = 2.0;
  ASSERT_EQ(vds368(inst, defn), 0);
  EXPECT_EQ(vds368(inst, defn + 50), -1);  // no such row: nothing written
  IGES_COPD c;
  c.ip = 1;
  // The record has a single depth: 4.0 from the first point is written, and the 9.0 of the second
  // is lost.
  c.pnkt = {PUNKT(0.0, 1.0, 4.0), PUNKT(2.0, 3.0, 9.0)};
  ASSERT_EQ(vds522(c), 0);
  std::string d = daten(p_saetze());
  // Blanks are padding between the two records here, since neither holds a text.
  d.erase(std::remove(d.begin(), d.end(), ' '), d.end());
  // The depth is the first point's z; the points go as x, y pairs.
  EXPECT_EQ(d,
            "408,13,1.0D+000,2.0D+000,3.0D+000,2.0D+000,0,0;"
            "106,1,2,4.0D+000,0.0D+000,1.0D+000,2.0D+000,3.0D+000,0,0;");
}

TEST_F(IgsWriterTest, LabelAlwaysWritesItsLeaderCount) {
  IGES_GLAB g;
  std::vector<ELEM_SOEHNE> k(1);
  k[0].de_ptr = 11;
  ASSERT_EQ(vds220_ezge_glab_satz(g, k.data(), 1), 0);
  // After the note's pointer 11 comes the leader count 0, then the two counts of additional
  // pointers.
  EXPECT_EQ(p_saetze()[0].substr(0, 13), "210,11,0,0,0;");
}

TEST_F(IgsWriterTest, WholeEntityGetsItsDirectoryEntry) {
  IGES_PNKT p;
  DIRC_ENTR e;
  e.set();
  e.type = 116;
  // The parameter writer is passed as a callback; its P lines give the entry its pointer and line
  // count, and the entry's DE number is returned.
  const std::int32_t de = vds001_schreib_entity(&e, [&] { return vds200_ezge_pnkt_satz(p); });
  EXPECT_EQ(de, 1);
  EXPECT_EQ(e.parm_ptr, 1);
  EXPECT_EQ(e.parm_anzl, 1);
  EXPECT_EQ(SECT_ZEIL_STRC.D, 3);
  std::fflush(DTEI_NAME_STRC.dirc.fp);
  // One entry is two records of 81 bytes, which also moves the next D number from 1 to 3.
  EXPECT_EQ(igestest::lies(DTEI_NAME_STRC.dirc.name).size(), 162U);
  // An entry that does not fit its columns writes nothing at all.
  e.color = -12345678;
  // With its sign the colour has nine characters, but a directory field has eight columns. Both
  // counters must stay as they were.
  EXPECT_EQ(vds001_schreib_entity(&e, [&] { return vds200_ezge_pnkt_satz(p); }), -1);
  EXPECT_TRUE(gemeldet(7102));
  EXPECT_EQ(SECT_ZEIL_STRC.WP, 2);
  EXPECT_EQ(SECT_ZEIL_STRC.D, 3);
}

}  // namespace
