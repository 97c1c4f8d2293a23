#include "qxl/ses_baum_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Direction from a node: -1 left, 1 right, 0 the same position and world
// (the plain tree's comparison).
inline int richtung(double kx, double ky, std::int32_t kw, double x, double y, std::int32_t world, double t) {
  if (x > kx + t) return 1;
  if (x < kx - t) return -1;
  if (y > ky + t) return 1;
  if (y < ky - t) return -1;
  if (world > kw) return 1;
  if (world < kw) return -1;
  return 0;
}

inline std::uint64_t mix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// The tag of a hash in its slot; its low bits are the slot it belongs in,
// so that the slots grow without reading the positions again.
inline std::uint32_t tag_of(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }

// Coordinates are kept within 2^40 tolerances, so a sum of a coordinate and
// the tolerance is off by at most 2^-12 tolerances: chains reach a little
// beyond the tolerance (a position outside a chain is sure to be passed by
// x) and count as narrow a little below it (two positions of a narrow
// chain are sure to lie within the tolerance). What falls between is left
// to a chain's tree, which compares as the plain tree does.
constexpr double REICHWEITE = 1.0 + 1.0 / 256.0;
constexpr double SCHMAL = 1.0 - 1.0 / 256.0;
// Strip width in tolerances.
constexpr double STREIFEN = 8.0;
constexpr std::size_t ERSTE_SLOTS = 1024;
// Positions of one x beyond which they also lie in the cells.
constexpr std::int32_t KLEINE_GRUPPE = 2;
// Answers kept for positions asked again.
constexpr std::size_t LETZTE = 4096;

}  // namespace

// ---------------------------------------------------------------- pieces

template <class T>
PositionIndex::Pieces<T>::~Pieces() {
  for (T* p : piece_) grs_freigeben(p, (std::size_t{1} << SHIFT) * sizeof(T));
}

template <class T>
std::int32_t PositionIndex::Pieces<T>::push_back(const T& v) {
  if ((size_ & MASK) == 0 && (size_ >> SHIFT) == piece_.size()) {
    void* p = grs_anfordern((std::size_t{1} << SHIFT) * sizeof(T));
    if (!p) throw std::bad_alloc();
    piece_.push_back(static_cast<T*>(p));
  }
  piece_[size_ >> SHIFT][size_ & MASK] = v;
  return static_cast<std::int32_t>(size_++);
}

PositionIndex::PositionIndex(double t)
    : t_(t),
      limit_(t == 0.0 ? std::numeric_limits<double>::max() : can_take(0.0, 0.0, t) ? std::ldexp(t, 40) : -1.0),
      per_strip_(t > 0.0 ? 1.0 / (STREIFEN * t) : 0.0),
      strip_slots_(ERSTE_SLOTS),
      cell_slots_(ERSTE_SLOTS),
      recent_(LETZTE) {}

PositionIndex::~PositionIndex() = default;

bool PositionIndex::can_take(double x, double y, double t) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (t == 0.0) return true;
  if (!(t > 0.0) || !std::isfinite(t) || !std::isfinite(1.0 / (STREIFEN * t))) return false;
  const double limit = std::ldexp(t, 40);
  return std::fabs(x) <= limit && std::fabs(y) <= limit;
}

void PositionIndex::reserve(std::size_t n) {
  if (nodes_.size() > 0) return;
  std::size_t slots = ERSTE_SLOTS;
  while (slots < n && slots < (std::size_t{1} << 30)) slots *= 2;
  if (slots > strip_slots_.size()) {
    try {
      strip_slots_.assign(slots, Slot{});
    } catch (const std::bad_alloc&) {
      // The slots grow as they go.
    }
  }
}

std::size_t PositionIndex::chain_trees() const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < chains_.size(); ++i)
    if (chains_[i].up == static_cast<std::int32_t>(i)) ++n;
  return n;
}

std::size_t PositionIndex::chain_tree_nodes() const { return tree_.size() - free_tree_.size(); }

// ---------------------------------------------------------------- slots

