// Leaders and linear dimensions of IGES files translated into QXL: the
// arrowhead shapes, dimensions written as dimension elements (I_MASS true)
// or as groups of their plain elements (the default), chain members,
// associative dimensions, and broken dimension records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "../driver/driver_test_util.h"
#include "../igesio/iges_fixture.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

using igestest::Entity;
using inboundtest::abhaengig;
using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf igesin(const std::string& text, const std::string& config = "") {
  return inboundtest::lauf("in.igs", text, "-igesin", "I_MESS 4\n" + config, "-plus");
}

// Coordinates of the point elements of a QXL file (points written relative
// to the origin or to each other by plain differences).
std::map<std::string, std::pair<double, double>> punkte(const std::string& qxl) {
  std::map<std::string, std::pair<double, double>> p;
  static const std::regex re(R"((E\d+)=DTCreatePoint(\w+)\(([^)]*)\))");
  for (auto it = std::sregex_iterator(qxl.begin(), qxl.end(), re); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1], art = (*it)[2], args = (*it)[3];
    if (art == "Origin") {
      p[name] = {0, 0};
      continue;
    }
    char basis[32] = {};
    double a = 0, b = 0;
    if (std::sscanf(args.c_str(), "%31[^,],%lf,%lf", basis, &a, &b) < 2 || !p.count(basis)) continue;
    const auto [x, y] = p[basis];
    if (art == "Relative") p[name] = {x + a, y + b};
    if (art == "SameX") p[name] = {x, y + a};
    if (art == "SameY") p[name] = {x + a, y};
  }
  return p;
}

// The lines of a QXL file as sorted pairs of rounded end points.
using Strecke = std::pair<std::pair<double, double>, std::pair<double, double>>;
std::set<Strecke> linien(const std::string& qxl) {
  const auto p = punkte(qxl);
  std::set<Strecke> out;
  static const std::regex re(R"(=DTCreateLine\(Z0,\{[^}]*\},(E\d+),(E\d+),)");
  auto rund = [](std::pair<double, double> q) {
    return std::make_pair(std::round(q.first * 1000) / 1000, std::round(q.second * 1000) / 1000);
  };
  for (auto it = std::sregex_iterator(qxl.begin(), qxl.end(), re); it != std::sregex_iterator(); ++it) {
    auto a = rund(p.at((*it)[1])), b = rund(p.at((*it)[2]));
    if (b < a) std::swap(a, b);
    out.insert({a, b});
  }
  return out;
}

Strecke s(double x1, double y1, double x2, double y2) {
  std::pair<double, double> a{x1, y1}, b{x2, y2};
  if (b < a) std::swap(a, b);
  return {a, b};
}

TEST(MassRun, LeaderArrowheadsByForm) {
  // Tip (0,0), one tail point (10,0); the path line is always drawn.
  struct Fall {
    int form;
    const char* sizes;  // A,B
    std::set<Strecke> lines;
    int circles;
  };
  const Strecke pfad = s(0, 0, 10, 0);
  const Fall faelle[] = {
      {1, "3.,1.", {pfad, s(0, 0, 3, 0.5), s(0, 0, 3, -0.5)}, 0},
      {2, "3.,1.", {pfad, s(0, 0, 3, 0.5), s(0, 0, 3, -0.5), s(3, 0.5, 3, -0.5)}, 0},
      {4, "3.,1.", {pfad}, 0},
      {5, "2.,1.", {pfad}, 1},
      {7, "4.,2.", {pfad, s(-2, 1, 2, 1), s(2, 1, 2, -1), s(2, -1, -2, -1), s(-2, -1, -2, 1)}, 0},
      {9, "4.,2.", {pfad, s(-2, -1, 2, 1)}, 0},
      {10, "2.,1.", {pfad}, 2},
  };
  for (const Fall& f : faelle) {
    const std::string t =
        igestest::datei({Entity{214, f.form, std::string("1,") + f.sizes + ",0.,0.,0.,10.,0.;"}});
    const Lauf l = igesin(t);
    EXPECT_EQ(l.code, 0) << f.form << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "") << f.form;
    EXPECT_EQ(linien(l.qxl), f.lines) << "form " << f.form << "\n" << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateCircle(") + anzahl(l.qxl, "=DTCreateArc"), static_cast<std::size_t>(f.circles))
        << "form " << f.form << "\n" << l.qxl;
  }
}

