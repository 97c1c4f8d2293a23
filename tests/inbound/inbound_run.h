// Running the program on an inbound file in a scratch directory: exit code,
// QXL file and protocol of the run.
#pragma once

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

}  // namespace inboundtest
