// The program on element files (-edxin): IGES and DXF release 12 runs end
// to end, and broken element files end with their numbered error and the
// exit code of a failed outbound step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>
#include <filesystem>
#include <string>

#include "../driver/driver_test_util.h"
#include "pro_meldungen.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Lauf {
  int code;
  std::string meldungen;  // numbers of the errors and warnings, in order
  std::string ausgabe;
  bool hat_ausgabe;
};

Lauf lauf(const std::string& inhalt, const std::string& optionen, const std::string& name) {
  const auto dir = testsupport::scratch_dir("edxrun_" + name);
  drivertest::write_file(dir / "in.edx", inhalt);
  drivertest::write_file(dir / "run.cfg", "TR_MESS norm\nTR_LANG english\nTR_TEMP ./\n");
  const std::string out = optionen.find("dxf") != std::string::npos ? "out.dxf" : "out.igs";
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() + " " + optionen +
                                 " -edxin " + out + " in.edx run.cfg");
  Lauf l{r.code, {}, {}, fs::exists(dir / out)};
  l.meldungen = outtest::pro_meldungen(dir);
  if (l.hat_ausgabe) l.ausgabe = drivertest::read_file(dir / out);
  fs::remove_all(dir);
  return l;
}

// Labels of the directory entries of an IGES file (second line of each
// entry, columns 57 to 64).
std::string labels(const std::string& iges) {
  std::string out;
  std::size_t a = 0, d = 0;
  while (a < iges.size()) {
    std::size_t e = iges.find('\n', a);
    if (e == std::string::npos) e = iges.size();
    const std::string zeile = iges.substr(a, e - a);
    if (zeile.size() >= 73 && zeile[72] == 'D' && d++ % 2 == 1) out += zeile.substr(56, 8) + "|";
    a = e + 1;
  }
  return out;
}

const char* const ELEMENTE =
    "{0:\"ELSgroup\"}\n"
    "{0:\"els2d\"\n .P(1,1,0)\n .L((0,0,0),(1,0,0))\n .C((5,5,0),(2,0,0))\n}\n";

TEST(EdxRun, LinesAndCirclesOfAnElementFile) {
  const Lauf iges = lauf(ELEMENTE, "-igesout", "iges");
  EXPECT_EQ(iges.code, 0) << iges.meldungen;
  EXPECT_EQ(iges.meldungen, "");
  EXPECT_NE(iges.ausgabe.find("110,-1.0D+001,0.0D+000,0.0D+000,1.0D+001,0.0D+000,0.0D+000"), std::string::npos)
      << iges.ausgabe;
  EXPECT_NE(iges.ausgabe.find("100,0.0D+000,5.0D+000,5.0D+000,3.0D+000,5.0D+000,3.0D+000,"),
            std::string::npos);
  EXPECT_EQ(labels(iges.ausgabe), "LINE    |CIRCLE  |");

  const Lauf dxf = lauf(ELEMENTE, "-dxf12out", "dxf");
  EXPECT_EQ(dxf.code, 0) << dxf.meldungen;
  EXPECT_NE(dxf.ausgabe.find("\nLINE\n"), std::string::npos);
  EXPECT_NE(dxf.ausgabe.find("\nCIRCLE\n"), std::string::npos);
  EXPECT_EQ(dxf.ausgabe.find("\nPOINT\n"), std::string::npos);  // points are not converted
}

