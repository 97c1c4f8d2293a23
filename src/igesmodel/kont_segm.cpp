/*
 * Collects contour segments in a growing list of slots and brings them into an order in which one
 * ends where the next begins. The add methods store geometry only: arcs and ellipses get their end
 * points from calc_end_pkte, which has to run before sort or ezge_kontur compares ends. sort joins
 * segments whose ends meet, and ezge_kontur moves arc ends onto their neighbours when sort finds
 * no complete chain. A list made of points alone is put in order by sort_pnkte.
 */
#include "igesmodel/kont_segm.h"

#include <cmath>
#include <utility>

#include "driver/globals.h"

// ---- KRBG_SEGM, ELBG_SEGM ----

void KRBG_SEGM::init() {
  anfg_wnkl = ende_wnkl = 0.0;
  richtung = 1;
}

// With richtung 0 the two angles trade places: centre (0,0), radius 2, angles 0 and pi/2 then give
// anfg (0,2) and ende (2,0). The angles themselves stay as stored.
void KRBG_SEGM::calc_end_pkte() {
  const double s = richtung ? anfg_wnkl : ende_wnkl;
  const double e = richtung ? ende_wnkl : anfg_wnkl;
  anfg.x = mitt.x + seg_radius * std::cos(s);
  anfg.y = mitt.y + seg_radius * std::sin(s);
  ende.x = mitt.x + seg_radius * std::cos(e);
  ende.y = mitt.y + seg_radius * std::sin(e);
}

void ELBG_SEGM::init() {
  anfg_para = ende_para = 0.0;
  richtung = 1;
}

void ELBG_SEGM::calc_end_pkte() {
  const double s = richtung ? anfg_para : ende_para;
  const double e = richtung ? ende_para : anfg_para;
  anfg = bogen_punkt(s);
  ende = bogen_punkt(e);
}

// ---- KONT_SEGM ----

void KONT_SEGM::init() {
  kind = EMPTY;
  line.reset();
  arc.reset();
  pnkt.reset();
  ell.reset();
}

void KONT_SEGM::copy(const KONT_SEGM* src) {
  if (!src) return;
  // Empties this segment before src is read, so src must be a different object. A null src has
  // already returned and leaves the old content in place.
  init();
  kind = src->kind;
  switch (src->kind) {
    case LINE:
      if (src->line) line = std::make_unique<LINIE>(*src->line);
      break;
    case ARC:
      if (src->arc) arc = std::make_unique<KRBG_SEGM>(*src->arc);
      break;
    case POINT:
      if (src->pnkt) pnkt = std::make_unique<PUNKT>(*src->pnkt);
      break;
    case ELLIPSE:
      if (src->ell) {
        ell = std::make_unique<ELBG_SEGM>();
        // cp serves the base class; the members ELBG_SEGM adds follow one by one, so a new member
        // there needs its own line here.
        ell->cp(src->ell.get());  // no polygon
        ell->richtung = src->ell->richtung;
        ell->ratio = src->ell->ratio;
        ell->anfg_para = src->ell->anfg_para;
        ell->ende_para = src->ell->ende_para;
        ell->h_vekt = src->ell->h_vekt;
      }
      break;
    default:
      break;
  }
}

PUNKT KONT_SEGM::get_anfg() const {
  switch (kind) {
    case LINE: return line ? line->anfg : PUNKT();
    case ARC: return arc ? arc->anfg : PUNKT();
    // A point is its own start and end, so its gap in sort is 0. An empty slot, or a kind whose
    // geometry is absent, yields a default PUNKT.
    case POINT: return pnkt ? *pnkt : PUNKT();
    case ELLIPSE: return ell ? ell->anfg : PUNKT();
    default: return PUNKT();
  }
}

PUNKT KONT_SEGM::get_ende() const {
  switch (kind) {
    case LINE: return line ? line->ende : PUNKT();
    case ARC: return arc ? arc->ende : PUNKT();
    case POINT: return pnkt ? *pnkt : PUNKT();
    case ELLIPSE: return ell ? ell->ende : PUNKT();
    default: return PUNKT();
  }
}

// ---- KONT_SEGM_LIST ----

void KONT_SEGM_LIST::init(int n) {
  points_only = 1;
  count_ = 0;
  segm.clear();
  if (n > 0) segm.resize(static_cast<size_t>(n));
}

