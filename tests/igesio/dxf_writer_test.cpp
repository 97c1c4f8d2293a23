// The DXF release 12 writer: layers made on demand, line types, circles
// and arcs, copious data, and what it writes read back by the reader.
#include <cstdio>
#include <string>

#include "driver/globals.h"
#include "dxf_fixture.h"
#include "igesio/dxf_writer.h"

namespace {

// Gives the writer five temporary streams in place of named part files, so a test can look at one
// part or at the joined drawing. After kopf() the parm stream collects the blocks and the term
// stream the entities.
class DxfWriter : public DxfTest {
 protected:
  void SetUp() override {
    DxfTest::SetUp();
    // The streams must be open before the first writer call below, which gets no file argument and
    // works on the global part files.
    for (DTEI_DATEI* d : teile()) d->fp = std::tmpfile();
    ASSERT_EQ(sse100_dxf_ezge_strt_sect(), 0);
  }
  void TearDown() override {
    // Files are closed and the writer reset before the base fixture goes. WrittenFileReadsBack has
    // closed the files by then, so close() must bear a second call.
    for (DTEI_DATEI* d : teile()) d->close();
    dxf900_reset_writer();
    DxfTest::TearDown();
  }
  // The order here is the order of the parts in the finished drawing; datei_text() relies on it.
  static std::vector<DTEI_DATEI*> teile() {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    return {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};
  }
  // Flushing and rewinding are needed because C allows no direct change from writing to reading on
  // one stream. The seek to the end lets later writes append, so a test may look at a part halfway
  // through.
  static std::string text(DTEI_DATEI& d) {
    std::fflush(d.fp);
    std::rewind(d.fp);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, d.fp)) > 0) s.append(buf, n);
    std::fseek(d.fp, 0, SEEK_END);
    return s;
  }
  // The whole file as the road joins it.
  std::string datei_text() {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    // Ends the BLOCKS section that kopf() opened in this part; the next line does the same for
    // ENTITIES and adds the end mark.
    std::fputs("  0\nENDSEC\n", dn.parm.fp);
    std::fputs("  0\nENDSEC\n  0\nEOF\n", dn.term.fp);
    // Layers arise while entities are written, so their table can be completed only now. The call
    // has to precede the reading of the parts, or the text would lack the layers.
    EXPECT_EQ(dxf150_write_layer(), 0);
    std::string s;
    for (DTEI_DATEI* d : teile()) s += text(*d);
    return s;
  }
  // Has the writer make the header and tables, then opens the two remaining sections by hand. It
  // must run before the first entity; datei_text() closes what is opened here.
  static void kopf() {
    EXPECT_EQ(gte100_dxf_ezge_header_sect(), 0);
    EXPECT_EQ(gte110_dxf_ezge_tables_sect(), 0);
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", DTEI_NAME_STRC.parm.fp);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", DTEI_NAME_STRC.term.fp);
  }
  static int zaehle(const std::string& s, const std::string& what) {
    int n = 0;
    // The search resumes one character after a hit, so overlapping matches would count too.
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  }
  static IGES_LINE linie(int form, int width, PUNKT a, PUNKT b) {
    IGES_LINE l;
    l.attr.line_form = form;
    l.attr.line_dick = width;
    l.line.anfg = a;
    l.line.ende = b;
    return l;
  }
};

TEST_F(DxfWriter, LayersPerLineFormAndWidth) {
  double d[2] = {0.5, -0.25};
  // The pattern length 0.75 is the sum of the two elements without sign: a dash of 0.5 and a gap
  // of 0.25, the gap being negative.
  dxf211_add_linetype_from_zuor(2, "DASHED", "__ __", 0.75, 2, d);
  kopf();
  // Lines a and b share form 2 and width 3 and so must share layer L2S3; c differs in width alone
  // and gets L2S5. That makes two layers for three lines.
  IGES_LINE a = linie(2, 3, {0, 0, 7}, {1, 0, 7}), b = linie(2, 3, {1, 0, 0}, {1, 1, 0}),
            c = linie(2, 5, {1, 1, 0}, {0, 1, 0});
  for (IGES_LINE* l : {&a, &b, &c}) EXPECT_EQ(vds240_ezge_dxf_line_satz(l), 0);
  EXPECT_DOUBLE_EQ(a.line.anfg.z, 0.0);  // z goes to 0 in the record
  const std::string s = datei_text();
  EXPECT_EQ(zaehle(s, "  0\nLAYER\n  2\nL2S3\n"), 1);
  EXPECT_EQ(zaehle(s, "  0\nLAYER\n  2\nL2S5\n"), 1);
  EXPECT_EQ(zaehle(s, "  8\nL2S3\n"), 2);
  // The number after group 70 is the count of layers, here the two made on demand.
  EXPECT_NE(s.find("  2\nLAYER\n 70\n2\n"), std::string::npos);
  EXPECT_NE(s.find("L2S5\n 70\n    64\n 62\n7\n  6\nDASHED\n"), std::string::npos);
  // The solid line type is defined too, though the table lacked it.
  EXPECT_NE(s.find("  2\nLTYPE\n 70\n2\n  0\nLTYPE\n  2\nDASHED\n"), std::string::npos);
  EXPECT_NE(s.find("  0\nLTYPE\n  2\nCONTINUOUS\n"), std::string::npos);
  // Group 73 holds the number of pattern elements, 40 the pattern length, and a 49 follows for
  // either element with its sign kept.
  EXPECT_NE(s.find(" 73\n2\n 40\n0.750000\n 49\n0.500000\n 49\n-0.250000\n"), std::string::npos);
  EXPECT_EQ(s.compare(s.size() - 8, 8, "  0\nEOF\n"), 0);
}

