// The drawing reader: drawings built and written through the kit, read back
// into the entity table; the rows, their links, layers and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "dwg_in_fixture.h"
#include "dwg_test_util.h"
#include "dwgkit/dwg_in.h"
#include "igesmodel/igs_strc.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/ldv_table.h"
#include "kit/kit.h"
#include "qxl/ses_globals.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Most tests here fill db_ with a few entities, call read() to write it as an R2000 DXF file and
// pass that to DwgIn::ReadFile, then compare the global entity table, counted from row 1, with
// rows worked out by hand. Others write a DXF text themselves, open a sample file, or call
// GenerateItems or ConvertDrawing directly, which leaves the file step out. Expected row numbers
// follow from the order in which entities are added, with the layer rows (8888) last, so an entity
// inserted in the middle of a test shifts the numbers after it. Table, layer list and messages are
// program-wide state, which is why tests that convert more than once clear the messages between
// runs.
class DwgInTest : public dwgtest::ReaderTest {};

TEST_F(DwgInTest, ModelSpaceOnlyLayersInOrderMetFrozenLayerBlanked) {
  auto b = std::make_unique<kit::LayerRecord>();
  b->name = "B";
  b->color = 3;
  db_->addLayer(std::move(b));
  auto a = std::make_unique<kit::LayerRecord>();
  a->name = "A";
  a->color = 1;
  a->flags = kit::LayerRecord::Frozen;
  db_->addLayer(std::move(a));
  // B is met before A, so the layer rows must come as B, A; a reader that sorted by name would
  // swap rows 3 and 4.
  line(db_->modelSpace(), 0, 0, 10, 0, "B");
  line(db_->modelSpace(), 0, 0, 0, 10, "A", kit::kColorByBlock);
  // An older table with rows is replaced, not continued.
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(10), 0);
  // Taking row 1 makes the old table non-empty. If the reader went on from it, the first line
  // would land in row 2 and types() would list five rows instead of four.
  ASSERT_EQ(ldv125_get_next_free_index(), 1);
  ASSERT_EQ(read(), 0);
  // Model space alone: its rows start at row 1, top-level, without a drawing.
  EXPECT_EQ(types(), (std::vector<int>{110, 110, 8888, 8888}));
  EXPECT_EQ(attr(1).LayerName, "B");
  EXPECT_EQ(attr(1).status.subordinate, 0);
  EXPECT_EQ(attr(2).farb_numm, -1);  // by block at top level stays by block
  EXPECT_EQ(DRAW_ANZ, 0);
  const auto* lb = igs_recd_as<LayerRow>(row(3).elem.get());
  const auto* la = igs_recd_as<LayerRow>(row(4).elem.get());
  EXPECT_EQ(lb->name, "B");
  EXPECT_EQ(la->name, "A");
  EXPECT_EQ(lb->attr.status.blank, 0);
  // The Frozen flag of layer A arrives as blank 1 on its layer row, while B, without the flag,
  // keeps 0.
  EXPECT_EQ(la->attr.status.blank, 1);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(r).status, 'w') << r;
  int active = 0, r = 0;
  // The layer list must lead from the name to the table row: A is the second layer met, after two
  // lines and B, hence row 4.
  glob_layer_list.find_node("A", &active, &r);
  EXPECT_EQ(r, 4);
}

