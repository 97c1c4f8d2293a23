// Round trips through the DWG writer and reader (R13 to 2013): the demo
// drawing keeps every entity the writer has a form for, with its values,
// and the table records keep their properties; releases without a DWG
// writer fail with a message; damaged copies of written files are read
// without a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "dwgkit/kit/entity_print.h"
#include "dwgkit/kitcheck/demo_drawing.h"
#include "kit/dwg_objects.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"
#include "kit/kit.h"

namespace {

using namespace kit;

// The releases the DWG writer writes, latest first.
constexpr Release kWrittenReleases[] = {Release::R2013, Release::R2010, Release::R2007, Release::R2004,
                                        Release::R2000, Release::R14,   Release::R13};

// Kinds the DWG writer leaves out (and reports).
bool leftOut(const Entity& e, Release r) {
  return r == Release::R13 && e.kind() == EntityKind::Hatch;
}

// Viewports: the frame in every release, the view from 2000 on (R13 and
// R14 keep it in extended data); numbered in their layout's order.
void expectSameViewport(const Viewport& a, const Viewport& b, int number, Release r) {
  EXPECT_EQ(a.center, b.center);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(b.number, number);
  if (atLeast(r, Release::R2000)) {
    EXPECT_EQ(a.viewCenter.x, b.viewCenter.x);
    EXPECT_EQ(a.viewCenter.y, b.viewCenter.y);
    EXPECT_EQ(a.viewHeight, b.viewHeight);
    EXPECT_EQ(a.viewDirection, b.viewDirection);
  }
}

void expectSameEntities(const BlockRecord& a, const BlockRecord& b, Release r) {
  // R13 has no lightweight polylines: they come back as polylines with
  // handles of their own (after the others).
  std::vector<const Entity*> kept, got;
  std::set<Handle> handles;
  int lightweight = 0, substitutes = 0;
  for (const auto& e : a.entities) {
    if (r == Release::R13 && e->kind() == EntityKind::LwPolyline) ++lightweight;
    else if (!leftOut(*e, r)) kept.push_back(e.get());
    handles.insert(e->handle);
  }
  for (const auto& e : b.entities) {
    if (handles.count(e->handle)) got.push_back(e.get());
    else if (e->kind() == EntityKind::Polyline2d) ++substitutes;
  }
  EXPECT_EQ(substitutes, lightweight) << a.name;
  ASSERT_EQ(kept.size(), got.size()) << a.name;
  int viewports = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (auto* vp = dynamic_cast<const Viewport*>(kept[i])) {
      auto* other = dynamic_cast<const Viewport*>(got[i]);
      ASSERT_NE(other, nullptr) << a.name << " entity " << i;
      expectSameViewport(*vp, *other, ++viewports, r);
      continue;
    }
    auto pa = kittest::printOf(*kept[i]), pb = kittest::printOf(*got[i]);
    // Names longer than the release holds are cut.
    if (pa.texts[1].size() > maxNameLength(r)) pa.texts[1].resize(maxNameLength(r));
    EXPECT_EQ(pa.texts, pb.texts) << a.name << " entity " << i;
    ASSERT_EQ(pa.nums.size(), pb.nums.size()) << a.name << " entity " << i << " " << pa.texts[0];
    for (std::size_t k = 0; k < pa.nums.size(); ++k)
      EXPECT_EQ(pa.nums[k], pb.nums[k]) << a.name << " entity " << i << " " << pa.texts[0] << " value " << k;
    EXPECT_EQ(kept[i]->handle, got[i]->handle) << a.name << " entity " << i;
  }
}

std::unique_ptr<Database> roundTrip(Database& db, Release r, Status& ws, std::string& data) {
  ws = writeData(db, FileType::Dwg, r, data);
  EXPECT_TRUE(ws.ok) << ws.message;
  std::unique_ptr<Database> back;
  Status rs = readData(data, back);
  EXPECT_TRUE(rs.ok) << rs.message;
  return back;
}

class DwgRoundTrip : public ::testing::TestWithParam<Release> {};

