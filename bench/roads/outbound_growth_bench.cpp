// The outbound roads (-igesout -plus, -dxf12out, -dxfout, -dwgout) on export
// files of 100,000 and 200,000 elements: each road's processor time and
// peak memory at both sizes and the growth from one to the other.
//
//   bench_outbound_growth [elements (100000)] [work directory (/tmp)] [rounds (3)]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../export_write/export_drawing.h"
#include "road_run.h"

// Writes one configuration and two export files, then runs each road on both as child processes
// and prints one line per road. The export files are made once and shared by the roads, so they
// are removed only after the last road. A child with a nonzero status is reported and makes the
// exit status 1, but the remaining runs go on.
int main(int argc, char** argv) {
  using namespace benchroads;
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string dir = argc > 2 ? argv[2] : "/tmp";
  // At least one round, or the timings would keep their 1e30 start values.
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const std::string config = dir + "/bench_outbound.config";
  std::ofstream(config) << "/* benchmark run: defaults */\n";
  struct Road {
    const char* title;
    std::vector<std::string> switches;
    const char* extension;
  };
  const Road roads[] = {{"-igesout -plus", {"-igesout", "-plus"}, ".igs"},
                        {"-dxf12out", {"-dxf12out"}, ".dxf"},
                        {"-dxfout", {"-dxfout"}, ".dxf"},
                        {"-dwgout", {"-dwgout"}, ".dwg"}};
  std::printf("outbound roads, export files of %ld and %ld elements (best of %d rounds, processor time)\n", n, 2 * n,
              rounds);
  int failed = 0;
  std::vector<std::string> files;
  // The order matters: files[0] holds n elements and files[1] 2 * n, matching t[0] and t[1] below.
  for (const long m : {n, 2 * n}) {
    files.push_back(dir + "/bench_outbound_" + std::to_string(m) + ".exp");
    benchexport::erzeuge(files.back(), m);
  }
  for (const Road& road : roads) {
    std::vector<Timing> t(2);
    // Both sizes run within each round, so a passing load on the machine is less likely to hit one
    // size alone.
    for (int r = 0; r < rounds; ++r)
      for (std::size_t k = 0; k < 2; ++k) {
        const std::string out = dir + "/bench_outbound" + road.extension;
        std::vector<std::string> args = {TRELVIN_EXE};
        args.insert(args.end(), road.switches.begin(), road.switches.end());
        args.insert(args.end(), {out, files[k], config});
        const Timing one = run_child(args, dir);
        if (one.status != 0) {
          std::printf("  %s ended with status %d\n", road.title, one.status);
          failed = 1;
        }
        t[k].keep_best(one);
        // The two DXF roads share this name; removing it lets every run start without an earlier
        // result.
        std::filesystem::remove(out);
      }
    // Time in proportion to size gives about 2: 1.5 s and 3.0 s print 2.00.
    std::printf("%-15s %7ld: %6.2f s (peak %5.0f MB)   %7ld: %6.2f s (peak %5.0f MB)   twice the elements: %.2f times\n",
                road.title, n, t[0].cpu, t[0].peak_mb, 2 * n, t[1].cpu, t[1].peak_mb, t[1].cpu / t[0].cpu);
  }
  for (const std::string& f : files) std::filesystem::remove(f);
  return failed;
}
