// Fetchers of points, lines and arcs: the record frame, the parameter lists
// and the failures of one record that leave the next one readable.
#include <gtest/gtest.h>

#include "driver/stt_switches.h"
#include "hse_fixture.h"
#include "igesmodel/igs_strc.h"
#include "outbound/hse_hole_einfach.h"

namespace {

using namespace hsetest;

class FetchTest : public HseTest {};

TEST_F(FetchTest, ArcsAndCircles) {
  lies(kopf() + arc(1, 0, 0, 10, 10, 0, 0, 10, '-') + circle(2, 5, 5, 2, "5.0") +
       "@circle 3\n#visible\n#1 0 0 0 a\n#5\n#5\n#2\n#+\n#CIR\n#1\n#2\n#3\n#4\n#0.0\n#1\n#1\n" +
       "@d_circle 4\n#visible\n#1 0 0 0 a\n#1\n#2\n#3\n#1\n#0.5\n" +
       "@d_arc_3p 5\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#0\n#0\n#1\n#1\n#0.5\n");
  IGES_KRBG k;
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("circle 1"), &k), 0);
  EXPECT_EQ(k.krbg.anfg, PUNKT(0, 10, 0));  // sense "-": start and end swapped
  EXPECT_EQ(k.krbg.ende, PUNKT(10, 0, 0));
  EXPECT_EQ(IGES_ELEM_LIST[1].iges_type, 100);
  EXPECT_STREQ(IGES_ELEM_LIST[1].dirc_entr.label, "CIRCLE  ");
  EXPECT_EQ(k.attr.level, 2);
  // "cir": no start and end parameters; the next one is the z value.
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("circle 2"), &k), 0);
  EXPECT_EQ(k.krbg.mitt, PUNKT(5, 5, 0));
  EXPECT_EQ(k.krbg.anfg, PUNKT(7, 5, 0));
  EXPECT_EQ(k.krbg.ende, PUNKT(7, 5, 0));
  EXPECT_EQ(k.attr.level, 1);
  // "CIR" is no full-circle mark.
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("circle 3"), &k), 0);
  EXPECT_EQ(k.krbg.anfg, PUNKT(1, 2, 0));
  EXPECT_EQ(k.krbg.ende, PUNKT(3, 4, 0));
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("d_circle 4"), &k), 0);
  EXPECT_EQ(k.krbg.anfg, PUNKT(4, 2, 0));
  k.krbg.radius_wert = 7;
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("d_arc_3p 5"), &k), 0);
  EXPECT_EQ(k.krbg.radius_wert, 7);  // the record has no radius
  EXPECT_EQ(k.krbg.ende, PUNKT(0, 1, 0));
  EXPECT_TRUE(meldungen.empty());
  EXPECT_EQ(hse280_hole_krbg_datn(1, p("d_arc_3p 5") + 999999, &k), -99);
}

TEST_F(FetchTest, PointsLinesAndTheReferencePoint) {
  lies(kopf() + "@reference 0\n#100\n#50\n#0\n" + point(1, 110, 60) + line(2, 100, 50, 110, 50, "5.0") +
       "@d_line 3\n#deleted\n#1 0 0 0 a\n#100\n#50\n#101\n#51\n#4\n#0.294\n" +
       "@d_point 4\n#visible\n#1 0 0 0 a\n#101\n#52\n#7\n#8\n");
  IGES_PNKT pt;
  ASSERT_EQ(hse200_hole_pnkt_datn(1, p("point 1"), &pt), 0);
  EXPECT_EQ(pt.pnkt, PUNKT(10, 10, 0));
  EXPECT_EQ(pt.attr.line_form, 1);
  ASSERT_EQ(hse200_hole_pnkt_datn(1, p("d_point 4"), &pt), 0);
  EXPECT_EQ(pt.pnkt, PUNKT(1, 2, 0));
  IGES_LINE l;
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 2"), &l), 0);
  EXPECT_EQ(l.line.anfg, PUNKT(0, 0, 0));
  EXPECT_EQ(l.line.ende, PUNKT(10, 0, 0));
  EXPECT_EQ(l.attr.level, 1);
  EXPECT_EQ(l.attr.status.blank, 0);
  // A "d_line" keeps the level and z of its caller's record.
  l.attr.level = 7;
  l.line.anfg.z = l.line.ende.z = 3;
  ASSERT_EQ(hse240_hole_line_datn(1, p("d_line 3"), &l), 0);
  EXPECT_EQ(l.attr.level, 7);
  EXPECT_EQ(l.line.anfg, PUNKT(0, 0, 3));
  EXPECT_EQ(l.attr.status.blank, 1);
  EXPECT_TRUE(meldungen.empty());
}

