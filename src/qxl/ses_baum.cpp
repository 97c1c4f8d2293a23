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

double pkt_baum::toleranz = 0.0;

pkt_baum::pkt_baum() : knot_(1), buckets_(64) { toleranz = 0.0; }

void pkt_baum::leeren() {
  knot_.assign(1, Knot{});
  index_ = true;
  index_t_ = toleranz;
  entries_.clear();
  groups_ = 0;
  asked_ = looked_ = 0;
  buckets_.assign(64, XBucket{});
}

void pkt_baum::vorhalten(std::size_t n) {
  room_ = std::max(room_, n);
  try {
    if (index_) {
      if (n > entries_.capacity()) entries_.reserve(n);
    } else if (n > knot_.capacity()) {
      knot_.reserve(n);
    }
  } catch (const std::exception&) {
    // Without the room the tables grow as they go.
  }
}

int pkt_baum::set_toleranz(double t) {
  if (toleranz != 0.0) return 0;
  if (index_ ? entries_.size() > 1 : (knot_.size() > 1 || knot_[0].sohn[0] >= 0 || knot_[0].sohn[1] >= 0)) return 0;
  if (index_) {
    bool groupable = true;
    for (const Entry& e : entries_) groupable = groupable && can_group(e.x, e.y, t);
    if (!groupable) build_tree();
  }
  toleranz = t;
  if (index_) {
    // At most one position: grouped anew by the tolerance.
    index_t_ = t;
    regroup();
  }
  return 1;
}

namespace {
// Direction from a node: -1 left, 1 right, 0 the same position and world.
template <class K>
int richtung(const K& k, double x, double y, long world, double t) {
  if (x > k.x + t) return 1;
  if (x < k.x - t) return -1;
  if (y > k.y + t) return 1;
  if (y < k.y - t) return -1;
  if (world > k.world) return 1;
  if (world < k.world) return -1;
  return 0;
}

// The side below a son of x `sx` when its x alone decides it (the first
// two steps of richtung): 0 left, 1 right, -1 undecided (also for NaN).
inline int seite_nach_x(double sx, double x, double t) {
  if (x > sx + t) return 1;
  if (x < sx - t) return 0;
  return -1;
}

// A node whose world or element number is 0 is free.
inline bool frei(long world, long elem) { return elem == 0 || world == 0; }

inline bool fits32(long v) { return v == static_cast<std::int32_t>(v); }

inline std::uint64_t mix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// Positions a check of the index looks at, at most: beyond it the tree is
// built (a strip crowded with positions of one x, as drawings on a grid
// have, would make each check long).
constexpr std::int32_t GRENZE_PRUEFUNG = 64;
// Positions looked at per check on average, at most.
constexpr std::size_t GRENZE_MITTEL = 6;
}  // namespace

// ---------------------------------------------------------------- index

bool pkt_baum::can_group(double x, double y, double t) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (t == 0.0) return true;
  if (!(t > 0.0) || !std::isfinite(t)) return false;
  // Far beyond the tolerance a coordinate's rounding could reach the
  // tolerance: such positions are left to the tree.
  const double limit = std::ldexp(t, 40);
  return std::fabs(x) <= limit && std::fabs(y) <= limit;
}

std::int64_t pkt_baum::strip(double v) const {
  if (index_t_ > 0.0) return static_cast<std::int64_t>(std::floor(v / (16.0 * index_t_)));
  // Without a tolerance only equal x meet: each x is a strip of its own.
  if (v == 0.0) v = 0.0;  // -0 and +0 alike
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return static_cast<std::int64_t>(b);
}

// Calls f for each group whose x lies in [lo, hi] (each once); false as
// soon as f does.
template <class F>
bool pkt_baum::each_group(double lo, double hi, F&& f) const {
  const std::size_t mask = buckets_.size() - 1;
  for (std::int64_t s = strip(lo), last = strip(hi); s <= last; ++s) {
    for (std::size_t i = mix(static_cast<std::uint64_t>(s)) & mask;; i = (i + 1) & mask) {
      const XBucket& b = buckets_[i];
      bool full = true;
      for (const XGroup& g : b.g) {
        if (g.count == 0) {
          full = false;
          continue;
        }
        if (g.x >= lo && g.x <= hi && strip(g.x) == s && !f(g)) return false;
      }
      if (!full) break;
    }
  }
  return true;
}

