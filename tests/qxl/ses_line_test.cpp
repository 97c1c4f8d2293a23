// Points, lines, circles and arcs as QXL statements, with the common
// arguments of every element: z argument, line style, active layer and the
// depth of a visibility property.
#include <cmath>
#include <string>

#include "qxl/ses_line.h"
#include "qxl/ses_velm.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

// Builds geometry records in memory, passes them to the statement writers and compares the written
// QXL text, the return code, the recorded ids and the reported messages. The session start defines
// E1 as the origin, so new elements count from E2. Points already written are found again by later
// calls in the same test, which makes the expected E numbers depend on the order of calls. Tests
// of single arguments reopen the memory stream first, so that the text holds nothing but those
// arguments.
class QxlLine : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0});
    sitzung();
  }
  // The statements after the session start, checked for well-formedness.
  std::string text() {
    const std::string t = glob_qxl.text();
    // The prelude defines the names the session start has already used up, so that references in
    // the text to E1, Z0 or LY0 have a definition ahead of them.
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nMZ=1\nDZ=1\nZ0=1\nZ=1\nLY0=1\nE1=DTCreatePointOrigin(C0,\"\")\n" + t),
              "");
    return t;
  }
  // Both ends lie at z = 0; a test that needs depth changes the z of an end afterwards.
  static IGES_LINE linie(double x1, double y1, double x2, double y2) {
    IGES_LINE l;
    l.line.anfg = PUNKT(x1, y1, 0);
    l.line.ende = PUNKT(x2, y2, 0);
    return l;
  }
  // Takes centre, start and end in that order. Equal start and end stand for a full circle; three
  // equal points give radius 0, which the writer rejects.
  static IGES_KRBG bogen(PUNKT m, PUNKT a, PUNKT e) {
    IGES_KRBG k;
    k.krbg.mitt = m, k.krbg.anfg = a, k.krbg.ende = e;
    return k;
  }
  // Ids are appended over all calls of a test, so an expected list also holds those of earlier
  // calls.
  ElemIds ids{2};
};

TEST_F(QxlLine, LineBetweenTwoPoints) {
  // The start is the origin, so E1 is reused. The end shares its y and needs just the x distance.
  // Of E2 and E3 the line alone is recorded.
  IGES_LINE l = linie(0, 0, 10, 0);
  EXPECT_EQ(ses240_ezge_velm_line(1, &l, nullptr, &ids), 0);
  EXPECT_EQ(text(),
            "E2=DTCreatePointSameY(E1,10,0,{0},{})\n"
            "E3=DTCreateLine(Z0,{\"1\" 0.0001},E1,E2,0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{3}));
}

TEST_F(QxlLine, LineMovedByAMatrixAndDegenerateLines) {
  // A unit matrix with a shift of (5,5): the start lands on (5,5) and the end on (15,5), which is
  // written as 10 from E2.
  IGES_TRMT m;
  m.ident = 0;
  m.r11 = m.r22 = m.r33 = 1;
  m.t1 = 5;
  m.t2 = 5;
  IGES_LINE l = linie(0, 0, 10, 0);
  EXPECT_EQ(ses240_ezge_velm_line(1, &l, &m, &ids), 0);
  // No length; a length along z only; ends on one known point.
  IGES_LINE kurz = linie(1, 1, 1, 1), senkrecht = linie(1, 1, 1, 1);
  senkrecht.line.ende.z = 5;
  // The ends are about 1.13 EPSL apart, but each coordinate differs by just 0.8 EPSL, so both ends
  // resolve to the point E2 at (5,5).
  IGES_LINE knapp = linie(5, 5, 5 + 0.8 * ALLG_SYST_EPSL, 5 + 0.8 * ALLG_SYST_EPSL);
  EXPECT_EQ(ses240_ezge_velm_line(1, &kurz, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(640));
  EXPECT_EQ(ses240_ezge_velm_line(1, &senkrecht, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(641));
  // The line along z has already reported 641; without clearing, the check for the next line would
  // pass on that old message.
  meldungen.clear();
  EXPECT_EQ(ses240_ezge_velm_line(1, &knapp, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(641));
  // The three rejected lines leave no trace in the text, not even a point.
  EXPECT_EQ(text(),
            "E2=DTCreatePointRelative(E1,5,5,0,{0},{})\n"
            "E3=DTCreatePointSameY(E2,10,0,{0},{})\n"
            "E4=DTCreateLine(Z0,{\"1\" 0.0001},E2,E3,0,{0},{})\n");
}

TEST_F(QxlLine, ArcsAndCircles) {
  // A quarter circle of radius 10. Its middle point (7.071,7.071) is written relative to E2 as
  // (-2.929,7.071). It is created after the end point, hence the argument order E2,E4,E3.
  IGES_KRBG k = bogen(PUNKT(0, 0, 0), PUNKT(10, 0, 0), PUNKT(0, 10, 0));
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &k, nullptr, &ids), 0);
  IGES_KRBG kreis = bogen(PUNKT(0, 0, 0), PUNKT(3, 0, 0), PUNKT(3, 0, 0));
  // Applies from here on: the radius 3 becomes 76.2, and the later arc of radius 1 gets 25.4.
  glob_unit_faktor = 25.4;
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &kreis, nullptr, &ids), 0);
  // Selects the form with start, centre, end and radius, which needs no middle point.
  IGES_KRBG_ART = 1;
  IGES_KRBG b2 = bogen(PUNKT(0, 0, 0), PUNKT(0, 1, 0), PUNKT(-1, 0, 0));
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &b2, nullptr, &ids), 0);
  IGES_KRBG_ART = 0;
  EXPECT_EQ(text(),
            "E2=DTCreatePointSameY(E1,10,0,{0},{})\n"
            "E3=DTCreatePointRelative(E2,-10,10,0,{0},{})\n"
            "E4=DTCreatePointRelative(E2,-2.928932199,7.071067823,0,{0},{})\n"
            "E5=DTCreateArc(Z0,{\"1\" 0.0001},\"no_axes\",E2,E4,E3,0,{0},{})\n"
            "E6=DTCreateCircle(Z0,{\"1\" 0.0001},\"no_axes\",E1,76.2,0,{0},{})\n"
            "E7=DTCreatePointSameX(E1,25.4,0,{0},{})\n"
            "E8=DTCreatePointSameY(E1,-25.4,0,{0},{})\n"
            "E9=DTCreateArcCenter(Z0,{\"1\" 0.0001},\"no_axes\",E7,E1,E8,25.4,0,{0},{})\n");
  EXPECT_EQ(ids.ids, (std::vector<long>{5, 6, 9}));
  IGES_KRBG punkt = bogen(PUNKT(1, 1, 0), PUNKT(1, 1, 0), PUNKT(1, 1, 0));
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &punkt, nullptr, &ids), -1);
  EXPECT_TRUE(gemeldet(630));
}

