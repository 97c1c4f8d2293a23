// BLOCKS and ENTITIES of a DXF file into rows of the entity table.
#include <cmath>

#include "dxf_fixture.h"

namespace {

using DxfEnt = DxfTest;

constexpr double PI = 3.141592653589793;

// The order of the entries gives the indices the tests expect: CONTINUOUS is line type 0 and
// DASHED 1, WALL is layer 0 with colour 5 and line type DASHED. A new entry placed before one of
// these would shift the expected values.
std::string tables() {
  using T = DxfTest;
  return T::section("TABLES", T::g({{0, "TABLE"}, {2, "LTYPE"}, {70, "2"},   {0, "LTYPE"}, {2, "CONTINUOUS"},
                                    {73, "0"},    {0, "LTYPE"}, {2, "DASHED"}, {73, "2"},   {40, "0.75"},
                                    {49, "0.5"},  {49, "-0.25"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
                                    {70, "1"},    {0, "LAYER"},  {2, "WALL"},  {62, "5"},   {6, "DASHED"},
                                    {0, "ENDTAB"}, {0, "TABLE"}, {2, "STYLE"}, {70, "1"},   {0, "STYLE"},
                                    {2, "STANDARD"}, {3, "TXT.SHX"}, {0, "ENDTAB"}}));
}

void expect_punkt(const PUNKT& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

// Three lines for three sources of the attributes: a layer that is not in the table, the values of
// the layer, and values of the entity's own.
TEST_F(DxfEnt, CommonPartOfARow) {
  lies(tables() + entities(g({{0, "LINE"}, {8, "NOWHERE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
                              {0, "LINE"}, {8, "WALL"}, {62, "256"},
                              {0, "LINE"}, {8, "WALL"}, {6, "CONTINUOUS"}, {62, "3"}, {39, "2.0"}})));
  // Passing the previous hit makes the search go on behind that row. A result of 0 means no
  // further row, which is clear because row 0 is kept empty.
  const int r1 = zeile(110), r2 = zeile(110, r1), r3 = zeile(110, r2);
  ASSERT_GT(r3, 0);
  const DIRC_ENTR& d1 = IGES_ELEM_LIST[r1].dirc_entr;
  // The layer NOWHERE is not in the table, so level and line type are -1 and the colour is 0; the
  // row is made all the same.
  EXPECT_EQ(d1.level, -1);
  EXPECT_EQ(d1.line_font, -1);
  EXPECT_EQ(d1.line_weight, 50);
  EXPECT_EQ(d1.color, 0);
  EXPECT_STREQ(d1.status, "00000001");
  EXPECT_EQ(d1.type, 110);
  EXPECT_EQ(d1.seq2, d1.seq1 + 1);
  IGES_LINE* l = recd<IGES_LINE>(r1);
  expect_punkt(l->line.anfg, 1, 2, 0);
  expect_punkt(l->line.ende, 3, 4, 0);
  EXPECT_EQ(l->attr.level, -1);
  EXPECT_EQ(l->attr.line_dick, 50);
  const DIRC_ENTR& d2 = IGES_ELEM_LIST[r2].dirc_entr;  // BYLAYER colour and line type
  EXPECT_EQ(d2.level, 0);
  EXPECT_EQ(d2.color, 5);
  EXPECT_EQ(d2.line_font, 1);
  EXPECT_EQ(recd<IGES_LINE>(r2)->attr.line_form, 1);
  const DIRC_ENTR& d3 = IGES_ELEM_LIST[r3].dirc_entr;
  // The entity's own groups win over the layer: colour 3 instead of 5, and CONTINUOUS, index 0,
  // instead of DASHED.
  EXPECT_EQ(d3.color, 3);
  EXPECT_EQ(d3.line_font, 0);
  EXPECT_EQ(anzahl(940), 1);  // thickness: read as 2-D
}

// The block has base point (5, 6), colour 4 and line type DASHED, and its LINE takes both
// properties from it. The second INSERT names a block that does not exist.
TEST_F(DxfEnt, BlockRowsAndByBlock) {
  lies(tables() +
       section("BLOCKS", g({{0, "BLOCK"}, {8, "WALL"}, {2, "B1"}, {70, "2"}, {62, "4"}, {6, "DASHED"}, {10, "5"},
                            {20, "6"}, {0, "LINE"}, {8, "WALL"}, {6, "BYBLOCK"}, {0, "CIRCLE"}, {8, "WALL"},
                            {10, "1"}, {20, "2"}, {40, "3"}, {0, "ENDBLK"}, {8, "WALL"}})) +
       entities(g({{0, "INSERT"}, {8, "WALL"}, {2, "B1"}, {10, "10"}, {20, "0"}, {0, "INSERT"}, {2, "MISSING"}})));
  const int blk = zeile(308), line = zeile(110), circle = zeile(100);
  ASSERT_TRUE(blk && line && circle);
  EXPECT_EQ(UBBL_ANZL, 1);
  IGES_SBFG* b = recd<IGES_SBFG>(blk);
  // The depth holds the block's flags, group 70 = 2, and not a nesting level.
  EXPECT_EQ(b->depth, 2);
  ASSERT_TRUE(IGES_ELEM_LIST[blk].trmt);
  // The base point is stored as a shift with its sign turned, so that the point (5, 6) of the
  // block comes to lie at the origin.
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[blk].trmt->t1, -5.0);
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[blk].trmt->t2, -6.0);
  const DIRC_ENTR& dl = IGES_ELEM_LIST[line].dirc_entr;
  // Differs from the 00000001 of a free entity in the fourth digit, which marks the row as part of
  // a block.
  EXPECT_STREQ(dl.status, "00010001");
  EXPECT_EQ(dl.color, 4);      // colour 0: the block's
  EXPECT_EQ(dl.line_font, 1);  // BYBLOCK: the block's line type
  EXPECT_EQ(dl.line_weight, 25);
  // The link is kept on both sides: the block lists its two entities as sons, and the line counts
  // one father.
  EXPECT_EQ(IGES_ELEM_LIST[blk].sohn_anzl, 2);
  EXPECT_EQ(IGES_ELEM_LIST[line].vatr_anzl, 1);
  KREISBOGEN& k = recd<IGES_KRBG>(circle)->krbg;
  EXPECT_EQ(IGES_ELEM_LIST[circle].form, 0);
  // Centre (1, 2) and radius 3 put the start at (4, 2). A full circle has its end on its start,
  // and form 0 tells it from an arc.
  expect_punkt(k.anfg, 4, 2, 0);
  expect_punkt(k.ende, 4, 2, 0);
  // The INSERT is linked to its block and takes the block's flags; both
  // inserts lose their names.
  const int ins = zeile(408), ins2 = zeile(408, ins);
  ASSERT_TRUE(ins && ins2);
  ASSERT_EQ(IGES_ELEM_LIST[ins].sohn_anzl, 1);
  EXPECT_EQ(IGES_ELEM_LIST[ins].sohn_list->sohn, blk);
  EXPECT_EQ(recd<IGES_SBFG>(ins)->depth, 2);
  EXPECT_TRUE(recd<IGES_SBFG>(ins)->name.empty());
  // Without the block there is no son to link, but the row of the INSERT stays and its name is
  // cleared as well.
  EXPECT_EQ(IGES_ELEM_LIST[ins2].sohn_anzl, 0);
  EXPECT_TRUE(recd<IGES_SBFG>(ins2)->name.empty());
}

// The arc runs from 0 to 90 degrees on the unit circle, so its end points are (1, 0) and (0, 1).
TEST_F(DxfEnt, ArcTextAndSolid) {
  lies(tables() + entities(g({{0, "ARC"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"},
                              {0, "TEXT"}, {7, "STANDARD"}, {1, "Hello"}, {10, "1"}, {20, "1"}, {40, "2.5"},
                              {50, "30"}, {71, "4"}, {0, "ATTRIB"}, {7, "STANDARD"}, {1, "v"}, {2, "TAG"},
                              {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"},
                              {13, "1"}, {23, "1"}})));
  const int arc = zeile(100);
  EXPECT_EQ(IGES_ELEM_LIST[arc].form, 1);
  expect_punkt(recd<IGES_KRBG>(arc)->krbg.anfg, 1, 0, 0);
  expect_punkt(recd<IGES_KRBG>(arc)->krbg.ende, 0, 1, 0);
  IGES_TEXT* t = recd<IGES_TEXT>(zeile(212));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->anzl(), 1);
  const IGES_STRING& s = t->strings[0];
  EXPECT_EQ(s.string, "Hello");
  EXPECT_EQ(s.char_anzl, 5);
  // The style STANDARD names the file TXT.SHX; the font is that name in lower case without its
  // extension.
  EXPECT_EQ(s.Font.Font, "txt");
  EXPECT_DOUBLE_EQ(s.rahm_hoeh, 2.5);
  // Angles are turned into radians, here 30 degrees. The slant is measured from the base line, so
  // a text without a slant group has a right angle.
  EXPECT_NEAR(s.roti_wnkl, PI / 6, 1e-12);
  EXPECT_NEAR(s.slant, PI / 2, 1e-12);
  // The 4 in group 71 is the bit for upside-down text and becomes 2 here.
  EXPECT_EQ(s.mirror, 2);
  IGES_TEXT* a = recd<IGES_TEXT>(zeile(6051));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->strings[0].string, "v");
  // The attribute names the style STANDARD too, yet its font stays empty, unlike that of the TEXT.
  EXPECT_TRUE(a->strings[0].Font.Font.empty());
  IGES_COPD* c = recd<IGES_COPD>(zeile(106));
  ASSERT_TRUE(c);
  EXPECT_EQ(IGES_ELEM_LIST[zeile(106)].form, 63);
  ASSERT_EQ(c->anzl(), 4);  // corners 10, 11, 13, 12: the outline
  // Index 2 holds the point of group 13 and index 3 that of group 12. In the order of the group
  // codes the outline would cross itself. The first corner is not repeated, so there are four
  // points.
  expect_punkt(c->pnkt[2], 1, 1, 0);
  expect_punkt(c->pnkt[3], 0, 1, 0);
}

// Builds a POLYLINE with n vertices on the parabola (i, i * i), with a bulge of 0.5 at each, and
// its SEQEND. With n = 0 nothing stands between the two. The argument has_vertices sets group 66
// without changing the vertices written.
std::string poly(int flags, int n, int has_vertices = 1) {
  std::string s = DxfTest::g({{0, "POLYLINE"}, {8, "0"}, {66, std::to_string(has_vertices)}, {70, std::to_string(flags)}});
  for (int i = 0; i < n; ++i)
    s += DxfTest::g({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(i)}, {20, std::to_string(i * i)}, {42, "0.5"}});
  return s + DxfTest::g({{0, "SEQEND"}, {8, "0"}});
}

TEST_F(DxfEnt, Polylines) {
  struct Fall {
    int flags;
    int vertices;
    int type;
    int points;  // copious data points, or B-spline control points
  };
  // Flag 1 closes the polyline, so three vertices give four points; 129 and 9 are the same bit
  // together with 128 and with 8. Flag 4 marks a spline, whose five vertices become the control
  // points of a B-spline.
  const Fall faelle[] = {{0, 3, 106, 3}, {1, 3, 106, 4}, {129, 3, 106, 4}, {9, 3, 106, 4}, {4, 5, 126, 5}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.flags);
    // The fixture is set up anew for each case; otherwise zeile would find the rows of the case
    // before.
    TearDown();
    SetUp();
    lies(entities(poly(f.flags, f.vertices) + g({{0, "LINE"}, {8, "0"}})));
    const int r = zeile(f.type);
    ASSERT_GT(r, 0);
    EXPECT_GT(zeile(110), r);  // the entity after SEQEND is read too
    if (f.type == 106) {
      IGES_COPD* c = recd<IGES_COPD>(r);
      EXPECT_EQ(IGES_ELEM_LIST[r].form, 11);
      ASSERT_EQ(c->anzl(), f.points);
      ASSERT_EQ(c->wert.size(), c->pnkt.size());
      EXPECT_DOUBLE_EQ(c->wert[0], 0.5);
      if (f.points > f.vertices) {
        // The closing point repeats the first vertex, (0, 0), with a bulge of 0, because no
        // segment starts there. The bulge of the closing segment stays with the last vertex.
        expect_punkt(c->pnkt.back(), 0, 0, 0);
        EXPECT_DOUBLE_EQ(c->wert.back(), 0.0);
      }
    } else {
      IGES_BSPL* s = recd<IGES_BSPL>(r);
      // K is the highest index of the control points and not their number, so five points give 4.
      // Without $SPLINETYPE in the header the degree M is 3.
      EXPECT_EQ(s->K, f.points - 1);
      EXPECT_EQ(s->M, 3);
      EXPECT_EQ(s->prop1, 1);
    }
  }
}

