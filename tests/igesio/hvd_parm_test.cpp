// Parameter-data parsers: integers, Hollerith strings, reals, points, and
// the assembly of a record from the P lines.
#include "iges_fixture.h"

namespace {

struct IntCase {
  const char* text;
  std::int32_t value;
  int flags;
  int warning;        // 0: none
  // A parser returns the position after a comma but stays on the record delimiter: "12,3;" leaves
  // "3;", while "9;" leaves ";".
  const char* rest;   // remaining text, null: parse returned nothing
};

TEST_F(IgesTest, IntegerParser) {
  // The last two values exceed 32 bits and count as malformed, giving 0 and message 570. Text that
  // ends without a delimiter, like "42", gives message 930 and no position to go on from.
  const IntCase cases[] = {
      {"12,3;", 12, 0, 0, "3;"},
      {" - 5 ,7;", -5, 0, 0, "7;"},
      {"5-,7;", 0, 0, 570, "7;"},  // a malformed field: the parse goes on with the next field
      {"+,7;", 0, 0, 0, "7;"},
      {",7;", 0, HVD_LEER, 580, "7;"},
      {"9;", 9, HVD_ENDE, 0, ";"},
      {";", 0, HVD_ENDE, 0, nullptr},
      {"", 0, HVD_LEER, 580, nullptr},
      {"42", 0, 0, 930, nullptr},
      {"123456789012,1;", 0, 0, 570, "1;"},
      {"99999999999,1;", 0, 0, 570, "1;"},
  };
  for (const IntCase& c : cases) {
    meldungen.clear();
    // Start values that no case expects show that the parser sets both results itself.
    std::int32_t v = -77;
    int flags = -1;
    const char* r = hvd200_hole_intg(c.text, &flags, &v);
    SCOPED_TRACE(c.text);
    if (c.rest)
      EXPECT_STREQ(r, c.rest);
    else
      EXPECT_EQ(r, nullptr);
    // At the end of a record the value is left unchecked; the flag and the null result are what
    // counts.
    if (std::string(c.text) != ";") {
      EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(flags, c.flags);
    if (c.warning)
      EXPECT_TRUE(gemeldet(c.warning));
    else
      EXPECT_TRUE(meldungen.empty());
  }
  int flags = 0;
  std::int32_t v = 0;
  // A null position is accepted and reported as the end of the record, so the result of one call
  // can be passed to the next without a test between them.
  EXPECT_EQ(hvd200_hole_intg(nullptr, &flags, &v), nullptr);
  EXPECT_EQ(flags, HVD_ENDE);
}

struct RealCase {
  const char* text;
  double value;
  int flags;
  int warning;
};

TEST_F(IgesTest, RealParsers) {
  // An exponent with D adds HVD_DEXP, one with E does not. Blanks within a number are dropped, so
  // "1 .5" is 1.5. A malformed number gives 0 with message 450 and still carries HVD_REAL.
  const RealCase cases[] = {
      {"1.5D3,", 1500.0, HVD_REAL | HVD_DEXP, 0},  {"-1.0E-5,", -1.0e-5, HVD_REAL, 0},
      {"1.5E,", 0.0, HVD_REAL, 450},                {"1..5,", 0.0, HVD_REAL, 450},
      {"1.5e+2 ,", 150.0, HVD_REAL, 0},             {"1 .5,", 1.5, HVD_REAL, 0},
      {"2-3,", 0.0, HVD_REAL, 450},                 {"1.0E2E3,", 0.0, HVD_REAL, 450},
      {"1.0X,", 0.0, HVD_REAL, 450},                {",", 0.0, HVD_REAL | HVD_LEER, 220},
      {"7.;", 7.0, HVD_REAL | HVD_ENDE, 0},         {".,", 0.0, HVD_REAL, 450},
  };
  for (const RealCase& c : cases) {
    meldungen.clear();
    double v = -1;
    int flags = 0;
    SCOPED_TRACE(c.text);
    // Even a malformed field must return a position, so that reading can go on behind it.
    EXPECT_NE(hvd330_hole_dopp_spli(c.text, &flags, &v), nullptr);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(flags, c.flags);
    if (c.warning)
      EXPECT_TRUE(gemeldet(c.warning));
    else
      EXPECT_TRUE(meldungen.empty());
  }
  // The two limits of small values, with the tolerance 0.0001.
  double v = 0;
  int flags = 0;
  // hvd320 turns 2.0E-12 into 0 while hvd330 keeps it; hvd330 drops 2.0E-16. Its limit therefore
  // lies between these two values.
  hvd320_hole_dopp("2.0E-12,", &flags, &v);
  EXPECT_EQ(v, 0.0);
  hvd330_hole_dopp_spli("2.0E-12,", &flags, &v);
  EXPECT_DOUBLE_EQ(v, 2.0e-12);
  hvd330_hole_dopp_spli("2.0E-16,", &flags, &v);
  EXPECT_EQ(v, 0.0);
  // A malformed real does not shift the values after it.
  const char* p = hvd320_hole_dopp("1.2.3,4.0;", &flags, &v);
  p = hvd320_hole_dopp(p, &flags, &v);
  EXPECT_DOUBLE_EQ(v, 4.0);
  EXPECT_EQ(hvd320_hole_dopp("12", &flags, &v), nullptr);
  EXPECT_TRUE(gemeldet(930));
}

struct StrCase {
  const char* text;
  const char* value;
  int flags;
  int warning;
  const char* rest;
};

TEST_F(IgesTest, StringParser) {
  // The count before H decides where a string ends, so "3HA,B" keeps its comma. In "10HABC
  // DEFGHIJ" ten characters are reached by leaving out the five blanks, with message 810. A lone
  // blank counts as empty. A count that does not lead to a delimiter ends the parse with message
  // 930.
  const StrCase cases[] = {
      {"5HABCDE,1;", "ABCDE", 0, 0, "1;"},
      {"3HA,B,1;", "A,B", 0, 0, "1;"},
      {"1H ,1;", "", HVD_LEER, 0, "1;"},
      {"0H,1;", "", HVD_LEER, 0, "1;"},
      {"ABC,1;", "", HVD_LEER, 0, "1;"},
      {",1;", "", HVD_LEER, 0, "1;"},
      {"2HAB;", "AB", HVD_ENDE, 0, ";"},
      {"10HABC     DEFGHIJ,1;", "ABCDEFGHIJ", 0, 810, "1;"},
      {"10HABCDE     FGHIJ,1;", "", 0, 930, nullptr},
      {"4HABCDEF,1;", "", 0, 930, nullptr},
      {"20HSHORT;", "", 0, 930, nullptr},
      {"12", "", 0, 830, nullptr},
      {";", "", HVD_LEER, 0, nullptr},
      {"", "", 0, 250, nullptr},
  };
  for (const StrCase& c : cases) {
    meldungen.clear();
    std::string v = "old";
    int flags = 0;
    SCOPED_TRACE(c.text);
    const char* r = hvd280_hole_strg(c.text, &flags, &v);
    if (c.rest)
      EXPECT_STREQ(r, c.rest);
    else
      EXPECT_EQ(r, nullptr);
    // The value is compared only if the parse can go on; after a null result its content is left
    // open.
    if (c.rest) {
      EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(flags, c.flags);
    if (c.warning)
      EXPECT_TRUE(gemeldet(c.warning));
    else
      EXPECT_TRUE(meldungen.empty());
  }
}

TEST_F(IgesTest, CopiousDataPoints) {
  int flags = 0;
  VEKTOR p;
  // With false, form 1 starts with the z common to the points: z = 5, then x = 1 and y = 2.
  const char* pos = hvd910_hole_pnkt(false, 1, "5.0,1.0,2.0,3.0,4.0;", &p, &flags);
  EXPECT_EQ(p.z, 5.0);
  // With true just x and y are read. The z of 5 stays in p from the first call, so the same
  // variable has to be passed again.
  pos = hvd910_hole_pnkt(true, 1, pos, &p, &flags);
  EXPECT_EQ(p.x, 3.0);
  EXPECT_EQ(p.y, 4.0);
  EXPECT_EQ(p.z, 5.0);
  // Message 940 comes once for the two points together, not once per point.
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 940), 1);
  meldungen.clear();
  // Form 3 takes six values per point, the coordinates and a second triple.
  hvd910_hole_pnkt(false, 3, "1.0,2.0,0.0,0.0,0.0,1.0;", &p, &flags);
  EXPECT_EQ(std::count(meldungen.begin(), meldungen.end(), 940), 1);
  EXPECT_EQ(hvd910_hole_pnkt(false, 7, "1.0;", &p, &flags), nullptr);
  EXPECT_TRUE(gemeldet(600));
}

// Lines are kept without the trailing blanks of their parameter field, in
// blocks: every line reads back as its 64 columns, across block borders, for
// blank, full and partly blank fields and blanks inside the field.
TEST_F(IgesTest, ParameterLinesReadBackAsTheirColumns) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1300; ++i) {
    std::string z(81, ' ');
    // 7 and 65 share no factor, so the lengths 0 to 64 occur once in each run of 65 lines. 1300
    // lines make 20 such runs.
    const int length = (i * 7) % 65;  // 0 (blank) to 64 (full)
    for (int k = 0; k < length; ++k)
      z[static_cast<std::size_t>(k)] = (k % 5 == 3) ? ' ' : static_cast<char>('A' + (i + k) % 26);
    z.replace(64, 17, "      1P" + std::to_string(1000000 + i).substr(1));
    lines.push_back(z);
    HVD_PARM_ZEILEN.anhaengen(z.data());
  }
  ASSERT_EQ(HVD_PARM_ZEILEN.anzahl(), 1300);
  char columns[HVD_PARM_SPEICHER::COLUMNS];
  // Lines are numbered from 1, the vector from 0.
  for (long l = 1; l <= 1300; ++l) {
    HVD_PARM_ZEILEN.columns(l, columns);
    // The buffer has no terminating zero, so its size is given. Columns past 64 are not part of
    // the parameter text and are left out of the comparison.
    ASSERT_EQ(std::string(columns, sizeof columns), lines[static_cast<std::size_t>(l - 1)].substr(0, 64)) << l;
  }
}

