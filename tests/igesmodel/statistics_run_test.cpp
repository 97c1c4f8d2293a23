// A statistics-only outbound run ends with the statistics block in the
// protocol file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

TEST(StatisticsRun, StatisticsOnlyRunReportsTheTable) {
  const auto dir = testsupport::scratch_dir("stat_run");
  // A drawing without elements: the header alone.
  std::ofstream(dir / "export.txt") << "@general 1\n#0\n#0\n#10\n#10\n#1\n#0.0\n";
  // The shell changes into the scratch directory first, because the protocol is read from there
  // and the file names are relative. Output goes to a file to keep the test log short.
  const std::string cmd = "cd " + dir.string() + " && " + testsupport::trelvin_exe().string() +
                          " -igesout -stat -lang english out.igs export.txt none.cfg >stdout.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  // std::system returns a wait status; the exit code may be read from it only if the program ended
  // normally.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  std::ifstream pro(dir / "igesout_out_0.pro");
  std::stringstream text;
  text << pro.rdbuf();
  const std::string p = text.str();
  const std::string heading = "Statistics of the translation into IGES/DXF/DWG";
  // The underline must be exactly as long as the heading.
  EXPECT_NE(p.find(heading + "\n" + std::string(heading.size(), '=') + "\n\n"), std::string::npos) << p;
  // Checks that no terminating zero byte was written along with the texts.
  EXPECT_EQ(p.find('\0'), std::string::npos);
  EXPECT_NE(p.find("Conformance level chosen       : ----\n"), std::string::npos);
  EXPECT_NE(p.find("\n\nEntity table = 0 !!!\n"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