TEST_F(DxfEnt, SplinePolylineDegreeAndClosure) {
  // A $SPLINETYPE of 5 asks for a quadratic curve, hence degree 2. Flags 5 are 4 for the spline
  // plus 1 for closed, and the closure shows in prop2 and prop4.
  lies(section("HEADER", g({{9, "$SPLINETYPE"}, {70, "5"}})) + entities(poly(5, 4)));
  IGES_BSPL* s = recd<IGES_BSPL>(zeile(126));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->M, 2);
  EXPECT_EQ(s->prop2, 1);
  EXPECT_EQ(s->prop4, 1);
}

TEST_F(DxfEnt, PolylinesWithoutRows) {
  // 66 = 0 reads no vertices (they are read as unknown entities then);
  // a closed polyline without vertices and a mesh make no row.
  lies(entities(poly(0, 2, 0) + poly(1, 0) + poly(16, 3)));
  const int r = zeile(106);
  // The first polyline keeps its row although it has no points. The other two make none, so the
  // search behind it ends with 0.
  ASSERT_GT(r, 0);
  EXPECT_EQ(recd<IGES_COPD>(r)->anzl(), 0);
  EXPECT_EQ(zeile(106, r), 0);
  EXPECT_EQ(zeile(126), 0);
  EXPECT_GE(anzahl(790), 2);
}

