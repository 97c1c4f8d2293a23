// The program on export files: -igesout and -dxf12out runs end to end, the
// numbered messages and exit codes of broken files, and damaged copies of
// an export file read without a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../driver/driver_test_util.h"
#include "pro_meldungen.h"
#include "hse_fixture.h"
#include "outbound/hse_hole_einfach.h"
#include "outbound/hse_hole_kurven.h"
#include "outbound/hse_hole_text.h"
#include "test_support.h"

namespace {

using namespace hsetest;
namespace fs = std::filesystem;

// What one program run leaves behind, copied out of its directory before that is deleted. ausgabe
// and protokoll stay empty when the run wrote no such file.
struct Lauf {
  int code;
  std::string meldungen;  // numbers of the errors and warnings, in order
  std::string ausgabe;    // the output file
  std::string protokoll;
};

// Runs the program in a scratch directory of its own, with input, configuration and results side
// by side. The cd in the command makes the relative file names and TR_TEMP resolve there.
Lauf lauf(const std::string& inhalt, const std::string& optionen, const std::string& name) {
  const auto dir = testsupport::scratch_dir("outrun_" + name);
  drivertest::write_file(dir / "in.exp", inhalt);
  drivertest::write_file(dir / "run.cfg", "TR_MESS norm\nTR_LANG english\nTR_TEMP ./\n");
  // The option text also decides the output name: with "dxf" in it the run writes out.dxf,
  // otherwise out.igs.
  const bool dxf = optionen.find("dxf") != std::string::npos;
  const std::string out = dxf ? "out.dxf" : "out.igs";
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() + " " + optionen + " " + out +
                                 " in.exp run.cfg");
  Lauf l{r.code, {}, {}, {}};
  l.meldungen = outtest::pro_meldungen(dir);
  if (fs::exists(dir / out)) l.ausgabe = drivertest::read_file(dir / out);
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".pro") l.protokoll = drivertest::read_file(e.path());
  fs::remove_all(dir);
  return l;
}

// Five elements, which the expected counts below rely on: 10 directory lines for the whole file
// and 4 for the cut copy. Adding or reordering elements changes them.
std::string zeichnung() {
  return "@fileversion 0\n#0\n#V1\n#Brannox\n" + kopf() + line(10, 0, 0, 10, 10) + circle(11, 5, 5, 2, "5.0") +
         arc(12, 0, 0, 10, 10, 0, 0, 10) + point(13, 3, 4) + line(14, 10, 10, 20, 0, "5.0");
}

int d_lines(const std::string& iges) {
  int n = 0;
  // An IGES line has 80 columns with the section letter in column 73, index 72; the line feed
  // makes the step 81. An entity takes two D lines, so five elements give 10.
  for (std::size_t i = 72; i < iges.size(); i += 81)
    if (iges[i] == 'D') ++n;
  return n;
}

TEST(OutboundRun, IgesAndDxfOfAnExportFile) {
  const Lauf iges = lauf(zeichnung(), "-igesout", "iges");
  EXPECT_EQ(iges.code, 0) << iges.meldungen;
  EXPECT_EQ(iges.meldungen, "");
  EXPECT_EQ(d_lines(iges.ausgabe), 10);
  EXPECT_NE(iges.ausgabe.find("110,0.0D+000,0.0D+000,0.0D+000,1.0D+001,1.0D+001,0.0D+000,0,0;"), std::string::npos);
  EXPECT_NE(iges.ausgabe.find("T      1"), std::string::npos);
  // The file statistics show the Terminate record's counts.
  ASSERT_GT(iges.ausgabe.size(), 81u);
  // Starting at size - 2 skips the final line feed, so the one found is that before the Terminate
  // line, which begins at t + 1.
  const std::size_t t = iges.ausgabe.rfind('\n', iges.ausgabe.size() - 2);
  ASSERT_EQ(iges.ausgabe.compare(t + 1, 1, "S"), 0);
  const char* label[4] = {"Start section      :", "Global section     :", "Directory section  :",
                          "Parameter section  :"};
  for (int i = 0; i < 4; ++i) {
    // The Terminate record holds fields of eight columns, a letter and seven digits, in the order
    // S, G, D, P. Adding 2 + 8 * i steps over the line feed and the letter: for i = 2 it reads the
    // directory count.
    const long n = std::stol(iges.ausgabe.substr(t + 2 + 8 * static_cast<std::size_t>(i), 7));
    char zeile[96];
    std::snprintf(zeile, sizeof zeile, "%s %8ld  lines\n", label[i], n);
    EXPECT_NE(iges.protokoll.find(zeile), std::string::npos) << zeile << iges.protokoll;
  }
  EXPECT_NE(iges.protokoll.find("Directory section  :       10  lines\n"), std::string::npos);

  const Lauf dxf = lauf(zeichnung(), "-dxf12out", "dxf");
  EXPECT_EQ(dxf.code, 0) << dxf.meldungen;
  for (const char* e : {"\nLINE\n", "\nCIRCLE\n", "\nARC\n", "\nPOINT\n"})
    EXPECT_NE(dxf.ausgabe.find(e), std::string::npos) << e;
  EXPECT_NE(dxf.ausgabe.find("L1S29"), std::string::npos);  // width 0.29: weight 29 in the layer name
}

