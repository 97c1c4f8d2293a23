// Entity-table benchmark: builds tables of 250,000 and 1,000,000 rows (one
// group of 100,000 members, groups of ten for the rest, every row placed by a
// 10-deep chain of transformation matrices), links them, walks them in
// hierarchical order with their sons and matrix chains, and prints rows per
// second per phase. Beside it the same work on a plain std::vector of rows
// with vector son lists (no priority order, no status): the floor that any
// table design pays.
#include <chrono>
#include <cstdio>
#include <vector>

#include "driver/globals.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int GRUPPE = 100000;
constexpr int KETTE = 10;

struct Zeiten {
  double bauen = 0, verbinden = 0, gehen = 0;
  long besucht = 0;
  double gesamt() const { return bauen + verbinden + gehen; }
};

// Row layout: 1 the big group, 2 .. GRUPPE+1 its members, then the matrix
// chain, then groups of ten (a group row and nine members).
Zeiten tabelle(int n) {
  Zeiten z;
  const int kette0 = GRUPPE + 2;
  auto t0 = Clock::now();
  ldv060_vorb_ldst_vars();
  ldv130_allc_lokl_datn_strc(1000);
  for (int i = 1; i <= n; ++i) {
    const int r = ldv125_get_next_free_index();
    IGES_LIST& row = IGES_ELEM_LIST[r];
    if (r == 1)
      row.iges_type = 402;
    else if (r < kette0)
      row.iges_type = 110;
    else if (r < kette0 + KETTE)
      row.iges_type = 124;
    else
      row.iges_type = (r - kette0 - KETTE) % 10 == 0 ? 402 : (r % 3 == 0 ? 100 : 110);
    row.form = row.iges_type == 402 ? 7 : 0;
    // Matrices chain to the next one; every other row sits on the first.
    if (row.iges_type == 124)
      row.dirc_entr.trmt = r + 1 < kette0 + KETTE ? 2 * (r + 1) - 1 : 0;
    else
      row.dirc_entr.trmt = 2 * kette0 - 1;
  }
  auto t1 = Clock::now();
  for (int s = 2; s < kette0; ++s) {
    ldv846_spch_refz_datn(1, s, 'f');
    ldv846_spch_refz_datn(s, 1, 'b');
  }
  for (int g = kette0 + KETTE; g <= n; g += 10)
    for (int s = g + 1; s < g + 10 && s <= n; ++s) ldv848_write_sohn_sort(g, s);
  auto t2 = Clock::now();
  ldv201_set_stat_all('w');
  ldv061_init_merk_posi();
  int row = 0, id = 0, number = 0, son = 0;
  trmt_list kette;
  while (ldv005_ezge_hier_ldst(&row, &id, &number) == 0) {
    ++z.besucht;
    while (ldv011_hole_next_abhg(row, &id, &number, &son) == 0) {
      kette.clear();
      ldv500_hole_abhg_trmt(son, &kette);
      ldv701_setz_stat_flag(son, 'd');
      ++z.besucht;
    }
    kette.clear();
    ldv500_hole_abhg_trmt(row, &kette);
    ldv701_setz_stat_flag(row, 'd');
  }
  auto t3 = Clock::now();
  z.bauen = seconds(t0, t1);
  z.verbinden = seconds(t1, t2);
  z.gehen = seconds(t2, t3);
  ldv135_free_lokl_datn_strc();
  return z;
}

// The same work on the plainest containers.
struct PlainRow {
  int type = 0, form = 0, trmt = 0;
  char status = 'w';
  std::vector<int> sons, fathers;
};

Zeiten plain(int n) {
  Zeiten z;
  const int kette0 = GRUPPE + 2;
  auto t0 = Clock::now();
  std::vector<PlainRow> rows(1);
  for (int r = 1; r <= n; ++r) {
    PlainRow row;
    row.type = r == 1 ? 402 : r < kette0 ? 110 : r < kette0 + KETTE ? 124 : ((r - kette0 - KETTE) % 10 == 0 ? 402 : 110);
    row.trmt = row.type == 124 ? (r + 1 < kette0 + KETTE ? r + 1 : 0) : kette0;
    rows.push_back(std::move(row));
  }
  auto t1 = Clock::now();
  for (int s = 2; s < kette0; ++s) {
    rows[1].sons.push_back(s);
    rows[s].fathers.push_back(1);
  }
  for (int g = kette0 + KETTE; g <= n; g += 10)
    for (int s = g + 1; s < g + 10 && s <= n; ++s) {
      rows[g].sons.push_back(s);
      rows[s].fathers.push_back(g);
    }
  auto t2 = Clock::now();
  long chain = 0;
  for (int r = 1; r <= n; ++r) {
    if (rows[r].status != 'w' || rows[r].type == 124 || !rows[r].fathers.empty()) continue;
    ++z.besucht;
    for (int s : rows[r].sons) {
      for (int m = rows[s].trmt; m; m = rows[m].trmt) ++chain;
      rows[s].status = 'd';
      ++z.besucht;
    }
    for (int m = rows[r].trmt; m; m = rows[m].trmt) ++chain;
    rows[r].status = 'd';
  }
  auto t3 = Clock::now();
  if (chain < 0) std::printf("%ld\n", chain);
  z.bauen = seconds(t0, t1);
  z.verbinden = seconds(t1, t2);
  z.gehen = seconds(t2, t3);
  return z;
}

void zeile(const char* name, int n, const Zeiten& z) {
  std::printf("%-22s %9d rows  build %7.3f s  link %7.3f s  walk %7.3f s  total %7.3f s  %6.2f M rows/s  (%ld handed out)\n",
              name, n, z.bauen, z.verbinden, z.gehen, z.gesamt(), n / z.gesamt() / 1e6, z.besucht);
}

}  // namespace

int main() {
  SYST_MODE = MODE_INBOUND;
  IGES_MESS_ART = -1;
  std::printf("Entity table: %d-member group, %d-deep matrix chain, groups of ten for the rest\n\n", GRUPPE, KETTE);
  Zeiten klein{}, gross{};
  for (int n : {250000, 1000000}) {
    Zeiten z = tabelle(n);
    Zeiten p = plain(n);
    zeile("trelvin entity table", n, z);
    zeile("plain std::vector rows", n, p);
    (n == 250000 ? klein : gross) = z;
  }
  const double ratio = gross.gesamt() / klein.gesamt();
  std::printf("\n1,000,000 rows take %.2f times the time of 250,000 rows (linear: 4, allowed: 5) %s\n", ratio,
              ratio <= 5.0 ? "ok" : "TOO SLOW");
  return ratio <= 5.0 ? 0 : 1;
}
