/*
 * Keeps attribute definitions and values in a singly linked list in which each entry owns its
 * successor and last_ points at the tail for quick appending. The add functions append through
 * new_entry, fill the fields for their kind and raise count, which new_entry itself leaves alone.
 * The set functions find an entry by tag through lookup and change it in place. Placements are
 * passed by value, so adjusting one does not affect the caller.
 */
#include "igesmodel/igs_strc_attr.h"

#include <cstdio>
#include <cstring>

// ---- ATTR_DEFN ----

void ATTR_DEFN::init() {
  number = 0;
  kind = NONE;
  tag.clear();
  prompt.clear();
  posi.init();
  wert_text.clear();
  wert_int = 0;
  wert_real = 0.0;
  dflt_text.clear();
  dflt_int = 0;
  dflt_real = 0.0;
  height = 3.5;
  real2 = real3 = real4 = 0.0;
  width = 1.0;
  just = 0;
  flag = 0;
  next.reset();
}

void ATTR_DEFN::copy(const ATTR_DEFN* src) {
  number = src->number;
  kind = src->kind;
  tag = src->tag;
  prompt = src->prompt;
  posi = src->posi;
  // Only the value and default belonging to the kind are taken; the other pairs keep what the
  // target held, which on a fresh entry is their initial state.
  switch (src->kind) {
    case TEXT:
      wert_text = src->wert_text;
      dflt_text = src->dflt_text;
      break;
    case INTEGER:
      wert_int = src->wert_int;
      dflt_int = src->dflt_int;
      break;
    case REAL:
      wert_real = src->wert_real;
      dflt_real = src->dflt_real;
      break;
    default:
      break;
  }
  height = src->height;
  real2 = src->real2;
  real3 = src->real3;
  width = src->width;
  just = src->just;
  // The copy must not share the source's chain. Any successors of the target are released too, so
  // within a list copy only into the tail.
  next.reset();
}

void ATTR_DEFN::set_placement(ATTR_PLACEMENT pl) {
  posi = pl.posi;
  height = pl.height;
  real2 = pl.real2;
  real3 = pl.real3;
  real4 = pl.real4;
  width = pl.width;
  just = pl.just;
  flag = pl.flag;
}

// ---- ATTR_LIST ----

ATTR_LIST& ATTR_LIST::operator=(const ATTR_LIST& o) {
  if (this != &o) {
    // copy appends, so the old entries must go first; without the self test this would destroy the
    // source.
    reset();
    copy(&o);
  }
  return *this;
}

ATTR_LIST::ATTR_LIST(ATTR_LIST&& o) noexcept
    : count(o.count), first(std::move(o.first)), last_(o.last_) {
  o.count = 0;
  o.last_ = nullptr;
}

ATTR_LIST& ATTR_LIST::operator=(ATTR_LIST&& o) noexcept {
  if (this != &o) {
    reset();
    count = o.count;
    first = std::move(o.first);
    last_ = o.last_;
    o.count = 0;
    o.last_ = nullptr;
  }
  return *this;
}

void ATTR_LIST::init() {
  // Entry by entry, so that a long list does not recurse.
  std::unique_ptr<ATTR_DEFN> e = std::move(first);
  while (e) e = std::move(e->next);
  count = 0;
  last_ = nullptr;
}

void ATTR_LIST::reset() { init(); }

void ATTR_LIST::copy(const ATTR_LIST* src) {
  // Each new entry takes over the source's number, and the next new_entry counts on from there.
  for (const ATTR_DEFN* s = src->first.get(); s; s = s->next.get()) new_entry()->copy(s);
  count = src->count;
}

// The list keeps ownership; the returned pointer lives as long as the entry. Numbers start at 1
// and follow the tail's number, not count.
ATTR_DEFN* ATTR_LIST::new_entry() {
  auto e = std::make_unique<ATTR_DEFN>();
  ATTR_DEFN* raw = e.get();
  if (last_) {
    raw->number = last_->number + 1;
    last_->next = std::move(e);
  } else {
    raw->number = 1;
    first = std::move(e);
  }
  last_ = raw;
  return raw;
}