// Three inserts: equal scales, unequal scales, and an array of three columns and two rows.
TEST_F(DxfEnt, InsertScaleAndArrays) {
  lies(entities(g({{0, "INSERT"}, {2, "A"}, {41, "2"}, {42, "2"}, {43, "2"},
                   {0, "INSERT"}, {2, "A"}, {41, "2"}, {42, "3"},
                   {0, "INSERT"}, {2, "A"}, {10, "1"}, {20, "1"}, {70, "3"}, {71, "2"}, {44, "10"}, {45, "5"}})));
  const int r1 = zeile(408), r2 = zeile(408, r1);
  IGES_SBFG* a = recd<IGES_SBFG>(r1);
  // Three equal scales fit into the row's own scale field, so no matrix is made.
  EXPECT_DOUBLE_EQ(a->scale, 2.0);
  EXPECT_FALSE(IGES_ELEM_LIST[r1].trmt);
  IGES_SBFG* b = recd<IGES_SBFG>(r2);
  // Unequal scales go into the diagonal of a matrix and the scale field stays 1, otherwise they
  // would be applied twice. The missing group 43 counts as 1.
  EXPECT_DOUBLE_EQ(b->scale, 1.0);
  EXPECT_EQ(b->depth, 1);
  ASSERT_TRUE(IGES_ELEM_LIST[r2].trmt);
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[r2].trmt->r11, 2.0);
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[r2].trmt->r22, 3.0);
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[r2].trmt->r33, 1.0);
  // Every cell of a 2 x 3 array has its own row and common part.
  std::vector<PUNKT> cells;
  for (int r = zeile(408, r2); r; r = zeile(408, r)) {
    cells.push_back(recd<IGES_SBFG>(r)->pnkt);
    EXPECT_STREQ(IGES_ELEM_LIST[r].dirc_entr.status, "00000001");
  }
  ASSERT_EQ(cells.size(), 6u);
  expect_punkt(cells[0], 1, 1, 0);
  // The columns run fastest: cell 2 is the third of the first row, at 1 + 2 * 10 = 21, and cell 5
  // the third of the second row, at y = 1 + 5 = 6.
  expect_punkt(cells[2], 21, 1, 0);
  expect_punkt(cells[5], 21, 6, 0);
}