void KONT_SEGM_LIST::grow() {
  if (segm.empty()) {
    // init also puts the count back to 0 and points_only to 1, which loses nothing here, since a
    // list without slots holds no segments.
    init(10);
    return;
  }
  segm.resize(2 * segm.size());
}

KONT_SEGM& KONT_SEGM_LIST::next_slot() {
  // Grows while one slot is still free: with 10 slots the tenth segment already doubles the list
  // to 20. Growing moves the slots, so the returned reference holds only until the next add.
  if (count_ >= capacity() - 1) grow();
  KONT_SEGM& s = segm[static_cast<size_t>(count_)];
  s.init();
  return s;
}

int KONT_SEGM_LIST::add_pnkt(const PUNKT* p) {
  KONT_SEGM& s = next_slot();
  s.kind = KONT_SEGM::POINT;
  s.pnkt = std::make_unique<PUNKT>(*p);
  return ++count_;
}

int KONT_SEGM_LIST::add_line(const PUNKT* a, const PUNKT* e) {
  KONT_SEGM& s = next_slot();
  // Must follow next_slot: the first add on an empty list runs init through grow, which would set
  // the flag back to 1.
  points_only = 0;
  s.kind = KONT_SEGM::LINE;
  s.line = std::make_unique<LINIE>();
  s.line->anfg = *a;
  s.line->ende = *e;
  return ++count_;
}

int KONT_SEGM_LIST::add_krbg(const PUNKT* m, double r, double start, double end, int dir) {
  KONT_SEGM& s = next_slot();
  points_only = 0;
  s.kind = KONT_SEGM::ARC;
  s.arc = std::make_unique<KRBG_SEGM>();
  s.arc->mitt = *m;
  s.arc->seg_radius = r;
  s.arc->anfg_wnkl = start;
  s.arc->ende_wnkl = end;
  s.arc->richtung = static_cast<std::int16_t>(dir);
  return ++count_;
}

int KONT_SEGM_LIST::add_elbg(const PUNKT* m, const VEKTOR* axis, double ratio, double start,
                             double end, int dir) {
  KONT_SEGM& s = next_slot();
  points_only = 0;
  s.kind = KONT_SEGM::ELLIPSE;
  s.ell = std::make_unique<ELBG_SEGM>();
  ELBG_SEGM& e = *s.ell;
  e.mitt = *m;
  e.anfg_para = start;
  e.ende_para = end;
  e.richtung = static_cast<std::int16_t>(dir);
  e.ratio = ratio;
  e.h_vekt = *axis;
  e.winkel = axis->angle_x();
  e.h_achse = axis->eucl_norm();
  // The minor semi-axis follows from the major one: axis (3,4) with ratio 0.5 gives h_achse 5 and
  // n_achse 2.5.
  e.n_achse = ratio * e.h_achse;
  return ++count_;
}

