// The DWG parameter file: each keyword's effect on the mapper and its
// messages by direction, the line reader's rules, the catalogue threshold
// and a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "driver/run_records.h"
#include "dwg_test_util.h"
#include "dwgkit/dwg_out_para.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using dwgtest::joined;

// Direction of a run, stored in DwgBase::modeFlag() before the file is read. The same line can act
// differently by direction: "dwgout_linestyleassign 2 dashed" adds one style under kWrite and none
// under kRead.
constexpr int kWrite = 0, kRead = 1;

// Each test gets a scratch directory of its own, into which read() writes a parameter file and has
// it parsed. The results land in global state, namely ga() and the collected messages, so a test
// that reads several files has to reset that state between them.
class ParaTest : public dwgtest::AdapterTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the catalogue directory and the language are set, the same
    // order the table loops keep after clean(). Both matter because the tests compare message
    // texts word for word.
    AdapterTest::SetUp();
    dir_ = testsupport::scratch_dir("dwgpara");
    DTEI_NAME_STRC.medi_verz = (testsupport::source_dir() / "data/msc/").string();
    EING_PARM_STRC.set(EP_LANG, "english");
  }
  void TearDown() override {
    // remove_all accepts a path that no longer exists, so this also works after the test that
    // deletes the directory itself.
    fs::remove_all(dir_);
    AdapterTest::TearDown();
  }
  // Replaces the parameter file with the given lines, parses it in the given direction and hands
  // back the result of ReadPara.
  int read(const std::string& lines, int direction) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before ReadPara opens it. Opening truncates, so nothing of the previous
    // case stays behind.
    std::ofstream(dir_ / "dwg_para.iga") << lines;
    DwgBase::modeFlag() = direction;
    return DwgOutPara::ReadPara(dir_.c_str());
  }
  fs::path dir_;
};

// Maps a null c_str() to an empty string, so that a missing name is compared as text.
const char* name(const qimString& s) { return s.c_str() ? s.c_str() : ""; }