TEST_P(DwgRoundTrip, KeepsEntitiesValuesAndRecords) {
  const Release r = GetParam();
  auto db = kitdemo::makeDemo();
  // A spline is stored by its control points or by its fit points, not
  // both: the demo's spline with both keeps its control points.
  for (auto& e : db->modelSpace()->entities)
    if (auto* sp = dynamic_cast<Spline*>(e.get()); sp && !sp->controlPoints.empty()) sp->fitPoints.clear();
  Status ws;
  std::string data;
  auto back = roundTrip(*db, r, ws, data);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->release, r);
  EXPECT_EQ(data.substr(0, 6), acadVersion(r));
  // Exactly the same values, bit for bit: DWG stores doubles as they are.
  for (const auto& b : db->blocks()) {
    const BlockRecord* other = back->blocks().find(b->name);
    ASSERT_NE(other, nullptr) << b->name;
    expectSameEntities(*b, *other, r);
    EXPECT_EQ(other->origin, b->origin);
    EXPECT_EQ(other->flags & 15, b->flags & 15) << b->name;
  }
  // What was left out is reported.
  bool hatchNoted = false;
  for (const auto& n : ws.notes) hatchNoted = hatchNoted || n.find("HATCH left out") != std::string::npos;
  EXPECT_EQ(hatchNoted, r == Release::R13);
  // Records.
  for (const auto& l : db->layers()) {
    std::string name = l->name.size() > maxNameLength(r) ? l->name.substr(0, maxNameLength(r)) : l->name;
    const LayerRecord* o = back->layers().find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->color, l->color) << name;
    EXPECT_EQ(o->off, l->off) << name;
    EXPECT_EQ(o->flags & 7, l->flags & 7) << name;
    EXPECT_EQ(upperName(o->linetype), upperName(l->linetype)) << name;
    if (atLeast(r, Release::R2000)) {
      EXPECT_EQ(o->plot, l->plot) << name;
      EXPECT_EQ(o->lineweight, l->lineweight) << name;
    }
  }
  const LinetypeRecord* dashed = back->linetypes().find("DASHED");
  ASSERT_NE(dashed, nullptr);
  EXPECT_EQ(dashed->dashes, db->linetypes().find("DASHED")->dashes);
  EXPECT_EQ(dashed->description, "__ __ __");
  const TextStyleRecord* iso = back->textStyles().find("ISO");
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->fontFile, "isocp.shx");
  const DimStyleRecord* ds = back->dimStyles().find("BX_DIST");
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->get(DimVar::Dimtxt), 3.5);
  EXPECT_EQ(ds->textStyle, "ISO");
  EXPECT_NE(back->appIds().find("ODA"), nullptr);
  if (atLeast(r, Release::R2000)) {
    EXPECT_NE(back->layoutOf(*back->modelSpace()), nullptr);
  }
  EXPECT_EQ(back->header().getReal("$TEXTSIZE"), db->header().getReal("$TEXTSIZE"));
  EXPECT_EQ(back->header().getText("$CLAYER"), db->header().getText("$CLAYER"));
}

INSTANTIATE_TEST_SUITE_P(Releases, DwgRoundTrip, ::testing::ValuesIn(kWrittenReleases),
                         [](const auto& info) { return "R" + std::to_string(static_cast<int>(info.param)); });

TEST(DwgRoundTrip, R13WritesLightweightPolylinesAsPolylines) {
  auto db = createDatabase();
  auto lw = std::make_unique<LwPolyline>();
  lw->vertices = {{0, 0, 0, 0, 0.5}, {5, 0, 0.1, 0.2, 0}, {5, 5, 0, 0, 0}};
  lw->flags = 1;
  db->appendEntity(db->modelSpace(), std::move(lw));
  Status ws;
  std::string data;
  auto back = roundTrip(*db, Release::R13, ws, data);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->modelSpace()->entities.size(), 1u);
  auto* pl = dynamic_cast<const Polyline*>(back->modelSpace()->entities.front().get());
  ASSERT_NE(pl, nullptr);
  EXPECT_TRUE(pl->closed());
  ASSERT_EQ(pl->vertices.size(), 3u);
  EXPECT_EQ(pl->vertices[0]->bulge, 0.5);
  EXPECT_EQ(pl->vertices[1]->endWidth, 0.2);
}

