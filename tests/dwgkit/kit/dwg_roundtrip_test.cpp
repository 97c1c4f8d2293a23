// Round trips through the DWG writer and reader (R13 to 2013): the demo
// drawing keeps every entity the writer has a form for, with its values,
// and the table records keep their properties; releases without a DWG
// writer fail with a message; damaged copies of written files are read
// without a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dwgkit/kit/entity_print.h"
#include "dwgkit/kitcheck/demo_drawing.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"
#include "kit/kit.h"

namespace {

using namespace kit;

// Kinds the DWG writer leaves out (and reports).
bool leftOut(const Entity& e, Release r) {
  return (r == Release::R13 && e.kind() == EntityKind::Hatch) || e.kind() == EntityKind::Leader ||
         e.kind() == EntityKind::Viewport;
}

void expectSameEntities(const BlockRecord& a, const BlockRecord& b, Release r) {
  std::vector<const Entity*> kept;
  for (const auto& e : a.entities)
    if (!leftOut(*e, r)) kept.push_back(e.get());
  ASSERT_EQ(kept.size(), b.entities.size()) << a.name;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // R13 has no lightweight polylines: they come back as polylines.
    if (r == Release::R13 && kept[i]->kind() == EntityKind::LwPolyline) {
      EXPECT_EQ(b.entities[i]->kind(), EntityKind::Polyline2d);
      continue;
    }
    auto pa = kittest::printOf(*kept[i]), pb = kittest::printOf(*b.entities[i]);
    // Names longer than the release holds are cut.
    if (pa.texts[1].size() > maxNameLength(r)) pa.texts[1].resize(maxNameLength(r));
    EXPECT_EQ(pa.texts, pb.texts) << a.name << " entity " << i;
    ASSERT_EQ(pa.nums.size(), pb.nums.size()) << a.name << " entity " << i << " " << pa.texts[0];
    for (std::size_t k = 0; k < pa.nums.size(); ++k)
      EXPECT_EQ(pa.nums[k], pb.nums[k]) << a.name << " entity " << i << " " << pa.texts[0] << " value " << k;
    EXPECT_EQ(kept[i]->handle, b.entities[i]->handle) << a.name << " entity " << i;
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
  bool leaderNoted = false;
  for (const auto& n : ws.notes) leaderNoted = leaderNoted || n.find("LEADER left out") != std::string::npos;
  EXPECT_TRUE(leaderNoted);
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

INSTANTIATE_TEST_SUITE_P(Releases, DwgRoundTrip,
                         ::testing::Values(Release::R2013, Release::R2010, Release::R2007, Release::R2004, Release::R2000,
                                           Release::R14, Release::R13),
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
  auto db = kitdemo::makeDemo();
  for (Release r : {Release::R2000, Release::R14}) {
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
