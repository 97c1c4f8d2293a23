// StrList: a growable list of owned texts (a text may also be absent).
// The capacity grows from 10 by doubling and always keeps one slot free.
#pragma once

#include <optional>
#include <string>
#include <vector>

class StrList {
 public:
  StrList() = default;

  // Appends an owned copy of text (null: an absent entry that only takes
  // room). Grows first when count >= capacity - 1. Returns the new count.
  int append(const char* text);
  int append(const std::string& text) { return append(text.c_str()); }
  // Index of the first entry equal to text when case is ignored; -1 if none.
  int find(const char* text) const;

  int count() const { return static_cast<int>(texts_.size()); }
  int capacity() const { return capacity_; }
  // Entry i as a C text, null when absent or out of range.
  const char* at(int i) const;

  // Drops every entry and the capacity.
  void reset();

 private:
  int capacity_ = 0;
  std::vector<std::optional<std::string>> texts_;
};
