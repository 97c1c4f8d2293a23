// Copious data and sectioned areas of IGES files, and DXF polylines with
// bulges, translated into points, lines, arcs, groups, contours and planes of
// the QXL file; point counts the file gets wrong, areas without boundary,
// areas under their parent's transformation, and the sample drawings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../driver/driver_test_util.h"
#include "../igesio/iges_fixture.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using igestest::Entity;
using inboundtest::abhaengig;
using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf igesin(const std::string& text, const std::string& extra = "-plus") {
  return inboundtest::lauf("in.igs", text, "-igesin", "I_MESS 4\n", extra);
}

std::size_t gemeldet(const Lauf& l, int nummer) { return anzahl(l.protokoll, "(" + std::to_string(nummer) + ")"); }

TEST(CopdRun, ElementsByForm) {
  struct Fall {
    const char* name;
    int form;
    const char* parameter;
    std::size_t punkte, linien, gruppen, flaechen;
  };
  const Fall faelle[] = {
      {"point set", 1, "1,3,0.,0.,0.,5.,0.,5.,5.;", 3, 0, 0, 0},
      {"polyline", 11, "1,3,0.,0.,0.,10.,0.,10.,10.;", 0, 2, 0, 0},
      {"section lines, last point unpaired", 31, "1,5,0.,0.,0.,10.,0.,0.,2.,10.,2.,5.,5.;", 0, 2, 1, 0},
      {"closed curve, open end", 63, "1,4,0.,0.,0.,10.,0.,10.,10.,0.,10.;", 0, 4, 0, 1},
      {"closed curve, closed end", 63, "1,4,0.,0.,0.,10.,0.,10.,10.,0.,0.;", 0, 3, 0, 1},
      {"ignored form", 38, "1,2,0.,0.,0.,10.,0.;", 0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Lauf l = igesin(igestest::datei({Entity{106, f.form, f.parameter}}));
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), f.linien) << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateGroup (\"COPD.1\""), f.gruppen) << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreatePlane("), f.flaechen) << l.qxl;
    EXPECT_EQ(l.protokoll.find("Typ 106 "), std::string::npos) << l.protokoll;
    if (f.punkte) {
      EXPECT_EQ(anzahl(l.qxl, ",{0},{})\n"), 0u);
      // (0,0) is the origin point itself.
      EXPECT_NE(l.qxl.find("E2=DTCreatePointSameY(E1,5,0,{1},{})\nE3=DTCreatePointRelative(E1,5,5,0,{1},{})\n"),
                std::string::npos)
          << l.qxl;
    }
  }
}

TEST(CopdRun, ClosedCurveBecomesAnUnhatchedPlane) {
  const Lauf l = igesin(igestest::datei({Entity{106, 63, "1,3,0.,0.,0.,10.,0.,10.,10.;"}}));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_NE(l.qxl.find("=DTCreatePlane(Z0,{\"hatch_no\",false},{\n E"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("},0.025,0,0,{1},{})\n"), std::string::npos) << l.qxl;
}

TEST(CopdRun, WitnessLineAlternatesItsVisibility) {
  // Four points, the middle pair equal: segments 1 and 3 are gaps, the
  // zero-length segment 2 is skipped.
  const Lauf l = igesin(igestest::datei({Entity{106, 40, "1,4,0.,0.,0.,10.,0.,10.,0.,20.,0.;"}}));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 2u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, ",1,{1},{})\n"), 2u) << l.qxl;  // both odd segments invisible
  // Segment 2 visible when it has a length.
  const Lauf v = igesin(igestest::datei({Entity{106, 40, "1,4,0.,0.,0.,10.,0.,10.,5.,20.,5.;"}}));
  EXPECT_EQ(anzahl(v.qxl, "=DTCreateLine("), 3u) << v.qxl;
  EXPECT_EQ(anzahl(v.qxl, ",1,{1},{})\n"), 2u) << v.qxl;
}

