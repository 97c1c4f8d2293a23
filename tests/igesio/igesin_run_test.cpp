// The program on real IGES files: the IGES steps of the inbound road.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../driver/driver_test_util.h"
#include "test_support.h"

namespace {

struct Lauf {
  int code;
  std::string protokoll;
};

Lauf igesin(const std::filesystem::path& datei, const std::string& name) {
  const auto dir = testsupport::scratch_dir("igesin_" + name);
  std::filesystem::copy_file(datei, dir / "in.igs");
  drivertest::write_file(dir / "iges.config", "I_MESS 4\n");
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() +
                                 " -igesin in.igs out.qxl iges.config");
  Lauf l{r.code, {}};
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".pro") l.protokoll = drivertest::read_file(e.path());
  // No work file stays behind.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  std::filesystem::remove_all(dir);
  return l;
}

// Numbers of the errors and warnings in a protocol.
std::string gemeldet(const std::string& protokoll) {
  std::string out;
  for (const char* kopf : {"\nFehler (", "\nError (", "\nWarnung (", "\nWarning ("}) {
    for (std::size_t p = protokoll.find(kopf); p != std::string::npos; p = protokoll.find(kopf, p + 1)) {
      const std::size_t a = p + std::char_traits<char>::length(kopf);
      const std::size_t e = protokoll.find(')', a);
      if (e != std::string::npos) out += protokoll.substr(a, e - a) + " ";
    }
  }
  return out;
}

// The file statistics of a protocol as the file holds them: the S, G, D
// and P records (column 73) counted, in the protocol's line format.
std::string datei_statistik(const std::filesystem::path& datei) {
  const std::string text = drivertest::read_file(datei);
  long n[4] = {0, 0, 0, 0};
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t e = text.find_first_of("\r\n", a);
    if (e == std::string::npos) e = text.size();
    if (e - a >= 73)
      if (const char* k = std::strchr("SGDP", text[a + 72]); k && *k) ++n[k - "SGDP"];
    a = e + 1;
  }
  const char* label[4] = {"Start-Abschnitt    :", "Global-Abschnitt   :", "Directory-Abschnitt:",
                          "Parameter-Abschnitt:"};
  std::string out;
  char zeile[96];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(zeile, sizeof zeile, "%s %8ld  Zeilen\n", label[i], n[i]);
    out += zeile;
  }
  return out;
}

TEST(IgesinRun, DrawingsPassEveryIgesStep) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* name : {"apdwg1.igs", "cals1.igs", "ientity.igs"}) {
    const Lauf l = igesin(testsupport::samples_dir() / "iges" / name, name);
    const std::string m = gemeldet(l.protokoll);
    SCOPED_TRACE(name + std::string(": ") + m);
    // The protocol shows the lines of each section of the file.
    EXPECT_NE(l.protokoll.find(datei_statistik(testsupport::samples_dir() / "iges" / name)), std::string::npos)
        << datei_statistik(testsupport::samples_dir() / "iges" / name) << l.protokoll;
    // The reader and the resolution report nothing; the run goes on to the
    // QXL writer.
    for (const char* n : {"305 ", "310 ", "325 ", "330 ", "340 ", "350 ", "900 ", "908 ", "909 ", "930 ", "7101 "})
      EXPECT_EQ(m.find(n), std::string::npos) << n;
    EXPECT_NE(l.code, 15);
    EXPECT_NE(l.code, 16);
    EXPECT_NE(l.code, 39);
  }
}

TEST(IgesinRun, DamagedFilesEndWithTheirExitCodes) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "iges" / "malformed";
  const Lauf start = igesin(dir / "igesio_first_line_82_cols.iges", "82");
  EXPECT_EQ(start.code, 15);
  const Lauf ende = igesin(dir / "igesio_up_to_line_7_of_DE_section.iges", "cut");
  EXPECT_EQ(ende.code, 39);
  EXPECT_NE(gemeldet(ende.protokoll).find("350 "), std::string::npos);
}

}  // namespace