// Every copious-data record becomes one anonymous block with its reference
// in DXF release 12: paths joined point to point, section lines (multiline,
// hatch) two points a line.
TEST(OutboundRun, EveryCopiousDataRecordIsABlockInDxf12) {
  const std::string farbe = "#visible\n#1 0 0 0 a\n";
  const std::string vier = "#4\n#0\n#0\n#1\n#0\n#0\n#1\n#1\n#1\n";
  const std::string rechteck = farbe + "#2\n#3\n#4\n#-1\n#1\n#0.5\n";
  const std::string dreieck = farbe + "#0\n#0\n#1\n#0\n#0\n#1\n#1\n#0.5\n";
  const std::string f = "@fileversion 0\n#0\n#V1\n#Brannox\n" + kopf() + "@d_multiline 1\n" + farbe + "#1\n#0.5\n" +
                        vier + "@d_polyline 2\n" + farbe + "#1\n#0.5\n#3\n#0\n#0\n#10\n#0\n#10\n#5\n" +
                        "@d_fill_polygon 3\n" + farbe + "#7\n#3\n#0\n#0\n#10\n#0\n#10\n#5\n" + "@d_rectangle 4\n" +
                        rechteck + "@d_fill_rectangle 5\n" + rechteck + "@d_triangle 6\n" + dreieck +
                        "@d_nonfill_triangle 7\n" + dreieck + "@hatch 8\n" + farbe + "#0.0\n#1\n#0.5\n" + vier;
  const Lauf l = lauf(f, "-dxf12out", "copd");
  EXPECT_EQ(l.code, 0) << l.meldungen;
  const std::size_t blocks = l.ausgabe.find("\nBLOCKS\n"), entities = l.ausgabe.find("\nENTITIES\n");
  // Checked before the substr() calls, which would throw on a position that was not found.
  ASSERT_NE(blocks, std::string::npos);
  ASSERT_NE(entities, std::string::npos);
  const std::string ents = l.ausgabe.substr(entities);
  auto zaehle = [](const std::string& s, const std::string& w) {
    int n = 0;
    // Moves on by one character only, because a match may begin with the line feed that closes the
    // one before it.
    for (std::size_t i = s.find(w); i != std::string::npos; i = s.find(w, i + 1)) ++n;
    return n;
  };
  // One INSERT for each of the eight records, and no LINE outside a block.
  EXPECT_EQ(zaehle(ents, "\nINSERT\n"), 8);
  EXPECT_EQ(zaehle(ents, "\nLINE\n"), 0);
  // The LINEs of each block, in block order.
  std::vector<int> linien;
  const std::string bl = l.ausgabe.substr(blocks, entities - blocks);
  for (std::size_t b = bl.find("\nBLOCK\n"); b != std::string::npos; b = bl.find("\nBLOCK\n", b + 1))
    linien.push_back(zaehle(bl.substr(b, bl.find("\nENDBLK\n", b) - b), "\nLINE\n"));
  std::sort(linien.begin(), linien.end());
  // Multiline and hatch pair four points into 2 lines each, and the open polyline joins three
  // points by 2. The filled polygon and both triangles close to 3, both rectangles to 4. Sorting
  // makes the check independent of the block order.
  EXPECT_EQ(linien, (std::vector<int>{2, 2, 2, 3, 3, 3, 4, 4}));
}

