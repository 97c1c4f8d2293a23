// The work one drawing causes stays bounded by the drawing, on every road:
// structures nested deeper than the walks follow are cut with a numbered
// message (never the stack), instances that expand beyond the bound of the
// input stop the run as too large to convert, and structures that are met
// again (shared groups, repeated ids, array cells) cost time linear in what
// is written. The drawings are generated here; the bounds of seconds are
// generous.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../igesio/iges_fixture.h"
#include "../outbound/hse_fixture.h"
#include "../outbound/pro_meldungen.h"
#include "driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Lauf {
  int code = -1;
  std::string meldungen;  // numbers of the errors and warnings, in order
  std::string ausgabe;
  std::string konsole;
  double sekunden = 0;
};

// Runs `trelvin <road> ...` on the text: inbound roads read `name` and
// write out.qxl, outbound roads read in.exp and write `name`.
Lauf lauf(const std::string& road, const std::string& name, const std::string& text, const std::string& config = "") {
  static int nummer = 0;
  const auto dir = testsupport::scratch_dir("bounds_" + std::to_string(++nummer));
  const bool inbound = road.find("in") != std::string::npos && road.find("edx") == std::string::npos;
  drivertest::write_file(dir / (inbound ? name : "in.exp"), text);
  drivertest::write_file(dir / "run.cfg", "TR_MESS norm\nTR_LANG english\nTR_TEMP ./\n" + config);
  const std::string files = inbound ? name + " out.qxl" : name + " in.exp";
  const auto t0 = std::chrono::steady_clock::now();
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() + " " + road + " " + files +
                                 " run.cfg");
  Lauf l;
  l.sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  l.code = r.code;
  l.konsole = r.output;
  l.meldungen = outtest::pro_meldungen(dir);
  const fs::path out = dir / (inbound ? "out.qxl" : name);
  if (fs::exists(out)) l.ausgabe = drivertest::read_file(out);
  fs::remove_all(dir);
  return l;
}

