// The positions of the point tree, answering every search as a plain
// unbalanced tree built in entry order would (see pkt_baum), at a cost per
// position that does not grow with the drawing.
//
// Why it can: a walk down the plain tree compares the position q with
// nodes, by x where the two x lie more than the tolerance t apart, else by
// y where the two y do, else by world (the same world: found). Take the
// positions chained to q by x (x within t of q's or of one chained so
// far): every other position lies more than t away in x from q and from
// all of them, so it sends q and each of them the same way. The nodes of
// that chain met by q's walk are then exactly those met by q's walk in a
// plain tree of the chain's positions alone, in entry order; no other node
// can be the answer. The same holds within a chain by x for the positions
// chained by y.
//  - A chain by x no wider than t, and within it the chain by y no wider
//    than t (the common case: a position repeated, or met by another
//    within the tolerance): every two of its positions lie within t in
//    both coordinates, so only the world orders them; no two of them share
//    a world (the walk of the later one would have stopped at the earlier
//    one), and the walk finds the one of q's world, if there is one.
//  - A wider chain (positions chained within the tolerance over more than
//    the tolerance): a plain tree of its positions in entry order answers
//    for it, kept from then on. Chains that a position joins are merged,
//    their tree built anew in entry order.
// Positions at the same x form a group; the groups lie in hash slots by
// the strip of x (8 tolerances wide) they fall in. Positions of a group of
// more than a few also lie in hash slots by their cell (the strip of x and
// the strip of y), so that a long column of equal x is not read whole. A
// position asked for again (the reference point of the next element) is
// answered from a small table of recent answers: once a walk ends at a
// node, every later walk of the same position and world ends there too.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "driver/grosse_seiten.h"

class PositionIndex {
 public:
  explicit PositionIndex(double t = 0.0);
  ~PositionIndex();
  PositionIndex(const PositionIndex&) = delete;
  PositionIndex& operator=(const PositionIndex&) = delete;

  // Whether the index can take a position under tolerance t (finite
  // coordinates and tolerance, coordinates within 2^40 tolerances).
  static bool can_take(double x, double y, double t);
  // The same under this index's tolerance.
  bool takes(double x, double y) const {
    return std::fabs(x) <= limit_ && std::fabs(y) <= limit_;  // false for NaN
  }

  // The element number the plain tree finds at (x, y, world), or 0; with
  // `enter` a position not found is entered with elem (not 0).
  std::int32_t answer(double x, double y, std::int32_t world, std::int32_t elem, bool enter);

  double tolerance() const { return t_; }
  // Room for about n positions in the hash slots, taken at once while the
  // index is empty.
  void reserve(std::size_t n);
  std::size_t size() const { return static_cast<std::size_t>(nodes_.size()); }
  // Calls f(x, y, world, elem) for each position in entry order.
  template <class F>
  void each(F&& f) const {
    for (std::int32_t i = 0; i < nodes_.size(); ++i) {
      const Node& n = nodes_[i];
      f(n.x, n.y, n.world, n.elem);
    }
  }
  // Chains answered by a tree of their own, and the nodes of those trees.
  std::size_t chain_trees() const;
  std::size_t chain_tree_nodes() const;