TEST_F(DxfWriter, CirclesAndArcs) {
  kopf();
  IGES_KRBG kreis, bogen;
  kreis.krbg.mitt = PUNKT(1, 2, 0);
  kreis.krbg.anfg = PUNKT(4, 2, 0);
  // Without z the start and end points coincide, which makes this a full circle and not an arc.
  // Its radius is 4 - 1 = 3.
  kreis.krbg.ende = PUNKT(4, 2, 0.00001);  // z is dropped first
  // The centre is left at its default. About the origin, (1,0) and (0,1) lie at 0 and 90 degrees,
  // the angles expected below.
  bogen.krbg.anfg = PUNKT(1, 0, 0);
  bogen.krbg.ende = PUNKT(0, 1, 0);
  ASSERT_EQ(vds280_ezge_dxf_krbg_satz(&kreis), 0);
  ASSERT_EQ(vds280_ezge_dxf_krbg_satz(&bogen), 0);
  const std::string s = text(DTEI_NAME_STRC.term);
  EXPECT_NE(s.find("  0\nCIRCLE\n  8\nL0S0\n 10\n1.00000000\n 20\n2.00000000\n 30\n0.00000000\n 40\n3.00000000\n  0\nARC"),
            std::string::npos);
  EXPECT_NE(s.find(" 50\n0.00000000\n 51\n90.0000"), std::string::npos);
  // The first start angle found after CIRCLE is the one that belongs to ARC, so the circle carries
  // none.
  EXPECT_EQ(s.find(" 50\n", s.find("CIRCLE")), s.find(" 50\n", s.find("ARC")));
}

// A path joins every point to the next; section lines take the points two
// by two, a last point without partner left. Each is a block of its own.
TEST_F(DxfWriter, CopiousDataAsAnonymousBlocks) {
  kopf();
  IGES_COPD p, q, r;
  // The points are (0,0), (1,2), (2,4), (3,6) and (4,8). Read as a path they give four segments,
  // read as section lines two, with (4,8) left over.
  for (int i = 0; i < 5; ++i) p.pnkt.push_back(PUNKT(i, 2 * i, 0));
  q.pnkt = {PUNKT(0, 0, 0), PUNKT(1, 1, 0)};
  r.pnkt = p.pnkt;
  ASSERT_EQ(vds710_dxf_ezge_copd_satz(&p, false), 0);
  ASSERT_EQ(vds710_dxf_ezge_copd_satz(&q, false), 0);
  ASSERT_EQ(vds710_dxf_ezge_copd_satz(&r, true), 0);
  // Block names count from 0, so a counter of 3 goes with *X0, *X1 and *X2.
  EXPECT_EQ(DXF_HATCH_COUNT, 3);
  const std::string bl = text(DTEI_NAME_STRC.parm), en = text(DTEI_NAME_STRC.term);
  // The name of the third block splits the text: both paths stand before it, the section lines
  // after it.
  const std::size_t x2 = bl.find("  2\n*X2\n");
  ASSERT_NE(x2, std::string::npos);
  EXPECT_EQ(zaehle(bl.substr(0, x2), "  0\nLINE\n"), 5);  // four segments, then one
  EXPECT_EQ(zaehle(bl.substr(x2), "  0\nLINE\n"), 2);     // (0,0)-(1,2) and (2,4)-(3,6)
  EXPECT_NE(bl.find(" 10\n3.00000000\n 20\n6.00000000\n 11\n4.00000000\n 21\n8.00000000\n"), std::string::npos);
  EXPECT_NE(bl.find(" 10\n2.00000000\n 20\n4.00000000\n 11\n3.00000000\n 21\n6.00000000\n", x2), std::string::npos);
  // A segment starting at (1,2) would mean that the section lines had been joined like a path.
  EXPECT_EQ(bl.find(" 10\n1.00000000\n 20\n2.00000000\n", x2), std::string::npos);
  EXPECT_NE(bl.find("  2\n*X1\n"), std::string::npos);
  EXPECT_NE(en.find("  0\nINSERT\n  8\nL0S0\n  2\n*X0\n"), std::string::npos);
  EXPECT_NE(en.find("  2\n*X1\n"), std::string::npos);
  EXPECT_NE(en.find("  2\n*X2\n"), std::string::npos);
}

