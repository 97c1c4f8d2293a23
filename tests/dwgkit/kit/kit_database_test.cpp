// The drawing database: standard contents, records and entities added
// through its operations, ids, kinds, and the audit with its sinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"

namespace {

using namespace kit;

// Keeps what an audit reports as text, so a test can count the findings and print them when a
// count is off. The totals numErrors and numFixes are read from the base class.
class RecordingAudit : public AuditInfo {
 public:
  void reportError(const std::string& name, const std::string& value, const std::string&,
                   const std::string& fix) override {
    // The third argument is left out, so an entry reads name=value->fix.
    errors.push_back(name + "=" + value + "->" + fix);
  }
  void reportInfo(const std::string& text) override { infos.push_back(text); }
  std::vector<std::string> errors, infos;
};

// The flag of createDatabase chooses between metric and imperial defaults. It shows in
// $MEASUREMENT, 1 or 0, and in the text height of the Standard dimension style, 2.5 or 0.18.
TEST(KitDatabase, NewDrawingHasTheStandardContents) {
  auto db = createDatabase(true);
  // The lower-case bylayer checks that the lookup ignores case; the audit writes the same name as
  // BYLAYER.
  for (const char* lt : {"BYBLOCK", "bylayer", "Continuous"}) EXPECT_NE(db->linetypes().find(lt), nullptr) << lt;
  EXPECT_NE(db->layers().find("0"), nullptr);
  EXPECT_NE(db->textStyles().find("STANDARD"), nullptr);
  EXPECT_NE(db->appIds().find("ACAD"), nullptr);
  ASSERT_NE(db->modelSpace(), nullptr);
  ASSERT_NE(db->paperSpace(), nullptr);
  EXPECT_NE(db->layoutOf(*db->modelSpace()), nullptr);
  EXPECT_NE(db->namedDictionary("ACAD_GROUP"), nullptr);
  EXPECT_EQ(db->header().getInt("$MEASUREMENT"), 1);
  EXPECT_EQ(db->header().getInt("$TILEMODE"), 1);
  EXPECT_EQ(db->dimStyles().find("Standard")->get(DimVar::Dimtxt), 2.5);
  auto imperial = createDatabase(false);
  EXPECT_EQ(imperial->header().getInt("$MEASUREMENT"), 0);
  EXPECT_EQ(imperial->dimStyles().find("Standard")->get(DimVar::Dimtxt), 0.18);
}

// The operations that add things answer with a null id when they refuse. The refusals tried here
// are a name already taken, an empty name, a null owner, a null entity and a vertex with no open
// polyline.
TEST(KitDatabase, AddsRecordsAndEntitiesWithIds) {
  auto db = createDatabase();
  auto layer = std::make_unique<LayerRecord>();
  layer->name = "Walls";
  ObjectId id = db->addLayer(std::move(layer));
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(db->openAs<LayerRecord>(id)->name, "Walls");
  auto same = std::make_unique<LayerRecord>();
  same->name = "WALLS";
  // WALLS clashes with the Walls added above, because names that differ only in case count as the
  // same.
  EXPECT_TRUE(db->addLayer(std::move(same)).isNull());
  EXPECT_TRUE(db->addLayer(std::make_unique<LayerRecord>()).isNull());  // no name

  ObjectId lineId = db->appendEntity(db->modelSpace()->id(), std::make_unique<Line>());
  ASSERT_FALSE(lineId.isNull());
  // The owner field holds the handle of the block record, not its ObjectId.
  EXPECT_EQ(db->open(lineId)->owner, db->modelSpace()->handle);
  EXPECT_TRUE(db->appendEntity(ObjectId{}, std::make_unique<Line>()).isNull());
  EXPECT_TRUE(db->appendEntity(db->modelSpace(), nullptr).isNull());

  // Vertices after a polyline join it; the sequence end closes it.
  db->appendEntity(db->modelSpace(), std::make_unique<Polyline>());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(db->appendEntity(db->modelSpace(), std::make_unique<Vertex>()).isNull());
  EXPECT_FALSE(db->appendEntity(db->modelSpace(), std::make_unique<SequenceEnd>()).isNull());
  // With the sequence closed there is no polyline left to take the vertex, so it is refused and
  // does not become an entity of its own.
  EXPECT_TRUE(db->appendEntity(db->modelSpace(), std::make_unique<Vertex>()).isNull());
  // The two are the line and the polyline; the three vertices and the sequence end do not count as
  // entries of the block.
  ASSERT_EQ(db->modelSpace()->entities.size(), 2u);
  auto& pl = static_cast<Polyline&>(*db->modelSpace()->entities[1]);
  EXPECT_EQ(pl.vertices.size(), 3u);
  // A vertex belongs to its polyline, yet ownerBlock answers with the block that holds the
  // polyline.
  EXPECT_EQ(db->ownerBlock(*pl.vertices[0]), db->modelSpace());

  // Entities in paper space carry the paper-space flag.
  db->appendEntity(db->paperSpace(), std::make_unique<Circle>());
  EXPECT_TRUE(db->paperSpace()->entities[0]->paperSpace);
}

// The relation runs one way: an attribute definition counts as a text, but a text is not an
// attribute definition.
TEST(KitDatabase, KindsAnswerForTheirParents) {
  AttributeDefinition ad;
  EXPECT_TRUE(ad.isKindOf(EntityKind::Text));
  EXPECT_FALSE(Text().isKindOf(EntityKind::AttributeDefinition));
  for (int t = 0; t <= 6; ++t) EXPECT_TRUE(Dimension(t).isKindOf(EntityKind::Dimension)) << t;
  EXPECT_EQ(Dimension(4).kind(), EntityKind::RadialDimension);
  // A type outside 0 to 6 falls back to the rotated dimension.
  EXPECT_EQ(Dimension(9).kind(), EntityKind::RotatedDimension);
  Polyline pl;
  // The kind of a polyline follows its flags, so it can change after construction.
  pl.setFlags(Polyline::Is3d);
  EXPECT_EQ(pl.kind(), EntityKind::Polyline3d);
  EXPECT_EQ(GenericEntity("MLINE").kind(), EntityKind::Mline);
  // A generic entity takes its kind from its name, and a name without a kind of its own gives
  // Other.
  EXPECT_EQ(GenericEntity("ACAD_TABLE").kind(), EntityKind::Other);
  EXPECT_FALSE(Line().isKindOf(EntityKind::Arc));
}

// The first object to claim a handle keeps it. For the second, registerObject returns false and
// has already given the object a fresh handle, so false means renumbered, not left out.
TEST(KitDatabase, DuplicateHandlesOfAFileAreReplaced) {
  Database db;
  Line a, b;
  a.handle = b.handle = 0x2A;
  EXPECT_TRUE(db.registerObject(a));
  EXPECT_FALSE(db.registerObject(b));
  EXPECT_NE(a.handle, b.handle);
  EXPECT_EQ(db.open(ObjectId{0x2A}), &a);
  // The next free handle must stay above the ones handed out, or a later object would clash again.
  EXPECT_GT(db.nextHandle(), b.handle);
}

TEST(KitAudit, CleanDrawingHasNoErrors) {
  auto db = createDatabase();
  db->appendEntity(db->modelSpace(), std::make_unique<Line>());
  RecordingAudit info;
  db->audit(info);
  EXPECT_TRUE(info.errors.empty());
  EXPECT_EQ(info.numErrors, 0);
  // A drawing without errors still produces one line of information.
  ASSERT_EQ(info.infos.size(), 1u);
}

// The ten findings are three on the line (layer, linetype, colour), one on the insert of NOBLOCK,
// one on LOOP, two on P and Q, two on the dimension (its style and its lacking block) and one on
// the leader. Each is also fixed, so both totals are 10.
TEST(KitAudit, RepairsAndReportsEachFinding) {
  auto db = createDatabase();
  auto* ms = db->modelSpace();
  auto line = std::make_unique<Line>();
  line->layer = "MISSING";
  line->linetype = "NOSUCH";
  // Colour indexes run from 0 to 256, so 300 is out of range.
  line->color = 300;
  db->appendEntity(ms, std::move(line));
  auto ref = std::make_unique<BlockReference>();
  ref->block = "NOBLOCK";
  db->appendEntity(ms, std::move(ref));
  // A block holding a reference to itself.
  auto b = std::make_unique<BlockRecord>();
  b->name = "LOOP";
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards while the
  // record lives on in the database.
  BlockRecord* loop = b.get();
  db->addBlock(std::move(b));
  auto self = std::make_unique<BlockReference>();
  self->block = "LOOP";
  db->appendEntity(loop, std::move(self));
  // Two blocks that hold references to each other, and one that is fine.
  for (auto [name, target] : {std::pair{"P", "Q"}, {"Q", "P"}, {"R", "DOOR"}, {"DOOR", ""}}) {
    // P refers to Q before Q has been added. References are held by name, so the order in which
    // blocks are added does not matter until the audit looks them up.
    auto blk = std::make_unique<BlockRecord>();
    blk->name = name;
    BlockRecord* raw = blk.get();
    db->addBlock(std::move(blk));
    // DOOR has an empty target and gets no reference, which ends the chain from R without a cycle.
    if (*target) {
      auto r = std::make_unique<BlockReference>();
      r->block = target;
      db->appendEntity(raw, std::move(r));
    }
  }
  auto dim = std::make_unique<Dimension>(0);
  dim->style = "NOSTYLE";
  db->appendEntity(ms, std::move(dim));
  auto leader = std::make_unique<Leader>();
  // One vertex makes no line, so the audit erases the leader.
  leader->vertices = {{0, 0, 0}};
  db->appendEntity(ms, std::move(leader));

  RecordingAudit info;
  db->audit(info);
  EXPECT_EQ(info.numErrors, 10) << ::testing::PrintToString(info.errors);
  EXPECT_EQ(info.numFixes, 10);
  // Both halves of the cycle are erased, not just the one that closes it, and each counts as a
  // finding.
  EXPECT_TRUE(db->blocks().find("P")->entities[0]->erased);
  EXPECT_TRUE(db->blocks().find("Q")->entities[0]->erased);
  EXPECT_FALSE(db->blocks().find("R")->entities[0]->erased);
  // A missing layer is repaired by adding it, whereas a missing linetype or a bad colour is reset
  // to by-layer on the entity.
  EXPECT_NE(db->layers().find("MISSING"), nullptr);
  auto& l = static_cast<Line&>(*ms->entities[0]);
  EXPECT_EQ(l.linetype, "BYLAYER");
  EXPECT_EQ(l.color, kColorByLayer);
  // Erasing sets a flag and leaves the entity in the list, so the indexes used here still match
  // the order of appending.
  EXPECT_TRUE(ms->entities[1]->erased);
  EXPECT_TRUE(loop->entities[0]->erased);
  auto& d = static_cast<Dimension&>(*ms->entities[2]);
  EXPECT_EQ(d.style, "Standard");
  // The dimension was given no block, so the audit has to supply one and store its name.
  ASSERT_NE(db->blocks().find(d.block), nullptr);
  EXPECT_TRUE(ms->entities[3]->erased);

  // Written, the erased entities are gone and the file reads again.
  std::string out;
  ASSERT_TRUE(writeData(*db, FileType::Dxf, Release::R2000, out).ok);
  std::unique_ptr<Database> back;
  ASSERT_TRUE(readData(out, back).ok);
  // Of the four entities appended to model space, the line and the dimension remain.
  EXPECT_EQ(back->modelSpace()->entities.size(), 2u);

  // A second audit finds nothing more.
  RecordingAudit again;
  // This also shows that entities already erased are not reported again.
  db->audit(again);
  EXPECT_EQ(again.numErrors, 0) << ::testing::PrintToString(again.errors);
}

TEST(KitAudit, WithoutFixingOnlyReports) {
  auto db = createDatabase();
  auto line = std::make_unique<Line>();
  line->layer = "MISSING";
  db->appendEntity(db->modelSpace(), std::move(line));
  RecordingAudit info;
  // The flag must be set before the audit runs. The finding is then still counted, but no layer is
  // added and the fix count stays at 0.
  info.fixErrors = false;
  db->audit(info);
  EXPECT_EQ(info.numErrors, 1);
  EXPECT_EQ(info.numFixes, 0);
  EXPECT_EQ(db->layers().find("MISSING"), nullptr);
}

// A module loads only once it is registered and while the kit is started, so the same call fails,
// succeeds and fails again in the course of this test.
TEST(KitServices, ModulesAndCodecs) {
  ASSERT_TRUE(startUp().ok);
  EXPECT_TRUE(isStarted());
  EXPECT_FALSE(loadModule("RecomputeDimBlock"));
  registerModule("ModelerGeometry");
  registerModule("RecomputeDimBlock");
  EXPECT_TRUE(loadModule("RecomputeDimBlock"));
  auto db = createDatabase();
  std::string out;
  // The DWG codec is built in: 2000 is written, R12 refused with a message.
  EXPECT_TRUE(writeData(*db, FileType::Dwg, Release::R2000, out).ok);
  // A DWG file opens with its version text, and AC1015 stands for release 2000.
  EXPECT_EQ(out.substr(0, 6), "AC1015");
  Status st = writeData(*db, FileType::Dwg, Release::R12, out);
  EXPECT_FALSE(st.ok);
  EXPECT_NE(st.message.find("DWG"), std::string::npos);
  // An unknown release is refused for DXF as well, so the caller has to settle on one first.
  EXPECT_FALSE(writeData(*db, FileType::Dxf, Release::Unknown, out).ok);
  shutDown();
  EXPECT_FALSE(isStarted());
  EXPECT_FALSE(loadModule("RecomputeDimBlock"));
}

}  // namespace

