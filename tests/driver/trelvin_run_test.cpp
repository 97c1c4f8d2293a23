// Runs of the real program on small files: exit codes, console and protocol.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir(std::string("run_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    exe_ = testsupport::trelvin_exe().string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  // Runs the program in the scratch directory; console output in out_.
  int run(const std::string& args) {
    std::string cmd = "cd '" + dir_.string() + "' && '" + exe_ + "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    out_ = read(dir_ / "out.txt");
    err_ = read(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string exe_, out_, err_;
};

TEST_F(RunTest, EmptyIgesFileEndsWith970AndAProtocol) {
  write("empty.igs", "");
  write("run.cfg", "/* a run */\nIGES_SPLI true\nTR_TEMP ./\n");
  EXPECT_EQ(run("-igesin empty.igs out.qxl run.cfg"), 19);
  EXPECT_THAT(err_, HasSubstr("(970)"));
  std::string pro = read(dir_ / "igesin_empty_0.pro");
  // Header, note 122, the copy of the configuration, notes 123 and 124.
  EXPECT_THAT(pro, HasSubstr("Uebersetzer IGES/DXF/DWG nach Brannox, Version 2015.2 ("));
  EXPECT_THAT(pro, HasSubstr("verwendete Datei dwgout.cfg: run.cfg\nverwendete Meldungsdatei: \n"));
  EXPECT_THAT(pro, HasSubstr("Konfigurationsdatei: run.cfg"));
  EXPECT_THAT(pro, HasSubstr("\nInhalt der Konfigurationsdatei\n------------------------------\nIGES_SPLI true\nTR_TEMP ./\n"));
  EXPECT_THAT(pro, HasSubstr("Austauschdatei: empty.igs"));
  EXPECT_THAT(pro, HasSubstr("Zuordnungsverzeichnis: "));
  EXPECT_THAT(pro, HasSubstr("morvane/assign/iges/"));
  EXPECT_LT(pro.find("(122)"), pro.find("Inhalt der"));
  EXPECT_LT(pro.find("Inhalt der"), pro.find("(123)"));
  EXPECT_LT(pro.find("(123)"), pro.find("(124)"));
  EXPECT_THAT(pro, Not(HasSubstr("(970)")));  // the console only
}

TEST_F(RunTest, EmptyDxfFileEndsWith971) {
  write("empty.dxf", "");
  write("run.cfg", "TR_TEMP ./\n");
  EXPECT_EQ(run("-dxf12in empty.dxf out.qxl run.cfg"), 18);
  EXPECT_THAT(err_, HasSubstr("(971)"));
  EXPECT_TRUE(fs::exists(dir_ / "dxfin_empty_0.pro"));
}

TEST_F(RunTest, MissingExchangeFileEndsWith980) {
  write("run.cfg", "TR_TEMP ./\n");
  EXPECT_EQ(run("-igesin missing.igs out.qxl run.cfg"), 14);
  EXPECT_THAT(err_, HasSubstr("(980)"));
  EXPECT_THAT(err_, HasSubstr("missing.igs"));
  EXPECT_THAT(read(dir_ / "igesin_missing_0.pro"), HasSubstr("(980)"));
}

TEST_F(RunTest, MissingGlobalCfgEndsWith150) {
  // A program whose installation tree lacks global.cfg.
  fs::create_directories(dir_ / "bin/morvane");
  fs::copy(testsupport::binary_dir() / "morvane", dir_ / "bin/morvane", fs::copy_options::recursive);
  fs::remove(dir_ / "bin/morvane/assign/global.cfg");
  fs::create_symlink(exe_, dir_ / "bin/trelvin");
  exe_ = (dir_ / "bin/trelvin").string();
  write("a.igs", "x");
  write("run.cfg", "TR_TEMP ./\n");
  EXPECT_EQ(run("-igesin a.igs out.qxl run.cfg"), 17);
  EXPECT_THAT(err_, HasSubstr("(150)"));
  EXPECT_THAT(err_, HasSubstr("global.cfg"));
}

TEST_F(RunTest, UnwritableOutputEndsWith156) {
  std::string target = "/sys/trelvin_run_test.igs";
  if (geteuid() != 0) {
    fs::create_directories(dir_ / "ro");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    target = (dir_ / "ro/out.igs").string();
  }
  write("in.exp", "@general 1\n");
  write("run.cfg", "TR_TEMP ./\n");
  EXPECT_EQ(run("-igesout " + target + " in.exp run.cfg"), 203);
  EXPECT_THAT(err_, HasSubstr("(156)"));
}

TEST_F(RunTest, UnusableProtocolDirectoryFallsBackToTheCurrentOne) {
  write("empty.igs", "");
  write("run.cfg", "TR_PROT /nonexistent/\nTR_TEMP ./\n");
  EXPECT_EQ(run("-igesin empty.igs out.qxl run.cfg"), 19);
  EXPECT_THAT(err_, HasSubstr("(870)"));
  EXPECT_THAT(err_, HasSubstr("/nonexistent/"));
  EXPECT_TRUE(fs::exists(dir_ / "igesin_empty_0.pro"));
}

TEST_F(RunTest, MessLevelNoStillPrintsTheSummary) {
  write("in.exp", "@general 1\n");
  write("run.cfg", "TR_MESS no\nTR_TEMP ./\n");
  int code = run("-igesout out.igs in.exp run.cfg");
  EXPECT_GE(code, 21);  // the road cannot finish in this program yet
  EXPECT_THAT(err_, Not(HasSubstr("Fehler (")));
  EXPECT_THAT(err_, HasSubstr("Fehler: 1, Warnungen: 0, Hinweise: 4"));
  EXPECT_THAT(read(dir_ / "igesout_out_0.pro"), HasSubstr("Fehler: 1, Warnungen: 0, Hinweise: 4"));
  // No part file stays behind.
  for (auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(RunTest, EnglishTexts) {
  write("empty.igs", "");
  write("run.cfg", "TR_LANG english\nTR_TEMP ./\n");
  EXPECT_EQ(run("-igesin empty.igs out.qxl run.cfg"), 19);
  EXPECT_THAT(err_, HasSubstr("Error (970)"));
  EXPECT_THAT(err_, HasSubstr("The input file is empty."));
  EXPECT_THAT(read(dir_ / "igesin_empty_0.pro"), HasSubstr("Translator IGES/DXF/DWG to Brannox"));
}

TEST_F(RunTest, ProtocolNameIsLowerCasedInTheNameOnly) {
  fs::create_directories(dir_ / "Prot");
  write("Empty.IGS", "");
  write("run.cfg", "TR_PROT Prot\nTR_TEMP ./\n");
  EXPECT_EQ(run("-igesin Empty.IGS out.qxl run.cfg"), 19);
  EXPECT_TRUE(fs::exists(dir_ / "Prot/igesin_empty_0.pro"));
}

}  // namespace
