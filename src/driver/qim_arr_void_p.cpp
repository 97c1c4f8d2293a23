/*
 * Stores untyped pointers in one heap block that setAt enlarges on demand, and keeps the used
 * slots packed at the front through inserts and removals. Searches and removals look only at the
 * first count_ slots. Writing through operator[] does not raise count_; setAt and append do.
 * Growth moves the block, so a reference obtained from operator[] must not be kept across a call
 * that may resize.
 */
#include "driver/qim_arr_void_p.h"

#include <algorithm>
#include <cstdio>

namespace {
void* scratch_slot = nullptr;

std::uint16_t index16(unsigned i) { return static_cast<std::uint16_t>(i & 0xFFFFu); }
}  // namespace

qimArrVoidP::qimArrVoidP(unsigned capacity, int step, int /*clear*/) {
  // Slots always start cleared: an uncleared slot would only hold garbage.
  capacity_ = static_cast<std::uint16_t>(std::min(capacity, kMaxSlots));
  // At least 1, or the growth loop in setAt would never end.
  step_ = static_cast<std::uint16_t>(std::clamp(step, 1, static_cast<int>(kMaxSlots)));
  slots_ = std::make_unique<void*[]>(capacity_ ? capacity_ : 1);
}

qimArrVoidP::~qimArrVoidP() = default;

void*& qimArrVoidP::operator[](unsigned i) {
  std::uint16_t index = index16(i);
  if (index >= capacity_) {
    // Cleared on each bad access, so a value written through an earlier one does not come back.
    scratch_slot = nullptr;
    return scratch_slot;
  }
  return slots_[index];
}

void qimArrVoidP::setAt(void* pointer, unsigned i) {
  std::uint16_t index = index16(i);
  if (index >= capacity_) {
    // Unsigned, so the sum cannot wrap at 16 bits. With capacity 10 and step 10, index 25 grows to
    // 30; index 65535 never fits and is refused.
    unsigned grown = capacity_;
    while (grown <= index) grown += step_;
    if (grown > kMaxSlots) grown = kMaxSlots;
    if (index >= grown) {
      std::fprintf(stderr, "qimArrVoidP::setAt: index %u beyond the limit of %u slots\n",
                   static_cast<unsigned>(index), kMaxSlots);
      return;
    }
    resize(grown);
  }
  slots_[index] = pointer;
  if (index + 1 > count_) count_ = static_cast<std::uint16_t>(index + 1);
}

int qimArrVoidP::indexOf(const void* pointer) const {
  for (int i = 0; i < count_; ++i)
    if (slots_[i] == pointer) return i;
  return -1;
}

void qimArrVoidP::insertAfter(void* pointer, const void* existing) {
  int at = indexOf(existing);
  if (at < 0) return;
  std::uint16_t old_count = count_;
  append(slots_[old_count - 1]);  // grows the array at the end
  if (count_ == old_count) return;  // the array is full
  // Inserting x after a in [a,b,c]: the append gave [a,b,c,c], this shift gives [a,b,b,c], and the
  // store below [a,x,b,c].
  for (int i = old_count - 1; i > at + 1; --i) slots_[i] = slots_[i - 1];
  slots_[at + 1] = pointer;
}

void qimArrVoidP::removeAt(unsigned i) {
  std::uint16_t index = index16(i);
  if (index >= count_) return;
  for (int k = index; k + 1 < count_; ++k) slots_[k] = slots_[k + 1];
  --count_;
  slots_[count_] = nullptr;
}

void qimArrVoidP::remove(const void* pointer) {
  int at = indexOf(pointer);
  if (at >= 0) removeAt(static_cast<unsigned>(at));
}

void qimArrVoidP::removeAll(const void* pointer) {
  int kept = 0;
  for (int i = 0; i < count_; ++i)
    if (slots_[i] != pointer) slots_[kept++] = slots_[i];
  for (int i = kept; i < count_; ++i) slots_[i] = nullptr;
  count_ = static_cast<std::uint16_t>(kept);
}

void qimArrVoidP::resize(unsigned capacity) {
  if (capacity > kMaxSlots) capacity = kMaxSlots;
  // A request that would leave no free slot behind the used ones is ignored, so used slots are
  // never cut off.
  if (capacity <= count_) return;
  auto slots = std::make_unique<void*[]>(capacity);
  std::copy_n(slots_.get(), std::min<unsigned>(capacity_, capacity), slots.get());
  slots_ = std::move(slots);
  capacity_ = static_cast<std::uint16_t>(capacity);
}