TEST_F(DxfWriter, WithoutLineTypesEveryLayerNamesADefinedOne) {
  kopf();
  // No line type was registered, so form 3 has nothing to refer to. Its layer must fall back to
  // CONTINUOUS, the single entry of the table.
  IGES_LINE a = linie(3, 1, {0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(vds240_ezge_dxf_line_satz(&a), 0);
  const std::string s = datei_text();
  EXPECT_NE(s.find("  2\nLTYPE\n 70\n1\n"), std::string::npos);
  EXPECT_NE(s.find("L3S1\n 70\n    64\n 62\n7\n  6\nCONTINUOUS\n"), std::string::npos);
  EXPECT_EQ(s.find("unknown"), std::string::npos);
}

TEST_F(DxfWriter, WrittenFileReadsBack) {
  double d[2] = {0.5, -0.25};
  dxf211_add_linetype_from_zuor(2, "DASHED", "__ __", 0.75, 2, d);
  kopf();
  IGES_LINE a = linie(2, 3, {0, 0, 0}, {10, 5, 0});
  IGES_KRBG k;
  k.attr.line_form = 1;
  k.krbg.mitt = PUNKT(1, 1, 0);
  k.krbg.anfg = PUNKT(2, 1, 0);
  k.krbg.ende = PUNKT(1, 2, 0);
  IGES_COPD c;
  c.pnkt = {PUNKT(0, 0, 0), PUNKT(1, 0, 0), PUNKT(1, 1, 0)};
  ASSERT_EQ(vds240_ezge_dxf_line_satz(&a), 0);
  ASSERT_EQ(vds280_ezge_dxf_krbg_satz(&k), 0);
  ASSERT_EQ(vds710_dxf_ezge_copd_satz(&c, false), 0);
  const std::string s = datei_text();
  // The text was taken before this point, as a temporary file is gone once it is closed.
  for (DTEI_DATEI* t : teile()) t->close();
  dxf900_reset_writer();
  // Writer state and line types are dropped so that DASHED, looked up below, has to come from the
  // file and not from the call at the start of the test.
  dxf290_free_ltype();
  EXPECT_EQ(lies(s), 4);
  // Rows of the blocks come first: the model's line is the last one.
  int line = 0;
  // zeile(110, r) gives the next line row after r and 0 at the end, so the loop leaves the last
  // one in line.
  for (int r = zeile(110); r; r = zeile(110, r)) line = r;
  const int arc = zeile(100), ins = zeile(408);
  ASSERT_TRUE(line && arc && ins);
  EXPECT_DOUBLE_EQ(recd<IGES_LINE>(line)->line.ende.x, 10);
  EXPECT_EQ(IGES_ELEM_LIST[line].dirc_entr.level, dxf120_get_layer("L2S3"));
  EXPECT_EQ(IGES_ELEM_LIST[line].dirc_entr.line_font, dxf220_get_ltype("DASHED"));
  EXPECT_EQ(IGES_ELEM_LIST[arc].form, 1);
  // A DXF arc holds centre, radius and angles, so the end point is worked out again on reading and
  // matches within a tolerance.
  EXPECT_NEAR(recd<IGES_KRBG>(arc)->krbg.ende.y, 2, 1e-6);
  // The path's block holds its two segments and is the insert's son.
  ASSERT_EQ(IGES_ELEM_LIST[ins].sohn_anzl, 1);
  EXPECT_EQ(IGES_ELEM_LIST[IGES_ELEM_LIST[ins].sohn_list->sohn].sohn_anzl, 2);
}

TEST_F(DxfWriter, WriteErrorsFailTheLastStep) {
  // On Linux this device can be opened for writing, but data sent to it fails as on a full disk.
  std::FILE* voll = std::fopen("/dev/full", "w");
  if (!voll) GTEST_SKIP() << "/dev/full is missing";
  kopf();
  // The stream is exchanged after kopf(), so the start of the drawing is written normally and just
  // the entities meet the full device. TearDown closes it with the other parts.
  DTEI_NAME_STRC.term.close();
  DTEI_NAME_STRC.term.fp = voll;
  IGES_LINE a = linie(1, 1, {0, 0, 0}, {1, 0, 0});
  // The result is not checked: buffered output may seem to succeed until it is flushed.
  // dxf150_write_layer() has to report the error at the latest.
  vds240_ezge_dxf_line_satz(&a);
  EXPECT_EQ(dxf150_write_layer(), -1);
}

}  // namespace
