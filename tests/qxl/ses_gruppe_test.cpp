// Groups, contours and views as QXL statements: member lists broken every
// 20 members, the reference-point variants of groups, group model files,
// simple contours and unions, the closing of a view (border and group) and
// the view-box tests of lines, arcs, ellipses, texts and dimensions.
#include <string>
#include <vector>

#include "qxl/conversion_state.h"
#include "qxl/ses_box.h"
#include "qxl/ses_frame.h"
#include "qxl/ses_gruppe.h"
#include "qxl/ses_kontur.h"
#include "qxl/ses_line.h"
#include "qxl/ses_view.h"
#include "qxl/ses_world.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

class QxlGruppe : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0, 0, 0, 0, 0, 0});
    sitzung();
  }
  void TearDown() override {
    VIEW_INDEX = 0;
    AKT_VIEW_TRMT.reset();
    QxlTest::TearDown();
  }
  // The statements after the session start, checked for well-formedness.
  std::string text() {
    const std::string t = glob_qxl.text();
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nMZ=1\nDZ=1\nZ0=1\nZ=1\nLY0=1\nE1=DTCreatePointOrigin(C0,\"\")\n" +
                                   vorher_ + t),
              "")
        << t;
    return t;
  }
  // Elements E<first> .. E<first + n - 1> defined for the checker.
  std::vector<long> glieder(long first, long n) {
    std::vector<long> m;
    for (long i = 0; i < n; ++i) {
      m.push_back(first + i);
      vorher_ += "E" + std::to_string(first + i) + "=1\n";
    }
    return m;
  }
  static IGES_TRMT schieben(double x, double y) {
    IGES_TRMT m;
    m.ident = 0;
    m.r11 = m.r22 = m.r33 = 1;
    m.t1 = x;
    m.t2 = y;
    return m;
  }
  // Row 1 becomes a view of the box (0,0)-(10,10), the current view.
  void view_mit_box() {
    IGES_LIST& z = IGES_ELEM_LIST[1];
    z.iges_type = z.dirc_entr.type = 410;
    auto v = std::make_unique<IGES_VIEW>();
    v->name = "FRONT";
    v->p1 = std::make_unique<PUNKT>(0, 0, 0);
    v->p2 = std::make_unique<PUNKT>(10, 10, 0);
    z.elem = std::move(v);
    VIEW_INDEX = 1;
  }
  std::string vorher_;
  ElemIds ids{2};
};

TEST_F(QxlGruppe, MemberListsBreakBeforeEveryTwentiethMember) {
  IGES_SBFG g;
  g.name = "A\"B";  // a name of the file cannot end the string
  const std::vector<long> m = glieder(100, 45);
  EXPECT_EQ(ses500_ezge_velm_gruppe(2, &g, nullptr, m.data(), 45, &ids), 0);
  std::string erwartet = "E2=DTCreateGroup (\"A\\\"B\", {";
  for (long i = 0; i < 45; ++i) erwartet += std::string(i % 20 == 0 ? "\n" : "") + "E" + std::to_string(100 + i) + " ";
  erwartet += "},0,{0},{})\n";
  EXPECT_EQ(text(), erwartet);
  EXPECT_EQ(ids.ids, (std::vector<long>{2}));
  EXPECT_EQ(glob_elem_id, 3);
}

