// Pointer resolution: sons and fathers, records, drawings, views, colours.
#include "iges_fixture.h"

#include <cstdint>

#include "driver/stt_switches.h"
#include "driver/zti_assign.h"
#include "inbound/cee800_best_velm_attr.h"

using igestest::Entity;

// Sets the colour table for the resolution: one entry, or none for numm < 0.
static void igestest_farb_tabelle(int numm, int r, int g, int b) {
  // Cleared first, so the table never holds more than the one entry of the latest call.
  RGB_TABELLE.clear();
  if (numm < 0) return;
  COL_TAB c;
  c.numm = static_cast<std::int16_t>(numm);
  c.red = static_cast<std::int16_t>(r);
  c.green = static_cast<std::int16_t>(g);
  c.blue = static_cast<std::int16_t>(b);
  RGB_TABELLE.push_back(c);
}

namespace {

class IgsResolveTest : public IgesTest {
 protected:
  // The colour table is global; emptied here so that no entry reaches the next test.
  void TearDown() override {
    igestest_farb_tabelle(-1, 0, 0, 0);
    IgesTest::TearDown();
  }
  // Entity k of the vector becomes row k of IGES_ELEM_LIST, counted from 1. Pointers inside the
  // parameter texts are Directory numbers, two per entity, so row k is written as 2k - 1.
  int lies(const std::vector<Entity>& e) { return lese_text(igestest::datei(e)); }
  // Follows the linked list of fathers of a row, in list order.
  std::vector<int> vaeter(int row) const {
    std::vector<int> out;
    for (vatr_knot* v = IGES_ELEM_LIST[row].vatr_list; v; v = v->next) out.push_back(v->vatr);
    return out;
  }
};

const Entity LINE{110, 0, "0.,0.,0.,1.,1.,0.;"};
const Entity POINT{116, 0, "1.,2.,0.;"};

TEST_F(IgsResolveTest, FileWithoutDrawings) {
  // The group has 2 members, pointers 1 and 3, that is rows 1 and 2.
  ASSERT_EQ(lies({LINE, POINT, Entity{102, 0, "2,1,3;"}}), 0);
  EXPECT_EQ(VIEW_VORH, 0);
  EXPECT_TRUE(LISTE_DRAW.empty());
  EXPECT_EQ(soehne(3), (std::vector<int>{1, 2}));
  EXPECT_EQ(vaeter(1), std::vector<int>{3});
  EXPECT_NE(igs_recd_as<IGES_KONTUR>(IGES_ELEM_LIST[3].elem.get()), nullptr);
}

TEST_F(IgsResolveTest, DrawingKeepsOnlyItsViews) {
  // Three views are listed by pointers 1, 3 and 5. Pointer 3 is row 2, a line, so that view is
  // dropped with message 444 and rows 1 and 3 remain.
  ASSERT_EQ(lies({Entity{410, 0, "1,1.0;"}, LINE, Entity{410, 0, "2,2.0;"}, LINE,
                  Entity{404, 0, "3,1,10.,20.,3,30.,40.,5,50.,60.,3,3,0,7;"}}),
            0);
  EXPECT_TRUE(gemeldet(444));
  ASSERT_EQ(DRAW_ANZ, 1);
  const DRAW_LIST& d = LISTE_DRAW[0];
  EXPECT_EQ(d.row, 5);
  ASSERT_EQ(d.view_anzl, 2);
  EXPECT_EQ(d.views[0].row, 1);
  EXPECT_EQ(d.views[1].row, 3);
  const IGES_DRAW* rec = igs_recd_as<IGES_DRAW>(IGES_ELEM_LIST[5].elem.get());
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->view_anzl(), 2);
  // The origin moves up together with its view: entry 1 holds the 50, 60 of the third view, not
  // the 30, 40 of the dropped one.
  EXPECT_EQ(rec->view_orig[1].x, 50.0);
  EXPECT_EQ(rec->view_orig[1].y, 60.0);
  EXPECT_EQ(soehne(5), std::vector<int>{2});  // annotation 3, then 0 ends the list
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'r');
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'r');
  EXPECT_EQ(VIEW_VORH, 1);
  const IGES_VIEW* v = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[3].elem.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->numm, 2);
  EXPECT_EQ(v->scale, 2.0);
}

TEST_F(IgsResolveTest, DrawingWithImpossibleViewCount) {
  // The count is far beyond what the record holds. The drawing alone gets status 'e'; reading
  // returns 0 and the line after it still gets its own status.
  ASSERT_EQ(lies({Entity{404, 0, "99999999,1,1.,1.;"}, LINE}), 0);
  EXPECT_TRUE(gemeldet(7107));
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'e');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'w');
}

