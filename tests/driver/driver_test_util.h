// Helpers of the driver tests: running the program, a fixed clock, a
// message file written by the test.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/scl.h"
#include "test_support.h"

namespace drivertest {

struct RunResult {
  std::string output;
  int code = -1;
};

// Runs a shell command line and collects its standard output and error.
inline RunResult run(const std::string& command) {
  RunResult r;
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string trelvin() { return "'" + testsupport::trelvin_exe().string() + "'"; }

// A local time of the test clock.
inline std::time_t local_time(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

inline std::time_t g_now = 0;
inline std::time_t fixed_clock() { return g_now; }

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Clean run state with a fixed clock (5 March 2016, 07:08:09) for each test.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RUN.reset();
    mfa900_free_text();
    mfa140_setz_beobachter({});
    g_now = local_time(2016, 3, 5, 7, 8, 9);
    scl801_set_clock(fixed_clock);
  }
  void TearDown() override {
    scl801_set_clock(nullptr);
    mfa140_setz_beobachter({});
    mfa900_free_text();
    RUN.reset();
  }
  // Loads a message file of the given lines.
  void load_messages(const std::string& lines) {
    auto dir = testsupport::scratch_dir("msg");
    write_file(dir / "dt_en.msg", lines);
    mfa001_lade_fehl_dtei((dir / "dt_en.msg").c_str());
    std::filesystem::remove_all(dir);
  }
};

}  // namespace drivertest
