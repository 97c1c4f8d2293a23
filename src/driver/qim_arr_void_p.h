// qimArrVoidP: a growable array of untyped pointers with 16-bit counters, the
// pointer array of the kit adapter's utility library. The array owns its
// slots, not what they point to. Indexes are taken modulo 65,536; the array
// holds at most 65,535 slots.
#pragma once

#include <cstdint>
#include <memory>

class qimArrVoidP {
 public:
  static constexpr unsigned kMaxSlots = 65535;

  explicit qimArrVoidP(unsigned capacity = 10, int step = 10, int clear = 1);
  virtual ~qimArrVoidP();
  qimArrVoidP(const qimArrVoidP&) = delete;
  qimArrVoidP& operator=(const qimArrVoidP&) = delete;

  int count() const { return count_; }
  int capacity() const { return capacity_; }

  // Slot i. An index at or beyond the capacity yields a scratch slot that
  // holds null, so a bad index never reaches outside the array.
  void*& operator[](unsigned i);

  // Grows by the step until i fits; count := max(count, i + 1).
  void setAt(void* pointer, unsigned i);
  void append(void* pointer) { setAt(pointer, count_); }
  int indexOf(const void* pointer) const;  // first used slot, or -1
  void insertAfter(void* pointer, const void* existing);
  void removeAt(unsigned i);
  void remove(const void* pointer);
  void removeAll(const void* pointer);
  void resize(unsigned capacity);

 private:
  std::unique_ptr<void*[]> slots_;
  std::uint16_t count_ = 0;
  std::uint16_t capacity_ = 0;
  std::uint16_t step_ = 1;
};
