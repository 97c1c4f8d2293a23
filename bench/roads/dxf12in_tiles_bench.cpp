// trelvin -dxf12in on release 12 drawings made of a real one (tiled to
// 50 MB and twice that), beside dxflib reading the same file.
//
//   bench_dxf12in_tiles [--mb 50] [--dir /tmp] [--rounds 3] [--sample FILE]
//                       [--samples DIR] [--only apart|overlaid] [--keep]
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "dxf_tiles.h"
#include "road_bench.h"

namespace {
class Nothing : public DL_CreationAdapter {};
}  // namespace

int main(int argc, char** argv) {
  using namespace benchroads;
  const Options o = parse_options(argc, argv, TRELVIN_SAMPLES_DIR);
  const std::string sample = o.sample.empty() ? o.samples + "/dxf/r12/acs_sample_AC1009.dxf" : o.sample;
  Road road;
  road.title = "trelvin -dxf12in";
  road.switches = {"-dxf12in"};
  road.extension = ".dxf";
  road.peer_title = "dxflib";
  road.make = [&](double mb, bool overlaid, const std::string& path, std::string& why) {
    DxfTiling how;
    how.megabytes = mb;
    how.overlaid = overlaid;
    return tile_dxf(sample, path, how, why);
  };
  road.peer = [](const std::string& path) {
    return run_forked([&] {
      Nothing nothing;
      DL_Dxf dxf;
      return dxf.in(path, &nothing);
    });
  };
  std::printf("drawing: %s\n", sample.c_str());
  return run_road_bench(road, o);
}