// A drawing of a tolerance, a multiline, a solid and a leader, in this order.
std::unique_ptr<Database> groupKindsDrawing() {
  auto db = createDatabase();
  auto tol = std::make_unique<GenericEntity>("TOLERANCE");
  tol->groups = {{100, "AcDbFcf"}, {3, "Standard"}, {10, "214.5"}, {20, "-4.25"}, {30, "0"},
                 {1, "{\\Fgdt;j}%%v0.5^J{\\Fgdt;d}%%vA"}, {210, "0"}, {220, "0"}, {230, "1"},
                 {11, "0.5"}, {21, "0.8660254037844386"}, {31, "0"}};
  auto ml = std::make_unique<GenericEntity>("MLINE");
  ml->groups = {{100, "AcDbMline"}, {2, "Standard"}, {40, "1.5"}, {70, "1"}, {71, "3"}, {72, "2"}, {73, "2"},
                {10, "1"}, {20, "2"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}};
  for (int v = 0; v < 2; ++v) {
    // The vertex, its direction along x and its miter along y.
    const std::string x = std::to_string(v * 10 + 1);
    for (auto g : std::vector<GenericEntity::Group>{{11, x}, {21, "2"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"},
                                                    {13, "0"}, {23, "1"}, {33, "0"}})
      ml->groups.push_back(g);
    for (double offset : {0.75, -0.75})
      for (auto g : std::vector<GenericEntity::Group>{{74, "2"}, {41, kit::dwg::groupReal(offset)}, {41, "0"}, {75, "1"}, {42, "0.25"}})
        ml->groups.push_back(g);
  }
  // Modeler data: enciphered lines, one longer than a group holds, and a
  // caret in the notation of group texts.
  auto solid = std::make_unique<GenericEntity>("3DSOLID");
  solid->groups = {{100, "AcDbModelerGeometry"}, {70, "1"}, {1, "koo nnm n o"}, {1, std::string(255, 'f')},
                   {3, std::string(45, 'g')}, {1, "ni ^ *+0;:,4 |"}};
  auto leader = std::make_unique<Leader>();
  leader->vertices = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
  leader->creation = 1;
  leader->pathType = 1;
  leader->arrowhead = false;
  leader->textHeight = 2.5;
  leader->textWidth = 12.0;
  leader->style = "Standard";
  leader->horizontalDirection = {0, 1, 0};
  db->appendEntity(db->modelSpace(), std::move(tol));
  db->appendEntity(db->modelSpace(), std::move(ml));
  db->appendEntity(db->modelSpace(), std::move(solid));
  db->appendEntity(db->modelSpace(), std::move(leader));
  return db;
}

// Kinds the database keeps as DXF groups (tolerances, multilines, modeler
// entities) come back with the same groups;
// a leader keeps its path, annotation settings and style.
TEST(DwgRoundTrip, TolerancesMultilinesSolidsAndLeadersKeepTheirData) {
  auto db = groupKindsDrawing();
  const auto& source = db->modelSpace()->entities;
  const auto* tolRaw = static_cast<const GenericEntity*>(source[0].get());
  const auto* mlRaw = static_cast<const GenericEntity*>(source[1].get());
  const auto* solidRaw = static_cast<const GenericEntity*>(source[2].get());
  for (Release r : kWrittenReleases) {
    SCOPED_TRACE(releaseName(r));
    Status ws;
    std::string data;
    auto back = roundTrip(*db, r, ws, data);
    ASSERT_TRUE(back);
    const auto& ents = back->modelSpace()->entities;
    ASSERT_EQ(ents.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      auto* g = dynamic_cast<const GenericEntity*>(ents[i].get());
      ASSERT_NE(g, nullptr);
      const GenericEntity* want = i == 0 ? tolRaw : i == 1 ? mlRaw : solidRaw;
      EXPECT_EQ(g->name, want->name);
      ASSERT_EQ(g->groups.size(), want->groups.size()) << want->name;
      for (std::size_t k = 0; k < g->groups.size(); ++k) {
        EXPECT_EQ(g->groups[k].code, want->groups[k].code) << want->name << " group " << k;
        EXPECT_EQ(std::strtod(g->groups[k].value.c_str(), nullptr), std::strtod(want->groups[k].value.c_str(), nullptr))
            << want->name << " group " << k;
        // Names of records (the tolerance's dimension style) come back in
        // upper case before 2000.
        if (g->groups[k].code < 10 && atLeast(r, Release::R2000)) {
          EXPECT_EQ(g->groups[k].value, want->groups[k].value);
        } else if (g->groups[k].code < 10) {
          EXPECT_EQ(upperName(g->groups[k].value), upperName(want->groups[k].value));
        }
      }
    }
    auto* l = dynamic_cast<const Leader*>(ents[3].get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->vertices.size(), 3u);
    EXPECT_EQ(l->creation, 1);
    EXPECT_EQ(l->pathType, 1);
    EXPECT_FALSE(l->arrowhead);
    EXPECT_EQ(l->textHeight, 2.5);
    EXPECT_EQ(l->textWidth, 12.0);
    EXPECT_EQ(l->horizontalDirection, (Vec3{0, 1, 0}));
    EXPECT_EQ(upperName(l->style), "STANDARD");
  }
}

// A read that leaves out hatch pattern lines and the groups of the kinds
// kept as groups keeps every entity, its handle and its other values.
TEST(DwgRoundTrip, NarrowReadScopeLeavesOutOnlyPatternLinesAndGroups) {
  auto db = kitdemo::makeDemo();
  const auto groupKinds = groupKindsDrawing();
  for (const auto& e : groupKinds->modelSpace()->entities) db->appendEntity(db->modelSpace(), e->clone());
  ReadScope narrow;
  narrow.hatchPatternLines = false;
  narrow.entityGroups = false;
  for (Release r : {Release::R2000, Release::R2013}) {
    SCOPED_TRACE(releaseName(r));
    std::string data;
    ASSERT_TRUE(writeData(*db, FileType::Dwg, r, data).ok);
    std::unique_ptr<Database> whole, lean;
    ASSERT_TRUE(readData(data, whole).ok);
    ASSERT_TRUE(readData(data, lean, narrow).ok);
    const auto& a = whole->modelSpace()->entities;
    const auto& b = lean->modelSpace()->entities;
    int patterned = 0, grouped = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      EXPECT_EQ(a[i]->handle, b[i]->handle) << i;
      if (auto* h = dynamic_cast<Hatch*>(a[i].get())) {
        patterned += !h->patternLines.empty();
        EXPECT_TRUE(static_cast<const Hatch&>(*b[i]).patternLines.empty());
        h->patternLines.clear();  // for the comparison of everything else below
      } else if (const auto* k = dynamic_cast<const GenericEntity*>(a[i].get())) {
        const auto& g = static_cast<const GenericEntity&>(*b[i]);
        grouped += !k->groups.empty();
        EXPECT_EQ(g.name, k->name);
        EXPECT_TRUE(g.groups.empty() && g.binary.empty()) << g.name;
      }
    }
    EXPECT_GE(patterned, 1);
    EXPECT_EQ(grouped, 3);
    kittest::expectSame(*whole->modelSpace(), *lean->modelSpace(), "model space");
  }
}