TEST(OutboundRun, BrokenFilesEndWithTheirMessages) {
  const std::string gut = zeichnung();
  std::string crlf;
  for (char c : gut) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Fall {
    const char* name;
    std::string inhalt;
    int code;
    // Each number is followed by a blank, in the order reported.
    const char* meldungen;
    int d_lines;
  };
  // A missing or incomplete header ends the run with code 26, but damage after it does not. "cut
  // in a record" breaks off inside the arc: the line and circle before it are still written, 2 * 2
  // = 4 directory lines, and the code is 0.
  const Fall faelle[] = {
      {"empty", "", 26, "7201 ", 0},
      {"no header", line(1, 0, 0, 1, 1), 26, "7201 ", 0},
      {"header ends early", "@general 1\n#0\n#0\n", 26, "7201 ", 0},
      {"cut in a record", gut.substr(0, gut.rfind("#10\n#0\n")), 0, "1000 790 ", 4},
      {"bad z count", "@general 1\n#0\n#0\n#1\n#1\n#900000000\n#0.0\n" + line(1, 0, 0, 1, 1), 0, "1000 ", 2},
      {"CR LF", crlf, 0, "", 10},
      {"no final line end", gut.substr(0, gut.size() - 1), 0, "", 10},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Lauf l = lauf(f.inhalt, "-igesout", "broken");
    EXPECT_EQ(l.code, f.code);
    EXPECT_EQ(l.meldungen, f.meldungen);
    if (f.code == 0) {
      EXPECT_EQ(d_lines(l.ausgabe), f.d_lines);
    }
  }
  // lauf() always writes its input file, so the case of a missing one sets up its directory here.
  // The message is looked for in the program's output instead of the protocol.
  const auto dir = testsupport::scratch_dir("outrun_missing");
  drivertest::write_file(dir / "run.cfg", "TR_LANG english\nTR_TEMP ./\n");
  const auto r = drivertest::run("cd '" + dir.string() + "' && " + drivertest::trelvin() +
                                 " -igesout out.igs missing.exp run.cfg");
  EXPECT_EQ(r.code, 26);
  EXPECT_NE(r.output.find("(7202)"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

class DamagedTest : public HseTest {};

// Truncated and byte-damaged copies: every row fetched, nothing hangs.
TEST_F(DamagedTest, DamagedCopiesReadSafely) {
  std::string gut = zeichnung();
  // Twenty more lines and arcs, then an ellipse, a spline, a polyline and two texts, so that
  // damage can reach each kind of fetcher called below except the symbol-free point, which
  // zeichnung() already brings.
  for (int i = 0; i < 20; ++i) gut += line(100 + i, i, 0, i, 1) + arc(200 + i, 0, 0, 1, 1, 0, 0, 1);
  const std::string farbe = "#visible\n#1 0 0 0 a\n";
  gut += "@ellips 300\n" + farbe + "#10\n#5\n#4\n#2\n#0\n#+\n#arc\n#14\n#5\n#10\n#7\n#5.0\n#1\n#0.35\n";
  gut += "@spline 301\n" + farbe + "#0.5\n#non_periodic_urbs\n#3\n#0.0\n#4\n#0\n#0\n#1\n#2\n#2\n#0\n#3\n#2\n";
  gut += "@d_polyline 302\n" + farbe + "#1\n#0.5\n#3\n#0\n#0\n#5\n#0\n#5\n#5\n";
  gut += "@text 303\n" + farbe + "#1\n#2\n#2.5\n#0\n#0\n#20\n#0\n#0\n#mnone\n#1 Arial\n#1\n#0\n#blo\n#2\n#ab\n#cd\n";
  gut += "@text 304\n" + farbe + "#1\n#2\n#2.5\n#0\n#0\n#20\n#0\n#0\n#mx\n#1\n#1\n#0\n#single\n#7\n#abc\nde\n";
  // A fixed seed: the standard defines the sequence of this generator, so every run damages the
  // same places and a failure can be repeated.
  std::mt19937 zufall(24);
  // Record and parameter marks, line ends and parts of numbers, which hit the reader harder than
  // random letters. The array has no terminator, so sizeof counts just these bytes, with '\0' as
  // one of them.
  const char bytes[] = {'@', '#', '\n', '\r', ' ', '-', '.', 'e', '9', '\0', 'x'};
  for (int n = 0; n < 300; ++n) {
    std::string kopie = gut;
    // Every third copy is cut at a random length, possibly to nothing. The others get 1 + n % 7
    // bytes replaced, between 1 and 7; for n = 8 that is 2.
    if (n % 3 == 0) {
      kopie.resize(zufall() % gut.size());
    } else {
      for (int k = 0; k < 1 + n % 7; ++k) kopie[zufall() % kopie.size()] = bytes[zufall() % sizeof bytes];
    }
    // Stands at the head of the loop so that it also runs after a copy that was given up by the
    // continue below.
    ldv135_free_lokl_datn_strc();
    const int s = seed(kopie);
    // A copy whose header or scan no longer reads is a valid outcome and has no rows to fetch.
    if (s != 0) continue;
    for (int r = 1; r <= KNOT_ANZL; ++r) {
      // New structures for every row, so that a fetch broken off halfway leaves nothing for the
      // next one.
      IGES_LINE l;
      IGES_KRBG k;
      IGES_PNKT p;
      IGES_ELBG e;
      IGES_TRMT t;
      IGES_SPLI s;
      IGES_COPD c;
      IGES_TEXT x;
      const long posi = IGES_ELEM_LIST[r].velm_numm;
      switch (IGES_ELEM_LIST[r].iges_type) {
        // The results are ignored on purpose, since a fetcher may refuse a damaged record; it only
        // has to return.
        case 110: hse240_hole_line_datn(r, posi, &l); break;
        case 100: hse280_hole_krbg_datn(r, posi, &k); break;
        case 116: hse200_hole_pnkt_datn(r, posi, &p); break;
        case 104: hse320_hole_elbg_datn(r, posi, &e, &t); break;
        case 112: hse360_hole_spli_datn(r, posi, &s); break;
        case 106: hse710_hole_copd_daten(r, posi, &c); break;
        case 212: hse440_hole_text_datn(r, posi, &x); break;
        default: break;
      }
    }
  }
  SUCCEED();
}

}  // namespace