std::int64_t PositionIndex::strip(double v) const {
  if (per_strip_ > 0.0) {
    // floor, for values within 2^40 tolerances
    const double q = v * per_strip_;
    auto i = static_cast<std::int64_t>(q);
    if (static_cast<double>(i) > q) --i;
    return i;
  }
  // Without a tolerance only equal values meet: each value is a strip.
  if (v == 0.0) v = 0.0;  // -0 and +0 alike
  std::int64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::uint64_t PositionIndex::cell_hash(std::int64_t sx, std::int64_t sy) {
  return mix(static_cast<std::uint64_t>(sx) * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(sy));
}

std::size_t PositionIndex::strip_slot(std::int64_t s) {
  const std::uint32_t tag = tag_of(mix(static_cast<std::uint64_t>(s)));
  const std::size_t mask = strip_slots_.size() - 1;
  for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
    const Slot& k = strip_slots_[i];
    if (k.first < 0 || (k.tag == tag && strip(groups_[k.first].x) == s)) return i;
  }
}

std::size_t PositionIndex::cell_slot(std::int64_t sx, std::int64_t sy) {
  const std::uint32_t tag = tag_of(cell_hash(sx, sy));
  const std::size_t mask = cell_slots_.size() - 1;
  for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
    const Slot& k = cell_slots_[i];
    if (k.first < 0) return i;
    if (k.tag == tag) {
      const Node& n = nodes_[k.first];
      if (strip(n.x) == sx && strip(n.y) == sy) return i;
    }
  }
}

void PositionIndex::grow(std::vector<Slot, GrsAllocator<Slot>>& slots) {
  std::vector<Slot, GrsAllocator<Slot>> old(2 * slots.size());
  old.swap(slots);
  const std::size_t mask = slots.size() - 1;
  for (const Slot& k : old) {
    if (k.first < 0) continue;
    std::size_t i = k.tag & mask;
    while (slots[i].first >= 0) i = (i + 1) & mask;
    slots[i] = k;
  }
}

std::int32_t PositionIndex::strip_first(std::int64_t s) { return strip_slots_[strip_slot(s)].first; }

std::int32_t PositionIndex::cell_first(std::int64_t sx, std::int64_t sy) { return cell_slots_[cell_slot(sx, sy)].first; }

void PositionIndex::enter_cell(std::int32_t n) {
  if ((cells_ + 1) * 2 > cell_slots_.size()) grow(cell_slots_);
  const std::int64_t sx = strip(nodes_[n].x), sy = strip(nodes_[n].y);
  Slot& k = cell_slots_[cell_slot(sx, sy)];
  if (k.first < 0) {
    k.tag = tag_of(cell_hash(sx, sy));
    ++cells_;
  }
  nodes_[n].next_in_cell = k.first;
  k.first = n;
}

// ---------------------------------------------------------------- chains

std::int32_t PositionIndex::top(std::int32_t c) {
  while (chains_[static_cast<std::size_t>(c)].up != c) {
    Chain& k = chains_[static_cast<std::size_t>(c)];
    k.up = chains_[static_cast<std::size_t>(k.up)].up;
    c = k.up;
  }
  return c;
}

namespace {
// Adds c to the chains met unless it is there.
bool meet(std::vector<std::int32_t>& chains, std::int32_t c) {
  if (std::find(chains.begin(), chains.end(), c) != chains.end()) return false;
  chains.push_back(c);
  return true;
}
}  // namespace

