// The level list: the z values of the "general" record, each standing for
// one level (the first value is the highest level, the last level 1), and
// per level the list of written elements for the view group.
#pragma once

#include <cstdint>
#include <vector>

class ELEM_SOEHNE;

// Growable list of element numbers with a read cursor.
class e_list {
 public:
  int app_e_list(long numm);  // the new count
  long get_first();           // 0 when empty
  long get_next();            // 0 past the end
  int get_anzl() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::int32_t> items_;
  std::size_t cursor_ = 0;
};

class z_array {
 public:
  // n declared values (levels n .. 1) compared within the tolerance. Room
  // grows with the values stored, never with the count alone.
  z_array(int n, double tol) : n_(n), tol_(tol) {}

  // Stores the next value; false when all n are stored already.
  bool append(double z);
  // Level of a z value (the first stored value within the tolerance,
  // inclusive), or -1.
  int get_akt(double z) const;
  // Appends an element number to a level's list (levels without a value
  // and level 0 are ignored).
  void app_elem(long level, long numm);
  int app_elem(double z, long numm);  // -1 for an unknown z, else the count
  // Scan from level n down to level 1: first, next; 0 at the end.
  long get_first_id();
  long get_next_id();
  int get_anzahl_id() const;
  void set_tol(double tol) { tol_ = tol; }
  // Fewer values than declared: the values present are the levels (the
  // last one level 1).
  void auf_gelesene() { n_ = stored(); }
  int slots() const { return n_; }
  int stored() const { return static_cast<int>(werte_.size()); }

 private:
  int n_ = 0;
  double tol_ = 0.0;
  std::vector<double> werte_;   // value i stands for level n - i
  std::vector<e_list> listen_;  // list of value i
  std::size_t scan_ = 0;
};

// The children of a view ordered by level (row 0: the whole drawing): 0 with
// the directory-entry pointers of the written top elements, -1 when none,
// -99 for another view row.
int hse900_hole_sohn_sicht(long row, long posi, std::vector<ELEM_SOEHNE>* kinder, long* anzahl);
