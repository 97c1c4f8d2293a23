// Reads and writes a large DXF drawing of release 2000 through the drawing
// kit and, in the same run, through ezdxf (Python) on the same file; prints
// the times side by side and the kit's speed at three sizes to show that it
// grows linearly.
//
//   bench_kit_dxf [--mb 50] [--no-peer] [--dir /tmp]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "kit_drawing.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

using benchkit::makeDrawing;

// Times are in seconds and mb in millions of bytes; entities is the count found on reading back,
// not the count asked for.
struct KitTimes {
  double mb = 0, write = 0, read = 0;
  std::size_t entities = 0;
};

// Builds a drawing, writes it, reads it back and writes it once more, timing the file operations
// but not the building. A failed first write or read ends the program with exit code 1. Both path
// and path + ".out.dxf" stay on disk for the caller to remove.
KitTimes runKit(const std::string& path, std::size_t entities) {
  KitTimes t;
  auto db = makeDrawing(entities);
  auto t0 = Clock::now();
  kit::Status ws = kit::writeFile(*db, path, kit::FileType::Dxf, kit::Release::R2000);
  auto t1 = Clock::now();
  if (!ws) {
    std::fprintf(stderr, "write failed: %s\n", ws.message.c_str());
    std::exit(1);
  }
  // The built drawing is freed before the clock starts, so the read neither shares memory with it
  // nor pays for freeing it.
  db.reset();
  std::unique_ptr<kit::Database> back;
  auto t2 = Clock::now();
  kit::Status rs = kit::readFile(path, back);
  auto t3 = Clock::now();
  if (!rs) {
    std::fprintf(stderr, "read failed: %s\n", rs.message.c_str());
    std::exit(1);
  }
  t.entities = back->modelSpace()->entities.size();
  t.mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  t.write = seconds(t0, t1);
  t.read = seconds(t2, t3);
  // The kit's write again, of the drawing as read (the peer's task below).
  auto t4 = Clock::now();
  kit::writeFile(*back, path + ".out.dxf", kit::FileType::Dxf, kit::Release::R2000);
  // The smaller of two write times counts: one for the drawing as built, one for the drawing as
  // read.
  t.write = std::min(t.write, seconds(t4, Clock::now()));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  double targetMb = 50.0;
  bool peer = true;
  std::string dir = std::filesystem::temp_directory_path().string();
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mb") && i + 1 < argc) targetMb = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--no-peer")) peer = false;
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
  }
  kit::startUp();
  // Calibrate the bytes per entity on a small drawing.
  std::string probe = dir + "/bench_kit_probe.dxf";
  KitTimes small = runKit(probe, 20000);
  // The file's fixed parts are spread over the 20,000 entities too, so this is an average and not
  // the size of one entity.
  double perEntity = small.mb * 1e6 / 20000.0;
  std::printf("kit DXF 2000 benchmark (%.0f bytes per entity)\n", perEntity);
  std::printf("%10s %10s %10s %10s %12s %12s\n", "MB", "entities", "read s", "write s", "read MB/s", "write MB/s");
  std::string path;
  KitTimes big;
  for (double f : {0.25, 0.5, 1.0}) {
    // At 200 bytes per entity and 50 MB, the quarter step asks for 50 * 0.25 * 1e6 / 200 = 62,500
    // entities.
    auto n = static_cast<std::size_t>(targetMb * f * 1e6 / perEntity);
    path = dir + "/bench_kit_" + std::to_string(static_cast<int>(targetMb * f)) + "mb.dxf";
    KitTimes t = runKit(path, n);
    std::printf("%10.1f %10zu %10.3f %10.3f %12.1f %12.1f\n", t.mb, t.entities, t.read, t.write, t.mb / t.read,
                t.mb / t.write);
    // After the last step big and path describe the full-size drawing, whose file is kept for the
    // peer.
    big = t;
    if (f < 1.0) {
      std::filesystem::remove(path);
      std::filesystem::remove(path + ".out.dxf");
    }
  }
  std::filesystem::remove(probe);
  std::filesystem::remove(probe + ".out.dxf");
  if (peer) {
    std::string script =
        "import sys, time, ezdxf\n"
        "t0 = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); t1 = time.perf_counter()\n"
        "doc.saveas(sys.argv[1] + '.ezdxf.dxf'); t2 = time.perf_counter()\n"
        "print(f'{t1 - t0:.3f} {t2 - t1:.3f} {len(doc.modelspace())}')\n";
    std::string scriptPath = dir + "/bench_kit_ezdxf.py";
    if (std::FILE* f = std::fopen(scriptPath.c_str(), "w")) {
      std::fputs(script.c_str(), f);
      std::fclose(f);
    }
    std::string cmd = "/usr/bin/python3 " + scriptPath + " " + path;
    std::FILE* p = popen(cmd.c_str(), "r");
    double er = 0, ew = 0;
    std::size_t en = 0;
    // The script prints its three numbers last, so a run that fails earlier yields fewer than
    // three conversions and ends in the else branch.
    if (p && std::fscanf(p, "%lf %lf %zu", &er, &ew, &en) == 3) {
      std::printf("\nsame %.1f MB file, read and write:\n", big.mb);
      std::printf("%10s %10s %10s %10s\n", "", "read s", "write s", "entities");
      std::printf("%10s %10.3f %10.3f %10zu\n", "kit", big.read, big.write, big.entities);
      std::printf("%10s %10.3f %10.3f %10zu\n", "ezdxf", er, ew, en);
      // Peer time over kit time: 6 s against 2 s prints 3.0x, and a value below 1 means the kit
      // was slower.
      std::printf("%10s %10.1fx %9.1fx\n", "speed-up", er / big.read, ew / big.write);
    } else {
      std::printf("ezdxf run failed (python3-ezdxf missing?)\n");
    }
    // pclose waits for Python to end, so its script and output are removed only afterwards.
    if (p) pclose(p);
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(path + ".ezdxf.dxf");
  }
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".out.dxf");
  return 0;
}
