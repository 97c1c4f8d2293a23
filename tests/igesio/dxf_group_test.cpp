// Group reader, group buffer, header and tables of the DXF reader.
#include "dxf_fixture.h"

namespace {

using DxfGroup = DxfTest;

TEST_F(DxfGroup, CodeAndValueLines) {
  const std::string longval(300, 'x');
  std::FILE* fp = datei("  0\r\nSECTION\r\n 10\n  1.5  \n1\n" + longval + "\n  2\nNEXT\n999\nlast");
  int code = -1;
  char wert[DXF_WERT_GROESSE];
  // The line count is compared as a difference from here: five groups of two lines each make the
  // 10 checked below.
  const long line0 = DXF_LINE;
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(wert, "SECTION");  // "\r\n" loses both characters
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_EQ(code, 10);
  EXPECT_STREQ(wert, "  1.5  ");  // blanks stay
  // A line longer than the buffer is read whole; its value is cut and the
  // rest does not become the next group.
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(std::string(wert), longval.substr(0, DXF_WERT_GROESSE - 1));
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_EQ(code, 2);
  EXPECT_STREQ(wert, "NEXT");
  // The last line of a file may lack its line end.
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_EQ(code, 999);
  EXPECT_STREQ(wert, "last");
  EXPECT_EQ(DXF_LINE, line0 + 10);
  // The end of the file is reported as -1 and leaves the line count as it was.
  EXPECT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), -1);
  EXPECT_EQ(DXF_LINE, line0 + 10);
}

TEST_F(DxfGroup, CodeLinesOfEveryShape) {
  // Code line, the code read, and whether it is no group code (7362: the
  // group is passed over with code 999).
  struct Case {
    const char* line;
    int code;
    bool fault;
  } cases[] = {
      {"0", 0, false},           {"  10", 10, false},     {"0010", 10, false},
      {"+10", 10, false},        {" 10 ", 10, false},     {"\t10", 10, false},
      {"10\r", 10, false},       {"1071", 1071, false},   {"123456789", 123456789, false},
      {"2147483647", 2147483647, false}, {"-5", -5, false}, {"", 999, true},
      {"  ", 999, true},         {"1x", 999, true},       {"2147483648", 999, true},
      {"1.0", 999, true},        {"10 1", 999, true},
  };
  std::string text;
  // Each code line gets a value line of its own. A faulty code must still use up its value, or the
  // following cases would be read one line out of step.
  for (const Case& c : cases) text += std::string(c.line) + "\nvalue\n";
  std::FILE* fp = datei(text);
  char wert[DXF_WERT_GROESSE];
  int faults = 0;
  for (const Case& c : cases) {
    int code = -1;
    ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0) << c.line;
    EXPECT_EQ(code, c.code) << '"' << c.line << '"';
    EXPECT_STREQ(wert, "value");
    // The messages are not cleared between cases, so the expected number of 7362 is a running sum.
    // This also shows that a good code line adds no message.
    faults += c.fault;
    EXPECT_EQ(anzahl(7362), faults) << '"' << c.line << '"';
  }
}

TEST_F(DxfGroup, LinesAcrossTheReadBlock) {
  // The file is read in blocks of a megabyte: the groups after a filler are
  // moved over the block's end one byte at a time, so that every line and
  // every "\r\n" is cut somewhere.
  const std::size_t block = std::size_t{1} << 20;
  for (std::size_t shift = 0; shift < 25; ++shift) {
    // Five bytes stand before the filler and 22 after it. With shift 0 the file is one byte
    // shorter than the block, with shift 1 it fills the block exactly. With shift 22 the block
    // ends between the "\r" and "\n" of the filler line, and with shift 24 the last filler byte is
    // already in the next block.
    const std::string filler(block - 28 + shift, 'x');
    std::FILE* fp = datei("999\r\n" + filler + "\r\n 10\r\n1.5\r\n  0\r\nEOF\r\n");
    int code = -1;
    char wert[DXF_WERT_GROESSE];
    // Taken after datei, which resets the read-ahead, so that the difference below covers just
    // this file.
    const long position0 = dxf_position();
    ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
    EXPECT_EQ(code, 999);
    EXPECT_EQ(std::string(wert), filler.substr(0, DXF_WERT_GROESSE - 1));
    ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0) << shift;
    EXPECT_EQ(code, 10) << shift;
    EXPECT_STREQ(wert, "1.5") << shift;
    ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0) << shift;
    EXPECT_EQ(code, 0) << shift;
    EXPECT_STREQ(wert, "EOF") << shift;
    // The position counts the bytes of the groups handed out, not those fetched as a block: the
    // filler plus 5 bytes before and 22 after it, line ends included.
    EXPECT_EQ(dxf_position() - position0, static_cast<long>(filler.size() + 27)) << shift;
    EXPECT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), -1);
  }
}

