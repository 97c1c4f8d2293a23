/*
 * Checks the conversion of text between font codes and characters in both directions, against
 * small assignment tables that most tests write into a scratch directory. Inbound text goes
 * through fon130_text_um and fon120_font_to_ascii; outbound text goes through fon110_ascii_to_font
 * and fon100_str_pruef, which splits it into runs with one font number per run. Mode, table
 * directory and font state are globals that the fixture resets, and a test that changes mode or
 * directory midway must replace FONT_STATE as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "igesmodel/fon_color_tree.h"
#include "igesmodel/fon_tables.h"
#include "igesmodel/fon_text.h"
#include "igesmodel/fon_str_um.h"
#include "test_support.h"

namespace {

// A fresh font state over an assignment directory written by the test.
class FontTest : public ::testing::Test {
 protected:
  // SYST_MODE is saved but not set, so a test that depends on the direction must set it itself.
  // The directory is named after the test, which keeps the files of two tests apart.
  void SetUp() override {
    saved_mode_ = SYST_MODE;
    dir_ = testsupport::scratch_dir("fon_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    FONT_STATE = FONT_LAUF{};
    dosinit_globals_font();
    DTEI_NAME_STRC.zuor_verz = dir_.string() + "/";
    TOOLKIT_MODE = 0;
  }
  void TearDown() override {
    SYST_MODE = saved_mode_;
    FONT_STATE = FONT_LAUF{};
    TOOLKIT_MODE = 0;
    DTEI_NAME_STRC.zuor_verz.clear();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // A font file where code k draws character k for every printable ASCII
  // code plus the given extra pairs.
  void identity_font(const std::string& name, const std::string& extra = "") {
    std::string text = "/ identity\n";
    for (int k = 32; k <= 126; ++k) text += std::to_string(k) + "," + std::to_string(k) + "\n";
    // The extra pairs come last; when one repeats a code of the loop, the later line wins, as
    // 33,216 does over 33,33 in font1001.cfg below.
    write(name, text + extra);
  }
  std::string convert(std::string text, int dialect, int font = 1) {
    fon130_text_um(text, font, dialect);
    return text;
  }

  int saved_mode_ = 0;
  std::filesystem::path dir_;
};

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// A number after the sign is a decimal character code, so @65 gives A. A letter between dollar
// signs uses up both signs, as in $H$x, but after a digit the closing one stays as text: $5$ gives
// byte 5 and a dollar sign. Code 0 is not written: ^0x loses the digit and keeps the sign.
TEST_F(FontTest, DraftingDialectControlSequences) {
  // Font 1 missing: printable codes pass through unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"@a", bytes({224})},      {"@65", "A"},          {"^`", bytes({176})},
      {"$T$", bytes({24})},      {"$H$x", bytes({216}) + "x"}, {"@b", "@b"},
      {"^65", "A"},              {"^0x", "^x"},         {"@300q", bytes({228})},
      {"$0$", "$$"},             {"$5$", bytes({5}) + "$"}, {"x%%d", "x" + bytes({30})},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(convert(in, 1), want) << in;
}

TEST_F(FontTest, PercentSequencesOfEveryDialectButDogs) {
  // An unknown letter or too large a number costs one percent sign: %%x and %%300x both end as %x,
  // the digits being dropped. %%u vanishes without a replacement.
  const std::pair<std::string, std::string> cases[] = {
      {"%%d", bytes({30})}, {"%%P", bytes({31})}, {"%%c", bytes({216})}, {"a%%ub", "ab"},
      {"%%65", "A"},        {"%%x", "%x"},        {"%%#", bytes({24})},  {"%%%", "%"},
      {"%%", "%"},          {"%%300x", "%x"},
  };
  for (int dialect : {0, 1, 9}) {
    for (const auto& [in, want] : cases) EXPECT_EQ(convert(in, dialect), want) << dialect << " " << in;
  }
  EXPECT_EQ(convert("@", 9), bytes({177}));
  EXPECT_EQ(convert("@", 0), "@");
}

TEST_F(FontTest, DogsDialectUmlautsAndNoPercentRule) {
  // Byte 200 modifies the letter before it: a and 200 become 228, U and 200 become 220.
  EXPECT_EQ(convert(bytes({'a', 200, 'U', 200, 'x'}), 2), bytes({228, 220, 'x'}));
  EXPECT_EQ(convert("%%d", 2), "%%d");
  EXPECT_EQ(convert(bytes({228, 'b'}), 2), bytes({228, 'b'}));
}

TEST_F(FontTest, CodeWithoutEntryEndsTheText) {
  write("font1.cfg", "65,66\n66,67\n");
  int font = 1;
  // A and B map to B and C, control code 1 stays without an entry, and C stops the conversion, so
  // D is lost too and 3 characters remain. The literal is split because \x01 would otherwise take
  // C and D as hex digits.
  std::string text = "AB\x01" "CD";
  EXPECT_EQ(fon130_text_um(text, font, 0), 3);
  EXPECT_EQ(text, "BC\x01");  // C has no entry
  char buf[] = "ABC";
  font = 1;
  EXPECT_EQ(fon130_text_um(buf, font), 2);
  EXPECT_STREQ(buf, "BC");
}

TEST_F(FontTest, CodeToCharacterFallbacks) {
  int k = 200, f = 7;  // font 7 missing: a blank, font back to 1
  const long warn = IGES_WARN_ANZ;
  fon120_font_to_ascii(k, f);
  EXPECT_EQ(k, ' ');
  EXPECT_EQ(f, 1);
  EXPECT_EQ(IGES_WARN_ANZ, warn + 1);
  k = 10;  // control codes have no entry and stay
  fon120_font_to_ascii(k, f);
  EXPECT_EQ(k, 10);
  k = 255;
  fon120_font_to_ascii(k, f);
  EXPECT_EQ(k, 255);
  identity_font("font1001.cfg", "33,216\n");
  k = 33, f = 1001;
  fon120_font_to_ascii(k, f);
  EXPECT_EQ(k, 216);
  EXPECT_EQ(f, 1001);
}

TEST_F(FontTest, OutboundFontOneMissingKeepsPrintableSilently) {
  SYST_MODE = 0x2;
  const long warn = IGES_WARN_ANZ;
  std::string text = "Abc 1";
  std::vector<std::string> runs;
  std::vector<int> fonts;
  EXPECT_EQ(fon100_str_pruef("str", text, runs, fonts), 1);
  EXPECT_EQ(runs, std::vector<std::string>{"Abc 1"});
  EXPECT_EQ(fonts, std::vector<int>{1});
  EXPECT_EQ(FONT_EINS_FEHL, 1);
  EXPECT_EQ(IGES_WARN_ANZ, warn);
  // The file created now is not looked for again in this run.
  identity_font("font1.cfg");
  int c = 'x', f = 1;
  fon110_ascii_to_font("str", c, f);
  EXPECT_EQ(FONT_ZCHN_NUMM, 0);
}

TEST_F(FontTest, BlockModeBlanksUnknownButKeepsGermanLetters) {
  identity_font("font1.cfg");
  // The identity table ends at 126, so 228 survives by a rule of its own and not by a table entry.
  int c = 228, f = 1;
  fon110_ascii_to_font("block", c, f);
  EXPECT_EQ(c, 228);
  c = 0xFF;
  fon110_ascii_to_font("block", c, f);
  EXPECT_EQ(c, ' ');
  c = 0;  // the unset table entries are 0: the byte 0 must not hit them
  fon110_ascii_to_font("block", c, f);
  EXPECT_EQ(c, ' ');
}

TEST_F(FontTest, RunsPerFontChangeAndLength) {
  identity_font("font1.cfg");
  // charset.cfg assigns a font to a character, font1001.cfg a character to a font code. Outbound
  // the second is read backwards: 216 goes to font 1001 and is written as code 40, the opening
  // bracket. The font changes after each character, which makes four runs.
  write("charset.cfg", "97,1\n98,1\n216,1001\n");
  write("font1001.cfg", "40,216\n");
  std::string text = bytes({'a', 216, 'b', 216});
  std::vector<std::string> runs;
  std::vector<int> fonts;
  EXPECT_EQ(fon100_str_pruef("str", text, runs, fonts), 4);
  EXPECT_EQ(fonts, (std::vector<int>{1, 1001, 1, 1001}));
  EXPECT_EQ(runs[1], "(");
  EXPECT_EQ(text, "a(b(");

  // A run ends after 509 bytes even without a font change: 509 + 509 + 182 = 1200.
  std::string big(1200, 'x');
  runs.clear();
  fonts.clear();
  EXPECT_EQ(fon100_str_pruef("str", big, runs, fonts), 3);
  EXPECT_EQ(runs[0].size(), 509u);
  EXPECT_EQ(runs[1].size(), 509u);
  EXPECT_EQ(runs[2].size(), 182u);

  std::string empty;
  runs.clear();
  fonts.clear();
  EXPECT_EQ(fon100_str_pruef("str", empty, runs, fonts), 1);
  EXPECT_EQ(runs[0], "");
  EXPECT_EQ(fonts[0], 1);

}

TEST_F(FontTest, KitRunMapsThroughOneTableAndDropsFinalReturn) {
  SYST_MODE = 0x2 | 0x8000;
  TOOLKIT_MODE = 1;
  // Here a pair works from left to right: 97,98 turns a into b. Since 13 has an entry, the return
  // is missing from the result because it comes last, not for want of an entry.
  write("font.cfg", "1,1\n13,13\n97,98\n");
  std::string text = "aa\r";
  std::vector<std::string> runs;
  std::vector<int> fonts;
  EXPECT_EQ(fon100_str_pruef("str", text, runs, fonts), 1);
  EXPECT_EQ(runs[0], "bb");
}

TEST_F(FontTest, GermanLettersSpelledOutOnlyWithoutTheKit) {
  write("font.cfg", "252,252\n223,223\n65,65\n");  // DXF runs read "font.cfg"
  SYST_MODE = 0x2 | 0x4000;
  std::string text = bytes({'A', 252, 223});
  std::vector<std::string> runs;
  std::vector<int> fonts;
  fon100_str_pruef("str", text, runs, fonts);
  EXPECT_EQ(runs[0], "Auess");

  // With the state replaced and the mode unchanged, the kit flag alone makes the difference. The
  // text is set again because fon100_str_pruef rewrites it in place.
  FONT_STATE = FONT_LAUF{};
  TOOLKIT_MODE = 1;
  text = bytes({'A', 252, 223});
  runs.clear();
  fonts.clear();
  fon100_str_pruef("str", text, runs, fonts);
  EXPECT_EQ(runs[0], bytes({'A', 252, 223}));
}

// The tables an installation ships keep every printable Latin-1 character
// in both directions, without a warning: IGES and the kit as the same
// character, DXF release 12 with the German letters in their two-letter
// forms.
TEST_F(FontTest, ShippedTablesKeepLatin1LettersBothWays) {
  std::string all;
  for (int c = 32; c <= 254; ++c) all += static_cast<char>(c);
  const std::string german = bytes({196, 214, 220, 228, 246, 252, 223});
  const struct Case {
    const char* dir;
    int mode;
    int kit;
    std::string written;
  } cases[] = {
      {"iges", 0, 0, german},
      {"dxf", MODE_DXF, 0, "AEOEUEaeoeuess"},
      {"dwg", MODE_DWG, 1, german},
      {"dwg", MODE_DXF, 1, german},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.dir) + (c.kit ? " through the kit" : "");
    TOOLKIT_MODE = c.kit;
    DTEI_NAME_STRC.zuor_verz = (testsupport::source_dir() / "data/assign" / c.dir).string() + "/";
    const long warnings = IGES_WARN_ANZ;
    for (const std::string& text : {all, german}) {
      FONT_STATE = FONT_LAUF{};
      dosinit_globals_font();
      SYST_MODE = MODE_OUTBOUND | c.mode;
      std::string out = text;
      std::vector<std::string> runs;
      std::vector<int> fonts;
      ASSERT_EQ(fon100_str_pruef("str", out, runs, fonts), 1) << where;
      EXPECT_EQ(fonts[0], 1) << where;
      // The long text is not compared for DXF without the kit, where its German letters come out
      // as two letters each.
      if (text == german) {
        EXPECT_EQ(runs[0], c.written) << where;
      } else if (c.kit || !c.mode) {
        EXPECT_EQ(runs[0], all) << where;
      }

      FONT_STATE = FONT_LAUF{};
      dosinit_globals_font();
      SYST_MODE = MODE_INBOUND | c.mode;
      EXPECT_EQ(convert(text, 0), text) << where;
    }
    EXPECT_EQ(IGES_WARN_ANZ, warnings) << where;
  }
}

TEST_F(FontTest, MissingCharacterSetWarnsWithPath) {
  const long warn = IGES_WARN_ANZ;
  EXPECT_EQ(fon140_readtab(0), -1);
  EXPECT_EQ(IGES_WARN_ANZ, warn + 1);
  EXPECT_TRUE(FEHL_MELD_STRC.text.empty());
  EXPECT_EQ(fon140_readtab(0), -1);  // tried again, warned again
  EXPECT_EQ(IGES_WARN_ANZ, warn + 2);
  // Blanks around the numbers and text after them are accepted, and neither the code 300 nor a
  // line without a pair makes the read fail.
  write("charset.cfg", "/ comment 65,2\n 65 , 1001 trailing\n300,1\nbad\n");
  EXPECT_EQ(fon140_readtab(0), 0);
  EXPECT_EQ(ZCHN_FONT_TABL[65], 1001);
}

TEST(FontEscape, QxlLiteral) {
  // An @ is doubled unless it already belongs to a pair such as @a, @@ or @+. Other special bytes
  // become @ with three decimal digits, so the dollar sign, code 36, gives @036.
  const std::pair<std::string, std::string> cases[] = {
      {"@a", "@a"},      {"a@b", "a@@b"},   {"a@@b", "a@@b"},    {"$", "@036"},
      {"x@+-", "x@+-"},  {"\xe4", "@228"},  {"a\"b\\", "a\\\"b\\\\"}, {"\x7f\x01", "@127@001"},
      {"a@", "a@@"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(fon150_str_erw(in), want) << in;
  EXPECT_EQ(fon150_str_erw(static_cast<const char*>(nullptr)), "");
}

}  // namespace

namespace {
TEST_F(FontTest, StringOfANoteConvertedWithItsFontCode) {
  IGES_STRING s;
  s.font_code = 1;
  s.string = "x%%dy";
  s.char_anzl = 5;
  fon130_str_um(&s);
  EXPECT_EQ(s.string, "x\x1ey");
  EXPECT_EQ(s.char_anzl, 3);
}
}  // namespace

namespace {
TEST(FontColorTree, ElementsByColourInAscendingOrder) {
  // Colour 5 comes in twice but gets one line, with its elements in order of insertion.
  FRB_BAUM tree(5, new ELIST(10));
  EXPECT_EQ(tree.insert(2, new ELIST(11)), 0);
  EXPECT_EQ(tree.insert(5, new ELIST(12)), 0);
  EXPECT_EQ(tree.insert(9, new ELIST(13)), 0);
  std::ostringstream out;
  tree.output(out);
  EXPECT_EQ(out.str(), "inrect_color ( 2,{E11} )\ninrect_color ( 5,{E10,E12} )\ninrect_color ( 9,{E13} )\n");
  KOPF leer;
  std::ostringstream o2;
  leer.output(o2);
  EXPECT_EQ(o2.str(), ", {} )  /*  leere Liste */ \n");
}
}  // namespace
