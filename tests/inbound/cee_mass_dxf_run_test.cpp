// Dimensions of DXF and DWG drawings translated into QXL: the value text
// that a release 12 dimension keeps in a block it inserts, the arms of a
// two-line angular dimension whose line ends at the vertex, and the values
// of every dimension of the public sample drawings checked against ezdxf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../driver/driver_test_util.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using inboundtest::anzahl;
using inboundtest::Lauf;

std::string g(std::initializer_list<std::pair<int, std::string>> groups) {
  std::string s;
  for (const auto& [c, v] : groups) s += std::to_string(c) + "\n" + v + "\n";
  return s;
}

// The line of the first statement that holds `start`, empty without one.
std::string statement(const std::string& qxl, const std::string& start) {
  const std::size_t from = qxl.find(start);
  if (from == std::string::npos) return {};
  return qxl.substr(from, qxl.find('\n', from) - from);
}

// A horizontal dimension of 100 whose block *D1 holds its lines and, in a
// block *U1 that it inserts at (40, 5), its value text.
std::string nested_value_drawing() {
  return "0\nSECTION\n2\nBLOCKS\n" +
         g({{0, "BLOCK"}, {8, "0"}, {2, "*U1"}, {70, "1"}, {10, "0"}, {20, "0"}, {0, "TEXT"}, {8, "0"}, {10, "0"},
            {20, "0"}, {40, "2.5"}, {1, "1504,68"}, {0, "ENDBLK"}, {8, "0"},
            {0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"},
            {20, "20"}, {11, "100"}, {21, "20"}, {0, "INSERT"}, {8, "0"}, {2, "*U1"}, {10, "40"}, {20, "22"},
            {0, "ENDBLK"}, {8, "0"}}) +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         g({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {10, "0"}, {20, "20"}, {11, "50"}, {21, "22"}, {70, "32"},
            {13, "0"}, {23, "0"}, {14, "100"}, {24, "0"}, {50, "0"}}) +
         "0\nENDSEC\n0\nEOF\n";
}

TEST(MassDxfRun, ValueTextInABlockTheDimensionInserts) {
  for (const char* richtung : {"-dxf12in", "-dxfin"}) {
    SCOPED_TRACE(richtung);
    const Lauf l = inboundtest::lauf("nested.dxf", nested_value_drawing(), richtung, "TR_MASS true\nTR_MESS 4\n");
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    const std::string dim = statement(l.qxl, "=DTCreateLinearDimension(\"pointpointhor\",");
    EXPECT_NE(dim.find(", {\"1504,68\",\"\",\"\","), std::string::npos) << l.qxl;
  }
}

TEST(MassDxfRun, TwoLineAngularWhoseLineEndsAtTheVertex) {
  // Lines (13) (0,10) to (14) (0,5) and (15) (0,0) to (10) (10,0): point 15
  // is the vertex, the statement's second arm point is point 10.
  const std::string drawing = "0\nSECTION\n2\nENTITIES\n" +
                              g({{0, "DIMENSION"}, {8, "0"}, {70, "2"}, {1, "90"}, {10, "10"}, {20, "0"}, {13, "0"},
                                 {23, "10"}, {14, "0"}, {24, "5"}, {15, "0"}, {25, "0"}, {16, "5"}, {26, "5"}}) +
                              "0\nENDSEC\n0\nEOF\n";
  const Lauf l = inboundtest::lauf("angular.dxf", drawing, "-dxf12in", "TR_MASS true\nTR_MESS 4\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  // The arm list {vertex,first,second}: three different points.
  const std::string dim = statement(l.qxl, "=DTCreateAngularDimension(");
  const std::size_t from = dim.find(",{E"), to = dim.find('}', from);
  ASSERT_NE(to, std::string::npos) << l.qxl;
  std::vector<std::string> arms;
  std::stringstream list(dim.substr(from + 2, to - from - 2));
  for (std::string e; std::getline(list, e, ',');) arms.push_back(e);
  ASSERT_EQ(arms.size(), 3u) << dim;
  EXPECT_NE(arms[0], arms[1]) << dim;
  EXPECT_NE(arms[0], arms[2]) << dim;
  EXPECT_NE(arms[1], arms[2]) << dim;
}

// Every dimension of the sample drawings through -dxf12in, -dxfin and
// -dwgin: a dimension statement with the text of the dimension's block as
// its value, or a group of its elements.
TEST(MassDxfRun, SampleDrawingsKeepTheirDimensionValues) {
  TRELVIN_REQUIRE_SAMPLES();
  const fs::path samples = testsupport::samples_dir();
  const fs::path later = samples / "dxf" / "later";
  struct Fall {
    fs::path input;
    const char* richtung;
    fs::path reference;
  };
  std::vector<Fall> faelle;
  for (const char* dir : {"r12", "later"})
    for (const auto& e : fs::directory_iterator(samples / "dxf" / dir)) {
      if (e.path().extension() != ".dxf") continue;
      if (std::string(dir) == "r12") faelle.push_back({e.path(), "-dxf12in", e.path()});
      faelle.push_back({e.path(), "-dxfin", e.path()});
    }
  // The DWG files whose DXF twin lies beside the samples.
  faelle.push_back({samples / "dwg" / "2000" / "acs_sample.dwg", "-dwgin", later / "acs_sample_AC1015.dxf"});
  faelle.push_back({samples / "dwg" / "2004" / "acs_sample.dwg", "-dwgin", later / "acs_sample_AC1018.dxf"});
  faelle.push_back({samples / "dwg" / "2010" / "acs_sample.dwg", "-dwgin", later / "acs_sample_AC1024.dxf"});
  faelle.push_back({samples / "dwg" / "2018" / "acs_sample.dwg", "-dwgin", later / "acs_sample_AC1032.dxf"});
  faelle.push_back(
      {samples / "dwg" / "2000" / "ldwg_entities-2d.dwg", "-dwgin", later / "ldwg_2000_entities-2d.dxf"});
  const fs::path dir = testsupport::scratch_dir("mass_dxf_samples");
  drivertest::write_file(dir / "run.cfg", "TR_TEMP ./\nTR_MASS true\n");
  std::string paare;
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    const Fall& f = faelle[i];
    if (!fs::exists(f.input) || !fs::exists(f.reference)) continue;
    const fs::path qxl = dir / ("out" + std::to_string(i) + ".qxl");
    const auto r = drivertest::run("cd '" + dir.string() + "' && timeout 120 " + drivertest::trelvin() +
                                   " -lang english " + f.richtung + " '" + f.input.string() + "' '" + qxl.string() +
                                   "' run.cfg");
    if (r.code == 38) continue;  // a drawing without entities
    EXPECT_EQ(r.code, 0) << f.input << " " << f.richtung << "\n" << r.output;
    paare += " '" + qxl.string() + "' '" + f.reference.string() + "'";
  }
  const auto check =
      drivertest::run("/usr/bin/python3 " TRELVIN_SOURCE_DIR "/tests/inbound/dimension_values.py" + paare);
  fs::remove_all(dir);
  if (check.code == 77) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_GT(std::count(check.output.begin(), check.output.end(), '\n'), 10) << check.output;
}

}  // namespace
