// Runs of the real program reading the public sample drawings through the
// kit: every DXF file gives a well-formed QXL file (or, without entities,
// the reader's message), a DWG file fails cleanly until the kit reads DWG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "../qxl/qxl_check.h"
#include "driver/driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class DwgInRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("dwginrun");
    drivertest::write_file(dir_ / "run.cfg", "TR_TEMP ./\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(const std::string& args) {
    const std::string cmd = "cd '" + dir_.string() + "' && timeout 120 " + drivertest::trelvin() + " -lang english " +
                            args + " run.cfg >out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    out_ = drivertest::read_file(dir_ / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string out_;
};

TEST_F(DwgInRunTest, EverySampleDxfGivesAWellFormedQxlFile) {
  TRELVIN_REQUIRE_SAMPLES();
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(testsupport::samples_dir() / "dxf")) {
    if (e.path().extension() != ".dxf") continue;
    ++files;
    fs::remove(dir_ / "out.qxl");
    const int code = run("-dxfin '" + e.path().string() + "' out.qxl");
    if (code == 38) {
      EXPECT_NE(out_.find("No AC elements to convert in file"), std::string::npos) << e.path() << out_;
      continue;
    }
    EXPECT_EQ(code, 0) << e.path() << out_;
    const std::string qxl = drivertest::read_file(dir_ / "out.qxl");
    EXPECT_NE(qxl.find("DTCreate"), std::string::npos) << e.path();
    EXPECT_EQ(qxltest::faults_text(qxl), "") << e.path();
  }
  EXPECT_GT(files, 0);
}

TEST_F(DwgInRunTest, DwgOfAReadReleaseConvertsAndALaterOneFailsWithTheKitsReason) {
  TRELVIN_REQUIRE_SAMPLES();
  const fs::path dwg2000 = testsupport::samples_dir() / "dwg/2000/acs_sample.dwg";
  const fs::path dwg2010 = testsupport::samples_dir() / "dwg/2010/acs_sample.dwg";
  if (!fs::exists(dwg2000) || !fs::exists(dwg2010)) GTEST_SKIP() << "no DWG sample";
  EXPECT_EQ(run("-dwgin '" + dwg2000.string() + "' out.qxl"), 0) << out_;
  const std::string qxl = drivertest::read_file(dir_ / "out.qxl");
  EXPECT_NE(qxl.find("DTCreate"), std::string::npos);
  EXPECT_EQ(qxltest::faults_text(qxl), "");
  EXPECT_EQ(run("-dwgin '" + dwg2010.string() + "' out2.qxl"), 38);
  EXPECT_NE(out_.find("Error: Cannot load AC file"), std::string::npos) << out_;
}

}  // namespace
