// Numbers of the errors and warnings in the protocol files of a run's
// folder, in order, each followed by a blank.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "../driver/driver_test_util.h"

namespace outtest {

inline std::string pro_meldungen(const std::filesystem::path& dir) {
  std::string m;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".pro") continue;
    const std::string p = drivertest::read_file(e.path());
    for (std::size_t i = p.find('\n'); i != std::string::npos; i = p.find('\n', i + 1))
      for (const char* kopf : {"\nError (", "\nWarning ("}) {
        if (p.compare(i, std::strlen(kopf), kopf) != 0) continue;
        const std::size_t a = i + std::strlen(kopf), b = p.find(')', a);
        if (b != std::string::npos) m += p.substr(a, b - a) + " ";
      }
  }
  return m;
}

}  // namespace outtest