namespace {

TEST(KitDatabase, DefaultsAndCurrentDimensionStyle) {
  using namespace kit;
  auto db = createDatabase();
  db->header().setText("$CLAYER", "WALLS");
  db->header().setInt("$CECOLOR", 3);
  Line l;
  l.color = 7;
  // The header values replace what the entity already had: colour 7 becomes 3.
  db->applyDefaults(l);
  EXPECT_EQ(l.layer, "WALLS");
  EXPECT_EQ(l.color, 3);
  DimStyleRecord ds;
  ds.name = "BX_DIST";
  ds.set(DimVar::Dimtxt, 5.0);
  ds.set(DimVar::Dimtad, 1);
  // Making a style current also copies its values into the header variables of the same names, so
  // Dimtxt arrives as $DIMTXT.
  db->setCurrentDimStyle(ds);
  EXPECT_EQ(db->header().getText("$DIMSTYLE"), "BX_DIST");
  EXPECT_EQ(db->header().getReal("$DIMTXT"), 5.0);
  EXPECT_EQ(db->header().getInt("$DIMTAD"), 1);
}

}  // namespace

namespace {

// The four points come as top left, top right, bottom left, bottom right. The width is estimated
// from the character count: 4 characters at height 2.0 give 8.0.
TEST(KitDatabase, TextBoxFollowsAlignmentAndRotation) {
  kit::Text t;
  t.text = "ABCD";
  t.height = 2.0;
  t.position = {10, 20, 0};
  auto box = t.boundingPoints();
  EXPECT_DOUBLE_EQ(box[1].x - box[0].x, 8.0);
  EXPECT_EQ(box[2], (kit::Vec3{10, 20, 0}));
  EXPECT_DOUBLE_EQ(box[0].y, 22.0);
  // Mode 2 aligns to the right, and the box then hangs from the alignment point instead of the
  // position: 30 - 8 = 22 on the left.
  t.horizontalMode = 2;
  t.alignment = {30, 20, 0};
  box = t.boundingPoints();
  EXPECT_DOUBLE_EQ(box[3].x, 30.0);
  EXPECT_DOUBLE_EQ(box[2].x, 22.0);
  t.horizontalMode = 0;
  // After a quarter turn the baseline runs up the y axis, so the width of 8 appears in y. The
  // cosine is not exactly zero, hence the tolerance.
  t.rotation = kit::kPi / 2;
  box = t.boundingPoints();
  EXPECT_NEAR(box[3].y - box[2].y, 8.0, 1e-12);
  EXPECT_NEAR(box[1].x - box[0].x, 0.0, 1e-12);
}

}  // namespace