TEST_F(DwgInTest, PaperSpaceViewportsMakeTheDrawingAndModelSpaceFollowsUnderItsOwnDefinition) {
  kit::BlockRecord* paper = db_->paperSpace();
  line(paper, 0, 0, 1, 0);  // before the drawing exists
  auto viewport = [&](int number, kit::Vec3 centre, double w, double h, kit::Vec3 viewCentre, double viewHeight) {
    auto v = std::make_unique<kit::Viewport>();
    v->number = number;
    v->center = centre;
    v->width = w;
    v->height = h;
    v->viewCenter = viewCentre;
    v->viewHeight = viewHeight;
    add(paper, std::move(v));
  };
  // Viewport 1 gives the drawing its row but no view. The 404 row therefore stands at row 2, after
  // the line already converted, and only viewports 2 and 3 yield 410 rows.
  viewport(1, {150, 100}, 300, 200, {150, 100}, 200);
  auto pl = std::make_unique<kit::LwPolyline>();
  pl->vertices = {{0, 0}, {10, 0}, {10, 10}};
  add(paper, std::move(pl));
  // The scale is paper height over view height, 100 / 400 = 0.25. The window in model space is
  // then 200 / 0.25 = 800 wide and 100 / 0.25 = 400 high around (1000, 500), which gives the
  // corners (600, 300) and (1400, 700) expected below.
  viewport(2, {200, 150}, 200, 100, {1000, 500}, 400);
  viewport(3, {20, 20}, 10, 0, {0, 0}, 400);  // scale 0 becomes 1
  // The colour of the block's begin entity is what the definition row takes over; the by-block
  // line added next must end up with it.
  db_->modelSpace()->begin.color = 5;
  line(db_->modelSpace(), 0, 0, 5, 5, "0", kit::kColorByBlock);
  ASSERT_EQ(read(), 0);
  // line, drawing, two polyline segments, two views, model-space definition, line, layer 0
  EXPECT_EQ(types(), (std::vector<int>{110, 404, 110, 110, 410, 410, 308, 110, 8888}));
  ASSERT_EQ(DRAW_ANZ, 1);
  ASSERT_EQ(LISTE_DRAW.size(), 1u);
  EXPECT_EQ(LISTE_DRAW[0].row, 2);
  ASSERT_EQ(LISTE_DRAW[0].view_anzl, 2);
  EXPECT_EQ(LISTE_DRAW[0].views[0].row, 5);
  EXPECT_EQ(LISTE_DRAW[0].views[1].row, 6);
  EXPECT_EQ(sons(2), (std::vector<int>{3, 4}));  // every segment; not the line before it, not the views
  EXPECT_EQ(row(1).vatr_list, nullptr);

  const auto* view = igs_recd_as<IGES_VIEW>(row(5).elem.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->numm, 2);
  EXPECT_DOUBLE_EQ(view->scale, 0.25);
  ASSERT_TRUE(view->p1 && view->p2 && view->trmt);
  EXPECT_DOUBLE_EQ(view->p1->x, 600);
  EXPECT_DOUBLE_EQ(view->p1->y, 300);
  EXPECT_DOUBLE_EQ(view->p2->x, 1400);
  EXPECT_DOUBLE_EQ(view->p2->y, 700);
  EXPECT_DOUBLE_EQ(view->trmt->r11, 1.0);
  EXPECT_DOUBLE_EQ(view->trmt->r22, 1.0);
  EXPECT_DOUBLE_EQ(view->trmt->r33, 1.0);
  EXPECT_EQ(row(5).dirc_entr.type, 410);
  const auto* drawing = igs_recd_as<IGES_DRAW>(row(2).elem.get());
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->view_anzl(), 2);
  // The view origin is the viewport centre less the scaled view centre: 200 - 0.25 * 1000 = -50 in
  // x and 150 - 0.25 * 500 = 25 in y.
  EXPECT_DOUBLE_EQ(drawing->view_orig[0].x, -50);
  EXPECT_DOUBLE_EQ(drawing->view_orig[0].y, 25);
  EXPECT_DOUBLE_EQ(igs_recd_as<IGES_VIEW>(row(6).elem.get())->scale, 1.0);
  EXPECT_DOUBLE_EQ(DwgIn::viewportScale(), 1.0);

  // Model space under a definition of its own: subordinate, not linked,
  // by-block colour from the definition.
  const auto* model = igs_recd_as<IGES_SBFG>(row(7).elem.get());
  EXPECT_EQ(model->name, "*Model_Space");
  EXPECT_EQ(row(7).vatr_list, nullptr);
  EXPECT_EQ(row(7).sohn_list, nullptr);
  EXPECT_EQ(row(8).vatr_list, nullptr);
  EXPECT_EQ(attr(8).status.subordinate, 1);
  EXPECT_EQ(attr(8).farb_numm, attr(7).farb_numm);
  // Equality with row 7 alone would also hold if both rows had stayed at -1 (by block), so the
  // resolved colour is checked separately.
  EXPECT_NE(attr(8).farb_numm, -1);
}

