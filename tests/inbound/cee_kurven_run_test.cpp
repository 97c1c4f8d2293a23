// Conic arcs, parametric splines and rational B-splines of IGES drawings
// translated into QXL statements: how each conic is classified, the
// polyline that stands in for a spline, records that end early or carry
// counts that cannot be used, and the sample drawings of these kinds.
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
using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf igesin(const std::string& text, const std::string& config = "") {
  return inboundtest::lauf("in.igs", text, "-igesin", "I_MESS 4\n" + config);
}

// How often message n is reported in the protocol.
std::size_t gemeldet(const Lauf& l, int n) { return anzahl(l.protokoll, "(" + std::to_string(n) + ")"); }

TEST(KurvenRun, ConicsByTheirCoefficients) {
  const Lauf l = igesin(igestest::datei({
      // x^2 + y^2 = 4 given with F > 0: stored negated, a closed ellipse.
      Entity{104, 1, "-1.,0.,-1.,0.,0.,4.,0.,2.,0.,2.,0.;"},
      // Through the origin with det 0: a line from start to end.
      Entity{104, 0, "1.,0.,1.,0.,0.,0.,0.,1.,0.,2.,0.;"},
      // Record ends after X2: Y2 is 0; an arc from (0, 5) to (5, 0).
      Entity{104, 1, "1.,0.,1.,0.,0.,-25.,0.,0.,5.,5.;"},
      // x^2 + y^2 = -1: no real curve (470), the row fails.
      Entity{104, 1, "1.,0.,1.,0.,0.,1.,0.,1.,0.,1.,0.;"},
      // Hyperbola x^2 - y^2 = 1 over its vertex; parabola y^2 = x.
      Entity{104, 3, "1.,0.,-1.,0.,0.,-1.,0.,1.5430806348,-1.1752011936,1.5430806348,1.1752011936;"},
      Entity{104, 2, "0.,0.,1.,-1.,0.,0.,0.,0.25,-0.5,0.25,0.5;"},
      // The coefficients end before F: the fetch fails.
      Entity{104, 1, "1.,0.,1.,0.,0.;"},
  }));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateEllipse("), 1u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateEllipseArc("), 1u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateSpline("), 13u);  // 12 hyperbola segments, one parabola segment
  EXPECT_EQ(gemeldet(l, 470), 1u);
  EXPECT_EQ(gemeldet(l, 475), 0u);
  EXPECT_EQ(gemeldet(l, 7422), 1u) << l.protokoll;
  EXPECT_EQ(l.protokoll.find("Typ 104 "), std::string::npos);
}

// A spline of two linear segments: (0, 0) to (2, 0) and on to (12.5, 0).
std::string zwei_segmente(const std::string& ndim, const std::string& az2) {
  return "1,0," + ndim + ",2,0.,1.,2.,0.,2.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,2.,10.5,0.,0.,0.,0.,0.,0.," + az2 +
         ",0.,0.,0.,12.5,10.5,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.;";
}

TEST(KurvenRun, ParametricSplinesAsSplinesOrLines) {
  const std::string datei = igestest::datei({
      Entity{112, 0, zwei_segmente("2", "0.")},
      Entity{112, 0, zwei_segmente("3", "0.")},  // z coefficients all 0: read, 940 reported
      Entity{112, 0, zwei_segmente("2", "1.")},  // a segment starting at z 1: fails
      Entity{112, 0, "1,0,2,0,0.;"},             // no segment
      Entity{112, 0, "1,0,2,999999999,0.,1.;"},  // more segments than the record holds
  });
  const Lauf an = igesin(datei);
  EXPECT_EQ(an.code, 0) << an.protokoll;
  EXPECT_EQ(qxltest::faults_text(an.qxl), "");
  EXPECT_EQ(anzahl(an.qxl, "=DTCreateSpline(Z0,{\"1\" 0.0001},\"nonper_urbs\",1, {"), 2u) << an.qxl;
  EXPECT_EQ(anzahl(an.qxl, "=DTCreateLine("), 0u);
  EXPECT_EQ(gemeldet(an, 940), 2u);
  EXPECT_EQ(gemeldet(an, 7421), 2u);
  EXPECT_EQ(gemeldet(an, 496), 0u);

  // Splines off: every spline that was read becomes lines, 6 for the chord
  // of 2 and 11 for the chord of 10.5; warning 496 once per spline.
  const Lauf aus = igesin(datei, "I_SPLI false\n");
  EXPECT_EQ(aus.code, 0) << aus.protokoll;
  EXPECT_EQ(qxltest::faults_text(aus.qxl), "");
  EXPECT_EQ(anzahl(aus.qxl, "=DTCreateSpline("), 0u);
  EXPECT_EQ(anzahl(aus.qxl, "=DTCreateLine("), 2u * 17u) << aus.qxl;
  EXPECT_EQ(gemeldet(aus, 496), 2u);
}

TEST(KurvenRun, RationalBSplines) {
  const std::string kopf = "3,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,2.,0.,3.,2.,0.,4.,0.,0.,0.,1.";
  const Lauf l = igesin(igestest::datei({
      Entity{126, 0, kopf + ",0.,0.,1.;"},
      Entity{126, 0, kopf + ",0.,0.;"},  // ends before ZNORM (7422)
      Entity{126, 0, "-1,3,0,0,1,0,0.;"},
      Entity{126, 0, "3,0,0,0,1,0,0.;"},  // degree 0
  }));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateSpline(Z0,{\"1\" 0.0001},\"nonper_urbs\",3, { E"), 1u) << l.qxl;
  EXPECT_EQ(gemeldet(l, 7421), 2u);
  EXPECT_EQ(gemeldet(l, 7422), 1u);
  EXPECT_EQ(l.protokoll.find("Typ 126 "), std::string::npos);
}

TEST(KurvenRun, SampleDrawingsOfConicsAndSplines) {
  TRELVIN_REQUIRE_SAMPLES();
  int geprueft = 0;
  for (const char* name : {"104-001", "104-002", "104-003", "112-000", "126-000", "126-001", "126-002", "126-003",
                           "126-004", "126-005", "f104x", "f112x", "f112px", "f126x"}) {
    const fs::path p = testsupport::samples_dir() / "iges" / (std::string(name) + ".igs");
    if (!fs::exists(p)) continue;
    SCOPED_TRACE(name);
    ++geprueft;
    const Lauf l = igesin(drivertest::read_file(p));
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    for (const char* typ : {"Typ 104 ", "Typ 112 ", "Typ 126 "}) EXPECT_EQ(l.protokoll.find(typ), std::string::npos);
    if (name[0] == '1' && std::string(name) != "104-002") {
      EXPECT_NE(l.qxl.find("=DTCreate"), std::string::npos);
    }
  }
  EXPECT_GE(geprueft, 8);
}

}  // namespace