namespace {

TEST(KitRelease, VersionTextsAndCodes) {
  using kit::Release;
  struct Case {
    const char* acadver;
    Release release;
  };
  // Version texts between or beyond the known ones still get a release: AC1040 reads as R2018 and
  // AC1001 as R2_5. A trailing space is ignored, and a text without the AC prefix is unknown.
  for (const Case& c : {Case{"AC1009", Release::R12}, Case{"AC1015", Release::R2000}, Case{"AC1032 ", Release::R2018},
                        Case{"AC1001", Release::R2_5}, Case{"AC1.50", Release::R2_5}, Case{"AC1013", Release::R14},
                        Case{"AC1040", Release::R2018}, Case{"R12", Release::Unknown}})
    EXPECT_EQ(kit::releaseFromAcadVersion(c.acadver), c.release) << c.acadver;
  // The codes of the -acad option's table.
  EXPECT_EQ(kit::releaseFromCode(9), Release::R2_5);
  EXPECT_EQ(kit::releaseFromCode(16), Release::R12);
  EXPECT_EQ(kit::releaseFromCode(31), Release::R2013);
  // Numeric codes are matched exactly, so 17 does not fall back to its neighbour 16.
  EXPECT_EQ(kit::releaseFromCode(17), Release::Unknown);
  EXPECT_EQ(kit::acadVersion(Release::R10), "AC1006");
}

}  // namespace
