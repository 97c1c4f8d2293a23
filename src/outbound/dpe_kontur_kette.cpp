#include "outbound/dpe_kontur_kette.h"

#include <cstddef>
#include <deque>
#include <utility>

namespace {

bool gleich(const PUNKT& a, const PUNKT& b) { return a.check_equal(&b) != 0; }

}  // namespace

std::vector<DPE_KETTE> dpe800_sort_sohn_liste(const std::vector<DPE_KANTE>& kanten) {
  const std::size_t n = kanten.size();
  std::vector<char> benutzt(n, 0);
  std::vector<DPE_KETTE> ketten;
  for (std::size_t k = 0; k < n; ++k) {
    if (benutzt[k]) continue;
    benutzt[k] = 1;
    std::deque<std::pair<int, char>> weg;
    weg.emplace_back(static_cast<int>(k), 0);
    PUNKT S = kanten[k].anfg, E = kanten[k].ende;
    bool nur_punkte = kanten[k].punkt;
    // A new curve may join at either open end, in either direction; the
    // scan starts again after every join, so the order of the list does not
    // matter. A closed path still takes points lying on its ends.
    for (bool weiter = true; weiter;) {
      weiter = false;
      for (std::size_t m = k + 1; m < n; ++m) {
        if (benutzt[m]) continue;
        const DPE_KANTE& c = kanten[m];
        if (!nur_punkte && gleich(S, E) && !c.punkt) continue;
        int wo = 0;  // 1 end, 2 end reversed, 3 start, 4 start reversed
        if (gleich(E, c.anfg)) wo = 1;
        else if (gleich(E, c.ende)) wo = 2;
        else if (gleich(S, c.ende)) wo = 3;
        else if (gleich(S, c.anfg)) wo = 4;
        if (wo == 0) continue;
        const int pos = static_cast<int>(m);
        if (wo == 1) E = c.ende;
        if (wo == 2) E = c.anfg;
        if (wo == 3) S = c.anfg;
        if (wo == 4) S = c.ende;
        if (wo <= 2) weg.push_back({pos, static_cast<char>(wo == 2)});
        else weg.push_front({pos, static_cast<char>(wo == 4)});
        benutzt[m] = 1;
        nur_punkte = nur_punkte && c.punkt;
        weiter = true;
        break;
      }
    }
    DPE_KETTE kette;
    for (const auto& [pos, umg] : weg) {
      kette.glieder.push_back(pos);
      kette.umgekehrt.push_back(umg);
    }
    kette.geschlossen = !nur_punkte && gleich(S, E);
    ketten.push_back(std::move(kette));
  }
  return ketten;
}
