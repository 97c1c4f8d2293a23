// Hostile values in IGES files: section counts the file cannot hold,
// pointers and integer fields at the limits of their type.
#include <string>

#include "iges_fixture.h"

using igestest::Entity;

namespace {

class IgesHostile : public IgesTest {};

std::string with_terminate_counts(std::string text, const char* d_count, const char* p_count) {
  const std::size_t t = text.rfind('S');
  text.replace(t + 17, 7, d_count);
  text.replace(t + 25, 7, p_count);
  return text;
}

TEST_F(IgesHostile, TerminateCountsBeyondTheFile) {
  const std::string gut = igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}});
  ASSERT_LT(gut.size(), 1200u);
  struct Case {
    const char* d;
    const char* p;
    bool warned;
  };
  const Case cases[] = {{"9999999", "0000001", true}, {"0000002", "9999999", true}, {"0000002", "0000001", false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    meldungen.clear();
    const int step = lese_text(with_terminate_counts(gut, c.d, c.p));
    std::string numbers;
    for (int m : meldungen) numbers += " " + std::to_string(m);
    EXPECT_EQ(gemeldet(7363), c.warned) << c.d << " " << c.p << " step " << step << numbers;
    // The table is sized by what the file holds, not by the count.
    EXPECT_LE(SECT_ZEIL_STRC.D, static_cast<int>(gut.size() / 80 + 1));
    EXPECT_LE(SECT_ZEIL_STRC.P, static_cast<int>(gut.size() / 80 + 1));
    EXPECT_LE(IGES_LIST_GROESSE, 1000);
  }
}

TEST_F(IgesHostile, GlobalWidthBeyondTheRangeOfFloat) {
  const std::string global = "1H,,1H;,4HTEST,8HTEST.IGS,4HTEST,3H1.0,32,38,6,308,15,4HTEST,1.0,2,2HMM,1000,%s,"
                             "13H200101.120000,0.0001,100.0,1HA,1HB,11,0;";
  struct Case {
    const char* width;
    float expected;
    bool warned;  // 450
  };
  const Case cases[] = {{"2.0", 2.0F, false}, {"1.0D300", 1.0F, true}, {"-1.0D300", 1.0F, true}, {"1.0D38", 1.0e38F, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    meldungen.clear();
    std::string g = global;
    g.replace(g.find("%s"), 2, c.width);
    EXPECT_EQ(lese_text(igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}}, "\n", g)), 0) << c.width;
    EXPECT_FLOAT_EQ(IGES_GLOB_STRC.max_line_width, c.expected) << c.width;
    EXPECT_EQ(gemeldet(450), c.warned) << c.width;
  }
}

TEST_F(IgesHostile, IntegersAndPointersAtTheirLimits) {
  struct Case {
    Entity entity;
    int message;  // expected among the messages
  };
  const Case cases[] = {
      {Entity{404, 0, "1,-2147483648,0.,0.,0;"}, 443},  // view pointer of the lowest int
      {Entity{404, 0, "1,-2147483647,0.,0.,0;"}, 443},
      {Entity{102, 0, "-2147483649,1;"}, 570},  // counts beyond the range of int
      {Entity{102, 0, "2147483648,1;"}, 570},
      {Entity{102, 0, "3.0D99999,1;"}, 570},
      {Entity{402, 7, "99999999999,1,3;"}, 570},
      {Entity{102, 0, "1,-2147483648;"}, 0},    // a pointer of the lowest int names no entry
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    meldungen.clear();
    const int step = lese_text(igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"}, c.entity}));
    std::string numbers;
    for (int m : meldungen) numbers += " " + std::to_string(m);
    EXPECT_EQ(step, 0);
    if (c.message) {
      EXPECT_TRUE(gemeldet(c.message)) << c.entity.type << " " << c.entity.parm << " step " << step << numbers;
    }
  }
}

}  // namespace
