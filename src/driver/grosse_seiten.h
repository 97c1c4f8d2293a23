// Memory of the large tables of a run (entity table, point tree): blocks of
// 2 MB and more are mapped on their own and marked for huge pages where the
// system offers them. A drawing of a few hundred thousand entities touches
// some hundred megabytes once; with 4 KB pages the page faults alone take a
// large part of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Smallest block mapped on its own; smaller blocks come from the heap.
inline constexpr std::size_t GRS_MINDEST = std::size_t{2} << 20;

// A block of `bytes`, aligned for any object; null when there is no memory.
void* grs_anfordern(std::size_t bytes) noexcept;
// Gives a block of grs_anfordern back (same size).
void grs_freigeben(void* p, std::size_t bytes) noexcept;

// Small objects made once per entity (the entity records): taken from
// pieces of huge-page memory, kept per size for reuse after they are freed
// (the memory goes back to the system when the program ends). Builds with
// the address sanitizer take them from the heap as usual.
void* grs_klein_anfordern(std::size_t bytes);
void grs_klein_freigeben(void* p, std::size_t bytes) noexcept;

// Marks the whole 2 MB pieces inside a block that came from the heap for
// huge pages (a hint, before the block is first written).
void grs_hinweis(void* p, std::size_t bytes) noexcept;

// Small arrays of numbers made once per entity, from the memory of
// grs_klein_anfordern; the count is kept in front of the numbers.
struct GrsZahlenLoescher {
  void operator()(std::int32_t* p) const noexcept;
};
using GrsZahlen = std::unique_ptr<std::int32_t[], GrsZahlenLoescher>;
// n numbers, all 0; throws std::bad_alloc.
GrsZahlen grs_zahlen(std::size_t n);

// Allocator of the large tables' vectors.
template <class T>
struct GrsAllocator {
  using value_type = T;
  GrsAllocator() = default;
  template <class U>
  GrsAllocator(const GrsAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = grs_anfordern(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { grs_freigeben(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const GrsAllocator<U>&) const noexcept {
    return true;
  }
};