// Gathers into g the items chained to v and their extent (v included):
// look(s) lists the items of strip s into pending_ (with `scan` false all
// items are listed beforehand), value(i) is an item's coordinate, chain(i)
// the wide chain it belongs to (-1: none). A wide chain met brings its whole
// extent; the strips inside it hold only its own items and are passed over.
template <class Look, class Value, class ChainOf>
void PositionIndex::gather(double v, Gathered& g, bool scan, Look&& look, Value&& value, ChainOf&& chain) {
  const double reach = REICHWEITE * t_;
  g.lo = g.hi = v;
  g.items.clear();
  g.chains.clear();
  auto look_all = [&](std::int64_t a, std::int64_t b) {
    for (std::int64_t s = a; s <= b; ++s) {
      bool inside = false;
      for (const std::int32_t c : g.chains) {
        const Chain& k = chains_[static_cast<std::size_t>(c)];
        const std::int64_t last = strip(k.hi);
        if (s > strip(k.lo) && s < last) {
          s = last - 1;
          inside = true;
          break;
        }
      }
      if (!inside) look(s);
    }
  };
  std::int64_t sa = strip(v - reach), sb = strip(v + reach);
  if (scan) look_all(sa, sb);
  for (;;) {
    bool more = false;
    for (std::size_t i = 0; i < pending_.size();) {
      const std::int32_t item = pending_[i];
      const double w = value(item);
      if (w < g.lo - reach || w > g.hi + reach) {
        ++i;
        continue;
      }
      g.items.push_back(item);
      g.lo = std::min(g.lo, w);
      g.hi = std::max(g.hi, w);
      const std::int32_t c = chain(item);
      if (c >= 0 && meet(g.chains, c)) {
        g.lo = std::min(g.lo, chains_[static_cast<std::size_t>(c)].lo);
        g.hi = std::max(g.hi, chains_[static_cast<std::size_t>(c)].hi);
      }
      pending_[i] = pending_.back();
      pending_.pop_back();
      more = true;
    }
    if (scan) {
      const std::int64_t na = strip(g.lo - reach), nb = strip(g.hi + reach);
      if (na < sa) look_all(na, sa - 1), sa = na, more = true;
      if (nb > sb) look_all(sb + 1, nb), sb = nb, more = true;
    }
    if (!more) break;
  }
}

// The groups chained to x, their extent and the wide chains among them.
void PositionIndex::chain_by_x(double x, Gathered& g) {
  pending_.clear();
  gather(
      x, g, true,
      [&](std::int64_t s) {
        for (std::int32_t i = strip_first(s); i >= 0; i = groups_[i].next_in_strip) pending_.push_back(i);
      },
      [&](std::int32_t i) { return groups_[i].x; },
      [&](std::int32_t i) { return groups_[i].chain >= 0 ? top(groups_[i].chain) : -1; });
}

// The positions of the narrow chain by x [xlo, xhi] (its groups given)
// chained to y, their extent in y and the wide chains by y among them. The
// positions of small groups are read from the groups, those of large ones
// from the cells around y.
void PositionIndex::chain_by_y(double xlo, double xhi, double y, const std::vector<std::int32_t>& groups,
                               Gathered& g) {
  pending_.clear();
  bool large = false;
  for (const std::int32_t gi : groups) {
    const Group& k = groups_[gi];
    if (k.count > KLEINE_GRUPPE) {
      large = true;
      continue;
    }
    for (std::int32_t n = k.first; n >= 0; n = nodes_[n].next_in_group) pending_.push_back(n);
  }
  const std::int64_t xa = strip(xlo), xb = strip(xhi);
  gather(
      y, g, large,
      [&](std::int64_t s) {
        for (std::int64_t sx = xa; sx <= xb; ++sx)
          for (std::int32_t n = cell_first(sx, s); n >= 0; n = nodes_[n].next_in_cell) {
            const double nx = nodes_[n].x;
            if (nx >= xlo && nx <= xhi) pending_.push_back(n);
          }
      },
      [&](std::int32_t n) { return nodes_[n].y; },
      [&](std::int32_t n) {
        if (chain_of_.empty()) return -1;
        const auto it = chain_of_.find(n);
        return it == chain_of_.end() ? -1 : top(it->second);
      });
}