TEST_F(DxfEnt, ArrayBeyondTheBoundMakesTheDrawingTooLarge) {
  // Nine hundred million cells from one entity: too large to convert (the
  // road then fails); only the first cell is made.
  lies(entities(g({{0, "INSERT"}, {2, "A"}, {70, "30000"}, {71, "30000"}, {44, "1"}, {45, "1"}})));
  // The search behind the first INSERT row finds no other, so the array was not expanded even in
  // part.
  EXPECT_EQ(zeile(408, zeile(408)), 0);
  EXPECT_TRUE(LDV_STATE.zu_gross);
  EXPECT_EQ(anzahl(1120), 1);
}

// For the extrusion (0, 0, -1) the x axis is the cross product of (0, 1, 0) with it, which is (-1,
// 0, 0), and y stays (0, 1, 0). That gives the diagonal -1, 1, -1.
TEST_F(DxfEnt, ExtrusionToMatrix) {
  lies(entities(g({{0, "CIRCLE"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "-1"},
                   {0, "CIRCLE"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "1"},
                   {0, "INSERT"}, {2, "A"}, {41, "2"}, {42, "3"}, {43, "4"}, {230, "-1"}})));
  const int c1 = zeile(100), c2 = zeile(100, c1), ins = zeile(408);
  ASSERT_TRUE(IGES_ELEM_LIST[c1].trmt);
  const IGES_TRMT& m = *IGES_ELEM_LIST[c1].trmt;
  EXPECT_DOUBLE_EQ(m.r11, -1);
  EXPECT_DOUBLE_EQ(m.r22, 1);
  EXPECT_DOUBLE_EQ(m.r33, -1);
  EXPECT_DOUBLE_EQ(m.r12, 0);
  // An extrusion along +z that is given in the file still makes a matrix, here the identity.
  ASSERT_TRUE(IGES_ELEM_LIST[c2].trmt);
  EXPECT_DOUBLE_EQ(IGES_ELEM_LIST[c2].trmt->r11, 1);
  const IGES_TRMT& mi = *IGES_ELEM_LIST[ins].trmt;  // extrusion times the scales
  // The scales 2, 3 and 4 are multiplied into the diagonal -1, 1, -1. The INSERT gives just group
  // 230, so the missing 210 and 220 count as 0.
  EXPECT_DOUBLE_EQ(mi.r11, -2);
  EXPECT_DOUBLE_EQ(mi.r22, 3);
  EXPECT_DOUBLE_EQ(mi.r33, -4);
}

