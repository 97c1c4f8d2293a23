/*
 * Walks the entity table to hand out rows for conversion, step through their sons, search upwards
 * for a father of a given type, collect matrix chains and set the status of whole subtrees.
 * Progress is kept between calls in the stage cursors of LDV_STATE and in the cursors of the rows,
 * so a walk resumes where it stopped until those are put back. The downward steps also note in a
 * son the father it was reached through, which the search by type follows upwards. Marks and
 * remembered answers are shared through one object, and the answers hold only while link_stand is
 * unchanged.
 */
#include "igesmodel/ldv_walk.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"

namespace {

// What the walks remember about the links of one table state: per type, for
// every row whether a row of that type lies above it; and the marks of the
// rows a walk has on its way.
struct WalkMerk {
  unsigned stand = ~0u;
  std::unordered_map<int, std::vector<std::uint8_t>> oben;  // 0 unknown, 1 none above, 2 above, 3 on the way
  std::vector<std::uint32_t> marke;
  std::uint32_t gang = 0;
  std::vector<int> kette;  // work list of the matrix chain

  // Drops the remembered answers once link_stand has moved on. Code that changes links must
  // therefore bump it, as ldv062_vergiss_merk does, or ldv001_ncht_abhg_elem keeps answering from
  // the old links.
  void pruefe() {
    if (stand == LDV_STATE.link_stand) return;
    stand = LDV_STATE.link_stand;
    oben.clear();
  }
  std::vector<std::uint8_t>& fuer(int type) {
    pruefe();
    auto& v = oben[type];
    // The table may have grown since the last call; rows added since then start as unknown.
    v.resize(static_cast<std::size_t>(IGES_ELEM_LIST.kapazitaet()), 0);
    return v;
  }
  // A fresh mark for one walk.
  std::uint32_t neuer_gang() {
    // A row counts as marked only while its entry equals the current number, so raising the number
    // unmarks every row without clearing the vector. When the counter wraps to 0, old entries
    // could match again, so the marks are wiped and counting restarts at 1; 0 stays free to mean
    // unmarked.
    marke.resize(static_cast<std::size_t>(IGES_ELEM_LIST.kapazitaet()), 0);
    if (++gang == 0) {
      std::fill(marke.begin(), marke.end(), 0);
      gang = 1;
    }
    return gang;
  }
};

// One set of marks serves all walks: starting a second marked walk inside a running one would
// overwrite marks the outer one still needs.
WalkMerk MERK;

bool gueltig(long row) { return ldv010_zeile_gueltig(row); }
IGES_LIST& zeile(int row) { return IGES_ELEM_LIST[row]; }

// The same broken link is reported once per walk.
void zyklus_melden(int row) {
  FEHL_MELD_STRC.zahl = row;
  mfa110_meld_warn("ldv001", 447, 1);
}

bool ist_mass(int type) {
  return type == 202 || type == 206 || type == 216 || type == 218 || type == 220 || type == 222;
}

// Inbound, row 5 gives number 9, the odd pointer that ldv500_hole_abhg_trmt turns back into a row
// by 9 / 2 + 1 = 5. With neither mode set, both outputs keep their values.
void ausgabe_aus_zeile(int row, int* id, int* number) {
  if (SYST_MODE & MODE_OUTBOUND) {
    *number = zeile(row).iges_type;
    *id = zeile(row).velm_numm;
  } else if (SYST_MODE & MODE_INBOUND) {
    *number = 2 * row - 1;
    *id = 0;
  }
}

// The reference node of `son` naming `father`, or null.
vatr_knot* verweis_auf(int son, int father) { return zeile(son).vatr_von(father); }

// Both son cursors return to the first son and the remembered father becomes the newest one.
// Without this, a row walked to its end would yield no sons when it is converted again.
void cursor_zurueck(IGES_LIST& z) {
  z.utbi_posi = z.sohn_list;
  z.sohn_posi = z.sohn_list;
  z.vatr_posi = z.vatr_list;
}

void velm_frei(IGES_LIST& z) {
  z.velm_numm_feld.reset();
  z.velm_anzl = 0;
}

}  // namespace

void ldv062_vergiss_merk() { ++LDV_STATE.link_stand; }

int ldv061_init_merk_posi() {
  for (int& c : LDV_STATE.merk_posi) c = 1;
  return 0;
}

