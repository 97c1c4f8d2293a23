// Total transformation of an entity from its chain of matrices (entity 124),
// on files read through the IGES reader.
#include <cstdio>
#include <string>

#include "../igesio/iges_fixture.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"

using igestest::Entity;

namespace {

// Sets the transformation field (directory field 7) of the entry `de`.
std::string mit_matrix(std::string text, int de, int trmt) {
  char kennung[16];
  std::snprintf(kennung, sizeof kennung, "D%7d", de);
  const std::size_t pos = text.find(kennung);
  EXPECT_NE(pos, std::string::npos);
  if (pos == std::string::npos) return text;
  char feld[16];
  std::snprintf(feld, sizeof feld, "%8d", trmt);
  text.replace(pos - 72 + 48, 8, feld);
  return text;
}

const Entity ROT_Z{124, 0, "0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.;"};  // 90 degrees about z
const Entity SHIFT{124, 0, "1.,0.,0.,10.,0.,1.,0.,20.,0.,0.,1.,0.;"};
const Entity UNROT_Z{124, 0, "0.,1.,0.,0.,-1.,0.,0.,0.,0.,0.,1.,0.;"};
const Entity LINE{110, 0, "0.,0.,0.,1.,0.,0.;"};
const Entity COMP{102, 0, "1,7;"};

class TotalTransformTest : public IgesTest {
 protected:
  void SetUp() override {
    IgesTest::SetUp();
    saved_hook_ = POV_HOOKS.cee810_ezge_gsmt_trmt;
    POV_HOOKS.cee810_ezge_gsmt_trmt = nullptr;
  }
  void TearDown() override {
    POV_HOOKS.cee810_ezge_gsmt_trmt = saved_hook_;
    IgesTest::TearDown();
  }
  // The total transformation of a row, owned here.
  std::unique_ptr<IGES_TRMT> gesamt(int row) {
    IGES_TRMT* t = nullptr;
    EXPECT_EQ(cee810_ezge_gsmt_trmt(row, &t), 0);
    return std::unique_ptr<IGES_TRMT>(t);
  }
  long (*saved_hook_)(long, IGES_TRMT**) = nullptr;
};

// Rows: 1 rotation (pointing to 2), 2 translation, 3 rotation back (pointing
// to 1), 4 the line; the line's matrix is set per case.
std::string kette_datei(int line_trmt) {
  std::string t = igestest::datei({ROT_Z, SHIFT, UNROT_Z, LINE});
  t = mit_matrix(t, 1, 3);
  t = mit_matrix(t, 5, 1);
  return mit_matrix(t, 7, line_trmt);
}

TEST_F(TotalTransformTest, ChainAppliesTheOwnMatrixFirst) {
  ASSERT_EQ(lese_text(kette_datei(1)), 0);
  auto t = gesamt(4);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ident, 0);
  // Translation after rotation: the rotation with the translation as it is
  // (the other order would give (-20, 10, 0)).
  const double erwartet[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 20, 0};
  const double ist[12] = {t->r11, t->r12, t->r13, t->r21, t->r22, t->r23, t->r31, t->r32, t->r33, t->t1, t->t2, t->t3};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(ist[i], erwartet[i], 1e-12) << i;
  VEKTOR p(1, 0, 0);
  p.transform(t.get());
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 21, 1e-12);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'w');  // not in the chain
  // The matrices are read once and kept in their rows.
  EXPECT_NE(igs_recd_as<IGES_TRMT>(IGES_ELEM_LIST[1].elem.get()), nullptr);
  EXPECT_FALSE(gemeldet(320));
}

