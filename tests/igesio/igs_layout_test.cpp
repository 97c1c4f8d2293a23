// Records and line ends, the Terminate record read and written.
#include "iges_fixture.h"

using igestest::satz;

namespace {

// One way of ending records: the bytes written after each 80-column record, and the value
// IGES_ZEIL_ENDE must hold once the first record has been read, which is the length of that line
// end in bytes (2 for CR LF, 0 for records that follow each other directly).
struct LineEndCase {
  const char* name;
  std::string le;
  int expected;
};

class IgsLineEndTest : public IgesTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(IgsLineEndTest, LearnsTheLineEndFromTheFirstRecord) {
  const std::string le = GetParam().le;
  igestest::schreibe(dir_ / "f.igs", satz("A", 'S', 1) + le + satz("B", 'S', 2) + le + satz("C", 'G', 1) + le);
  oeffne(dir_ / "f.igs");
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(IGES_ZEIL_ENDE, GetParam().expected);
  // The buffer ends in a single newline for each of the three cases, even where the file has CR LF
  // or nothing at all between its records.
  EXPECT_EQ(std::string(b), satz("A", 'S', 1) + "\n");
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::string(b, 80), satz("B", 'S', 2));
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(b[72], 'G');
  EXPECT_EQ(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, IgsLineEndTest,
                         ::testing::Values(LineEndCase{"crlf", "\r\n", 2}, LineEndCase{"lf", "\n", 1},
                                           LineEndCase{"none", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IgesTest, ShortLineIsPaddedWithBlanks) {
  // The second line is 204 characters long and has no line end. It still counts as one record: its
  // excess is consumed and reported as 7108, so the read after it finds the end of the file.
  igestest::schreibe(dir_ / "f.igs", std::string("SHORT\nNEXT") + std::string(200, 'x'));
  oeffne(dir_ / "f.igs");  // the first record tells the layout, as in a run
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::string(b), "SHORT" + std::string(75, ' ') + "\n");
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::string(b, 4), "NEXT");
  EXPECT_EQ(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_TRUE(gemeldet(7108));
}

// Every byte but the line ends, in lines read as one block (no control
// character among them) and character by character: control characters
// become blanks, every other byte stays, and the bytes each record took
// count its line end and the empty line after it.
TEST_F(IgesTest, EveryByteOfALineReadsAsItselfOrAsABlank) {
  std::string werte;
  for (int c = 1; c < 256; ++c)
    if (c != '\n' && c != '\r') werte += static_cast<char>(c);
  // Rounds up to whole records: 253 byte values remain without LF and CR, (253 + 79) / 80 * 80
  // gives 320, so four records with 67 'x' as filler.
  werte.resize((werte.size() + 79) / 80 * 80, 'x');
  std::string text;
  for (std::size_t a = 0; a < werte.size(); a += 80) text += werte.substr(a, 80) + (a == 0 ? "\n\n" : "\n");
  igestest::schreibe(dir_ / "f.igs", text);
  oeffne(dir_ / "f.igs");
  // Set after oeffne, which puts -1 there. With the line end given, the first record is read like
  // those after it.
  IGES_ZEIL_ENDE = 1;
  char b[IGES_SATZ_LAENGE];
  for (std::size_t a = 0; a < werte.size(); a += 80) {
    std::string erwartet = werte.substr(a, 80);
    // Where char is signed, bytes from 0x80 up are negative and would pass the test against 0x20
    // alone; the check for c >= 0 keeps them unchanged in the expected text.
    for (char& c : erwartet)
      if ((c >= 0 && c < 0x20) || c == 0x7f) c = ' ';
    ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
    EXPECT_EQ(std::string(b), erwartet + "\n");
    // 80 columns and one LF make 81; the first record also takes the LF of the empty line behind
    // it, 82.
    EXPECT_EQ(igs_last_record_bytes(), a == 0 ? 82 : 81);
  }
  EXPECT_EQ(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_FALSE(gemeldet(7108));
}

TEST_F(IgesTest, NulEndsTheRecordAndShowsInItsLength) {
  // The NUL stays in the buffer, so strlen gives 2 instead of the full record length, while the
  // columns behind it are still filled: column 73 holds a blank, not an 'x'.
  igestest::schreibe(dir_ / "f.igs", std::string("AB") + '\0' + std::string(100, 'x'));
  oeffne(dir_ / "f.igs");
  IGES_ZEIL_ENDE = 0;
  char b[IGES_SATZ_LAENGE];
  ASSERT_NE(scl500_STR_get_lin(b, IGES_SATZ_LAENGE, DTEI_NAME_STRC.iges.fp), nullptr);
  EXPECT_EQ(std::strlen(b), 2U);
  EXPECT_EQ(b[72], ' ');
}

TEST_F(IgesTest, TerminateRecordFoundWithItsCounts) {
  struct Fall {
    std::string ende;
    bool warnung;
  };
  for (const Fall& f : {Fall{"\r\n", false}, Fall{"\r\n\n", true}, Fall{"\n\x1a", false}}) {
    meldungen.clear();
    // Four groups of a letter and a count in 7 columns fill 32 columns; 40 blanks bring the T to
    // column 73. The counts are padded with blanks here, whereas the writer pads them with zeros.
    const std::string t = "S      2G      3D    498P    353" + std::string(40, ' ') + "T      1";
    // Room in the file for the counts: 500 records before the Terminate one.
    std::string vorher;
    // Each count is held against the file by itself: 498 and 353 both fit below 500 records,
    // although all counts together give more, and 7363 must stay silent.
    for (int i = 1; i <= 500; ++i) vorher += satz("X", 'P', i) + "\r\n";
    igestest::schreibe(dir_ / "f.igs", vorher + t + f.ende);
    oeffne(dir_ / "f.igs");
    IGES_ZEIL_ENDE = static_cast<int>(f.ende.size() > 2 ? 2 : f.ende.size());
    // The search for the Terminate record runs between the Global and the Directory step, so it
    // has to put the file position back; otherwise the Directory section would be read from the
    // wrong place. Offset 5 is neither the start nor a record boundary, which makes a mere rewind
    // show.
    std::fseek(DTEI_NAME_STRC.iges.fp, 5, SEEK_SET);
    ASSERT_EQ(hvd950_ezge_sect_zeil_strc(), 0);
    EXPECT_EQ(std::ftell(DTEI_NAME_STRC.iges.fp), 5);
    EXPECT_EQ(SECT_ZEIL_STRC.S, 2);
    EXPECT_EQ(SECT_ZEIL_STRC.G, 3);
    EXPECT_EQ(SECT_ZEIL_STRC.D, 498);
    EXPECT_EQ(SECT_ZEIL_STRC.P, 353);
    EXPECT_EQ(SECT_ZEIL_STRC.T, 1);
    // An additional LF after the last record draws the warning, a closing 0x1A byte does not.
    EXPECT_EQ(gemeldet(350), f.warnung) << f.ende.size();
    EXPECT_FALSE(gemeldet(7363));
    DTEI_NAME_STRC.iges.close();
  }
}

TEST_F(IgesTest, TerminateSearchInTinyOrTerminateLessFiles) {
  // A single byte, less than one record, and more than one record without any T: each must end in
  // -1.
  for (const std::string& text : {std::string("S"), std::string(50, 'x'), std::string(300, 'x') + "\n"}) {
    igestest::schreibe(dir_ / "f.igs", text);
    oeffne(dir_ / "f.igs");
    IGES_ZEIL_ENDE = 1;
    EXPECT_EQ(hvd950_ezge_sect_zeil_strc(), -1);
    DTEI_NAME_STRC.iges.close();
  }
}

TEST_F(IgesTest, TerminateRecordWrittenWithSevenDigitCounts) {
  schreib_anfang();
  // S and G are written as they stand. D and WP hold the next free number, so 11 and 8 come out as
  // 10 and 7; the P count is taken from WP, not from P.
  SECT_ZEIL_STRC.S = 4;
  SECT_ZEIL_STRC.G = 2;
  SECT_ZEIL_STRC.D = 11;
  SECT_ZEIL_STRC.WP = 8;
  ASSERT_EQ(gte200_ezge_term_sect(), 0);
  DTEI_NAME_STRC.term.close();
  EXPECT_EQ(igestest::lies(DTEI_NAME_STRC.term.name),
            "S0000004G0000002D0000010P0000007" + std::string(40, ' ') + "T      1\n");
}

TEST_F(IgesTest, WriteErrorIsReportedOnceAndRemembered) {
  schreib_anfang();
  DTEI_NAME_STRC.term.close();
  DTEI_NAME_STRC.term.fp = std::fopen("/dev/full", "w");
  if (!DTEI_NAME_STRC.term.fp) GTEST_SKIP() << "no /dev/full";
  // Without a buffer the write itself fails inside gte200_ezge_term_sect; a buffered one could
  // succeed and fail only when flushed.
  std::setvbuf(DTEI_NAME_STRC.term.fp, nullptr, _IONBF, 0);
  EXPECT_EQ(gte200_ezge_term_sect(), -1);
  EXPECT_EQ(gte200_ezge_term_sect(), -1);
  EXPECT_TRUE(igs021_schreib_fehler());
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 7103), 1);
}

}  // namespace