TEST_F(IgesTest, RecordAssembledFromTheParameterLines) {
  using igestest::p_satz;
  const std::string zeilen = p_satz("110,1.0,2.0,", 1, 1) + "\n" + p_satz("3.0,4.0,5.0,6.0;", 1, 2) + "\n" +
                             p_satz("116,1.0,2.0,3.0;", 3, 3) + "\n";
  // Records are 81 bytes apart: 80 columns and the line end.
  for (std::size_t i = 0; i < zeilen.size(); i += 81) HVD_PARM_ZEILEN.anhaengen(zeilen.data() + i);
  std::string text;
  // The arguments are entity type, first line and number of lines. The type number at the head of
  // the record is checked and not handed on, so the text starts with 1.0.
  ASSERT_TRUE(hvd800_hole_parm_sect_satz(110, 1, 2, text));
  EXPECT_EQ(text.substr(0, 8), "1.0,2.0,");
  EXPECT_NE(text.find("6.0;"), std::string::npos);
  EXPECT_TRUE(meldungen.empty());
  // Declared one line: the record is read on to its delimiter.
  ASSERT_TRUE(hvd800_hole_parm_sect_satz(110, 1, 1, text));
  EXPECT_NE(text.find("6.0;"), std::string::npos);
  EXPECT_TRUE(gemeldet(930));
  // Another type, no lines, lines outside the section.
  EXPECT_FALSE(hvd800_hole_parm_sect_satz(100, 3, 1, text));
  EXPECT_TRUE(gemeldet(900));
  EXPECT_FALSE(hvd800_hole_parm_sect_satz(116, 3, 0, text));
  EXPECT_TRUE(gemeldet(740));
  EXPECT_FALSE(hvd800_hole_parm_sect_satz(116, 3, 5, text));
  EXPECT_FALSE(hvd800_hole_parm_sect_satz(116, 99, 1, text));
  EXPECT_FALSE(hvd800_hole_parm_sect_satz(116, -4, 1, text));
  // Messages pile up in this test, so this check is met as soon as one of the three calls before
  // it has reported 7106.
  EXPECT_TRUE(gemeldet(7106));
}

}  // namespace
