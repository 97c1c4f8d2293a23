// Inputs found by fuzzing (and a few seeds), kept as files in
// tests/fuzz/<harness>/, read again through their harness by every test
// run: none may crash, leak or show undefined behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The harnesses change the run's global state (switches, tables): they run
// in a child process of their own, which ends with 0 when every input was
// read; a crash or a sanitizer's finding ends it otherwise.
void read_all_kept_inputs(const fs::path& root) {
  const fuzzsupport::FuzzTable& table = fuzzsupport::fuzz_harnesses();
  int read = 0;
  for (int i = 0; i < table.count; ++i) {
    const fuzzsupport::FuzzHarness& h = table.entries[i];
    const fs::path dir = root / h.name;
    if (!fs::is_directory(dir)) std::exit(2);
    h.init();
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::vector<std::uint8_t> data = bytes_of(entry.path());
      if (h.one(data.data(), data.size()) != 0) std::exit(3);
      ++read;
    }
  }
  std::exit(read > table.count ? 0 : 4);
}

TEST(FuzzRegressionDeathTest, EveryKeptInputThroughItsHarness) {
  ASSERT_GE(fuzzsupport::fuzz_harnesses().count, 7);
  EXPECT_EXIT(read_all_kept_inputs(testsupport::source_dir() / "tests" / "fuzz"), testing::ExitedWithCode(0), "");
}

}  // namespace
