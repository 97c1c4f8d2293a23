// The notes that a release 12 dimension's block shows through the blocks it
// inserts: copies placed by every instance on the way down, in the
// dimension's coordinates, as children the create pass skips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../igesio/dxf_fixture.h"
#include "inbound/cee500_hole_mass.h"

namespace {

using DimensionInsertedNotes = DxfTest;

TEST_F(DimensionInsertedNotes, PlacedByEveryInstanceDownToTheNote) {
  // *D1 inserts *U1 at (100, 50), turned by 90 degrees, scale 2; *U1 (base
  // point (1, 0)) holds the value and inserts *U2 at (0, 10), which holds a
  // second note and inserts itself.
  const std::string blocks =
      section("BLOCKS", g({{0, "BLOCK"}, {2, "*U1"}, {70, "1"}, {10, "1"}, {20, "0"},
                           {0, "TEXT"}, {10, "3"}, {20, "2"}, {40, "2.5"}, {1, "1504,68"},
                           {0, "INSERT"}, {2, "*U2"}, {10, "0"}, {20, "10"},
                           {0, "ENDBLK"},
                           {0, "BLOCK"}, {2, "*U2"}, {70, "1"},
                           {0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "+0,1"},
                           {0, "INSERT"}, {2, "*U2"},
                           {0, "ENDBLK"},
                           {0, "BLOCK"}, {2, "*D1"}, {70, "1"},
                           {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"},
                           {0, "INSERT"}, {2, "*U1"}, {10, "100"}, {20, "50"}, {41, "2"}, {42, "2"}, {43, "2"},
                           {50, "90"},
                           {0, "ENDBLK"}}));
  lies(blocks + entities(g({{0, "DIMENSION"}, {2, "*D1"}, {70, "32"}, {13, "0"}, {14, "100"}})));
  const int dim = zeile(216);
  ASSERT_GT(dim, 0);
  std::vector<ELEM_SOEHNE> parts;
  dimension_inserted_notes(dim, parts);
  ASSERT_EQ(parts.size(), 2u);
  struct Expected {
    const char* text;
    double x, y, height;
  };
  // (3, 2) less the base point, doubled, turned: (-4, 4) from (100, 50);
  // (0, 10) likewise: (-20, -2) from (100, 50).
  const Expected expected[] = {{"1504,68", 96, 54, 5}, {"+0,1", 80, 48, 2}};
  for (const Expected& x : expected) {
    SCOPED_TRACE(x.text);
    const IGES_STRING* s = nullptr;
    for (const ELEM_SOEHNE& e : parts) {
      EXPECT_EQ(e.type, 212);
      EXPECT_EQ(e.index, 0);  // no row: nothing else marks or writes it
      EXPECT_EQ(e.skip, 1);
      const auto* note = dynamic_cast<const IGES_TEXT*>(e.recd.get());
      ASSERT_TRUE(note);
      ASSERT_EQ(note->strings.size(), 1u);
      if (note->strings[0].string == x.text) s = &note->strings[0];
    }
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->base.x, x.x, 1e-9);
    EXPECT_NEAR(s->base.y, x.y, 1e-9);
    EXPECT_NEAR(s->rahm_hoeh, x.height, 1e-9);
    EXPECT_NEAR(s->roti_wnkl, std::acos(-1.0) / 2, 1e-9);
  }
  // The block's own rows keep their texts where they are.
  EXPECT_EQ(recd<IGES_TEXT>(zeile(212))->strings[0].base.x, 3.0);

  // A dimension whose block inserts nothing gets nothing.
  std::vector<ELEM_SOEHNE> none;
  dimension_inserted_notes(zeile(110), none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
