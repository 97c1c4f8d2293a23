/*
 * Answers whether a position, a length or a level was met before, so that the earlier number can
 * be used again. Positions go to a PositionIndex until one arrives that it cannot take; the plain
 * tree is then built from it and answers until leeren starts a new index. Lengths sit in hash
 * slots that are remade when ALLG_SYST_EPSL changes, and their insert writes the new variable
 * itself. Levels are collected first; output writes their table afterwards, and output_aktiv
 * refers to the LY0 defined there.
 */
#include "qxl/ses_baum.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/zti_assign.h"
#include "igesio/dxf_tables.h"
#include "igesio/pov_resolve.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"

// Shared by all point trees, so constructing one sets it to 0 for the others too. An index keeps
// the tolerance it was built with, and index_takes compares the two.
double pkt_baum::toleranz = 0.0;

pkt_baum::pkt_baum() : index_(std::make_unique<PositionIndex>(0.0)) { toleranz = 0.0; }

// A tree that had gone over to the plain form answers from an index again after this.
void pkt_baum::leeren() {
  index_ = std::make_unique<PositionIndex>(toleranz);
  knot_.clear();
}

// The largest n is remembered in room_, because build_tree may need the room long after this call.
void pkt_baum::vorhalten(std::size_t n) {
  // The index's positions grow in pieces that never move; its hash slots
  // and the plain tree take their room at once.
  room_ = std::max(room_, n);
  try {
    if (index_)
      index_->reserve(n);
    else if (n > knot_.capacity())
      knot_.reserve(n);
  } catch (const std::exception&) {
    // Without the room the tree grows as it goes.
  }
}

int pkt_baum::set_toleranz(double t) {
  if (toleranz != 0.0) return 0;
  // One position is still allowed: with a single node there is no tree shape that the old
  // tolerance could have influenced.
  if (index_ ? index_->size() > 1 : knot_.size() > 1) return 0;
  toleranz = t;
  if (index_) {
    // At most one position: entered anew under the tolerance.
    auto neu = std::make_unique<PositionIndex>(t);
    bool ok = true;
    // The index checks positions against its tolerance, so the one held may not be acceptable
    // under t; the plain tree then takes it over. A tree that is already plain needs no such step,
    // as its walks read toleranz afresh.
    index_->each([&](double x, double y, std::int32_t w, std::int32_t e) {
      ok = ok && PositionIndex::can_take(x, y, t);
      if (ok) neu->answer(x, y, w, e, true);
    });
    if (ok)
      index_ = std::move(neu);
    else
      build_tree();
  }
  return 1;
}

namespace {
// Direction from a node: -1 left, 1 right, 0 the same position and world.
template <class K>
int richtung(const K& k, double x, double y, long world, double t) {
  // x decides first, then y, then world, and a difference of up to t counts as equal. With t = 0.1
  // and k.x = 5, x = 5.2 goes right, while 5.05 leaves the decision to y. A NaN coordinate fails
  // both comparisons and counts as equal.
  if (x > k.x + t) return 1;
  if (x < k.x - t) return -1;
  if (y > k.y + t) return 1;
  if (y < k.y - t) return -1;
  if (world > k.world) return 1;
  if (world < k.world) return -1;
  return 0;
}

// A node whose world or element number is 0 is free.
inline bool frei(long world, long elem) { return elem == 0 || world == 0; }

inline bool fits32(long v) { return v == static_cast<std::int32_t>(v); }
}  // namespace

// Needs a live index_. A tolerance changed since the index was built makes it refuse every
// position.
bool pkt_baum::index_takes(double x, double y, long world, long elem) const {
  return toleranz == index_->tolerance() && fits32(world) && fits32(elem) && index_->takes(x, y);
}

void pkt_baum::build_tree() {
  knot_.clear();
  try {
    knot_.reserve(std::max(room_, index_->size() + 16));
  } catch (const std::exception&) {
    // The tree grows as it goes.
  }
  // The positions are entered under the index's own tolerance, not the current one, so that the
  // tree gets the shape it had when they arrived. The index goes last, since it supplies both.
  const double t = index_->tolerance();
  index_->each([&](double x, double y, std::int32_t w, std::int32_t e) { tree_insert(x, y, w, e, t); });
  index_.reset();
}

long pkt_baum::insert(double x, double y, long world, long elem) {
  if (index_) {
    // A free entry (world or elem 0) must become a node that a later insertion can take over,
    // which only the plain tree can represent.
    if (!frei(world, elem) && index_takes(x, y, world, elem))
      return index_->answer(x, y, static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem), true);
    build_tree();
  }
  return tree_insert(x, y, world, elem, toleranz);
}