TEST_F(ParaTest, KeywordLines) {
  // The 28 underscores expected as the pattern when a line style is assigned by name alone. One
  // check captures this string by reference, so it must outlive the table.
  const std::string dots = std::string(28, '_');
  // One parameter file with its expected outcome. The messages are the whole joined output, each
  // line led by its number and a colon, so an unexpected extra message fails the case too. A null
  // check means that only result and messages are compared.
  struct Case {
    const char* lines;
    int direction;
    int result;
    std::function<void(DwgGraphAttr&)> check;
    const char* messages;
  };
  // A message does not by itself mean a result of -1: an unknown keyword or a wrong token count is
  // reported and still gives 0. Reading goes on after a rejected line, which is why several bad
  // lines in one file each leave their own messages.
  const Case cases[] = {
      {"DWG_COLORASSIGN 3 5\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // One dwg_ line fills both directions: with "3 5" the output map takes 3 to 5 and the
         // input map takes 5 back to 3.
         EXPECT_EQ(g.lineOutMap()[3], 5);
         EXPECT_EQ(g.lineInMap()[5], 3);
       },
       ""},
      {"dwg_colorassign 256 5\n", kRead, -1,
       [](DwgGraphAttr& g) {
         // 256 lies outside 0 to 255, so the whole line is dropped. It is not clamped to 255, and
         // the valid second argument changes nothing in the input map.
         EXPECT_EQ(g.lineOutMap()[255], 0);
         EXPECT_EQ(g.lineInMap()[5], 5);
       },
       "2:1st Argument not in Application colorrange 0 - 255 : 256\n5:keyword dwg_colorassign\n"},
      {"dwgin_colorassign x 0\n", kRead, -1, nullptr,
       "2:Can not convert 1st Argument x\n2:2nd Argument not in AC colorrange 1-255: 0\n5:keyword dwgin_colorassign\n"},
      {"dwgout_fillcolorassign 7 8\ndwgin_fillcolorassign 9 10\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // The dwgout_ and dwgin_ forms each touch one map only: "7 8" leaves fillInMap()[8] at 8,
         // while "9 10" sets fillInMap()[10] to 9. The line colour maps are separate and keep 7 at
         // 7.
         EXPECT_EQ(g.fillOutMap()[7], 8);
         EXPECT_EQ(g.fillInMap()[8], 8);
         EXPECT_EQ(g.fillInMap()[10], 9);
         EXPECT_EQ(g.lineOutMap()[7], 7);
       },
       ""},
      {"dwg_colordefault 3\ndwg_colordefault x\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // The default colour covers the entries from 0 up to 254, while 255 keeps its 0. The
         // second line cannot be converted and leaves the 3 in place.
         EXPECT_EQ(g.lineOutMap()[0], 3);
         EXPECT_EQ(g.lineOutMap()[254], 3);
         EXPECT_EQ(g.lineOutMap()[255], 0);
       },
       "2:Can not convert Argument x to an integer value for keyword dwg_colordefault\n"},
      {"dwgin_blockcolor 9\ndwgin_blockcolor 300\n", kRead, -1,
       [](DwgGraphAttr& g) { EXPECT_EQ(g.blockColor(), 9); },
       "2:1st Argument not in Application colorrange 0 - 255 : 300\n5:keyword dwgin_blockcolor\n"},
      {"dwg_layerassign Wall wall-01\ndwg_layerassign Wall other\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // The second line for Wall adds no entry and the first name stays, in upper case. When
         // writing, the clash is found on the first argument; in the next case, when reading, it
         // is found on the drawing's layer name, so Wall and Roof collide on WALL-01.
         ASSERT_EQ(g.layerAssignments().size(), 1u);
         EXPECT_STREQ(name(g.layerAssignments()[0].dwgName), "WALL-01");
       },
       "0:Brannox Layer Wall already assigned. Using last assignment for dwgout.\n"},
      {"dwg_layerassign Wall wall-01\ndwg_layerassign Roof WALL-01\n", kRead, 0,
       [](DwgGraphAttr& g) { EXPECT_EQ(g.layerAssignments().size(), 1u); },
       "0:AC Layer WALL-01 already assigned. Using last assignment for dwgin.\n"},
      {"dwgout_layerdefine \"My Layer\" 3 2\ndwgout_layerdefine L x 256\n", kWrite, -1,
       [](DwgGraphAttr& g) {
         int i = g.FindLayerDef("MY_LAYER");
         // A negative index means not found, so the test must stop here before the index is cast
         // to an unsigned type. The quoted name counts as one argument and is found with its blank
         // as an underscore.
         ASSERT_GE(i, 0);
         EXPECT_EQ(g.layerDefinitions()[static_cast<std::size_t>(i)].number, 3);
         EXPECT_EQ(g.layerDefinitions()[static_cast<std::size_t>(i)].colour, 2);
         // Both bad arguments of the second line are reported in one pass, and no definition is
         // entered for it.
         EXPECT_LT(g.FindLayerDef("L"), 0);
       },
       "2:Can not convert 2nd Argument x\n2:3rd Argument not in AC colorrange 1-255: 256\n"
       "5:keyword dwgout_layerdefine\n"},
      {"dwgout_layerdefault Plot_# 2 3\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // The pattern keeps its mixed case, unlike the layer names, which come out in upper case.
         EXPECT_STREQ(name(g.defaultLayerPattern()), "Plot_#");
         EXPECT_EQ(g.defaultLayerNumber(), 2);
         EXPECT_EQ(g.defaultLayerColour(), 3);
         EXPECT_EQ(g.defaultLayerMode(), 2);
       },
       ""},
      {"dwgout_linestylelayer Text Texts\ndwgout_linestylelayer 2 0.7 0.35 Thin\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         // New entries are appended in file order behind the 35 that are there from the start, so
         // the two lines are found at the last two places.
         const auto& l = g.lineStyleLayers();
         const LineStyleLayer& text = l[l.size() - 2];
         EXPECT_EQ(text.elementClass, kClassText);
         // The form with two arguments gives no thickness, so the entry spans the full range from
         // 0 to 1011.92.
         EXPECT_EQ(text.lower, 0.0);
         EXPECT_EQ(text.upper, 1011.92);
         EXPECT_STREQ(name(text.layerName), "TEXTS");
         const LineStyleLayer& thin = l.back();
         EXPECT_EQ(thin.elementClass, kClassLine);
         EXPECT_EQ(thin.number, 2);
         // The limits were given as 0.7 and 0.35. They are swapped with a note and the line still
         // counts as good, so the result stays 0.
         EXPECT_EQ(thin.lower, 0.35);
         EXPECT_EQ(thin.upper, 0.7);
         EXPECT_STREQ(name(thin.layerName), "THIN");
       },
       "0:Lower thickness (0.7) is greater than upper thickness(0.35). Using inverted values\n"},
      {"dwgout_linestylelayer 2 Max 0.5 Thin\ndwgout_linestylelayer 2 -1 2000 Thin\ndwgout_linestylelayer 2 Thin x\n",
       kWrite, -1, [](DwgGraphAttr& g) { EXPECT_EQ(g.lineStyleLayers().size(), 35u); },
       "2:Can not convert 2nd Argument Max\n5:keyword dwgout_linestylelayer\n"
       "2:Lower thickness not within limits 0 and 1011.92 for keyword dwgout_linestylelayer\n"
       "2:Upper thickness not within limits 0 and 1011.92 for keyword dwgout_linestylelayer\n"
       "5:keyword dwgout_linestylelayer\n"
       "2:Give 2 or 4 arguments for 2\n5:keyword dwgout_linestylelayer\n"},
      {"dwgout_linestylelayer Measure Min Max 0123456789012345678901234567890123\n", kWrite, -1, nullptr,
       "2:2nd Argument length > 320123456789012345678901234567890123\n5:keyword dwgout_linestylelayer\n"},
      {"dwgout_linestyleassign 2 dashed\n", kWrite, 0,
       [&dots](DwgGraphAttr& g) {
         ASSERT_EQ(g.assignedStyles().count(), 1);
         const LineStyleEntry& e = g.assignedStyles()[0];
         EXPECT_EQ(e.number, 2);
         EXPECT_EQ(e.name, "DASHED");
         EXPECT_EQ(e.pattern, dots);
         // The line gives only number and name; the pattern and the two dash lengths of 10 are
         // filled in for DASHED.
         EXPECT_EQ(e.dash_anzl, 2);
         EXPECT_EQ(e.dash[0], 10.0);
         EXPECT_EQ(e.dash[1], 10.0);
       },
       ""},
      {"dwgout_linestyleassign 2 dashed\n", kRead, 0,
       [](DwgGraphAttr& g) { EXPECT_EQ(g.assignedStyles().count(), 0); }, ""},
      {"dwgout_linestyleassign 4 dots \"__ . __\" 4 \"1,-1 0\t-1\"\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         const LineStyleEntry& e = g.assignedStyles()[0];
         EXPECT_EQ(e.pattern, "__ . __");
         // The quoted list is split at commas, blanks and tabs alike: "1,-1 0\t-1" yields 1, -1, 0
         // and -1, which satisfies the count of 4. A count above the lengths given is rejected, as
         // the next case shows.
         ASSERT_EQ(e.dash_anzl, 4);
         EXPECT_EQ(e.dash[0], 1.0);
         EXPECT_EQ(e.dash[2], 0.0);
         EXPECT_EQ(e.dash[3], -1.0);
       },
       ""},
      {"dwgout_linestyleassign 4 dots \"__ . __\" 7 \"1,-1,1,-1,1,-1,1\"\n"
       "dwgout_linestyleassign 5 dash \"__ __\" 3 \"1 -1\"\n"
       "dwgout_linestyleassign 6 dash \"__ __\" 0 \"1\"\n"
       "dwgout_linestyleassign 7\n",
       kWrite, -1, [](DwgGraphAttr& g) { EXPECT_EQ(g.assignedStyles().count(), 0); },
       "2:Dash count must be 1 to 6 and not above the dash lengths given: 7 / 1,-1,1,-1,1,-1,1\n"
       "5:keyword dwgout_linestyleassign\n"
       "2:Dash count must be 1 to 6 and not above the dash lengths given: 3 / 1 -1\n"
       "5:keyword dwgout_linestyleassign\n"
       "2:Dash count must be 1 to 6 and not above the dash lengths given: 0 / 1\n"
       "5:keyword dwgout_linestyleassign\n"
       "2:2nd Argument (line type name) missing\n5:keyword dwgout_linestyleassign\n"},
      {"dwgin_linestyleassign 3 center\ndwg_linestyleassign 4 Center\ndwg_linestyleassign 6 default\n", kRead, 0,
       [](DwgGraphAttr& g) {
         // Three lines leave one entry. "Center" equals the "center" already assigned to 3, since
         // case is ignored, and "default" sets the default line style to 6 without adding an
         // entry.
         ASSERT_EQ(g.assignedStyles().count(), 1);
         EXPECT_EQ(g.assignedStyles()[0].name, "CENTER");
         EXPECT_EQ(g.assignedStyles()[0].dash_anzl, 0);
         EXPECT_EQ(g.defaultLineStyle(), 6);
       },
       "0:Ac Linestyle CENTER already assigned to BX Linestyle # 3\n"},
      {"dwg_linestyleassign x default\n", kWrite, -1, [](DwgGraphAttr& g) { EXPECT_EQ(g.defaultLineStyle(), 1); },
       "2:Can not convert 1st Argument x\n"},
      {"dwgin_graphattrmode uselinestylelayer\n", kWrite, 0,
       [](DwgGraphAttr& g) { EXPECT_EQ(g.graphAttrMode(), 1); }, ""},
      {"dwgout_graphattrmode fancy\n", kWrite, -1, [](DwgGraphAttr& g) { EXPECT_EQ(g.graphAttrMode(), 0); },
       "2:Invalid Argument fancy for key dwgout_graphattrmode\n"},
      {"qimmsgcmd msgApp hello\n", kWrite, 1, nullptr, "2:hello\n"},
      {"bogus 1 2\ndwg_colorassign 3\ndwg_colorassign 3 5 7\n", kWrite, 0,
       [](DwgGraphAttr& g) { EXPECT_EQ(g.lineOutMap()[3], 5); },
       "2:Unknown keyword bogus. line ignored\n"
       "2:not enough tokens '1' for key dwg_colorassign. I need 2. line ignored.\n"
       "2:too many tokens (3' for key dwg_colorassign. I need 2. unnecessary ones ignored\n"},
      {"dwgout_linestylelayer 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26\n", kWrite, -1,
       nullptr,
       "2:too many tokens (26' for key dwgout_linestylelayer. I need 25. unnecessary ones ignored\n"
       "2:Give 2 or 4 arguments for 1\n5:keyword dwgout_linestylelayer\n"},
      {"// dwg_colorassign 1 2\n  # dwg_colorassign 1 2\n/* dwg_colorassign 1 2\ndwg_colorassign 4 4 */\n\n", kWrite, 0,
       [](DwgGraphAttr& g) {
         EXPECT_EQ(g.lineOutMap()[1], 1);
         EXPECT_EQ(g.lineOutMap()[4], 4);
       },
       ""},
  };
  for (const Case& c : cases) {
    // Entries must not carry over between cases. The one expecting 35 line style layers directly
    // follows one that appends two. Language and catalogue directory are set again after the
    // reset.
    clean();
    EING_PARM_STRC.set(EP_LANG, "english");
    DTEI_NAME_STRC.medi_verz = (testsupport::source_dir() / "data/msc/").string();
    EXPECT_EQ(read(c.lines, c.direction), c.result) << c.lines;
    // Calling an empty std::function throws, so cases without a check are skipped here.
    if (c.check) c.check(ga());
    EXPECT_EQ(joined(), c.messages) << c.lines;
  }
}