TEST(MassRun, BrokenLeaderRecordsFailWithoutOutput) {
  // No tail point; the record ends after X1 of two tail points; the last Y
  // may be missing.
  const std::string t = igestest::datei({Entity{214, 1, "0,3.,1.,0.,0.,0.;"},
                                         Entity{214, 1, "2,3.,1.,0.,0.,0.,10.;"},
                                         Entity{214, 1, "2,3.,1.,0.,50.,50.,60.,50.,60.;"}});
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  // Only the third leader: two arrow lines, its path to (60,50), then to (60,0).
  EXPECT_EQ(linien(l.qxl).count(s(60, 50, 60, 0)), 1u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 4u) << l.qxl;
}

// A dimension from (0,0) to (100,0), its line at y = 10 between the
// arrowheads of two leaders, witness lines of three points each and the
// note `note`.
std::string linear_dimension(const std::string& note = "1,3,9.,3.5,1,0.,0.,0,0,45.5,11.,0.,3H100;") {
  std::string t = igestest::datei({Entity{216, 0, "3,5,7,9,11;"},                          // DE 1
                                   Entity{212, 0, note},                                    // DE 3
                                   Entity{214, 1, "1,3.,1.,0.,0.,10.,45.,10.;"},            // DE 5
                                   Entity{214, 1, "1,3.,1.,0.,100.,10.,55.,10.;"},          // DE 7
                                   Entity{106, 40, "1,3,0.,0.,2.,0.,10.,0.,12.;"},          // DE 9
                                   Entity{106, 40, "1,3,0.,100.,2.,100.,10.,100.,12.;"}});  // DE 11
  for (int de : {3, 5, 7, 9, 11}) t = abhaengig(t, de);
  return t;
}

TEST(MassRun, LinearDimensionIsOneDimensionElement) {
  const Lauf l = igesin(linear_dimension(), "I_MASS true\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("E4=DTCreateLinearDimension(\"pointpointhor\",{ { \"digits\", 0 } },"
                       "{\"100\",\"\",\"\",{\"\",3.5,0.0,0,1},{0,0}},{\"\",\"\",\"\",\"\"},{0,10},0.0,{0}, E2, E3,0,0,"),
            std::string::npos)
      << l.qxl;
  // The dimensioned points are the far ends of the witness lines.
  const auto p = punkte(l.qxl);
  EXPECT_EQ(p.at("E2"), std::make_pair(0.0, 2.0));
  EXPECT_EQ(p.at("E3"), std::make_pair(100.0, 2.0));
  // Note, leaders and witness lines are parts of the dimension, not
  // elements of their own.
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 0u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateText"), 0u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateGroup ("), 0u);
}

TEST(MassRun, DimensionIsAGroupOfItsElementsByDefault) {
  const Lauf l = igesin(linear_dimension());
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "DTCreateLinearDimension"), 0u);
  // Note, two leaders of three lines each, two witness lines of two.
  const std::size_t g = l.qxl.find("=DTCreateGroup (\"MASS.1\", {");
  ASSERT_NE(g, std::string::npos) << l.qxl;
  const std::string glieder = l.qxl.substr(g, l.qxl.find('}', g) - g);
  EXPECT_EQ(anzahl(glieder, " E") + anzahl(glieder, "\nE"), 11u) << glieder;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 10u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateText"), 1u);
}

