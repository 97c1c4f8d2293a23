// Whole roads for the road harnesses: the program's own entry runs on the
// input written into the scratch directory, with a configuration that keeps
// every file it writes (protocol, work and temp files, the output) there.
// The bounds of the work are lowered, so that an input that expands without
// end is stopped within the time a harness may take.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/cmd_line.h"
#include "driver/globals.h"
#include "fuzz_support.h"

namespace fuzzsupport {

// The folder holding the program's data ("morvane/"): the folder of this
// executable or one above it.
inline std::string program_folder() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (p = p.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::is_directory(p / "morvane")) return p.string();
  return ".";
}

// Runs the program's entry as `trelvin <options> <first> <second> run.cfg`;
// the configuration is `config` and the files are those of the scratch
// directory. The exit code.
inline int run_road(const std::vector<std::string>& options, const std::string& first, const std::string& second,
                    const std::string& config) {
  static const std::string program = program_folder() + "/trelvin";
  const std::string dir = scratch().string() + "/";
  const std::string cfg = dir + "run.cfg";
  std::ofstream(cfg) << "TR_MESS no\nTR_LANG english\nTR_TEMP " << dir << "\nTR_PROT " << dir << "\nTR_UBBL " << dir
                     << "\n"
                     << config;
  std::vector<std::string> args = {program};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {dir + first, dir + second, cfg});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  RUN.reset();
  RUN.elements_per_entity = 10;
  RUN.min_element_limit = 5000;
  bool end_at_once = false;
  const int code = trelvin_main(static_cast<int>(args.size()), argv.data(), end_at_once);
  RUN.reset();
  return code;
}

}  // namespace fuzzsupport
