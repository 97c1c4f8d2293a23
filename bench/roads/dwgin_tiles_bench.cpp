// trelvin -dwgin on DWG 2000 drawings made of a real one: the sample's DXF
// twin tiled, read by the drawing kit and written as DWG (about 50 MB of DWG
// and twice that), beside LibreDWG's own reader `dwgread` of the same file,
// found through LIBREDWG_BIN (the program or its folder) or PATH.
//
//   bench_dwgin_tiles [--mb 50] [--dir /tmp] [--rounds 3] [--sample FILE]
//                     [--samples DIR] [--only apart|overlaid] [--keep]
#include <cmath>

#include "dxf_tiles.h"
#include "kit/kit.h"
#include "road_bench.h"

namespace {

using namespace benchroads;

// The tiled DXF drawing of `copies` copies, written as DWG 2000 to path.
TiledFile dwg_of(const std::string& sample, long copies, bool overlaid, const std::string& path, std::string& why) {
  DxfTiling how;
  how.copies = copies;
  how.overlaid = overlaid;
  const std::string dxf = path + ".dxf";
  TiledFile f = tile_dxf(sample, dxf, how, why);
  if (f.path.empty()) return f;
  std::unique_ptr<kit::Database> db;
  kit::Status st = kit::readFile(dxf, db);
  std::filesystem::remove(dxf);
  if (st) st = kit::writeFile(*db, path, kit::FileType::Dwg, kit::Release::R2000);
  if (!st) {
    why = st.message;
    return TiledFile{};
  }
  f.path = path;
  f.megabytes = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse_options(argc, argv, TRELVIN_SAMPLES_DIR);
  const std::string sample = o.sample.empty() ? o.samples + "/dxf/later/acs_sample_AC1015.dxf" : o.sample;
  kit::startUp();
  Road road;
  road.title = "trelvin -dwgin";
  road.switches = {"-dwgin"};
  road.extension = ".dwg";
  road.make = [&](double mb, bool overlaid, const std::string& path, std::string& why) {
    // DWG bytes per copy and those of the rest from two small drawings.
    const long probe = overlaid ? 8 : 4;
    const TiledFile one = dwg_of(sample, probe, overlaid, path, why);
    const TiledFile two = one.path.empty() ? one : dwg_of(sample, 2 * probe, overlaid, path, why);
    if (two.path.empty()) return two;
    const double per_copy = std::max(1e-6, (two.megabytes - one.megabytes) / static_cast<double>(probe));
    const double rest = std::max(0.0, one.megabytes - per_copy * static_cast<double>(probe));
    const long copies = std::max(1L, static_cast<long>(std::ceil((mb - rest) / per_copy)));
    return dwg_of(sample, copies, overlaid, path, why);
  };
  const std::string dwgread = find_program("LIBREDWG_BIN", "dwgread");
  if (dwgread.empty()) {
    std::printf("LibreDWG's dwgread not found (set LIBREDWG_BIN to it or its folder, or put it on PATH): "
                "trelvin is timed alone\n");
  } else {
    std::printf("peer: %s -v0 (reads the drawing, writes nothing)\n", dwgread.c_str());
    road.peer_title = "LibreDWG dwgread";
    road.peer = [dwgread, dir = o.dir](const std::string& path) {
      return run_child({dwgread, "-v0", path}, dir);
    };
  }
  std::printf("drawing: %s\n", sample.c_str());
  return run_road_bench(road, o);
}