TEST(MassRun, DimensionWithoutLeadersFallsBackToItsGroup) {
  // A note and a line, which the dimension writer does not use: both stay
  // members of the group written in its place.
  std::string t = igestest::datei({Entity{216, 0, "3,0,0,5,0;"},
                                   Entity{212, 0, "1,3,9.,3.5,1,0.,0.,0,0,45.5,11.,0.,3H100;"},
                                   Entity{110, 0, "0.,0.,0.,0.,10.,0.;"}});
  t = abhaengig(abhaengig(t, 3), 5);
  const Lauf l = igesin(t, "I_MASS true\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "DTCreateLinearDimension"), 0u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u) << l.qxl;
  EXPECT_NE(l.qxl.find("=DTCreateGroup (\"MASS.1\", {\nE3 E5 }"), std::string::npos) << l.qxl;
}

TEST(MassRun, KindsByTheArrowheads) {
  // The same dimension turned: vertical, and aligned at 45 degrees.
  struct Fall {
    const char* h1;
    const char* h2;
    const char* w1;
    const char* w2;
    const char* expect;
  };
  const Fall faelle[] = {
      {"10.,0.,10.,45.", "10.,100.,10.,55.", "2.,0.,10.,0.,12.,0.", "2.,100.,10.,100.,12.,100.",
       "(\"pointpointvert\""},
      {"0.,10.,40.,50.", "100.,110.,60.,70.", "7.,3.,0.,10.,-2.,12.", "107.,103.,100.,110.,98.,112.", "(\"plc1plc2\""},
  };
  for (const Fall& f : faelle) {
    std::string t = igestest::datei(
        {Entity{216, 0, "3,5,7,9,11;"}, Entity{212, 0, "1,3,9.,3.5,1,0.,0.,0,0,20.,40.,0.,3H100;"},
         Entity{214, 1, std::string("1,3.,1.,0.,") + f.h1 + ";"}, Entity{214, 1, std::string("1,3.,1.,0.,") + f.h2 + ";"},
         Entity{106, 40, std::string("1,3,0.,") + f.w1 + ";"}, Entity{106, 40, std::string("1,3,0.,") + f.w2 + ";"}});
    for (int de : {3, 5, 7, 9, 11}) t = abhaengig(t, de);
    const Lauf l = igesin(t, "I_MASS true\n");
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_NE(l.qxl.find(std::string("=DTCreateLinearDimension") + f.expect), std::string::npos) << l.qxl;
  }
}

TEST(MassRun, ChainMember) {
  // The text stands across the dimension line next to the second arrowhead:
  // the leaders change places and the chain statements are written.
  const Lauf l = igesin(linear_dimension("1,3,9.,3.5,1,0.,1.5707963,0,0,97.,12.,0.,3H100;"), "I_MASS true\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "DTCreateLinearDimension"), 0u);
  // Direction of the line through the arrowheads as they came; the
  // direction point 6 beyond the (new) first arrowhead (100,10).
  EXPECT_NE(l.qxl.find(" = angle_absolute ( 0 )\n"), std::string::npos) << l.qxl;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(l.qxl, m,
                                std::regex(R"( = measure_chain \( \{[^}]*\} \}, " ", E0, "", 3.5, E0, (E\d+), (E\d+), E\d+, (E\d+) \))")))
      << l.qxl;
  const auto p = punkte(l.qxl);
  EXPECT_EQ(p.at(m[2]), std::make_pair(106.0, 10.0));
  EXPECT_EQ(p.at(m[3]), std::make_pair(100.0, 2.0));  // first point: on the new first leader's side
  EXPECT_EQ(p.at(m[1]), std::make_pair(0.0, 2.0));
}

TEST(MassRun, AssociativeDimensionOfTwoPointsKeepsTheirElements) {
  // 402 form 13: the dimension first, then the two points it measures.
  std::string t = igestest::datei({Entity{402, 13, "1,2,3,15,17;"},
                                   Entity{216, 0, "5,7,9,11,13;"},
                                   Entity{212, 0, "1,3,9.,3.5,1,0.,0.,0,0,45.5,11.,0.,3H100;"},
                                   Entity{214, 1, "1,3.,1.,0.,0.,10.,45.,10.;"},
                                   Entity{214, 1, "1,3.,1.,0.,100.,10.,55.,10.;"},
                                   Entity{106, 40, "1,3,0.,0.,2.,0.,10.,0.,12.;"},
                                   Entity{106, 40, "1,3,0.,100.,2.,100.,10.,100.,12.;"},
                                   Entity{116, 0, "0.,0.,0.;"},
                                   Entity{116, 0, "100.,0.,0.;"}});
  for (int de : {5, 7, 9, 11, 13}) t = abhaengig(t, de);
  const Lauf l = igesin(t, "I_MASS true\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  const auto p = punkte(l.qxl);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(l.qxl, m, std::regex(R"(=DTCreateLinearDimension\("pointpointhor".*, (E\d+), (E\d+),0,)")))
      << l.qxl;
  EXPECT_EQ(p.at(m[1]), std::make_pair(0.0, 0.0));
  EXPECT_EQ(p.at(m[2]), std::make_pair(100.0, 0.0));
  EXPECT_EQ(anzahl(l.qxl, "DTCreateLinearDimension"), 1u);
}

TEST(MassRun, SampleDimensionsTranslateIntoWellFormedFiles) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* name : {"cals1.igs", "apdwg1.igs", "apfiga2.igs", "106-040.igs"}) {
    const auto pfad = testsupport::samples_dir() / "iges" / name;
    if (!std::filesystem::exists(pfad)) continue;
    for (const char* art : {"I_MASS true\n", ""}) {
      const Lauf l = igesin(drivertest::read_file(pfad), art);
      EXPECT_EQ(l.code, 0) << name << art << l.protokoll.substr(0, 2000);
      EXPECT_EQ(qxltest::faults_text(l.qxl), "") << name << art;
    }
  }
}

}  // namespace
