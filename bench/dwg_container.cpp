// Reads and writes the paged DWG containers (2004-family and 2007) of
// drawings of growing size and prints the speed at each size, to show that
// it grows linearly and how the releases compare. The sections are the
// sample drawing's (from the public sample folder) repeated to size.
//
//   bench_dwg_container [--mb 50] [--samples ../shared/samples]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kit::dwg;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string readAll(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The sample's sections with the objects section repeated to about mb MB.
DwgContainer grown(const DwgContainer& c, const std::string& version, double mb) {
  DwgContainer out = c;
  out.version = version;
  for (auto& s : out.sections) {
    if (s.name != "AcDb:AcDbObjects") continue;
    const std::string one = s.data;
    while (s.data.size() < mb * 1e6) s.data += one;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  double mb = 50;
  std::string samples = "../shared/samples";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--mb") == 0) mb = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--samples") == 0) samples = argv[i + 1];
  }
  const std::string file = readAll(samples + "/dwg/2004/acs_sample.dwg");
  DwgContainer base;
  if (file.empty() || !readR2004Container(file, base)) {
    std::fprintf(stderr, "sample %s/dwg/2004/acs_sample.dwg not readable\n", samples.c_str());
    return 1;
  }
  std::printf("%-8s %8s %10s %10s %10s %10s\n", "release", "MB", "write s", "read s", "write MB/s", "read MB/s");
  for (const char* version : {"AC1018", "AC1021", "AC1032"}) {
    for (double size : {mb / 4, mb / 2, mb}) {
      DwgContainer c = grown(base, version, size);
      const bool r2007 = std::strcmp(version, "AC1021") == 0;
      std::string out;
      auto t0 = Clock::now();
      kit::Status w = r2007 ? writeR2007Container(c, out) : writeR2004Container(c, out);
      auto t1 = Clock::now();
      DwgContainer back;
      kit::Status r = r2007 ? readR2007Container(out, back) : readR2004Container(out, back);
      auto t2 = Clock::now();
      if (!w || !r) {
        std::fprintf(stderr, "%s failed: %s%s\n", version, w.message.c_str(), r.message.c_str());
        return 1;
      }
      const double data = c.find("AcDb:AcDbObjects")->data.size() / 1e6;
      std::printf("%-8s %8.1f %10.3f %10.3f %10.1f %10.1f\n", version, data, seconds(t0, t1), seconds(t1, t2),
                  data / seconds(t0, t1), data / seconds(t1, t2));
    }
  }
  return 0;
}