 private:
  struct Node {
    double x, y;
    std::int32_t world, elem;
    std::int32_t next_in_cell;   // next position of the same cell
    std::int32_t next_in_group;  // next position of the same x
  };
  struct Group {
    double x;
    std::int32_t next_in_strip;  // next group of the same strip
    std::int32_t first;          // newest position of this x
    std::int32_t chain;          // the wide chain by x it belongs to, or -1
    std::int32_t count;          // positions
  };
  // A wide chain and the plain tree of its positions.
  struct Chain {
    double lo, hi;       // extent of its positions in its coordinate
    std::int32_t up;     // the chain it was merged into, or itself
    std::int32_t root;   // tree node, or -1
    bool by_x;           // a chain by x (else by y within a chain by x)
  };
  struct TreeNode {
    std::int32_t node;
    std::int32_t child[2];
  };
  // Positions chained to a search, gathered by `chain_by_x` and
  // `chain_by_y`.
  struct Gathered {
    double lo = 0, hi = 0;
    std::vector<std::int32_t> items;   // groups (by x) or positions (by y)
    std::vector<std::int32_t> chains;  // wide chains met
  };
  // A hash slot: part of the hash of its key and the first group or
  // position under that key (-1: free).
  struct Slot {
    std::uint32_t tag = 0;
    std::int32_t first = -1;
  };
  // An answer kept for a position asked again.
  struct Recent {
    double x = 0, y = 0;
    std::int32_t world = 0, elem = 0;  // elem 0: empty
  };
  // Records in pieces of a fixed size that never move.
  template <class T>
  class Pieces {
   public:
    static constexpr std::size_t SHIFT = 16;
    Pieces() = default;
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;
    ~Pieces();
    T& operator[](std::int32_t i) { return piece_[static_cast<std::size_t>(i) >> SHIFT][static_cast<std::size_t>(i) & MASK]; }
    const T& operator[](std::int32_t i) const {
      return piece_[static_cast<std::size_t>(i) >> SHIFT][static_cast<std::size_t>(i) & MASK];
    }
    std::int32_t size() const { return static_cast<std::int32_t>(size_); }
    std::int32_t push_back(const T& v);

   private:
    static constexpr std::size_t MASK = (std::size_t{1} << SHIFT) - 1;
    std::vector<T*> piece_;
    std::size_t size_ = 0;
  };

  std::int64_t strip(double v) const;
  static std::uint64_t cell_hash(std::int64_t sx, std::int64_t sy);
  // The slot of key h holding a group of strip s (or a position of cell
  // (s, sy)), or the free slot where it would go.
  std::size_t strip_slot(std::int64_t s);
  std::size_t cell_slot(std::int64_t sx, std::int64_t sy);
  void grow(std::vector<Slot, GrsAllocator<Slot>>& slots);
  std::int32_t strip_first(std::int64_t s);
  std::int32_t cell_first(std::int64_t sx, std::int64_t sy);
  void enter_cell(std::int32_t n);

  std::int32_t top(std::int32_t chain);
  template <class Look, class Value, class ChainOf>
  void gather(double v, Gathered& g, bool scan, Look&& look, Value&& value, ChainOf&& chain);
  void chain_by_x(double x, Gathered& g);
  void chain_by_y(double xlo, double xhi, double y, const std::vector<std::int32_t>& groups, Gathered& g);
  std::int32_t merged_chain(const Gathered& g, bool by_x);
  std::int32_t tree_answer(std::int32_t chain, double x, double y, std::int32_t world, std::int32_t elem, bool enter,
                           bool by_x);
  std::int32_t tree_node(std::int32_t node);
  void tree_positions(std::int32_t root, std::vector<std::int32_t>& out);
  std::int32_t add(double x, double y, std::int32_t world, std::int32_t elem, bool in_x_chain, std::int32_t chain);
  Recent& recent(double x, double y, std::int32_t world);

  double t_;
  double limit_;      // largest coordinate taken
  double per_strip_;  // 1 / strip width; 0: one strip per x
  Pieces<Node> nodes_;
  Pieces<Group> groups_;
  std::vector<Slot, GrsAllocator<Slot>> strip_slots_, cell_slots_;
  std::size_t strips_ = 0, cells_ = 0;  // slots taken
  std::vector<Chain> chains_;
  std::vector<TreeNode> tree_;
  std::vector<std::int32_t> free_tree_;
  std::unordered_map<std::int32_t, std::int32_t> chain_of_;  // position -> wide chain by y
  std::vector<Recent> recent_;
  Gathered by_x_, by_y_;                         // scratch of a search
  std::vector<std::int32_t> pending_, members_;  // scratch of a search
};
