#include "driver/grosse_seiten.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

void* grs_anfordern(std::size_t bytes) noexcept {
  if (bytes < GRS_MINDEST) return std::malloc(bytes ? bytes : 1);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  // A hint: without huge pages the block works the same.
  ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void grs_freigeben(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes < GRS_MINDEST)
    std::free(p);
  else
    ::munmap(p, bytes);
}

#if defined(__SANITIZE_ADDRESS__)
#define GRS_HEAP_ALLEIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRS_HEAP_ALLEIN 1
#endif
#endif

#ifndef GRS_HEAP_ALLEIN
namespace {

constexpr std::size_t KORN = 16;                  // sizes are rounded up to this
constexpr std::size_t GROESSTE = 2048;            // larger objects come from the heap
constexpr std::size_t STUECK = std::size_t{4} << 20;  // memory taken at once

struct Frei {
  Frei* next;
};

// The lock of the small objects: held for a few instructions, and in practice
// by one thread only, so that a spin on one flag costs far less than a mutex
// (every entity record passes it twice).
class SpinLock {
 public:
  void lock() noexcept {
    while (flag_.test_and_set(std::memory_order_acquire)) {
      while (flag_.test(std::memory_order_relaxed)) {
      }
    }
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_;
};

struct KleinSpeicher {
  SpinLock m;
  Frei* frei[GROESSTE / KORN + 1] = {};
  char* rest = nullptr;  // unused part of the newest piece
  std::size_t rest_bytes = 0;
};

KleinSpeicher& speicher() {
  // Never destroyed: objects may be freed while the program ends.
  static KleinSpeicher* s = new KleinSpeicher;
  return *s;
}

}  // namespace
#endif

void* grs_klein_anfordern(std::size_t bytes) {
#ifndef GRS_HEAP_ALLEIN
  if (bytes > 0 && bytes <= GROESSTE) {
    const std::size_t klasse = (bytes + KORN - 1) / KORN;
    const std::size_t groesse = klasse * KORN;
    KleinSpeicher& s = speicher();
    std::lock_guard<SpinLock> lock(s.m);
    if (Frei* f = s.frei[klasse]) {
      s.frei[klasse] = f->next;
      return f;
    }
    if (s.rest_bytes < groesse) {
      void* p = grs_anfordern(STUECK);
      if (!p) throw std::bad_alloc();
      s.rest = static_cast<char*>(p);
      s.rest_bytes = STUECK;
    }
    void* p = s.rest;
    s.rest += groesse;
    s.rest_bytes -= groesse;
    return p;
  }
#endif
  return ::operator new(bytes);
}

void grs_klein_freigeben(void* p, [[maybe_unused]] std::size_t bytes) noexcept {
  if (!p) return;
#ifndef GRS_HEAP_ALLEIN
  if (bytes > 0 && bytes <= GROESSTE) {
    const std::size_t klasse = (bytes + KORN - 1) / KORN;
    KleinSpeicher& s = speicher();
    std::lock_guard<SpinLock> lock(s.m);
    s.frei[klasse] = new (p) Frei{s.frei[klasse]};
    return;
  }
#endif
  ::operator delete(p);
}

void grs_hinweis([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(MADV_HUGEPAGE) && !defined(GRS_HEAP_ALLEIN)
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t anfang = (a + GRS_MINDEST - 1) & ~(GRS_MINDEST - 1);
  const std::uintptr_t ende = (a + bytes) & ~(GRS_MINDEST - 1);
  if (p && ende > anfang) ::madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);
#endif
}

GrsZahlen grs_zahlen(std::size_t n) {
  if (n >= (std::size_t{1} << 30)) throw std::bad_alloc();
  auto* p = static_cast<std::int32_t*>(grs_klein_anfordern((n + 1) * sizeof(std::int32_t)));
  p[0] = static_cast<std::int32_t>(n);
  std::fill(p + 1, p + 1 + n, 0);
  return GrsZahlen(p + 1);
}

void GrsZahlenLoescher::operator()(std::int32_t* p) const noexcept {
  if (!p) return;
  std::int32_t* anfang = p - 1;
  grs_klein_freigeben(anfang, (static_cast<std::size_t>(anfang[0]) + 1) * sizeof(std::int32_t));
}