bool pkt_baum::index_answer(double x, double y, long world, long& found) {
  found = 0;
  const double t = index_t_;
  if (!can_group(x, y, t)) return false;
  // Where positions crowd strips of x (a drawing on a grid) the checks
  // cost more than the walk would: the tree takes over.
  if (++asked_ % 1024 == 0 && looked_ > GRENZE_MITTEL * asked_) return false;
  // Positions of the same world within the tolerance.
  std::int32_t s = -1, candidates = 0, looked = 0;
  bool ok = each_group(x - 2 * t, x + 2 * t, [&](const XGroup& g) {
    if (x > g.x + t || x < g.x - t) return true;  // x decides for all of them
    if ((looked += g.count) > GRENZE_PRUEFUNG) return false;
    for (std::int32_t k = g.first; k >= 0; k = entries_[static_cast<std::size_t>(k)].next)
      if (richtung(entries_[static_cast<std::size_t>(k)], x, y, world, t) == 0) ++candidates, s = k;
    return true;
  });
  looked_ += static_cast<std::size_t>(looked);
  if (!ok || candidates > 1) return false;
  if (candidates == 0) return true;
  // Every position around the two is passed alike, or the walk could part
  // from the one that entered s.
  const Entry& es = entries_[static_cast<std::size_t>(s)];
  looked = 0;
  ok = each_group(std::min(x, es.x) - 2 * t, std::max(x, es.x) + 2 * t, [&](const XGroup& g) {
    if ((looked += g.count) > GRENZE_PRUEFUNG) return false;
    for (std::int32_t k = g.first; k >= 0; k = entries_[static_cast<std::size_t>(k)].next) {
      const Entry& e = entries_[static_cast<std::size_t>(k)];
      if (k != s && richtung(e, x, y, world, t) != richtung(e, es.x, es.y, es.world, t)) return false;
    }
    return true;
  });
  looked_ += static_cast<std::size_t>(looked);
  if (!ok) return false;
  found = es.elem;
  return true;
}

void pkt_baum::put_group(const XGroup& g) {
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = mix(static_cast<std::uint64_t>(strip(g.x))) & mask;; i = (i + 1) & mask)
    for (XGroup& slot : buckets_[i].g)
      if (slot.count == 0) {
        slot = g;
        return;
      }
}

void pkt_baum::grow() {
  std::vector<XBucket, GrsAllocator<XBucket>> old(2 * buckets_.size());
  old.swap(buckets_);
  for (const XBucket& b : old)
    for (const XGroup& g : b.g)
      if (g.count > 0) put_group(g);
}

void pkt_baum::regroup() {
  buckets_.assign(buckets_.size(), XBucket{});
  groups_ = 0;
  std::vector<Entry, GrsAllocator<Entry>> positions;
  positions.swap(entries_);
  for (const Entry& e : positions) index_enter(e.x, e.y, e.world, e.elem);
}

void pkt_baum::index_enter(double x, double y, long world, long elem) {
  const auto n = static_cast<std::int32_t>(entries_.size());
  entries_.push_back(Entry{x, y, static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem), -1, 0});
  const std::size_t mask = buckets_.size() - 1;
  for (std::size_t i = mix(static_cast<std::uint64_t>(strip(x))) & mask;; i = (i + 1) & mask) {
    for (XGroup& g : buckets_[i].g) {
      if (g.count == 0) {
        // A new x: a group of its own, the buckets at most half full.
        if ((groups_ + 1) * 2 > buckets_.size() * 4) {
          grow();
          put_group(XGroup{x, n, 1});
        } else {
          g = XGroup{x, n, 1};
        }
        ++groups_;
        return;
      }
      if (g.x == x) {
        entries_.back().next = g.first;
        g.first = n;
        ++g.count;
        return;
      }
    }
  }
}

void pkt_baum::build_tree() {
  index_ = false;
  std::vector<Entry, GrsAllocator<Entry>> order;
  order.swap(entries_);
  std::vector<XBucket, GrsAllocator<XBucket>>().swap(buckets_);
  groups_ = 0;
  knot_.assign(1, Knot{});
  try {
    knot_.reserve(std::max(room_, order.size() + 16));
  } catch (const std::exception&) {
    // The tree grows as it goes.
  }
  for (const Entry& e : order) tree_insert(e.x, e.y, e.world, e.elem, index_t_);
}

// ---------------------------------------------------------------- tree

long pkt_baum::insert(double x, double y, long world, long elem) {
  if (index_) {
    if (toleranz == index_t_ && fits32(world) && fits32(elem) && !frei(world, elem)) {
      long found = 0;
      if (index_answer(x, y, world, found)) {
        if (found == 0) index_enter(x, y, world, elem);
        return found;
      }
    }
    build_tree();
  }
  return tree_insert(x, y, world, elem, toleranz);
}

