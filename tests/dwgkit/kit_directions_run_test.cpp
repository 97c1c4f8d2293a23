// Runs of the real program in the kit directions: start-up passes, the DWG
// parameter file named by _PARA is read once; reading stops at the next step
// not yet in the program with error 990 and its exit code, -dxfout writes
// the drawing; -dwgout writes DWG of R13 to 2013 and fails with error 980 for a release the kit does not write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
  int run(const std::string& args, const std::string& config = "run.cfg") {
    std::string cmd = "cd '" + dir_.string() + "' && '" + testsupport::trelvin_exe().string() + "' -lang english " +
                      args + " " + config + " >out.txt 2>err.txt";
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
      {"-dxfin in.dxf out.qxl", 38, "Error (1139) in module DwgIn::ReadFile"},
      {"-dwgin in.dxf out.qxl", 38, "Cannot load AC file in.dxf"},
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
    // The kit's messages are numbered messages of the run, on the console
    // and in the protocol; none has the kit's own unnumbered heading.
    EXPECT_EQ(count(all, "Error (1144) in module DwgOutPara::ReadPara"), 1) << c.args << all;
    EXPECT_EQ(count(all, "Unknown keyword no_such_key. line ignored\n"), 1) << c.args << all;
    EXPECT_THAT(all, Not(::testing::ContainsRegex("(^|\n)(Error|Warning|Note): "))) << c.args << all;
    EXPECT_THAT(all, HasSubstr(c.message)) << c.args << all;
    // The protocol names the adapter's catalogue.
    EXPECT_THAT(all, Not(HasSubstr("unable to obtain status of message file")));
  }
  EXPECT_TRUE(fs::exists(dir_ / "out.dxf"));
  EXPECT_TRUE(fs::exists(dir_ / "out.dwg"));
  EXPECT_TRUE(fs::exists(dir_ / "out13.dwg"));
  EXPECT_TRUE(fs::exists(dir_ / "out07.dwg"));
  EXPECT_FALSE(fs::exists(dir_ / "out12.dwg"));
  const std::string protocol = drivertest::read_file(dir_ / "dwgout_out_0.pro");
  EXPECT_THAT(protocol, HasSubstr("msc/dwg_en.msg\n"));
  // Reported before the protocol was open, written into it when it opened.
  EXPECT_THAT(protocol, HasSubstr("(1144) in module DwgOutPara::ReadPara"));
  EXPECT_THAT(protocol, HasSubstr("Unknown keyword no_such_key. line ignored\n"));
  EXPECT_THAT(drivertest::read_file(dir_ / "dxfin_in_0.pro"), HasSubstr("Cannot load AC file in.dxf"));
}

// The release or file type written differs from the one the command line
// asked for: console and protocol say why, and what is written.
TEST_F(KitRunTest, ReleaseNotTheOneAskedForIsExplained) {
  struct Case {
    const char* args;
    const char* config;  // lines added to the configuration
    const char* said;    // the message of the reason, "" none
    const char* written;  // note 1134, "" none
    const char* head;     // the start of the file written
  } cases[] = {
      {"-dwgout -acad2018 a.dwg in.txt", "", "(1131) in module stt000", "DWG 2000", "AC1015"},
      {"-dwgout -acad2013 b.dwg in.txt", "DW_ACAD R2000\n", "DW_ACAD R2000 replaces", "DWG 2000", "AC1015"},
      {"-dwgout c.dwg in.txt", "DW_TYPE dxf\n", "DW_TYPE dxf replaces", "DXF 2000", "  0"},
      {"-dwgout -acad2013 d.dwg in.txt", "DW_ACAD r2013\n", "DW_ACAD r2013 names no release", "DWG 2013", "AC1027"},
      {"-dxfout -acad14 e.dxf in.txt", "DX_ACAD R14\nDW_ACAD R2000\n", "", "", ""},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / "rel.cfg") << "TR_TEMP ./\n" << c.config;
    ASSERT_EQ(run(c.args, "rel.cfg"), 0) << c.args << out_ << err_;
    const std::string all = out_ + err_;
    std::string file = c.args;
    file = file.substr(file.rfind(' ', file.rfind(' ') - 1) + 1);
    file = file.substr(0, file.find(' '));
    const std::string protocol = drivertest::read_file(dir_ / ((c.args[2] == 'w' ? "dwgout_" : "dxfout_") +
                                                                file.substr(0, file.find('.')) + "_0.pro"));
    for (const std::string& text : {all, protocol}) {
      if (*c.said) {
        EXPECT_THAT(text, HasSubstr(c.said)) << c.args << text;
        EXPECT_THAT(text, HasSubstr(std::string("The drawing is written as ") + c.written + ".")) << c.args << text;
      } else {
        EXPECT_THAT(text, Not(HasSubstr("(113"))) << c.args << text;
      }
    }
    if (*c.head) {
      EXPECT_EQ(drivertest::read_file(dir_ / file).substr(0, std::strlen(c.head)), c.head) << c.args;
    }
  }
}

// A language without a message file: a warning naming the accepted ones,
// and the messages (the kit's too) in the default language.
TEST_F(KitRunTest, UnknownLanguageFallsBackToTheDefaultWithAWarning) {
  std::ofstream(dir_ / "lang.cfg") << "TR_TEMP ./\nTR_LANG german\n";
  EXPECT_EQ(run("-dwgout g.dwg in.txt", "lang.cfg"), 0) << out_ << err_;
  const std::string protocol = drivertest::read_file(dir_ / "dwgout_g_0.pro");
  for (const std::string& text : {out_ + err_, protocol})
    EXPECT_THAT(text, HasSubstr("Sprache \"german\" unbekannt: moeglich sind deutsch und english")) << text;
  EXPECT_THAT(protocol, HasSubstr("msc/dwg_de.msg\n"));
  EXPECT_THAT(out_ + err_, Not(HasSubstr("errormessage")));
}

TEST_F(KitRunTest, IgesRunNeitherStartsTheKitNorReadsTheFile) {
  EXPECT_EQ(run("-igesin in.igs out.qxl"), 19);
  EXPECT_THAT(out_ + err_, Not(HasSubstr("no_such_key")));
  EXPECT_THAT(out_ + err_, Not(HasSubstr("Unable to open")));
  EXPECT_THAT(drivertest::read_file(dir_ / "igesin_in_0.pro"), HasSubstr("verwendete Meldungsdatei: \n"));
}

}  // namespace