TEST_F(QxlGruppe, ReferencePointVariants) {
  struct Fall {
    int ginf;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {0, "E2=DTCreateGroup (\"G\", {\nE100 E101 },0,{0},{})\n"},
      {1, "E2=DTCreateGroup (\"G\", {\nE100 E101 },0,{0},{})\nSetGroupInfo (E2,13,24)\n"},
      {2, "E2=DTCreatePointRelative(E1,13,24,0,{0},{})\nname (E2, \"GRP_REFPK\")\n"
          "E3=DTCreateGroup (\"G\", {\nE100  E2 E101  E2 },0,{0},{})\nSetGroupInfo (E3,13,24)\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ginf);
    dosinit_globals_ses_allg();
    sitzung();
    vorher_.clear();
    IGES_GINF_PROT = f.ginf;
    IGES_SBFG g;
    g.name = "G";
    g.pnkt = PUNKT(3, 4, 0);
    IGES_TRMT m = schieben(10, 20);
    const std::vector<long> glied = glieder(100, 2);
    ElemIds eigene(2);
    EXPECT_EQ(ses500_ezge_velm_gruppe(2, &g, &m, glied.data(), 2, &eigene), 0);
    EXPECT_EQ(text(), f.erwartet);
    EXPECT_EQ(eigene.count(), 1);
  }
}

TEST_F(QxlGruppe, WithoutMembersAndForElementFiles) {
  IGES_SBFG g;
  g.name = "G";
  EXPECT_EQ(ses500_ezge_velm_gruppe(2, &g, nullptr, nullptr, 0, &ids), -1);
  EXPECT_EQ(glob_qxl.text(), "");
  EDX_OUTPUT_MODE = 1;
  const std::vector<long> m = glieder(100, 2);
  EXPECT_EQ(ses500_ezge_velm_gruppe(2, &g, nullptr, m.data(), 2, &ids), 0);
  ses497_begn_utbi(3, "S\"1");
  ses_begn_kontur();
  ses498_ende_utbi(3, "S\"1");
  EXPECT_EQ(text(), "DTStartGroup(\"S\\\"1\")\nDTStartContour()\nDTEndGroup(\"S\\\"1\")\n");
  GROUP_DEPTH = 0;
}

TEST_F(QxlGruppe, GroupModelFiles) {
  EXPECT_EQ(ses600_anfg_grup(2, ""), -1);
  EXPECT_EQ(glob_qxl.text(), "");
  // Row 2's sons carry levels 7 and 3; row 3's son (level 5) is a son of
  // a son; an instance's sons are not followed.
  IGES_ELEM_LIST[3].dirc_entr.level = 7;
  IGES_ELEM_LIST[4].dirc_entr.level = 3;
  IGES_ELEM_LIST[5].dirc_entr.level = 5;
  IGES_ELEM_LIST[6].dirc_entr.level = 9;
  IGES_ELEM_LIST[4].iges_type = 408;
  ldv848_write_sohn_sort(2, 3);
  ldv848_write_sohn_sort(2, 4);
  ldv848_write_sohn_sort(3, 5);
  ldv848_write_sohn_sort(4, 6);
  ldv848_write_sohn_sort(5, 3);  // a cycle ends
  ASSERT_EQ(ses600_anfg_grup(2, "SYM"), 0);
  EXPECT_EQ(glob_z_baum->levels(), (std::vector<long>{3, 5, 7}));
  IGES_PNKT p;
  p.pnkt = PUNKT(1, 1, 0);
  ses200_ezge_velm_pnkt(0, &p, nullptr, &ids);
  ses620_ende_grup("SYM");
  // The main model numbers from E2 again, E1 being its origin.
  EXPECT_EQ(ses621_ende_grup_all(), 0);
  ses200_ezge_velm_pnkt(0, &p, nullptr, &ids);
  const std::string t = glob_qxl.text();
  EXPECT_EQ(t.rfind("input_new(true,\"SYM\")\ndelete(top.list_world.first)\ndelete(origin)\n", 0), 0u) << t;
  EXPECT_NE(t.find("E2=DTCreatePointOrigin(C0,\"\")\ndelete(E2)\n"), std::string::npos);
  EXPECT_NE(t.find("E3=DTCreatePointRelative(E2,1,1,"), std::string::npos);
  EXPECT_NE(t.find("inpar(DZ)\noutput_save(\"SYM\")\ncd(HOME)\nmodel_create(IGES_NAME)\n"), std::string::npos) << t;
  EXPECT_NE(t.find("E1=DTCreatePointOrigin(C0,\"iges_origin\")\n"), std::string::npos) << t;
  EXPECT_NE(t.find("E2=DTCreatePointRelative(E1,1,1,"), std::string::npos) << t;
  EXPECT_EQ(qxltest::faults_text("C0=1\nE1=1\nHOME=1\nIGES_NAME=1\n" + t), "");
}

TEST_F(QxlGruppe, ContoursAndUnions) {
  // Row 2: three lines. Row 3: one inner composite curve (row 4) and two
  // arcs. Row 5: only the inner curve.
  for (int r : {4}) IGES_ELEM_LIST[r].iges_type = 102;
  for (int r : {2, 3, 5}) IGES_ELEM_LIST[r].iges_type = 102;
  ldv848_write_sohn_sort(3, 4);
  ldv848_write_sohn_sort(5, 4);
  IGES_KONTUR k;
  const std::vector<long> m = glieder(100, 25);
  EXPECT_EQ(ses700_ezge_velm_contour(2, &k, nullptr, m.data(), 3, &ids), 0);
  EXPECT_EQ(ses700_ezge_velm_contour(2, &k, nullptr, m.data(), 25, &ids), 0);
  EXPECT_EQ(ses700_ezge_velm_contour(3, &k, nullptr, m.data(), 3, &ids), 0);
  EXPECT_EQ(ses700_ezge_velm_contour(5, &k, nullptr, m.data(), 1, &ids), 0);
  EXPECT_EQ(ses700_ezge_velm_contour(2, &k, nullptr, m.data(), 0, &ids), -1);
  std::string lang = "E3=DTCreateContourOfElements( Z0, { ";
  for (long i = 0; i < 25; ++i) lang += std::string(i % 20 == 0 ? "\n" : "") + "E" + std::to_string(100 + i) + " ";
  EXPECT_EQ(text(),
            "E2=DTCreateContourOfElements( Z0, { \nE100 E101 E102 },0,{0},{})\n" + lang +
                "},0,{0},{})\n"
                "E4=DTCreateContourOfElements( Z0, { \nE101 E102 },0,{0},{})\n"
                "E5=DTCreateContourUnion( Z0, { E100 E4 },0,{0},{})\n");
  // The inner contour's own number is recorded for the outer curve.
  EXPECT_EQ(ids.ids, (std::vector<long>{2, 3, 5, 100}));
}

TEST_F(QxlGruppe, ViewOfScaleTwoWithBorderAndGroup) {
  view_mit_box();
  IGES_VIEW& v = *igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[1].elem.get());
  IGES_VIEW_ART = 2;
  const VEKTOR origin(100, 50, 0);
  ses101_create_new_world(2, &origin);
  IGES_LINE l;
  l.line.anfg = PUNKT(1, 1, 0);
  l.line.ende = PUNKT(5, 1, 0);
  ElemIds view_ids(20);
  ses240_ezge_velm_line(2, &l, nullptr, &view_ids);
  EXPECT_EQ(ses270_ezge_view(1, &v, nullptr, view_ids.ids.data(), view_ids.count(), &view_ids), -88);
  ses102_reset_original_world();
  const std::string t = text();
  EXPECT_EQ(t.rfind("W0=C0\nPOS0=E1\nE2=DTCreatePointRelative(E1,100,50,0,{0},{})\n"
                    "C0=DTCreateWorldFirstRota(E2,0.0,2)\nE1=DTCreatePointOrigin(C0,\"\")\n",
                    0),
            0u)
      << t;
  // Four border lines after the element, then the group of the element
  // only, then the old world.
  EXPECT_EQ(anzahl(t, "=DTCreateLine("), 5u);
  EXPECT_NE(t.find("DTCreateGroup (\"FRONT\", {\nE5 },0,{0},{})\nC0=DTSetWorld(W0)\nE1=POS0\n"), std::string::npos)
      << t;
  EXPECT_EQ(view_ids.count(), 6);
  // No border below _VIEW 2; a view whose elements were all ignored fails.
  IGES_VIEW_ART = 1;
  ElemIds leer(2);
  EXPECT_EQ(ses270_ezge_view(1, &v, nullptr, nullptr, 0, &leer), -1);
  EXPECT_EQ(leer.count(), 0);
}

