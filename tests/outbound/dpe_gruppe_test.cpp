// Groups, user symbols, layers and general labels of the outbound walk:
// the rows' statuses and the IGES parameter records they produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "outbound/dpe_walk.h"
#include "outbound/hse_hole_gruppe.h"
#include "walk_fixture.h"

namespace {

using namespace hsetest;

class GroupTest : public WalkRunTest {
 protected:
  void SetUp() override {
    WalkRunTest::SetUp();
    saved_ubis_ = IGES_UBIS_ART;
  }
  void TearDown() override {
    IGES_UBIS_ART = saved_ubis_;
    WalkRunTest::TearDown();
  }
  int saved_ubis_ = 0;
};

TEST_F(GroupTest, GroupOfALineAndACircleByLevel) {
  const std::string f = kopf() + "@group 10 PUMP\n#visible\n#20\n#21\n#end\n" + line(20, 0, 0, 10, 0) +
                        circle(21, 5, 5, 2);
  // Below PLUS a group of form 7 over its two members.
  walk(f, 0xC);
  const int g = row_of(f, "group 10");
  EXPECT_EQ(IGES_ELEM_LIST[g].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[g].dirc_entr.type, 402);
  EXPECT_EQ(IGES_ELEM_LIST[g].dirc_entr.form, 7);
  EXPECT_EQ(glieder(satz(g)), (std::vector<int>{de(f, "line 20"), de(f, "circle 21")}));
  EXPECT_STREQ(IGES_ELEM_LIST[row_of(f, "line 20")].dirc_entr.status, "00020001");  // logically dependent

  // At PLUS its name and its point lead; the view group lists the group.
  walk(f, 0x1C);
  const std::vector<int> m = glieder(satz(g));
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(std::vector<int>(m.begin() + 2, m.end()), (std::vector<int>{de(f, "line 20"), de(f, "circle 21")}));
  EXPECT_EQ(saetze_[m[0]], "406,1,4HPUMP,0,0;");
  EXPECT_EQ(saetze_[m[1]].rfind("116,", 0), 0u) << saetze_[m[1]];
  int name_row = 0;
  for (int r = 1; r <= KNOT_ANZL; ++r)
    if (IGES_ELEM_LIST[r].dirc_entr.seq1 == m[0]) name_row = r;
  EXPECT_EQ(IGES_ELEM_LIST[name_row].dirc_entr.form, 15);
  EXPECT_STREQ(IGES_ELEM_LIST[name_row].dirc_entr.label, "NAME    ");
  const std::vector<std::string> sicht = vom_typ(406);
  EXPECT_EQ(sicht.size(), 2u);  // the name and the view group "SI-LIST"
}

TEST_F(GroupTest, NestedGroupsAndCycles) {
  // 10 holds 11 (dissolved into it); 30 and 31 hold each other; 40 holds
  // itself.
  const std::string f = kopf() + "@group 10 OUT\n#20\n#11\n#end\n" + "@group 11 IN\n#21\n#end\n" +
                        "@group 30 A\n#22\n#31\n#end\n" + "@group 31 B\n#23\n#30\n#end\n" +
                        "@group 40 C\n#24\n#40\n#end\n" + line(20, 0, 0, 1, 0) + circle(21, 5, 5, 2) +
                        line(22, 0, 1, 1, 1) + line(23, 0, 2, 1, 2) + line(24, 0, 3, 1, 3);
  walk(f, 0xC);
  std::vector<int> aussen = glieder(satz(row_of(f, "group 10")));
  std::sort(aussen.begin(), aussen.end());
  std::vector<int> soll_aussen{de(f, "line 20"), de(f, "circle 21")};
  std::sort(soll_aussen.begin(), soll_aussen.end());
  EXPECT_EQ(aussen, soll_aussen);
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "group 11")].status, 'i');
  EXPECT_EQ(zahl(510), 0);  // dissolving is no error
  // The cycle is cut where it closes, once for each cycle; every line is
  // written once and belongs to a group.
  EXPECT_EQ(zahl(7460), 2);
  std::vector<int> ab;
  for (const char* g : {"group 30", "group 31"})
    if (IGES_ELEM_LIST[row_of(f, g)].status == 'd') ab = glieder(satz(row_of(f, g)));
  std::sort(ab.begin(), ab.end());
  std::vector<int> soll{de(f, "line 22"), de(f, "line 23")};
  std::sort(soll.begin(), soll.end());
  EXPECT_EQ(ab, soll);
  EXPECT_EQ(glieder(satz(row_of(f, "group 40"))), (std::vector<int>{de(f, "line 24")}));
  EXPECT_EQ(vom_typ(402).size(), 3u);
  EXPECT_EQ(vom_typ(110).size(), 4u);
}

