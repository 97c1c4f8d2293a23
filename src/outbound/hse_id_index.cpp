#include "outbound/hse_id_index.h"

#include <cstdlib>

id_array glob_id_array;

long hse_id_teil(const char* text, const char** rest) {
  *rest = nullptr;
  if (!text) return 0;
  char* ende = nullptr;
  const long n = std::strtol(text, &ende, 10);
  if (ende == text || n == 0) return 0;
  const char c = *ende;
  if (c != '\0' && c != '\n' && c != '\r' && c != ' ') *rest = ende + 1;
  return n;
}

LISTE* LKOPF::insert(const char* text, long offset) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return nullptr;
  if (!rest) {
    auto it = knoten_.emplace(n, LISTE(n, offset));  // after the equal ones
    cursor_ = it;
    return &it->second;
  }
  LISTE* vater = search(n);
  if (!vater) return nullptr;
  if (!vater->son) vater->son = std::make_unique<LKOPF>();
  return vater->son->insert(rest, offset);
}

LISTE* LKOPF::search(long id) {
  auto it = knoten_.lower_bound(id);
  if (it == knoten_.end() || it->first != id) return nullptr;
  cursor_ = it;
  return &it->second;
}

LISTE* LKOPF::search(const char* text) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return nullptr;
  LISTE* k = search(n);
  if (!k || !rest) return k;
  return k->son ? k->son->search(rest) : nullptr;
}

long LKOPF::son() {
  if (cursor_ == knoten_.end()) return 0;
  return (cursor_++)->second.offset;
}

bool id_array::insert(const char* text, long offset) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return false;
  KNOTEN* k = insert(n, offset);
  return !rest || k->list.insert(rest, offset) != nullptr;
}

id_array::KNOTEN* id_array::insert(long number, long offset) {
  return &baum_.try_emplace(number, KNOTEN{offset, {}}).first->second;
}

id_array::KNOTEN* id_array::search(long number) {
  auto it = baum_.find(number);
  return it == baum_.end() ? nullptr : &it->second;
}

long id_array::search(const char* text) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return 0;
  KNOTEN* t = search(n);
  if (!t) return 0;
  if (!rest) return t->offset;
  LISTE* k = t->search_e(rest);
  return k ? k->offset : 0;
}

void id_array::inison(const char* text) {
  sohn_kopf = nullptr;
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return;
  KNOTEN* t = search(n);
  if (!t) return;
  if (!rest) {
    sohn_kopf = &t->list;
  } else {
    LISTE* k = t->search_e(rest);
    sohn_kopf = k ? k->son.get() : nullptr;
  }
  if (sohn_kopf) sohn_kopf->set_top();
}

long id_array::son() { return sohn_kopf ? sohn_kopf->son() : 0; }

void id_array::leeren() {
  sohn_kopf = nullptr;
  std::map<long, KNOTEN>().swap(baum_);
}
