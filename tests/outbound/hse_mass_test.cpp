// Dimensions of the "measure" form through the outbound walk: the
// dimension entities with their notes, leaders and witness lines in the
// order their records list them, and dimensions that fail without leaving
// parts behind.
#include <gtest/gtest.h>

#include "driver/stt_switches.h"
#include "mass_fixture.h"

namespace {

using namespace hsetest;
using namespace masstest;

// The head of a "measure" record: members, kind, scale points, geometry,
// text position and the side words.
std::string kopf_mass(int id, const std::string& members, const std::string& art, const std::string& werte,
                      const std::string& tpos, const std::string& seiten) {
  std::string s = "@measure " + std::to_string(id) + "\n#visible\n#1 255 0 0 red\n" + members + "#end\n#" + art + "\n";
  std::string w;
  for (char c : werte) w += c == ' ' ? std::string("\n#") : std::string(1, c);
  s += "#" + w + "\n#no_pretext\n#nosym\n#no_posttext\n#x\n#" + tpos + "\n#not_translated\n#meas_raw\n#no_box\n#0\n";
  std::string t;
  for (char c : seiten) t += c == ' ' ? std::string("\n#") : std::string(1, c);
  return s + "#" + t + "\n";
}

std::string linear(int id, const std::string& members = "") {
  const std::string i = std::to_string(id);
  return kopf_mass(id, members, "pointpointhor", "0 0 100 0 0 0 100 0 0 20 100 20", "outside_text",
                   "right left right_arrow left_arrow") +
         text(i + ".1", "100") + d_line(i + ".2", 100, 0, 100, 22) + d_line(i + ".3", 0, 0, 0, 22) +
         d_line(i + ".4", 0, 20, 100, 20) + dreieck(i + ".5", 100, 20, 97, 21, 97, 19) +
         dreieck(i + ".6", 0, 20, 3, 21, 3, 19);
}

using MeasureWalk = MassWalkTest;

TEST_F(MeasureWalk, FourKindsWithTheirParts) {
  const std::string f =
      kopf() + linear(50) +
      kopf_mass(51, "", "diamofcircle", "0 0 50 0 0 0 50 0 10 5 40 5", "inside_text",
                "right no_left right_arrow no_left_arrow") +
      text("51.1", "50") + d_line("51.2", 10, 5, 40, 5) + dreieck("51.3", 40, 5, 37, 6, 37, 4) +
      kopf_mass(52, "", "radiusofsect", "0 0 30 0 0 0 30 0", "inside_text", "is_longmeasure arrow") + text("52.1", "R30") +
      d_line("52.2", 0, 0, 30, 0) + dreieck("52.3", 30, 0, 27, 1, 27, -1) +
      kopf_mass(53, "", "angle3points", "30 0 0 30 30 0 0 30 0 0 25 0 0 25 25", "inside_text",
                "right left right_arrow left_arrow") +
      text("53.1", "90") + d_line("53.2", 0, 0, 27, 0) + d_line("53.3", 0, 0, 0, 27) +
      dreieck("53.4", 25, 0, 24, 3, 26, 3) + dreieck("53.5", 0, 25, 3, 24, 3, 26) +
      "#d_arc_3p 53.6\n#visible\n#1 255 0 0 red\n#0\n#0\n#25\n#0\n#0\n#25\n#1\n#0.29\n#EOE\n";
  walk(f, 0xC);
  struct Fall {
    const char* satz;
    int type, n;
    std::vector<std::string> teile;
  };
  const Fall faelle[] = {{"measure 50", 216, 5, {"212", "214", "214", "106", "106"}},
                         {"measure 51", 206, 3, {"212", "214", "214"}},
                         {"measure 52", 222, 2, {"212", "214"}},
                         {"measure 53", 202, 3, {"212", "106", "106"}}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.satz);
    const int r = row_of(f, c.satz);
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd');
    EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, c.type);
    EXPECT_STREQ(IGES_ELEM_LIST[r].dirc_entr.label, "BEMASS  ");
    const std::string s = satz(r);
    ASSERT_EQ(s.rfind(std::to_string(c.type) + ",", 0), 0u) << s;
    std::vector<std::string> teile;
    for (int d : zeiger(s, c.n)) teile.push_back(von(d));
    EXPECT_EQ(teile, c.teile) << s;
  }
  // The linear note holds "100"; its witness lines start with their gap.
  const std::vector<int> z = zeiger(satz(row_of(f, "measure 50")), 5);
  EXPECT_NE(saetze_[z[0]].find("3H100"), std::string::npos) << saetze_[z[0]];
  EXPECT_EQ(saetze_[z[3]].rfind("106,1,3,0.0D+000,0.0D+000,0.0D+000,0.0D+000,0.0D+000,0.0D+000,2.2D+001", 0), 0u)
      << saetze_[z[3]];
  // The angular dimension's leaders are its last two pointers.
  const std::vector<int> w = zeiger(satz(row_of(f, "measure 53")), 8);
  EXPECT_EQ(von(w[6]), "214");
  EXPECT_EQ(von(w[7]), "214");
  EXPECT_EQ(zahl(790), 0);
}