bool hasNote(const Status& st, const std::string& text) {
  for (const auto& n : st.notes)
    if (n.find(text) != std::string::npos) return true;
  return false;
}

// Entities on a layer the layer table lacks (as a DXF file may have them)
// keep their layer: the writer makes its record, one for names that differ
// in case only. Vertices and block contents count as well.
TEST(DwgWriter, EntitiesOnAnUndeclaredLayerKeepItsName) {
  for (Release r : {Release::R2013, Release::R2004, Release::R2000, Release::R14}) {
    SCOPED_TRACE(releaseName(r));
    auto db = createDatabase();
    auto line = std::make_unique<Line>();
    line->layer = "Undeclared";
    db->appendEntity(db->modelSpace(), std::move(line));
    auto again = std::make_unique<Line>();
    again->layer = "UNDECLARED";
    db->appendEntity(db->modelSpace(), std::move(again));
    auto pl = std::make_unique<Polyline>();
    pl->layer = "0";
    for (int i = 0; i < 2; ++i) {
      auto v = std::make_unique<Vertex>();
      v->position = {double(i), 0, 0};
      v->layer = "Vertices";
      pl->vertices.push_back(std::move(v));
    }
    db->appendEntity(db->modelSpace(), std::move(pl));
    Status ws;
    std::string data;
    auto back = roundTrip(*db, r, ws, data);
    ASSERT_TRUE(back);
    const std::string undeclared = atLeast(r, Release::R2000) ? "Undeclared" : "UNDECLARED";
    const auto& ents = back->modelSpace()->entities;
    ASSERT_EQ(ents.size(), 3u);
    EXPECT_EQ(ents[0]->layer, undeclared);
    EXPECT_EQ(upperName(ents[1]->layer), "UNDECLARED");
    EXPECT_EQ(upperName(static_cast<const Polyline&>(*ents[2]).vertices[0]->layer), "VERTICES");
    ASSERT_NE(back->layers().find("Undeclared"), nullptr);
    EXPECT_EQ(back->layers().find("Undeclared")->color, 7);
    EXPECT_NE(back->layers().find("Vertices"), nullptr);
    EXPECT_EQ(back->layers().size(), db->layers().size() + 2);
    EXPECT_TRUE(hasNote(ws, "2 layers made for entities on layers the drawing lacks"));
  }
}

