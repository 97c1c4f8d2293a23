// Inputs found by fuzzing (and a few seeds), kept as files in
// tests/fuzz/<harness>/, read again through their harness by every test
// run: none may crash, leak or show undefined behaviour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "fuzz_entry.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegression, EveryKeptInputThroughItsHarness) {
  const fs::path root = testsupport::source_dir() / "tests" / "fuzz";
  const fuzzsupport::FuzzTable& table = fuzzsupport::fuzz_harnesses();
  ASSERT_GE(table.count, 5);
  const fs::path cwd = fs::current_path();
  const int mode = SYST_MODE, mess = IGES_MESS_ART, kit = TOOLKIT_MODE;
  int read = 0;
  for (int i = 0; i < table.count; ++i) {
    const fuzzsupport::FuzzHarness& h = table.entries[i];
    const fs::path dir = root / h.name;
    ASSERT_TRUE(fs::is_directory(dir)) << "no regression files for harness " << h.name;
    h.init();
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::vector<std::uint8_t> data = bytes_of(entry.path());
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(h.one(data.data(), data.size()), 0);
      ++read;
    }
  }
  fs::current_path(cwd);
  SYST_MODE = mode, IGES_MESS_ART = mess, TOOLKIT_MODE = kit;
  EXPECT_GT(read, table.count);
}

}  // namespace
