// Points, lines, circles, arcs and flashes of IGES and DXF release 12
// drawings translated into QXL statements: a line moved by a matrix, a
// matrix chain that loops, a flash, and every sample drawing made of these
// kinds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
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

Lauf igesin(const std::string& name, const std::string& text, const std::string& richtung = "-igesin") {
  return inboundtest::lauf(name, text, richtung, "I_MESS 4\nDX_MESS 4\n");
}

// Sets the transformation field of the directory entry `de`.
std::string mit_matrix(std::string text, int de, int trmt) {
  char kennung[16];
  std::snprintf(kennung, sizeof kennung, "D%7d", de);
  const std::size_t pos = text.find(kennung);
  if (pos == std::string::npos) return text;
  char feld[16];
  std::snprintf(feld, sizeof feld, "%8d", trmt);
  return text.replace(pos - 72 + 48, 8, feld);
}
// Sets the form of the directory entry `de`.
std::string mit_form(std::string text, int de, int form) {
  char kennung[16];
  std::snprintf(kennung, sizeof kennung, "D%7d", de + 1);
  const std::size_t pos = text.find(kennung);
  if (pos == std::string::npos) return text;
  char feld[16];
  std::snprintf(feld, sizeof feld, "%8d", form);
  return text.replace(pos - 72 + 32, 8, feld);
}

TEST(SimpleRun, MatrixFlashAndLoopingChain) {
  // 1 shift (10, 20) pointing to 2, 2 shift (1, 0) pointing back to 1; a
  // line under 1, a flash of form 1 at (10, 20) size 5, a point, an arc.
  std::string t = igestest::datei({Entity{124, 0, "1.,0.,0.,10.,0.,1.,0.,20.,0.,0.,1.,0.;"},
                                   Entity{124, 0, "1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.;"},
                                   Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},
                                   Entity{125, 1, "10.,20.,5.,0.,0.,0;"},
                                   Entity{116, 0, "3.,4.,0.;"},
                                   Entity{100, 0, "0.,0.,0.,10.,0.,0.,10.;"}});
  t = mit_matrix(t, 1, 3);
  t = mit_matrix(t, 3, 1);
  t = mit_matrix(t, 5, 1);
  t = mit_form(t, 7, 1);
  const Lauf l = igesin("chain.igs", t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.protokoll.find("(448)"), std::string::npos);  // the loop is reported and cut
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateCircle("), 1u);
  EXPECT_NE(l.qxl.find(",5,0,{1},{})\n"), std::string::npos) << l.qxl;  // the flash's radius
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateArc("), 1u);
  EXPECT_NE(l.qxl.find("=DTCreatePointRelative(E1,3,4,"), std::string::npos);
  EXPECT_EQ(l.protokoll.find("(791)"), std::string::npos);
}

// Entity types of an IGES file's directory entries.
std::multiset<int> typen(const fs::path& p) {
  std::multiset<int> out;
  const std::string text = drivertest::read_file(p);
  std::size_t pos = 0;
  bool erste = true;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string z = text.substr(pos, end - pos);
    pos = end + 1;
    if (z.size() < 73 || z[72] != 'D') continue;
    if (erste) out.insert(std::atoi(z.substr(0, 8).c_str()));
    erste = !erste;
  }
  return out;
}

TEST(SimpleRun, SampleDrawingsOfPointsLinesAndArcs) {
  TRELVIN_REQUIRE_SAMPLES();
  const std::set<int> erlaubt = {100, 110, 116, 124, 125, 108, 314, 404, 406, 410};
  int geprueft = 0;
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "iges")) {
    if (!e.is_regular_file()) continue;
    const std::multiset<int> t = typen(e.path());
    bool nur = !t.empty();
    for (int x : t) nur = nur && erlaubt.count(x);
    if (!nur || t.count(404)) continue;  // drawings with views are converted per view
    SCOPED_TRACE(e.path().filename().string());
    ++geprueft;
    const Lauf l = igesin("in.igs", drivertest::read_file(e.path()));
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine(") + anzahl(l.protokoll, "(640)") + anzahl(l.protokoll, "(641)"),
              t.count(110));
    EXPECT_EQ(anzahl(l.qxl, "=DTCreateArc(") + anzahl(l.qxl, "=DTCreateCircle(") + anzahl(l.protokoll, "(630)"),
              t.count(100));
    EXPECT_EQ(l.protokoll.find("(791)"), std::string::npos);
  }
  EXPECT_GE(geprueft, 2);
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "dxf" / "r12")) {
    SCOPED_TRACE(e.path().filename().string());
    const Lauf l = igesin("in.dxf", drivertest::read_file(e.path()), "-dxf12in");
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    for (const char* typ : {"Typ 110 ", "Typ 100 ", "Typ 116 "}) EXPECT_EQ(l.protokoll.find(typ), std::string::npos);
  }
}

}  // namespace
