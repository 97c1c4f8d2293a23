// The public sample files: every IGES file reads without a crash or hang;
// the damaged ones end with their messages.
#include "iges_fixture.h"

namespace {

// Loads sample files through the reader and checks the tables it fills: row counts against the
// Terminate counts, drawings with their views, links between entities, and the step at which a
// damaged file stops. The tests need the sample directory.
class IgsSampleTest : public IgesTest {};

TEST_F(IgsSampleTest, EveryWellFormedFileReadsIntoTheTable) {
  TRELVIN_REQUIRE_SAMPLES();
  int dateien = 0;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::samples_dir() / "iges")) {
    if (!e.is_regular_file() || e.path().extension() != ".igs") continue;
    SCOPED_TRACE(e.path().filename().string());
    // GoogleTest sets the fixture up once per test, so the loop renews it by hand; otherwise rows
    // and counts of one file would run into the next.
    TearDown();
    SetUp();
    ASSERT_EQ(lese_datei(e.path()), 0);
    // The Terminate record counts lines and an entry has two, so 498 D lines mean 249 rows.
    EXPECT_EQ(IGES_ELEM_ANZ, SECT_ZEIL_STRC.D / 2);
    // One Terminate record (414-000-benchmark) announces a P line more
    // than the file holds.
    EXPECT_LE(HVD_PARM_ZEILEN.anzahl(), SECT_ZEIL_STRC.P);
    EXPECT_GE(HVD_PARM_ZEILEN.anzahl(), SECT_ZEIL_STRC.P - 1);
    // Every entry is usable (type 0 is the null entity of 000-000).
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r)
      EXPECT_EQ(IGES_ELEM_LIST[r].dirc_entr.type, IGES_ELEM_LIST[r].iges_type) << r;
    ++dateien;
  }
  // Without a lower limit an almost empty directory would pass, since the loop would check next to
  // nothing.
  EXPECT_GT(dateien, 40);
}

TEST_F(IgsSampleTest, DrawingsWithViewsAndAnnotation) {
  TRELVIN_REQUIRE_SAMPLES();
  struct Fall {
    const char* name;
    int zeichnungen;
  };
  for (const Fall& f : {Fall{"apdwg1.igs", 1}, Fall{"apfiga2.igs", 1}, Fall{"ientity.igs", 1}}) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    ASSERT_EQ(lese_datei(testsupport::samples_dir() / "iges" / f.name), 0);
    EXPECT_GE(DRAW_ANZ, f.zeichnungen);
    EXPECT_EQ(VIEW_VORH, 1);
    for (int d = 0; d < DRAW_ANZ; ++d) {
      EXPECT_GT(LISTE_DRAW[static_cast<std::size_t>(d)].view_anzl, 0);
      // The row kept with a view is an index into IGES_ELEM_LIST and must lead to a 410 entity.
      for (const VIEW_LIST& v : LISTE_DRAW[static_cast<std::size_t>(d)].views)
        EXPECT_EQ(IGES_ELEM_LIST[v.row].iges_type, 410);
    }
    int kinder = 0;
    // Summed over the whole table, because which rows have children differs from file to file.
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) kinder += IGES_ELEM_LIST[r].sohn_anzl;
    EXPECT_GT(kinder, 0);
  }
}

TEST_F(IgsSampleTest, CalsDrawingWithCtrlZAndDefaultDelimiters) {
  TRELVIN_REQUIRE_SAMPLES();
  ASSERT_EQ(lese_datei(testsupport::samples_dir() / "iges" / "cals1.igs"), 0);
  EXPECT_EQ(IGES_GLOB_STRC.parm_delim, ',');
  EXPECT_EQ(IGES_GLOB_STRC.rec_delim, ';');
  EXPECT_EQ(IGES_ELEM_ANZ, 249);
  EXPECT_FALSE(gemeldet(350));
}

TEST_F(IgsSampleTest, MalformedFilesEndWithTheirMessages) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "iges" / "malformed";
  struct Fall {
    const char* name;
    int schritt;
  };
  for (const Fall& f : {Fall{"igesio_first_line_82_cols.iges", 1}, Fall{"igesio_first_line_without_80_cols.iges", 1},
                        Fall{"igesio_up_to_line_7_of_DE_section.iges", 3}}) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    // The result names the step that failed, 0 being success: a bad first line stops in step 1, a
    // Directory section that breaks off in step 3.
    EXPECT_EQ(lese_datei(dir / f.name), f.schritt);
    EXPECT_FALSE(meldungen.empty());
  }
}

}  // namespace
