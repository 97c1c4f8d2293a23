#include "driver/grosse_seiten.h"

#include <sys/mman.h>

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

struct KleinSpeicher {
  std::mutex m;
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
    std::lock_guard<std::mutex> lock(s.m);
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
    std::lock_guard<std::mutex> lock(s.m);
    s.frei[klasse] = new (p) Frei{s.frei[klasse]};
    return;
  }
#endif
  ::operator delete(p);
}
