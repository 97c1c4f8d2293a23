// Dimension records of the newer form ("dimension_distance", "_diameter",
// "_radius", "_angular"): reading their counted lists, records that end
// early, the points of leaders and witness lines, and the dimensions with
// their parts through the outbound walk.
#include <gtest/gtest.h>

#include "driver/stt_switches.h"
#include "outbound/hse_dim_satz.h"
#include "mass_fixture.h"

namespace {

using namespace hsetest;
using namespace masstest;

std::string kreis(const std::string& id, double cx, double cy, double r) {
  char b[256];
  std::snprintf(b, sizeof b, "#d_circle %s\n#visible\n#1 0 0 0 a\n#%g\n#%g\n#%g\n#1\n#0.29\n#EOE\n", id.c_str(), cx, cy,
                r);
  return b;
}
std::string bogen(const std::string& id) {
  return "#d_arc_3p " + id + "\n#visible\n#1 255 0 0 red\n#0\n#0\n#25\n#0\n#0\n#25\n#1\n#0.29\n#EOE\n";
}

// The head of a new-form record: keyword and id, status, colour, members,
// kind, the points (x and y on one line) and the words.
std::string kopf_neu(const std::string& kw, int id, const std::string& art, const std::vector<std::string>& punkte,
                     const std::string& members = "", const std::string& worte = "#pointpoint\n#w2\n#w3\n") {
  std::string s = "@" + kw + " " + std::to_string(id) + "\n#visible\n#1 255 0 0 red\n" + members + "#end\n#" + art + "\n";
  for (const std::string& p : punkte) s += "#" + p + "\n";
  return s + worte;
}

// The usual body of a distance: one witness line and one terminator each
// side, one dimension line, one text.
std::string rumpf(const std::string& i) {
  return "#1\n" + d_line(i + ".1", 0, 0, 0, 22) + "#1\n" + d_line(i + ".2", 100, 0, 100, 22) + "#1\n" +
         dreieck(i + ".3", 0, 20, 3, 21, 3, 19) + "#1\n" + dreieck(i + ".4", 100, 20, 97, 21, 97, 19) + "#1\n" +
         d_line(i + ".5", 0, 20, 100, 20) + text(i + ".6", "100");
}
std::string distanz(int id, const std::string& members = "") {
  return kopf_neu("dimension_distance", id, "pointpointhor", {"0 0", "100 0", "0 20", "100 20"}, members) +
         rumpf(std::to_string(id));
}

class NewDimensionRead : public HseTest {
 protected:
  // Places the stream after the record line of the record.
  void an(const std::string& satz) {
    std::string kw, id;
    ASSERT_TRUE(hse161_satz_anfang(p(satz), kw, id)) << satz;
  }
};

TEST_F(NewDimensionRead, CountedListsAndSubElements) {
  const std::string f =
      kopf() +
      kopf_neu("dimension_distance", 70, "repet", {"0 0", "100 0", "0 20", "100 20"}) + "#0\n#2\n" +
      d_line("70.1", 0, 0, 0, 5) + d_line("70.2", 0, 5, 0, 22) + "#0\n#2\n" + dreieck("70.3", 0, 0, 1, 1, 1, -1) +
      kreis("70.4", 100, 20, 0.7) + "#3\n" + d_line("70.5", 0, 20, 100, 20) + kreis("70.6", 1, 1, 1) + bogen("70.7") +
      text("70.8", "10") + text("70.9", "0") + d_line("70.10", 1, 2, 3, 4) +
      "#d_polyline 70.11\n#visible\n#1 0 0 0 a\n#2\n#0\n#0\n#1\n#1\n#1\n#0.3\n#EOE\n" + bogen("70.12") + line(71, 0, 0, 1, 1);
  lies(f);
  an("dimension_distance 70");
  VELM_DIM_DIST r;
  r.attr.set();
  testing::internal::CaptureStdout();
  ASSERT_EQ(r.read(), 0);
  const std::string aus = testing::internal::GetCapturedStdout();
  // A kind word not in the table leaves the kind 0; reading goes on.
  EXPECT_EQ(r.kind_word, "repet");
  EXPECT_EQ(r.kind, 0u);
  EXPECT_EQ(r.orientation, "pointpoint");
  EXPECT_EQ(r.p4, PUNKT(100, 20, 0));
  EXPECT_EQ(r.witness1.count(), 0);
  ASSERT_EQ(r.witness2.count(), 2);
  // No arrowhead: form 4; of two arrowheads the last is kept.
  EXPECT_EQ(r.terminators.first.form, 4);
  EXPECT_EQ(r.terminators.first.count, 0);
  EXPECT_EQ(r.terminators.second.count, 2);
  EXPECT_EQ(r.terminators.second.form, 5);
  EXPECT_EQ(r.terminators.second.point, PUNKT(100, 20, 0));
  EXPECT_NEAR(r.terminators.second.width, 0.7, 1e-9);
  // A set of three: a line, a circle skipped, an arc.
  EXPECT_EQ(r.terminators.lines.lines.size(), 1u);
  EXPECT_EQ(r.terminators.lines.arcs.size(), 1u);
  // Both texts' strings in one block.
  ASSERT_EQ(r.text.count(), 2);
  EXPECT_EQ(r.text.strings[1].string, "0");
  // The free line and arc, the polyline reported and skipped.
  ASSERT_EQ(r.subelements.count(), 2);
  EXPECT_EQ(r.subelements.type(0), 1);
  EXPECT_EQ(r.subelements.type(1), 2);
  EXPECT_NE(aus.find("'d_polyline'"), std::string::npos) << aus;
  EXPECT_TRUE(meldungen.empty());
}

TEST_F(NewDimensionRead, LeadingPairFromFileVersionOne) {
  const std::string f = kopf() + "@dimension_radius 72\n#Schicht 1 \r\n#x\n#deleted\n#1 255 0 0 red\n#end\n#radiusofsect\n"
                        "#0 0\n#30 0\n#a\n#b\n#c\n#0\n#0\n" + line(73, 0, 0, 1, 1);
  lies(f);
  glob_idat_vers = 1;
  an("dimension_radius 72");
  VELM_DIM_RAD r;
  r.attr.set();
  ASSERT_EQ(r.read(), 0);
  EXPECT_EQ(r.attr.LayerName, "Schicht 1 ");
  EXPECT_EQ(r.attr.status.blank, 1);
  EXPECT_EQ(r.kind, 0xBu);
  EXPECT_EQ(r.p2, PUNKT(30, 0, 0));
  EXPECT_EQ(r.terminator.terminator.form, 4);
}

// Counts out of range and records that end early fail; the next record is
// never read as their rest.
TEST_F(NewDimensionRead, BadCountsAndEarlyEndsFail) {
  const std::string kopf_d = kopf_neu("dimension_distance", 73, "pointpoint", {"0 0", "100 0", "0 20", "100 20"});
  const struct {
    const char* fall;
    std::string rumpf;
  } faelle[] = {
      {"negative witness count", "#-1\n#0\n#0\n#0\n#0\n" + text("73.1", "1")},
      {"witness count beyond the record", "#9999\n" + d_line("73.1", 0, 0, 0, 1)},
      {"terminator count beyond the record", "#0\n#0\n#500\n" + dreieck("73.1", 0, 0, 1, 1, 1, -1)},
      {"line-set count beyond the record", "#0\n#0\n#0\n#0\n#40\n" + d_line("73.1", 0, 0, 1, 1)},
      {"ends inside the terminators", "#0\n#0\n#1\n" + dreieck("73.1", 0, 0, 1, 1, 1, -1)},
      {"ends inside the head", ""},
  };
  for (const auto& c : faelle) {
    SCOPED_TRACE(c.fall);
    const std::string f = kopf() +
                          (std::string(c.fall) == "ends inside the head" ? "@dimension_distance 73\n#visible\n#1 0 0 0 a\n#end\n#pointpoint\n#0 0\n"
                                                                          : kopf_d + c.rumpf) +
                          "@line 74\n#visible\n#1 255 0 0 red\n#0\n#0\n#5\n#5\n#0.0\n#1\n#0.29\n";
    lies(f);
    an("dimension_distance 73");
    VELM_DIM_DIST r;
    r.attr.set();
    EXPECT_EQ(r.read(), -1);
    EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 1000), 1);
  }
}

