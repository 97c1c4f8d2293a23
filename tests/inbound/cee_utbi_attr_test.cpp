// Attribute definitions of a dissolved block become notes: the instance's
// value with its own slant, width and hidden flag, else the definition's
// default; the notes are finished rows that a later view does not take
// again as notes of their own.
#include <string>
#include <vector>

#include "../qxl/qxl_fixture.h"
#include "driver/stt_switches.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/cee680_utbi.h"
#include "inbound/cee_lauf.h"
#include "inbound/utbi_liste.h"

namespace {

class UtbiAttr : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    SYST_MODE = MODE_INBOUND | MODE_PLUS;
    blan_ = IGES_BLAN_ART;
    IGES_BLAN_ART = 0;
    cee001_lauf_init();
    tabelle({0});
    sitzung();
    IGES_LIST& z = IGES_ELEM_LIST[1];
    z.iges_type = z.dirc_entr.type = 308;
    auto def = std::make_unique<IGES_SBFG>();
    def->name = def->other_name = "BLK";
    ATTR_PLACEMENT pl;
    pl.posi = PUNKT(1, 2, 0);
    pl.height = 2.5;
    pl.real4 = 0.1;
    def->attr_list.add_attdef("PARTNO", "", "X-1", pl);
    z.elem = std::move(def);
  }
  void TearDown() override {
    IGES_GLOB_STRC.attr_list.reset();
    UTBI_LISTE.clear();
    UTBI_ANZ = 0;
    IGES_BLAN_ART = blan_;
    cee001_lauf_init();
    QxlTest::TearDown();
  }
  int blan_ = 0;
};

TEST_F(UtbiAttr, InstanceValuesAndDefaults) {
  // An instance with PARTNO = A-17, hidden; one without the tag.
  IGES_SBFG mit;
  ATTR_PLACEMENT pl;
  pl.real4 = 0.3;
  pl.width = 0.8;
  pl.flag = 1;
  IGES_FONT font;
  mit.attr_list.add_attrib("PARTNO", "A-17", &font, pl);
  ELEM_SOEHNE e1;
  EXPECT_EQ(cee681_hole_plus_symb(1, &mit, nullptr, nullptr, nullptr, &e1), 0);
  ASSERT_EQ(IGES_ELEM_ANZ, 2);
  const auto* a = igs_recd_as<IGES_TEXT>(IGES_ELEM_LIST[2].elem.get());
  ASSERT_TRUE(a && a->anzl() == 1);
  EXPECT_EQ(a->strings[0].string, "A-17");
  EXPECT_DOUBLE_EQ(a->strings[0].rahm_hoeh, 2.5);
  EXPECT_DOUBLE_EQ(a->strings[0].slant, 0.3);
  EXPECT_DOUBLE_EQ(a->strings[0].spacing, 0.8);
  EXPECT_EQ(a->attr.status.blank, 1);
  EXPECT_TRUE(e1.numm.empty());  // hidden: not written without _BLAN

  IGES_SBFG ohne;
  ELEM_SOEHNE e2;
  EXPECT_EQ(cee681_hole_plus_symb(1, &ohne, nullptr, nullptr, nullptr, &e2), 0);
  ASSERT_EQ(IGES_ELEM_ANZ, 3);
  const auto* b = igs_recd_as<IGES_TEXT>(IGES_ELEM_LIST[3].elem.get());
  ASSERT_TRUE(b && b->anzl() == 1);
  EXPECT_EQ(b->strings[0].string, "X-1");
  EXPECT_DOUBLE_EQ(b->strings[0].slant, 0.1);
  EXPECT_EQ(b->attr.status.blank, 0);
  EXPECT_EQ(e2.numm.size(), 1u);
  EXPECT_NE(glob_qxl.text().find("\"X-1\""), std::string::npos) << glob_qxl.text();
  EXPECT_EQ(ohne.name, "BLK");

  // The next view sets every row back; the notes stay finished.
  ldv201_set_stat_all('w');
  cee682_attr_zeilen_fertig();
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'd');
}

// A tag the instance lacks takes the value the drawing holds outside any
// reference (the kit reader's program-wide list) before the default.
TEST_F(UtbiAttr, ValueOutsideReferencesBeforeTheDefault) {
  ATTR_PLACEMENT pl;
  pl.real4 = 0.2;
  IGES_FONT font;
  IGES_GLOB_STRC.attr_list.add_attrib("PARTNO", "G-5", &font, pl);
  IGES_SBFG ohne;
  ELEM_SOEHNE e;
  EXPECT_EQ(cee681_hole_plus_symb(1, &ohne, nullptr, nullptr, nullptr, &e), 0);
  ASSERT_EQ(IGES_ELEM_ANZ, 2);
  const auto* a = igs_recd_as<IGES_TEXT>(IGES_ELEM_LIST[2].elem.get());
  ASSERT_TRUE(a && a->anzl() == 1);
  EXPECT_EQ(a->strings[0].string, "G-5");
  EXPECT_DOUBLE_EQ(a->strings[0].slant, 0.2);
  EXPECT_DOUBLE_EQ(a->strings[0].rahm_hoeh, 2.5);  // the definition's height
}

}  // namespace