TEST_F(DwgInTest, EachReferenceGetsItsOwnCopyOfTheBlock) {
  kit::BlockRecord* blk = block("B");
  // A base point other than zero makes the definition row carry a transformation that moves the
  // base point to the origin, so t1 is -1 below.
  blk->origin = {1, 1};
  for (int i = 0; i < 3; ++i) line(blk, 0, i, 5, i, "0", kit::kColorByBlock);
  auto def = std::make_unique<kit::AttributeDefinition>();
  def->tag = "NR";
  add(blk, std::move(def));
  // The second definition repeats the tag on purpose: tags within one list are kept distinct by a
  // number, so it is stored as NR2.
  def = std::make_unique<kit::AttributeDefinition>();
  def->tag = "NR";
  add(blk, std::move(def));
  for (int i = 0; i < 3; ++i) insert(db_->modelSpace(), "B", {10.0 * i, 0});
  // Three references times five rows (instance, definition, three lines) make 15. The two
  // attribute definitions need no rows because they go to the definition's attribute list, and the
  // layer row is not part of the count.
  EXPECT_EQ(DwgIn::CountItems(*db_), 15);
  ASSERT_EQ(read(), 0);
  // 408, 308, three lines; three times; then layer 0.
  std::vector<int> want;
  for (int i = 0; i < 3; ++i) want.insert(want.end(), {408, 308, 110, 110, 110});
  want.push_back(8888);
  EXPECT_EQ(types(), want);
  // Rows 1 to 5 belong to the first reference, so row 6 is the second instance and row 7 its own
  // definition, whose sons are its own three lines and not those of the first copy.
  EXPECT_EQ(sons(6), (std::vector<int>{7}));
  EXPECT_EQ(sons(7), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(attr(8).status.subordinate, 1);
  EXPECT_EQ(attr(8).farb_numm, attr(7).farb_numm);  // by block: the definition's colour
  const auto* inst = igs_recd_as<IGES_SBFG>(row(6).elem.get());
  EXPECT_DOUBLE_EQ(inst->pnkt.x, 10.0);
  EXPECT_DOUBLE_EQ(inst->scale, 1.0);
  const auto* d = igs_recd_as<IGES_SBFG>(row(2).elem.get());
  EXPECT_EQ(d->name, "B");
  ASSERT_TRUE(row(2).trmt);
  EXPECT_DOUBLE_EQ(row(2).trmt->t1, -1.0);
  ASSERT_EQ(d->attr_list.count, 2);
  EXPECT_EQ(d->attr_list.first->tag, "NR");
  EXPECT_EQ(d->attr_list.first->next->tag, "NR2");
}

TEST_F(DwgInTest, ArrayOfReferencesPlacesTheBlockInEveryCell) {
  line(block("M"), 0, 0, 1, 0);
  auto r = std::make_unique<kit::BlockReference>();
  r->block = "M";
  r->position = {100, 0, 0};
  // A quarter turn sends the column step of 10 along +y and the row step of 20 along -x. The cell
  // in the second row and second column thus lies at (100 - 20, 0 + 10) = (80, 10), the fifth
  // entry of the table below.
  r->rotation = M_PI / 2;
  r->columns = 3;
  r->rows = 2;
  r->columnSpacing = 10;
  r->rowSpacing = 20;
  add(db_->modelSpace(), std::move(r));
  // Each of the 2 * 3 cells takes an instance, a definition and a line, so cell n starts at row 1
  // + 3n, which the loop below relies on.
  EXPECT_EQ(DwgIn::CountItems(*db_), 6 * 3);
  ASSERT_EQ(read(), 0);
  // Cells row by row, columns along the rotated x axis (here y).
  const double want[6][2] = {{100, 0}, {100, 10}, {100, 20}, {80, 0}, {80, 10}, {80, 20}};
  for (int cell = 0; cell < 6; ++cell) {
    ASSERT_EQ(row(1 + 3 * cell).iges_type, 408) << cell;
    const auto* inst = igs_recd_as<IGES_SBFG>(row(1 + 3 * cell).elem.get());
    // A tolerance is needed because the cosine of M_PI / 2 is a tiny number and not exactly zero
    // in floating point.
    EXPECT_NEAR(inst->pnkt.x, want[cell][0], 1e-9) << cell;
    EXPECT_NEAR(inst->pnkt.y, want[cell][1], 1e-9) << cell;
    EXPECT_EQ(row(3 + 3 * cell).iges_type, 110) << cell;
  }
}

TEST_F(DwgInTest, SelfReferencingBlockIsReportedOnceAndNotExpandedAgain) {
  kit::BlockRecord* blk = block("S");
  line(blk, 0, 0, 1, 0);
  // The inner reference still becomes an instance row, but gets no definition below it; that ends
  // the recursion after one level and keeps the count finite.
  insert(blk, "S", {1, 0});
  insert(db_->modelSpace(), "S", {0, 0});
  insert(db_->modelSpace(), "S", {5, 0});
  const std::int64_t n = DwgIn::CountItems(*db_);
  EXPECT_EQ(n, 2 * 4);  // 408 308 line 408 per reference
  // GenerateItems writes into a table that must already be allocated, so the count is taken first
  // and used for the size. Tests that go through read() need no such step.
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(static_cast<int>(n) + 10), 0);
  EXPECT_EQ(DwgIn::GenerateItems(*db_), 8);
  // No 8888 row follows, unlike after read(): GenerateItems called directly adds the entity rows
  // only.
  EXPECT_EQ(types(), (std::vector<int>{408, 308, 110, 408, 408, 308, 110, 408}));
  int reports = 0;
  for (const std::string& m : dwgtest::messages()) reports += m.find("references itself") != std::string::npos;
  // The inner reference is met twice, once under each outer one, yet the message may appear only
  // once per drawing.
  EXPECT_EQ(reports, 1) << dwgtest::joined();
}

TEST_F(DwgInTest, InsertAttributesGoToTheInstanceRow) {
  block("T");
  line(db_->blocks().find("T"), 0, 0, 1, 1);
  auto r = std::make_unique<kit::BlockReference>();
  r->block = "T";
  // Both attributes share a tag, so the instance's list must number the second as NR2, the same
  // rule as for attribute definitions in a block.
  for (const char* v : {"1", "2"}) {
    auto a = std::make_unique<kit::Attribute>();
    a->tag = "NR";
    a->text = v;
    r->attributes.push_back(std::move(a));
  }
  add(db_->modelSpace(), std::move(r));
  ASSERT_EQ(read(), 0);
  const auto* s = igs_recd_as<IGES_SBFG>(row(1).elem.get());
  ASSERT_EQ(s->attr_list.count, 2);
  EXPECT_EQ(s->attr_list.first->tag, "NR");
  EXPECT_EQ(s->attr_list.first->next->tag, "NR2");
}

