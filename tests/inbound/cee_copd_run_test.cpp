// Copious data and sectioned areas of IGES files translated into points,
// lines, groups, contours and planes of the QXL file; point counts the file
// gets wrong, areas without boundary, and the sample drawings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