TEST_F(DxfEnt, DimensionKinds) {
  struct Fall {
    int flags;
    int type;
  };
  std::string body;
  // The low bits of group 70 choose the type, and the added 32 in 33 does not count for it: 33 is
  // kind 1. Kinds 0 and 1 share type 216, and kinds 2 and 5 share 202.
  const Fall faelle[] = {{33, 216}, {0, 216}, {2, 202}, {3, 206}, {4, 222}, {5, 202}, {6, 218}, {7, 444}};
  for (const Fall& f : faelle)
    body += g({{0, "DIMENSION"}, {70, std::to_string(f.flags)}, {1, "<>"}, {12, "7"}, {10, "1"}, {13, "2"},
               {14, "3"}, {15, "4"}, {16, "5"}, {40, "6"}, {50, "90"}});
  lies(entities(body));
  int r = 0;
  for (const Fall& f : faelle) {
    // Going on from the last hit also checks that the rows stand in the order of the file, and it
    // tells two dimensions of the same type apart.
    r = zeile(f.type, r);
    ASSERT_GT(r, 0) << f.flags;
    IGES_MASS* m = recd<IGES_MASS>(r);
    EXPECT_EQ(m->kind, f.type);
    EXPECT_EQ(m->text, "<>");
    EXPECT_DOUBLE_EQ(m->pnkt.x, 7);
    EXPECT_EQ(m->style_index, -1);
  }
  // A search from the start finds the dimension with flags 33, the aligned one, and not the one
  // with flags 0.
  IGES_MASS* lin = recd<IGES_MASS>(zeile(216));
  EXPECT_EQ(lin->abma()->aligned, 1);
  EXPECT_NEAR(lin->abma()->angle, PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(lin->abma()->p1.x, 2);
  IGES_MASS* ord = recd<IGES_MASS>(zeile(218));
  EXPECT_DOUBLE_EQ(ord->koma()->p3.x, 3);
  IGES_MASS* rad = recd<IGES_MASS>(zeile(222));
  // The same groups land in different fields by kind: here 15 is the picked point and 40 the
  // length of the leader, while the ordinate dimension above takes its p3 from 14.
  EXPECT_DOUBLE_EQ(rad->rama()->pick.x, 4);
  EXPECT_DOUBLE_EQ(rad->rama()->leader_length, 6);
  IGES_MASS* ang = recd<IGES_MASS>(zeile(202));  // t = 2: vertex from two lines
  ang->wima();
  EXPECT_DOUBLE_EQ(ang->wima()->mp.x, 5);
}

TEST_F(DxfEnt, TwoLineAngularArmsAreNoVertex) {
  // Lines 13-14 and 15-10 meet at (0, 0); an arm point on the vertex gives
  // way to the other end of its line.
  struct Fall {
    const char *y14, *x15;
    double ba_y, be_x;
  };
  // The first two values are the y of point 14 and the x of point 15. With 5 and 2 both points lie
  // off the vertex and are used as they are. A 0 puts the point on the vertex, and the arm takes
  // the 10 of the line's other end, y of point 13 or x of point 10.
  const Fall faelle[] = {{"5", "2", 5, 2}, {"5", "0", 5, 10}, {"0", "2", 10, 2}, {"0", "0", 10, 10}};
  std::string body;
  for (const Fall& f : faelle)
    body += g({{0, "DIMENSION"}, {70, "2"}, {10, "10"}, {20, "0"}, {13, "0"}, {23, "10"}, {14, "0"}, {24, f.y14},
               {15, f.x15}, {25, "0"}, {16, "5"}, {26, "5"}});
  lies(entities(body));
  int r = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.y14) + " " + f.x15);
    r = zeile(202, r);
    ASSERT_GT(r, 0);
    const IGES_WIMA* w = recd<IGES_MASS>(r)->wima();
    EXPECT_NEAR(w->vert.x, 0, 1e-12);
    EXPECT_NEAR(w->vert.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(w->ba.x, 0);
    EXPECT_DOUBLE_EQ(w->ba.y, f.ba_y);
    EXPECT_DOUBLE_EQ(w->be.x, f.be_x);
    EXPECT_DOUBLE_EQ(w->be.y, 0);
  }
}

