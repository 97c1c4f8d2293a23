// Running the program on an inbound file in a scratch directory: exit code,
// QXL file and protocol of the run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "../driver/driver_test_util.h"
#include "test_support.h"

namespace inboundtest {

struct Lauf {
  int code = -1;
  std::string qxl, protokoll;
};

// Runs `trelvin <richtung> <extra> <name> <ziel> run.config` on the text
// written as `name`.
inline Lauf lauf(const std::string& name, const std::string& text, const std::string& richtung,
                 const std::string& config, const std::string& extra = "", const std::string& ziel = "out.qxl") {
  namespace fs = std::filesystem;
  const auto dir = testsupport::scratch_dir("inbound_" + name + richtung + extra);
  drivertest::write_file(dir / name, text);
  drivertest::write_file(dir / "run.config", config);
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() + " " + richtung + " " +
                                 extra + " " + name + " " + ziel + " run.config");
  Lauf l;
  l.code = r.code;
  if (fs::exists(dir / "out.qxl")) l.qxl = drivertest::read_file(dir / "out.qxl");
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".pro") l.protokoll = drivertest::read_file(e.path());
  fs::remove_all(dir);
  return l;
}

inline std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

// Sets field `feld` (1 .. 9) of line `zeile` (0, 1) of the directory entry
// whose first line is `de`.
inline std::string de_feld(std::string text, int de, int zeile, int feld, const std::string& wert) {
  char kennung[16];
  std::snprintf(kennung, sizeof kennung, "D%7d", de + zeile);
  const std::size_t pos = text.find(kennung);
  if (pos == std::string::npos) return text;
  char b[16];
  std::snprintf(b, sizeof b, "%8s", wert.c_str());
  return text.replace(pos - 72 + 8 * (feld - 1), 8, b);
}
// Physically dependent (subordinate 01).
inline std::string abhaengig(std::string text, int de) { return de_feld(std::move(text), de, 0, 9, "00010000"); }

}  // namespace inboundtest