namespace {

using igestest::Entity;

// The records of a file, each 80 columns, written with the line layout a
// case gives it: what follows the 80 columns of line i.
struct LayoutCase {
  const char* name;
  // Returns the complete line for a record, line end included; i counts from 0 through the whole
  // file, across its sections.
  std::string (*zeile)(const std::string& satz, std::size_t i);
  // At most one report is expected per file, even for cols82_text, where every line has text
  // beyond column 80. Blanks beyond it are not reported.
  int warnungen;  // 7108 reports
};

// Sequence number left-aligned and the trailing blanks cut.
std::string gekuerzt(const std::string& s) {
  // Index 73 is the first column of the number, behind the section letter. A record ending in "S
  // 1" becomes one ending in "S1", 74 characters instead of 80. With no digit at all n reaches 80,
  // and substr(80) is still valid and empty.
  std::size_t n = 73;
  while (n < 80 && s[n] == ' ') ++n;
  std::string out = s.substr(0, 73) + s.substr(n);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

const LayoutCase kLayouts[] = {
    {"lf80", [](const std::string& s, std::size_t) { return s + "\n"; }, 0},
    {"crlf80", [](const std::string& s, std::size_t) { return s + "\r\n"; }, 0},
    {"cr80", [](const std::string& s, std::size_t) { return s + "\r"; }, 0},
    {"none", [](const std::string& s, std::size_t) { return s; }, 0},
    {"cols81", [](const std::string& s, std::size_t) { return s + " \n"; }, 0},
    {"cols82_blank_crlf", [](const std::string& s, std::size_t) { return s + "  \r\n"; }, 0},
    {"cols82_text", [](const std::string& s, std::size_t i) { return s + std::to_string(i % 10) + "X\r\n"; }, 1},
    {"first_line_long",
     [](const std::string& s, std::size_t i) { return i == 0 ? s + std::string(100, 'X') + "\n" : s + "\n"; }, 1},
    {"cut", [](const std::string& s, std::size_t) { return gekuerzt(s) + "\n"; }, 0},
    // Control characters in place of blanks read as blanks.
    {"controls",
     [](const std::string& s, std::size_t i) {
       std::string t = s;
       if (i % 3 == 0)
         for (std::size_t k = 0; k < t.size(); ++k)
           if (t[k] == ' ') t[k] = k % 2 ? '\t' : '\x7f';
       return t + "\n";
     },
     0},
    {"mix",
     [](const std::string& s, std::size_t i) {
       // The first line teaches a line end of one byte, and the following ones depart from it, so
       // each line's end has to be recognised on its own.
       switch (i % 5) {
         case 0: return s + "\n";
         case 1: return s + "\r\n";
         case 2: return s + "  \n";
         case 3: return gekuerzt(s) + "\r\n";
         default: return s + "\n\n";  // an empty line
       }
     },
     0},
};

class IgsLayoutTest : public IgesTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // The entity table, the parameter text of every entry and the data columns
  // of the P lines in memory, as text.
  std::string tabelle() {
    std::string out;
    char b[256];
    // Rows count from 1. The text gathers both what the directory step stored and the child rows
    // set by pointer resolution, so a difference in either shows in one string comparison.
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
      const IGES_LIST& z = IGES_ELEM_LIST[r];
      const DIRC_ENTR& e = z.dirc_entr;
      std::snprintf(b, sizeof b, "%d %d %c %d %d %d %d %d %d %d %d %s %d %d %d %d %d %d %s %d %d |", z.iges_type,
                    z.form, z.status, e.type, e.parm_ptr, e.struktur, e.line_font, e.level, e.view, e.trmt,
                    e.label_disp, e.status, e.seq1, e.type2, e.line_weight, e.color, e.parm_anzl, e.form, e.label,
                    e.subscript, e.seq2);
      out += b;
      for (int s : soehne(r)) out += " " + std::to_string(s);
      std::string parm;
      // Rows with type 0 are unusable entries whose P pointer or line count may lie outside the
      // section, so their parameter text is not fetched.
      if (e.type != 0) hvd800_hole_parm_sect_satz(e.type, e.parm_ptr, e.parm_anzl, parm);
      out += " | " + parm + "\n";
    }
    char columns[HVD_PARM_SPEICHER::COLUMNS];
    for (long l = 1; l <= HVD_PARM_ZEILEN.anzahl(); ++l) {
      HVD_PARM_ZEILEN.columns(l, columns);
      // The columns are copied with their full length, since the array is not treated as a
      // terminated string.
      out += std::string(columns, sizeof columns) + "\n";
    }
    return out;
  }
};