long pkt_baum::tree_insert(double x, double y, long world, long elem, double t) {
  const Knot neu{x, y, static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem), {-1, -1}};
  if (knot_.empty()) {
    knot_.push_back(neu);
    return 0;
  }
  std::size_t i = 0;
  for (;;) {
    Knot& k = knot_[i];
    // A free node is always a leaf: the first insertion to reach it fills it here instead of
    // descending.
    if (frei(k.world, k.elem)) {
      k.x = neu.x, k.y = neu.y, k.world = neu.world, k.elem = neu.elem;
      return 0;
    }
    const int r = richtung(k, x, y, world, t);
    // The earlier entry wins; the new element number is not stored.
    if (r == 0) return k.elem;
    const int d = r > 0 ? 1 : 0;
    if (k.sohn[d] < 0) {
      knot_.push_back(neu);
      // push_back may have moved the nodes, so k is no longer valid and the parent is reached
      // through its index.
      knot_[i].sohn[d] = static_cast<std::int32_t>(knot_.size() - 1);
      return 0;
    }
    i = static_cast<std::size_t>(k.sohn[d]);
  }
}

long pkt_baum::find(double x, double y, long world) {
  if (index_) {
    // The 1 stands for any valid element number, as a search has none. Even a search can switch to
    // the plain tree, though it enters no position.
    if (index_takes(x, y, world, 1))
      return index_->answer(x, y, static_cast<std::int32_t>(world), 0, false);
    build_tree();
  }
  const double t = toleranz;
  std::int32_t i = knot_.empty() ? -1 : 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    // Nothing hangs below a free node, so the search can end here.
    if (frei(k.world, k.elem)) return 0;
    const int r = richtung(k, x, y, world, t);
    if (r == 0) return k.elem;
    i = k.sohn[r > 0 ? 1 : 0];
  }
  return 0;
}

// ---------------------------------------------------------------- lengths

len_baum::len_baum() : knot_(1) {}

namespace {
constexpr std::size_t ERSTE_LAENGEN_SLOTS = 256;
// Magnitudes beyond this many strips are not put into slots.
const double GROESSTER_STREIFEN = std::ldexp(1.0, 60);
// Mixes the bits so that neighbouring strips scatter over the slots. The mask works only because
// the slot count is a power of two: 256, then doubled.
inline std::size_t slot_of(std::int64_t s, std::size_t mask) {
  std::uint64_t k = static_cast<std::uint64_t>(s);
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return static_cast<std::size_t>(k) & mask;
}
}  // namespace

// With e = 0.001 a strip is 0.004 wide, so 0.011 gives 2.75 and lies in strip 2. Callers keep the
// product below the limit first, since the cast is undefined for values outside the integer range.
std::int64_t len_baum::strip(double m) const { return static_cast<std::int64_t>(std::floor(m * per_strip_)); }

void len_baum::place(std::int32_t i) {
  // Written as a negated comparison so that NaN goes to far_ as well.
  if (!(knot_[static_cast<std::size_t>(i)].value * per_strip_ < GROESSTER_STREIFEN)) {
    far_.push_back(i);  // beyond the strips
    return;
  }
  // At most half the slots are taken, so each probe loop is sure to meet a free one. With 256
  // slots, a node arriving when 128 strips are taken doubles them to 512.
  if ((strips_ + 1) * 2 > slots_.size()) {
    // Twice the slots, every strip placed anew.
    slots_.assign(std::max(ERSTE_LAENGEN_SLOTS, 2 * slots_.size()), -1);
    strips_ = 0;
    far_.clear();
    // Nodes must be placed in index order, as all those before i are entered again here. These
    // calls cannot grow the table again, because their strips fill at most a quarter of it.
    for (std::int32_t j = 0; j < i; ++j) place(j);
  }
  const std::int64_t s = strip(knot_[static_cast<std::size_t>(i)].value);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t h = slot_of(s, mask);; h = (h + 1) & mask) {
    std::int32_t& slot = slots_[h];
    if (slot < 0) ++strips_;
    // A slot stores only a node, so its strip is computed from that node's value. The new node
    // goes to the head of the chain, and the -1 of a free slot ends it.
    if (slot < 0 || strip(knot_[static_cast<std::size_t>(slot)].value) == s) {
      knot_[static_cast<std::size_t>(i)].next = slot;
      slot = i;
      return;
    }
  }
}

