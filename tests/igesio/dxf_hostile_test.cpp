// Hostile values in DXF release 12 files: integers at the limits of their
// groups, reals and NaN in integer groups, lines that are no group codes.
// Each gives warning 7361 (7362) and the field's default, never undefined
// behaviour.
#include "dxf_fixture.h"

namespace {

using DxfHostile = DxfTest;

TEST_F(DxfHostile, IntegerGroupsBeyondTheirRange) {
  struct Case {
    int code;
    const char* value;
    int warnings;  // 7361
  };
  const Case cases[] = {
      {62, "-2147483648", 1}, {62, "40000", 1},  {62, "-7", 0},    {62, "1e300", 1}, {70, "99999999999", 1},
      {70, "3.5", 1},         {70, "nan", 1},    {70, "-inf", 1},  {70, "12abc", 1}, {70, "-2147483648", 0},
      {1071, "1D999", 1},     {1072, "1.5", 1},  {70, "", 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    meldungen.clear();
    DXF_PARAMETER& b = DXF_PARAMETER_STRC;
    b.reset(1);
    b.farbe = b.int7x[0] = b.xd_int = 9;
    b.xd_long = 9;
    std::FILE* fp = datei(std::to_string(c.code) + "\n" + c.value + "\n");
    int code = 0;
    char wert[DXF_WERT_GROESSE];
    ASSERT_EQ(scl520_read_dxf_group(fp, &code, wert, sizeof wert), 0);
    hvd500_add_dxf_parameter(code, wert);
    EXPECT_EQ(anzahl(7361), c.warnings) << c.code << " " << c.value;
    // The field gets its default, 0.
    const long field = c.code == 62 ? b.farbe : c.code == 70 ? b.int7x[0] : c.code == 1071 ? b.xd_int : b.xd_long;
    if (c.warnings) {
      EXPECT_EQ(field, 0) << c.value;
    }
  }
}

TEST_F(DxfHostile, ColourOfTheLowestIntegerInEntitiesAndLayers) {
  lies(section("TABLES", g({{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "L"}, {62, "-2147483648"},
                            {0, "ENDTAB"}})) +
       entities(g({{0, "LINE"}, {8, "L"}, {62, "-2147483648"}, {11, "1"}, {0, "LINE"}, {8, "L"}, {62, "2"}})));
  const int r1 = zeile(110), r2 = zeile(110, r1);
  ASSERT_GT(r1, 0);
  ASSERT_GT(r2, 0);
  EXPECT_EQ(IGES_ELEM_LIST[r2].dirc_entr.color, 2);
  EXPECT_EQ(anzahl(7361), 2);
}

TEST_F(DxfHostile, LineThatIsNoGroupCode) {
  // The group is passed over; the reader goes on with the next one.
  lies(entities(g({{0, "LINE"}, {11, "1"}})));
  const int before = IGES_ELEM_ANZ;
  TearDown();
  SetUp();
  meldungen.clear();
  lies("0\nSECTION\n2\nENTITIES\nxx\nyy\n99999999999\nzz\n0\nLINE\n11\n1\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(anzahl(7362), 2);
  EXPECT_EQ(IGES_ELEM_ANZ, before);
  // What follows EOF is not read.
  TearDown();
  SetUp();
  meldungen.clear();
  lies(entities(g({{0, "LINE"}, {11, "1"}})) + "ignore\ninvalid\ndata\nbeyond\nEOF");
  EXPECT_EQ(anzahl(7362), 0);
  EXPECT_EQ(IGES_ELEM_ANZ, before);
}

}  // namespace
