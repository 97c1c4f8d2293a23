/*
 * Checks the tables that map entity type and form to level bits, sets of bits to four-character
 * names, and types to a priority that depends on SYST_MODE. The last test derives a conic's form
 * from its six coefficients. Mode and message counters are global, so the tests restore the one
 * and compare differences of the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/globals.h"
#include "igesmodel/chk_level.h"

namespace {

struct LevelCase {
  int type, form, bits;
};

TEST(ChkLevel, LevelOfTypeAndForm) {
  // Whether the form counts depends on the type: 110 gives 0x4 even for form 99, while 104 gives 0
  // for form 4, and 106 has a different bit for forms 12, 13 and 40.
  const LevelCase cases[] = {
      {230, 0, 0x10},  {104, 0, 0x4},   {104, 3, 0x4},   {104, 4, 0},    {106, 20, 0},
      {106, 21, 0},    {106, 12, 0x20}, {106, 13, 0x40}, {106, 40, 0x8}, {406, 6731, 0x10},
      {406, 16, 0x4},  {406, 1, 0},     {402, 3, 0x80},  {402, 13, 0x10}, {402, 7, 0x4},
      {402, 2, 0},     {444, 5, 0x8},   {126, 0, 0},     {214, 4, 0x8},  {214, 11, 0x10},
      {214, 12, 0},    {110, 99, 0x4},  {118, 0, 0x40},  {410, 0, 0x80}, {308, 0, 0x10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chk002_hole_lstf(c.type, c.form), c.bits) << c.type << "/" << c.form;
}

TEST(ChkLevel, NamesOfLevelSets) {
  // Names are padded to four characters. G1 and B1 together give G1B1, and 0x10 on top of them
  // turns the name into PLUS; 0x10 with the foreign bit 0x200 gives only dashes, and an empty set
  // question marks.
  const std::pair<int, std::string> cases[] = {
      {0x4 | 0x8, "G1B1"}, {0x4 | 0x80, "G1B2"}, {0x4 | 0x8 | 0x10, "PLUS"}, {0x210, "----"},
      {0x1000 | 0x4, "----"}, {0, "??  "}, {0x8, "B1  "}, {0x20 | 0x80, "G2B2"}, {0x40, "G3  "},
  };
  for (const auto& [bits, name] : cases) EXPECT_EQ(std::string(chk010_hole_lstf(bits)), name) << bits;
}

TEST(ChkLevel, PriorityAndComplexTypesFollowTheMode) {
  const int saved = SYST_MODE;
  // The same type changes its priority with the mode: 104 goes from 99 under 0x1 to 19 under 0x2,
  // and 444 reaches 20 and counts as complex once 0x2 and 0x10 are set.
  SYST_MODE = 0x1;
  EXPECT_EQ(chk211_prio_type_form(108, 0), 0);
  EXPECT_EQ(chk211_prio_type_form(112, 0), 20);
  EXPECT_EQ(chk211_prio_type_form(110, 0), 99);
  EXPECT_EQ(chk211_prio_type_form(104, 1), 99);
  EXPECT_EQ(chk211_prio_type_form(106, 40), 99);
  EXPECT_EQ(chk211_prio_type_form(444, 0), 99);
  EXPECT_EQ(chk200_ist_kmpl_type(444), 0);
  SYST_MODE = 0x2;
  EXPECT_EQ(chk211_prio_type_form(104, 1), 19);
  SYST_MODE = 0x2 | 0x10;
  EXPECT_EQ(chk211_prio_type_form(444, 0), 20);
  EXPECT_EQ(chk200_ist_kmpl_type(444), 1);
  EXPECT_EQ(chk200_ist_kmpl_type(402), 1);
  EXPECT_EQ(chk200_ist_kmpl_type(110), 0);
  EXPECT_EQ(chk250_ist_ass_dim(116), 1);
  EXPECT_EQ(chk250_ist_ass_dim(212), 0);
  SYST_MODE = saved;
}

TEST(ChkLevel, ConicFormFromCoefficients) {
  // Other tests in the same program may have raised these counters, so only the increase is
  // compared.
  const long warn = IGES_WARN_ANZ, err = IGES_ERRO_ANZ;
  EXPECT_EQ(chk986_konk_form_koef(1, 0, 1, 0, 0, -1), 1);   // unit circle
  EXPECT_EQ(chk986_konk_form_koef(1, 0, -1, 0, 0, -1), 2);  // hyperbola
  EXPECT_EQ(chk986_konk_form_koef(0, 0, 1, -1, 0, 0), 3);   // parabola y^2 = x
  EXPECT_EQ(IGES_WARN_ANZ, warn);
  // x^2 - y^2 = 0 splits into the lines y = x and y = -x; the form is still 2, with one warning.
  EXPECT_EQ(chk986_konk_form_koef(1, 0, -1, 0, 0, 0), 2);   // degenerate: two lines
  EXPECT_EQ(IGES_WARN_ANZ, warn + 1);
  // x^2 + y^2 = -1 has no solution, which counts as an error and not as a warning.
  EXPECT_EQ(chk986_konk_form_koef(1, 0, 1, 0, 0, 1), 0);    // no real points
  EXPECT_EQ(IGES_ERRO_ANZ, err + 1);
}

}  // namespace
