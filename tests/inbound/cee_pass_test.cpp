// The fetch and create passes: their dispatch tables, the status gates and
// the element's total transformation, the element numbers kept on the rows,
// and the status every row ends with.
#include <string>
#include <vector>

#include "../qxl/qxl_fixture.h"
#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "inbound/cee_lauf.h"
#include "qxl/ses_stream.h"

namespace {

TEST(CeeTables, RowsOfBothPasses) {
  struct Fall {
    int type, form;
    FetchGate gate;
    bool keep_88;
    unsigned gates;
  };
  const unsigned geom = G_USE | G_BLANK | G_PARENT | G_OUTER;
  const Fall faelle[] = {
      {110, 0, FetchGate::none, false, geom},
      {100, 0, FetchGate::none, true, geom},
      {102, 0, FetchGate::none, true, G_BLANK},
      {212, 0, FetchGate::none, false, G_TEXT | G_B1PLUS | G_BLANK | G_PARENT | G_OUTER},
      {216, 0, FetchGate::none, true, G_B1PLUS | G_BLANK | G_PARENT},
      {228, 0, FetchGate::sons_b1, true, G_SONS_B1 | G_BLANK | G_PARENT},  // B1 in both passes
      {230, 0, FetchGate::plus_marked, true, 0},
      {402, 7, FetchGate::none, true, 0},
      {402, 13, FetchGate::plus, true, G_PARENT},
      {408, 0, FetchGate::plus_marked, true, 0},
      {123, 0, FetchGate::sons_plus, true, G_SONS_PLUS | G_BLANK | G_PARENT | G_OUTER},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.type) + "/" + std::to_string(f.form));
    const FetchRow* h = cee152_fetch_zeile(f.type, f.form);
    const CreateRow* c = cee162_create_zeile(f.type, f.form);
    ASSERT_TRUE(h && c);
    EXPECT_EQ(h->gate, f.gate);
    EXPECT_EQ(h->keep_88, f.keep_88);
    EXPECT_EQ(c->gates, f.gates);
  }
  // Rows of their own for the forms of a type.
  EXPECT_NE(cee152_fetch_zeile(402, 3), cee152_fetch_zeile(402, 7));
  EXPECT_NE(cee162_create_zeile(406, 6731), cee162_create_zeile(406, 1));
}

class CeePass : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    saved_blan_ = IGES_BLAN_ART;
    alt_ = cee163_tausche_writer(110, 0, schreiber);
    cee001_lauf_init();
    sitzung();
    gesehen().clear();
  }
  void TearDown() override {
    cee163_tausche_writer(110, 0, alt_);
    IGES_BLAN_ART = saved_blan_;
    QxlTest::TearDown();
  }
  // A line writer that notes its matrix and writes one element.
  static int schreiber(CreateArgs& a) {
    gesehen().push_back(a.m->ident ? 0.0 : a.m->t1);
    glob_qxl << "E" << glob_elem_id << "=DTCreateLine()\n";
    ses1100_store_id(glob_elem_id++, a.out);
    return 0;
  }
  static std::vector<double>& gesehen() {
    static std::vector<double> v;
    return v;
  }
  // An entry of a line on row `row` with the status bytes and its own
  // translation in x (0: none).
  static ELEM_SOEHNE eintrag(int row, STATUS st, double x) {
    ELEM_SOEHNE e;
    e.index = row;
    e.type = 110;
    auto line = std::make_unique<IGES_LINE>();
    line->attr.status = st;
    e.recd = std::move(line);
    if (x != 0) e.trmt = verschiebung(x);
    return e;
  }
  static std::unique_ptr<IGES_TRMT> verschiebung(double x) {
    auto t = std::make_unique<IGES_TRMT>();
    t->r11 = t->r22 = t->r33 = 1;
    t->t1 = x;
    t->ident = 0;
    return t;
  }
  Creator alt_ = nullptr;
  int saved_blan_ = 1;
};

TEST_F(CeePass, GatesAndTotalTransformation) {
  tabelle({0, 0, 0, 0, 0});
  for (int r = 1; r <= 5; ++r) IGES_ELEM_LIST[r].status = 'r';
  STATUS blank, use, phys, logi;
  blank.blank = 1;
  use.use = 1;
  phys.subordinate = 1;
  logi.subordinate = 2;
  std::vector<ELEM_SOEHNE> list;
  list.push_back(eintrag(1, blank, 0));
  list.push_back(eintrag(2, use, 0));
  list.push_back(eintrag(3, phys, 1));
  list.push_back(eintrag(4, logi, 1));
  list.push_back(eintrag(5, STATUS{}, 0));
  IGES_BLAN_ART = 0;
  SYST_MODE = MODE_INBOUND;  // G1: annotation is refused
  auto parent = verschiebung(10), outer = verschiebung(100);
  ElemIds out(2);
  EXPECT_EQ(cee160_ezge_sohn_elem(7, outer.get(), parent.get(), list, 5, &out), 0);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'i');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'i');
  // outer ∘ parent ∘ own for the physically dependent line, outer ∘ own for
  // the logically dependent one.
  EXPECT_EQ(gesehen(), (std::vector<double>{111, 101, 100}));
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(IGES_ELEM_LIST[r].status, 'd');
    EXPECT_EQ(IGES_ELEM_LIST[r].velm_anzl, 1);
  }
  EXPECT_EQ(out.ids, (std::vector<long>{2, 3, 4}));
  EXPECT_EQ(IGES_ELEM_LIST[3].velm_numm_feld[0], 2);
  // The entry keeps its total transformation.
  ASSERT_TRUE(list[2].trmt);
  EXPECT_DOUBLE_EQ(list[2].trmt->t1, 111);
  ASSERT_TRUE(list[4].trmt);
  EXPECT_DOUBLE_EQ(list[4].trmt->t1, 100);

  // A later pass over done rows only hands their numbers on.
  ElemIds wieder(2);
  IGES_BLAN_ART = 1;
  IGES_ELEM_LIST[1].status = 'r';
  EXPECT_EQ(cee160_ezge_sohn_elem(0, nullptr, nullptr, list, 5, &wieder), 0);
  EXPECT_EQ(wieder.ids, (std::vector<long>{5, 2, 3, 4}));  // the blanked line is written now
  EXPECT_EQ(list[3].numm, (std::vector<std::int32_t>{3}));
}

