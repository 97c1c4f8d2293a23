// Runs of the real program reading the public sample drawings through the
// kit: every DXF file gives a well-formed QXL file (or, without entities,
// the reader's message); so does every sample DWG file of R14 to 2018, and
// a DWG release the kit does not read fails with its reason; a DWG file and
// its DXF twin give the same QXL file and statistics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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

TEST_F(DwgInRunTest, DwgOfEveryReadReleaseConvertsAndAnotherFailsWithTheKitsReason) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* release : {"r14", "2000", "2004", "2007", "2010", "2013", "2018"}) {
    const fs::path dwg = testsupport::samples_dir() / "dwg" / release / "acs_sample.dwg";
    if (!fs::exists(dwg)) continue;
    fs::remove(dir_ / "out.qxl");
    EXPECT_EQ(run("-dwgin '" + dwg.string() + "' out.qxl"), 0) << release << out_;
    const std::string qxl = drivertest::read_file(dir_ / "out.qxl");
    EXPECT_NE(qxl.find("DTCreate"), std::string::npos) << release;
    EXPECT_EQ(qxltest::faults_text(qxl), "") << release;
  }
  drivertest::write_file(dir_ / "r12.dwg", std::string("AC1009", 6) + std::string(0x80, '\0'));
  EXPECT_EQ(run("-dwgin r12.dwg out2.qxl"), 38);
  EXPECT_NE(out_.find("Error (1139) in module DwgIn::ReadFile"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Cannot load AC file r12.dwg: "), std::string::npos) << out_;
}

// The protocol's statistics, from its heading to the end.
std::string statistics(const fs::path& protocol) {
  const std::string text = drivertest::read_file(protocol);
  const std::size_t at = text.find("File statistics");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// The same drawing as DWG and as DXF: the same statements in the QXL file
// and the same statistics, every entity counted in both runs,
// also the kinds the kit reads from the DXF file only.
TEST_F(DwgInRunTest, DwgAndItsDxfTwinGiveTheSameQxlAndStatistics) {
  TRELVIN_REQUIRE_SAMPLES();
  const fs::path dwg = testsupport::samples_dir() / "dwg" / "2000" / "acs_sample.dwg";
  const fs::path dxf = testsupport::samples_dir() / "dxf" / "later" / "acs_sample_AC1015.dxf";
  if (!fs::exists(dwg) || !fs::exists(dxf)) GTEST_SKIP() << "acs_sample pair not in the samples";
  ASSERT_EQ(run("-dwgin '" + dwg.string() + "' twin.qxl"), 0) << out_;
  fs::rename(dir_ / "twin.qxl", dir_ / "from_dwg.qxl");
  ASSERT_EQ(run("-dxfin '" + dxf.string() + "' twin.qxl"), 0) << out_;
  const std::string from_dwg = drivertest::read_file(dir_ / "from_dwg.qxl");
  const std::string from_dxf = drivertest::read_file(dir_ / "twin.qxl");
  EXPECT_EQ(qxltest::faults_text(from_dwg), "");
  // The same statements, but for one leader: the DXF file stores its hook
  // line as a further vertex (one point and one line more), and anonymous
  // blocks are numbered by the reader of each format (group names "_U<n>").
  std::map<std::string, int> kinds;
  const auto count = [&kinds](const std::string& qxl, int sign) {
    for (std::size_t at = qxl.find("=DT"); at != std::string::npos; at = qxl.find("=DT", at + 3))
      kinds[qxl.substr(at + 1, qxl.find_first_of(" (", at) - at - 1)] += sign;
  };
  count(from_dxf, 1);
  count(from_dwg, -1);
  std::erase_if(kinds, [](const auto& k) { return k.second == 0; });
  const std::map<std::string, int> hook_line = {{"DTCreateLine", 1}, {"DTCreatePointSameY", 1}};
  EXPECT_EQ(kinds, hook_line);
  const std::string dwg_stats = statistics(dir_ / "dwgin_acs_sample_0.pro");
  ASSERT_NE(dwg_stats, "");
  EXPECT_EQ(dwg_stats, statistics(dir_ / "dxfin_acs_sample_ac1015_0.pro"));
}

}  // namespace
