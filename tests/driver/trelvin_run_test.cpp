// Runs of the real program on small files: exit codes, console and protocol.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "driver/trc_trap.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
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

// Opens the pipe for writing once a reader has it open; -1 after 20 s.
int open_for_writing(const fs::path& pipe) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0 || errno != ENXIO) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// Starts a run whose configuration is a pipe the test holds open and
// returns once the run waits on it while copying it into the protocol.
struct WaitingRun {
  pid_t pid = -1;
  int config = -1;
};
WaitingRun start_waiting_run(const fs::path& dir, const std::string& exe) {
  WaitingRun run;
  std::ofstream(dir / "in.igs").close();
  const fs::path config = dir / "run.cfg";
  if (::mkfifo(config.c_str(), 0600) != 0) return run;
  run.pid = ::fork();
  if (run.pid == 0) {
    // A shell may start the tests with interrupts ignored; the run must see them.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    if (::chdir(dir.c_str()) != 0 || !std::freopen("err.txt", "w", stderr) || !std::freopen("out.txt", "w", stdout))
      ::_exit(127);
    ::execl(exe.c_str(), exe.c_str(), "-igesin", "in.igs", "out.qxl", "run.cfg", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (run.pid < 0) return run;
  // The configuration is read once; the protocol opens after it.
  int fd = open_for_writing(config);
  if (fd < 0) return run;
  const std::string text = "TR_LANG english\nTR_TEMP ./\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return run;
  ::close(fd);
  const fs::path protocol = dir / "igesin_in_0.pro";
  for (int i = 0; i < 4000 && !fs::exists(protocol); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Then it is read again to be copied into the protocol: the run waits.
  run.config = open_for_writing(config);
  return run;
}

// Sends the signal to the waiting run, lets it go on and returns how it ended.
int stop_with(const WaitingRun& run, int signal) {
  ::kill(run.pid, signal);
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  ::close(run.config);
  return status;
}

// What a run stopped by a signal left in its protocol: everything it wrote
// before the signal comes first.
void expect_messages_before_the_signal(const std::string& pro, std::size_t end) {
  EXPECT_EQ(pro.find("Translator IGES/DXF/DWG to Brannox"), 0u) << pro;
  EXPECT_LT(pro.find("Note (122) in module stt000"), end) << pro;
  EXPECT_LT(pro.find("Configuration file: run.cfg\n"), end) << pro;
}

// A run stopped by a trap: the protocol holds everything the run wrote
// before, then the report.
TEST_F(RunTest, ATrapReportFollowsEveryMessageWrittenBeforeIt) {
  if (kTrapsLeftToSanitizer) GTEST_SKIP() << "a sanitizer build leaves traps to the sanitizer";
  const WaitingRun run = start_waiting_run(dir_, exe_);
  ASSERT_GE(run.pid, 0);
  ASSERT_GE(run.config, 0);
  const int status = stop_with(run, SIGSEGV);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 99);
  const std::string pro = read(dir_ / "igesin_in_0.pro");
  const std::size_t report = pro.find("\nError (935) in module SYST_TRAP, ");
  ASSERT_NE(report, std::string::npos) << pro;
  EXPECT_THAT(pro, EndsWith("SEGMENTATION VIOLATION \n"));
  expect_messages_before_the_signal(pro, report);
  EXPECT_THAT(read(dir_ / "err.txt"), HasSubstr("(935)"));
}

// A run stopped from outside ends by the signal and keeps every message it
// had written in its protocol.
TEST_F(RunTest, ARunStoppedFromOutsideKeepsItsProtocol) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const WaitingRun run = start_waiting_run(dir_, exe_);
    ASSERT_GE(run.pid, 0);
    ASSERT_GE(run.config, 0);
    const int status = stop_with(run, signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    const std::string pro = read(dir_ / "igesin_in_0.pro");
    expect_messages_before_the_signal(pro, pro.size());
  }
}

}  // namespace