// Without _BLAN a blanked line, arc, ellipse or spline of a plain group is
// left out; a blanked curve of a contour (here a contour in the group) is a
// boundary curve and stays.
TEST_F(GroupTest, BlankedCurvesOfAGroupAreLeftOut) {
  auto linie = [](const std::string& id, const char* wort, double y) {
    char b[256];
    std::snprintf(b, sizeof b, "@line %s\n#%s\n#1 255 0 0 red\n#0\n#%g\n#10\n#%g\n#0.0\n#1\n#0.29\n", id.c_str(),
                  wort, y, y);
    return std::string(b);
  };
  std::string kreis = circle(22, 5, 5, 2);
  kreis.replace(kreis.find("#visible"), 8, "#deleted");
  const std::string farbe = "#deleted\n#6 10 10 10 dark\n";
  const std::string f = kopf() + "@group 10 G\n#20\n#21\n#22\n#23\n#24\n#25\n#end\n" + linie("20", "visible", 0) +
                        linie("21", "deleted", 1) + kreis + "@ellips 23\n" + farbe +
                        "#10\n#5\n#4\n#2\n#0.5\n#+\n#cir\n#0.0\n#1\n#0.35\n" + "@spline 24\n" + farbe +
                        "#0.5\n#non_periodic_urbs\n#3\n#0.0\n#4\n#0\n#0\n#1\n#2\n#2\n#0\n#3\n#2\n" +
                        "@contour 25\n#0.0\n" + linie("25.1", "deleted", 2) + linie("25.2", "visible", 3);
  IGES_BLAN_ART = 0;
  walk(f, 0xC);
  for (const char* satz : {"line 21", "circle 22", "ellips 23", "spline 24"})
    EXPECT_EQ(IGES_ELEM_LIST[row_of(f, satz)].status, 'i') << satz;
  for (const char* satz : {"line 20", "line 25.1", "line 25.2", "contour 25", "group 10"})
    EXPECT_EQ(IGES_ELEM_LIST[row_of(f, satz)].status, 'd') << satz;
  std::vector<int> glieder_g = glieder(satz(row_of(f, "group 10")));
  std::sort(glieder_g.begin(), glieder_g.end());
  std::vector<int> soll{de(f, "line 20"), de(f, "contour 25")};
  std::sort(soll.begin(), soll.end());
  EXPECT_EQ(glieder_g, soll);
  EXPECT_EQ(glieder(satz(row_of(f, "contour 25"))), (std::vector<int>{de(f, "line 25.1"), de(f, "line 25.2")}));
  // With _BLAN every curve is written.
  IGES_BLAN_ART = 1;
  walk(f, 0xC);
  EXPECT_EQ(glieder(satz(row_of(f, "group 10"))).size(), 6u);
}

TEST_F(GroupTest, SharedMembersAreWrittenOnce) {
  // Group 62 lies in 60 and in 61: its line is written once and both
  // groups point to it.
  const std::string f = kopf() + "@group 60 A\n#62\n#end\n" + "@group 61 B\n#62\n#26\n#end\n" +
                        "@group 62 C\n#25\n#end\n" + line(25, 0, 0, 1, 0) + line(26, 0, 1, 1, 1);
  for (int mode : {0xC, 0x1C}) {
    SCOPED_TRACE(mode);
    walk(f, mode);
    EXPECT_EQ(vom_typ(110).size(), 2u);
    const int l = de(f, "line 25");
    for (const char* g : {"group 60", "group 61"}) {
      const std::vector<int> m = glieder(satz(row_of(f, g)));
      EXPECT_EQ(std::count(m.begin(), m.end(), l), 1) << g;
      // No member without an entity of its own.
      EXPECT_EQ(std::count(m.begin(), m.end(), 0), 0) << g;
    }
  }
}