TEST_F(ParaTest, LongLinesAreReadWhole) {
  // The 600 blanks push the second argument far along the line. A reader that cut the line short
  // would lose the 5 and report too few tokens.
  std::string line = "dwg_colorassign 3" + std::string(600, ' ') + "5\n";
  EXPECT_EQ(read(line, kWrite), 0);
  EXPECT_EQ(ga().lineOutMap()[3], 5);
  EXPECT_EQ(joined(), "");
}

TEST_F(ParaTest, MissingFileKeepsTheDefaults) {
  fs::remove_all(dir_);
  DwgBase::modeFlag() = kWrite;
  // Only the first token of the argument serves as the directory; the quoted word after it does
  // not appear in the path of the message.
  EXPECT_EQ(DwgOutPara::ReadPara((dir_.string() + " \"ignored\"").c_str()), -1);
  EXPECT_EQ(joined(), "2:Unable to open " + (dir_ / "dwg_para.iga").string() + ". Using program defaults\n");
  EXPECT_EQ(ga().lineOutMap()[3], 3);

  // Without _PARA the file is looked for in the assignment directory.
  dwgtest::messages().clear();
  // With a null argument the directory comes from zuor_verz. It has no trailing slash here, and
  // the expected path shows one put before the file name.
  DTEI_NAME_STRC.zuor_verz = "/nonexistent/assign";
  EXPECT_EQ(DwgOutPara::ReadPara(nullptr), -1);
  EXPECT_EQ(joined(), "2:Unable to open /nonexistent/assign/dwg_para.iga. Using program defaults\n");
}