TEST_F(TotalTransformTest, NoMatrixOrAnIdentityProductLeavesNone) {
  ASSERT_EQ(lese_text(kette_datei(0)), 0);
  EXPECT_FALSE(gesamt(4));
  EXPECT_FALSE(gesamt(2));  // a matrix without a matrix of its own
  // The line placed by the rotation back, which the rotation follows: the
  // identity, discarded; both matrices are used.
  TearDown();
  SetUp();
  meldungen.clear();
  std::string text = igestest::datei({ROT_Z, SHIFT, UNROT_Z, LINE});
  text = mit_matrix(text, 5, 1);
  text = mit_matrix(text, 7, 5);
  ASSERT_EQ(lese_text(text), 0);
  EXPECT_FALSE(gesamt(4));
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[3].status, 'd');
  EXPECT_EQ(IGES_ELEM_LIST[2].status, 'w');
}

TEST_F(TotalTransformTest, UnreadableMatrixIsLeftOutWithWarning320) {
  const Entity KURZ{124, 0, "1.,0.,0.,5.,0.;"};  // ends after five values
  std::string text = igestest::datei({KURZ, SHIFT, LINE, LINE});
  text = mit_matrix(text, 1, 3);
  text = mit_matrix(text, 5, 1);
  text = mit_matrix(text, 7, 1);
  ASSERT_EQ(lese_text(text), 0);
  for (int row : {3, 4}) {
    SCOPED_TRACE(row);
    meldungen.clear();
    sta800_strt_parm_indx(110, 2 * row - 1, 'P');
    auto t = gesamt(row);
    // Later messages still name the entity, not the matrix.
    EXPECT_EQ(SECT_MELD_STRC.type, 110);
    EXPECT_EQ(SECT_MELD_STRC.poin, 2 * row - 1);
    ASSERT_TRUE(t);  // the translation alone
    EXPECT_NEAR(t->r22, 1, 1e-12);
    EXPECT_NEAR(t->t1, 10, 1e-12);
    // Every use of the broken matrix fails alike.
    EXPECT_TRUE(gemeldet(320));
    EXPECT_EQ(IGES_ELEM_LIST[1].status, 'e');
    EXPECT_EQ(IGES_ELEM_LIST[2].status, 'd');
  }
  // A matrix whose last value is missing is complete.
  TearDown();
  SetUp();
  meldungen.clear();
  text = igestest::datei({Entity{124, 0, "1.,0.,0.,5.,0.,1.,0.,6.,0.,0.,1.;"}, LINE});
  text = mit_matrix(text, 3, 1);
  ASSERT_EQ(lese_text(text), 0);
  auto t = gesamt(2);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->t2, 6, 1e-12);
  EXPECT_EQ(t->t3, 0);
  EXPECT_FALSE(gemeldet(320));
}

// A broken chain is reported and ends; the matrices found before the break
// still place the entity. (The directory reader already drops negative and
// outside pointers, so those are set in the table.)
TEST_F(TotalTransformTest, BrokenChainsEnd) {
  struct Fall {
    const char* name;
    int von_1;  // transformation field of row 1 (the rotation)
    int von_2;  // of row 2 (the translation)
    int meldung;
    double t1;  // 10 when the translation is in the product
  };
  const Fall faelle[] = {
      {"cycle", 3, 1, 448, 10},
      {"points to no matrix", 5, 0, 442, 0},
      {"outside the table", 99, 0, 449, 0},
      {"negative pointer", -3, 0, 441, 10},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    meldungen.clear();
    std::string text = igestest::datei({ROT_Z, SHIFT, LINE});
    text = mit_matrix(text, 5, 1);
    ASSERT_EQ(lese_text(text), 0);
    IGES_ELEM_LIST[1].dirc_entr.trmt = f.von_1;
    IGES_ELEM_LIST[2].dirc_entr.trmt = f.von_2;
    auto t = gesamt(3);
    EXPECT_TRUE(gemeldet(f.meldung));
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->r12, -1, 1e-12);
    EXPECT_NEAR(t->t1, f.t1, 1e-12);
  }
}