TEST_F(IgsResolveTest, GroupsByForm) {
  // Form 1: a property and a point before the members leave the son list.
  ASSERT_EQ(lies({Entity{406, 15, "1,2HAB;"}, POINT, LINE, Entity{402, 1, "3,1,3,5;"}}), 0);
  // Only the line in row 3 stays a son, yet rows 1 and 2 still know the group as their father.
  EXPECT_EQ(soehne(4), std::vector<int>{3});
  EXPECT_EQ(vaeter(1), std::vector<int>{4});
  EXPECT_EQ(vaeter(2), std::vector<int>{4});
  // A fresh reader state within one test. The pair keeps the calls balanced, as the framework
  // calls TearDown once more at the end.
  TearDown();
  SetUp();
  // Form 13: the first pointer and later points, lines and arcs only.
  ASSERT_EQ(lies({Entity{216, 0, "0,0,0,0,0;"}, Entity{212, 0, "0;"}, LINE, Entity{402, 13, "1,2,1,3,5;"}}), 0);
  // Row 1 stays because it is the first pointer, although it is neither point, line nor arc; the
  // note in row 2 is dropped.
  EXPECT_EQ(soehne(4), (std::vector<int>{1, 3}));
  TearDown();
  SetUp();
  // Form 2 is not read.
  ASSERT_EQ(lies({LINE, Entity{402, 2, "1,1;"}}), 0);
  EXPECT_TRUE(gemeldet(521));
  EXPECT_TRUE(soehne(2).empty());
}

TEST_F(IgsResolveTest, ColourDefinitionMatchedToTheTable) {
  igestest_farb_tabelle(2, 255, 0, 0);
  // The record gives colours in percent, the table in 0 to 255: 100 percent red meets the entry
  // 255, 0, 0 and takes its number 2.
  ASSERT_EQ(lies({Entity{314, 0, "100.,0.,0.,3HRED;"}}), 0);
  const IGES_COLOR* c = igs_recd_as<IGES_COLOR>(IGES_ELEM_LIST[1].elem.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->numm, 2);
  EXPECT_EQ(c->name, "RED");
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
  TearDown();
  SetUp();
  DTEI_NAME_STRC.zuor_verz = dir_.string();  // no colour table there
  ASSERT_EQ(lies({Entity{314, 0, "100.,0.,0.;"}}), 0);
  c = igs_recd_as<IGES_COLOR>(IGES_ELEM_LIST[1].elem.get());
  ASSERT_NE(c, nullptr);
  // With an empty table the definition gets number 1 and status 'e', until cee314_hole_color_defn
  // asks for it below.
  EXPECT_EQ(c->numm, 1);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'e');
  // Once an entity uses it, the definition counts as done.
  IGES_COLOR used;
  ASSERT_EQ(cee314_hole_color_defn(1, &used), 0);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
}

TEST_F(IgsResolveTest, ColourDefinitionHandedToTheColourAssignment) {
  // The entry has no blue while the definition has 50 percent. It is still chosen, so the match
  // need not be exact, and the record keeps its own percentages.
  igestest_farb_tabelle(4, 0, 255, 0);
  ASSERT_EQ(lies({Entity{314, 0, "0.,100.,50.,5HGREEN;"}, LINE}), 0);
  IGES_COLOR c;
  const int saved = IGES_TEST_ART;
  IGES_TEST_ART = 5;
  testing::internal::CaptureStdout();
  const int r = cee314_hole_color_defn(1, &c);
  const std::string trace = testing::internal::GetCapturedStdout();
  // Restored before the first ASSERT, which would leave the test at once and keep the trace
  // switched on for later tests.
  IGES_TEST_ART = saved;
  ASSERT_EQ(r, 0);
  EXPECT_EQ(c.numm, 4);
  EXPECT_EQ(c.green, 100.0);
  EXPECT_EQ(c.blue, 50.0);
  EXPECT_EQ(c.name, "GREEN");
  EXPECT_NE(trace.find("-> cee314 : Ausgewaehlte Farbe 4 aus RGB-Werten : 0.000000 100.000000 50.000000\n"),
            std::string::npos)
      << trace;
  // A pointer to a row that is no colour definition, or to no row at all.
  EXPECT_EQ(cee314_hole_color_defn(2, &c), -1);
  EXPECT_EQ(cee314_hole_color_defn(9, &c), -1);
}