TEST_F(MeasureWalk, PlusTiesTheDimensionToItsElements) {
  const std::string f = kopf() + line(60, 0, 0, 100, 0) + line(61, 0, -5, 100, -5) + linear(50, "#60\n#61\n");
  walk(f, 0x1C);
  const std::vector<std::string> asso = vom_typ(402);
  ASSERT_EQ(asso.size(), 1u);
  // One dimension (the entity written for the row), two elements.
  int dim = 0;
  for (auto& [d, s] : saetze_)
    if (s.rfind("216,", 0) == 0) dim = d;
  EXPECT_EQ(asso[0], "402,1,2," + std::to_string(dim) + "," + std::to_string(de(f, "line 60")) + "," +
                         std::to_string(de(f, "line 61")) + ",0,0;");
  int asso_row = 0;
  for (int r = 1; r <= KNOT_ANZL; ++r)
    if (IGES_ELEM_LIST[r].iges_type == 402) asso_row = r;
  EXPECT_EQ(IGES_ELEM_LIST[asso_row].dirc_entr.form, 13);
  EXPECT_STREQ(IGES_ELEM_LIST[asso_row].dirc_entr.label, "ASS.MASS");
  EXPECT_STREQ(IGES_ELEM_LIST[row_of(f, "line 60")].dirc_entr.status, "00020001");
}

TEST_F(MeasureWalk, FailedDimensionsLeaveNoParts) {
  // No text; a radius without its line; a polyline arrowhead of two points;
  // a record of the newer form that ends early; then one dimension that is
  // whole.
  const std::string f =
      kopf() +
      kopf_mass(70, "", "pointpointhor", "0 0 100 0 0 0 100 0 0 20 100 20", "inside_text",
                "right left right_arrow left_arrow") +
      d_line("70.1", 100, 0, 100, 22) + d_line("70.2", 0, 0, 0, 22) + d_line("70.3", 0, 20, 100, 20) +
      kopf_mass(71, "", "radiusofsect", "0 0 30 0 0 0 30 0", "inside_text", "is_longmeasure arrow") + text("71.1", "R30") +
      dreieck("71.2", 30, 0, 27, 1, 27, -1) +
      kopf_mass(72, "", "pointpointhor", "0 0 100 0 0 0 100 0 0 20 100 20", "inside_text",
                "right left right_arrow left_arrow") +
      text("72.1", "100") + d_line("72.2", 100, 0, 100, 22) + d_line("72.3", 0, 0, 0, 22) +
      d_line("72.4", 0, 20, 100, 20) + "#d_polyline 72.5\n#visible\n#1 0 0 0 a\n#1\n#0.29\n#2\n#0\n#20\n#3\n#21\n#EOE\n" +
      "@dimension_radius 73\n#visible\n" +
      kopf_mass(75, "", "radiusofsect", "0 0 30 0 0 0 30 0", "inside_text", "is_longmeasure arrow") + text("75.1", "R30") +
      d_line("75.2", 0, 0, 30, 0) + "#d_circle 75.3\n#visible\n#1 0 0 0 a\n#30\n#zero\n#1\n#1\n#0.29\n#EOE\n" +
      linear(74);
  walk(f, 0xC);
  // A circle arrowhead that cannot be read fails its dimension (75).
  for (const char* s : {"measure 70", "measure 71", "measure 72", "dimension_radius 73", "measure 75"})
    EXPECT_EQ(IGES_ELEM_LIST[row_of(f, s)].status, 'e') << s;
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "measure 74")].status, 'd');
  // Only the whole dimension's parts are in the file.
  EXPECT_EQ(vom_typ(212).size(), 1u);
  EXPECT_EQ(vom_typ(214).size(), 2u);
  EXPECT_EQ(vom_typ(106).size(), 2u);
  EXPECT_EQ(zahl(7482), 1);
  EXPECT_EQ(zahl(790), 5);
  // No row is left waiting.
  for (int r = 1; r <= KNOT_ANZL; ++r) EXPECT_NE(IGES_ELEM_LIST[r].status, 'w') << r;
}

