// Form of a conic arc (104) read from the file: ellipse, hyperbola,
// parabola, and the records that give none.
#include "../igesio/iges_fixture.h"
#include "igesmodel/chk_level.h"

using igestest::Entity;

namespace {

// Determines the form of conic arcs from their parameter records: 1 for an ellipse, 2 for a
// hyperbola, 3 for a parabola, 0 if none can be given. A file is first read into the element
// table; the row then supplies the directory number and parameter pointer for the check. Failures
// show in the result and in the collected messages.
class ConicFormTest : public IgesTest {
 protected:
  // The form of the 104 in row `row`, through its directory and parameter
  // pointers.
  int form(int row) {
    // Turns the row back into the odd DE number: row 1 is DE 1, row 2 is DE 3.
    return chk987_chck_conc_form(2 * row - 1, IGES_ELEM_LIST[row].dirc_entr.parm_ptr);
  }
};

TEST_F(ConicFormTest, SampleFilesGiveTheirForm) {
  TRELVIN_REQUIRE_SAMPLES();
  const std::pair<const char*, int> faelle[] = {{"104-001.igs", 1}, {"104-002.igs", 2}, {"104-003.igs", 3}};
  for (const auto& [name, erwartet] : faelle) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    meldungen.clear();
    ASSERT_EQ(lese_datei(testsupport::samples_dir() / "iges" / name), 0);
    int gefunden = 0;
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
      if (IGES_ELEM_LIST[r].iges_type != 104) continue;
      ++gefunden;
      EXPECT_EQ(form(r), erwartet) << r;
      // The reader has stored a form of its own in the table, and it must agree with the one
      // worked out here.
      EXPECT_EQ(IGES_ELEM_LIST[r].form, erwartet) << r;
    }
    // Makes sure that the loop met a 104 at all and did not skip every row.
    EXPECT_GT(gefunden, 0);
    EXPECT_TRUE(meldungen.empty());
  }
}

TEST_F(ConicFormTest, CoefficientsOfOwnRecords) {
  struct Fall {
    const char* name;
    const char* parm;
    int form;
    int meldung;  // 0: none
  };
  // A record holds the coefficients A to F, the depth, then start and end point. The ellipse is
  // x^2 + 4y^2 = 4 from (2,0) to (0,1). The crossing lines x^2 = y^2 still count as form 2, with
  // message 532; x^2 + y^2 + 1 = 0 has no real point.
  const Fall faelle[] = {
      {"ellipse", "1.,0.,4.,0.,0.,-4.,0.,2.,0.,0.,1.,0.;", 1, 0},
      {"hyperbola", "1.,0.,-1.,0.,0.,-1.,0.,1.,0.,1.,0.,0.;", 2, 0},
      {"parabola", "0.,0.,1.,-1.,0.,0.,0.,0.,0.,1.,1.;", 3, 0},
      {"crossing lines", "1.,0.,-1.,0.,0.,0.,0.,1.,1.,1.,-1.;", 2, 532},
      {"no real curve", "1.,0.,1.,0.,0.,1.,0.,1.,0.,0.,1.;", 0, 470},
      {"coefficient missing", "1.,0.,1.;", 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    meldungen.clear();
    ASSERT_EQ(lese_text(igestest::datei({Entity{104, 0, f.parm}})), 0);
    // Drops what reading the file may have reported, so that only messages of the form check are
    // judged.
    meldungen.clear();
    EXPECT_EQ(form(1), f.form);
    // All three numbers are tested in every case, so a message that belongs to another case also
    // fails.
    for (int n : {470, 532, 760}) EXPECT_EQ(gemeldet(n), n == f.meldung) << n;
  }
}

TEST_F(ConicFormTest, UnreadableRecordGives760) {
  ASSERT_EQ(lese_text(igestest::datei({Entity{110, 0, "0.,0.,0.,1.,1.,0.;"},
                                       Entity{104, 0, "1.,0.,1.,0.,0.,-1.,0.,1.,0.,0.,1.,0.;"}})),
            0);
  struct Fall {
    const char* name;
    long de, p;
  };
  const Fall faelle[] = {
      {"record of another type", 1, 1},
      {"pointer beyond the section", 3, 99},
      {"pointer 0", 3, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    meldungen.clear();
    EXPECT_EQ(chk987_chck_conc_form(f.de, f.p), 0);
    EXPECT_TRUE(gemeldet(760));
  }
  meldungen.clear();
  // The same conic with its proper pointer gives form 1, so the failed calls have left nothing
  // behind that disturbs a later one.
  EXPECT_EQ(form(2), 1);
  EXPECT_TRUE(meldungen.empty());
}

}  // namespace