TEST_F(QxlGruppe, ViewBoxTests) {
  view_mit_box();
  struct Linie {
    PUNKT a, b;
    int ergebnis;
    PUNKT a2, b2;
  };
  const Linie linien[] = {
      {{2, 2, 0}, {8, 8, 0}, 0, {2, 2, 0}, {8, 8, 0}},         // inside
      {{-5, 5, 0}, {15, 5, 0}, 0, {0, 5, 0}, {10, 5, 0}},      // crosses: cut at both edges
      {{5, 5, 0}, {5, 20, 0}, 0, {5, 5, 0}, {5, 10, 0}},       // one end inside
      {{-5, -5, 0}, {-1, 20, 0}, -1, {-5, -5, 0}, {-1, 20, 0}},  // misses the box
  };
  for (const Linie& f : linien) {
    PUNKT a = f.a, b = f.b;
    EXPECT_EQ(ses190_check_line_in_view(1, nullptr, &a, &b), f.ergebnis);
    if (f.ergebnis == 0) {
      EXPECT_NEAR(a.dist(&f.a2), 0, 1e-9) << f.a.x;
      EXPECT_NEAR(b.dist(&f.b2), 0, 1e-9) << f.b.x;
    }
  }
  // An arc whose ends are both outside is dropped although it crosses the
  // box; one end inside: the other is cut where the arc leaves the box.
  PUNKT a(-1, 5, 0), m(5, 5, 0), e(11, 5, 0);
  EXPECT_EQ(ses190_check_krbg_in_view(1, nullptr, &a, &m, &e), -1);
  PUNKT a2(4, 5, 0), m2(0, 5, 0), e2(-4, 5, 0);
  EXPECT_EQ(ses190_check_krbg_in_view(1, nullptr, &a2, &m2, &e2), 0);
  EXPECT_NEAR(e2.x, 0, 1e-9);
  EXPECT_NEAR(e2.y, 9, 1e-9);
  EXPECT_NEAR(a2.x, 4, 1e-9);
  PUNKT innen(3, 3, 0), aussen(30, 3, 0);
  EXPECT_EQ(ses190_check_text_in_view(1, nullptr, &innen), 0);
  EXPECT_EQ(ses190_check_text_in_view(1, nullptr, &aussen), -1);
  EXPECT_EQ(ses190_check_mass_in_view(1, nullptr, &innen, &innen), 0);
  EXPECT_EQ(ses190_check_mass_in_view(1, nullptr, &innen, nullptr), -1);
  EXPECT_EQ(ses190_check_mass_in_view(1, nullptr, &innen, &aussen), -1);
  // A view without a box lets everything through.
  igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[1].elem.get())->p2.reset();
  PUNKT x(-50, -50, 0), y(-40, -50, 0);
  EXPECT_EQ(ses190_check_line_in_view(1, nullptr, &x, &y), 0);
  EXPECT_EQ(ses190_check_mass_in_view(1, nullptr, &x, nullptr), 0);
}

