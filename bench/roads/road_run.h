// Running a road of trelvin (or a peer program) as a child process and
// timing it by processor time, which the other programs on a shared
// machine disturb far less than wall time; the peak memory of the child
// comes with it. Peers that are libraries read in a forked child, timed
// the same way.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchroads {

struct Timing {
  double cpu = 1e30;   // user + system, seconds
  double wall = 1e30;  // seconds
  double peak_mb = 0;  // largest resident set, MB
  int status = 0;      // exit status of a child (-1: not started or killed)

  // The round of less processor time.
  void keep_best(const Timing& t) {
    if (t.cpu < cpu) *this = t;
  }
};

inline double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs args[0] with args in dir, its output thrown away. The child runs
// under GNU time where there is one, which reports the child's own peak
// memory (a child forked straight from this process would count this
// process's memory as its own).
inline Timing run_child(const std::vector<std::string>& args, const std::string& dir) {
  Timing t;
  char peak_file[] = "/tmp/bench_road_peak_XXXXXX";
  const int pf = ::mkstemp(peak_file);
  if (pf >= 0) ::close(pf);
  const bool timed = pf >= 0 && ::access("/usr/bin/time", X_OK) == 0;
  std::vector<std::string> all;
  if (timed) all = {"/usr/bin/time", "-f", "%M", "-o", peak_file};
  all.insert(all.end(), args.begin(), args.end());
  std::fflush(nullptr);  // the child must not write out what this process holds
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    t.status = -1;
    return t;
  }
  if (pid == 0) {
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int st = 0;
  rusage r{};
  ::wait4(pid, &st, 0, &r);
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The usage of the child includes the program it waited for.
  t.cpu = seconds(r.ru_utime) + seconds(r.ru_stime);
  t.peak_mb = static_cast<double>(r.ru_maxrss) / 1024.0;
  if (timed) {
    if (std::FILE* f = std::fopen(peak_file, "r")) {
      // GNU time writes a line about a failed command before the figure.
      char line[256];
      long kb = -1;
      while (std::fgets(line, sizeof line, f)) kb = std::atol(line);
      if (kb >= 0) t.peak_mb = static_cast<double>(kb) / 1024.0;
      std::fclose(f);
    }
  }
  if (pf >= 0) ::unlink(peak_file);
  t.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return t;
}

// Times f() in a child forked from this process: like trelvin's own run,
// each round starts without the memory earlier rounds left behind, so both
// pay for the pages they touch. Only the child's processor time counts.
template <class F>
Timing run_forked(F&& f) {
  Timing t;
  std::fflush(nullptr);  // the child must not write out what this process holds
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    t.status = -1;
    return t;
  }
  if (pid == 0) ::_exit(f() ? 0 : 1);
  int st = 0;
  rusage r{};
  ::wait4(pid, &st, 0, &r);
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.cpu = seconds(r.ru_utime) + seconds(r.ru_stime);
  t.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return t;
}

// A program named by the environment variable `var` (the program itself or
// the folder holding it) or found on PATH; empty when there is none.
inline std::string find_program(const char* var, const std::string& name) {
  auto usable = [](const std::string& p) { return !p.empty() && ::access(p.c_str(), X_OK) == 0; };
  if (const char* v = std::getenv(var); v && *v) {
    const std::string s = v;
    if (usable(s + "/" + name)) return s + "/" + name;
    if (usable(s) && s.size() >= name.size() && s.compare(s.size() - name.size(), name.size(), name) == 0) return s;
  }
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    std::size_t a = 0;
    while (a <= all.size()) {
      const std::size_t b = std::min(all.find(':', a), all.size());
      const std::string d = all.substr(a, b - a);
      if (usable(d + "/" + name)) return d + "/" + name;
      a = b + 1;
    }
  }
  return "";
}

// The common options of the road benchmarks.
struct Options {
  double mb = 50;
  std::string dir = "/tmp";
  int rounds = 3;
  std::string samples;     // folder of the shared samples
  std::string sample;      // the drawing to tile (else the benchmark's own choice)
  std::string only;        // "apart" or "overlaid": one layout only
  bool keep = false;       // keep the drawings
};

inline Options parse_options(int argc, char** argv, const std::string& default_samples) {
  Options o;
  o.samples = default_samples;
  if (const char* s = std::getenv("TRELVIN_SAMPLES"); s && *s) o.samples = s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--mb") o.mb = std::atof(next().c_str());
    else if (a == "--dir") o.dir = next();
    else if (a == "--rounds") o.rounds = std::max(1, std::atoi(next().c_str()));
    else if (a == "--samples") o.samples = next();
    else if (a == "--sample") o.sample = next();
    else if (a == "--only") o.only = next();
    else if (a == "--keep") o.keep = true;
  }
  return o;
}

}  // namespace benchroads