// The rows of one chain share its product; a chain with an unreadable
// matrix is not shared, so every row using it is warned as before.
TEST_F(TotalTransformTest, RowsOfOneChainShareTheirProduct) {
  const Entity KURZ{124, 0, "1.,0.,0.,5.,0.;"};
  std::string text = igestest::datei({ROT_Z, SHIFT, LINE, LINE, LINE, KURZ, LINE, LINE});
  text = mit_matrix(text, 1, 3);
  for (int de : {5, 7}) text = mit_matrix(text, de, 1);
  text = mit_matrix(text, 9, 3);
  for (int de : {13, 15}) text = mit_matrix(text, de, 11);
  ASSERT_EQ(lese_text(text), 0);
  cee001_lauf_init();
  const auto a = cee_shared_row_trmt(3), b = cee_shared_row_trmt(4), c = cee_shared_row_trmt(5);
  ASSERT_TRUE(a && c);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());  // the translation alone
  // The same product as the matrix of the caller's own.
  const auto eigen = gesamt(3);
  ASSERT_TRUE(eigen);
  EXPECT_NEAR(a->t1, eigen->t1, 1e-12);
  EXPECT_NEAR(a->r12, eigen->r12, 1e-12);
  EXPECT_NEAR(c->t2, 20, 1e-12);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
  for (int row : {7, 8}) {
    SCOPED_TRACE(row);
    meldungen.clear();
    EXPECT_FALSE(cee_shared_row_trmt(row));
    EXPECT_TRUE(gemeldet(320));
  }
  // A new conversion multiplies afresh.
  cee001_lauf_init();
  EXPECT_NE(cee_shared_row_trmt(4).get(), a.get());
}

TEST_F(TotalTransformTest, ReadingEntersItIntoResolvedRecords) {
  POV_HOOKS.cee810_ezge_gsmt_trmt = cee810_ezge_gsmt_trmt;
  std::string text = igestest::datei({ROT_Z, SHIFT, LINE, COMP});
  text = mit_matrix(text, 1, 3);
  text = mit_matrix(text, 7, 1);
  ASSERT_EQ(lese_text(text), 0);
  const IGES_TRMT* t = IGES_ELEM_LIST[4].trmt.get();
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->t2, 20, 1e-12);
  EXPECT_NEAR(t->r21, 1, 1e-12);
}

TEST_F(TotalTransformTest, SamplesWithMatrices) {
  TRELVIN_REQUIRE_SAMPLES();
  POV_HOOKS.cee810_ezge_gsmt_trmt = cee810_ezge_gsmt_trmt;
  ASSERT_EQ(lese_datei(testsupport::samples_dir() / "iges" / "104-001.igs"), 0);
  ASSERT_EQ(IGES_ELEM_LIST[2].iges_type, 104);
  auto t = gesamt(2);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->t1, 7.5, 1e-12);
  EXPECT_NEAR(t->t2, 9.5, 1e-12);
  EXPECT_NEAR(t->r11, 1, 1e-12);
  EXPECT_EQ(IGES_ELEM_LIST[1].status, 'd');
  // Drawings whose entities carry matrices: every chain is read whole.
  for (const char* name : {"124-001.igs", "108-000.igs", "406-015.igs", "apdwg1.igs", "apfiga2.igs", "axis.igs"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    meldungen.clear();
    POV_HOOKS.cee810_ezge_gsmt_trmt = cee810_ezge_gsmt_trmt;
    const long fehler = IGES_ERRO_ANZ;
    ASSERT_EQ(lese_datei(testsupport::samples_dir() / "iges" / name), 0);
    int mit_matrix = 0;
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r)
      if (IGES_ELEM_LIST[r].dirc_entr.trmt != 0) {
        ++mit_matrix;
        gesamt(r);
      }
    EXPECT_GT(mit_matrix, 0);
    EXPECT_FALSE(gemeldet(320));
    EXPECT_EQ(IGES_ERRO_ANZ, fehler);
  }
}

}  // namespace
