/*
 * Keeps one drawing, its current block, the write modes and the name counters in a single state
 * that the builders reach through database() and currentBlock(). newDrawing has to run first:
 * until then the database is null, and the functions that need it return early or report failure.
 * Builders append to whichever block is current, so a caller that fills another block swaps it in
 * with setCurrentBlock and puts the returned id back afterwards. saveFile ends the path: it audits
 * the drawing, renders it to bytes in memory and only then opens the target file.
 */
#include "dwgkit/dwg_out.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "driver/output_files.h"
#include "driver/stt_hooks.h"
#include "dwgkit/audit_info.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_msg.h"
#include "driver/qim_string.h"
#include "igesmodel/igs_strc.h"
#include "kit/database.h"
#include "kit/kit.h"

namespace DwgOut {
namespace {

// The writer's state, from newDrawing to the end of the process.
struct Writer {
  // Null until newDrawing, which replaces the whole database; pointers into the earlier drawing
  // are invalid from then on.
  std::unique_ptr<kit::Database> db;
  kit::ObjectId current;
  short ellipse = 0, spline = 0, dimension = 0, leader = 0, hatch = 0;
  int hatchBlocks = 0, dimBlocks = 0, blocks = 0;
};

// The function-local static is built on the first call, so the state is ready whatever the order
// of static initialisation.
Writer& writer() {
  static Writer w;
  return w;
}

// Mode values as given for 1 and 2, else the automatic one: the substitute
// below the release code `below`, the entity from it on.
short modeFor(short mode, int below) {
  // Any other value, 0 included, goes to the release test: with below = 19, release code 10 gives
  // 1 and 21 gives 0. The result is stored, so a release chosen later changes nothing until a
  // setter runs again.
  if (mode == 1 || mode == 2) return mode;
  return DwgBase::outputVersion() < below ? 1 : 0;
}

bool startsAnonymous(const std::string& name) {
  if (name.size() < 2 || name[0] != '*') return false;
  // Setting bit 0x20 folds ASCII capitals to small letters, so "*X1" and "*D1" count as anonymous
  // too.
  const char c = static_cast<char>(name[1] | 0x20);
  return c == 'x' || c == 'd';
}

}  // namespace

void newDrawing() {
  Writer& w = writer();
  w.hatchBlocks = w.dimBlocks = w.blocks = 0;
  resetHatch();
  // Reads the release from DwgBase, so the release must be set before a new drawing is begun.
  resetModes();
  w.db = dwgServices().createDatabase();
  w.db->addAppId("ODA");
  w.current = w.db->modelSpace() ? w.db->modelSpace()->id() : kit::ObjectId{};
  installOutput();
}

kit::Database* database() { return writer().db.get(); }

void resetModes() {
  setEllipseMode(0);
  setSplineMode(0);
  setDimensionMode(0);
  setLeaderMode(0);
  setHatchMode(0);
}

// Release codes: 10 R2.6, 19 R13, 21 R14.
void setEllipseMode(short mode) { writer().ellipse = modeFor(mode, 19); }
void setSplineMode(short mode) { writer().spline = modeFor(mode, 19); }
void setDimensionMode(short mode) { writer().dimension = modeFor(mode, 10); }
void setLeaderMode(short mode) { writer().leader = modeFor(mode, 19); }
// The threshold is higher than for the others: at code 19 hatches are still substituted, while
// ellipses, splines and leaders are already entities.
void setHatchMode(short mode) { writer().hatch = modeFor(mode, 21); }
short ellipseMode() { return writer().ellipse; }
short splineMode() { return writer().spline; }
short dimensionMode() { return writer().dimension; }
short leaderMode() { return writer().leader; }
short hatchMode() { return writer().hatch; }

kit::ObjectId setCurrentBlock(kit::ObjectId block) {
  const kit::ObjectId before = writer().current;
  writer().current = block;
  return before;
}

kit::ObjectId currentBlock() { return writer().current; }

void activateModelSpace(double, double, double, double) {
  if (kit::Database* db = database()) db->header().setInt("$TILEMODE", 1);
}

kit::ObjectId createBlock(const char* name, kit::ObjectId* out) {
  kit::Database* db = database();
  if (!db) return {};
  std::string text = name ? name : "";
  const bool anonymous = startsAnonymous(text);
  if (!anonymous) {
    qimString corrected(text.c_str());
    DwgGraphAttr::correctName(corrected);
    text = corrected.isEmpty() ? "" : corrected.c_str();
    // The number keeps names apart that correction or cutting has made equal. For releases up to
    // R14 a corrected name of 40 characters with the suffix "_12" is cut to 28, which gives 31 in
    // all. Anonymous names use up no number.
    const std::string suffix = "_" + std::to_string(nextBlockNumber());
    // Releases up to R14 take names of at most 31 characters.
    if (DwgBase::outputVersion() <= 21 && text.size() + suffix.size() > 31) text.resize(31 - suffix.size());
    text += suffix;
  }
  auto rec = std::make_unique<kit::BlockRecord>();
  rec->name = text;
  if (anonymous) rec->flags |= kit::BlockRecord::Anonymous;
  const kit::ObjectId id = db->addBlock(std::move(rec));
  if (out) *out = id;
  return id;
}

int beginBlock(int, int) { return 0; }
int endBlock(int, int) { return 0; }

int createInsert(IGES_SBFG& ref) {
  kit::Database* db = database();
  if (!db) return -1;
  auto* block = db->openAs<kit::BlockRecord>(kit::ObjectId{ref.kit_id});
  auto e = std::make_unique<kit::BlockReference>();
  kit::BlockReference& r = *e;
  // The database owns the entity after this call; r refers to the entity itself and stays usable
  // after the move, but only when the append succeeded.
  if (db->appendEntity(writer().current, std::move(e)).isNull()) return -1;
  applyAttributes(&ref.attr, *db, r);
  // When kit_id leads to no block record, the reference is still written, without a block name.
  if (block) r.block = block->name;
  r.position = kit::Vec3(ref.pnkt.x, ref.pnkt.y, ref.pnkt.z);
  r.scale = kit::Vec3(ref.scale, ref.scale, 1.0);
  r.rotation = ref.rotation;
  // A rotation of 30 degrees becomes 330 for kind 1 and 150 for kind 2. The angle is not reduced:
  // 0 becomes a full turn for kind 1.
  if (ref.int1 == 1) {
    r.scale.y = -r.scale.y;
    r.rotation = DwgBase::kTwoPi - ref.rotation;
  } else if (ref.int1 == 2) {
    r.scale.x = -r.scale.x;
    r.rotation = kit::kPi - ref.rotation;
  }
  return 0;
}

int nextHatchBlockNumber() { return writer().hatchBlocks++; }
int nextDimBlockNumber() { return writer().dimBlocks++; }
int nextBlockNumber() { return writer().blocks++; }

int applyAttributes(VELM_ATTR* attr, kit::Database& db, kit::Entity& entity) {
  return dwgGraphAttr().SetAttributes(attr, db, entity, 1, 0);
}

void enableHatchLayer() {
  kit::Database* db = database();
  if (!db) return;
  VELM_ATTR none;
  const qimString& name = dwgGraphAttr().GetLineStyleLayer(&none, 5);
  if (name.isEmpty()) return;
  if (kit::LayerRecord* layer = db->layers().find(name.c_str())) {
    layer->off = false;
    // Clears just these two bits; other flags of the layer stay as they are.
    layer->flags &= ~(kit::LayerRecord::Frozen | kit::LayerRecord::Locked);
  }
}

int saveFile(const char* path) {
  const std::string target = path ? path : "";
  dwgMsg("DwgOut::saveFile_1", "Writing file ") << target;
  dwgMsgFlush(kMsgNote, kNumSave);
  kit::Database* db = database();
  kit::Status st;
  if (!db) {
    st = kit::Status::failure("no drawing");
  } else {
    AuditInfo audit;
    db->audit(audit);
    const auto type = DwgBase::outputType() == 0 ? kit::FileType::Dwg : kit::FileType::Dxf;
    // The drawing is rendered to memory first, so a failure of the kit leaves the target file
    // unopened.
    std::string bytes;
    st = kit::writeData(*db, type, DwgBase::outputRelease(), bytes);
    // A failure takes back only what this run wrote: a directory, a device
    // or a file that was there before stays as it was.
    if (st) {
      OutputFile out;
      if (!out.open(target, "wb"))
        st = kit::Status::failure(std::string("cannot create: ") + std::strerror(errno));
      else if (std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) != bytes.size() || !out.commit())
        st = kit::Status::failure(std::string("cannot write: ") + std::strerror(errno));
    }
    // Tested again because opening or writing the file may have turned the status into a failure;
    // the notes are reported only for a file that was written.
    if (st) {
      // Each kind the release lacks was converted: one warning per kind.
      for (const std::string& note : st.notes) {
        dwgMsg("DwgOut::saveFile_4", "Converted for the release: ") << note;
        dwgMsgFlush(kMsgWarning, kNumSave);
      }
      dwgMsg("DwgOut::saveFile_2", "Writing file finished");
      dwgMsgMore();
    }
  }
  if (st) return 0;
  dwgMsg("DwgOut::saveFile_3", "The drawing could not be written: ") << st.message << " (" << target << ")";
  dwgMsgFlush(kMsgError, kNumSave);
  return -1;
}

}  // namespace DwgOut

// Only sets the hook pointers; newDrawing must still run before a save through them has a drawing
// to write.
void dwg002_verbinde_schreiber() {
  STT_HOOKS.dwg_save_file = DwgOut::saveFile;
  STT_HOOKS.dwg_enable_hatch_layer = DwgOut::enableHatchLayer;
}