// Entries that refer to their row's matrix (shared by rows of one chain)
// are written with it while the matrix itself stays as it was; a pass that
// releases its entries leaves none of their records behind.
TEST_F(CeePass, EntriesReferToTheirRowsMatrix) {
  tabelle({0, 0, 0});
  std::shared_ptr<IGES_TRMT> geteilt = verschiebung(1);
  for (int r = 1; r <= 3; ++r) IGES_ELEM_LIST[r].status = 'r';
  IGES_ELEM_LIST[1].trmt = IGES_ELEM_LIST[2].trmt = geteilt;
  STATUS phys;
  phys.subordinate = 1;
  for (const bool release : {false, true}) {
    SCOPED_TRACE(release);
    gesehen().clear();
    std::vector<ELEM_SOEHNE> list;
    list.push_back(eintrag(1, phys, 0));
    list.push_back(eintrag(2, STATUS{}, 0));
    list.push_back(eintrag(3, STATUS{}, 0));
    for (int i = 0; i < 3; ++i) list[static_cast<std::size_t>(i)].row_trmt = i + 1;
    EXPECT_EQ(list[1].matrix(), geteilt.get());
    EXPECT_EQ(list[2].matrix(), nullptr);  // its row has none
    for (int r = 1; r <= 3; ++r) IGES_ELEM_LIST[r].status = 'r';
    auto parent = verschiebung(10), outer = verschiebung(100);
    ElemIds out(2);
    EXPECT_EQ(cee160_ezge_sohn_elem(7, outer.get(), parent.get(), list, 3, &out, release), 0);
    EXPECT_EQ(gesehen(), (std::vector<double>{111, 101, 100}));
    EXPECT_DOUBLE_EQ(geteilt->t1, 1);
    EXPECT_EQ(out.count(), 3);
    for (const ELEM_SOEHNE& e : list) {
      EXPECT_EQ(e.recd == nullptr, release);
      EXPECT_EQ(e.trmt == nullptr, release);
    }
    if (!release) {
      EXPECT_DOUBLE_EQ(list[0].trmt->t1, 111);
    }
  }
}

TEST_F(CeePass, RowsOfTypesWithoutWriterEndWithTheirMessage) {
  tabelle({0, 0, 0, 0, 0});
  const int typen[][2] = {{408, 0}, {108, 0}, {406, 6731}, {406, 15}, {402, 3}};
  std::vector<ELEM_SOEHNE> list;
  for (int r = 1; r <= 5; ++r) {
    IGES_LIST& z = IGES_ELEM_LIST[r];
    z.iges_type = z.dirc_entr.type = typen[r - 1][0];
    z.form = z.dirc_entr.form = typen[r - 1][1];
    z.status = 'r';
    ELEM_SOEHNE e;
    e.index = r;
    e.type = z.iges_type;
    e.form = z.form;
    list.push_back(std::move(e));
  }
  ElemIds out(2);
  cee160_ezge_sohn_elem(0, nullptr, nullptr, list, 5, &out);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'e');  // an instance without its record
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'i');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[4].status, 'i');
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'e');
  EXPECT_TRUE(gemeldet(521));
  EXPECT_EQ(glob_qxl.text(), "");
}

TEST_F(CeePass, FetchPassOverTheWholeTable) {
  // Rows: an ordinate dimension, a matrix, a drawing, a label without members,
  // a group of an unsupported form; the drawing and the matrix are passed over.
  tabelle({0, 0, 0, 0, 0});
  const int typen[][2] = {{218, 0}, {124, 0}, {404, 0}, {210, 0}, {402, 3}};
  for (int r = 1; r <= 5; ++r) {
    IGES_LIST& z = IGES_ELEM_LIST[r];
    z.iges_type = z.dirc_entr.type = typen[r - 1][0];
    z.form = z.dirc_entr.form = typen[r - 1][1];
  }
  SYST_MODE = MODE_INBOUND | MODE_PLUS;
  std::vector<ELEM_SOEHNE> list;
  long count = 0;
  EXPECT_EQ(cee150_hole_sohn_elem(0, nullptr, nullptr, nullptr, 0, list, count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].index, 1);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'r');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'w');
  EXPECT_EQ(IGES_ELEM_LIST[4].status, 'e');
  EXPECT_TRUE(gemeldet(510));
  EXPECT_EQ(IGES_ELEM_LIST[5].status, 'e');
  EXPECT_TRUE(gemeldet(521));
}

// A parse that failed is remembered: the record slot stays empty and the
// parser is not asked again.
TEST_F(CeePass, FailedParseIsRemembered) {
  tabelle({0});
  static int aufrufe = 0;
  aufrufe = 0;
  auto parse = [](long, IGES_RECORD*) {
    ++aufrufe;
    return -1;
  };
  EXPECT_EQ(cee151_slot_record(1, parse), nullptr);
  EXPECT_EQ(cee151_slot_record(1, parse), nullptr);
  EXPECT_EQ(aufrufe, 1);
  EXPECT_FALSE(IGES_ELEM_LIST[1].elem);
}

}  // namespace