// Result 1 when no row of the type lies above, 0 when one does; the row's own type does not count.
// Type 0 asks something else: whether the row stands alone, which holds without a father or when
// the newest father is a 406. An invalid row gives 1.
int ldv001_ncht_abhg_elem(int row, int type) {
  if (!gueltig(row)) return 1;
  if (type == 0) {
    const vatr_knot* v = zeile(row).vatr_list;
    if (!v) return 1;
    return (gueltig(v->vatr) && zeile(v->vatr).iges_type == 406) ? 1 : 0;
  }
  auto& oben = MERK.fuer(type);
  if (oben[row] == 1 || oben[row] == 2) return oben[row] == 1 ? 1 : 0;

  // Depth first up the fathers; every row on the way gets its answer.
  struct Frame {
    int row;
    vatr_knot* v;
  };
  std::vector<Frame> weg;
  weg.push_back({row, zeile(row).vatr_list});
  oben[row] = 3;
  bool zyklus = false;
  while (!weg.empty()) {
    Frame& fr = weg.back();
    if (!fr.v) {
      oben[fr.row] = 1;
      weg.pop_back();
      continue;
    }
    const int f = fr.v->vatr;
    // Stepping to the next father must come before the push_back below, which may move the frames
    // and leave fr dangling. It also lets the frame go on with its next father once the one above
    // is settled.
    fr.v = fr.v->next;
    if (!gueltig(f)) continue;
    if (zeile(f).iges_type == type || oben[f] == 2) {
      // With row 7 below row 4 below row 2 of the wanted type, rows 7 and 4 both become 2, so a
      // later question about row 4 is answered without a walk.
      for (const Frame& g : weg) oben[g.row] = 2;  // all of them lie below f
      weg.clear();
      break;
    }
    if (oben[f] == 1) continue;
    // Meeting a row still on the way means the father links form a ring; skipping it ends the
    // climb there.
    if (oben[f] == 3) {
      if (!zyklus) zyklus_melden(f);
      zyklus = true;
      continue;
    }
    oben[f] = 3;
    weg.push_back({f, zeile(f).vatr_list});
  }
  return oben[row] == 2 ? 0 : 1;
}

int ldv006_hole_hier_elem(int row, int type, int* id, int* number) {
  if (!gueltig(row)) return -1;
  IGES_LIST& z = zeile(row);
  const bool passt = type == 0 ? z.sohn_list != nullptr : z.iges_type == type;
  if (!passt || z.status != 'w') return -1;
  // Rewound so that ldv011_hole_next_abhg begins with the first son of the row just handed out.
  z.sohn_posi = z.sohn_list;
  ausgabe_aus_zeile(row, id, number);
  return 0;
}

// Offers the next row with status 'w', stage by stage, so that rows of the earlier types come out
// before the rest. The caller has to change the status of a row it has dealt with, since a later
// stage would offer it again. A row set back to 'w' behind a stage's cursor is not seen by that
// stage until ldv061_init_merk_posi.
int ldv005_ezge_hier_ldst(int* row, int* id, int* number) {
  TrcScope trc("ldv005");
  if (KNOT_ANZL == 0) return -1;
  static constexpr int STUFEN_TYPE[17] = {8888, 408, 308, 402, 230, 102, 402, 444, 216,
                                          222,  202, 206, 210, 218, 220, 0,   -1};
  for (int stufe = 0; stufe < 17; ++stufe) {
    int& posi = LDV_STATE.merk_posi[stufe];
    const int type = STUFEN_TYPE[stufe];
    while (posi <= KNOT_ANZL) {
      // The cursor moves on before the tests, so the next call resumes behind this row whether it
      // is taken or passed over.
      const int r = posi++;
      IGES_LIST& z = zeile(r);
      if (type > 0 && z.iges_type != type) continue;  // the type first: one cache line per row
      if (z.status != 'w') continue;
      if (stufe == 0 || stufe == 16) {
        // The last stage takes whatever is still 'w' with any type but 124, with or without sons.
        if (stufe == 0 ? z.iges_type != 8888 : z.iges_type == 124) continue;
        ausgabe_aus_zeile(r, id, number);
        *row = r;
        return 0;
      }
      if (type != 0 && z.iges_type != type) continue;
      if (type == 0 && !z.sohn_list) continue;
      switch (stufe) {
        case 1:
          if (!ldv001_ncht_abhg_elem(r, 308) || !ldv020_get_sohn_of_type(r, 308)) continue;
          break;
        case 2:
          if (!ldv001_ncht_abhg_elem(r, 308)) continue;
          break;
        case 3:
          if (!ldv001_ncht_abhg_elem(r, 402)) continue;
          // Inbound, form 13 waits, as does a 402 below another 402: the second 402 stage has
          // neither test and takes them.
          if (!(SYST_MODE & MODE_OUTBOUND) && (SYST_MODE & MODE_INBOUND) && z.dirc_entr.form == 13) continue;
          break;
        case 5:
          if (!ldv001_ncht_abhg_elem(r, 102)) continue;
          break;
        case 15:
          if (!ldv001_ncht_abhg_elem(r, 0)) continue;
          break;
        default:
          break;
      }
      if (ldv006_hole_hier_elem(r, type, id, number) != 0) continue;
      *row = r;
      return 0;
    }
  }
  *row = -1;
  return -1;
}

