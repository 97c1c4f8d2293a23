/*
 * Sorts element numbers into one list per level and reads them back from the highest level to the
 * lowest. hse900 fills the lists of the reader's shared z_array from the element table and then
 * drains them with the first/next scan. The scan position lives in the objects themselves, so two
 * scans of one z_array cannot be interleaved. The number 0 marks the end of a scan and cannot be a
 * list entry.
 */
#include "outbound/hse_z_array.h"

#include <cmath>

#include "driver/trc_hooks.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_reader.h"

int e_list::app_e_list(long numm) {
  items_.push_back(static_cast<std::int32_t>(numm));
  return get_anzl();
}

long e_list::get_first() {
  cursor_ = 0;
  return items_.empty() ? 0 : items_[0];
}

long e_list::get_next() {
  ++cursor_;
  return cursor_ < items_.size() ? items_[cursor_] : 0;
}

bool z_array::append(double z) {
  if (stored() >= n_) return false;
  werte_.push_back(z);
  listen_.emplace_back();
  return true;
}

int z_array::get_akt(double z) const {
  for (std::size_t i = 0; i < werte_.size(); ++i)
    if (std::fabs(werte_[i] - z) <= tol_) return n_ - static_cast<int>(i);
  return -1;
}

void z_array::app_elem(long level, long numm) {
  if (level <= 0 || level > n_) return;
  const long i = n_ - level;
  // A declared level whose value was not stored has no list to append to.
  if (i >= stored()) return;
  listen_[i].app_e_list(numm);
}

int z_array::app_elem(double z, long numm) {
  const int level = get_akt(z);
  if (level < 0) return -1;
  return listen_[n_ - level].app_e_list(numm);
}

long z_array::get_first_id() {
  for (scan_ = 0; scan_ < listen_.size(); ++scan_)
    if (listen_[scan_].get_anzl() > 0) return listen_[scan_].get_first();
  return 0;
}

long z_array::get_next_id() {
  if (scan_ >= listen_.size()) return 0;
  // The current list is used up first; after its 0 the scan moves on to the next list that is not
  // empty.
  if (long n = listen_[scan_].get_next()) return n;
  for (++scan_; scan_ < listen_.size(); ++scan_)
    if (listen_[scan_].get_anzl() > 0) return listen_[scan_].get_first();
  return 0;
}

int z_array::get_anzahl_id() const {
  int n = 0;
  for (const e_list& l : listen_) n += l.get_anzl();
  return n;
}

int hse900_hole_sohn_sicht(long row, long, std::vector<ELEM_SOEHNE>* kinder, long* anzahl) {
  TrcScope trc("hse900");
  *anzahl = 0;
  if (row != 0) return -99;
  z_array* z = pglob_z_array();
  if (!z) return -1;
  for (int r = 1; r <= IGES_ELEM_ANZ && ldv010_zeile_gueltig(r); ++r) {
    const IGES_LIST& e = IGES_ELEM_LIST[r];
    // Only what was written has a directory-entry pointer to list.
    if (e.dirc_entr.seq1 <= 0) continue;
    // A row without a parent is a top element. A row with one counts as top too when its level
    // differs from that of the first parent in its list, provided that parent's row is valid.
    bool oben = !e.vatr_list;
    if (!oben && ldv010_zeile_gueltig(e.vatr_list->vatr))
      oben = IGES_ELEM_LIST[e.vatr_list->vatr].dirc_entr.level != e.dirc_entr.level;
    if (oben) z->app_elem(static_cast<long>(e.dirc_entr.level), static_cast<long>(e.dirc_entr.seq1));
  }
  const int c = z->get_anzahl_id();
  // Returns before kinder is touched, so the caller's vector keeps its contents when nothing is
  // found.
  if (c == 0) return -1;
  kinder->clear();
  kinder->resize(c);
  int j = 0;
  for (long n = z->get_first_id(); n != 0 && j < c; n = z->get_next_id()) (*kinder)[j++].de_ptr = static_cast<std::int32_t>(n);
  *anzahl = j;
  return 0;
}