TEST(CopdRun, SectionAndWitnessLinesNeedTheLevel) {
  for (int form : {31, 40}) {
    SCOPED_TRACE(form);
    const Lauf l = igesin(igestest::datei({Entity{106, form, "1,2,0.,0.,0.,10.,0.;"}}), "-g1");
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(gemeldet(l, 190), 1u) << l.protokoll;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 0u);
  }
}

TEST(CopdRun, PointCountsTheFileGetsWrong) {
  const Lauf l = igesin(igestest::datei({
      Entity{106, 11, "1,0;"},
      Entity{106, 11, "1,-3,0.,0.,0.,1.,1.;"},
      Entity{106, 11, "1,2000000000,0.,0.,0.,1.,1.;"},
      Entity{106, 11, "1,2,0.,0.,0.,10.,0.;"},
  }));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(gemeldet(l, 7590), 3u) << l.protokoll;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);
}

TEST(CopdRun, SectionedAreaOfFourLines) {
  // The area's boundary is a composite curve of four lines; pattern 3,
  // distance 2.5, angle 45 degrees.
  std::string t = igestest::datei({
      Entity{230, 0, "3,3,10.,20.,0.,2.5,0.785398163397,0;"},  // DE 1
      Entity{102, 0, "4,5,7,9,11;"},                           // DE 3
      Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},                   // DE 5
      Entity{110, 0, "10.,0.,0.,10.,10.,0.;"},                 // DE 7
      Entity{110, 0, "10.,10.,0.,0.,10.,0.;"},                 // DE 9
      Entity{110, 0, "0.,10.,0.,0.,0.,0.;"},                   // DE 11
  });
  for (int de : {3, 5, 7, 9, 11}) t = abhaengig(t, de);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 4u) << l.qxl;
  EXPECT_NE(l.qxl.find("E9=DTCreateContourOfElements( Z0, { \nE3 E5 E7 E8 }"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("E10=DTCreatePlaneOfContour(Z0,{\"hatch_single\",false},E9,2.5,45,0,{1},{})\n"),
            std::string::npos)
      << l.qxl;
  // Below PLUS the area is not converted.
  const Lauf b = igesin(t, "");
  EXPECT_EQ(gemeldet(b, 190), 1u) << b.protokoll;
  EXPECT_EQ(b.qxl.find("DTCreatePlane"), std::string::npos);
}

TEST(CopdRun, SectionedAreaOfAClosedCurveAndWithoutBoundary) {
  std::string t = igestest::datei({
      Entity{230, 0, "3,17,0.,0.,0.,0.01,0.,0;"},               // DE 1
      Entity{106, 63, "1,4,0.,0.,0.,10.,0.,10.,10.,0.,10.;"},  // DE 3
      Entity{230, 0, "0,1,0.,0.,0.,1.,0.,0;"},                 // DE 5: no boundary
  });
  t = abhaengig(t, 3);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  // The closed curve of an area becomes its contour, not a plane of its own;
  // a distance below the smallest one is written as that one.
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 4u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateContourOfElements"), 1u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreatePlane("), 0u) << l.qxl;
  EXPECT_NE(l.qxl.find("=DTCreatePlaneOfContour(Z0,{\"hatch_cross\",false},E"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find(",0.025,0,0,{1},{})\n"), std::string::npos) << l.qxl;
  EXPECT_EQ(gemeldet(l, 235), 1u) << l.protokoll;
}