// Slots made anew for the tolerance e (strips 4 e wide). Without a
// tolerance no two magnitudes meet and no slots are needed; where a
// magnitude lies beyond the strips the nodes are read in turn.
void len_baum::regroup(double e) {
  slots_e_ = e;
  made_ = true;
  slots_.clear();
  strips_ = 0;
  for (Knot& k : knot_) k.next = -1;
  far_.clear();
  per_strip_ = e > 0.0 ? 1.0 / (4.0 * e) : 0.0;
  // A tiny e overflows the quotient: 1e-310 would give 2.5e309, which is infinite. The -1 then
  // makes earliest read the nodes one by one.
  if (per_strip_ > 0.0 && !std::isfinite(per_strip_)) per_strip_ = -1.0;
  if (per_strip_ > 0.0)
    for (std::size_t i = 0; i < knot_.size(); ++i) place(static_cast<std::int32_t>(i));
}

std::int32_t len_baum::earliest(double m, double e) {
  std::int32_t best = -1;
  auto see = [&](std::int32_t i) {
    // The lowest index is the earliest entry. Chains run from newest to oldest, so a first match
    // is not enough and all candidates must be seen.
    if (std::fabs(m - knot_[static_cast<std::size_t>(i)].value) < e && (best < 0 || i < best)) best = i;
  };
  if (per_strip_ == 0.0) return -1;  // nothing lies within 0 (or within NaN)
  if (per_strip_ < 0.0) {
    for (std::size_t i = 0; i < knot_.size(); ++i) see(static_cast<std::int32_t>(i));
    return best;
  }
  // Magnitudes beyond the strips lie far from those within half of them.
  if (!(m * per_strip_ < GROESSTER_STREIFEN / 2)) {
    for (const std::int32_t i : far_) see(i);
    // Past the limit neighbouring doubles lie far more than e apart, so only an equal magnitude
    // could match, and that one is in far_ too.
    if (!(m * per_strip_ < GROESSTER_STREIFEN)) return best;
  }
  if (slots_.empty()) return best;
  const std::size_t mask = slots_.size() - 1;
  // Searching 2e to each side, where e would do, leaves room for rounding. For e = 0.001 and m =
  // 0.011 the bounds 0.009 and 0.013 give strips 2 and 3.
  for (std::int64_t s = strip(m - 2 * e), last = strip(m + 2 * e); s <= last; ++s) {
    for (std::size_t h = slot_of(s, mask);; h = (h + 1) & mask) {
      const std::int32_t slot = slots_[h];
      if (slot < 0) break;
      if (strip(knot_[static_cast<std::size_t>(slot)].value) != s) continue;
      for (std::int32_t i = slot; i >= 0; i = knot_[static_cast<std::size_t>(i)].next) see(i);
      break;
    }
  }
  return best;
}

// The number for the sign being written must already be set in k. If the opposite sign has a
// variable, the new one is defined as its inverse.
void len_baum::output(QxlStream& out, const Knot& k, bool plus) {
  if (plus) {
    if (k.minus)
      out << "L" << k.plus << "=length_inverse(L" << k.minus << ")\n";
    else
      out << "L" << k.plus << "=DTCreateLengthAbsolute(" << k.value << ",\"\")\n";
  } else {
    if (k.plus)
      out << "L" << k.minus << "=length_inverse(L" << k.plus << ")\n";
    else
      out << "L" << k.minus << "=DTCreateLengthAbsolute(-" << k.value << ",\"\")\n";
  }
}

