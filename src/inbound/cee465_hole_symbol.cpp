/*
 * Turns entities whose meaning lies in their dependents into either one symbol record or a group
 * of created elements. The three fetchers share a start: beginnen finds or makes the slot record,
 * sizes the children list, builds the matrix M and hands back a copy for the entry.
 * cee150_hole_sohn_elem then fetches the dependents, which has to come first because it fills the
 * list and the count used afterwards. A recognised symbol marks its sons through
 * ldv252_setz_sohn_done, whereas a group runs the nested create pass in erzeugen and collects the
 * element numbers in the entry.
 */
#include "inbound/cee465_hole_symbol.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"

namespace {

// What the three fetchers share: the children list of the dependents, the
// element numbers of a group and the entity's own transformation M.
struct Rahmen {
  std::vector<ELEM_SOEHNE> kinder;
  // The number of filled places in kinder, set by the fetch of the dependents; the list is sized
  // beforehand and can be longer.
  long anzl = 0;
  std::unique_ptr<IGES_TRMT> m;
};

// The children list and M (the row's transformation, after its parent's
// for a physically dependent entity). 0, or -1 (error 370).
int vorbereiten(const char* trace, FetchArgs& a, const VELM_ATTR& attr, Rahmen& r) {
  const IGES_LIST& z = IGES_ELEM_LIST[a.row];
  const std::size_t platz = static_cast<std::size_t>(z.sohn_anzl > 0 ? z.sohn_anzl : 10);
  try {
    r.kinder.resize(platz);
    a.entry->numm.reserve(platz);
    r.m = std::make_unique<IGES_TRMT>();
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl(trace, 370, 2);
    return -1;
  }
  if (z.trmt)
    r.m->MATRIX::copy(z.trmt.get());
  else
    r.m->ident = 1;
  // Subordinate switch 1 means physically dependent and 3 both physically and logically dependent;
  // in these two cases the parent's matrix acts after the row's own. alt holds the old M because
  // multi writes into r.m while it reads its operands.
  const int sub = attr.status.subordinate;
  if ((sub == 1 || sub == 3) && a.parent_trmt && !a.parent_trmt->ident) {
    MATRIX alt;
    alt.copy(r.m.get());
    r.m->MATRIX::multi(a.parent_trmt, &alt);
  }
  return 0;
}

IGES_TRMT* m_oder_keine(const Rahmen& r) { return r.m && !r.m->ident ? r.m.get() : nullptr; }

// The nested create pass over the fetched dependents into the entry.
long erzeugen(FetchArgs& a, Rahmen& r) {
  ElemIds ids(static_cast<long>(r.kinder.size()));
  const long e = cee160_ezge_sohn_elem(a.row, a.outer, m_oder_keine(r), r.kinder, r.anzl, &ids);
  a.entry->numm.assign(ids.ids.begin(), ids.ids.end());
  return e;
}

void ohne_soehne(const char* trace, long row) {
  mfa130_setz_parm(static_cast<int>(row), 0);
  mfa110_meld_warn(trace, 232, 1);
}

// The record of the row's slot; label and unknown types get a new one
// with the directory attributes and the row's transformation.
template <class T>
T* slot_satz(long row, bool neu_erlaubt) {
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (!z.elem && neu_erlaubt) {
    auto neu = std::unique_ptr<T>(new (std::nothrow) T());
    if (!neu) return nullptr;
    cee800_best_velm_attr(&neu->attr, &z.dirc_entr);
    z.elem = std::move(neu);
  }
  // A row that has its transformation keeps it; the raw pointer from cee810_ezge_gsmt_trmt passes
  // into the row's ownership.
  if (z.elem && !z.trmt) {
    IGES_TRMT* t = nullptr;
    if (cee810_ezge_gsmt_trmt(row, &t) != 0) return nullptr;
    z.trmt.reset(t);
  }
  return igs_recd_as<T>(z.elem.get());
}

// The common start of the three fetchers: the row's record (a new one for
// labels and unknown types), the children list, M and a copy of the record
// for the entry. Null after error 370.
template <class T>
std::unique_ptr<T> beginnen(const char* trace, FetchArgs& a, bool neu_erlaubt, Rahmen& r) {
  T* satz = slot_satz<T>(a.row, neu_erlaubt);
  if (!satz) {
    mfa100_meld_fehl(trace, 370, 2);
    return nullptr;
  }
  if (vorbereiten(trace, a, satz->attr, r) != 0) return nullptr;
  auto ziel = std::make_unique<T>();
  // The entry gets a copy, so the label and symbol values set later leave the slot's record as it
  // is.
  ziel->copy(satz);
  return ziel;
}

struct SymbolName {
  char c;
  const char* f1001;
  const char* f1003;
};
// A null marks a character without a symbol in that font: 'b' gives nothing in 1001 but perpendic
// in 1003, and 'l' the other way round. The search compares exactly, so a capital letter finds
// nothing.
constexpr SymbolName SYMBOL_NAMEN[] = {
    {'a', "angle", "angle"},         {'b', nullptr, "perpendic"},         {'d', "freesurface", "freesurface"},
    {'e', "round", "round"},         {'f', "parallel", "parallel"},       {'g', "cylindric", "cylindric"},
    {'h', "run_out", "run_out"},     {'i', "symmetric", "symmetric"},     {'j', "position", "position"},
    {'k', "spline", "spline"},       {'l', "perpendic", nullptr},         {'m', "flat", "flat"},
    {'r', "concentric", "concentric"}, {'t', nullptr, "run_out2"},        {'u', nullptr, "straight"},
};

}  // namespace