// The first dimension names the block *D1 and moves into its row, whose type changes from 308 to
// 216. The second names a block that does not exist and keeps the row it was read into.
TEST_F(DxfEnt, DimensionTakesOverItsBlock) {
  lies(section("BLOCKS", g({{0, "BLOCK"}, {2, "*D1"}, {70, "1"}, {0, "LINE"}, {0, "SOLID"}, {0, "ENDBLK"},
                            {0, "BLOCK"}, {2, "KEEP"}, {0, "ENDBLK"}})) +
       entities(g({{0, "DIMENSION"}, {2, "*D1"}, {70, "32"}, {1, "12.5"}, {0, "DIMENSION"}, {2, "*NONE"}})));
  EXPECT_EQ(UBBL_ANZL, 1);
  const int blk = zeile(216);
  ASSERT_GT(blk, 0);
  EXPECT_LT(blk, zeile(110));  // the dimension sits in the block's row
  EXPECT_EQ(IGES_ELEM_LIST[blk].sohn_anzl, 2);
  EXPECT_EQ(recd<IGES_MASS>(blk)->text, "12.5");
  // The row of *D1 is followed by its LINE and its SOLID, so KEEP comes three rows later.
  EXPECT_EQ(zeile(308), blk + 3);  // only the other block is left
  // The emptied row is finished, not failed; the second dimension stays.
  int leer = 0;
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r)
    if (IGES_ELEM_LIST[r].iges_type == 0) leer = r;
  ASSERT_GT(leer, 0);
  EXPECT_EQ(IGES_ELEM_LIST[leer].status, 'd');
  EXPECT_FALSE(IGES_ELEM_LIST[leer].elem);
  EXPECT_GT(zeile(216, blk), leer);
}