// SHAPE: DWG keeps the shape's number and the shape file of its style
// (whose record, without a name, the writer makes), DXF its name. A shape
// known only the other way is left out and reported.
TEST(DwgWriter, ShapesKeepTheirNumberAndShapeFile) {
  auto db = createDatabase();
  auto shape = std::make_unique<Shape>();
  shape->position = {10, 20, 0};
  shape->size = 2.5;
  shape->rotation = 0.5;
  shape->widthFactor = 0.75;
  shape->oblique = 0.25;
  shape->thickness = 1.5;
  shape->number = 134;
  shape->style = "gdt.shx";
  db->appendEntity(db->modelSpace(), std::move(shape));
  auto named = std::make_unique<Shape>();
  named->name = "BOX";  // as read from DXF
  db->appendEntity(db->modelSpace(), std::move(named));
  for (Release r : kWrittenReleases) {
    SCOPED_TRACE(releaseName(r));
    Status ws;
    std::string data;
    auto back = roundTrip(*db, r, ws, data);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->modelSpace()->entities.size(), 1u);
    auto* s = dynamic_cast<const Shape*>(back->modelSpace()->entities[0].get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position, (Vec3{10, 20, 0}));
    EXPECT_EQ(s->size, 2.5);
    EXPECT_EQ(s->rotation, 0.5);
    EXPECT_EQ(s->widthFactor, 0.75);
    EXPECT_EQ(s->oblique, 0.25);
    EXPECT_EQ(s->thickness, 1.5);
    EXPECT_EQ(s->number, 134);
    EXPECT_EQ(s->style, "gdt.shx");
    EXPECT_TRUE(hasNote(ws, "SHAPE left out: named, not numbered in a shape file"));
    // The DWG shape has no name for DXF.
    std::string dxf;
    Status ds = writeData(*back, FileType::Dxf, r, dxf);
    EXPECT_TRUE(hasNote(ds, "SHAPE left out: numbered in a shape file, not named"));
  }
}

// REGION and 3DSOLID of 2004 and later hold the modeler's binary file:
// kept for the DWG releases that take it; older ones and DXF get the entity
// without it, with a note.
TEST(DwgWriter, BinaryModelerDataIsKeptFrom2004) {
  auto db = createDatabase();
  const std::string sab = std::string("ACIS BinaryFile") + std::string("\x15\x00\x00\x00\x0E\x03" "End", 9) + "\x0E\x02" "of" +
                          "\x0E\x04" "ACIS" + "\x0D\x04" "data";
  for (const char* kind : {"REGION", "3DSOLID"}) {
    auto g = std::make_unique<GenericEntity>(kind);
    g->groups = {{100, "AcDbModelerGeometry"}, {70, "1"}};
    g->binary = sab;
    db->appendEntity(db->modelSpace(), std::move(g));
  }
  for (Release r : {Release::R2013, Release::R2010, Release::R2007, Release::R2004, Release::R2000}) {
    SCOPED_TRACE(releaseName(r));
    Status ws;
    std::string data;
    auto back = roundTrip(*db, r, ws, data);
    ASSERT_TRUE(back);
    const auto& ents = back->modelSpace()->entities;
    ASSERT_EQ(ents.size(), 2u);
    for (const auto& e : ents) {
      auto* g = dynamic_cast<const GenericEntity*>(e.get());
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->binary, atLeast(r, Release::R2004) ? sab : "") << g->name;
    }
    EXPECT_EQ(hasNote(ws, "binary modeler data left out"), !atLeast(r, Release::R2004));
  }
  std::string dxf;
  EXPECT_TRUE(hasNote(writeData(*db, FileType::Dxf, Release::R2004, dxf), "3DSOLID written without its binary modeler data"));
}