TEST(NewDimensionPoints, LeadersOfAPair) {
  auto linie = [](double x1, double y1, double x2, double y2) {
    IGES_LINE l;
    l.line.anfg = PUNKT(x1, y1, 0);
    l.line.ende = PUNKT(x2, y2, 0);
    return l;
  };
  // Line 0 is never a far point; line 1's end beyond the first arrowhead is.
  DimTerminatorPair t;
  t.first.count = t.second.count = 1;
  t.first.leader.pfeil = PUNKT(0, 0, 0);
  t.second.leader.pfeil = PUNKT(10, 0, 0);
  t.lines.lines = {linie(0, 0, 10, 0), linie(0, 0, -5, 0)};
  t.build_leaders();
  EXPECT_EQ(t.first.points, (std::vector<PUNKT>{PUNKT(0, 0, 0), PUNKT(5, 0, 0), PUNKT(-5, 0, 0)}));
  EXPECT_EQ(t.second.points, (std::vector<PUNKT>{PUNKT(10, 0, 0), PUNKT(5, 0, 0)}));
  // Without a second arrowhead both leaders start at the first, which is
  // their middle point too.
  t.second.count = 0;
  t.lines.lines.resize(1);
  t.build_leaders();
  EXPECT_EQ(t.second.points, (std::vector<PUNKT>{PUNKT(0, 0, 0), PUNKT(0, 0, 0)}));
  EXPECT_EQ(t.first.points, t.second.points);
  // With an arc the middle point lies on it, off the chord.
  t.second.count = 1;
  IGES_KRBG k;
  k.krbg.mitt = PUNKT(5, -10, 0);
  k.krbg.anfg = PUNKT(5, 10, 0);
  t.lines.lines.clear();
  t.lines.arcs = {k};
  t.build_leaders();
  // d = (0, -10) turned from the chord, r = 20: (5, -10) + 2 d.
  EXPECT_EQ(t.first.points[1], PUNKT(5, -30, 0));
}

