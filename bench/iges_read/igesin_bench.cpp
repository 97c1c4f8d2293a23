// Generates a 2-D IGES drawing of lines, circular arcs and points (about
// 50 MB, and one twice as large), translates each into QXL with
// `trelvin -igesin`, and times Open CASCADE's IGESControl_Reader::ReadFile
// on the same file in the same run.
//
//   bench_igesin [megabytes (50)] [work directory (/tmp)] [rounds (3)]
// Each size is timed `rounds` times, the two programs alternating; the
// shortest wall time of each is printed (on a shared machine the others'
// load only ever adds to it), with the processor time (user + system) of
// that round beside it. With BENCH_KEEP set the last drawing stays in the
// work directory.
#include <IGESControl_Reader.hxx>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a) { return std::chrono::duration<double>(Uhr::now() - a).count(); }

std::string satz(const std::string& daten, char letter, long nummer) {
  char b[96];
  std::snprintf(b, sizeof b, "%-72.72s%c%7ld\n", daten.c_str(), letter, nummer);
  return b;
}

// Writes a drawing of about `mb` megabytes; returns its entity count.
long erzeuge(const std::string& datei, double mb) {
  const long ziel = static_cast<long>(mb * 1024 * 1024);
  std::string d, p;
  d.reserve(static_cast<std::size_t>(ziel));
  p.reserve(static_cast<std::size_t>(ziel / 2));
  unsigned long zufall = 12345;
  auto wert = [&] {
    zufall = zufall * 6364136223846793005UL + 1442695040888963407UL;
    return static_cast<double>((zufall >> 33) % 1000000) / 100.0;
  };
  long n = 0, pzeile = 0;
  while (static_cast<long>(d.size() + p.size()) < ziel) {
    ++n;
    const int art = n % 3;  // line, arc, point
    char parm[80];
    int type;
    if (art == 0) {
      type = 110;
      const double x = wert(), y = wert();
      std::snprintf(parm, sizeof parm, "110,%.2f,%.2f,0.,%.2f,%.2f,0.;", x, y, x + 10 + wert() / 100, y + wert() / 100);
    } else if (art == 1) {
      type = 100;
      const double x = wert(), y = wert(), r = 1 + wert() / 1000;
      std::snprintf(parm, sizeof parm, "100,0.,%.2f,%.2f,%.4f,%.2f,%.2f,%.4f;", x, y, x + r, y, x, y + r);
    } else {
      type = 116;
      std::snprintf(parm, sizeof parm, "116,%.2f,%.2f,0.;", wert(), wert());
    }
    const long de = 2 * n - 1;
    ++pzeile;
    char a[96], b[96];
    std::snprintf(a, sizeof a, "%8d%8ld%8d%8d%8d%8d%8d%8d%8s", type, pzeile, 0, 1, 0, 0, 0, 0, "00000000");
    std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%24s", type, 0, 0, 1, 0, "");
    d += satz(a, 'D', de);
    d += satz(b, 'D', de + 1);
    char pz[96];
    std::snprintf(pz, sizeof pz, "%-64.64s%8ld", parm, de);
    p += satz(pz, 'P', pzeile);
  }
  std::FILE* f = std::fopen(datei.c_str(), "wb");
  if (!f) std::exit(1);
  std::string s = satz("Benchmark drawing", 'S', 1);
  s += satz("1H,,1H;,5HBENCH,9HBENCH.IGS,5HBENCH,3H1.0,32,38,6,308,15,5HBENCH,1.0,2,2HMM,1,", 'G', 1);
  s += satz("1.0,13H200101.120000,0.01,10000.0,1HA,1HB,11,0;", 'G', 2);
  char t[96];
  std::snprintf(t, sizeof t, "S%07dG%07dD%07ldP%07ld", 1, 2, 2 * n, pzeile);
  std::fwrite(s.data(), 1, s.size(), f);
  std::fwrite(d.data(), 1, d.size(), f);
  std::fwrite(p.data(), 1, p.size(), f);
  const std::string term = satz(t, 'T', 1);
  std::fwrite(term.data(), 1, term.size(), f);
  std::fclose(f);
  return n;
}

struct Zeit {
  double wand = 0.0, cpu = 0.0;  // wall time, user + system time
};

double kinder_cpu() {
  rusage r{};
  getrusage(RUSAGE_CHILDREN, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double eigene_cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Zeit trelvin(const std::string& dir, const std::string& datei) {
  const std::string cmd = "cd '" + dir + "' && '" + TRELVIN_EXE + "' -igesin '" + datei +
                          "' bench.qxl bench.config > /dev/null 2>&1";
  const double c = kinder_cpu();
  const auto t = Uhr::now();
  const int r = std::system(cmd.c_str());
  const Zeit z{sekunden(t), kinder_cpu() - c};
  if (r != 0) std::printf("  trelvin ended with status %d\n", r);
  return z;
}

Zeit occt(const std::string& datei) {
  const double c = eigene_cpu();
  const auto t = Uhr::now();
  IGESControl_Reader reader;
  const IFSelect_ReturnStatus st = reader.ReadFile(datei.c_str());
  const Zeit z{sekunden(t), eigene_cpu() - c};
  if (st != IFSelect_RetDone) std::printf("  Open CASCADE could not read the file\n");
  return z;
}

// The round of the shortest wall time.
Zeit kuerzeste(const Zeit& a, const Zeit& b) { return b.wand < a.wand ? b : a; }

}  // namespace

int main(int argc, char** argv) {
  const double mb = argc > 1 ? std::atof(argv[1]) : 50.0;
  const std::string dir = argc > 2 ? argv[2] : "/tmp";
  {
    std::FILE* c = std::fopen((dir + "/bench.config").c_str(), "w");
    if (!c) return 1;
    std::fputs("I_MESS 1\n", c);
    std::fclose(c);
  }
  const int runden = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  std::vector<Zeit> zeiten;
  for (double groesse : {mb, 2 * mb}) {
    const std::string datei = dir + "/bench_igesin.igs";
    const long n = erzeuge(datei, groesse);
    const double mbytes = static_cast<double>(std::filesystem::file_size(datei)) / (1024.0 * 1024.0);
    Zeit a{1e30, 0.0}, b{1e30, 0.0};
    for (int i = 0; i < runden; ++i) {
      a = kuerzeste(a, trelvin(dir, datei));
      b = kuerzeste(b, occt(datei));
    }
    const double q = static_cast<double>(std::filesystem::file_size(dir + "/bench.qxl")) / (1024.0 * 1024.0);
    std::printf("%.1f MB, %ld entities: trelvin -igesin %.2f s (cpu %.2f s, QXL %.1f MB), Open CASCADE ReadFile "
                "%.2f s (cpu %.2f s), ratio %.2f (best of %d)\n",
                mbytes, n, a.wand, a.cpu, q, b.wand, b.cpu, a.wand / b.wand, runden);
    zeiten.push_back(a);
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove(datei);
    std::filesystem::remove(dir + "/bench.qxl");
  }
  std::printf("twice the size takes %.2f times as long (cpu %.2f times; at most 2.2 asked)\n",
              zeiten[1].wand / zeiten[0].wand, zeiten[1].cpu / zeiten[0].cpu);
  return 0;
}