TEST_F(DxfGroup, ValueLineMissingAtEnd) {
  std::FILE* fp = datei("  0\n");
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  // A code line without its value line is not a group: the reader returns -1 and does not count
  // the single line.
  EXPECT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), -1);
  EXPECT_EQ(DXF_LINE, 0);
}

TEST_F(DxfGroup, BufferSlots) {
  DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  b.reset(1);
  hvd500_add_dxf_parameter(62, "-7");
  EXPECT_EQ(b.farbe, 7);  // a switched-off layer keeps its colour
  hvd500_add_dxf_parameter(62, "  3");
  EXPECT_EQ(b.farbe, 3);
  // Twenty-five dash lengths in steps of 0.5, so index 24 holds 24 x 0.5 = 12.0. The array's size
  // dash_gro must keep up with the number of entries dash_anzl.
  for (int i = 0; i < 25; ++i) hvd500_add_dxf_parameter(49, std::to_string(i * 0.5).c_str());
  ASSERT_EQ(b.dash_anzl, 25);
  EXPECT_GE(b.dash_gro, 25);
  EXPECT_DOUBLE_EQ(b.dash[24], 12.0);
  // The value needs more than 32 bits, so it shows that code 1072 is not squeezed through an int
  // on its way to xd_long.
  hvd500_add_dxf_parameter(1072, "123456789012");
  EXPECT_EQ(b.xd_long, 123456789012L);
  hvd500_add_dxf_parameter(1031, "2.5");
  hvd500_add_dxf_parameter(1070, "7");
  hvd500_add_dxf_parameter(1071, "9");
  EXPECT_EQ(b.xd_int, 9);  // one slot for both codes
  // In a point code the last digit selects the point and the tens digit the coordinate: 21 is y of
  // point 1, 38 is z of point 8.
  hvd500_add_dxf_parameter(21, "4.25");
  hvd500_add_dxf_parameter(38, "1e-3");
  EXPECT_DOUBLE_EQ(b.pnkt[1].y, 4.25);
  EXPECT_DOUBLE_EQ(b.pnkt[8].z, 0.001);
  hvd500_add_dxf_parameter(500, "dropped");
  // reset keeps the extended-data numbers and clears the rest.
  b.reset(0);
  EXPECT_EQ(b.farbe, 0);
  EXPECT_EQ(b.dash_anzl, 0);
  EXPECT_DOUBLE_EQ(b.xd_real[7], 2.5);
  EXPECT_EQ(b.xd_long, 123456789012L);
}

