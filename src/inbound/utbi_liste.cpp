#include "inbound/utbi_liste.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

std::vector<VELM_UTBI_LIST> UTBI_LISTE;
int UTBI_ANZ = 0;

namespace {

struct UtbiIndex {
  std::size_t n = 0;
  const VELM_UTBI_LIST* daten = nullptr;  // where the entries indexed lie
  std::string erster, letzter;            // read names of the first and last entry indexed
  std::unordered_map<std::string, std::size_t> gelesen;
  std::unordered_set<std::string> geschrieben;

  // The entries indexed are still the list's first ones: the new ones are
  // added; otherwise the index is made anew.
  void aktuell() {
    const std::size_t m = UTBI_LISTE.size();
    const bool gewachsen = m >= n && (n == 0 || (UTBI_LISTE.data() == daten && UTBI_LISTE[0].other_name == erster &&
                                                  UTBI_LISTE[n - 1].other_name == letzter));
    if (!gewachsen) {
      gelesen.clear();
      geschrieben.clear();
      n = 0;
    }
    for (; n < m; ++n) {
      const VELM_UTBI_LIST& e = UTBI_LISTE[n];
      gelesen.emplace(e.other_name, n);
      geschrieben.insert(e.name);
      if (n == 0) erster = e.other_name;
      letzter = e.other_name;
    }
    daten = UTBI_LISTE.data();
  }
};
UtbiIndex INDEX;

}  // namespace

long utbi_suche(const std::string& read_name) {
  INDEX.aktuell();
  const auto it = INDEX.gelesen.find(read_name);
  return it == INDEX.gelesen.end() ? -1 : static_cast<long>(it->second);
}

bool utbi_name_vergeben(const std::string& written_name) {
  INDEX.aktuell();
  return INDEX.geschrieben.count(written_name) != 0;
}
