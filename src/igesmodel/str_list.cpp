/*
 * Keeps owned copies of texts in order of arrival, with null stored as an absent entry, and finds
 * them by index or by caseless comparison.
 */
#include "igesmodel/str_list.h"

#include <strings.h>

int StrList::append(const char* text) {
  // For an empty list 0 >= -1 holds and the capacity becomes 10; the tenth append, at count 9,
  // makes it 20.
  if (count() >= capacity_ - 1) {
    capacity_ = capacity_ == 0 ? 10 : 2 * capacity_;
    texts_.reserve(static_cast<size_t>(capacity_));
  }
  if (text)
    texts_.emplace_back(std::string(text));
  else
    texts_.emplace_back(std::nullopt);
  return count();
}

int StrList::find(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count(); ++i) {
    const auto& t = texts_[static_cast<size_t>(i)];
    if (t && ::strcasecmp(t->c_str(), text) == 0) return i;
  }
  return -1;
}

const char* StrList::at(int i) const {
  if (i < 0 || i >= count()) return nullptr;
  const auto& t = texts_[static_cast<size_t>(i)];
  // The pointer belongs to the entry and can become invalid when a later append moves the entries.
  return t ? t->c_str() : nullptr;
}

void StrList::reset() {
  texts_.clear();
  texts_.shrink_to_fit();
  capacity_ = 0;
}
