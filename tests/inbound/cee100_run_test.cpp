// The inbound road to its end: IGES and DXF release 12 files translated
// into QXL files that are complete and well-formed, view by view with the
// statistics of each view, statistics-only runs, and a QXL file that cannot
// be written.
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

using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf lauf(const fs::path& eingabe, const std::string& richtung, const std::string& config,
          const std::string& extra = "", const std::string& ziel = "out.qxl") {
  return inboundtest::lauf("in" + eingabe.extension().string(), drivertest::read_file(eingabe), richtung, config,
                           extra, ziel);
}

// The end of a full run's QXL file.
const char* const SCHLUSS =
    "edit(top,,\"active\",)\n"
    "if program.mode != \"batch\" then view_full() end\n"
    "if valid(IGES_UNIT)then drawing_inch_mm(IGES_UNIT) end\n"
    "DTRestoreSystemDefaults()\n"
    "show_status_percent (100)\n"
    "prompt (\" \")\n";

bool endet_mit_schluss(const std::string& qxl) {
  const std::string s = SCHLUSS;
  return qxl.size() >= s.size() && qxl.compare(qxl.size() - s.size(), s.size(), s) == 0;
}

TEST(InboundRun, OneDrawingWithTwoViews) {
  using igestest::Entity;
  const auto dir = testsupport::scratch_dir("cee100_views_src");
  // Views 1 (scale 1) and 2 (scale 2, at 100, 50 in the drawing), a line
  // and a point visible in both.
  igestest::schreibe(dir / "views.igs",
                     igestest::datei({Entity{410, 0, "1,1.,0,0,0,0,0,0;"}, Entity{410, 0, "2,2.,0,0,0,0,0,0;"},
                                      Entity{404, 0, "2,1,0.,0.,3,100.,50.,0;"}, Entity{110, 0, "0.,0.,0.,10.,0.,0.;"},
                                      Entity{116, 0, "5.,5.,0.;"}}));
  const Lauf l = lauf(dir / "views.igs", "-igesin", "I_MESS 4\nIGES_VIEW ja\n");
  fs::remove_all(dir);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_TRUE(l.qxl.rfind("/* created by ", 0) == 0);
  EXPECT_TRUE(endet_mit_schluss(l.qxl)) << l.qxl;
  // Each view ends with the group of its elements, named after it. The
  // second view is written in a world of its scale at its origin, its
  // points its own, not those of the first view; its group comes before
  // the old world returns.
  EXPECT_NE(l.qxl.find("E5=DTCreateGroup (\"VIEW.1\", {\nE3 E4 },0,{1},{})\n"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("W0=C0\nPOS0=E1\nE6=DTCreatePointRelative(E1,100,50,0,{0},{})\n"
                       "C0=DTCreateWorldFirstRota(E6,0.0,2)\nE1=DTCreatePointOrigin(C0,\"\")\n"
                       "E7=DTCreatePointSameY(E1,10,0,{1},{})\nE8=DTCreateLine("),
            std::string::npos)
      << l.qxl;
  EXPECT_NE(l.qxl.find("E10=DTCreateGroup (\"VIEW.2\", {\nE8 E9 },0,{1},{})\nshow_status_percent (60)\n"
                       "C0=DTSetWorld(W0)\nE1=POS0\n"),
            std::string::npos);
  // Statistics per view, and each entity converted once per view.
  const std::size_t v1 = l.protokoll.find("VIEW.1"), v2 = l.protokoll.find("VIEW.2");
  EXPECT_NE(v1, std::string::npos);
  EXPECT_NE(v2, std::string::npos);
  EXPECT_LT(v1, v2);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 2u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreatePointRelative(E1,5,5,"), 2u);
}

TEST(InboundRun, SamplesEndWithACompleteFile) {
  TRELVIN_REQUIRE_SAMPLES();
  std::vector<std::pair<fs::path, std::string>> dateien;
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "iges"))
    if (e.is_regular_file()) dateien.emplace_back(e.path(), "-igesin");
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "dxf" / "r12"))
    if (e.is_regular_file()) dateien.emplace_back(e.path(), "-dxf12in");
  ASSERT_GT(dateien.size(), 10u);
  for (const auto& [datei, richtung] : dateien) {
    SCOPED_TRACE(datei.filename().string());
    // Statistics only: the header, no closing, the type table.
    const Lauf s = lauf(datei, richtung, "I_MESS 4\nDX_MESS 4\n", "-stat");
    EXPECT_EQ(s.code, 0);
    EXPECT_NE(s.protokoll.find("Elementtabelle"), std::string::npos);
    EXPECT_EQ(qxltest::faults_text(s.qxl), "");
    EXPECT_EQ(s.qxl.find("DTRestoreSystemDefaults"), std::string::npos);
    // A full run: the whole frame, well-formed.
    const Lauf f = lauf(datei, richtung, "I_MESS 4\nDX_MESS 4\n");
    EXPECT_EQ(f.code, 0);
    EXPECT_EQ(qxltest::faults_text(f.qxl), "");
    EXPECT_TRUE(endet_mit_schluss(f.qxl));
  }
}

TEST(InboundRun, Release12ModelWithoutViewportsIsConverted) {
  TRELVIN_REQUIRE_SAMPLES();
  // The TABLES section makes a drawing row without views: every model
  // entity still reaches the writers instead of being ignored as outside
  // every view.
  const Lauf l = lauf(testsupport::samples_dir() / "dxf" / "r12" / "ldwg_r11_entities-2d.dxf", "-dxf12in",
                      "DX_MESS 4\n");
  EXPECT_EQ(l.code, 0);
  EXPECT_GT(anzahl(l.qxl, "=DTCreateLine("), 3u);
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
}

TEST(InboundRun, QxlFileThatCannotBeWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  using igestest::Entity;
  const auto dir = testsupport::scratch_dir("cee100_full_src");
  igestest::schreibe(dir / "line.igs", igestest::datei({Entity{110, 0, "0.,0.,0.,10.,0.,0.;"}}));
  const Lauf l = lauf(dir / "line.igs", "-igesin", "I_MESS 4\n", "", "/dev/full");
  fs::remove_all(dir);
  EXPECT_EQ(l.code, 36);
  EXPECT_NE(l.protokoll.find("(1031)"), std::string::npos);
}

}  // namespace
