#include <filesystem>

#include "test_support.h"

// The program finds its installation tree beside itself.
TEST(Frame, InstallationTreeBesideProgram) {
  auto exe_dir = testsupport::trelvin_exe().parent_path();
  EXPECT_TRUE(std::filesystem::is_directory(exe_dir / "morvane" / "assign"));
  EXPECT_TRUE(std::filesystem::is_directory(exe_dir / "morvane" / "msc"));
}