TEST_F(FetchTest, FileVersionOneAndLineWeights) {
  lies("@fileversion 0\n#1\n#V\n#S\n" + kopf() +
       "@line 1\n#Layer with blanks\n#dropped\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n#0.0\n#1\n#0.29\n");
  SYST_MODE = MODE_OUTBOUND | 0x400e;  // DXF: hundredths of the width
  IGES_LINE l;
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 1"), &l), 0);
  EXPECT_EQ(l.attr.LayerName, "Layer with blanks");
  EXPECT_EQ(l.attr.line_dick, 29);  // rounded, not cut to 28
  EXPECT_EQ(l.line.ende, PUNKT(1, 1, 0));
}

TEST_F(FetchTest, FailuresStayWithTheirRecord) {
  const std::string z7 = "#9.0\n";  // z value of no level
  lies(kopf() +
       "@line 1\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n" +                      // ends early
       "@line 2\n#visible\n#1 0 0 0 a\n#0\n#xyz\n#1\n#1\n#0.0\n#1\n#1\n" +      // unreadable value
       "@line 3\n#visible\n#1 0 0 0 a\n#0\n#0\n#1\n#1\n" + z7 + "#1\n#1\n" +   // unknown z
       "@line 4\n#visible\n#1 0 0 0 a\n\n weiter\n#0\n#0\n#2\n#2\n#0.0\n#1\n#1");  // blank lines, no final LF
  IGES_LINE l;
  EXPECT_EQ(hse240_hole_line_datn(1, p("line 1"), &l), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  meldungen.clear();
  EXPECT_EQ(hse240_hole_line_datn(1, p("line 2"), &l), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  meldungen.clear();
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 3"), &l), 0);
  EXPECT_EQ(l.attr.level, 0);
  EXPECT_EQ(meldungen, std::vector<int>{1010});
  meldungen.clear();
  // The last record of a file without a final line end is read whole.
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 4"), &l), 0);
  EXPECT_EQ(l.line.ende, PUNKT(2, 2, 0));
  EXPECT_TRUE(meldungen.empty());
  // Another fetcher's keyword: -99.
  IGES_PNKT pt;
  EXPECT_EQ(hse200_hole_pnkt_datn(1, p("line 4"), &pt), -99);
}

TEST_F(FetchTest, CrLfReadsLikeLf) {
  const std::string f = kopf() + "@line 1\n#Layer A\n#w\n#visible\n#1 0 0 0 a\n#1\n#2\n#3\n#4\n#5.0\n#1\n#1\n" +
                        "@circle 2\n#L\n#w\n#visible\n#3 0 255 0 green\n#0\n#0\n#1\n#+\n#arc\n#1\n#0\n#0\n#1\n#0.0\n#2\n#0.5\n";
  std::string crlf;
  for (char c : f) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  IGES_LINE a, b;
  IGES_KRBG ka, kb;
  lies("@fileversion 0\n#1\n#V\n#S\n" + f);
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 1"), &a), 0);
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("circle 2"), &ka), 0);
  lies("@fileversion 0\r\n#1\r\n#V\r\n#S\r\n" + crlf);
  ASSERT_EQ(hse240_hole_line_datn(1, p("line 1"), &b), 0);
  ASSERT_EQ(hse280_hole_krbg_datn(1, p("circle 2"), &kb), 0);
  EXPECT_EQ(a.line.anfg, b.line.anfg);
  EXPECT_EQ(a.line.ende, b.line.ende);
  EXPECT_EQ(a.attr.level, b.attr.level);
  EXPECT_EQ(a.attr.line_dick, b.attr.line_dick);
  EXPECT_EQ(a.attr.LayerName, "Layer A");
  EXPECT_EQ(b.attr.LayerName, "Layer A");
  EXPECT_EQ(ka.krbg.ende, kb.krbg.ende);
  EXPECT_TRUE(meldungen.empty());
}

}  // namespace