TEST_F(GroupTest, SymbolNotPlainIsAPlusGroup) {
  // A "user" symbol of another kind than "normal": warning 511, then a
  // group that leads with its name.
  const std::string f = kopf() + "@user 40\n#visible\n#lib/pump.mod\n#other\n#1\n#2\n#0\n#1\n#0.0\n#1\n" +
                        line(0, 0, 0, 1, 0).replace(6, 1, "40.1");
  walk(f, 0x1C);
  const int r = row_of(f, "user 40");
  EXPECT_EQ(zahl(511), 1);
  EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd');
  const std::vector<int> m = glieder(satz(r));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2], de(f, "line 40.1"));
  EXPECT_TRUE(vom_typ(408).empty());
}

TEST_F(GroupTest, MemberIdsOnlyFromMemberParameters) {
  // File version 1: the leading layer-name line "20" and word are no ids.
  const std::string f = "@fileversion 0\n#1\n#V\n#S\n" + kopf() + "@group 10 G\n#20\n#x\n#21\n#end\n" +
                        line(20, 0, 0, 1, 0) + line(21, 0, 1, 1, 1);
  ASSERT_EQ(seed(f), 0);
  ASSERT_EQ(ldv965_prep_setz_verw_parm(), 0);
  EXPECT_EQ(soehne(WalkTest::row_of(f, "group 10")), (std::vector<int>{WalkTest::row_of(f, "line 21")}));
}

// A definition "sym" of one line, placed twice (the first rotated), and a
// definition nothing places.
std::string symbole() {
  return kopf() + "@userdef 8\n#sym\n#sym\n#x\n" + line(0, 0, 0, 0, 0).replace(6, 1, "8.1") +
         "@userref 30\n#visible\n#1 0 0 0 black\n#sym\n#x\n#10\n#20\n#0\n#1.5707963\n#1\n#none\n#0.0\n" +
         "@userref 31\n#visible\n#1 0 0 0 black\n#sym\n#x\n#40\n#20\n#0\n#0\n#1\n#none\n#0.0\n" +
         "@userdef 9\n#lone\n#lone\n#x\n";
}

TEST_F(GroupTest, UserSymbolsAtPlusShareOneDefinition) {
  const std::string f = symbole();
  walk(f, 0x1C);
  const int i1 = row_of(f, "userref 30"), i2 = row_of(f, "userref 31");
  EXPECT_EQ(IGES_ELEM_LIST[i1].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[i2].status, 'd');  // its definition was written: -10
  EXPECT_EQ(vom_typ(308).size(), 1u);
  const std::vector<std::string> inst = vom_typ(408);
  ASSERT_EQ(inst.size(), 2u);
  const int defn = de(f, "userdef 8");
  EXPECT_EQ(satz(row_of(f, "userdef 8")), "308,0,3Hsym,1," + std::to_string(de(f, "line 8.1")) + ",0,0;");
  for (int r : {i1, i2}) EXPECT_EQ(satz(r).rfind("408," + std::to_string(defn) + ",", 0), 0u) << satz(r);
  // The rotated instance is placed by a matrix, the other by none.
  EXPECT_EQ(vom_typ(124).size(), 1u);
  EXPECT_NE(IGES_ELEM_LIST[i1].dirc_entr.trmt, 0);
  EXPECT_EQ(IGES_ELEM_LIST[i2].dirc_entr.trmt, 0);
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "userdef 9")].status, 'i');
  EXPECT_EQ(zahl(7461), 1);
}

TEST_F(GroupTest, UserSymbolsBelowPlusAreGroupsOfTheirDefinition) {
  const std::string f = symbole();
  walk(f, 0xC);
  const int defline = de(f, "line 8.1");
  for (const char* s : {"userref 30", "userref 31"}) {
    const int r = row_of(f, s);
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd') << s;
    EXPECT_EQ(IGES_ELEM_LIST[r].dirc_entr.type, 402) << s;
    EXPECT_EQ(glieder(satz(r)), std::vector<int>{defline}) << s;
  }
  EXPECT_EQ(vom_typ(110).size(), 1u);
  EXPECT_TRUE(vom_typ(308).empty());
  EXPECT_EQ(zahl(790), 0);
}