TEST_F(QxlLine, CirclesSeenAtAnAngleBecomeEllipses) {
  IGES_TRMT m;
  m.ident = 0;
  m.r11 = m.r22 = m.r33 = 1;
  // This one term off the diagonal is enough to turn the circle into an ellipse, although r11 and
  // r22 stay 1.
  m.r13 = 0.5;
  IGES_KRBG kreis = bogen(PUNKT(0, 0, 0), PUNKT(2, 0, 0), PUNKT(2, 0, 0));
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &kreis, &m, &ids), 0);
  EXPECT_EQ(ids.count(), 1);
  IGES_KRBG b = bogen(PUNKT(0, 0, 0), PUNKT(4, 0, 0), PUNKT(0, 4, 0));
  m.r33 = -1;  // mirrored as well: the arc's ends are exchanged
  EXPECT_EQ(ses280_ezge_velm_krbg(1, &b, &m, &ids), 0);
  const std::string t = text();
  EXPECT_NE(t.find("=DTCreateEllipse(Z0,{\"1\" 0.0001},\"no_axes\",E1,E2,E3,0,{0},{})\n"), std::string::npos) << t;
  const std::size_t e = t.find("=DTCreateEllipseArc(");
  ASSERT_NE(e, std::string::npos) << t;
  // Searching from e keeps the match inside the arc statement. E5 comes last because the mirrored
  // arc ends at its former start.
  EXPECT_NE(t.find(",E1,E5,E6,E8,E5,0,{0},{})", e), std::string::npos) << t;
  // The ellipse first, then the arc.
  EXPECT_EQ(ids.ids, (std::vector<long>{4, 7, 9}));
}

TEST_F(QxlLine, PointsMeasuredFromTheOrigin) {
  IGES_PNKT p;
  p.pnkt = PUNKT(3, 4, 0);
  p.attr.farb_numm = 0;
  EXPECT_EQ(ses200_ezge_velm_pnkt(1, &p, nullptr, &ids), 0);
  // The second call finds E2 and writes nothing, yet records the id again, so the list holds 2
  // twice.
  EXPECT_EQ(ses200_ezge_velm_pnkt(1, &p, nullptr, &ids), 0);
  EXPECT_EQ(ids.ids, (std::vector<long>{2, 2}));
  EXPECT_EQ(text(), "E2=DTCreatePointRelative(E1,3,4,0,{0},{})\n");
}