long pkt_baum::tree_insert(double x, double y, long world, long elem, double t) {
  // x as the father keeps it (of the numbers as the node stores them).
  const double eigen_x = frei(static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem)) ? NAN : x;
  std::int32_t i = 0;
  std::int32_t vater = -1;  // father of i and the side i hangs on
  int vater_seite = 0;
  for (;;) {
    Knot& k = knot_[static_cast<std::size_t>(i)];
    if (frei(k.world, k.elem)) {
      k.x = x, k.y = y, k.world = static_cast<std::int32_t>(world), k.elem = static_cast<std::int32_t>(elem);
      if (vater >= 0) knot_[static_cast<std::size_t>(vater)].sohn_x[vater_seite] = eigen_x;
      return 0;
    }
    const int r = richtung(k, x, y, world, t);
    if (r == 0) return k.elem;
    const int d = r > 0 ? 1 : 0;
    const std::int32_t sohn = k.sohn[d];
    if (sohn < 0) {
      const auto neu = static_cast<std::int32_t>(knot_.size());
      Knot n;
      n.x = x, n.y = y, n.world = static_cast<std::int32_t>(world), n.elem = static_cast<std::int32_t>(elem);
      knot_.push_back(n);
      Knot& v = knot_[static_cast<std::size_t>(i)];
      v.sohn[d] = neu;
      v.sohn_x[d] = eigen_x;
      if (vater >= 0) knot_[static_cast<std::size_t>(vater)].enkel[vater_seite][d] = neu;
      return 0;
    }
    const int e = seite_nach_x(k.sohn_x[d], x, t);
    if (e >= 0 && k.enkel[d][e] >= 0) {
      vater = sohn;
      vater_seite = e;
      i = k.enkel[d][e];
    } else {
      vater = i;
      vater_seite = d;
      i = sohn;
    }
  }
}

long pkt_baum::find(double x, double y, long world) {
  if (index_) {
    long found = 0;
    if (toleranz == index_t_ && index_answer(x, y, world, found)) return found;
    build_tree();
  }
  const double t = toleranz;
  std::int32_t i = 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    if (frei(k.world, k.elem)) return 0;
    const int r = richtung(k, x, y, world, t);
    if (r == 0) return k.elem;
    const int d = r > 0 ? 1 : 0;
    const std::int32_t sohn = k.sohn[d];
    if (sohn < 0) return 0;
    // A son decided by its x and without a grandson on that side ends the
    // search there.
    const int e = seite_nach_x(k.sohn_x[d], x, t);
    i = e >= 0 ? k.enkel[d][e] : sohn;
  }
  return 0;
}

// ---------------------------------------------------------------- lengths

len_baum::len_baum() : knot_(1) {}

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

long len_baum::insert(double v, long k, QxlStream& out) {
  const bool plus = v > 0;
  const double m = std::fabs(v);
  const double e = ALLG_SYST_EPSL / 100.0;
  std::size_t i = 0;
  try {
    for (;;) {
      Knot& n = knot_[i];
      if (std::fabs(m - n.value) < e) {
        long& slot = plus ? n.plus : n.minus;
        if (slot) return slot;
        slot = k;
        output(out, n, plus);
        return 0;
      }
      const bool links = m < n.value;
      const std::int32_t next = links ? n.left : n.right;
      if (next < 0) {
        Knot neu{m, plus ? k : 0, plus ? 0 : k, -1, -1};
        knot_.push_back(neu);
        (links ? knot_[i].left : knot_[i].right) = static_cast<std::int32_t>(knot_.size() - 1);
        output(out, neu, plus);
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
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

bool z_baum::contains(long level) const {
  std::int32_t i = 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    if (k.level == level) return true;
    i = level < k.level ? k.left : k.right;
  }
  return false;
}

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
      out << "=DTCreateLengthSum(MZ,DTCreateLengthProd(" << -l << ",DZ,\"\"),\"\")\n";
    }
  }
}

void z_baum::output_aktiv(QxlStream& out) const {
  if (IGES_LAYR_ART == 1 && dxf_own() && contains(0)) out << "edit(LY0,,\"active\",)\n";
}

glob_origin_rec::glob_origin_rec(long e, double px, double py, pkt_baum* tree) : elem(e), x(px), y(py) {
  if (tree) tree->insert(px, py, e, e);
}
