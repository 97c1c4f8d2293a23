// The caller's growable array of the QXL element numbers a writer creates
// (every writer appends through ses1100_store_id). A capacity of 0 records
// nothing; a full array doubles its capacity.
#pragma once

#include <vector>

struct ElemIds {
  std::vector<long> ids;  // the numbers stored, in order
  long capacity = 0;      // 0: nothing is recorded

  ElemIds() = default;
  explicit ElemIds(long cap) : capacity(cap) { ids.reserve(static_cast<std::size_t>(cap > 0 ? cap : 0)); }
  long count() const { return static_cast<long>(ids.size()); }
  void clear() { ids.clear(); }
};

// Appends n; error 370 (module "ses1100", destination 2) and nothing stored
// when the array cannot grow. 0, or -1 on that error.
int ses1100_store_id(long n, ElemIds* ids);