TEST_F(QxlLine, LineStyleArgument) {
  struct Fall {
    int brx;
    long style;
    double width;
    const char* text;
  };
  // With brx 1 widths become whole numbers, at most 3: 5 gives 3 and 0.7 gives 0. With 99 they
  // keep three significant digits, so 1 gives 1.00 and 1234 gives 1.23e+03. With 9999 the style
  // number itself is written.
  const Fall faelle[] = {{1, 2, 3.9, "{\"dashed\" 3}"},   {1, 1, 5, "{\"solid\" 3}"},
                         {1, 9, 0.7, "{\"solid\" 0}"},    {1, 1, -1.5, "{\"solid\" -1}"},
                         {99, 1, 0.35, "{\"solid\"0.350}"}, {99, 1, 1, "{\"solid\"1.00}"},
                         {99, 3, 1234, "{\"dashdotted\"1.23e+03}"}, {9999, 12, 0.5, "{\"12\" 0.5}"}};
  for (const Fall& f : faelle) {
    glob_qxl.open_memory();
    IGES_BRX_VERSION = f.brx;
    ses210_create_velm_line_spec(f.style, f.width);
    // A real written next must have its usual ten digits again, which shows that the width's three
    // digits do not stay set on the stream.
    glob_qxl << 0.123456789012;
    EXPECT_EQ(glob_qxl.text(), std::string(f.text) + "0.123456789") << f.text;
  }
}

TEST_F(QxlLine, LevelsAndLayers) {
  tabelle({0, 4});
  dosinit_globals_ses_allg();
  glob_z_baum = std::make_unique<z_baum>(-1);
  glob_z_baum->insert(4);
  glob_qxl.open_memory();
  // Levels by z value: a defined negative level, one the table never
  // defined (refers to level 0), a positive one.
  for (long level : {-1L, -3L, 4L}) {
    ses220_create_velm_line_ebne(0, level);
    glob_qxl << " ";
  }
  // With this setting the z argument is MZ even for level 4, which had its own Z4 before.
  IGES_LAYR_ART = 1;
  ses220_create_velm_line_ebne(0, 4);
  glob_qxl << "\n";
  // Level 4 is already active at the second call, so no statement is repeated. Level -3 is not in
  // the table and activates LY0.
  for (long level : {4L, 4L, -3L, -1L}) ses230_set_activ_layr(0, level);
  EXPECT_EQ(glob_qxl.text(),
            "Z_1 Z0 Z4 MZ\n"
            "edit(LY4,,\"active\",)\n"
            "edit(LY0,,\"active\",)\n"
            "edit(LY_1,,\"active\",)\n");
}

TEST_F(QxlLine, DepthsOfAVisibilityProperty) {
  // Rows 1-4 members of the property in row 5 (positions 0 .. 3), row 6
  // outside it.
  tabelle({0, 0, 0, 0, 0, 0});
  IGES_ELEM_LIST[5].iges_type = 406;
  IGES_ELEM_LIST[5].form = 6731;
  for (int r : {1, 2, 3, 4}) ldv848_write_sohn_sort(5, r);  // one type: in this order
  SICHT_PROP_VORH = 1;
  z_last_step = 0;
  glob_qxl.open_memory();
  std::string args;
  // Position times DZ gives the depth: row 3 is at position 2, so Z becomes MZ + 2 DZ. The
  // repeated row 3 keeps Z without writing it again. Row 1, at position 0, and row 6 use MZ
  // directly.
  for (long row : {1L, 3L, 3L, 4L, 6L}) {
    // Must run before the z argument is written, because it defines the Z that the argument refers
    // to.
    ses231_set_z_value(row);
    ses220_create_velm_line_ebne(row, 0);
    glob_qxl << "\n";
  }
  EXPECT_EQ(glob_qxl.text(),
            "MZ\n"
            "Z=DTCreateLengthSum(MZ,DTCreateLengthProd(2,DZ,\"\"),\"\")\nZ\n"
            "Z\n"
            "Z=DTCreateLengthSum(MZ,DTCreateLengthProd(3,DZ,\"\"),\"\")\nZ\n"
            "MZ\n");
}

}  // namespace