// One wide chain of the positions gathered: the chains met merged with the
// positions not yet in one, its tree built anew in entry order.
std::int32_t PositionIndex::merged_chain(const Gathered& g, bool by_x) {
  members_.clear();
  if (by_x) {
    for (const std::int32_t gi : g.items)
      if (groups_[gi].chain < 0)
        for (std::int32_t n = groups_[gi].first; n >= 0; n = nodes_[n].next_in_group) members_.push_back(n);
  } else {
    for (const std::int32_t n : g.items)
      if (chain_of_.find(n) == chain_of_.end()) members_.push_back(n);
  }
  if (g.chains.size() == 1 && members_.empty()) return g.chains[0];
  std::int32_t id;
  if (g.chains.empty()) {
    id = static_cast<std::int32_t>(chains_.size());
    chains_.push_back(Chain{0.0, 0.0, id, -1, by_x});
  } else {
    id = g.chains[0];
  }
  if (by_x) {
    for (const std::int32_t gi : g.items)
      if (groups_[gi].chain < 0) groups_[gi].chain = id;
  } else {
    for (const std::int32_t n : members_) chain_of_[n] = id;
  }
  for (const std::int32_t c : g.chains) {
    tree_positions(chains_[static_cast<std::size_t>(c)].root, members_);
    chains_[static_cast<std::size_t>(c)].up = id;
  }
  std::sort(members_.begin(), members_.end());
  Chain& ch = chains_[static_cast<std::size_t>(id)];
  ch.root = -1;
  ch.lo = std::numeric_limits<double>::infinity();
  ch.hi = -ch.lo;
  for (const std::int32_t n : members_) {
    const Node& k = nodes_[n];
    const double v = by_x ? k.x : k.y;
    ch.lo = std::min(ch.lo, v);
    ch.hi = std::max(ch.hi, v);
    // The positions of a chain entered in their order: the walk of each
    // ends at a free place (it ended there in the whole tree too).
    const std::int32_t neu = tree_node(n);
    if (ch.root < 0) {
      ch.root = neu;
      continue;
    }
    for (std::int32_t i = ch.root;;) {
      TreeNode& tn = tree_[static_cast<std::size_t>(i)];
      const Node& o = nodes_[tn.node];
      const int side = richtung(o.x, o.y, o.world, k.x, k.y, k.world, t_) > 0 ? 1 : 0;
      if (tn.child[side] < 0) {
        tn.child[side] = neu;
        break;
      }
      i = tn.child[side];
    }
  }
  return id;
}

std::int32_t PositionIndex::tree_node(std::int32_t node) {
  if (!free_tree_.empty()) {
    const std::int32_t i = free_tree_.back();
    free_tree_.pop_back();
    tree_[static_cast<std::size_t>(i)] = TreeNode{node, {-1, -1}};
    return i;
  }
  tree_.push_back(TreeNode{node, {-1, -1}});
  return static_cast<std::int32_t>(tree_.size() - 1);
}

// Appends the positions of a tree to out and frees its nodes.
void PositionIndex::tree_positions(std::int32_t root, std::vector<std::int32_t>& out) {
  std::vector<std::int32_t> stack;
  if (root >= 0) stack.push_back(root);
  while (!stack.empty()) {
    const std::int32_t i = stack.back();
    stack.pop_back();
    const TreeNode& tn = tree_[static_cast<std::size_t>(i)];
    out.push_back(tn.node);
    for (const std::int32_t c : tn.child)
      if (c >= 0) stack.push_back(c);
    free_tree_.push_back(i);
  }
}

std::int32_t PositionIndex::tree_answer(std::int32_t chain, double x, double y, std::int32_t world, std::int32_t elem,
                                        bool enter, bool by_x) {
  std::int32_t at = -1;
  int side = 0;
  for (std::int32_t i = chains_[static_cast<std::size_t>(chain)].root; i >= 0;) {
    const TreeNode& tn = tree_[static_cast<std::size_t>(i)];
    const Node& k = nodes_[tn.node];
    const int r = richtung(k.x, k.y, k.world, x, y, world, t_);
    if (r == 0) return k.elem;
    at = i;
    side = r > 0 ? 1 : 0;
    i = tn.child[side];
  }
  if (!enter) return 0;
  const std::int32_t n = add(x, y, world, elem, by_x, chain);
  const std::int32_t neu = tree_node(n);
  if (at < 0)
    chains_[static_cast<std::size_t>(chain)].root = neu;
  else
    tree_[static_cast<std::size_t>(at)].child[side] = neu;
  Chain& ch = chains_[static_cast<std::size_t>(chain)];
  const double v = by_x ? x : y;
  ch.lo = std::min(ch.lo, v);
  ch.hi = std::max(ch.hi, v);
  if (!by_x) chain_of_[n] = chain;
  return 0;
}