TEST(CopdRun, PolylineBulgesBecomeArcs) {
  // DXF polylines: a vertex's bulge (group 42) bends the segment that starts
  // there, counter-clockwise when positive; a closed polyline's last bulge
  // bends the closing segment. The reading unit is inch (factor 25.4).
  auto vertex = [](const char* x, const char* y, const char* bulge) {
    std::string v = "0\nVERTEX\n8\n0\n10\n" + std::string(x) + "\n20\n" + y + "\n";
    return bulge ? v + "42\n" + bulge + "\n" : v;
  };
  auto polyline = [](int flags, const std::string& vertices) {
    return "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n66\n1\n70\n" + std::to_string(flags) + "\n" + vertices +
           "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n";
  };
  auto dxf = [](const std::string& text) {
    return inboundtest::lauf("in.dxf", text, "-dxf12in", "I_MESS 4\nDX_MESS 4\n");
  };
  // (0,0) -> (10,0) half circle below the chord, a line up to (10,10), then a
  // clockwise half circle to (20,10) through (15,15).
  const Lauf offen = dxf(polyline(0, vertex("0", "0", "1") + vertex("10", "0", nullptr) +
                                         vertex("10", "10", "-1") + vertex("20", "10", nullptr)));
  EXPECT_EQ(offen.code, 0) << offen.protokoll;
  EXPECT_EQ(qxltest::faults_text(offen.qxl), "");
  EXPECT_EQ(anzahl(offen.qxl, "=DTCreateLine("), 1u) << offen.qxl;
  EXPECT_EQ(anzahl(offen.qxl, "=DTCreateArc("), 2u) << offen.qxl;
  EXPECT_NE(offen.qxl.find("E2=DTCreatePointSameY(E1,254,0,{1},{})\n"
                           "E3=DTCreatePointRelative(E1,127,-127,0,{1},{})\n"
                           "E4=DTCreateArc(MZ,{\"1\" 0.5},\"no_axes\",E1,E3,E2,0,{1},{})\n"),
            std::string::npos)
      << offen.qxl;
  // The clockwise arc is written counter-clockwise from its end.
  EXPECT_NE(offen.qxl.find("E7=DTCreatePointRelative(E1,508,254,0,{1},{})\n"
                           "E8=DTCreatePointRelative(E7,-127,127,0,{1},{})\n"
                           "E9=DTCreateArc(MZ,{\"1\" 0.5},\"no_axes\",E7,E8,E5,0,{1},{})\n"),
            std::string::npos)
      << offen.qxl;
  // A quarter circle (bulge tan 22.5 degrees) on the closing segment of a
  // closed polyline (10,0) -> (0,0): its middle lies above the chord.
  const Lauf zu = dxf(polyline(1, vertex("0", "0", nullptr) + vertex("10", "0", "0.41421356237")));
  EXPECT_EQ(zu.code, 0) << zu.protokoll;
  EXPECT_EQ(anzahl(zu.qxl, "=DTCreateLine("), 1u) << zu.qxl;
  EXPECT_EQ(anzahl(zu.qxl, "=DTCreateArc("), 1u) << zu.qxl;
  EXPECT_NE(zu.qxl.find("E4=DTCreatePointRelative(E2,-127,52.6"), std::string::npos) << zu.qxl;
}

TEST(CopdRun, PlaneListsItsMembersTwentyToALine) {
  // A closed curve of 45 points: 45 edges listed in lines of 20, 20 and 5.
  std::string p = "1,45";
  for (int i = 0; i < 45; ++i) p += "," + std::to_string(i) + ".," + std::to_string(i % 2 ? 10 : 0) + ".";
  const Lauf l = igesin(igestest::datei({Entity{106, 63, p + ";"}}));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 45u);
  const std::size_t a = l.qxl.find("=DTCreatePlane(Z0,{\"hatch_no\",false},{\n");
  ASSERT_NE(a, std::string::npos) << l.qxl;
  const std::size_t b = l.qxl.find('}', l.qxl.find('{', l.qxl.find("},{", a) + 2));
  const std::string liste = l.qxl.substr(a, b - a);
  std::vector<std::size_t> je_zeile;
  for (std::size_t z = liste.find('\n'); z != std::string::npos; z = liste.find('\n', z + 1)) {
    const std::size_t e = liste.find('\n', z + 1);
    je_zeile.push_back(anzahl(liste.substr(z, e == std::string::npos ? std::string::npos : e - z), " E"));
  }
  EXPECT_EQ(je_zeile, (std::vector<std::size_t>{20, 20, 5})) << liste;
}

