// The text encoding of the releases: the kit's internal form (Latin-1 with
// "\U+xxxx" escapes) written as UTF-8 from 2007 on and in the drawing code
// page before, and drawings with names and texts beyond Latin-1 carried
// through the releases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dwgkit/kitcheck/demo_drawing.h"
#include "kit/kit.h"
#include "kit/text_codec.h"

namespace {

using namespace kit;

// Table-driven: a row gives the internal form, the release and the code page, and the bytes
// expected in the file. R2007 is the border. "Ma\xDF" becomes the UTF-8 pair C3 9F there, stays
// the single byte DF in R2004 with Ansi1252, and becomes "\U+00DF" with AsciiOnly.
TEST(KitTextCodec, EncodesEachReleaseAndCodePage) {
  struct Case {
    const char* what;
    std::string internal;
    Release release;
    // Makes a difference only in rows before R2007; the UTF-8 rows all pass Ansi1252.
    CodePage page;
    std::string file;
  };
  const CodePage ansi = CodePage::Ansi1252, ascii = CodePage::AsciiOnly;
  // Byte 80 means two things: U+0080 in the internal form, the euro sign in code page 1252. So a
  // raw 80 is escaped before 2007, or it would read back as a euro. The pair D83D DE00 is 0x10000
  // + 0x3D * 0x400 + 0x200 = 0x1F600, hence F0 9F 98 80. A lone surrogate has no UTF-8 form and
  // stays an escape, as does U+000A, since a raw line feed would end a DXF value. Raw line breaks
  // become one space each, and incomplete escapes pass through unchanged.
  const std::vector<Case> cases = {
      {"Latin-1 as UTF-8", "Ma\xDF \xC4", Release::R2007, ansi, "Ma\xC3\x9F \xC3\x84"},
      {"Latin-1 in the code page", "Ma\xDF \xC4", Release::R2004, ansi, "Ma\xDF \xC4"},
      {"Latin-1 in R12", "Ma\xDF", Release::R12, ansi, "Ma\xDF"},
      {"Latin-1, unknown code page", "Ma\xDF", Release::R2000, ascii, "Ma\\U+00DF"},
      {"beyond Latin-1 as UTF-8", "\\U+6D01\\U+5177", Release::R2018, ansi, "\xE6\xB4\x81\xE5\x85\xB7"},
      {"beyond Latin-1 in 2010", "x\\U+0394y", Release::R2010, ansi, "x\xCE\x94y"},
      {"beyond the code page", "\\U+6D01\\U+5177", Release::R2000, ansi, "\\U+6D01\\U+5177"},
      {"lower-case escape", "\\u+6d01", Release::R2013, ansi, "\xE6\xB4\x81"},
      {"euro in code page 1252", "\\U+20AC 5", Release::R2000, ansi, "\x80 5"},
      {"euro as UTF-8", "\\U+20AC 5", Release::R2018, ansi, "\xE2\x82\xAC 5"},
      {"euro, unknown code page", "\\U+20AC", Release::R2004, ascii, "\\U+20AC"},
      {"C1 control byte before 2007", "a\x80z", Release::R2004, ansi, "a\\U+0080z"},
      {"C1 control byte as UTF-8", "a\x80z", Release::R2007, ansi, "a\xC2\x80z"},
      {"surrogate pair", "\\U+D83D\\U+DE00!", Release::R2018, ansi, "\xF0\x9F\x98\x80!"},
      {"surrogate pair before 2007", "\\U+D83D\\U+DE00", Release::R2000, ansi, "\\U+D83D\\U+DE00"},
      {"unpaired surrogate", "\\U+D83Dx", Release::R2018, ansi, "\\U+D83Dx"},
      {"escaped control character", "a\\U+000Ab", Release::R2018, ansi, "a\\U+000Ab"},
      {"literal backslash", "C:\\temp\\x", Release::R2018, ansi, "C:\\temp\\x"},
      {"backslash, U+ without digits", "\\U+12G4", Release::R2018, ansi, "\\U+12G4"},
      {"MTEXT codes", "A\\PB{\\fArial|b1;C}", Release::R2018, ansi, "A\\PB{\\fArial|b1;C}"},
      {"cut escape at the end", "ab\\U+6D0", Release::R2018, ansi, "ab\\U+6D0"},
      {"cut escape at the end, 2000", "ab\\U+6D0", Release::R2000, ansi, "ab\\U+6D0"},
      {"lone backslash at the end", "ab\\", Release::R2007, ansi, "ab\\"},
      {"line breaks", "two\nlines\r", Release::R12, ansi, "two lines "},
      {"line breaks as UTF-8", "two\nlines", Release::R2018, ansi, "two lines"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(encodeText(c.internal, c.release, c.page), c.file) << c.what;
}

TEST(KitTextCodec, ReadingBackGivesTheInternalForm) {
  // The round trip is exact only for texts already in the form the decoder produces. "\U+00E9"
  // would return as the byte E9 and a line break as a space, so neither belongs in this list.
  const std::vector<std::string> texts = {"Ma\xDF \xC4\xFF", "\\U+6D01\\U+5177 \\U+0394", "\\U+20AC a\x80z",
                                          "\\U+D83D\\U+DE00", "C:\\temp\\x", "ab\\U+6D0"};
  for (const auto& t : texts) {
    // The second argument of decodeText says whether the bytes are UTF-8; it has to agree with the
    // release given to encodeText.
    EXPECT_EQ(decodeText(encodeText(t, Release::R2018), true), t) << t;
    EXPECT_EQ(decodeText(encodeText(t, Release::R2000), false), t) << t;
    EXPECT_EQ(decodeText(encodeText(t, Release::R2000, CodePage::AsciiOnly), false), t) << t;
    EXPECT_EQ(decodeTextUtf16(encodeTextUtf16(t)), t) << t;
  }
  // A character beyond 0xFFFF read from UTF-8 is held as its surrogate pair.
  EXPECT_EQ(decodeText("\xF0\x9F\x98\x80", true), "\\U+D83D\\U+DE00");
  // The literal U+1F600 is itself stored as the two units D83D DE00, so the expected string has
  // one unit for each escape.
  EXPECT_EQ(encodeTextUtf16("\\U+D83D\\U+DE00 \xE9\\U+6D01"), u"\U0001F600 \u00E9\u6D01");
  // A unit up to FF comes back as a Latin-1 byte, a higher one as an escape.
  EXPECT_EQ(decodeTextUtf16(u"\u6D01\xE9"), "\\U+6D01\xE9");
  EXPECT_EQ(codePageOf("ansi_1252"), CodePage::Ansi1252);
  EXPECT_EQ(codePageOf(""), CodePage::Ansi1252);
  // Yields AsciiOnly, so everything beyond ASCII is then written as escapes and not as bytes of a
  // wrong page.
  EXPECT_EQ(codePageOf("ANSI_936"), CodePage::AsciiOnly);
}

// A comparable extract of a drawing. The defaulted comparison goes element by element, so the
// order of layers and entities counts as well.
struct Contents {
  std::vector<std::string> layers;
  std::vector<std::string> texts;
  bool operator==(const Contents&) const = default;
};

// Each model space entity adds its layer name, and a TEXT or MTEXT then adds its string; a line
// adds the layer alone. Entities in paper space or in other blocks are not looked at.
Contents contentsOf(const Database& db) {
  Contents c;
  for (const auto& l : db.layers()) c.layers.push_back(l->name);
  for (const auto& e : db.modelSpace()->entities) {
    c.texts.push_back(e->layer);
    if (auto* t = dynamic_cast<const Text*>(e.get())) c.texts.push_back(t->text);
    if (auto* m = dynamic_cast<const MText*>(e.get())) c.texts.push_back(m->contents);
  }
  return c;
}

// Returns a value, so it can't use ASSERT: after a failed write the test goes on with whatever is
// in the string.
std::string written(Database& db, Release r) {
  std::string out;
  EXPECT_TRUE(writeData(db, FileType::Dxf, r, out).ok);
  return out;
}

// A 2013 drawing as other programs write it: names and texts in UTF-8.
TEST(KitTextCodec, DrawingOf2013ThroughThe2018WriterKeepsNamesAndTexts) {
  // AC1027 makes the reader take the bytes as UTF-8 even though the header names ANSI_1252. For
  // example, E6 B4 81 is U+6D01, and the four bytes F0 9F 98 80 must arrive as two surrogate
  // escapes.
  const std::string src =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n5\n2\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"
      "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n6\nContinuous\n"
      "0\nLAYER\n5\n11\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n\xE6\xB4\x81\xE5\x85\xB7\n"
      "70\n0\n62\n1\n6\nContinuous\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nTEXT\n5\n20\n100\nAcDbEntity\n8\n\xE6\xB4\x81\xE5\x85\xB7\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n"
      "1\nMa\xC3\x9F \xCE\x94 \xE2\x82\xAC C:\\temp\n100\nAcDbText\n"
      "0\nMTEXT\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n0\n20\n5\n30\n0\n40\n2.5\n"
      "1\n\xE6\xB0\xB4\\P\xF0\x9F\x98\x80\n0\nENDSEC\n0\nEOF\n";
  std::unique_ptr<Database> first;
  ASSERT_TRUE(readData(src, first).ok);
  const Contents expected{{"0", "\\U+6D01\\U+5177"},
                          {"\\U+6D01\\U+5177", "Ma\xDF \\U+0394 \\U+20AC C:\\temp", "0",
                           "\\U+6C34\\P\\U+D83D\\U+DE00"}};
  Contents got = contentsOf(*first);
  // Standard layers the kit adds on writing do not matter here.
  ASSERT_EQ(got, expected);

  std::string as2018 = written(*first, Release::R2018);
  // UTF-8 can hold every character of this drawing, so no escape may be left in the file.
  EXPECT_EQ(as2018.find("\\U+"), std::string::npos);
  // The line feeds on both sides make sure the name fills a whole value line.
  EXPECT_NE(as2018.find("\n\xE6\xB4\x81\xE5\x85\xB7\n"), std::string::npos);
  std::unique_ptr<Database> second;
  ASSERT_TRUE(readData(as2018, second).ok);
  Contents again = contentsOf(*second);
  EXPECT_EQ(again.texts, expected.texts);
  for (const auto& name : expected.layers)
    EXPECT_NE(std::find(again.layers.begin(), again.layers.end(), name), again.layers.end()) << name;
}

// Every release writes the script drawing so that the kit reads back the
// same internal form; before 2007 the code page holds what it can.
TEST(KitTextCodec, ScriptDrawingSurvivesEveryReleaseFrom2000) {
  auto demo = kitdemo::makeScriptDemo();
  std::string as2000 = written(*demo, Release::R2000);
  EXPECT_NE(as2000.find("\n\\U+6D01\\U+5177\n"), std::string::npos);
  // The literal is split because "e" is a hex digit and would otherwise be read as part of \xDF.
  EXPECT_NE(as2000.find("\nMa\xDF" "e_\xC4\xD6\xDC\n"), std::string::npos);
  // The euro sign is the single byte 80 in code page 1252, so no escape is needed here.
  EXPECT_NE(as2000.find("\nPreis_\x80\n"), std::string::npos);
  // Taken after the first write, so that anything writing adds to the database is expected too.
  const Contents expected = contentsOf(*demo);
  for (Release r : {Release::R2000, Release::R2004, Release::R2007, Release::R2013, Release::R2018}) {
    std::unique_ptr<Database> back;
    ASSERT_TRUE(readData(written(*demo, r), back).ok) << releaseName(r);
    EXPECT_EQ(contentsOf(*back), expected) << releaseName(r);
  }
}

// An escape is four digits: the digits after it are characters of their
// own, in every DWG and DXF release (2007 and later DWG store UTF-16).
TEST(KitTextCodec, DigitsAfterAnEscapeStayCharacters) {
  // A reader that takes as many hex digits as it finds would see 65E51 as one character; the right
  // result is U+65E5 followed by "1". The last group does the same after a surrogate pair.
  const std::string text = "\\U+65E51 \\U+00E92 \\U+D83D\\U+DE0012";
  auto db = createDatabase();
  auto t = std::make_unique<Text>();
  t->text = text;
  t->height = 2.5;
  auto m = std::make_unique<MText>();
  m->contents = text;
  m->height = 2.5;
  db->appendEntity(db->modelSpace(), std::move(t));
  db->appendEntity(db->modelSpace(), std::move(m));
  // Read back, the Latin-1 character comes back as its byte.
  const std::string want = "\\U+65E51 \xE9" "2 \\U+D83D\\U+DE0012";
  for (FileType type : {FileType::Dwg, FileType::Dxf})
    for (Release r : {Release::R13, Release::R14, Release::R2000, Release::R2004, Release::R2007, Release::R2010,
                      Release::R2013, Release::R2018}) {
      // DWG output ends at R2013, which leaves 15 combinations of type and release, all written
      // from the same database.
      if (type == FileType::Dwg && r == Release::R2018) continue;
      SCOPED_TRACE(std::string(type == FileType::Dwg ? "DWG " : "DXF ") + std::string(releaseName(r)));
      std::string data;
      ASSERT_TRUE(writeData(*db, type, r, data).ok);
      std::unique_ptr<Database> back;
      ASSERT_TRUE(readData(data, back).ok);
      Contents got = contentsOf(*back);
      EXPECT_EQ(got.texts, (std::vector<std::string>{"0", want, "0", want}));
    }
}

}  // namespace