// ---------------------------------------------------------------- search

// Enters a position into its group (made when there is none among those
// chained to x) and, in a large group of a narrow chain by x, into its cell.
std::int32_t PositionIndex::add(double x, double y, std::int32_t world, std::int32_t elem, bool in_x_chain,
                                std::int32_t chain) {
  std::int32_t gi = -1;
  for (const std::int32_t i : by_x_.items)
    if (groups_[i].x == x) gi = i;
  const std::int32_t n = nodes_.push_back(Node{x, y, world, elem, -1, -1});
  if (gi < 0) {
    if ((strips_ + 1) * 2 > strip_slots_.size()) grow(strip_slots_);
    const std::int64_t s = strip(x);
    Slot& k = strip_slots_[strip_slot(s)];
    gi = groups_.push_back(Group{x, k.first, -1, in_x_chain ? chain : -1, 0});
    if (k.first < 0) {
      k.tag = tag_of(mix(static_cast<std::uint64_t>(s)));
      ++strips_;
    }
    k.first = gi;
  }
  Group& grp = groups_[gi];
  nodes_[n].next_in_group = grp.first;
  grp.first = n;
  ++grp.count;
  if (!in_x_chain && grp.chain < 0) {
    if (grp.count == KLEINE_GRUPPE + 1) {
      for (std::int32_t m = grp.first; m >= 0; m = nodes_[m].next_in_group) enter_cell(m);
    } else if (grp.count > KLEINE_GRUPPE) {
      enter_cell(n);
    }
  }
  Recent& r = recent(x, y, world);
  r = Recent{x, y, world, elem};
  return n;
}

PositionIndex::Recent& PositionIndex::recent(double x, double y, std::int32_t world) {
  std::uint64_t bx, by;
  const double zx = x == 0.0 ? 0.0 : x, zy = y == 0.0 ? 0.0 : y;  // -0 and +0 alike
  std::memcpy(&bx, &zx, sizeof bx);
  std::memcpy(&by, &zy, sizeof by);
  const std::uint64_t h = mix(bx * 0x9E3779B97F4A7C15ULL ^ by ^ (static_cast<std::uint64_t>(world) << 17));
  return recent_[h & (LETZTE - 1)];
}

std::int32_t PositionIndex::answer(double x, double y, std::int32_t world, std::int32_t elem, bool enter) {
  // A walk that ended at a node ends there again for the same position.
  Recent& r = recent(x, y, world);
  if (r.elem != 0 && r.x == x && r.y == y && r.world == world) return r.elem;
  const double narrow = SCHMAL * t_;
  chain_by_x(x, by_x_);
  if (by_x_.items.empty()) {
    // Nothing within reach of x: no walk can stop.
    if (enter) add(x, y, world, elem, false, -1);
    return 0;
  }
  std::int32_t found = 0;
  if (!by_x_.chains.empty() || by_x_.hi - by_x_.lo > narrow) {
    found = tree_answer(merged_chain(by_x_, true), x, y, world, elem, enter, true);
  } else {
    chain_by_y(by_x_.lo, by_x_.hi, y, by_x_.items, by_y_);
    if (!by_y_.chains.empty() || by_y_.hi - by_y_.lo > narrow) {
      found = tree_answer(merged_chain(by_y_, false), x, y, world, elem, enter, false);
    } else {
      // Within the tolerance of each other in both coordinates: only the
      // world tells them apart.
      for (const std::int32_t n : by_y_.items)
        if (nodes_[n].world == world) found = nodes_[n].elem;
      if (found == 0 && enter) add(x, y, world, elem, false, -1);
    }
  }
  if (found != 0) recent(x, y, world) = Recent{x, y, world, found};
  return found;
}