const char* cee651_symbol_name(int font_code, char first) {
  if (font_code != 1001 && font_code != 1003) return nullptr;
  for (const SymbolName& s : SYMBOL_NAMEN)
    if (s.c == first) return font_code == 1001 ? s.f1001 : s.f1003;
  return nullptr;
}

int cee465_hole_gen_labl(FetchArgs& a) {
  TrcScope trc("cee465");
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // Cleared first, because an earlier fetch of the row may have left 402 here.
  z.ersz_type = 0;
  Rahmen r;
  std::unique_ptr<IGES_GLAB> ziel = beginnen<IGES_GLAB>("cee465", a, true, r);
  if (!ziel) return -1;
  if (IGES_TEST_ART > 1) std::printf("-> cee465 : Begin of General Label, Depth = %d\n", GROUP_DEPTH);
  // Raised while the dependents are fetched and created, as one of them may be a label or unknown
  // entity that prints its own depth; the path below has no early return, so the count comes back
  // down.
  ++GROUP_DEPTH;
  cee150_hole_sohn_elem(a.row, a.outer, m_oder_keine(r), nullptr, 0, r.kinder, r.anzl);

  // A note and one leader (whose arrowhead is not too small for the
  // dialect that marks plain texts so) make a label symbol.
  const IGES_TEXT* note = nullptr;
  const IGES_MSPF* leader = nullptr;
  if (IGES_GRAF_ART == 0 && r.anzl == 2 && r.kinder[0].type == 212 && r.kinder[1].type == 214) {
    note = igs_recd_as<IGES_TEXT>(r.kinder[0].recd.get());
    leader = igs_recd_as<IGES_MSPF>(r.kinder[1].recd.get());
    // Both sizes must be below their limits: in dialect 31 an arrowhead 0.005 high and 0.01 wide
    // drops the leader, one 0.005 high and 0.03 wide keeps it.
    if (leader && IGES_SPEZ_ART == 31 && std::fabs(leader->pfeil_hoeh) < 0.01 && std::fabs(leader->pfeil_brei) < 0.02)
      leader = nullptr;
    // front and back below need at least one point; with exactly one, p2 and p3 coincide.
    if (leader && leader->pnkt.empty()) leader = nullptr;
  }
  int result = -88;
  if (note && leader) {
    ziel->notes.assign(1, IGES_TEXT());
    ziel->notes.front().copy(note);
    ziel->p1 = leader->pfeil;
    ziel->p2 = leader->pnkt.front();
    ziel->p3 = leader->pnkt.back();
    ldv252_setz_sohn_done(static_cast<int>(a.row), 'i');
    result = 0;
  } else {
    // 402 is the group type that replaces the label; the result stays -88 whatever the nested pass
    // returns.
    z.ersz_type = 402;
    if (r.anzl > 0)
      erzeugen(a, r);
    else
      ohne_soehne("cee465", a.row);
  }
  a.entry->recd = std::move(ziel);
  --GROUP_DEPTH;
  if (IGES_TEST_ART > 1)
    std::printf("-> cee465 : End   of General Label, Depth = %d\n            Number of sons : %ld\n", GROUP_DEPTH,
                r.anzl);
  return result;
}