TEST(NewDimensionPoints, RadiusLeaderAndWitnessPolylines) {
  DimRadiusTerminator r;
  IGES_LINE l0, l1;
  l0.line.anfg = PUNKT(0, 0, 0);
  l0.line.ende = PUNKT(30, 0, 0);
  l1.line.anfg = PUNKT(2, 0, 0);
  l1.line.ende = PUNKT(40, 5, 0);
  r.lines.lines = {l0, l1};
  ASSERT_EQ(r.build_leader(), 0);
  EXPECT_EQ(r.terminator.points, (std::vector<PUNKT>{PUNKT(0, 0, 0), PUNKT(30, 0, 0), PUNKT(40, 5, 0)}));
  EXPECT_EQ(r.terminator.point, PUNKT(0, 0, 0));
  // Three points per line, every one given (none left at the origin).
  DimWitnessLines w;
  IGES_LINE a, b;
  a.line.anfg = PUNKT(1, 1, 0);
  a.line.ende = PUNKT(1, 9, 0);
  b.line.anfg = PUNKT(1, 10, 0);
  b.line.ende = PUNKT(1, 20, 0);
  w.lines = {a};
  w.build_points();
  EXPECT_EQ(w.polyline.pnkt, (std::vector<PUNKT>{PUNKT(1, 1, 0), PUNKT(1, 1, 0), PUNKT(1, 9, 0)}));
  w.lines = {a, b};
  w.build_points();
  EXPECT_EQ(w.polyline.pnkt, (std::vector<PUNKT>{PUNKT(1, 1, 0), PUNKT(1, 1, 0), PUNKT(1, 9, 0), PUNKT(1, 9, 0),
                                                 PUNKT(1, 10, 0), PUNKT(1, 20, 0)}));
  EXPECT_EQ(w.polyline.ip, 1);
}

using NewDimensionWalk = MassWalkTest;

TEST_F(NewDimensionWalk, FourKeywordsWithTheirParts) {
  const std::string f =
      kopf() + distanz(80) +
      kopf_neu("dimension_diameter", 81, "diamofcircle", {"10 5", "40 5", "40 5", "10 5"}) + "#0\n#0\n#1\n" +
      dreieck("81.1", 10, 5, 13, 6, 13, 4) + "#1\n" + dreieck("81.2", 40, 5, 37, 6, 37, 4) + "#1\n" +
      d_line("81.3", 10, 5, 40, 5) + text("81.4", "%%c30") +
      kopf_neu("dimension_radius", 82, "radiusofsect", {"0 0", "30 0"}) + "#1\n" + dreieck("82.1", 30, 0, 27, 1, 27, -1) +
      "#2\n" + d_line("82.2", 0, 0, 30, 0) + d_line("82.3", 31, 0, 40, 0) + text("82.4", "R30") + bogen("82.5") +
      kopf_neu("dimension_angular", 83, "angle3points", {"30 0", "0 30", "0 0", "25 0", "0 25"}, "", "#90\n#a\n#b\n#c\n") +
      "#1\n" + d_line("83.1", 0, 0, 27, 0) + "#2\n" + d_line("83.2", 0, 0, 0, 13) + d_line("83.3", 0, 14, 0, 27) + "#1\n" +
      dreieck("83.4", 25, 0, 24, 3, 26, 3) + "#1\n" + dreieck("83.5", 0, 25, 3, 24, 3, 26) + "#1\n" + bogen("83.6") +
      text("83.7", "90");
  walk(f, 0xC);
  const struct {
    const char* satz;
    int type, n;
    std::vector<std::string> teile;
  } faelle[] = {{"dimension_distance 80", 216, 5, {"212", "214", "214", "106", "106"}},
                {"dimension_diameter 81", 206, 3, {"212", "214", "214"}},
                {"dimension_radius 82", 222, 2, {"212", "214"}},
                {"dimension_angular 83", 202, 3, {"212", "106", "106"}}};
  for (const auto& c : faelle) {
    SCOPED_TRACE(c.satz);
    const int r = row_of(f, c.satz);
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd');
    EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, c.type);
    EXPECT_EQ(IGES_ELEM_LIST[r].form, 0);
    EXPECT_STREQ(IGES_ELEM_LIST[r].dirc_entr.label, "BEMASS  ");
    const std::string s = satz(r);
    ASSERT_EQ(s.rfind(std::to_string(c.type) + ",", 0), 0u) << s;
    std::vector<std::string> teile;
    for (int d : zeiger(s, c.n)) teile.push_back(von(d));
    EXPECT_EQ(teile, c.teile) << s;
  }
  // A witness list of one line: three points; of two lines: six.
  const std::vector<int> z = zeiger(satz(row_of(f, "dimension_distance 80")), 5);
  EXPECT_EQ(saetze_[z[3]].rfind("106,1,3,0.0D+000,0.0D+000,0.0D+000,0.0D+000,0.0D+000,0.0D+000,2.2D+001", 0), 0u)
      << saetze_[z[3]];
  EXPECT_NE(saetze_[z[0]].find("3H100"), std::string::npos) << saetze_[z[0]];
  const std::vector<int> w = zeiger(satz(row_of(f, "dimension_angular 83")), 8);
  EXPECT_EQ(saetze_[w[2]].rfind("106,1,6,", 0), 0u) << saetze_[w[2]];
  EXPECT_EQ(von(w[6]), "214");
  EXPECT_EQ(von(w[7]), "214");
  // The radius leader: start and end of line 0, then line 1's far end.
  const std::vector<int> r = zeiger(satz(row_of(f, "dimension_radius 82")), 2);
  EXPECT_EQ(saetze_[r[1]].rfind("214,2,", 0), 0u) << saetze_[r[1]];
  EXPECT_NE(saetze_[r[1]].find("4.0D+001"), std::string::npos) << saetze_[r[1]];
  // The free arc of the radius record is an arc of its own, not a child.
  EXPECT_EQ(vom_typ(100).size(), 1u);
  EXPECT_EQ(zahl(790), 0);
}

