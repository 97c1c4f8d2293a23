// Composite curves and groups of IGES files translated into contours and
// groups of the QXL file: members written first, contours joined and
// nested, the names of groups, members placed by the curve's own
// transformation, and broken files (no usable member, a group inside
// itself).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../driver/driver_test_util.h"
#include "../igesio/iges_fixture.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

using igestest::Entity;
using inboundtest::anzahl;
using inboundtest::Lauf;
using inboundtest::abhaengig;
using inboundtest::de_feld;

Lauf igesin(const std::string& text, const std::string& extra = "-plus") {
  return inboundtest::lauf("in.igs", text, "-igesin", "I_MESS 4\n", extra);
}

TEST(GruppeRun, CompositeCurvesBecomeContours) {
  // 1: composite curve of two lines and an arc; 2: of one inner composite
  // curve (1) and a line; 3: of a copious data entity only; 4: no members.
  std::string t = igestest::datei({Entity{102, 0, "3,3,5,7;"},               // DE 1
                                   Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},    // DE 3
                                   Entity{110, 0, "10.,0.,0.,10.,10.,0.;"},  // DE 5
                                   Entity{100, 0, "0.,10.,10.,10.,0.,0.,10.;"},  // DE 7
                                   Entity{102, 0, "2,1,11;"},                // DE 9
                                   Entity{110, 0, "0.,10.,0.,0.,0.,0.;"},    // DE 11
                                   Entity{102, 0, "1,15;"},                  // DE 13
                                   Entity{106, 1, "1,2,0.,0.,0.,5.,5.;"},    // DE 15
                                   Entity{102, 0, "0;"}});                   // DE 17
  for (int de : {3, 5, 7, 11, 15}) t = abhaengig(t, de);
  const Lauf l = igesin(t, "");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  // The three segments, then their contour; then the inner contour and the
  // line joined into a union.
  EXPECT_NE(l.qxl.find("E9=DTCreateContourOfElements( Z0, { \nE3 E5 E8 },0,{1},{})\n"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("E11=DTCreateContourOfElements( Z0, { \nE10 },0,{1},{})\n"
                       "E12=DTCreateContourUnion( Z0, { E9 E11 },0,{1},{})\n"),
            std::string::npos)
      << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 3u);
  EXPECT_NE(l.protokoll.find("(234)"), std::string::npos);
  EXPECT_NE(l.protokoll.find("(235)"), std::string::npos);
  EXPECT_NE(l.protokoll.find("(225)"), std::string::npos);  // copious data is no segment
}

TEST(GruppeRun, SegmentsArePlacedByTheCurvesOwnTransformation) {
  // A composite curve moved by (100, 0) holding a line from (0,0) to (10,0).
  std::string t = igestest::datei({Entity{124, 0, "1.,0.,0.,100.,0.,1.,0.,0.,0.,0.,1.,0.;"},
                                   Entity{102, 0, "1,5;"}, Entity{110, 0, "0.,0.,0.,10.,0.,0.;"}});
  t = de_feld(t, 3, 0, 7, "1");
  t = abhaengig(t, 5);
  const Lauf l = igesin(t, "");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("=DTCreatePointSameY(E1,100,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("DTCreateContourOfElements"), std::string::npos);
}

TEST(GruppeRun, GroupsAndTheirNames) {
  // 1: a group named by its point and name property (property first) with
  // two lines; 2: a group of one line and a point (default name).
  std::string t = igestest::datei({Entity{402, 7, "4,5,3,7,9;"},          // DE 1
                                   Entity{116, 0, "3.,4.,0.;"},            // DE 3
                                   Entity{406, 15, "1,5HA\"B\\C;"},        // DE 5
                                   Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},  // DE 7
                                   Entity{110, 0, "0.,5.,0.,10.,5.,0.;"},  // DE 9
                                   Entity{402, 1, "2,13,15;"},             // DE 11
                                   Entity{110, 0, "0.,9.,0.,10.,9.,0.;"},  // DE 13
                                   Entity{116, 0, "7.,7.,0.;"}});          // DE 15
  const Lauf plus = igesin(t);
  EXPECT_EQ(plus.code, 0) << plus.protokoll;
  EXPECT_EQ(qxltest::faults_text(plus.qxl), "");
  // The name of the file is quoted; the point and the property are the
  // group's data, not members.
  EXPECT_NE(plus.qxl.find("=DTCreateGroup (\"A\\\"B\\\\C\", {\nE"), std::string::npos) << plus.qxl;
  EXPECT_NE(plus.qxl.find("=DTCreateGroup (\"GRP.11\", {\nE"), std::string::npos) << plus.qxl;
  EXPECT_EQ(anzahl(plus.qxl, "=DTCreateGroup ("), 2u);
  EXPECT_EQ(anzahl(plus.qxl, "=DTCreateLine("), 3u);
  // Below PLUS every group gets its default name.
  const Lauf g1 = igesin(t, "");
  EXPECT_EQ(g1.code, 0) << g1.protokoll;
  EXPECT_NE(g1.qxl.find("=DTCreateGroup (\"GRP.1\", {"), std::string::npos) << g1.qxl;
  EXPECT_EQ(g1.qxl.find("A\\\"B"), std::string::npos);
}

TEST(GruppeRun, AGroupInsideItselfIsReportedAndNotFollowed) {
  // Group 1 holds a line and group 3, group 3 holds group 1; group 7 holds
  // itself.
  const std::string t = igestest::datei({Entity{402, 1, "2,5,3;"}, Entity{402, 1, "1,1;"},
                                         Entity{110, 0, "0.,0.,0.,10.,0.,0.;"}, Entity{402, 1, "1,7;"}});
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.protokoll.find("(7400)"), std::string::npos) << l.protokoll;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);
}

TEST(GruppeRun, DrawingWithViewsGetsOneGroupPerView) {
  TRELVIN_REQUIRE_SAMPLES();
  const Lauf l = igesin(drivertest::read_file(testsupport::samples_dir() / "iges" / "apdwg1.igs"));
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  // Every element of the clipped view lies outside its box: no group.
  for (const char* view : {"RIGHT", "TOP", "FRONT"})
    EXPECT_EQ(anzahl(l.qxl, std::string("=DTCreateGroup (\"") + view + "\", {"), 1u) << view;
  // Besides them only the dimensions, each the group of its plain elements.
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateGroup (") - anzahl(l.qxl, "=DTCreateGroup (\"MASS."), 3u);
}

}  // namespace
