// Helpers shared by the tests: paths of the source tree, the build tree, the
// program and the public sample files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

inline std::filesystem::path source_dir() { return TRELVIN_SOURCE_DIR; }
inline std::filesystem::path binary_dir() { return TRELVIN_BINARY_DIR; }
inline std::filesystem::path trelvin_exe() { return TRELVIN_EXE; }
// TRELVIN_SAMPLES names another copy (a worktree beside the checkout).
inline std::filesystem::path samples_dir() {
  if (const char* dir = std::getenv("TRELVIN_SAMPLES"); dir && *dir) return dir;
  return TRELVIN_SAMPLES_DIR;
}

// A fresh, empty scratch directory for one test.
inline std::filesystem::path scratch_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("trelvin_test_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport

// Skips the test when the public sample folder is absent.
#define TRELVIN_REQUIRE_SAMPLES()                                        \
  do {                                                                   \
    if (!std::filesystem::is_directory(testsupport::samples_dir()))      \
      GTEST_SKIP() << "sample folder absent: " << testsupport::samples_dir(); \
  } while (0)