// The same three faults are read at each level, and a lower level shows fewer of them: 4 shows
// all, 2 drops the note, 1 leaves only the error and -1 silences everything. The long name has 36
// characters and is cut to 31.
TEST_F(ParaTest, ThresholdFollowsTheMessageLevel) {
  // A note (layer assigned twice), a warning (name cut) and an error.
  const std::string lines =
      "dwg_layerassign Wall a\ndwg_layerassign Wall b\n"
      "dwgout_layerdefine abcdefghijklmnopqrstuvwxyz0123456789 1 1\nbogus\n";
  struct Case {
    int level;
    const char* shown;
  } cases[] = {
      {4, "0:Brannox Layer Wall already assigned. Using last assignment for dwgout.\n"
          "1:Name too long, truncated to: abcdefghijklmnopqrstuvwxyz01234\n2:Unknown keyword bogus. line ignored\n"},
      {2, "1:Name too long, truncated to: abcdefghijklmnopqrstuvwxyz01234\n2:Unknown keyword bogus. line ignored\n"},
      {1, "2:Unknown keyword bogus. line ignored\n"},
      {-1, ""},
  };
  for (const Case& c : cases) {
    clean();
    EING_PARM_STRC.set(EP_LANG, "english");
    DTEI_NAME_STRC.medi_verz = (testsupport::source_dir() / "data/msc/").string();
    // The level is set after clean() and before the read, so that it is in force while the
    // messages arise.
    IGES_MESS_ART = c.level;
    read(lines, kWrite);
    EXPECT_EQ(joined(), c.shown) << c.level;
  }
}

// The language picks the catalogue: "deutsch" leads to dwg_de.msg in the medi_verz directory. It
// has to be set before the read, which produces the message.
TEST_F(ParaTest, GermanCatalogue) {
  EING_PARM_STRC.set(EP_LANG, "deutsch");
  read("bogus\n", kWrite);
  EXPECT_EQ(joined(), "2:Unbekanntes Schluesselwort bogus. Zeile ignoriert\n");
  EXPECT_EQ(DwgOutPara::catalogueName(), (testsupport::source_dir() / "data/msc/dwg_de.msg").string());
}

}  // namespace