namespace {
std::string text_of(const char* t) { return t ? std::string(t) : std::string(); }
}  // namespace

int ATTR_LIST::add_attdef(const char* tag, const char* prompt, const char* dflt, ATTR_PLACEMENT pl) {
  ATTR_DEFN* e = new_entry();
  e->kind = ATTR_DEFN::TEXT;
  e->tag = text_of(tag);
  e->prompt = text_of(prompt);
  e->dflt_text = text_of(dflt);
  e->set_placement(pl);
  ++count;
  return e->number;
}

int ATTR_LIST::add_attrib(const char* tag, const char* value, const IGES_FONT* font, ATTR_PLACEMENT pl) {
  ATTR_DEFN* e = new_entry();
  e->kind = ATTR_DEFN::TEXT;
  e->tag = text_of(tag);
  std::string v = text_of(value);
  // Trailing blanks go; a value of blanks only keeps its first character.
  while (v.size() > 1 && v.back() == ' ') v.pop_back();
  e->wert_text = v;
  if (font) e->font.copy(font);
  e->set_placement(pl);
  ++count;
  return 0;
}

int ATTR_LIST::set_attrib(const char* tag, const char* prompt, const char* value, ATTR_PLACEMENT pl) {
  (void)prompt;
  ATTR_DEFN* e = lookup(tag);
  if (!e) {
    IGES_FONT empty;
    return add_attrib(tag, value, &empty, pl);
  }
  e->wert_text = text_of(value);
  // Only an entry that already exists loses just and flag; a newly added one keeps those passed
  // in.
  pl.just = 0;
  pl.flag = 0;
  e->set_placement(pl);
  return e->number;
}

int ATTR_LIST::add_int(const char* tag, const char* prompt, int dflt, ATTR_PLACEMENT pl) {
  ATTR_DEFN* e = new_entry();
  e->kind = ATTR_DEFN::INTEGER;
  e->tag = text_of(tag);
  e->prompt = text_of(prompt);
  // Fills the default only; wert_int stays at its initial value until set_int is called.
  e->dflt_int = dflt;
  pl.real2 = 0.0;
  e->set_placement(pl);
  ++count;
  return e->number;
}

int ATTR_LIST::set_int(const char* tag, int value) {
  ATTR_DEFN* e = lookup(tag);
  // 0 reports an unknown tag, as numbers given by new_entry start at 1; nothing is added.
  if (!e) return 0;
  e->wert_int = value;
  return e->number;
}

int ATTR_LIST::add_real(const char* tag, const char* prompt, double dflt, ATTR_PLACEMENT pl) {
  ATTR_DEFN* e = new_entry();
  e->kind = ATTR_DEFN::REAL;
  e->tag = text_of(tag);
  e->prompt = text_of(prompt);
  e->dflt_real = dflt;
  pl.real2 = 0.0;
  e->set_placement(pl);
  ++count;
  return e->number;
}

int ATTR_LIST::set_real(const char* tag, double value) {
  ATTR_DEFN* e = lookup(tag);
  if (!e) return 0;
  e->wert_real = value;
  return e->number;
}

// Only proposes a name and reserves nothing, so the entry must be added before the next request.
// With POS and POS2 present, POS gives POS3: the first suffix tried is 2.
std::string ATTR_LIST::unique_name(const char* tag) const {
  const std::string base = text_of(tag);
  std::string name = base;
  int n = 1;
  while (lookup(name.c_str())) {
    ++n;
    name = base + std::to_string(n);
  }
  if (n > 1) std::printf("-> ATTDEF / ATTRIB not unique, name changed to %s !\n", name.c_str());
  return name;
}

// Compares the text, not the pointer, and returns the first match, so a later entry with the same
// tag is not reached by the set functions. The pointer allows changes although the list is const.
ATTR_DEFN* ATTR_LIST::lookup(const char* tag) const {
  if (!tag) return nullptr;
  for (ATTR_DEFN* e = first.get(); e; e = e->next.get())
    if (e->tag == tag) return e;
  return nullptr;
}