// The dimension is read as a son of OUTER and then moves to the row of *D1. The son list of OUTER
// has to follow it to the new row, or it would point to the emptied one.
TEST_F(DxfEnt, DimensionInsideABlockKeepsItsFather) {
  lies(section("BLOCKS", g({{0, "BLOCK"}, {2, "*D1"}, {0, "LINE"}, {0, "ENDBLK"}, {0, "BLOCK"}, {2, "OUTER"},
                            {0, "DIMENSION"}, {2, "*D1"}, {0, "ENDBLK"}})));
  const int dim = zeile(216), outer = zeile(308);
  ASSERT_TRUE(dim && outer);
  bool gefunden = false;
  for (sohn_knot* s = IGES_ELEM_LIST[outer].sohn_list; s; s = s->next) gefunden |= s->sohn == dim;
  EXPECT_TRUE(gefunden);
}

// Moving this dimension into the row of its block would make the row its own son. The block
// therefore stays a 308 row and keeps the dimension as its son.
TEST_F(DxfEnt, DimensionInsideItsOwnBlockStaysApart) {
  lies(section("BLOCKS", g({{0, "BLOCK"}, {2, "*D1"}, {0, "DIMENSION"}, {2, "*D1"}, {0, "ENDBLK"}})));
  const int blk = zeile(308), dim = zeile(216);
  ASSERT_TRUE(blk && dim);
  EXPECT_EQ(IGES_ELEM_LIST[blk].sohn_list->sohn, dim);
}

// Of the three viewports the first has group 68 = 0 and the second the number 1 in group 69; both
// are passed over. The third becomes a view within a drawing.
TEST_F(DxfEnt, UnknownEntitiesAndViewports) {
  lies(tables() + entities(g({{0, "LINE"}, {0, "WIPEOUT"}, {8, "0"}, {10, "1"}, {0, "3DFACE"}, {8, "WALL"},
                              {62, "2"}, {0, "VIEWPORT"}, {68, "0"}, {69, "2"}, {0, "VIEWPORT"}, {68, "1"},
                              {69, "1"}, {0, "VIEWPORT"}, {68, "1"}, {69, "2"}, {2, "V"}, {10, "10"}, {20, "10"},
                              {40, "4"}, {41, "2"}, {0, "POINT"}, {67, "1"}, {10, "1"}})));
  EXPECT_EQ(IGES_ELEM_LIST[0].iges_type, 0);  // row 0 stays empty
  EXPECT_EQ(IGES_ELEM_LIST[0].sohn_anzl, 0);
  EXPECT_EQ(anzahl(790), 3);  // the unknown entity, two viewports
  const int face = zeile(6000);
  ASSERT_GT(face, 0);
  EXPECT_EQ(IGES_ELEM_LIST[face].dirc_entr.color, 2);  // its own groups
  EXPECT_EQ(IGES_ELEM_LIST[face].dirc_entr.level, 0);
  const int view = zeile(410);
  ASSERT_GT(view, 0);
  EXPECT_EQ(recd<IGES_VIEW>(view)->numm, 2);
  ASSERT_EQ(LISTE_DRAW.size(), 1u);
  ASSERT_EQ(LISTE_DRAW[0].view_anzl, 1);
  EXPECT_EQ(LISTE_DRAW[0].views[0].row, view);
  IGES_DRAW* d = recd<IGES_DRAW>(LISTE_DRAW[0].row);
  ASSERT_EQ(d->view_anzl(), 1);
  // The origin is the lower left corner: the centre (10, 10) less half the width 4 and half the
  // height 2.
  expect_punkt(d->view_orig[0], 8, 9, 0);
  // A paper-space entity is a son of the drawing.
  const int pt = zeile(116);
  ASSERT_EQ(IGES_ELEM_LIST[LISTE_DRAW[0].row].sohn_anzl, 1);
  EXPECT_EQ(IGES_ELEM_LIST[LISTE_DRAW[0].row].sohn_list->sohn, pt);
}

TEST_F(DxfEnt, TruncatedFilesKeepWhatWasRead) {
  // The three texts end after a group code without its value, inside a block without ENDBLK, and
  // inside a table that promises three layers. The reader has to return from each with at least
  // one row in the table.
  for (const std::string& cut : {std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n0\nPOLYLINE\n66\n1\n0\nVERTEX\n10"),
                                std::string("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n0\nCIRCLE\n"),
                                std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n0\nLAYER\n2")}) {
    TearDown();
    SetUp();
    lies(cut);
    EXPECT_GE(IGES_ELEM_ANZ, 1) << cut;
  }
}

}  // namespace
