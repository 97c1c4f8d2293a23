// The kit adapter's line-style tables: line styles by Brannox line-style
// number and by DWG line-type name, with the dash pattern a DWG line type
// is made from. GrowArray is the growable table they are built on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "igesmodel/igs_strc_base.h"

// A growable table of T: count, capacity and the owned elements. Before an
// element is appended, when count >= capacity - 1 the capacity doubles (10
// from empty), so one slot always stays free.
template <class T>
class GrowArray {
 public:
  GrowArray() = default;
  virtual ~GrowArray() = default;
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
  const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }

  // Appends an element made empty; its index.
  int append() {
    if (count_ >= capacity_ - 1) grow(capacity_ == 0 ? 10 : 2 * capacity_);
    items_[static_cast<std::size_t>(count_)].init();
    return count_++;
  }
  // Drops every element.
  virtual void clear() {
    items_.reset();
    count_ = capacity_ = 0;
  }

 private:
  void grow(int capacity) {
    auto fresh = std::make_unique<T[]>(static_cast<std::size_t>(capacity));
    for (int i = 0; i < count_; ++i) fresh[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i)];
    items_ = std::move(fresh);
    capacity_ = capacity;
  }

  int count_ = 0;
  int capacity_ = 0;
  std::unique_ptr<T[]> items_;
};

class LineStyleTable : public GrowArray<LineStyleEntry> {
 public:
  // Appends an entry; name and pattern are copied when given, the dash
  // count and lengths only when the count is not 0 (lengths when given, at
  // most six). The new entry's index.
  int add(int number, const char* name, const char* pattern, int count, const double* lengths, double scale);
  // Entry number 0 "DEFAULT" with 28 underscores and the dashes 10 and 10.
  int addDefault();
  // Index of the first entry of that number; an unknown number gives the
  // entry of number 0, which is added as "DEFAULT" when missing.
  int findNumber(int number);
  // Index of the first entry of that name, case ignored; -1 when none.
  int findName(const char* name) const;
  // Sets kind and number of entry i to its pattern kind and returns it.
  int classifyPattern(int i);
  void clear() override;

 private:
  // First entry of a number and of an upper-cased name: the lookups of every
  // entity read or written stay independent of the table's size.
  std::unordered_map<int, int> byNumber_;
  std::unordered_map<std::string, int> byName_;
};

// The 28 underscores of a line style without a pattern text of its own.
inline constexpr const char* kDefaultLinePattern = "____________________________";
