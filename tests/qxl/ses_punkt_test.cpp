// Points and length variables: the point forms, shared lengths, the
// tolerance of the point tree, far points, a reference point that was never
// written, deep trees of sorted coordinates, and the recorded numbers.
#include <string>

#include "qxl/ses_ids.h"
#include "qxl/ses_punkt.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

using QxlPunkt = QxlTest;

// Sends points at z = 0 to the point writer and checks the returned element number, the statements
// and the messages. A null reference measures from the origin E1; any other reference must already
// have been written as a point. Points found again return their old number, so the numbers in a
// test build on each other. Tests that write points start the session first, after setting the
// switches it should see.
long punkt(double x, double y, const VEKTOR* ref = nullptr) {
  const VEKTOR p{x, y, 0};
  return ses1000_create_point(ref, &p);
}

TEST_F(QxlPunkt, FormsOfThePointStatement) {
  sitzung();
  // An equal y gives the SameY form, an equal x the SameX form; a point that differs in both is
  // written relative to its reference.
  EXPECT_EQ(punkt(10, 0), 2);
  EXPECT_EQ(punkt(0, 5), 3);
  EXPECT_EQ(punkt(10, 0), 2);  // written before: nothing new
  const VEKTOR ref{10, 0, 0};
  EXPECT_EQ(punkt(13, 4, &ref), 4);
  EXPECT_EQ(punkt(10 + 1e-7, 1e-7, &ref), 2);  // within the tree's tolerance
  EXPECT_EQ(glob_qxl.text(),
            "E2=DTCreatePointSameY(E1,10,0,{0},{})\n"
            "E3=DTCreatePointSameX(E1,5,0,{0},{})\n"
            "E4=DTCreatePointRelative(E2,3,4,0,{0},{})\n");
  EXPECT_EQ(qxl_statement_written, 3);
}

TEST_F(QxlPunkt, LengthsAreSharedWithTheirInverse) {
  // Lengths become variables of their own. -10 is written as the inverse of L1, and the third
  // point reuses L2 although it measures along y.
  IGES_POINT_ART = 0;
  sitzung();
  EXPECT_EQ(punkt(10, 0), 2);
  EXPECT_EQ(punkt(-10, 0), 3);
  EXPECT_EQ(punkt(0, -10), 4);
  EXPECT_EQ(glob_qxl.text(),
            "L1=DTCreateLengthAbsolute(10,\"\")\n"
            "E2=DTCreatePointSameY(E1,L1,0,{0},{})\n"
            "L2=length_inverse(L1)\n"
            "E3=DTCreatePointSameY(E1,L2,0,{0},{})\n"
            "E4=DTCreatePointSameX(E1,L2,0,{0},{})\n");
  // The next free number, after L1 and L2.
  EXPECT_EQ(glob_len_id, 3);
  EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\n" + glob_qxl.text()), "");
}

TEST_F(QxlPunkt, InchFactorAndTolerance) {
  sitzung();
  glob_unit_faktor = 25.4;
  EXPECT_EQ(punkt(1, 0), 2);
  const double e = ALLG_SYST_EPSL;
  // The tolerance applies to coordinates before the inch factor: half an EPSL finds E2, two EPSL
  // make a new point.
  EXPECT_EQ(punkt(1 + 0.5 * e, 0.5 * e), 2);
  EXPECT_EQ(punkt(1 + 2 * e, 2 * e), 3);
  // These 39 characters are the whole first statement; the second one depends on the value of
  // EPSL.
  EXPECT_EQ(glob_qxl.text().substr(0, 39), "E2=DTCreatePointSameY(E1,25.4,0,{0},{})");
}

TEST_F(QxlPunkt, FarPoints) {
  sitzung();
  const IGES_PNKT leer;
  const VEKTOR fern{3e9, 0, 0};
  // The first far point becomes the new origin, so it is written at distance 0.
  EXPECT_EQ(ses1001_create_point(0, &leer, nullptr, &fern), 2);
  EXPECT_TRUE(gemeldet(1041));
  EXPECT_DOUBLE_EQ(glob_origin->x, 3e9);
  EXPECT_FALSE(gemeldet(1040));
  // The origin has been moved once already; this point is 6e9 away from it, so its x distance is
  // dropped and 1040 reported.
  EXPECT_EQ(punkt(-3e9, 7), 3);
  EXPECT_TRUE(gemeldet(1040));
  EXPECT_EQ(glob_qxl.text(),
            "E2=DTCreatePointSameY(E1,0,0,{0},{})\n"
            "E3=DTCreatePointSameX(E1,7,0,{0},{})\n");
}

TEST_F(QxlPunkt, ReferenceNeverWrittenFailsTheElement) {
  sitzung();
  const VEKTOR ref{99, 99, 0};
  EXPECT_EQ(punkt(1, 1, &ref), -1);
  EXPECT_TRUE(gemeldet(1042));
  EXPECT_EQ(glob_qxl.text(), "");
  // The failed point has not used up a number.
  EXPECT_EQ(glob_elem_id, 2);
}

TEST_F(QxlPunkt, SortedCoordinatesMakeADeepTree) {
  sitzung();
  // Ascending x puts each new point on the same side of the tree, so its depth grows with n. The
  // lookups afterwards reach for both ends.
  const int n = 20000;
  for (int i = 1; i <= n; ++i) ASSERT_EQ(punkt(i, 0), i + 1);
  EXPECT_EQ(punkt(n, 0), n + 1);
  EXPECT_EQ(punkt(1, 0), 2);
}

TEST_F(QxlPunkt, ElementAttributesOfAPoint) {
  IGES_NAME_PROT = 1;
  tabelle({0});
  IGES_ELEM_LIST[1].dirc_entr.seq1 = 17;
  IGES_ELEM_LIST[1].dirc_entr.parm_ptr = 9;
  sitzung();
  IGES_PNKT p;
  p.attr.status.blank = 1;
  const VEKTOR at{2, 0, 0};
  EXPECT_EQ(ses1001_create_point(1, &p, nullptr, &at), 2);
  // The 1 after the coordinate comes from blank; 17 and 9 are seq1 and parm_ptr of the row.
  EXPECT_EQ(glob_qxl.text(), "E2=DTCreatePointSameY(E1,2,1,{0},{\"-\",110,0,17,9})\n");
}

TEST_F(QxlPunkt, RecordedNumbers) {
  // A list of capacity 0 records nothing and still returns success.
  ElemIds keine(0);
  EXPECT_EQ(ses1100_store_id(5, &keine), 0);
  EXPECT_EQ(keine.count(), 0);
  ElemIds ids(2);
  for (long n : {5, 6, 7}) ses1100_store_id(n, &ids);
  EXPECT_EQ(ids.capacity, 4);
  EXPECT_EQ(ids.ids, (std::vector<long>{5, 6, 7}));
}

}  // namespace
