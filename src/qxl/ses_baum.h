// The search trees of the QXL command writer: the point tree (positions
// already written as point elements), the length tree (length variables
// already written) and the layer tree (distinct levels of the drawing).
// Each answers as a plain unbalanced binary tree built in entry order
// would; the point and length trees find those answers without walking such
// a tree, so that sorted or crowded input costs no more than any other.
// Nodes live in arrays and are linked by index, so that nothing recurses.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/grosse_seiten.h"
#include "qxl/ses_baum_index.h"

class QxlStream;

// Point tree: position (x, y) in the current world, the element number of
// the origin of the world it was written in, and its element number. A node
// whose world or element number is 0 is free and taken over by the next
// insertion that reaches it.
//
// The answers are those of a plain unbalanced tree built in entry order.
// They come from the index of positions (ses_baum_index.h), which gives
// them at a cost that does not grow with the drawing, however the tree
// would have been shaped. Only where the index cannot take a position (a
// free node, a coordinate that is not a number or lies beyond 2^40
// tolerances, a world or element number beyond 32 bits, a tolerance
// changed under it) is the plain tree built from the positions in the
// order they were entered, which is the tree the walks would have built,
// and it answers from then on.
class pkt_baum {
 public:
  pkt_baum();  // an empty root; the shared tolerance goes back to 0

  // The element number found at (x, y, world), or 0 after entering the
  // position with elem.
  long insert(double x, double y, long world, long elem);
  // The element number at (x, y, world), or 0; no position is entered.
  long find(double x, double y, long world);
  // Whether the plain tree answers (the index could not).
  bool tree_built() const { return !index_; }
  // The index (null once the plain tree answers).
  const PositionIndex* index() const { return index_.get(); }

  // Sets the tolerance only while the tree is empty and the tolerance 0: 1,
  // else 0.
  int set_toleranz(double t);
  static double get_toleranz() { return toleranz; }
  // Replaces the tree by an empty one that keeps the tolerance.
  void leeren();
  // Room for n positions, taken at once (the tree is not changed).
  void vorhalten(std::size_t n);

 private:
  struct Knot {
    double x = 0.0, y = 0.0;
    std::int32_t world = 0, elem = 0;
    std::int32_t sohn[2] = {-1, -1};  // left, right
  };
  bool index_takes(double x, double y, long world, long elem) const;
  long tree_insert(double x, double y, long world, long elem, double t);
  void build_tree();

  static double toleranz;
  std::unique_ptr<PositionIndex> index_;  // null: the plain tree answers
  std::vector<Knot, GrsAllocator<Knot>> knot_;
  std::size_t room_ = 0;  // positions announced by vorhalten
};

// Length tree: magnitudes of length values with the numbers of the variables
// that hold +value and -value.
//
// A walk down the plain tree built in entry order (the root holds 0) stops
// at the first node whose magnitude lies within the tolerance e of the one
// sought, and goes left or right by comparing the two otherwise. Every node
// entered before the earliest such node lies at least e away from the
// magnitude sought, and so on the same side of it as of that node: the
// walk follows the way that entered that node and ends there. The answer is
// the earliest node within e, whatever the tree's shape; the nodes are kept
// in hash slots by their strip of magnitudes (4 e wide) to find it.
class len_baum {
 public:
  len_baum();  // an all-zero root
  // Writes L<k> for v when v is not known yet (0), returns the number of the
  // variable already holding v (> 0), -1 when memory is exhausted.
  long insert(double v, long k, QxlStream& out);

 private:
  struct Knot {
    double value = 0.0;
    long plus = 0, minus = 0;
    std::int32_t next = -1;  // next node of the same strip
  };
  static void output(QxlStream& out, const Knot& k, bool plus);
  std::int64_t strip(double m) const;
  // The earliest node within e of m, or -1.
  std::int32_t earliest(double m, double e);
  void place(std::int32_t i);
  void regroup(double e);
  std::vector<Knot> knot_;
  std::vector<std::int32_t> slots_;  // newest node of a strip, -1: free
  std::size_t strips_ = 0;           // slots taken
  std::vector<std::int32_t> far_;    // nodes beyond the strips
  double slots_e_ = 0.0;             // the tolerance the slots were made for
  bool made_ = false;
  double per_strip_ = 0.0;  // 1 / strip width; 0: no tolerance (no slots), -1: no slots (nodes read in turn)
};

// Layer tree: distinct levels. Only the root, filled by its creator, can
// hold a negative level; insert turns one into 0.
class z_baum {
 public:
  explicit z_baum(long root_level);
  // 1 present, 0 added, -1 memory exhausted.
  int insert(long level);
  bool contains(long level) const;
  // Levels in ascending order.
  std::vector<long> levels() const;
  // The layer table of the levels.
  void output(QxlStream& out) const;
  // Layer 0 made active after the table (DXF input with layers).
  void output_aktiv(QxlStream& out) const;
  // The layer name of a level.
  static void layer_name(QxlStream& out, long level);

 private:
  struct Knot {
    long level = 0;
    std::int32_t left = -1, right = -1;
  };
  std::vector<Knot> knot_;
};

// The current reference point: its element number and position.
struct glob_origin_rec {
  long elem = 0;
  double x = 0.0, y = 0.0;
  // Enters (x, y) into the point tree as element elem of world elem.
  glob_origin_rec(long e, double px, double py, pkt_baum* tree);
};