// An attribute that follows no reference belongs to the drawing: it goes to
// the program-wide list, which a new drawing starts empty.
TEST_F(DwgInTest, AttributeWithoutReferenceGoesToTheProgramWideList) {
  // This entry stands for what an earlier drawing left behind. Were the list not emptied at the
  // start of a read, the count below would be 3 and OLD would come first.
  IGES_GLOB_STRC.attr_list.add_attrib("OLD", "x", nullptr, ATTR_PLACEMENT{});
  line(db_->modelSpace(), 0, 0, 1, 1);
  for (const char* v : {"7", "8"}) {
    auto a = std::make_unique<kit::Attribute>();
    a->tag = "NR";
    a->text = v;
    add(db_->modelSpace(), std::move(a));
  }
  ASSERT_EQ(read(), 0);
  const ATTR_LIST& g = IGES_GLOB_STRC.attr_list;
  ASSERT_EQ(g.count, 2);
  EXPECT_EQ(g.first->tag, "NR");
  EXPECT_EQ(g.first->wert_text, "7");
  EXPECT_EQ(g.first->next->tag, "NR2");
  EXPECT_EQ(g.first->next->wert_text, "8");
  EXPECT_EQ(types(), (std::vector<int>{110, 8888}));
  // The list outlives the test, so its two entries are removed here to keep them from reaching a
  // later one.
  IGES_GLOB_STRC.attr_list.reset();
}

TEST_F(DwgInTest, GeometryRowsOfCirclesArcsEllipsesSplinesSolidsAndLeaders) {
  kit::BlockRecord* ms = db_->modelSpace();
  auto c = std::make_unique<kit::Circle>();
  c->center = {1, 2};
  c->radius = 3;
  add(ms, std::move(c));
  auto a = std::make_unique<kit::Arc>();
  a->radius = 1;
  a->endAngle = kit::kPi / 2;
  a->thickness = 5;  // start and end exchanged
  add(ms, std::move(a));
  auto el = std::make_unique<kit::Ellipse>();
  // The axis length is taken in the plane only: 3 and 4 give 5, whereas counting the z part of 7
  // would give about 8.6. The minor axis follows as 5 * 0.5 = 2.5.
  el->majorAxis = {3, 4, 7};
  el->ratio = 0.5;
  add(ms, std::move(el));
  // K is the last index of the control points. Without fit points the five control points give K =
  // 4; with seven fit points these take the place of the control points, so K = 6 and the last one
  // has x = 6.
  for (int fit : {0, 7}) {
    auto sp = std::make_unique<kit::Spline>();
    for (int i = 0; i < 5; ++i) sp->controlPoints.push_back({double(i), double(i % 2)});
    sp->knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    for (int i = 0; i < fit; ++i) sp->fitPoints.push_back({double(i), 1.0});
    add(ms, std::move(sp));
  }
  // With z = 0 the last two corners coincide and the outline shrinks to three points. With z = 1
  // they differ in height alone and all four must stay, so the comparison has to include z.
  for (double z : {0.0, 1.0}) {
    auto so = std::make_unique<kit::Solid>();
    so->corners[0] = {0, 0};
    so->corners[1] = {1, 0};
    so->corners[2] = {1, 1};
    so->corners[3] = {1, 1, z};  // equal to the third, then apart in z only
    add(ms, std::move(so));
  }
  auto le = std::make_unique<kit::Leader>();
  le->vertices = {{5, 5}, {8, 6}};
  add(ms, std::move(le));
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(types(), (std::vector<int>{100, 100, 104, 126, 126, 106, 106, 214, 8888}));
  const auto* circle = igs_recd_as<IGES_KRBG>(row(1).elem.get());
  EXPECT_DOUBLE_EQ(circle->krbg.mitt.y, 2.0);
  EXPECT_DOUBLE_EQ(circle->krbg.anfg.x, 4.0);
  EXPECT_DOUBLE_EQ(circle->krbg.ende.x, 4.0);
  const auto* arc = igs_recd_as<IGES_KRBG>(row(2).elem.get());
  // The unexchanged quarter arc would run from (1, 0) to (0, 1); with the exchange it starts at
  // (0, 1) and ends at (1, 0).
  EXPECT_NEAR(arc->krbg.anfg.y, 1.0, 1e-12);
  EXPECT_NEAR(arc->krbg.ende.x, 1.0, 1e-12);
  const auto* ellipse = igs_recd_as<IGES_ELBG>(row(3).elem.get());
  EXPECT_EQ(row(3).form, 1);
  EXPECT_NEAR(ellipse->elbg.h_achse, 5.0, 1e-12);
  EXPECT_NEAR(ellipse->elbg.n_achse, 2.5, 1e-12);
  EXPECT_NEAR(ellipse->elbg.winkel, std::atan2(4.0, 3.0), 1e-9);
  EXPECT_EQ(igs_recd_as<IGES_BSPL>(row(4).elem.get())->K, 4);
  const auto* fitted = igs_recd_as<IGES_BSPL>(row(5).elem.get());
  EXPECT_EQ(fitted->K, 6);
  EXPECT_DOUBLE_EQ(fitted->ctrl[6].x, 6.0);
  EXPECT_EQ(row(6).form, 63);
  EXPECT_EQ(igs_recd_as<IGES_COPD>(row(6).elem.get())->pnkt.size(), 3u);
  EXPECT_EQ(igs_recd_as<IGES_COPD>(row(7).elem.get())->pnkt.size(), 4u);
  const auto* leader = igs_recd_as<IGES_MSPF>(row(8).elem.get());
  EXPECT_EQ(row(8).form, 1);
  ASSERT_EQ(leader->pnkt.size(), 2u);
  // The first vertex, (5, 5), is the one stored in pfeil; the second would give 8.
  EXPECT_DOUBLE_EQ(leader->pfeil.x, 5.0);
}