int KONT_SEGM_LIST::sort() {
  const int n = count_;
  if (n <= 0) return 0;
  const double eps = ALLG_SYST_EPSL;
  // Neighbours must meet within eps, while the whole chain counts as closed at a hundred times
  // that, which leaves room for small errors adding up along it.
  const double closed = 100.0 * eps;
  std::vector<char> used(static_cast<size_t>(n), 0);
  std::vector<int> order;  // chain order; a deque would do, but n is small
  order.reserve(static_cast<size_t>(n));
  PUNKT S = segm[0].get_anfg();
  PUNKT E = segm[0].get_ende();
  order.push_back(0);
  used[0] = 1;
  int moved = 0;
  double gap = S.dist(&E);
  // S and E are the open ends of the chain that grows from segment 0. A segment passed over early
  // may fit only after a later one has joined, hence up to n passes; closing the chain ends the
  // search even if segments are left.
  for (int pass = 0; pass < n && gap > closed; ++pass) {
    for (int m = 0; m < n && gap > closed; ++m) {
      if (used[static_cast<size_t>(m)]) continue;
      const PUNKT A = segm[static_cast<size_t>(m)].get_anfg();
      const PUNKT B = segm[static_cast<size_t>(m)].get_ende();
      int joined = 0;  // 1 appended, 2 prepended
      if (E.dist(&A) < eps) {
        E = B;
        joined = 1;
      } else if (E.dist(&B) < eps) {
        // The segment touches with its far end, so the chain goes on from its near end. The
        // segment itself is not turned round.
        E = A;
        joined = 1;
      } else if (S.dist(&A) < eps) {
        S = B;
        joined = 2;
      } else if (S.dist(&B) < eps) {
        S = A;
        joined = 2;
      }
      if (joined == 1) {
        // Counts departures from the present order. With (0,0)-(1,0), (1,1)-(0,0) and (1,0)-(1,1),
        // segment 1 goes in front and counts, segment 2 is appended at place 2 and does not; the
        // order becomes 1, 0, 2.
        if (static_cast<int>(order.size()) != m) ++moved;
        order.push_back(m);
      } else if (joined == 2) {
        if (m != 0) ++moved;
        order.insert(order.begin(), m);
      }
      if (joined) used[static_cast<size_t>(m)] = 1;
      gap = S.dist(&E);
    }
  }
  const bool all_used = static_cast<int>(order.size()) == n;
  const bool ok = gap < closed || all_used;
  // An open chain with segments left over keeps its old order. Otherwise the chain is written
  // first and unused segments follow in their former order; the slot vector shrinks to exactly n.
  if (moved != 0 && ok) {
    std::vector<KONT_SEGM> neu(static_cast<size_t>(n));
    size_t k = 0;
    for (int idx : order) neu[k++].copy(&segm[static_cast<size_t>(idx)]);
    for (int i = 0; i < n; ++i)
      if (!used[static_cast<size_t>(i)]) neu[k++].copy(&segm[static_cast<size_t>(i)]);
    segm = std::move(neu);
  }
  return ok ? 1 : 0;
}

int KONT_SEGM_LIST::sort_pnkte() {
  if (!points_only) return -1;
  for (int i = 0; i < count_; ++i) {
    const PUNKT p = segm[static_cast<size_t>(i)].get_anfg();
    double d = 0.0;
    // Greedy nearest neighbour: the closest later point is swapped into place i + 1. Points at x =
    // 0, 5, 1 become 0, 1, 5.
    for (int j = i + 1; j < count_; ++j) {
      KONT_SEGM& sj = segm[static_cast<size_t>(j)];
      if (!sj.pnkt) continue;
      const double dj = sj.pnkt->dist(&p);
      if (j == i + 1) {
        d = dj;
      } else if (dj < d) {
        KONT_SEGM& next = segm[static_cast<size_t>(i + 1)];
        if (next.pnkt) std::swap(*sj.pnkt, *next.pnkt);
        d = dj;
      }
    }
  }
  return 0;
}

int KONT_SEGM_LIST::ezge_kontur() {
  if (sort() == 1) return 0;
  const int n = count_;
  if (n <= 0) return 0;
  const double eps = ALLG_SYST_EPSL;
  int result = 0;
  // P is the end of the segment before, cyclically, so segment 0 starts from the end of the last
  // one.
  PUNKT P = segm[static_cast<size_t>(n - 1)].get_ende();
  for (int i = 0; i < n; ++i) {
    KONT_SEGM& s = segm[static_cast<size_t>(i)];
    const PUNKT Q = segm[static_cast<size_t>((i + 1) % n)].get_anfg();
    if (s.kind == KONT_SEGM::ARC && s.arc) {
      KRBG_SEGM& arc = *s.arc;
      const PUNKT A = arc.anfg, B = arc.ende;
      const bool bp = B.dist(&P) < eps;
      const bool aq = A.dist(&Q) < eps;
      const bool bq = B.dist(&Q) < eps;
      const bool ap = A.dist(&P) < eps;
      // The arc end that already touches a neighbour stays, and the other end is pulled to the
      // opposite neighbour.
      if (bp) arc.anfg = Q;
      if (aq) arc.ende = P;
      if (bq) arc.anfg = P;
      if (ap) arc.ende = Q;
      // Touching neither neighbour, the arc gets the points of its own circle that lie in the
      // directions of P and Q. Only the end points are taken over from fit; the stored angles stay
      // unchanged.
      if (!bp && !aq && !bq && !ap) {
        KRBG_SEGM fit = arc;
        fit.anfg_wnkl = (P - arc.mitt).angle_x();
        fit.ende_wnkl = (Q - arc.mitt).angle_x();
        fit.calc_end_pkte();
        arc.anfg = fit.anfg;
        arc.ende = fit.ende;
      }
      ++result;
    }
    P = s.get_ende();
  }
  return result;
}
