// The search trees of the QXL command writer: the point tree (positions
// already written as point elements), the length tree (length variables
// already written) and the layer tree (distinct levels of the drawing).
// Nodes live in one array per tree and are linked by index, so that
// insertion and freeing never recurse, however deep sorted input makes the
// tree; the search order is that of a plain unbalanced binary tree.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "driver/grosse_seiten.h"

class QxlStream;

// Point tree: position (x, y) in the current world, the element number of
// the origin of the world it was written in, and its element number. A node
// whose world or element number is 0 is free and taken over by the next
// insertion that reaches it.
//
// Which earlier position a walk down the tree meets within the tolerance
// depends on the tree's shape only where positions lie within the tolerance
// of each other. Until a position needs the shape, the answers come from an
// index of the positions by their x, a few memory accesses where the walk
// reads some twenty-five nodes:
//  - no position of the same world within the tolerance: the walk meets
//    none, the new position is entered (0);
//  - exactly one, s, and every other position in the strip of x around the
//    two is passed the same way by both: the walk follows the one that
//    entered s and ends at s (its element number).
// Anything else (two candidates, a crowded strip, a free node, a coordinate
// the index cannot group, checks that look at more positions on average
// than a walk would read) builds the tree from the positions in the order
// they were entered, which is the tree the walks would have built, and the
// tree answers from then on.
class pkt_baum {
 public:
  pkt_baum();  // an empty root; the shared tolerance goes back to 0

  // The element number found at (x, y, world), or 0 after entering the
  // position with elem.
  long insert(double x, double y, long world, long elem);
  // The element number at (x, y, world), or 0; no position is entered
  // (the search may build the tree, see above).
  long find(double x, double y, long world);
  // Whether the tree answers (the index could not).
  bool tree_built() const { return !index_; }

  // Sets the tolerance only while the tree is empty and the tolerance 0: 1,
  // else 0.
  int set_toleranz(double t);
  static double get_toleranz() { return toleranz; }
  // Replaces the tree by an empty one that keeps the tolerance.
  void leeren();
  // Room for n positions, taken at once (the tree is not changed).
  void vorhalten(std::size_t n);

 private:
  // 64 bytes, one cache line. Beside its own position a node keeps the x of
  // its two sons and the numbers of its four grandsons: where the x alone
  // decides the way at a son (it always does unless the two x lie within
  // the tolerance), the search goes on at the grandson without reading the
  // son. The tree and its search order stay those of the plain tree.
  struct Knot {
    double x = 0.0, y = 0.0;
    std::int32_t world = 0, elem = 0;
    std::int32_t sohn[2] = {-1, -1};  // left, right
    double sohn_x[2] = {NAN, NAN};    // x of a son that holds a position, else NaN
    std::int32_t enkel[2][2] = {{-1, -1}, {-1, -1}};  // [side of the son][side below it]
  };
  long tree_insert(double x, double y, long world, long elem, double t);

  // The index: positions in the order they were entered, chained by equal
  // x; the groups of equal x in buckets by the strip (16 tolerances wide)
  // their x lies in, a bucket overflowing into the next.
  struct Entry {
    double x, y;
    std::int32_t world, elem;
    std::int32_t next = -1;  // next position of the same x
    std::int32_t unused = 0;
  };
  struct XGroup {
    double x = 0.0;
    std::int32_t first = -1;  // newest position of this x
    std::int32_t count = 0;   // 0: the slot is free
  };
  struct XBucket {
    XGroup g[4];
  };
  static bool can_group(double x, double y, double t);
  std::int64_t strip(double v) const;
  template <class F>
  bool each_group(double lo, double hi, F&& f) const;
  // false: the index cannot answer; else `found` is the answer (0: the
  // position is new).
  bool index_answer(double x, double y, long world, long& found);
  void index_enter(double x, double y, long world, long elem);
  void put_group(const XGroup& g);
  void grow();
  void regroup();  // after a new tolerance
  void build_tree();

  static double toleranz;
  std::vector<Knot, GrsAllocator<Knot>> knot_;
  bool index_ = true;       // the index answers
  double index_t_ = 0.0;    // the tolerance the index groups by
  std::size_t room_ = 0;    // positions announced by vorhalten
  std::size_t groups_ = 0;  // distinct x in the index
  std::size_t asked_ = 0, looked_ = 0;  // checks, positions they looked at
  std::vector<Entry, GrsAllocator<Entry>> entries_;
  std::vector<XBucket, GrsAllocator<XBucket>> buckets_;
};

// Length tree: magnitudes of length values with the numbers of the variables
// that hold +value and -value.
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
    std::int32_t left = -1, right = -1;
  };
  static void output(QxlStream& out, const Knot& k, bool plus);
  std::vector<Knot> knot_;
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