TEST_F(MeasureWalk, ClassicFixedOrder) {
  // Texts, the dimension line, then each side's witness line and arrowhead.
  const int alt = IGES_BRX_VERSION;
  IGES_BRX_VERSION = 1;
  const std::string f = kopf() +
                        kopf_mass(50, "", "pointpoint", "0 0 100 0 0 0 100 0 0 20 100 20", "inside_text",
                                  "right left right_arrow left_arrow") +
                        text("50.1", "100") + d_line("50.2", 0, 20, 100, 20) + d_line("50.3", 100, 0, 100, 22) +
                        dreieck("50.4", 100, 20, 97, 21, 97, 19) + d_line("50.5", 0, 0, 0, 22) +
                        dreieck("50.6", 0, 20, 3, 21, 3, 19);
  walk(f, 0xC);
  IGES_BRX_VERSION = alt;
  const std::vector<int> z = zeiger(satz(row_of(f, "measure 50")), 5);
  std::vector<std::string> teile;
  for (int d : z) teile.push_back(von(d));
  EXPECT_EQ(teile, (std::vector<std::string>{"212", "214", "214", "106", "106"}));
  // The left leader runs from the start of the dimension line to its middle.
  EXPECT_EQ(saetze_[z[1]].rfind("214,1,3.0D+000,2.0D+000,0.0D+000,0.0D+000,2.0D+001,5.0D+001,2.0D+001", 0), 0u)
      << saetze_[z[1]];
  // The right witness line was read, not made up: it is not blanked.
  int r = 0;
  for (int i = 1; i <= KNOT_ANZL; ++i)
    if (IGES_ELEM_LIST[i].dirc_entr.seq1 == z[4]) r = i;
  EXPECT_EQ(IGES_ELEM_LIST[r].dirc_entr.status[1], '0');
}

TEST_F(MeasureWalk, MeasureDistanceCountedSections) {
  auto satz_von = [](int id, int zeugen) {
    const std::string i = std::to_string(id);
    std::string s = "@measure_distance " + i + "\n#visible\n#1 255 0 0 red\n#end\n#pointpointhor\n" +
                    "#0 0\n#100 0\n#0 20\n#100 20\n#no_box\n#" + std::to_string(zeugen) + "\n";
    for (int k = 0; k < zeugen; ++k) s += d_line(i + ".1" + std::to_string(k), 0, 0, 0, 22.0 + k);
    s += "#1\n" + d_line(i + ".2", 100, 0, 100, 22) + "#1\n" + dreieck(i + ".3", 0, 20, 3, 21, 3, 19) + "#1\n" +
         dreieck(i + ".4", 100, 20, 97, 21, 97, 19) + "#1\n" + d_line(i + ".5", 0, 20, 100, 20) + text(i + ".6", "%%c") +
         text(i + ".7", "100");
    return s;
  };
  // Two entries fit the first witness line; a third is refused.
  const std::string f = kopf() + satz_von(80, 2) + satz_von(81, 3);
  walk(f, 0xC);
  const int r = row_of(f, "measure_distance 80");
  EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[r].iges_type, 216);
  const std::vector<int> z = zeiger(satz(r), 5);
  std::vector<std::string> teile;
  for (int d : z) teile.push_back(von(d));
  EXPECT_EQ(teile, (std::vector<std::string>{"212", "214", "214", "106", "106"}));
  // Two segments: five points.
  EXPECT_EQ(saetze_[z[3]].rfind("106,1,5,", 0), 0u) << saetze_[z[3]];
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "measure_distance 81")].status, 'e');
  EXPECT_EQ(zahl(1000), 1);
  EXPECT_EQ(vom_typ(216).size(), 1u);
}

TEST_F(MeasureWalk, DimensionsNeedGroupOneWithB1OrPlus) {
  walk(kopf() + linear(50), 0x4);
  EXPECT_EQ(IGES_ELEM_LIST[row_of(kopf() + linear(50), "measure 50")].status, 'i');
  EXPECT_TRUE(saetze_.empty());
}

}  // namespace
