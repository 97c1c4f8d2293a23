// The frame of the inbound road benchmarks: drawings made of a real one at
// one size and at twice the size, once with the copies apart and once with
// every copy laid twice within the tolerance; trelvin's road and the peer
// reader timed alternately on the same file, the best of some rounds each
// (processor time), and the growth from one size to the other.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "iges_tiles.h"
#include "road_run.h"

namespace benchroads {

struct Road {
  std::string title;                     // "trelvin -igesin -plus"
  std::vector<std::string> switches;     // {"-igesin", "-plus"}
  std::string extension;                 // of the drawings
  std::string peer_title;                // empty: no peer
  // Makes the drawing of about mb megabytes at path.
  std::function<TiledFile(double mb, bool overlaid, const std::string& path, std::string& why)> make;
  std::function<Timing(const std::string& path)> peer;
};

inline int run_road_bench(const Road& road, const Options& o) {
  std::printf("%s beside %s, drawings made of real ones (best of %d rounds, processor time)\n", road.title.c_str(),
              road.peer_title.empty() ? "no peer" : road.peer_title.c_str(), o.rounds);
  const std::string config = o.dir + "/bench_road.config";
  std::ofstream(config) << "/* benchmark run: defaults */\n";
  int failed = 0;
  for (const bool overlaid : {false, true}) {
    if (!o.only.empty() && o.only != (overlaid ? "overlaid" : "apart")) continue;
    std::printf("%s:\n", overlaid ? "every copy laid twice, 0.4 and 0.3 tolerances apart" : "copies apart");
    std::vector<Timing> ours, peers;
    for (const double mb : {o.mb, 2 * o.mb}) {
      const std::string path = o.dir + "/bench_road" + road.extension;
      std::string why;
      const TiledFile f = road.make(mb, overlaid, path, why);
      if (f.path.empty()) {
        std::printf("  no drawing: %s\n", why.c_str());
        return 1;
      }
      Timing a, b;
      for (int r = 0; r < o.rounds; ++r) {
        std::vector<std::string> args = {TRELVIN_EXE};
        args.insert(args.end(), road.switches.begin(), road.switches.end());
        args.insert(args.end(), {path, o.dir + "/bench_road.qxl", config});
        const Timing t = run_child(args, o.dir);
        if (t.status != 0) {
          std::printf("  trelvin ended with status %d\n", t.status);
          failed = 1;
        }
        a.keep_best(t);
        if (road.peer) b.keep_best(road.peer(path));
      }
      const double bytes = f.megabytes * 1024 * 1024;
      std::printf("  %7.1f MB, %8ld entities (%ld copies): trelvin %6.2f s (wall %5.2f s, peak %6.0f MB, %.2f bytes per "
                  "input byte)",
                  f.megabytes, f.entities, f.tiles, a.cpu, a.wall, a.peak_mb, a.peak_mb * 1024 * 1024 / bytes);
      if (road.peer)
        std::printf(", %s %6.2f s (wall %5.2f s), ratio %.2f", road.peer_title.c_str(), b.cpu, b.wall, a.cpu / b.cpu);
      std::printf("\n");
      ours.push_back(a);
      peers.push_back(b);
      if (!o.keep) std::filesystem::remove(path);
      std::filesystem::remove(o.dir + "/bench_road.qxl");
    }
    if (ours.size() == 2) {
      std::printf("  twice the size: trelvin %.2f times the processor time", ours[1].cpu / ours[0].cpu);
      if (road.peer) std::printf(", %s %.2f times", road.peer_title.c_str(), peers[1].cpu / peers[0].cpu);
      std::printf("\n");
    }
  }
  return failed;
}

}  // namespace benchroads