TEST_F(DwgInTest, ScaleFactorGivesGeometryRowsATransformationButNotStructureRows) {
  IGES_SCAL_FAKT = 2.0;
  line(block("B"), 0, 0, 1, 0);
  insert(db_->modelSpace(), "B", {0, 0});
  auto pl = std::make_unique<kit::LwPolyline>();
  pl->vertices = {{0, 0}, {10, 0}, {10, 10}};
  add(db_->modelSpace(), std::move(pl));
  auto le = std::make_unique<kit::Leader>();
  le->vertices = {{5, 5}, {8, 6}};
  add(db_->modelSpace(), std::move(le));
  ASSERT_EQ(read(), 0);
  ASSERT_EQ(types(), (std::vector<int>{408, 308, 110, 110, 110, 214, 8888}));
  for (int r : {3, 4, 5}) {
    ASSERT_TRUE(row(r).trmt) << r;  // every polyline segment, not only the first
    EXPECT_DOUBLE_EQ(row(r).trmt->r11, 2.0);
    EXPECT_DOUBLE_EQ(row(r).trmt->r22, 2.0);
    // Only x and y are scaled, z keeps the factor 1.
    EXPECT_DOUBLE_EQ(row(r).trmt->r33, 1.0);
  }
  // Rows 1 and 2 are the instance and the definition. Row 6 is the leader, which gets no
  // transformation either, although it is not a structure row.
  for (int r : {1, 2, 6}) EXPECT_FALSE(row(r).trmt) << r;
}

TEST_F(DwgInTest, TextsMultilineTextsAndJustification) {
  auto m = std::make_unique<kit::MText>();
  // In the file's text \P is the line break, while \n is not one and stays as two characters. The
  // contents therefore split into three lines, the last being C\nD.
  m->contents = "A\\PB\\PC\\nD";
  m->location = {3, 4};
  add(db_->modelSpace(), std::move(m));
  m = std::make_unique<kit::MText>();
  // Two breaks in a row leave an empty middle line, which is kept as a single blank so that the
  // text still has three strings and Y stays on the third line.
  m->contents = "X\\P\\PY";
  add(db_->modelSpace(), std::move(m));
  auto t = std::make_unique<kit::Text>();
  t->text = "ABC";
  t->height = 2.5;
  t->position = {10, 20};
  t->alignment = {30, 20};
  // With a justification other than the default, the alignment point places the text: base x
  // becomes 30 and not 10. The pair (2, 0) gives the flag 9.
  t->horizontalMode = 2;
  add(db_->modelSpace(), std::move(t));
  ASSERT_EQ(read(), 0);
  const auto* a = igs_recd_as<IGES_TEXT>(row(1).elem.get());
  ASSERT_EQ(a->anzl(), 3);
  EXPECT_EQ(a->strings[0].string, "A");
  EXPECT_EQ(a->strings[2].string, "C\\nD");
  EXPECT_EQ(row(1).form, 6);
  EXPECT_DOUBLE_EQ(a->strings[1].base.x, 3.0);
  const auto* x = igs_recd_as<IGES_TEXT>(row(2).elem.get());
  ASSERT_EQ(x->anzl(), 3);
  EXPECT_EQ(x->strings[1].string, " ");
  const auto* s = igs_recd_as<IGES_TEXT>(row(3).elem.get());
  EXPECT_DOUBLE_EQ(s->strings[0].base.x, 30.0);
  EXPECT_DOUBLE_EQ(s->strings[0].rahm_hoeh, 2.5);
  EXPECT_EQ(s->strings[0].flag, 9);

  // Codes count a 3 by 3 grid from the top left: the top row (v = 3) is 1 to 3, the middle row 4
  // to 6, and baseline and bottom (v = 0 or 1) share 7 to 9. Horizontal modes 3 and 4 count as
  // centred, and with v = 0 also as vertically middle, so (4, 0) gives 5 but (4, 1) gives 8. Mode
  // 5 falls back to the left, 7.
  struct Case {
    int h, v, code;
  } cases[] = {{0, 0, 7}, {1, 0, 8}, {2, 0, 9}, {3, 0, 5}, {4, 0, 5}, {5, 0, 7}, {0, 1, 7}, {4, 1, 8},
               {0, 2, 4}, {1, 2, 5}, {2, 2, 6}, {0, 3, 1}, {1, 3, 2}, {2, 3, 3}, {3, 3, 2}};
  for (const Case& c : cases) EXPECT_EQ(DwgIn::textJustification(c.h, c.v), c.code) << c.h << "," << c.v;
}