TEST_F(GroupTest, CommentSymbolIsALabelWithNoteAndLeader) {
  const std::string text = "#text 5.1\n#visible\n#7 0 0 0 black\n#40\n#40\n#2.5\n#0\n#0\n#20\n#0\n#0\n#mnone\n"
                           "#1 Arial\n#1\n#0\n#single\n#4\n#Note\n";
  const std::string f = kopf() + "@symbol 5\n#w\n#2 0 0 0 x\n#comment\n#w\n" + text +
                        "#EOE\n#symbol_pfeil 5.2\n#w\n#2 0 0 0 x\n#arrow\n#15\n#5\n#30\n#30\n#40\n#30\n" +
                        "@symbol 6\n#w\n#2 0 0 0 x\n#name\n";
  walk(f, 0xC);
  const int s = row_of(f, "symbol 5");
  EXPECT_EQ(IGES_ELEM_LIST[s].status, 'd');
  EXPECT_STREQ(IGES_ELEM_LIST[s].dirc_entr.label, "COMMENT ");
  ASSERT_EQ(vom_typ(212).size(), 1u);
  ASSERT_EQ(vom_typ(214).size(), 1u);
  std::vector<int> teile;
  for (auto& [d, r] : saetze_)
    if (r.rfind("212,", 0) == 0 || r.rfind("214,", 0) == 0) teile.push_back(d);
  // The note, one leader, the leader's pointer.
  EXPECT_EQ(satz(s), "210," + std::to_string(teile[0]) + ",1," + std::to_string(teile[1]) + ",0,0;");
  EXPECT_EQ(vom_typ(214)[0].rfind("214,2,1.45D+000,4.5D+000,", 0), 0u) << vom_typ(214)[0];
  // A name symbol has no part IGES can hold.
  EXPECT_EQ(IGES_ELEM_LIST[row_of(f, "symbol 6")].status, 'i');
  EXPECT_EQ(zahl(7462), 1);
}

TEST_F(GroupTest, LeaderAndSymbolFetchEdges) {
  struct Fall {
    const char* art;
    int form;
    double hoehe;
  };
  const Fall faelle[] = {{"arrow", 3, 1.45}, {"triangle", 3, 1.0}, {"point", 5, 1.0}, {"Arrow", 1, 7.0}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.art);
    const std::string f = kopf() + "@symbol_pfeil 5\n#w\n#2 0 0 0 x\n#" +
                          c.art + "\n#15\n#5\n#30\n#30\n#40\n#30\n";
    lies(f);
    HSE_STATE.ref_world = VEKTOR(5, 5, 0);
    IGES_MSPF m;
    m.pfeil_hoeh = 7.0;
    ASSERT_EQ(hse214_hole_leader_daten(1, p("symbol_pfeil 5"), &m), 0);
    EXPECT_EQ(IGES_ELEM_LIST[1].form, c.form);
    EXPECT_EQ(m.pfeil_hoeh, c.hoehe);
    EXPECT_EQ(m.pfeil, PUNKT(10, 0, -0.0));
    ASSERT_EQ(m.pnkt.size(), 2u);
    EXPECT_EQ(m.pnkt[1], PUNKT(35, 25, -0.0));
    dosfree_globals_hse_allg();
  }
  // A comment whose first sub-element is the leader makes no row.
  lies(kopf() + "@symbol 5\n#w\n#2 0 0 0 x\n#comment\n#w\n#symbol_pfeil 5.2\n#w\n");
  const int vorher = KNOT_ANZL;
  IGES_GLAB g;
  IGES_SYMBOL s;
  long posi = p("symbol 5"), typ = 0;
  EXPECT_EQ(hse220_hole_symbol_daten(1, &posi, &typ, &g, &s), -99);
  EXPECT_EQ(KNOT_ANZL, vorher);
}

TEST(UserSymbolNames, FileNameToDefinitionAndSubfigureName) {
  const std::tuple<const char*, const char*, const char*> faelle[] = {
      {"c:\\syms\\valve.top", "c:\\syms\\valve", "valve"},
      {"/lib/pump.mod", "/lib/pump", "pump"},
      {"pump.TOP", "pump.TOP", "pump.TOP"},
      {"valve.txt", "valve.txt", "valve.txt"},
      {"a.m", "a.m", "a.m"}};
  for (auto [datei, defn, name] : faelle) {
    IGES_SBFG g;
    hse681_symbol_namen(datei, &g);
    EXPECT_EQ(g.other_name, defn) << datei;
    EXPECT_EQ(g.name, name) << datei;
  }
}

}  // namespace