// Result 0 with the next usable son. Otherwise -3 when the row has no sons at all, -2 when the
// list is used up and the row has a father, -1 when it is used up and has none. The cursor then
// stays at the end until something rewinds it.
int ldv011_hole_next_abhg(int father, int* id, int* number, int* son) {
  *number = -1;
  *id = 0;
  if (!gueltig(father)) return -1;
  IGES_LIST& z = zeile(father);
  for (;;) {
    if (!z.sohn_posi) {
      if (!z.sohn_list) return -3;
      return z.vatr_list ? -2 : -1;
    }
    const int s = z.sohn_posi->sohn;
    z.sohn_posi = z.sohn_posi->next;
    *son = s;
    if (s < 0 || !gueltig(s)) continue;
    if (SYST_MODE & MODE_INBOUND) {
      *number = 2 * s - 1;
      *id = 0;
    } else if (SYST_MODE & MODE_OUTBOUND) {
      *number = zeile(s).iges_type;
      *id = zeile(s).velm_numm;
    }
    // A son may have several fathers; this records the one used now, so that
    // ldv401_get_vater_of_type climbs back the same way.
    zeile(s).vatr_posi = verweis_auf(s, father);
    return 0;
  }
}

// Finds the next 308 below the row, one for each call. A father's cursor stays on the son being
// walked, so the next call descends the same way again from the top. A 308 is returned but not
// entered. The outputs are meaningful only with result 0, since rows passed on the way are written
// to them too.
int ldv012_hole_next_utbi(int row, int* zero, int* number, int* found) {
  *number = -1;
  *zero = 0;
  if (!gueltig(row)) return -1;
  // The rows on the way down, each walked by its own cursor.
  const std::uint32_t gang = MERK.neuer_gang();
  std::vector<int> weg{row};
  MERK.marke[row] = gang;
  bool zyklus = false;
  while (!weg.empty()) {
    const int r = weg.back();
    IGES_LIST& z = zeile(r);
    if (!z.utbi_posi) {
      // Unmarked on leaving, so only rows on the present way count as a ring and a son shared by
      // two fathers is not reported. Its cursor stays used up, though, so reaching it again
      // through the other father yields nothing more.
      MERK.marke[r] = 0;
      weg.pop_back();
      if (weg.empty()) break;
      IGES_LIST& vater = zeile(weg.back());
      vater.utbi_posi = vater.utbi_posi->next;
      z.vatr_posi = verweis_auf(r, weg.back());
      continue;
    }
    const int s = z.utbi_posi->sohn;
    if (s < 0 || !gueltig(s)) {
      z.utbi_posi = z.utbi_posi->next;
      continue;
    }
    *number = 2 * s - 1;
    *found = s;
    if (zeile(s).iges_type == 308) {
      z.utbi_posi = z.utbi_posi->next;
      zeile(s).vatr_posi = verweis_auf(s, r);
      return 0;
    }
    if (MERK.marke[s] == gang) {
      if (!zyklus) zyklus_melden(s);
      zyklus = true;
      z.utbi_posi = z.utbi_posi->next;
      continue;
    }
    MERK.marke[s] = gang;
    weg.push_back(s);
  }
  return -1;
}

int ldv020_get_sohn_of_type(int row, int type) {
  if (!gueltig(row)) return 0;
  for (sohn_knot* s = zeile(row).sohn_list; s; s = s->next)
    if (s->sohn > 0 && gueltig(s->sohn) && zeile(s->sohn).iges_type == type) return s->sohn;
  return 0;
}

// Continues from the cursor that ldv011_hole_next_abhg also moves, so mixing the two on one row
// skips sons. When no further son fits, the cursor returns to the start and 0 is given, so the
// following call begins a new round.
int ldv021_get_next_sohn_of_type(int row, int type) {
  if (!gueltig(row)) return 0;
  IGES_LIST& z = zeile(row);
  for (sohn_knot* s = z.sohn_posi; s; s = s->next) {
    if (s->sohn > 0 && gueltig(s->sohn) && zeile(s->sohn).iges_type == type) {
      z.sohn_posi = s->next;
      return s->sohn;
    }
  }
  z.sohn_posi = z.sohn_list;
  return 0;
}