TEST_F(DwgInTest, PolylineSegmentsAndBulges) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1 and -1 are half circles, here
  // over a chord of 10 with the centre at (5, 0). The sign gives the direction: a negative one has
  // its ends exchanged, so that the stored arc starts at x = 10.
  struct Case {
    double bulge;
    double anfgX, endeX;
  } cases[] = {{1.0, 0.0, 10.0}, {-1.0, 10.0, 0.0}};
  for (const Case& c : cases) {
    auto pl = std::make_unique<kit::LwPolyline>();
    pl->vertices = {{0, 0, 0, 0, c.bulge}, {10, 0, 0, 0, 0}};
    add(db_->modelSpace(), std::move(pl));
  }
  auto pl = std::make_unique<kit::LwPolyline>();
  pl->vertices = {{0, 0}, {10, 0}, {10, 10}};
  // Flag 1 closes the polyline, so three vertices give three segments, the last from (10, 10) back
  // to (0, 0).
  pl->flags = 1;
  add(db_->modelSpace(), std::move(pl));
  ASSERT_EQ(read(), 0);
  EXPECT_EQ(types(), (std::vector<int>{100, 100, 110, 110, 110, 8888}));
  for (int i = 0; i < 2; ++i) {
    const auto* k = igs_recd_as<IGES_KRBG>(row(i + 1).elem.get());
    EXPECT_NEAR(k->krbg.mitt.x, 5.0, 1e-9) << i;
    EXPECT_NEAR(k->krbg.mitt.y, 0.0, 1e-9) << i;
    EXPECT_NEAR(k->krbg.anfg.x, cases[i].anfgX, 1e-9) << i;
    EXPECT_NEAR(k->krbg.ende.x, cases[i].endeX, 1e-9) << i;
  }
  const auto* closing = igs_recd_as<IGES_LINE>(row(5).elem.get());
  EXPECT_DOUBLE_EQ(closing->line.anfg.y, 10.0);
  EXPECT_DOUBLE_EQ(closing->line.ende.x, 0.0);
  // The zero vector has no direction, and the function answers 3/2 pi for it. Other angles are
  // counted from 0 up to a full turn, so (1, -1) gives 7/4 pi and not -1/4 pi.
  EXPECT_NEAR(DwgIn::vectorAngle(0, 0), 4.71238898038469, 1e-12);
  EXPECT_NEAR(DwgIn::vectorAngle(-1, 0), 3.141592653589793, 1e-12);
  EXPECT_NEAR(DwgIn::vectorAngle(1, -1), 7 * 3.141592653589793 / 4, 1e-12);
}

TEST_F(DwgInTest, UnreadableAndEmptyDrawingsKeepTheOldTable) {
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(10), 0);
  ASSERT_EQ(ldv125_get_next_free_index(), 1);
  // This mark shows later whether the old row survived. A failed read must leave the table as it
  // was, whereas a successful one replaces it.
  row(1).iges_type = 110;
  std::ofstream(dir_ / "bad.dxf") << "garbage\n";
  const fs::path empty = dir_ / "empty.dxf";
  // This file is readable but holds no entities, so it takes a different way to failure than the
  // two that cannot be loaded; the result is -1 for all three.
  ASSERT_TRUE(kit::writeFile(*db_, empty.string(), kit::FileType::Dxf, kit::Release::R12).ok);
  struct Case {
    fs::path file;
    const char* message;
  } cases[] = {{dir_ / "bad.dxf", "Cannot load AC file"},
               {dir_ / "missing.dxf", "Cannot load AC file"},
               {empty, "No AC elements to convert in file"}};
  for (const Case& c : cases) {
    // Clearing per case matters because two cases expect the same text, and a message from the
    // first would satisfy the second.
    dwgtest::messages().clear();
    EXPECT_EQ(DwgIn::ReadFile(c.file.string().c_str()), -1) << c.file;
    EXPECT_NE(dwgtest::joined().find(std::string("2:") + c.message), std::string::npos) << dwgtest::joined();
    EXPECT_EQ(IGES_ELEM_ANZ, 1);
    EXPECT_EQ(row(1).iges_type, 110);
  }
}

