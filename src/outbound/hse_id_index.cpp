/*
 * Stores element ids part by part in nested ordered maps and finds record positions by id.
 * id_array holds the first numbers and LKOPF each further level; both cut the text with
 * hse_id_teil and hand the rest down. Inserting goes to the latest of equal numbers, searching
 * starts at the first. The index has one son iteration at a time: inison picks the list, son walks
 * it, and another inison replaces it.
 */
#include "outbound/hse_id_index.h"

#include <cstdlib>
#include <iterator>

id_array glob_id_array;

long hse_id_teil(const char* text, const char** rest) {
  *rest = nullptr;
  if (!text) return 0;
  char* ende = nullptr;
  const long n = std::strtol(text, &ende, 10);
  if (ende == text || n == 0) return 0;
  const char c = *ende;
  // Any other character separates: "17.3.2" gives 17 and the rest "3.2", while "17 x" ends at the
  // blank.
  if (c != '\0' && c != '\n' && c != '\r' && c != ' ') *rest = ende + 1;
  return n;
}

LISTE* LKOPF::insert(const char* text, long offset) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return nullptr;
  if (!rest) {
    // This moves the cursor too, so an insert into a list being walked disturbs the walk.
    auto it = knoten_.emplace(n, LISTE(n, offset));  // after the equal ones
    cursor_ = it;
    return &it->second;
  }
  const auto [von, bis] = knoten_.equal_range(n);
  if (von == bis) return nullptr;
  // The range is not empty, so the node before its end is the latest registration.
  LISTE& vater = std::prev(bis)->second;
  if (!vater.son) vater.son = std::make_unique<LKOPF>();
  return vater.son->insert(rest, offset);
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
  if (!rest) return search(n);
  const auto [von, bis] = knoten_.equal_range(n);
  // A repeated parent may lack the wanted part, so all its registrations are tried in order.
  for (auto it = von; it != bis; ++it)
    if (it->second.son)
      if (LISTE* k = it->second.son->search(rest)) return k;
  return nullptr;
}

LISTE* LKOPF::search(const char* text, long offset) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return nullptr;
  const auto [von, bis] = knoten_.equal_range(n);
  for (auto it = von; it != bis; ++it) {
    if (!rest) {
      if (it->second.offset == offset) return &it->second;
    } else if (it->second.son) {
      if (LISTE* k = it->second.son->search(rest, offset)) return k;
    }
  }
  return nullptr;
}

long LKOPF::son() {
  // 0 marks the end, so a stored offset must not be 0.
  if (cursor_ == knoten_.end()) return 0;
  return (cursor_++)->second.offset;
}

bool id_array::insert(const char* text, long offset) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return false;
  // Example: "17.3" at 500 comes first and creates 17 with offset 500 and satz 0. "17" at 900 then
  // only sets satz to 900, and a second "17" at 1200 gets a node of its own.
  const auto [von, bis] = baum_.equal_range(n);
  if (!rest) {
    // The record of a number that sub-elements named first takes their
    // registration (which keeps its offset); any other is one of its own.
    if (von != bis && std::prev(bis)->second.satz == 0)
      std::prev(bis)->second.satz = offset;
    else
      baum_.emplace_hint(bis, n, KNOTEN{offset, offset, {}});
    return true;
  }
  // Only the first number is created on demand; "17.3.2" without a registered 17.3 gives false.
  return insert(n, offset)->list.insert(rest, offset) != nullptr;
}

id_array::KNOTEN* id_array::insert(long number, long offset) {
  const auto bis = baum_.upper_bound(number);
  if (bis != baum_.begin() && std::prev(bis)->first == number) return &std::prev(bis)->second;
  return &baum_.emplace_hint(bis, number, KNOTEN{offset, 0, {}})->second;
}

id_array::KNOTEN* id_array::search(long number) {
  const auto it = baum_.lower_bound(number);
  return it == baum_.end() || it->first != number ? nullptr : &it->second;
}

long id_array::search(const char* text) {
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return 0;
  if (!rest) {
    const KNOTEN* t = search(n);
    return t ? t->offset : 0;
  }
  const auto [von, bis] = baum_.equal_range(n);
  for (auto it = von; it != bis; ++it)
    if (LISTE* k = it->second.search_e(rest)) return k->offset;
  return 0;
}

void id_array::inison(const char* text, long offset) {
  sohn_kopf = nullptr;
  const char* rest = nullptr;
  const long n = hse_id_teil(text, &rest);
  if (n == 0) return;
  const auto [von, bis] = baum_.equal_range(n);
  if (von == bis) return;
  if (!rest) {
    sohn_kopf = &von->second.list;
    // Offset 0 is left out because satz 0 marks a number that only sub-elements have named.
    for (auto it = von; it != bis; ++it)
      if (offset != 0 && it->second.satz == offset) sohn_kopf = &it->second.list;
  } else {
    LISTE* k = nullptr;
    // The exact registration goes first, then the first one that has the id.
    for (auto it = von; it != bis && !k && offset != 0; ++it) k = it->second.list.search(rest, offset);
    for (auto it = von; it != bis && !k; ++it) k = it->second.search_e(rest);
    sohn_kopf = k ? k->son.get() : nullptr;
  }
  // Earlier inserts and searches leave the cursor anywhere, so each walk must start here.
  if (sohn_kopf) sohn_kopf->set_top();
}

long id_array::son() { return sohn_kopf ? sohn_kopf->son() : 0; }

void id_array::leeren() {
  // The pointer leads into the map and must go before the nodes do.
  sohn_kopf = nullptr;
  std::multimap<long, KNOTEN>().swap(baum_);
}
