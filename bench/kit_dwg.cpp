// Writes and reads back DWG 2000 drawings through the drawing kit at three
// sizes (to show that reading grows linearly), and for the largest, in the
// same run, the kit's read of the same drawing as DXF 2000 and LibreDWG's
// read of our DWG file (its WebAssembly build, run with Node.js from the
// copy the DWG oracle check installs into the build tree, and its native
// dwgread where LIBREDWG_BIN or PATH has it); then the same
// drawing written and read as DWG 2004, 2007, 2010 and 2013, beside 2000.
//
//   bench_kit_dwg [--entities 200000] [--no-peer] [--oracle DIR] [--dir /tmp]
#include <algorithm>
#include <chrono>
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

struct Times {
  double mb = 0, write = 0, read = 0;
  std::size_t entities = 0;
};

Times run(kit::Database& db, const std::string& path, kit::FileType type, kit::Release release = kit::Release::R2000) {
  Times t;
  auto t0 = Clock::now();
  kit::Status ws = kit::writeFile(db, path, type, release);
  auto t1 = Clock::now();
  if (!ws) {
    std::fprintf(stderr, "write failed: %s\n", ws.message.c_str());
    std::exit(1);
  }
  // The better of two reads: the first one of a process pays for fresh
  // memory pages, which would favour whichever format is read second.
  std::unique_ptr<kit::Database> back;
  double best = 1e30;
  for (int k = 0; k < 2; ++k) {
    back.reset();
    auto t2 = Clock::now();
    kit::Status rs = kit::readFile(path, back);
    auto t3 = Clock::now();
    if (!rs) {
      std::fprintf(stderr, "read failed: %s\n", rs.message.c_str());
      std::exit(1);
    }
    best = std::min(best, seconds(t2, t3));
  }
  t.entities = back->modelSpace()->entities.size();
  t.mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  t.write = seconds(t0, t1);
  t.read = best;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t entities = 200000;
  bool peer = true;
  std::string dir = std::filesystem::temp_directory_path().string();
  std::filesystem::path oracle =
      std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0])).parent_path().parent_path() /
      "tests/dwgkit/kitcheck/dwg/oracle";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--entities") && i + 1 < argc) entities = std::strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--no-peer")) peer = false;
    else if (!std::strcmp(argv[i], "--oracle") && i + 1 < argc) oracle = argv[++i];
    else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
  }
  kit::startUp();
  std::printf("kit DWG 2000 benchmark\n");
  std::printf("%10s %10s %10s %10s %14s\n", "entities", "MB", "read s", "write s", "read ent/s");
  std::string path;
  Times big;
  std::unique_ptr<kit::Database> db;
  for (double f : {0.25, 0.5, 1.0}) {
    auto n = static_cast<std::size_t>(static_cast<double>(entities) * f);
    db = benchkit::makeDrawing(n);
    path = dir + "/bench_kit_" + std::to_string(n) + ".dwg";
    Times t = run(*db, path, kit::FileType::Dwg);
    std::printf("%10zu %10.1f %10.3f %10.3f %14.0f\n", t.entities, t.mb, t.read, t.write,
                static_cast<double>(t.entities) / t.read);
    big = t;
    if (f < 1.0) std::filesystem::remove(path);
  }
  std::string dxfPath = dir + "/bench_kit_dwg_twin.dxf";
  Times dxf = run(*db, dxfPath, kit::FileType::Dxf);
  std::filesystem::remove(dxfPath);
  std::printf("\nsame drawing, %zu entities:\n", big.entities);
  std::printf("%22s %10s %10s %10s\n", "", "MB", "read s", "write s");
  std::printf("%22s %10.1f %10.3f %10.3f\n", "kit DWG 2000", big.mb, big.read, big.write);
  std::printf("%22s %10.1f %10.3f %10.3f\n", "kit DXF 2000", dxf.mb, dxf.read, dxf.write);
  if (peer) {
    std::string script =
        "const [mod, file] = process.argv.slice(2);\n"
        "const { LibreDwg, Dwg_File_Type } = await import(mod);\n"
        "const fs = await import('fs');\n"
        "const lib = await LibreDwg.create();\n"
        "const data = fs.readFileSync(file);\n"
        "const t0 = performance.now();\n"
        "const dwg = lib.dwg_read_data(data, Dwg_File_Type.DWG);\n"
        "const t1 = performance.now();\n"
        "const db = lib.convert(dwg);\n"
        "const t2 = performance.now();\n"
        "console.log(((t1 - t0) / 1000).toFixed(3), ((t2 - t1) / 1000).toFixed(3), db.entities.length);\n";
    std::string scriptPath = dir + "/bench_kit_dwg_peer.mjs";
    if (std::FILE* f = std::fopen(scriptPath.c_str(), "w")) {
      std::fputs(script.c_str(), f);
      std::fclose(f);
    }
    std::filesystem::path module = oracle / "node_modules/@mlightcad/libredwg-web/dist/libredwg-web.js";
    double read = 0, convert = 0;
    std::size_t n = 0;
    std::FILE* p = nullptr;
    if (std::filesystem::exists(module)) {
      std::string cmd = "node " + scriptPath + " file://" + module.string() + " " + path + " 2>/dev/null";
      p = popen(cmd.c_str(), "r");
    }
    if (p && std::fscanf(p, "%lf %lf %zu", &read, &convert, &n) == 3) {
      std::printf("%22s %10.1f %10.3f %10s   (+%.3f s to convert %zu entities)\n", "LibreDWG (wasm) DWG", big.mb,
                  read, "-", convert, n);
      std::printf("\nkit DWG read vs kit DXF read: %.1fx, vs LibreDWG: %.1fx\n", dxf.read / big.read, read / big.read);
    } else {
      std::printf("LibreDWG run failed (run the DWG oracle check once to install it: ctest -R kitcheck_dwg)\n");
    }
    if (p) pclose(p);
    std::filesystem::remove(scriptPath);
    // LibreDWG's native reader, when it is at hand (the folder LIBREDWG_BIN
    // names, or PATH): the whole program's run on our file.
    const char* bin = std::getenv("LIBREDWG_BIN");
    std::string dwgread = bin && *bin ? std::string(bin) + "/dwgread" : "dwgread";
    if (std::system(("command -v " + dwgread + " >/dev/null 2>&1").c_str()) == 0) {
      auto t0 = Clock::now();
      int rc = std::system((dwgread + " -v0 " + path + " >/dev/null 2>&1").c_str());
      auto t1 = Clock::now();
      if (rc == 0)
        std::printf("%22s %10.1f %10.3f %10s   (%.1fx the kit's read time)\n", "LibreDWG (native) DWG", big.mb,
                    seconds(t0, t1), "-", seconds(t0, t1) / big.read);
      else
        std::printf("LibreDWG's dwgread failed on the file (exit %d)\n", rc);
    } else {
      std::printf("LibreDWG's native dwgread not found (set LIBREDWG_BIN to its folder)\n");
    }
  }
  std::printf("\nsame drawing by DWG release (times against 2000):\n");
  std::printf("%22s %10s %10s %10s %10s %10s\n", "", "MB", "read s", "write s", "read x", "write x");
  for (kit::Release r : {kit::Release::R2004, kit::Release::R2007, kit::Release::R2010, kit::Release::R2013}) {
    std::string releasePath = dir + "/bench_kit_dwg_release.dwg";
    Times t = run(*db, releasePath, kit::FileType::Dwg, r);
    std::filesystem::remove(releasePath);
    std::string label = "kit DWG " + std::string(kit::releaseName(r));
    std::printf("%22s %10.1f %10.3f %10.3f %10.2f %10.2f\n", label.c_str(), t.mb, t.read, t.write, t.read / big.read,
                t.write / big.write);
  }
  std::filesystem::remove(path);
  return 0;
}