// Rows per kind ("type/form", texts "212/any") of the reader's own kinds,
// leaving out the model-space definition and every row below a row of
// another kind (dimensions, hatches).
std::map<std::string, int> ownRows() {
  static const std::set<int> own = {100, 104, 106, 110, 126, 212, 214, 308, 404, 408, 410};
  // Rows count from 1, so the marks need one place more than there are rows; index 0 stays unused.
  std::vector<char> out(static_cast<std::size_t>(IGES_ELEM_ANZ) + 1, 0);
  std::map<std::string, int> n;
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
    const IGES_LIST& z = IGES_ELEM_LIST[r];
    bool skip = !own.count(z.iges_type);
    // A row inherits the mark of a row above it that it is linked to. One pass is enough because
    // parents with a lower number are already decided: if row 3 is a dimension, its son 5 is
    // marked, and then a son 8 of row 5 as well. Links to higher rows are not followed.
    for (const vatr_knot* v = z.vatr_list; v; v = v->next) skip |= v->vatr > 0 && v->vatr < r && out[v->vatr];
    out[r] = skip;
    if (skip) continue;
    // Only a definition without a parent is left out here. When a reference places model space,
    // its definition row is linked to the instance and is counted like any other.
    if (z.iges_type == 308 && !z.vatr_list && igs_recd_as<IGES_SBFG>(z.elem.get())->name == "*Model_Space") continue;
    ++n[std::to_string(z.iges_type) + "/" + (z.iges_type == 212 ? std::string("any") : std::to_string(z.form))];
  }
  return n;
}

TEST_F(DwgInTest, RowsPerKindOfTheSampleEqualAnIndependentCount) {
  TRELVIN_REQUIRE_SAMPLES();
  const fs::path file = testsupport::samples_dir() / "dxf/later/acs_sample_AC1015.dxf";
  if (!fs::exists(file)) GTEST_SKIP() << "no " << file;
  int status = 0;
  const std::map<std::string, int> want = dwgtest::ezdxfRows(file, "", status);
  // A missing ezdxf skips the test, and this has to be asked before the next check, which treats
  // any other non-zero status, also a script that did not start, as a failure.
  if (status == 77) GTEST_SKIP() << "ezdxf not installed";
  ASSERT_EQ(status, 0) << file;
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(DwgIn::ReadFile(file.string().c_str()), 0) << dwgtest::joined();
  EXPECT_EQ(ownRows(), want);
}

// A table (ACAD_TABLE) is, like any block reference, an instance row at
// its place and the rows of its anonymous block (the table's lines and
// texts) under a definition row; the cell margins of the table's own
// groups (40, 41) are no scale.
TEST_F(DwgInTest, TableIsConvertedAsTheReferenceOfItsBlock) {
  // The block *T1 holds one line and one text, and the table refers to it by name. There is no
  // TABLES section, so the two layer rows expected below come from the layer names on the entities
  // alone.
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*T1\n70\n1\n10\n0\n20\n0\n30\n0\n3\n*T1\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n20\n21\n0\n31\n0\n"
      "0\nMTEXT\n8\n0\n10\n1\n20\n4\n30\n0\n40\n2\n1\nCell\n"
      "0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nACAD_TABLE\n5\n528\n100\nAcDbEntity\n8\nTables\n100\nAcDbBlockReference\n2\n*T1\n"
      "10\n50\n20\n60\n30\n0\n100\nAcDbTable\n342\n87\n11\n1\n21\n0\n31\n0\n90\n22\n91\n1\n92\n1\n"
      "40\n0.03\n41\n0.03\n141\n5\n142\n20\n171\n1\n1\nCell\n"
      "0\nENDSEC\n0\nEOF\n";
  const fs::path file = dir_ / "table.dxf";
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before ReadFile opens it.
  std::ofstream(file, std::ios::binary) << dxf;
  ASSERT_EQ(DwgIn::ReadFile(file.string().c_str()), 0) << dwgtest::joined();
  EXPECT_EQ(types(), (std::vector<int>{408, 308, 110, 212, 8888, 8888}));
  const auto* instance = igs_recd_as<IGES_SBFG>(row(1).elem.get());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->name, "*T1");
  EXPECT_DOUBLE_EQ(instance->pnkt.x, 50);
  EXPECT_DOUBLE_EQ(instance->pnkt.y, 60);
  // In a plain INSERT, group 41 is the x scale; reading the table's 0.03 that way would shrink the
  // block, and this check would show it.
  EXPECT_DOUBLE_EQ(instance->scale, 1.0);
  EXPECT_EQ(row(1).trmt, nullptr);
  EXPECT_EQ(attr(1).LayerName, "Tables");
  EXPECT_EQ(sons(1), (std::vector<int>{2}));
  EXPECT_EQ(sons(2), (std::vector<int>{3, 4}));
}