int ldv401_get_vater_of_type(int row, int type) {
  const std::uint32_t gang = MERK.neuer_gang();
  int r = row;
  while (gueltig(r)) {
    MERK.marke[r] = gang;
    const vatr_knot* v = zeile(r).vatr_posi;
    if (!v || !gueltig(v->vatr)) return 0;
    const int f = v->vatr;
    const int t = zeile(f).iges_type;
    // Type 444 stands for any of the dimension types in ist_mass. The match is tested before the
    // ring check.
    if (t == type || (type == 444 && ist_mass(t))) return f;
    if (MERK.marke[f] == gang) {
      zyklus_melden(f);
      return 0;
    }
    r = f;
  }
  return 0;
}

// Climbs by the newest father of each row, not by the one last reached through. Mode 1 looks for
// the row *father, other modes for the element id *id; a hit fills both, a failure leaves both as
// they were.
int ldv400_check_if_son(int mode, int row, int, int* father, int* id) {
  const std::uint32_t gang = MERK.neuer_gang();
  int r = row;
  while (gueltig(r)) {
    MERK.marke[r] = gang;
    const vatr_knot* v = zeile(r).vatr_list;
    if (!v || !gueltig(v->vatr)) return -1;
    const int f = v->vatr;
    if (mode == 1 ? f == *father : zeile(f).velm_numm == *id) {
      *father = f;
      *id = zeile(f).velm_numm;
      return 0;
    }
    if (MERK.marke[f] == gang) {
      zyklus_melden(f);
      return -1;
    }
    r = f;
  }
  return -1;
}

int ldv500_hole_abhg_trmt(int row, trmt_list* list) {
  TrcScope trc("ldv500");
  if (row < 0 || !gueltig(row)) return -1;
  const std::uint32_t gang = MERK.neuer_gang();
  std::vector<int>& kette = MERK.kette;  // innermost first
  kette.clear();
  // The chain is collected from the row outwards and put reversed in front of the list. If the row
  // uses matrix row 5 and that one uses row 8, the list begins 8, 5. On an error the matrices
  // found so far are still delivered, together with -1.
  auto fertig = [&](int result) {
    list->insert(list->begin(), kette.rbegin(), kette.rend());
    return result;
  };
  int r = row;
  MERK.marke[r] = gang;
  for (;;) {
    const IGES_LIST& z = zeile(r);
    const int p = z.dirc_entr.trmt;
    if (p == 0) return fertig(0);
    // |p| / 2 + 1, without overflow for the most negative pointer.
    const long m_lang = std::labs(static_cast<long>(p)) / 2 + 1;
    // A pointer beyond the table becomes -1, which the validity test below turns into error 449.
    const int m = m_lang > IGES_LIST_GROESSE ? -1 : static_cast<int>(m_lang);
    const MELD_POSI posi{z.iges_type, z.dirc_entr.seq1, 7, 2};
    if (!gueltig(m)) {
      mfa126_iges_meld("ldv500", 449, 2, 1, 1, &p, 0, nullptr, nullptr, posi);
      return fertig(-1);
    }
    if (zeile(m).iges_type != 124) {
      mfa126_iges_meld("ldv500", 442, 2, 1, 1, &p, 0, nullptr, nullptr, posi);
      return fertig(-1);
    }
    // A negative pointer is only warned about and used by its magnitude: -9 leads to row 5 just as
    // 9 does.
    if (p < 0) mfa126_iges_meld("ldv500", 441, 1, 2, 1, &p, 0, nullptr, nullptr, posi);
    if (MERK.marke[m] == gang) {
      mfa126_iges_meld("ldv500", 448, 2, 1, 1, &p, 0, nullptr, nullptr, posi);
      return fertig(-1);
    }
    MERK.marke[m] = gang;
    kette.push_back(m);
    r = m;
  }
}

int ldv200_setz_reku_fehl(int row, char c) { return ldv203_setz_reku_bis(row, c, INT_MAX); }

