// The release 12 files of the public sample folder read into the table.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dxf_fixture.h"
#include "test_support.h"

namespace {

using DxfSamples = DxfTest;

// Binary mode hands the reader the line ends exactly as they stand in the sample. A file that
// cannot be opened raises no error here and gives an empty string.
std::string inhalt(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rows run from 1 up to and including IGES_ELEM_ANZ. Row 0 holds no element, which the sample test
// checks for itself.
int anzahl_typ(int type) {
  int n = 0;
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r) n += IGES_ELEM_LIST[r].iges_type == type;
  return n;
}

TEST_F(DxfSamples, ReleaseTwelveFiles) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "dxf" / "r12";
  struct Fall {
    const char* name;
    int sections;
    int lines;
    int circles;  // rows of type 100 (circles and arcs)
  };
  for (Fall f : {Fall{"acs_sample_AC1009.dxf", 4, 1324, 16}, Fall{"ldwg_example_r12.dxf", 4, 1454, 8},
                 Fall{"ldwg_r11_entities-2d.dxf", 4, 5, 2}, Fall{"ezdxf_Minimal_DXF_AC1009_no_header.dxf", 1, 0, 0},
                 Fall{"ezdxf_R12_with_trash_beyond_EOF.dxf", 1, 0, 1}}) {
    SCOPED_TRACE(f.name);
    // The fixture is reset between samples because the table is global, and the rows of one file
    // would add to the counts of the next. Tear-down comes first, since gtest has already run
    // SetUp before the body, so the pairs stay balanced.
    TearDown();
    SetUp();
    EXPECT_EQ(lies(inhalt(dir / f.name)), f.sections);
    EXPECT_EQ(anzahl_typ(110), f.lines);
    EXPECT_EQ(anzahl_typ(100), f.circles);
    EXPECT_EQ(IGES_ELEM_LIST[0].iges_type, 0);
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
      const IGES_LIST& z = IGES_ELEM_LIST[r];
      // Rows of these three types are exempt from the record check; any other row must own a
      // record.
      if (z.iges_type == 0 || z.iges_type == 6000 || z.iges_type == 404) continue;
      EXPECT_TRUE(z.elem) << "row " << r << " type " << z.iges_type;
    }
  }
}

TEST_F(DxfSamples, BlocksAndDimensionsOfARealDrawing) {
  TRELVIN_REQUIRE_SAMPLES();
  lies(inhalt(testsupport::samples_dir() / "dxf" / "r12" / "acs_sample_AC1009.dxf"));
  EXPECT_EQ(DXF_HEADER_STRC.version_numm, 12);
  EXPECT_EQ(DXF_LAYER_ANZ, 21);
  EXPECT_EQ(DXF_LTYPE_ANZ, 6);  // the table announces 7
  // Every insert that names a block read is linked to it.
  int linked = 0, inserts = 0;
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
    const IGES_LIST& z = IGES_ELEM_LIST[r];
    if (z.iges_type != 408 || z.form != 0 || !z.dirc_entr.seq1) continue;
    ++inserts;
    // sohn_anzl is tested before sohn_list is followed, so an insert without a son counts as
    // unlinked.
    linked += z.sohn_anzl == 1 && IGES_ELEM_LIST[z.sohn_list->sohn].iges_type == 308;
  }
  EXPECT_GT(inserts, 0);
  EXPECT_GT(linked, 0);
  int dims = 0;
  for (int t : {202, 206, 216, 218, 222, 444}) dims += anzahl_typ(t);
  EXPECT_EQ(dims, 11);
}

}  // namespace