// The tables of a DWG 2013 drawing (the sample's two) become instances of
// their blocks the same way.
TEST_F(DwgInTest, TablesOfADwg2013DrawingAreTheReferencesOfTheirBlocks) {
  TRELVIN_REQUIRE_SAMPLES();
  const fs::path file = testsupport::samples_dir() / "dwg/2013/acs_sample.dwg";
  if (!fs::exists(file)) GTEST_SKIP() << "no " << file;
  std::unique_ptr<kit::Database> db;
  // The expected figures come from a separate reading through the kit, not from the entity table,
  // so the two sides are counted independently.
  ASSERT_TRUE(kit::readFile(file.string(), db).ok);
  std::map<std::string, std::size_t> lines;  // per table block: its lines
  for (const auto& e : db->modelSpace()->entities)
    if (auto* t = dynamic_cast<const kit::Table*>(e.get()); t && e->visible) {
      std::size_t n = 0;
      // Hidden lines are left out of the expected number because the reader is expected to make no
      // row for them.
      for (const auto& inner : db->blocks().find(t->block)->entities)
        n += inner->kind() == kit::EntityKind::Line && inner->visible;
      lines[t->block] = n;
    }
  // Without this check a drawing in which no table was found would compare two empty maps and
  // pass.
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(DwgIn::ReadFile(file.string().c_str()), 0) << dwgtest::joined();
  std::map<std::string, std::size_t> converted;
  for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
    const auto* s = row(r).iges_type == 408 ? igs_recd_as<IGES_SBFG>(row(r).elem.get()) : nullptr;
    if (!s || !lines.count(s->name)) continue;
    // The instance's first son is the definition row, and the lines hang below that. Using at()
    // turns an instance without sons into a test failure by exception instead of a read outside
    // the vector.
    const int definition = sons(r).at(0);
    std::size_t n = 0;
    for (int son : sons(definition)) n += row(son).iges_type == 110;
    converted[s->name] = n;
  }
  EXPECT_EQ(converted, lines);
}

TEST_F(DwgInTest, NonFiniteLineMakesNoRowAndIsReported) {
  // The value is handed to GenerateItems in memory, so the result does not depend on how a NaN
  // would be written to and read from a DXF file.
  line(db_->modelSpace(), 0, 0, NAN, 1);
  line(db_->modelSpace(), 0, 0, 1, 1);
  ASSERT_EQ(ldv130_allc_lokl_datn_strc(10), 0);
  // The bad line is dropped without stopping the conversion: the return value counts the one row
  // made, and the good line takes row 1.
  EXPECT_EQ(DwgIn::GenerateItems(*db_), 1);
  EXPECT_EQ(types(), (std::vector<int>{110}));
  EXPECT_NE(dwgtest::joined().find("end points not given"), std::string::npos);
}

}  // namespace

// A handed-over drawing releases model space as it goes; a reference that
// places model space again (from model space or from paper space) must still
// find every entity: the rows, their links and messages equal those of the
// drawing kept whole.
TEST_F(DwgInTest, HandedOverDrawingGivesTheRowsOfTheDrawingKeptWhole) {
  struct Case {
    const char* name;
    bool fromModelSpace, fromPaperSpace;
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"model space places itself", true, false},
                        Case{"paper space places model space", false, true}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new drawing, as otherwise the entities and the block B of the case
    // before would still be in it.
    db_ = kit::createDatabase();
    kit::BlockRecord* blk = block("B");
    line(blk, 0, 0, 1, 0);
    kit::BlockRecord* model = db_->modelSpace();
    line(model, 0, 0, 5, 5);
    insert(model, "B", {2, 2});
    // This kind of polyline owns its vertices as separate objects, so releasing it too early would
    // lose them along with it.
    auto pl = std::make_unique<kit::Polyline>();
    for (double x : {0.0, 1.0, 2.0}) {
      auto v = std::make_unique<kit::Vertex>();
      v->position = {x, x * x};
      pl->vertices.push_back(std::move(v));
    }
    add(model, std::move(pl));
    if (c.fromModelSpace) insert(model, "*Model_Space", {10, 0});
    if (c.fromPaperSpace) insert(db_->paperSpace(), "*Model_Space", {0, 10});
    // This line comes after the references on purpose: placing model space again needs entities
    // that were already passed as well as ones still to come.
    line(model, 1, 1, 2, 2);
    const fs::path file = dir_ / "t.dxf";
    ASSERT_TRUE(kit::writeFile(*db_, file.string(), kit::FileType::Dxf, kit::Release::R2000).ok);

    // Both runs read the same file afresh, so handles agree and can be compared. The messages are
    // cleared after reading, which limits the comparison to those of the conversion.
    auto rows = [&](bool handOver) {
      std::unique_ptr<kit::Database> db;
      EXPECT_TRUE(kit::readFile(file.string(), db).ok);
      dwgtest::messages().clear();
      // Moving the pointer gives the drawing away and selects the overload that may release
      // entities as it goes; passing the object leaves it whole until the lambda ends.
      const int result = handOver ? DwgIn::ConvertDrawing(std::move(db), "t.dxf") : DwgIn::ConvertDrawing(*db, "t.dxf");
      std::vector<std::string> out{std::to_string(result)};
      for (int r = 1; r <= IGES_ELEM_ANZ; ++r) {
        std::string s = std::to_string(row(r).iges_type) + " handle " + std::to_string(row(r).kit_handle) + " sons";
        for (int son : sons(r)) s += " " + std::to_string(son);
        out.push_back(s);
      }
      out.insert(out.end(), dwgtest::messages().begin(), dwgtest::messages().end());
      return out;
    };
    const std::vector<std::string> whole = rows(false);
    // In the plain case the entities make seven rows (a line, three for the reference, two
    // segments, a line), and the result code comes on top. The lower bound keeps two conversions
    // that both produced nothing from counting as equal.
    EXPECT_GT(whole.size(), 7u);
    EXPECT_EQ(rows(true), whole);
  }
}