TEST_F(IgsResolveTest, ViewsPropertiesAndSubfigures) {
  // Pointer 7 is row 4, so the subfigure names itself as its member; it is expected to stay in its
  // own son list. The 1 in the form 1 property is a plain value and yields no son.
  ASSERT_EQ(lies({Entity{410, 0, "7,0.0;"}, Entity{406, 1, "1,1;"}, Entity{406, 6731, "2,1,7;"},
                  Entity{308, 0, "0,7HA B C  ,1,7;"}}),
            0);
  const IGES_VIEW* v = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[1].elem.get());
  ASSERT_NE(v, nullptr);
  // A scale of 0 in the record is replaced by 1.
  EXPECT_EQ(v->scale, 1.0);
  EXPECT_TRUE(soehne(1).empty());
  EXPECT_EQ(IGES_ELEM_LIST[1].asso_anzl, 0);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'r');
  EXPECT_TRUE(soehne(2).empty());
  EXPECT_EQ(soehne(3), (std::vector<int>{1, 4}));
  EXPECT_EQ(SICHT_PROP_VORH, 1);
  const IGES_SBFG* s = igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[4].elem.get());
  ASSERT_NE(s, nullptr);
  // The 7 characters "A B C  " lose their trailing blanks, and the inner ones become underscores.
  EXPECT_EQ(s->name, "A_B_C");
  EXPECT_TRUE(gemeldet(898));
  EXPECT_EQ(soehne(4), std::vector<int>{4});
}

TEST_F(IgsResolveTest, BadPointersAreReportedNotFollowed) {
  // Of the four pointers only 1 is good: 4 is even and thus no first Directory record, 99 lies
  // behind the last entity and -3 is negative. That makes three messages 7101.
  ASSERT_EQ(lies({LINE, LINE, Entity{102, 0, "4,1,4,99,-3;"}, Entity{102, 0, "999999,1;"}}), 0);
  EXPECT_EQ(soehne(3), std::vector<int>{1});
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 7101), 3);
  EXPECT_TRUE(gemeldet(7107));
  EXPECT_EQ(IGES_ELEM_LIST[4].status, 'e');
}

TEST_F(IgsResolveTest, PlaneConsistency) {
  ASSERT_EQ(lies({LINE, Entity{108, 1, "0.,0.,1.,0.,0;"}, Entity{108, 0, "0.,0.,1.,0.,1,0.,0.,0.,1.;"}}), 0);
  EXPECT_TRUE(gemeldet(912));
  // Form 1 with a zero pointer to its boundary is reported as 912 and turned into form 0. The next
  // plane is the reverse, form 0 with a pointer, which is reported as 913 and dropped.
  EXPECT_EQ(IGES_ELEM_LIST[2].form, 0);
  EXPECT_TRUE(gemeldet(913));
  EXPECT_TRUE(soehne(3).empty());
}

// Trailing values a plane leaves out take their defaults with the reader's
// warnings of a missing value; a record that cannot be read is error 760,
// not the allocation error 370.
TEST_F(IgsResolveTest, PlaneWithOmittedTrailingValues) {
  struct Fall {
    int form;
    const char* parm;
    double b, d;
    // How often each message must appear, so a repeated warning fails as well as a lacking one.
    int warn220, warn580, warn912;
  };
  // With all four coefficients only the pointer is missing: one 580. "0.0,1.0;" also lacks two
  // coefficients: two 220 more. A written 0 as pointer gives no warning, and form 1 without a
  // pointer adds a 912.
  const Fall faelle[] = {
      {0, "0.0,1.0,0.0,-1.0;", 1.0, -1.0, 0, 1, 0},
      {0, "0.0,1.0;", 1.0, 0.0, 2, 1, 0},
      {1, "0.0,1.0,0.0,-1.0;", 1.0, -1.0, 0, 1, 1},
      {0, "0.0,1.0,0.0,-1.0,0;", 1.0, -1.0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.parm);
    // TearDown comes first, because the framework has already set up the state for the first
    // round.
    TearDown();
    SetUp();
    meldungen.clear();
    ASSERT_EQ(lies({LINE, Entity{108, f.form, f.parm}}), 0);
    const auto* p = igs_recd_as<IGES_PLANE>(IGES_ELEM_LIST[2].elem.get());
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->B, f.b);
    EXPECT_DOUBLE_EQ(p->D, f.d);
    EXPECT_EQ(IGES_ELEM_LIST[2].form, 0);
    EXPECT_TRUE(soehne(2).empty());
    EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 220), f.warn220);
    EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 580), f.warn580);
    EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 912), f.warn912);
    EXPECT_FALSE(gemeldet(370));
    EXPECT_FALSE(gemeldet(760));
  }
  // A parameter record of another entity type (error 900 of the reader).
  TearDown();
  SetUp();
  meldungen.clear();
  std::string text = igestest::datei({LINE, Entity{108, 0, "0.0,1.0,0.0,-1.0;"}});
  // The coefficients are part of the search text because 108 also stands in the Directory records,
  // which must keep it. The new type is three characters long too, so no column moves.
  const std::size_t at = text.find("108,0.0,1.0");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 3, "110");
  // The unreadable record is reported, but reading the file as a whole still succeeds.
  ASSERT_EQ(lese_text(text), 0);
  EXPECT_TRUE(gemeldet(900));
  EXPECT_TRUE(gemeldet(760));
  EXPECT_FALSE(gemeldet(370));
}

}  // namespace