TEST_F(DxfGroup, EntityStopsAtExtendedData) {
  std::FILE* fp = datei(g({{8, "L1"}, {1001, "APP"}, {1005, "1F"}, {1010, "3.0"}, {8, "L2"}, {0, "LINE"}}));
  long start = -1;
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  // Codes 1001 and 1005 are still stored in the buffer, while 1010 ends the call and is handed
  // back in code and wert. The second group 8 is therefore not reached, and the layer slot text[7]
  // keeps "L1".
  ASSERT_EQ(hvd502_read_dxf_entity(fp, &start, &code, wert, sizeof wert), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(code, 1010);
  EXPECT_STREQ(DXF_PARAMETER_STRC.text[7], "L1");
  EXPECT_STREQ(DXF_PARAMETER_STRC.xd_appl, "APP");
  EXPECT_STREQ(DXF_PARAMETER_STRC.xd_hndl, "1F");
}

// ------------------------------------------------------------ header

std::string header(const std::string& vars) { return DxfTest::section("HEADER", vars); }

TEST_F(DxfGroup, HeaderVariables) {
  struct Fall {
    const char* version;
    int numm;
  };
  // AC1011 and AC1012 share number 13. A version that is not known gives -1 but is no error: the
  // call still returns 0 and the version text is kept.
  for (Fall f : {Fall{"AC1006", 10}, Fall{"AC1009", 12}, Fall{"AC1011", 13}, Fall{"AC1012", 13}, Fall{"AC1014", -1}}) {
    // Without the reset a number left by the previous version could hide one that was not set.
    dxf000_reset_all();
    EXPECT_EQ(stt840_dxf_read_header(datei(header(g({{9, "$ACADVER"}, {1, f.version}})))), 0);
    EXPECT_EQ(DXF_HEADER_STRC.version_numm, f.numm) << f.version;
    EXPECT_STREQ(DXF_HEADER_STRC.version, f.version);
  }
  dxf000_reset_all();
  const std::string text = header(g({{9, "$DIMBLK"},
                                     {1, "ARROW2"},
                                     {9, "$DIMSTYLE"},
                                     {2, "ISO"},
                                     {9, "$SPLINETYPE"},
                                     {70, "5"},
                                     {9, "$DIMASZ"},
                                     {40, "2.5"},
                                     {9, "$DIMZIN"},
                                     {70, "8"},
                                     {9, "$DIMGAP"},
                                     {40, "0.625"},
                                     {9, "$DIMCLRT"},
                                     {70, "3"},
                                     {9, "$TEXTSIZE"},
                                     {1, "wrong code"},
                                     {9, "$EXTMIN"},
                                     {10, "1"},
                                     {20, "2"},
                                     {9, "$FILLMODE"},
                                     {70, "1"}}));
  ASSERT_EQ(stt840_dxf_read_header(datei(text)), 0);
  const DXF_HEADER& h = DXF_HEADER_STRC;
  EXPECT_EQ(h.dimstyle.blk, "ARROW2");
  EXPECT_EQ(h.dimstyle_name, "ISO");
  EXPECT_EQ(h.splinetype, 5);
  // The dimension variables land in the same slots as the groups of a DIMSTYLE row: $DIMASZ is
  // group 41 there and goes to d40[1], $DIMZIN is 78 and goes to i70[7], $DIMGAP is 147 and goes
  // to d140[7], $DIMCLRT is 178 and goes to i170[8].
  EXPECT_DOUBLE_EQ(h.dimstyle.d40[1], 2.5);
  EXPECT_EQ(h.dimstyle.i70[7], 8);
  EXPECT_DOUBLE_EQ(h.dimstyle.d140[7], 0.625);
  EXPECT_EQ(h.dimstyle.i170[8], 3);
  // The value came with code 1 instead of a real's code 40, so it is dropped and the field keeps
  // 0.
  EXPECT_DOUBLE_EQ(h.textsize, 0.0);
  // $FILLMODE follows $EXTMIN, whose value takes two groups. Reading it correctly shows that the
  // reader finds the next variable after a value of several groups.
  EXPECT_EQ(h.fillmode, 1);
}

TEST_F(DxfGroup, VariableWithoutValueLeavesTheSectionEnd) {
  // The section end right after a variable name still ends the header.
  std::FILE* fp = datei(header(g({{9, "$ACADVER"}})) + entities(g({{0, "LINE"}, {8, "0"}})));
  ASSERT_EQ(stt840_dxf_read_header(fp), 0);
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  // If ENDSEC had been swallowed as the value of $ACADVER, the header would have run on into the
  // entities and this group would not be the start of their section.
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_STREQ(wert, "SECTION");
}

TEST_F(DxfGroup, FirstSectionNotHeader) {
  std::FILE* fp = datei(entities(g({{0, "LINE"}, {8, "0"}})));
  EXPECT_EQ(stt840_dxf_read_header(fp), -1);
  EXPECT_EQ(DXF_LINE, 0);  // the caller rewinds: the line count starts again
  // What was read ahead of the groups is forgotten: after the rewind the
  // file is read from its beginning.
  std::rewind(fp);
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
  EXPECT_STREQ(wert, "SECTION");
  // Only the group handed out is counted, "0\nSECTION\n" with 2 + 8 bytes, and nothing remains
  // from the attempt before the rewind.
  EXPECT_EQ(INPUT_FILE_DONE, 10);
}

// ------------------------------------------------------------ tables

std::string layer_row(const std::string& name, int colour, const std::string& ltype) {
  return DxfTest::g({{0, "LAYER"}, {2, name}, {70, "0"}, {62, std::to_string(colour)}, {6, ltype}});
}

TEST_F(DxfGroup, LayerTableGrowsBeyondItsAnnouncedCount) {
  std::string rows;
  for (int i = 0; i < 12; ++i) rows += layer_row("L" + std::to_string(i), i + 1, "CONTINUOUS");
  rows += layer_row("L3", -30, "DASHED");  // a second row of a name wins
  lies(section("TABLES", g({{0, "TABLE"}, {2, "LAYER"}, {70, "0"}}) + rows + g({{0, "ENDTAB"}})));
  // Twelve rows L0 to L11 and the second L3 make 13: a repeated name is appended, not merged. The
  // first L3 stays at index 3, and the lookup returns the later one at index 12.
  EXPECT_EQ(DXF_LAYER_ANZ, 13);
  EXPECT_EQ(DXF_LAYER_GRO, 22);  // 10 -> (10 + 1) x 2
  EXPECT_EQ(dxf120_get_layer("L3"), 12);
  EXPECT_EQ(DXF_LAYER_ARRAY[12].farbe, 30);
  EXPECT_EQ(DXF_LAYER_ARRAY[12].ltype, "DASHED");
  EXPECT_EQ(dxf120_get_layer("L11"), 11);
  // Layer names are compared with regard to case.
  EXPECT_EQ(dxf120_get_layer("l11"), -1);
  EXPECT_EQ(DRAW_ANZ, 1);  // the tables make the drawing
}

TEST_F(DxfGroup, AnnouncedCountIsNotBelieved) {
  lies(section("TABLES", g({{0, "TABLE"}, {2, "LAYER"}, {70, "2000000000"}}) + layer_row("A", 1, "X") +
                             g({{0, "ENDTAB"}})));
  EXPECT_EQ(DXF_LAYER_ANZ, 1);
  // Space must not be reserved for two thousand million rows on the word of the file; the table
  // grows with the rows that really come.
  EXPECT_LT(DXF_LAYER_ARRAY.capacity(), 1000u);
}

TEST_F(DxfGroup, TablesSkipped) {
  // A table name not followed by 70, a negative line-type count (error
  // 370) and the tables the reader does not keep.
  lies(section("TABLES", g({{0, "TABLE"}, {2, "LAYER"}, {5, "1A"}}) + layer_row("A", 1, "X") +
                             g({{0, "ENDTAB"}, {0, "TABLE"}, {2, "LTYPE"}, {70, "-1"}, {0, "LTYPE"}, {2, "D"},
                                {0, "ENDTAB"}, {0, "TABLE"}, {2, "VPORT"}, {70, "1"}, {0, "VPORT"}, {2, "*ACTIVE"},
                                {0, "ENDTAB"}, {0, "TABLE"}, {2, "STYLE"}, {70, "1"}, {0, "STYLE"}, {2, "STANDARD"},
                                {3, "TXT.SHX"}, {40, "0.0"}, {41, "0.8"}, {50, "15"}, {0, "ENDTAB"}})));
  EXPECT_EQ(DXF_LAYER_ANZ, 0);
  EXPECT_EQ(DXF_LTYPE_ANZ, 0);
  EXPECT_EQ(anzahl(370), 1);
  // STYLE is the last table, so reading it shows that each skipped table was passed over just up
  // to its own ENDTAB.
  ASSERT_EQ(DXF_STYLE_ANZ, 1);
  EXPECT_EQ(DXF_STYLE_ARRAY[0].font, "TXT.SHX");
  EXPECT_DOUBLE_EQ(DXF_STYLE_ARRAY[0].breite, 0.8);
  EXPECT_DOUBLE_EQ(DXF_STYLE_ARRAY[0].schraeg, 15.0);
}

TEST_F(DxfGroup, LineFontOfLineTypes) {
  struct Fall {
    int count;
    std::vector<double> dash;
    double length;
    int font;
  };
  // The font depends on the number of dashes and their signs; a negative length is a gap. A stroke
  // and a gap give 2, a gap and a dot of length 0 give 5. Two strokes without a gap give 1, as
  // does a row with fewer dashes than it announces. Three dashes fit no pattern and give 0.
  const Fall faelle[] = {
      {0, {}, 0.0, 1},                 {2, {0.5, -0.25}, 0.75, 2},   {2, {-0.25, 0.0}, 0.25, 5},
      {2, {1.0, 0.0005}, 1.0005, 1},   {2, {0.5, 0.25}, 0.75, 1},    {2, {0.5}, 0.5, 1},
      {4, {1.25, -0.25, 0.25, -0.25}, 2.0, 3}, {6, {1, -1, 1, -1, 1, -1}, 6.0, 4}, {3, {1, -1, 1}, 3, 0},
  };
  std::string rows;
  for (const Fall& f : faelle) {
    // The position in the array serves as the name, T0 to T8. The table announces 3 rows and nine
    // follow, so the count is again taken from the rows.
    rows += g({{0, "LTYPE"}, {2, "T" + std::to_string(&f - faelle)}, {73, std::to_string(f.count)},
               {40, std::to_string(f.length)}});
    for (double d : f.dash) rows += g({{49, std::to_string(d)}});
  }
  lies(section("TABLES", g({{0, "TABLE"}, {2, "LTYPE"}, {70, "3"}}) + rows + g({{0, "ENDTAB"}})));
  ASSERT_EQ(DXF_LTYPE_ANZ, static_cast<int>(std::size(faelle)));
  for (std::size_t i = 0; i < std::size(faelle); ++i) {
    EXPECT_EQ(DXF_LTYPE_ARRAY[i].line_font, faelle[i].font) << "row " << i;
    // Exact comparison works here because std::to_string writes six decimals and no length needs
    // more than four.
    EXPECT_EQ(DXF_LTYPE_ARRAY[i].dash, faelle[i].dash);
  }
}

TEST_F(DxfGroup, DimensionStyleFallsBackToTheHeader) {
  lies(header(g({{9, "$DIMSTYLE"}, {2, "ISO"}})) +
       section("TABLES", g({{0, "TABLE"}, {2, "DIMSTYLE"}, {70, "2"}, {0, "DIMSTYLE"}, {2, "ISO"}, {41, "3.5"},
                            {71, "1"}, {147, "0.5"}, {176, "2"}, {0, "DIMSTYLE"}, {2, "STANDARD"}, {0, "ENDTAB"}})));
  ASSERT_EQ(DXF_DIMSTYLE_ANZ, 2);
  // Codes map to slots by their offset: 41 to d40[1], 71 to i70[0], 147 to d140[7], 176 to
  // i170[6]. Note that i70 starts at code 71, the others at 40, 140 and 170.
  EXPECT_DOUBLE_EQ(DXF_DIMSTYLE_ARRAY[0].d40[1], 3.5);
  EXPECT_EQ(DXF_DIMSTYLE_ARRAY[0].i70[0], 1);
  EXPECT_DOUBLE_EQ(DXF_DIMSTYLE_ARRAY[0].d140[7], 0.5);
  EXPECT_EQ(DXF_DIMSTYLE_ARRAY[0].i170[6], 2);
  EXPECT_EQ(dxf320_get_dimstyle("STANDARD"), 1);
  // An empty or null name means the current style, the one $DIMSTYLE names in the header: ISO, row
  // 0. A name that is given but not found yields -1 without this fallback.
  EXPECT_EQ(dxf320_get_dimstyle(""), 0);
  EXPECT_EQ(dxf320_get_dimstyle(nullptr), 0);
  EXPECT_EQ(dxf320_get_dimstyle("NONE"), -1);
  // Text styles have no such fallback, so an empty name is simply not found.
  EXPECT_EQ(dxf420_get_style(""), -1);
}

}  // namespace
