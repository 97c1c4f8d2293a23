// Runs of the real program in the kit directions: start-up passes, the DWG
// parameter file named by _PARA is read once; reading stops at the next step
// not yet in the program with error 990 and its exit code, -dxfout writes
// the drawing; -dwgout writes DWG of R13 to 2013 and fails with error 980 for a release the kit does not write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "driver/driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class KitRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("kitrun");
    fs::create_directories(dir_ / "para");
    std::ofstream(dir_ / "para/dwg_para.iga") << "/* site mapping */\ndwg_colorassign 3 5\nno_such_key 1\n";
    std::ofstream(dir_ / "run.cfg") << "TR_TEMP ./\nDX_PARA " << (dir_ / "para").string() << "\nDW_PARA "
                                    << (dir_ / "para").string() << "\nIG_PARA " << (dir_ / "para").string() << "\n";
    std::ofstream(dir_ / "in.dxf") << "0\nEOF\n";
    std::ofstream(dir_ / "in.txt") << "@fileversion 0\n#0\n#V1\n#Brannox\n@general 1\n#-10\n#-10\n#100\n#100\n#2\n"
                                       "#0.0\n#5.0\n@line 10\n#visible\n#1 255 0 0 red\n#0\n#0\n#10\n#0\n"
                                       "#0.0\n#1\n#0.29\n";
    std::ofstream(dir_ / "in.igs") << "";
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(const std::string& args) {
    std::string cmd = "cd '" + dir_.string() + "' && '" + testsupport::trelvin_exe().string() + "' -lang english " +
                      args + " run.cfg >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    out_ = drivertest::read_file(dir_ / "out.txt");
    err_ = drivertest::read_file(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string out_, err_;
};

TEST_F(KitRunTest, KitDirectionsPassStartUpAndReadTheParameterFile) {
  struct Case {
    const char* args;
    int code;
    const char* message;
  } cases[] = {
      {"-dxfin in.dxf out.qxl", 38, "Error: Cannot load AC file in.dxf"},
      {"-dwgin in.dxf out.qxl", 38, "Error: Cannot load AC file in.dxf"},
      {"-dxfout out.dxf in.txt", 0, "Audit : ok."},
      {"-dwgout out.dwg in.txt", 0, "Audit : ok."},
      {"-dwgout -acad2013 out13.dwg in.txt", 0, "Audit : ok."},
      {"-dwgout -acad2007 out07.dwg in.txt", 0, "Audit : ok."},
      {"-dwgout -acad12 out12.dwg in.txt", 24, "Error (980) in module stt100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.code) << c.args;
    const std::string all = out_ + err_;
    EXPECT_THAT(all, Not(HasSubstr("OpenDWG-Toolkit"))) << c.args;
    EXPECT_EQ(count(all, "Error: Unknown keyword no_such_key. line ignored\n"), 1) << c.args << all;
    EXPECT_THAT(all, HasSubstr(c.message)) << c.args << all;
    // The protocol names the adapter's catalogue.
    EXPECT_THAT(all, Not(HasSubstr("unable to obtain status of message file")));
  }
  EXPECT_TRUE(fs::exists(dir_ / "out.dxf"));
  EXPECT_TRUE(fs::exists(dir_ / "out.dwg"));
  EXPECT_TRUE(fs::exists(dir_ / "out13.dwg"));
  EXPECT_TRUE(fs::exists(dir_ / "out07.dwg"));
  EXPECT_FALSE(fs::exists(dir_ / "out12.dwg"));
  EXPECT_THAT(drivertest::read_file(dir_ / "dwgout_out_0.pro"), HasSubstr("msc/dwg_en.msg\n"));
}

TEST_F(KitRunTest, IgesRunNeitherStartsTheKitNorReadsTheFile) {
  EXPECT_EQ(run("-igesin in.igs out.qxl"), 19);
  EXPECT_THAT(out_ + err_, Not(HasSubstr("no_such_key")));
  EXPECT_THAT(out_ + err_, Not(HasSubstr("Unable to open")));
  EXPECT_THAT(drivertest::read_file(dir_ / "igesin_in_0.pro"), HasSubstr("verwendete Meldungsdatei: \n"));
}

}  // namespace