TEST_F(NewDimensionWalk, FailingRecordsLeaveNoParts) {
  const std::string f =
      kopf() + kopf_neu("dimension_distance", 90, "pointpoint", {"0 0", "100 0", "0 20", "100 20"}) + "#-2\n#0\n" +
      kopf_neu("dimension_distance", 91, "pointpoint", {"0 0", "100 0", "0 20", "100 20"}) + "#0\n#0\n#1\n" +
      dreieck("91.1", 0, 20, 3, 21, 3, 19) +
      // No text; a radius without a dimension line.
      kopf_neu("dimension_distance", 92, "pointpoint", {"0 0", "100 0", "0 20", "100 20"}) + "#0\n#0\n#0\n#0\n#0\n" +
      kopf_neu("dimension_radius", 93, "radiusofsect", {"0 0", "30 0"}) + "#0\n#0\n" + text("93.1", "R30") + distanz(94);
  walk(f, 0xC);
  for (const char* s : {"dimension_distance 90", "dimension_distance 91", "dimension_distance 92", "dimension_radius 93"})
    EXPECT_EQ(IGES_ELEM_LIST[row_of(f, s)].status, 'e') << s;
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "dimension_distance 94")].status, 'd');
  EXPECT_EQ(zahl(1000), 2);
  EXPECT_EQ(zahl(7670), 1);
  EXPECT_EQ(zahl(7482), 1);
  EXPECT_EQ(vom_typ(216).size(), 1u);
  EXPECT_EQ(vom_typ(212).size(), 1u);
  EXPECT_EQ(vom_typ(214).size(), 2u);
  EXPECT_EQ(vom_typ(106).size(), 2u);
}

TEST_F(NewDimensionWalk, BlankedDimensionNotWantedWritesNothing) {
  std::string f = kopf() + distanz(95);
  f.replace(f.find("#visible"), 8, "#deleted");
  IGES_BLAN_ART = 0;
  walk(f, 0xC);
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "dimension_distance 95")].status, 'i');
  EXPECT_TRUE(saetze_.empty());
}

TEST_F(NewDimensionWalk, PlusTiesTheDimensionToItsElements) {
  const std::string f = kopf() + line(60, 0, 0, 100, 0) + line(61, 0, -5, 100, -5) + distanz(80, "#60\n#61\n");
  walk(f, 0x1C);
  const std::vector<std::string> asso = vom_typ(402);
  ASSERT_EQ(asso.size(), 1u);
  int dim = 0;
  for (auto& [d, s] : saetze_)
    if (s.rfind("216,", 0) == 0) dim = d;
  EXPECT_EQ(asso[0], "402,1,2," + std::to_string(dim) + "," + std::to_string(de(f, "line 60")) + "," +
                         std::to_string(de(f, "line 61")) + ",0,0;");
}

}  // namespace
