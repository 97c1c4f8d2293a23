// The program on DXF files: the DXF steps of the inbound road.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>

#include "../driver/driver_test_util.h"
#include "test_support.h"

namespace {

struct Lauf {
  int code;
  std::string meldungen;  // numbers of the errors and warnings, in order
};

Lauf dxf12in(const std::string& inhalt, const std::string& name) {
  const auto dir = testsupport::scratch_dir("dxf12in_" + name);
  drivertest::write_file(dir / "in.dxf", inhalt);
  drivertest::write_file(dir / "dxf.config", "TR_MESS norm\nTR_LANG english\n");
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() +
                                 " -dxf12in in.dxf out.qxl dxf.config");
  Lauf l{r.code, {}};
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".pro") continue;
    const std::string p = drivertest::read_file(e.path());
    // Headings "\nError (n)" and "\nWarning (n)", in the order of the file.
    for (std::size_t i = p.find('\n'); i != std::string::npos; i = p.find('\n', i + 1)) {
      for (const char* kopf : {"\nError (", "\nWarning ("}) {
        if (p.compare(i, std::strlen(kopf), kopf) != 0) continue;
        const std::size_t a = i + std::strlen(kopf), b = p.find(')', a);
        if (b != std::string::npos) l.meldungen += p.substr(a, b - a) + " ";
      }
    }
  }
  std::filesystem::remove_all(dir);
  return l;
}

TEST(Dxf12inRun, SectionsOfTheFile) {
  // No section at all: error 977, exit code 38.
  const Lauf leer = dxf12in("999\njust a comment\n", "none");
  EXPECT_EQ(leer.code, 38);
  EXPECT_NE(leer.meldungen.find("977 "), std::string::npos) << leer.meldungen;
  // Only HEADER and ENTITIES: warnings 973 and 974, and the run goes on.
  const Lauf teil = dxf12in(
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nWIPEOUT\n8\n0\n0\nENDSEC\n0\nEOF\n",
      "part");
  EXPECT_NE(teil.code, 38);
  EXPECT_NE(teil.meldungen.find("790 973 974 "), std::string::npos) << teil.meldungen;
  EXPECT_EQ(teil.meldungen.find("977 "), std::string::npos);
  // An empty file: exit code 18.
  EXPECT_EQ(dxf12in("", "empty").code, 18);
}

TEST(Dxf12inRun, RealFilesPassTheDxfSteps) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const auto& e : std::filesystem::directory_iterator(testsupport::samples_dir() / "dxf" / "r12")) {
    const Lauf l = dxf12in(drivertest::read_file(e.path()), e.path().stem().string());
    SCOPED_TRACE(e.path().filename().string() + ": " + l.meldungen);
    EXPECT_NE(l.code, 18);
    EXPECT_NE(l.code, 38);
    EXPECT_LT(l.code, 128);  // no crash
    EXPECT_EQ(l.meldungen.find("977 "), std::string::npos);
  }
}

}  // namespace