int ldv203_setz_reku_bis(int row, char c, int ebenen) {
  TrcScope trc("ldv200");
  if (!gueltig(row)) return 0;
  // Each row of the subtree at most once, so that shared sons and broken
  // (cyclic) links end the walk; with its level below the row.
  const std::uint32_t gang = MERK.neuer_gang();
  std::vector<std::pair<int, int>> offen{{row, 0}};
  MERK.marke[row] = gang;
  const bool inbound = (SYST_MODE & MODE_INBOUND) != 0;
  while (!offen.empty()) {
    const auto [r, ebene] = offen.back();
    offen.pop_back();
    ldv701_setz_stat_flag(r, c);
    IGES_LIST& z = zeile(r);
    if (c == 'w') {
      cursor_zurueck(z);
      // Inbound, the numbers of elements created earlier are dropped, since the row is to be
      // converted afresh.
      if (inbound && z.velm_anzl > 0 && z.velm_numm_feld) velm_frei(z);
    }
    if (ebene >= ebenen) continue;
    // Sons in son order: pushed in reverse so the first son is next.
    const std::size_t anfang = offen.size();
    for (sohn_knot* s = z.sohn_list; s; s = s->next) {
      const int k = s->sohn;
      if (k < 0 || !gueltig(k) || MERK.marke[k] == gang) continue;
      const char st = zeile(k).status;
      // Unless everything is set back to 'w', a son that is neither 'w' nor 'r' keeps its status,
      // and the walk does not go below it. The starting row is set whatever its status.
      if (st == 'w' || st == 'r' || c == 'w') {
        // Marked when pushed rather than when taken, so a son listed under two waiting fathers
        // enters the work list once.
        MERK.marke[k] = gang;
        offen.emplace_back(k, ebene + 1);
      }
    }
    std::reverse(offen.begin() + static_cast<std::ptrdiff_t>(anfang), offen.end());
  }
  return 0;
}

void ldv201_set_stat_all(char c) {
  TrcScope trc("ldv201");
  const bool aufgeloest = IGES_UBIS_ART == 2;
  const bool inbound = (SYST_MODE & MODE_INBOUND) != 0;
  for (int r = 1; r <= KNOT_ANZL && gueltig(r); ++r) {
    IGES_LIST& z = zeile(r);
    const int t = z.iges_type;
    if (t == 124 || t == 314 || t == 404 || t == 410) continue;
    if (t == 402 && (z.form == 3 || z.form == 4)) continue;
    // Unless IGES_UBIS_ART is 2, a 308 and everything below it keep their status.
    if (!aufgeloest && (t == 308 || ldv001_ncht_abhg_elem(r, 308) == 0)) continue;
    z.status = c;
    if (c == 'w') cursor_zurueck(z);
    if (inbound && z.velm_numm_feld) {
      velm_frei(z);
      z.velm_numm = 0;
    }
  }
}

int ldv251_setz_done(int row, char c) {
  ldv200_setz_reku_fehl(row, c);
  if (gueltig(row)) zeile(row).status = c;
  return 0;
}

int ldv252_setz_sohn_done(int row, char c) {
  if (!gueltig(row)) return 0;
  const char alt = zeile(row).status;
  ldv200_setz_reku_fehl(row, c);
  // The subtree walk starts with the row itself, so its old status is put back. With 'w', its
  // cursors have been rewound all the same.
  zeile(row).status = alt;
  return 0;
}

int ldv880_setz_dirk_flag(int row, char c) {
  if (gueltig(row)) zeile(row).status = c;
  return 0;
}

int ldv844_setz_dirc_strc(int pointer, DIRC_ENTR*) {
  // Zero means no pointer; otherwise it must be positive and odd, as 2 * row - 1 is. So 7 passes,
  // while 8 and -7 give error 430.
  if (pointer == 0 || (pointer > 0 && pointer % 2 == 1)) return 0;
  FEHL_MELD_STRC.zahl = pointer;
  mfa100_meld_fehl("ldv844", 430, 1);
  return -1;
}

int ldv155_reset_sohn_liste(std::vector<ELEM_SOEHNE>& children, int count) {
  const int n = std::min<int>(count, static_cast<int>(children.size()));
  for (int i = 0; i < n; ++i) children[i].reset();
  return 0;
}

int ldv156_copy_sohn_liste(const std::vector<ELEM_SOEHNE>& children, int count, int size,
                           std::vector<ELEM_SOEHNE>* out) {
  if (!out) return -1;
  const int n = std::min<int>({count, size, static_cast<int>(children.size())});
  // Built apart and moved in at the end, so out may be the very vector that is read. With count 3
  // and size 5 the result has five entries, at most the first three of them copied.
  std::vector<ELEM_SOEHNE> neu(static_cast<std::size_t>(std::max(size, 0)));
  for (int i = 0; i < n; ++i) neu[i].copy(&children[i]);
  *out = std::move(neu);
  return 0;
}
