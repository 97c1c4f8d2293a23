// trelvin -igesin -plus on IGES drawings made of a real one (a CALS test
// drawing of lines, arcs, notes, leaders and dimensions, tiled to 50 MB and
// twice that), beside Open CASCADE's IGESControl_Reader::ReadFile of the
// same file.
//
//   bench_igesin_tiles [--mb 50] [--dir /tmp] [--rounds 3] [--sample FILE]
//                      [--samples DIR] [--only apart|overlaid] [--keep]
#include <IGESControl_Reader.hxx>

#include "road_bench.h"

int main(int argc, char** argv) {
  using namespace benchroads;
  const Options o = parse_options(argc, argv, TRELVIN_SAMPLES_DIR);
  const std::string sample = o.sample.empty() ? o.samples + "/iges/cals1.igs" : o.sample;
  Road road;
  road.title = "trelvin -igesin -plus";
  road.switches = {"-igesin", "-plus"};
  road.extension = ".igs";
  road.peer_title = "Open CASCADE ReadFile";
  road.make = [&](double mb, bool overlaid, const std::string& path, std::string& why) {
    IgesTiling how;
    how.megabytes = mb;
    how.overlaid = overlaid;
    return tile_iges(sample, path, how, why);
  };
  road.peer = [](const std::string& path) {
    return run_forked([&] {
      IGESControl_Reader reader;
      return reader.ReadFile(path.c_str()) == IFSelect_RetDone;
    });
  };
  std::printf("drawing: %s\n", sample.c_str());
  return run_road_bench(road, o);
}