// For example, insert(12.5, 7) writes L7 as an absolute length; insert(-12.5, 8) finds the same
// node and writes L8 as the inverse of L7; a further insert(-12.5, 9) writes nothing and returns
// 8. k must not be 0, which marks a sign without a variable.
long len_baum::insert(double v, long k, QxlStream& out) {
  // Zero counts as not positive and uses the minus number.
  const bool plus = v > 0;
  const double m = std::fabs(v);
  const double e = ALLG_SYST_EPSL / 100.0;
  try {
    // Slots for this tolerance (at first, and when it changed since).
    if (!made_ || std::memcmp(&e, &slots_e_, sizeof e) != 0) regroup(e);
    const std::int32_t found = earliest(m, e);
    if (found >= 0) {
      Knot& n = knot_[static_cast<std::size_t>(found)];
      long& slot = plus ? n.plus : n.minus;
      if (slot) return slot;
      slot = k;
      output(out, n, plus);
      return 0;
    }
    knot_.push_back(Knot{m, plus ? k : 0, plus ? 0 : k, -1});
    const auto i = static_cast<std::int32_t>(knot_.size() - 1);
    if (per_strip_ > 0.0) place(i);
    output(out, knot_.back(), plus);
    return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// ---------------------------------------------------------------- levels

z_baum::z_baum(long root_level) : knot_(1) { knot_[0].level = root_level; }

int z_baum::insert(long level) {
  if (level < 0) level = 0;
  std::size_t i = 0;
  try {
    for (;;) {
      Knot& k = knot_[i];
      if (level == k.level) return 1;
      const bool links = level < k.level;
      const std::int32_t next = links ? k.left : k.right;
      if (next < 0) {
        // The new node may move the array, so the link below goes through knot_[i] and not k.
        knot_.push_back(Knot{level, -1, -1});
        (links ? knot_[i].left : knot_[i].right) = static_cast<std::int32_t>(knot_.size() - 1);
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Negative levels are looked up as given, not turned into 0 as in insert.
bool z_baum::contains(long level) const {
  std::int32_t i = 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    if (k.level == level) return true;
    i = level < k.level ? k.left : k.right;
  }
  return false;
}

// In-order walk with its own stack, since ascending input makes the tree as deep as it has nodes.
std::vector<long> z_baum::levels() const {
  std::vector<long> out;
  out.reserve(knot_.size());
  std::vector<std::int32_t> stack;
  std::int32_t i = 0;
  while (i >= 0 || !stack.empty()) {
    while (i >= 0) {
      stack.push_back(i);
      i = knot_[static_cast<std::size_t>(i)].left;
    }
    i = stack.back();
    stack.pop_back();
    out.push_back(knot_[static_cast<std::size_t>(i)].level);
    i = knot_[static_cast<std::size_t>(i)].right;
  }
  return out;
}

namespace {
bool dxf_own() { return (SYST_MODE & MODE_DXF) != 0 && !TOOLKIT_MODE; }
bool dxf_eintrag(long level) { return level >= 0 && level < DXF_LAYER_ANZ && static_cast<std::size_t>(level) < DXF_LAYER_ARRAY.size(); }
}  // namespace

// A negative level gets an underscore in place of its sign, so -3 and 3 stay apart as iges_level_3
// and iges_level3. DXF layers found in the table use their own name.
void z_baum::layer_name(QxlStream& out, long level) {
  if (TOOLKIT_MODE) {
    const char* p = (SYST_MODE & MODE_DXF) ? "dxf_level" : "dwg_level";
    if (level < 0)
      out << p << "_" << -level;
    else
      out << p << level;
  } else if (SYST_MODE & MODE_DXF) {
    if (dxf_eintrag(level))
      out << qxl_text(DXF_LAYER_ARRAY[static_cast<std::size_t>(level)].name);
    else if (level < 0)
      out << "dxf_level_" << -level;
    else
      out << "dxf_level" << level;
  } else {
    if (level < 0)
      out << "iges_level_" << -level;
    else
      out << "iges_level" << level;
  }
}

void z_baum::output(QxlStream& out) const {
  for (long l : levels()) {
    if (IGES_LAYR_ART == 1) {
      if (dxf_own()) {
        if (l == -1) {
          out << "LY_1=DTCreateLayer(\"-1";
        } else {
          out << "LY" << l << "=DTCreateLayer(\"";
          layer_name(out, l);
        }
        short r = 0, g = 0, b = 0;
        // A level without a table entry gets colour 0.
        int c = dxf_eintrag(l) ? zti540_hole_velm_farb_numm(DXF_LAYER_ARRAY[static_cast<std::size_t>(l)].farbe, &r, &g, &b) : 0;
        out << "\", \"inactive\", {" << c << "})\n";
      } else {
        if (l < 0)
          out << "LY_" << -l << "=DTCreateLayer(\"";
        else
          out << "LY" << l << "=DTCreateLayer(\"";
        layer_name(out, l);
        out << "\", \"inactive\",{0})\n";
      }
      glob_active_layer = 0;
    } else if (!SICHT_PROP_VORH) {
      if (l < 0)
        out << "Z_" << -l;
      else
        out << "Z" << l;
      // Level 3 gives Z3 as MZ plus -3 times DZ.
      out << "=DTCreateLengthSum(MZ,DTCreateLengthProd(" << -l << ",DZ,\"\"),\"\")\n";
    }
  }
}

void z_baum::output_aktiv(QxlStream& out) const {
  // LY0 exists only if level 0 was collected, and output must have written it before.
  if (IGES_LAYR_ART == 1 && dxf_own() && contains(0)) out << "edit(LY0,,\"active\",)\n";
}

glob_origin_rec::glob_origin_rec(long e, double px, double py, pkt_baum* tree) : elem(e), x(px), y(py) {
  // The point is the origin of its own world, hence e twice. A position already known keeps its
  // earlier number, and e = 0 would turn the tree to the plain form.
  if (tree) tree->insert(px, py, e, e);
}