int cee650_hole_gen_symb(FetchArgs& a) {
  TrcScope trc("cee650");
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  z.ersz_type = 0;
  Rahmen r;
  std::unique_ptr<IGES_SYMBOL> ziel = beginnen<IGES_SYMBOL>("cee650", a, false, r);
  if (!ziel) return -1;
  if (IGES_TEST_ART > 1) std::printf("-> cee650 : Begin of General Symbol\n");
  const long geholt = cee150_hole_sohn_elem(a.row, a.outer, m_oder_keine(r), nullptr, 0, r.kinder, r.anzl);

  // Why no symbol can be made: 1 no note or an empty one, 2 another font, 88 a character without a
  // symbol, 99 a case settled by IGES_GRAF_ART or int2. With 0 it is a symbol.
  int grund = 0;
  const IGES_TEXT* note = nullptr;
  const IGES_TRMT* note_trmt = nullptr;
  if (IGES_GRAF_ART != 0) {
    grund = 99;
  } else if (r.anzl > 0) {
    ziel->notes.assign(1, IGES_TEXT());
    if (r.kinder[0].type == 212) {
      note = igs_recd_as<IGES_TEXT>(r.kinder[0].recd.get());
      note_trmt = r.kinder[0].matrix();
    }
    if (note) ziel->notes.front().copy(note);
    if (!note || note->strings.empty()) {
      grund = 1;
    } else {
      const IGES_STRING& s = note->strings.front();
      if (s.font_code != 1001 && s.font_code != 1003) {
        grund = 2;
      } else if (const char* name = s.string.empty() ? nullptr : cee651_symbol_name(s.font_code, s.string[0])) {
        ziel->name = name;
      } else {
        grund = 88;
      }
    }
  } else {
    grund = 1;
  }
  if (grund == 0 && ziel->int2 > 0) grund = 99;
  if (grund == 0) {
    // The symbol stands at the note's start; in dialect 5 between the
    // pairs of points of its copious data nearest to that start.
    const IGES_STRING& s = note->strings.front();
    VEKTOR p = s.base;
    if (IGES_SPEZ_ART == 5 && r.anzl == 2 && r.kinder[1].type == 106) {
      if (const auto* c = igs_recd_as<IGES_COPD>(r.kinder[1].recd.get())) {
        double d1 = 99999.99, d2 = 99999.99;
        VEKTOR a1 = p, a2 = p;
        // The nearest first point and the nearest second point are sought separately and may come
        // from different pairs; an unpaired last point is passed over. For a note at (0,0) and the
        // pairs (1,0)-(1,2) and (5,0)-(5,2), a1 is (1,0) and a2 is (1,2), which puts the symbol at
        // (1,1). Without a pair p stays the note's start.
        for (std::size_t i = 0; i + 1 < c->pnkt.size(); i += 2) {
          const VEKTOR u = c->pnkt[i], v = c->pnkt[i + 1];
          if (u.dist(&p) < d1) d1 = u.dist(&p), a1 = u;
          if (v.dist(&p) < d2) d2 = v.dist(&p), a2 = v;
        }
        p = VEKTOR((a1.x + a2.x) / 2, (a1.y + a2.y) / 2, (a1.z + a2.z) / 2);
      }
    }
    // The point passes through the note's matrix, then M, then the outer one.
    MATRIX t;
    t.copy(note_trmt);
    MATRIX tm;
    tm.multi(r.m.get(), &t);
    if (a.outer) {
      MATRIX alt;
      alt.copy(&tm);
      tm.multi(a.outer, &alt);
    }
    p.transform(&tm);
    ziel->p1 = ziel->p2 = p;
    ziel->p3 = PUNKT(0, 0, 0);
  }
  // A symbol returns the result of the fetch, a group that of the nested create pass.
  long result = geholt;
  if (grund != 0 && r.anzl > 0) {
    z.ersz_type = 402;
    result = erzeugen(a, r);
  } else {
    ldv252_setz_sohn_done(static_cast<int>(a.row), 'i');
    // Nothing fetched and no symbol: nothing to write.
    if (grund != 0) result = -99;
  }
  a.entry->recd = std::move(ziel);
  if (IGES_TEST_ART > 1) std::printf("-> cee650 : End   of General Symbol\n");
  return static_cast<int>(result);
}

int cee499_hole_unknown(FetchArgs& a) {
  TrcScope trc("cee499");
  Rahmen r;
  std::unique_ptr<IGES_UNKNOWN> ziel = beginnen<IGES_UNKNOWN>("cee499", a, true, r);
  if (!ziel) return -1;
  a.entry->recd = std::move(ziel);
  if (IGES_TEST_ART > 1) std::printf("-> cee499 : Begin of unknown element, Depth = %d\n", GROUP_DEPTH);
  ++GROUP_DEPTH;
  cee150_hole_sohn_elem(a.row, a.outer, m_oder_keine(r), nullptr, 0, r.kinder, r.anzl);
  long result = -1;
  if (r.anzl > 0)
    result = erzeugen(a, r);
  else
    ohne_soehne("cee499", a.row);
  --GROUP_DEPTH;
  if (IGES_TEST_ART > 1)
    std::printf("-> cee499 : End   of unknown element, Depth = %d\n            Number of sons : %ld\n", GROUP_DEPTH,
                r.anzl);
  return static_cast<int>(result);
}