// Each group and segment of an element file is a group of its own with its
// sons: a group inside a group and one linked under it by the hierarchy
// record stay groups (members of the outer one); points are counted, not
// converted, also inside a group.
TEST(EdxRun, NestedGroupsAndPoints) {
  const std::string f =
      "{0:\"G1\" {.P(3,3,0)} {.L((0,20,0),(0,1,0))} {0:\"G3\" {.C((30,30,0),(0,4,0))} {.P(4,4,0)}}}\n"
      "{0:\"G2\" {.L((5,5,0),(1,0,0))}}\n"
      "{0:\"ELSgroup\"{(G2,G1,0)}}\n"
      "{0:UT1024 {(40,0,0)(50,0,0)} {(1)}}\n"
      "{0:\"els2d\" .P(1,1,0)}\n";
  const Lauf l = lauf(f, "-igesout", "groups");
  EXPECT_EQ(l.code, 0) << l.meldungen;
  EXPECT_EQ(l.meldungen, "");
  // Parameter records by directory-entry pointer.
  std::map<int, std::string> saetze;
  std::size_t a = 0;
  while (a < l.ausgabe.size()) {
    std::size_t e = l.ausgabe.find('\n', a);
    if (e == std::string::npos) e = l.ausgabe.size();
    const std::string z = l.ausgabe.substr(a, e - a);
    if (z.size() >= 73 && z[72] == 'P') {
      std::string daten = z.substr(0, 64);
      daten.erase(daten.find_last_not_of(' ') + 1);
      saetze[std::stoi(z.substr(64, 8))] += daten;
    }
    a = e + 1;
  }
  std::vector<std::string> gruppen;
  for (const auto& [de, satz] : saetze) {
    EXPECT_NE(satz.rfind("116,", 0), 0u) << satz;
    if (satz.rfind("402,", 0) == 0) gruppen.push_back(satz);
  }
  // G3 (its circle), G2 (its line), the segment (its line), G1 (its line, G3
  // and G2).
  ASSERT_EQ(gruppen.size(), 4u) << l.ausgabe;
  // Each group's member types, sorted.
  std::vector<std::string> typen;
  for (const std::string& g : gruppen) {
    std::stringstream in(g);
    std::string wert;
    std::getline(in, wert, ',');
    std::getline(in, wert, ',');
    const int n = std::stoi(wert);
    std::vector<std::string> t;
    for (int i = 0; i < n && std::getline(in, wert, ','); ++i) t.push_back(saetze[std::stoi(wert)].substr(0, 3));
    std::sort(t.begin(), t.end());
    std::string alle;
    for (const std::string& x : t) alle += x + " ";
    typen.push_back(alle);
  }
  std::sort(typen.begin(), typen.end());
  EXPECT_EQ(typen, (std::vector<std::string>{"100 ", "110 ", "110 ", "110 402 402 "}));
  EXPECT_EQ(labels(l.ausgabe).find("POINT"), std::string::npos);
}

TEST(EdxRun, BrokenElementFilesEndWithTheirMessages) {
  struct Fall {
    const char* name;
    std::string inhalt;
    const char* meldungen;
  };
  const Fall faelle[] = {
      {"empty", "", "1081 "},
      {"no elements", "{0:\"ELSgroup\"}", "1081 "},
      {"unbalanced", "{.P(1,2,3)}\n{.L((0,0,0),(1,0,0))", "1082 "},
      {"stray brace", "{.P(1,2,3)}}", "1083 "},
      {"bad triple", "{.L((0,0,0),(1,x,0))}", "1086 "},
      {"truncated", std::string(ELEMENTE).substr(0, 40), "1082 "},
      {"no codes", "{0:UT1024{(0,0,0)(1,0,0)}}", "1085 "},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* opt : {"-igesout", "-dxf12out"}) {
      const Lauf l = lauf(f.inhalt, opt, "broken");
      EXPECT_EQ(l.code, 26);
      EXPECT_EQ(l.meldungen, f.meldungen);
      EXPECT_EQ(l.ausgabe.find("\nLINE\n"), std::string::npos);
      EXPECT_EQ(l.ausgabe.find("110,"), std::string::npos);
    }
  }
  const auto dir = testsupport::scratch_dir("edxrun_missing");
  drivertest::write_file(dir / "run.cfg", "TR_LANG english\nTR_TEMP ./\n");
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() +
                                 " -igesout -edxin out.igs missing.edx run.cfg");
  EXPECT_EQ(r.code, 26);
  EXPECT_NE(r.output.find("(1080)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("missing.edx"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

}  // namespace