TEST(DwgWriter, ReleasesWithoutADwgWriterFailWithAMessage) {
  auto db = kitdemo::makeDemo();
  for (Release r : {Release::R2_5, Release::R10, Release::R12, Release::R2018}) {
    std::string out;
    Status st = writeData(*db, FileType::Dwg, r, out);
    EXPECT_FALSE(st.ok) << releaseName(r);
    EXPECT_NE(st.message.find("not supported"), std::string::npos) << st.message;
  }
}

// Damaged copies: bits flipped, cut short, sizes and counts bent. Each is
// read (or refused with a message) quickly, never with a crash.
TEST(DwgReader, SurvivesDamagedFiles) {
  auto demo = kitdemo::makeDemo();
  auto groupKinds = groupKindsDrawing();
  for (auto [db, r] : {std::pair{demo.get(), Release::R2000}, std::pair{demo.get(), Release::R14},
                       std::pair{groupKinds.get(), Release::R2000}, std::pair{groupKinds.get(), Release::R13}}) {
    std::string data;
    ASSERT_TRUE(writeData(*db, FileType::Dwg, r, data).ok);
    unsigned seed = 4711;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    const auto start = std::chrono::steady_clock::now();
    int loaded = 0;
    for (int i = 0; i < 300; ++i) {
      std::string copy = data;
      switch (i % 4) {
        case 0: copy.resize(rnd() % copy.size()); break;
        case 1:
          for (int k = 0; k < 8; ++k) copy[rnd() % copy.size()] ^= static_cast<char>(1 << (rnd() % 8));
          break;
        case 2: {
          // A size field of the file header, a section or the object map.
          std::size_t at = rnd() % 2 ? 0x15 + (rnd() % 50) : copy.size() - 1 - rnd() % 600;
          copy[at] = static_cast<char>(rnd() % 2 ? 0xFF : 0x7F);
          break;
        }
        default:
          for (int k = 0; k < 64; ++k) copy[rnd() % copy.size()] = static_cast<char>(rnd());
      }
      std::unique_ptr<Database> out;
      Status st = readData(copy, out);
      EXPECT_TRUE(st.ok || !st.message.empty());
      if (st.ok) {
        ++loaded;
        std::string again;
        writeData(*out, FileType::Dwg, r, again);
      }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  }
}

// 2004 and later: the paged container refuses damage by its checksums, so
// the objects are damaged inside an intact container. Each copy is read
// (or refused with a message) quickly, never with a crash.
TEST(DwgReader, SurvivesDamagedObjectsOfPagedReleases) {
  auto db = kitdemo::makeDemo();
  for (Release r : {Release::R2004, Release::R2007, Release::R2010, Release::R2013}) {
    SCOPED_TRACE(releaseName(r));
    std::string data;
    ASSERT_TRUE(writeData(*db, FileType::Dwg, r, data).ok);
    dwg::DwgContainer c;
    const bool r2007 = r == Release::R2007;
    ASSERT_TRUE(r2007 ? dwg::readR2007Container(data, c) : dwg::readR2004Container(data, c));
    unsigned seed = 815;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    const auto start = std::chrono::steady_clock::now();
    int loaded = 0;
    for (int i = 0; i < 120; ++i) {
      dwg::DwgContainer copy = c;
      // Mostly the objects; now and then the header, classes or map.
      std::size_t at = rnd() % copy.sections.size();
      if (i % 5 != 0)
        for (std::size_t k = 0; k < copy.sections.size(); ++k)
          if (copy.sections[k].name == "AcDb:AcDbObjects") at = k;
      std::string& bytes = copy.sections[at].data;
      if (bytes.empty()) continue;
      if (i % 3 == 0)
        bytes.resize(rnd() % bytes.size());
      else
        for (int k = 0; k < 1 + i % 7; ++k) bytes[rnd() % bytes.size()] ^= static_cast<char>(1 << (rnd() % 8));
      std::string file;
      ASSERT_TRUE(r2007 ? dwg::writeR2007Container(copy, file) : dwg::writeR2004Container(copy, file));
      std::unique_ptr<Database> out;
      Status st = readData(file, out);
      EXPECT_TRUE(st.ok || !st.message.empty());
      if (st.ok) ++loaded;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  }
}

}  // namespace