std::size_t anzahl(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// A bound of seconds for a run that takes a fraction of it; the sanitizers'
// build runs several times slower.
double frist(double sekunden) { return SANITIZED ? 6 * sekunden : sekunden; }

// Four times the input costs at most five times the time: linear work, not
// quadratic or worse. Below a second a run is mostly its start and the
// machine's load, so shorter runs count as one second. Under the sanitizers
// an allocation costs many times more and decides the ratio: the normal
// build checks it.
void linear(const Lauf& klein, const Lauf& gross) {
  if (SANITIZED) return;
  EXPECT_LT(gross.sekunden, 5 * std::max(klein.sekunden, 1.0)) << klein.sekunden << " " << gross.sekunden;
}

bool gemeldet(const Lauf& l, int nummer) { return (" " + l.meldungen).find(" " + std::to_string(nummer) + " ") != std::string::npos; }

// ---------------------------------------------------------------- export files

std::string gruppe(int id, const std::vector<int>& glieder) {
  std::string s = "@group " + std::to_string(id) + " G" + std::to_string(id) + "\n#visible\n";
  for (int g : glieder) s += "#" + std::to_string(g) + "\n";
  return s + "#end\n";
}

// n groups, each holding the next; the last holds a line.
std::string kette_export(int n) {
  std::string s = hsetest::kopf();
  for (int k = 0; k < n; ++k) s += gruppe(10 + k, {11 + k});
  return s + hsetest::line(10 + n, 0, 0, 1, 1);
}

// A line and n groups, each holding the one before it twice.
std::string doppelt_export(int n) {
  std::string s = hsetest::kopf() + hsetest::line(10, 0, 0, 1, 1);
  for (int k = 1; k <= n; ++k) s += gruppe(10 + k, {9 + k, 9 + k});
  return s;
}

// n copies of a user symbol's definition with its line, a reference to it,
// and an area with its contour and line: every copy repeats the same ids.
std::string gleiche_ids_export(int n) {
  std::string s = hsetest::kopf();
  std::string linie = hsetest::line(0, 0, 0, 1, 0);
  for (int k = 0; k < n; ++k) {
    s += "@userdef 8\n#sym\n#sym\n#x\n" + std::string(linie).replace(6, 1, "8.1");
    s += "@userref 30\n#visible\n#1 0 0 0 black\n#sym\n#x\n#10\n#20\n#0\n#1.5707963\n#1\n#none\n#0.0\n";
    s += "@plane_part 40\n#visible\n#3\n#0.0\n#hatch_single\n#2.5\n#0.5\n@contour_part 40.1\n#visible\n#1 0 0 0 a\n"
         "#0.0\n#inside\n" +
         std::string(linie).replace(6, 1, "40.1.1");
  }
  return s;
}

// An element file of n groups, each holding the next (the hierarchy given
// from the innermost link out); the last holds a line.
std::string kette_edx(int n) {
  std::string s = "{";
  for (int k = 0; k + 1 < n; ++k) s += "{0:\"G" + std::to_string(k) + "\"}";
  s += "{0:\"G" + std::to_string(n - 1) + "\"{.L((0,0,0),(1,0,0))}}}\n{0:\"ELSgroup\"";
  for (int k = n - 2; k >= 0; --k) s += "{(G" + std::to_string(k + 1) + ",G" + std::to_string(k) + ",0)}";
  return s + "}\n";
}

struct Strasse {
  const char* road;
  const char* name;
};
const Strasse AUSGEHEND[] = {{"-igesout", "out.igs"},
                             {"-igesout -plus", "out.igs"},
                             {"-dxf12out", "out.dxf"},
                             {"-dxfout", "out.dxf"},
                             {"-dwgout", "out.dwg"}};

TEST(WorkBoundsRun, ChainedGroupsOnEveryOutboundRoad) {
  // 20,000 groups, each holding the next: the walks go 64 levels deep and
  // write what lies deeper outside the group holding it (warning 1121). The
  // element file's reader links the chain in linear time.
  const std::string f = kette_export(20000);
  for (const Strasse& s : AUSGEHEND) {
    SCOPED_TRACE(s.road);
    const Lauf l = lauf(s.road, s.name, f);
    EXPECT_EQ(l.code, 0) << l.meldungen << l.konsole.substr(0, 2000);
    EXPECT_TRUE(gemeldet(l, 1121)) << l.meldungen;
    EXPECT_FALSE(l.ausgabe.empty());
    if (std::string(s.name) == "out.igs") {
      EXPECT_EQ(anzahl(l.ausgabe, "\n110,"), 1u);
    }
    if (std::string(s.road) == "-dxfout") {
      EXPECT_EQ(anzahl(l.ausgabe, "\nBLOCK\n"), 20002u);
    }
  }
  // The same chain from an element file (the walk is the one above).
  const Lauf e = lauf("-edxin -dxf12out", "out.dxf", kette_edx(20000));
  EXPECT_EQ(e.code, 0) << e.meldungen;
  EXPECT_TRUE(gemeldet(e, 1121)) << e.meldungen;
  EXPECT_LT(e.sekunden, frist(20.0));
}

TEST(WorkBoundsRun, GroupsPlacedTwiceAreWrittenOnce) {
  // 40 levels of groups each holding the one before twice: 2^40 placements
  // of the line. Every group is written once (the kit as a block), fast.
  const std::string f = doppelt_export(40);
  for (const Strasse& s : AUSGEHEND) {
    SCOPED_TRACE(s.road);
    const Lauf l = lauf(s.road, s.name, f);
    EXPECT_EQ(l.code, 0) << l.meldungen;
    EXPECT_LT(l.sekunden, frist(10.0));
    if (std::string(s.name) == "out.igs") {
      // Groups inside groups join the outermost: one group entity.
      EXPECT_EQ(anzahl(l.ausgabe, "\n402,"), 1u);
      EXPECT_LT(l.ausgabe.size(), 20000u);
    }
    if (std::string(s.road) == "-dxfout") {
      // A block per group besides model and paper space, each placed once.
      EXPECT_EQ(anzahl(l.ausgabe, "\nBLOCK\n"), 42u);
      EXPECT_EQ(anzahl(l.ausgabe, "\nINSERT\n"), 40u);
    }
  }
}

TEST(WorkBoundsRun, RepeatedIdsCostLinearTime) {
  // 100 and 400 copies of records that share their ids: each copy keeps its
  // own sub-elements, so the work grows with the copies.
  for (const Strasse& s : AUSGEHEND) {
    SCOPED_TRACE(s.road);
    const Lauf klein = lauf(s.road, s.name, gleiche_ids_export(100));
    const Lauf gross = lauf(s.road, s.name, gleiche_ids_export(400));
    EXPECT_EQ(klein.code, 0) << klein.meldungen;
    EXPECT_EQ(gross.code, 0) << gross.meldungen;
    EXPECT_LT(gross.sekunden, frist(10.0));
    linear(klein, gross);
  }
}

// ---------------------------------------------------------------- IGES files

using igestest::Entity;
// Entities inside a definition are physically dependent.
constexpr const char* ABHAENGIG = "00010000";

int de(int k) { return 2 * k + 1; }

std::string hollerith(const std::string& s) { return std::to_string(s.size()) + "H" + s; }

// An instance of a definition holding an instance of the next, n deep; the
// last definition holds a line.
std::string kette_iges(int n) {
  std::vector<Entity> e = {{408, 0, std::to_string(de(1)) + ",0.,0.,0.;"}};
  for (int k = 1; k <= n; ++k) {
    const int d = 2 * k - 1;
    const std::string name = hollerith("S" + std::to_string(k));
    e.push_back({308, 0, "0," + name + ",1," + std::to_string(de(d + 1)) + ";", ABHAENGIG});
    if (k < n)
      e.push_back({408, 0, std::to_string(de(d + 2)) + ",1.,0.,0.;", ABHAENGIG});
    else
      e.push_back({110, 0, "0.,0.,0.,1.,0.,0.;", ABHAENGIG});
  }
  return igestest::datei(e);
}

// n groups, each holding the next; the last holds a line.
std::string gruppen_iges(int n) {
  std::vector<Entity> e;
  for (int k = 0; k < n; ++k) e.push_back({402, 7, "1," + std::to_string(de(k + 1)) + ";", k ? ABHAENGIG : "00000000"});
  e.push_back({110, 0, "0.,0.,0.,1.,0.,0.;", ABHAENGIG});
  return igestest::datei(e);
}

// Definition k holds two instances of definition k - 1; definition 0 a
// line; one instance of definition n.
std::string doppelt_iges(int n) {
  std::vector<Entity> e = {{308, 0, "0,2HS0,1," + std::to_string(de(1)) + ";", ABHAENGIG},
                           {110, 0, "0.,0.,0.,1.,0.,0.;", ABHAENGIG}};
  int vorher = 0;
  for (int k = 1; k <= n; ++k) {
    const int b = static_cast<int>(e.size());
    e.push_back({408, 0, std::to_string(de(vorher)) + ",0.,0.,0.;", ABHAENGIG});
    e.push_back({408, 0, std::to_string(de(vorher)) + ",1.,0.,0.;", ABHAENGIG});
    e.push_back({308, 0,
                 "0," + hollerith("S" + std::to_string(k)) + ",2," + std::to_string(de(b)) + "," +
                     std::to_string(de(b + 1)) + ";",
                 ABHAENGIG});
    vorher = b + 2;
  }
  e.push_back({408, 0, std::to_string(de(vorher)) + ",0.,0.,0.;"});
  return igestest::datei(e);
}

// ---------------------------------------------------------------- DXF files

std::string g(int code, const std::string& value) {
  char b[16];
  std::snprintf(b, sizeof b, "%3d\n", code);
  return b + value + "\n";
}
std::string dxf_line() {
  return g(0, "LINE") + g(8, "0") + g(10, "0.0") + g(20, "0.0") + g(30, "0.0") + g(11, "1.0") + g(21, "1.0") +
         g(31, "0.0");
}
std::string dxf_insert(const std::string& block, double x, int spalten = 1, int zeilen = 1) {
  std::string s = g(0, "INSERT") + g(8, "0") + g(2, block) + g(10, std::to_string(x)) + g(20, "0.0") + g(30, "0.0");
  if (spalten > 1 || zeilen > 1)
    s += g(70, std::to_string(spalten)) + g(71, std::to_string(zeilen)) + g(44, "2.0") + g(45, "2.0");
  return s;
}
std::string dxf_block(const std::string& name, const std::string& inhalt) {
  return g(0, "BLOCK") + g(8, "0") + g(2, name) + g(70, "0") + g(10, "0.0") + g(20, "0.0") + g(30, "0.0") +
         g(3, name) + inhalt + g(0, "ENDBLK") + g(8, "0");
}
std::string dxf(const std::string& bloecke, const std::string& entities) {
  return g(0, "SECTION") + g(2, "HEADER") + g(9, "$ACADVER") + g(1, "AC1009") + g(0, "ENDSEC") + g(0, "SECTION") +
         g(2, "BLOCKS") + bloecke + g(0, "ENDSEC") + g(0, "SECTION") + g(2, "ENTITIES") + entities + g(0, "ENDSEC") +
         g(0, "EOF");
}
std::string kette_dxf(int n) {
  std::string b = dxf_block("B0", dxf_line());
  for (int k = 1; k <= n; ++k) b += dxf_block("B" + std::to_string(k), dxf_insert("B" + std::to_string(k - 1), 1));
  return dxf(b, dxf_insert("B" + std::to_string(n), 0));
}
std::string doppelt_dxf(int n) {
  std::string b = dxf_block("B0", dxf_line());
  for (int k = 1; k <= n; ++k) {
    const std::string vorher = "B" + std::to_string(k - 1);
    b += dxf_block("B" + std::to_string(k), dxf_insert(vorher, 0) + dxf_insert(vorher, 1));
  }
  return dxf(b, dxf_insert("B" + std::to_string(n), 0));
}
std::string raster_dxf(int n) { return dxf(dxf_block("B0", dxf_line()), dxf_insert("B0", 0, n, n)); }

const std::string PLATZIEREN = "I_USER neu\n";

// An inbound run: the road, the drawing, its file name and the further
// configuration.
struct Eingang {
  const char* road;
  const std::string* text;
  const char* name;
  std::string config;
};

TEST(WorkBoundsRun, NestedSubfiguresAndBlocksAreCut) {
  // 20,000 nested subfigures (dissolved and placed), groups and blocks: the
  // walks follow 64 levels and report the rest as not converted (1122).
  const std::string i = kette_iges(20000), d = kette_dxf(20000), g = gruppen_iges(20000);
  const Eingang faelle[] = {{"-igesin -plus", &i, "in.igs", ""},
                            {"-igesin -plus", &i, "in.igs", PLATZIEREN},
                            {"-igesin", &g, "in.igs", ""},
                            {"-dxf12in", &d, "in.dxf", ""},
                            {"-dxfin", &d, "in.dxf", ""}};
  for (const Eingang& f : faelle) {
    SCOPED_TRACE(std::string(f.road) + " " + f.config);
    const Lauf l = lauf(f.road, f.name, *f.text, f.config);
    EXPECT_EQ(l.code, 0) << l.meldungen << l.konsole.substr(0, 2000);
    if (std::string(f.road) == "-dxfin") {
      EXPECT_NE(l.konsole.find("nested too deep"), std::string::npos);
    } else {
      EXPECT_TRUE(gemeldet(l, 1122)) << l.meldungen;
    }
    EXPECT_NE(l.ausgabe.find("DTRestoreSystemDefaults()"), std::string::npos) << l.ausgabe.substr(0, 400);
  }
}

TEST(WorkBoundsRun, DoublePlacementStopsAsTooLarge) {
  // 40 levels of subfigures or blocks each placing the next twice: the
  // drawing would expand to 2^40 elements. Every road stops at its bound
  // with the kit's exit code and error 1120 (the kit: its own message).
  const std::string i = doppelt_iges(40), d = doppelt_dxf(40);
  const Eingang faelle[] = {{"-igesin -plus", &i, "in.igs", ""}, {"-dxf12in", &d, "in.dxf", ""}, {"-dxfin", &d, "in.dxf", ""}};
  for (const Eingang& f : faelle) {
    SCOPED_TRACE(f.road);
    const Lauf l = lauf(f.road, f.name, *f.text, f.config);
    EXPECT_EQ(l.code, 38) << l.meldungen;
    EXPECT_LT(l.sekunden, frist(10.0));
    if (std::string(f.road) == "-dxfin") {
      EXPECT_NE(l.konsole.find("Drawing too large to convert"), std::string::npos) << l.konsole.substr(0, 2000);
    } else {
      EXPECT_TRUE(gemeldet(l, 1120)) << l.meldungen;
      EXPECT_FALSE(gemeldet(l, 360)) << l.meldungen;
    }
    // A stopped conversion leaves no closing lines.
    EXPECT_EQ(l.ausgabe.find("DTRestoreSystemDefaults()"), std::string::npos);
  }
  // Placed as symbols, each definition is written once: no expansion.
  const Lauf p = lauf("-igesin -plus", "in.igs", i, PLATZIEREN);
  EXPECT_EQ(p.code, 0) << p.meldungen;
  EXPECT_EQ(anzahl(p.ausgabe, "input_new("), 41u);
}

TEST(WorkBoundsRun, ArrayCellsCostLinearTimeWithinTheBound) {
  // A 3000 x 3000 array would be nine million cells: too large at once.
  const Lauf riesig = lauf("-dxf12in", "in.dxf", raster_dxf(3000));
  EXPECT_EQ(riesig.code, 38);
  EXPECT_TRUE(gemeldet(riesig, 1120)) << riesig.meldungen;
  EXPECT_LT(riesig.sekunden, frist(10.0));
  // 50 x 50 and 100 x 100 cells: every cell converted, time with the cells.
  const Lauf klein = lauf("-dxf12in", "in.dxf", raster_dxf(50));
  const Lauf gross = lauf("-dxf12in", "in.dxf", raster_dxf(100));
  EXPECT_EQ(klein.code, 0) << klein.meldungen;
  EXPECT_EQ(gross.code, 0) << gross.meldungen;
  EXPECT_EQ(anzahl(klein.ausgabe, "=DTCreateLine("), 2500u);
  EXPECT_EQ(anzahl(gross.ausgabe, "=DTCreateLine("), 10000u);
  linear(klein, gross);
}

}  // namespace