TEST_F(QxlGruppe, ClippingNeverMovesTheAxesOfAnEllipse) {
  view_mit_box();
  // A circle about (9, 5) of radius 4 seen at an angle (tilted about the
  // y axis): its start (13, 5) lies outside the box, its end inside.
  IGES_TRMT m;
  m.ident = 0;
  m.r11 = 0.5, m.r13 = 0.8660254037844386, m.r22 = 1, m.r31 = -0.8660254037844386, m.r33 = 0.5;
  m.t1 = 4.5;
  IGES_KRBG k;
  k.krbg.mitt = PUNKT(9, 5, 0);
  k.krbg.anfg = PUNKT(13, 5, 0);
  k.krbg.ende = PUNKT(9, 9, 0);
  EXPECT_EQ(ses280_ezge_velm_krbg(2, &k, &m, &ids), 0);
  const std::string t = text();
  // Centre (9, 5) and the start (11, 5) as axis point, unmoved by the box.
  EXPECT_NE(t.find("E2=DTCreatePointRelative(E1,9,5,"), std::string::npos) << t;
  EXPECT_NE(t.find("E3=DTCreatePointSameY(E2,2,"), std::string::npos) << t;
  EXPECT_NE(t.find("=DTCreateEllipseArc("), std::string::npos);
  // Both ends outside: not written.
  k.krbg.ende = PUNKT(13, 5.001, 0);
  k.krbg.anfg = PUNKT(17, 5, 0);
  EXPECT_EQ(ses280_ezge_velm_krbg(2, &k, &m, &ids), -99);
}

}  // namespace