TEST(CopdRun, SectionedAreaOfTwoContoursAndTwoLines) {
  // Exterior and one island as composite curves, two further lines: the two
  // lines become one hidden contour, the three contours one union.
  std::string t = igestest::datei({
      Entity{230, 0, "3,3,0.,0.,0.,1.,0.,3,5,7,9;"},  // DE 1
      Entity{102, 0, "2,11,13;"},                     // DE 3
      Entity{102, 0, "2,15,17;"},                     // DE 5
      Entity{110, 0, "0.,20.,0.,10.,20.,0.;"},        // DE 7
      Entity{110, 0, "10.,20.,0.,0.,20.,0.;"},        // DE 9
      Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},          // DE 11
      Entity{110, 0, "10.,0.,0.,0.,0.,0.;"},          // DE 13
      Entity{110, 0, "2.,2.,0.,4.,2.,0.;"},           // DE 15
      Entity{110, 0, "4.,2.,0.,2.,2.,0.;"},           // DE 17
  });
  for (int de = 3; de <= 17; de += 2) t = abhaengig(t, de);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 6u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateContourOfElements"), 3u) << l.qxl;
  // E9, E10 the composite curves' contours, E13 and E14 the two lines.
  EXPECT_NE(l.qxl.find("E15=DTCreateContourOfElements( Z0, { \nE13 E14 },1,{1},{})\n"
                       "E16=DTCreateContourUnion( Z0, { E9 E10 E15 },1,{1},{})\n"
                       "E17=DTCreatePlaneOfContour(Z0,{\"hatch_single\",false},E16,1,0,0,{1},{})\n"),
            std::string::npos)
      << l.qxl;
}

TEST(CopdRun, DependentAreaTakesItsParentsTransformation) {
  // Area A, moved by (100, 0), is bounded by area B, moved by (0, 50): when
  // B depends physically on A its closed curve lands at (100, 50), when only
  // logically at (0, 50).
  struct Fall {
    const char* status;
    const char* erster_punkt;
  };
  for (const Fall& f : {Fall{"00010000", "E2=DTCreatePointRelative(E1,100,50,0,{1},{})\n"},
                        Fall{"00020000", "E2=DTCreatePointSameX(E1,50,0,{1},{})\n"}}) {
    SCOPED_TRACE(f.status);
    std::string t = igestest::datei({
        Entity{230, 0, "3,3,0.,0.,0.,1.,0.,0;"},                   // DE 1: A
        Entity{230, 0, "5,3,0.,0.,0.,1.,0.,0;"},                   // DE 3: B
        Entity{106, 63, "1,3,0.,0.,0.,10.,0.,10.,10.;"},           // DE 5
        Entity{124, 0, "1.,0.,0.,100.,0.,1.,0.,0.,0.,0.,1.,0.;"},  // DE 7
        Entity{124, 0, "1.,0.,0.,0.,0.,1.,0.,50.,0.,0.,1.,0.;"},   // DE 9
    });
    t = inboundtest::de_feld(t, 3, 0, 9, f.status);
    t = abhaengig(t, 5);
    t = inboundtest::de_feld(t, 1, 0, 7, "7");
    t = inboundtest::de_feld(t, 3, 0, 7, "9");
    const Lauf l = igesin(t);
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_NE(l.qxl.find(f.erster_punkt), std::string::npos) << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 3u) << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreatePlaneOfContour("), 1u) << l.qxl;
  }
}

TEST(CopdRun, SampleDrawingsOfCopiousData) {
  TRELVIN_REQUIRE_SAMPLES();
  int geprueft = 0;
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "iges")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("106-", 0) != 0 && name.rfind("f106", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++geprueft;
    const Lauf l = igesin(drivertest::read_file(e.path()));
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_EQ(l.protokoll.find("Typ 106 "), std::string::npos);
  }
  EXPECT_GE(geprueft, 10);
}

}  // namespace