// With its type, the 212 text is 81 characters long and is cut after 64, inside the note; the four
// entities therefore give five P lines. The 402 entry points to directory entries 1, 3 and 5, the
// three entities before it.
const std::vector<Entity> kEntities = {
    Entity{110, 0, "0.,0.,0.,1.,1.,0.;"},
    Entity{212, 0, "1,40,1.,1.,1,0.,0.,0,0,0.,0.,0.,40HA NOTE THAT RUNS OVER TWO PARAMETER LINES;"},
    Entity{100, 0, "0.,0.,0.,1.,0.,0.,1.;"},
    Entity{402, 7, "3,1,3,5;"},
};

TEST_P(IgsLayoutTest, EveryLineLayoutGivesTheSameTable) {
  const std::string text = igestest::datei(kEntities);
  ASSERT_EQ(lese_text(text), 0);
  const std::string erwartet = tabelle();
  ASSERT_EQ(IGES_ELEM_ANZ, 4);
  ASSERT_EQ(HVD_PARM_ZEILEN.anzahl(), SECT_ZEIL_STRC.P);
  // Starts the second read from a fresh state and directory. SetUp does not clear meldungen, so
  // the 7108 count below covers both reads and the plain LF file must contribute none.
  TearDown();
  SetUp();

  std::string datei;
  std::size_t i = 0;
  // The builder's records are 81 bytes apart, 80 columns and one LF; the LF is dropped and the
  // layout supplies its own ending.
  for (std::size_t a = 0; a < text.size(); a += 81, ++i) datei += GetParam().zeile(text.substr(a, 80), i);
  ASSERT_EQ(lese_text(datei), 0);
  EXPECT_EQ(tabelle(), erwartet);
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 7108), GetParam().warnungen);
  EXPECT_FALSE(gemeldet(350));
  EXPECT_EQ(IGES_GLOB_STRC.parm_delim, ',');
}

INSTANTIATE_TEST_SUITE_P(Layouts, IgsLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
