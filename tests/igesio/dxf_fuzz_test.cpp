// Damaged DXF input: cut and garbled copies of a small drawing read without
// a crash, a hang or a row outside the table.
#include <cstdint>

#include "dxf_fixture.h"

namespace {

using DxfFuzz = DxfTest;

// A drawing with every entity kind the reader handles.
std::string zeichnung() {
  using T = DxfTest;
  // The sections refer to each other by name: layer A uses line type DASHED, the LINE lies on
  // layer A, the TEXT uses style S, the INSERT places block B and the DIMENSION block *D0. One
  // garbled byte can leave such a reference without its target.
  std::string s = T::section("HEADER", T::g({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$SPLINETYPE"}, {70, "6"}}));
  s += T::section("TABLES", T::g({{0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"}, {2, "DASHED"}, {73, "2"},
                                  {40, "0.75"}, {49, "0.5"}, {49, "-0.25"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
                                  {70, "1"}, {0, "LAYER"}, {2, "A"}, {62, "3"}, {6, "DASHED"}, {0, "ENDTAB"},
                                  {0, "TABLE"}, {2, "STYLE"}, {70, "1"}, {0, "STYLE"}, {2, "S"}, {3, "romans.shx"},
                                  {0, "ENDTAB"}}));
  s += T::section("BLOCKS", T::g({{0, "BLOCK"}, {2, "*D0"}, {10, "1"}, {0, "LINE"}, {11, "2"}, {0, "ENDBLK"},
                                  {0, "BLOCK"}, {2, "B"}, {0, "CIRCLE"}, {40, "1"}, {0, "ATTDEF"}, {1, "x"},
                                  {0, "ENDBLK"}}));
  s += T::section("ENTITIES",
                  T::g({{0, "LINE"}, {8, "A"}, {0, "ARC"}, {40, "2"}, {51, "45"}, {0, "TEXT"}, {7, "S"}, {1, "t"},
                        {0, "SOLID"}, {12, "1"}, {0, "TRACE"}, {13, "1"}, {0, "SHAPE"}, {2, "SH"}, {0, "POINT"},
                        {0, "INSERT"}, {2, "B"}, {66, "1"}, {70, "2"}, {71, "2"}, {44, "1"}, {45, "1"},
                        {0, "ATTRIB"}, {1, "v"}, {0, "SEQEND"}, {0, "POLYLINE"}, {66, "1"}, {70, "5"},
                        {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {10, "2"}, {42, "1"}, {0, "SEQEND"},
                        {0, "DIMENSION"}, {2, "*D0"}, {70, "2"}, {0, "VIEWPORT"}, {68, "2"}, {69, "3"},
                        {0, "3DFACE"}, {0, "MTEXT"}, {1, "m"}})) +
       "0\nEOF\n";
  return s;
}

TEST_F(DxfFuzz, CutAndGarbledDrawings) {
  const std::string ganz = zeichnung();
  ASSERT_EQ(lies(ganz), 4);
  const int zeilen_ganz = IGES_ELEM_ANZ;
  EXPECT_GT(zeilen_ganz, 20);
  std::uint32_t zufall = 12345;
  auto naechste = [&zufall] {
    // The fixed seed makes a failing round repeatable. The low bits of such a generator repeat
    // soonest and the results are used modulo small numbers, so they are shifted out.
    zufall = zufall * 1664525u + 1013904223u;
    return zufall >> 8;
  };
  for (int runde = 0; runde < 300; ++runde) {
    std::string text = ganz;
    if (runde % 3 == 0) {
      // The new length is 0 to size - 1, so the text may become empty.
      text.resize(naechste() % text.size());
    } else {
      // Garble some bytes: digits, line ends, group codes.
      static const char kZeichen[] = "0123456789-\n\r ABCDEFGHIJKLMNOPQRSTUVWXYZ$*.e+";
      for (int k = 0; k < 1 + runde % 7; ++k)
        text[naechste() % text.size()] = kZeichen[naechste() % (sizeof kZeichen - 1)];
    }
    // TearDown has to come first: it restores the saved mode, which SetUp then saves again. The
    // other way round the test's own mode would be saved as the original.
    TearDown();
    SetUp();
    lies(text);
    ASSERT_EQ(IGES_ELEM_LIST[0].iges_type, 0) << runde;
    // Garbled text may give more rows than the whole drawing, but only within this margin; a
    // runaway repeat would exceed it.
    ASSERT_LE(IGES_ELEM_ANZ, zeilen_ganz + 40) << runde;
    // Each child link must name an existing row. Rows count from 1, so a link to 0 is a fault too.
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r)
      for (sohn_knot* s = IGES_ELEM_LIST[r].sohn_list; s; s = s->next)
        ASSERT_TRUE(s->sohn >= 1 && s->sohn <= IGES_ELEM_ANZ) << runde;
  }
}

}  // namespace
