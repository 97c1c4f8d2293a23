/*
 * Holds the entity table: its rows, their storage, their processing status and the son and father
 * links between them. Rows are allocated in blocks that stay where they are while the table grows,
 * and link nodes come from one store shared by all rows. Links are made by the ldv84x functions,
 * which take a node, fill it and hand it to the row. Row 0 is left out of the numbering, so the
 * table is one row larger than its element capacity.
 */
#include "igesmodel/ldv_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <utility>

#include "driver/globals.h"
#include "driver/grosse_seiten.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/chk_level.h"
#include "qxl/ses_status.h"

LDV_LAUF LDV_STATE;

namespace {
// Priority ranks: 0 .. 20 by place, 21 for 99.
constexpr int RANG_ANZ = 22;
// Folds priorities into a small array index that keeps their order: 20 gives 20 and 99 gives 21.
// Other values give -1 and cannot use the array.
int rang(int prio) {
  if (prio >= 0 && prio <= 20) return prio;
  return prio == 99 ? 21 : -1;
}
}  // namespace

// Lets a sorted insert find its place in at most RANG_ANZ steps, however many sons the row has.
struct SOHN_ENDEN {
  std::array<sohn_knot*, RANG_ANZ> ende{};  // last node of each priority
  sohn_knot* letzt = nullptr;              // last node of the list
  bool sortiert = true;                    // list in priority order
};

// ---------------------------------------------------------------- the row

IGES_LIST::IGES_LIST() { init(); }
// Rows live in the table only, which frees their son and father nodes
// together with its store of nodes after the rows.
IGES_LIST::~IGES_LIST() = default;

// Forgets the lists without returning their nodes, and leaves the owned records alone. A row in
// use has to go through reset.
void IGES_LIST::init() {
  iges_type = form = ersz_type = ersz_form = ebne_kenn = lstf_bits = 0;
  phys_abhg = 0;
  dirc_entr.init();
  sohn_anzl = 0;
  sohn_list = sohn_posi = utbi_posi = nullptr;
  vatr_anzl = 0;
  vatr_list = vatr_posi = nullptr;
  status = 0;
  kit_art = 0;
  kit_handle = 0;
  velm_anzl = velm_numm = 0;
  asso_anzl = prop_anzl = 0;
}

namespace {
void give_back_sons(sohn_knot* s, LinkNodeStore& nodes) {
  while (s) {
    // Must be read first: give_back overwrites the node with the store's own link.
    sohn_knot* next = s->next;
    nodes.give_back(s);
    s = next;
  }
}
}  // namespace

// Only this row's side is cleared; the sons keep their father nodes. enden_ stays allocated with
// outdated pointers until the next insert into the empty list refreshes it.
void IGES_LIST::clear_sons() {
  give_back_sons(sohn_list, IGES_ELEM_LIST.nodes());
  sohn_list = sohn_posi = utbi_posi = nullptr;
  sohn_anzl = 0;
  ++LDV_STATE.link_stand;
}

void IGES_LIST::sohn_listen_frei() {
  LinkNodeStore& nodes = IGES_ELEM_LIST.nodes();
  give_back_sons(sohn_list, nodes);
  for (vatr_knot* v = vatr_list; v;) {
    vatr_knot* next = v->next;
    nodes.give_back(v);
    v = next;
  }
  sohn_list = sohn_posi = utbi_posi = nullptr;
  vatr_list = vatr_posi = nullptr;
  // Both helpers point into the nodes just given back, so they have to go too. The two counts are
  // left to init, which reset calls afterwards.
  enden_.reset();
  vatr_index_.reset();
}

namespace {
// Rows with more fathers than this get an index of them.
constexpr int VATR_INDEX_AB = 8;
}  // namespace

struct VATR_INDEX {
  std::unordered_map<std::int32_t, vatr_knot*> neuester;
};

void IGES_LIST::vatr_vorn(vatr_knot* node) {
  ++LDV_STATE.link_stand;
  node->next = vatr_list;
  vatr_list = node;
  vatr_anzl += 1;
  // Keeps the index on the newest node of a father, the same one a walk from the front would meet
  // first.
  if (vatr_index_) vatr_index_->neuester[node->vatr] = node;
}

vatr_knot* IGES_LIST::vatr_von(int father) {
  // Up to eight fathers are searched by walking the list; the ninth makes the next search build
  // the index, which is then kept up by vatr_vorn.
  if (vatr_anzl <= VATR_INDEX_AB && !vatr_index_) {
    for (vatr_knot* v = vatr_list; v; v = v->next)
      if (v->vatr == father) return v;
    return nullptr;
  }
  if (!vatr_index_) {
    vatr_index_ = std::make_unique<VATR_INDEX>();
    // The list runs from newest to oldest and emplace keeps the first entry of a key, so the
    // newest node wins here as well.
    for (vatr_knot* v = vatr_list; v; v = v->next) vatr_index_->neuester.emplace(v->vatr, v);
  }
  const auto it = vatr_index_->neuester.find(father);
  return it == vatr_index_->neuester.end() ? nullptr : it->second;
}

void IGES_LIST::vatr_tauschen(IGES_LIST& other) {
  std::swap(vatr_list, other.vatr_list);
  std::swap(vatr_anzl, other.vatr_anzl);
  std::swap(vatr_posi, other.vatr_posi);
  // The index holds pointers to the nodes and has to move with its list.
  std::swap(vatr_index_, other.vatr_index_);
}

void IGES_LIST::reset() {
  symb_datn.reset();
  trmt.reset();
  asso_list.reset();
  prop_list.reset();
  sohn_listen_frei();
  velm_numm_feld.reset();
  // The record is freed as its own class; a type without a record class
  // is reported so that the table of types can be completed.
  if (elem && !igs_hat_recd(iges_type, form, false))
    std::printf("\n-> Unbekannter Typ (%d) beim freigeben (igs_strc), bitte eintragen !!!\n\n", iges_type);
  elem.reset();
  init();
}

// The type given here serves only the check for a record class in reset; init sets it back to 0 at
// the end.
void IGES_LIST::reset(int type) {
  iges_type = type;
  reset();
}

std::int32_t IGES_LIST::hole_farb_numm() const {
  if (!elem || iges_type == 404) return 0;
  if (iges_type == 402 && !(form == 1 || form == 7 || form == 13 || form == 14 || form == 15)) return 0;
  // attr_ptr is not a const method, hence the cast; only the colour number is read through it.
  const VELM_ATTR* attr = const_cast<IGES_RECORD*>(elem.get())->attr_ptr();
  return attr ? attr->farb_numm : 0;
}

void IGES_LIST::sohn_einfuegen(sohn_knot* node, bool sortiert) {
  ++LDV_STATE.link_stand;
  if (!enden_) enden_.reset(new SOHN_ENDEN);
  SOHN_ENDEN& e = *enden_;
  const int r = rang(node->prio);
  if (!sohn_list) {
    node->next = nullptr;
    sohn_list = sohn_posi = utbi_posi = node;
    sohn_anzl = 1;
    // An emptied list may still have its old SOHN_ENDEN, whose pointers lead to returned nodes;
    // clearing them here keeps later inserts from following them.
    e.ende.fill(nullptr);
    e.sortiert = r >= 0;
    if (r >= 0) e.ende[r] = node;
    e.letzt = node;
    return;
  }
  if (!sortiert) {
    // Appended as the last son, whatever its priority.
    node->next = nullptr;
    // Appending keeps the sorted state only if the priority is not below that of the last son.
    // Otherwise later sorted inserts walk the list, until it has been emptied and started again.
    if (e.sortiert && r >= 0 && node->prio >= e.letzt->prio)
      e.ende[r] = node;
    else
      e.sortiert = false;
    e.letzt->next = node;
    e.letzt = node;
    sohn_anzl += 1;
    return;
  }
  if (node->prio < sohn_list->prio) {
    node->next = sohn_list;
    // A new first son also takes both cursors back to the front; inserts further down leave them
    // where they are.
    sohn_list = sohn_posi = utbi_posi = node;
    if (e.sortiert && r >= 0) e.ende[r] = node;
    sohn_anzl += 1;
    return;
  }
  sohn_knot* vor = nullptr;  // the node to insert after
  if (e.sortiert && r >= 0) {
    // Looks for the nearest filled rank at or below its own. With priorities 1, 3, 3, 7 a new 5
    // finds ranks 5 and 4 empty and goes after the second 3; a new 3 would go there too, so equal
    // priorities keep their order of arrival.
    for (int k = r; k >= 0 && !vor; --k) vor = e.ende[k];
  } else {
    // Before the first later node whose priority is greater than its own.
    vor = sohn_list;
    while (vor->next && vor->next->prio <= node->prio) vor = vor->next;
    e.sortiert = false;
  }
  node->next = vor->next;
  vor->next = node;
  if (e.sortiert) e.ende[r] = node;
  if (!node->next) e.letzt = node;
  sohn_anzl += 1;
}

// ---------------------------------------------------------------- nodes

void* LinkNodeStore::take() noexcept {
  // Returned cells are used up before a new one is cut. The result is raw memory in which the
  // caller has to construct its node.
  if (Cell* c = free_) {
    free_ = c->next;
    return c;
  }
  if (left_ == 0) {
    try {
      // Room for the pointer is made before the piece is requested, so push_back cannot throw
      // afterwards and lose the piece.
      pieces_.reserve(pieces_.size() + 1);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    auto* piece = static_cast<Cell*>(grs_anfordern(PIECE * sizeof(Cell)));
    if (!piece) return nullptr;
    pieces_.push_back(piece);
    left_ = PIECE;
  }
  // Cells are cut from the front of the newest piece: the first take gives offset 0 and leaves
  // PIECE - 1, the second gives offset 1.
  return pieces_.back() + (PIECE - left_--);
}

void LinkNodeStore::give_back(void* p) noexcept {
  // The free list lives inside the returned cells, so a node's content is gone after this call. No
  // destructor is run.
  if (p) free_ = new (p) Cell{free_};
}

void LinkNodeStore::release_all() noexcept {
  for (Cell* piece : pieces_) grs_freigeben(piece, PIECE * sizeof(Cell));
  pieces_.clear();
  free_ = nullptr;
  left_ = 0;
}

// ---------------------------------------------------------------- storage

bool IGES_TABELLE::sichern(long n) {
  if (n <= kapazitaet_) return true;
  // Rounds up to whole blocks. If the last block still has room, neu is 0 and only the capacity is
  // raised.
  const long bloecke = (n + BLOCK - 1) / BLOCK;
  const long neu = bloecke - static_cast<long>(blocks_.size());
  if (neu > 0) {
    const long anzahl = neu * BLOCK;
    const std::size_t bytes = static_cast<std::size_t>(anzahl) * sizeof(IGES_LIST);
    try {
      // Both vectors get their room first, so nothing below can throw once the rows have been
      // allocated.
      blocks_.reserve(static_cast<std::size_t>(bloecke));
      stuecke_.reserve(stuecke_.size() + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
    auto* zeilen = static_cast<IGES_LIST*>(grs_anfordern(bytes));
    if (!zeilen) return false;
    // Rows are built in place over the whole piece, including those beyond n. Existing rows do not
    // move, so references to them stay valid when the table grows.
    for (long i = 0; i < anzahl; ++i) new (zeilen + i) IGES_LIST();
    stuecke_.push_back({zeilen, anzahl});
    for (long b = 0; b < neu; ++b) blocks_.push_back(zeilen + b * BLOCK);
  }
  kapazitaet_ = n;
  return true;
}

void IGES_TABELLE::freigeben() {
  // Each row frees its own records; the son and father nodes of all rows go
  // with their store at once.
  for (const Stueck& s : stuecke_) {
    // The rows were constructed in raw memory, so their destructors have to be called by hand
    // before it is returned.
    for (long i = 0; i < s.anzahl; ++i) s.zeilen[i].~IGES_LIST();
    grs_freigeben(s.zeilen, static_cast<std::size_t>(s.anzahl) * sizeof(IGES_LIST));
  }
  stuecke_.clear();
  blocks_.clear();
  kapazitaet_ = 0;
  nodes_.release_all();
}


// ---------------------------------------------------------------- table

namespace {
// How the message layer learns the entity type and parameter pointer of the
// row a message is about.
bool zeilen_abfrage(int row, int* type, int* pointer) {
  if (!ldv010_zeile_gueltig(row)) return false;
  *type = IGES_ELEM_LIST[row].iges_type;
  *pointer = IGES_ELEM_LIST[row].dirc_entr.parm_ptr;
  return true;
}
}  // namespace

// Discards the old table before allocating, so a failure leaves an empty one of size 0. The
// element counters are not touched; ldv060 or ldv135 clears them.
int ldv130_allc_lokl_datn_strc(int n) {
  TrcScope trc("ldv130");
  ++LDV_STATE.link_stand;
  ++LDV_STATE.tabellen_stand;
  LDV_STATE.zellen = 0;
  LDV_STATE.zu_gross = false;
  IGES_ELEM_LIST.freigeben();
  // For n = 100 this makes 101 rows, of which 1 to 100 take elements.
  const long rows = static_cast<long>(n) + 1;
  if (n < 0 || rows > LDV_STATE.zeilen_grenze || !IGES_ELEM_LIST.sichern(rows)) {
    IGES_ELEM_LIST.freigeben();
    IGES_LIST_GROESSE = 0;
    return -1;
  }
  IGES_LIST_GROESSE = static_cast<int>(rows);
  mfa131_setz_zeilen_abfrage(zeilen_abfrage);
  return 0;
}

int ldv131_reallc_lokl_datn_strc() {
  TrcScope trc("ldv131");
  const int alt = IGES_LIST_GROESSE;
  // Doubles small tables and adds 500 to larger ones: 101 becomes 202, 1000 becomes 1500. A size
  // of 0 cannot grow this way and ends in -1.
  const long neu = std::min(static_cast<long>(alt) + 500, 2L * alt);
  if (neu <= alt || neu > LDV_STATE.zeilen_grenze || !IGES_ELEM_LIST.sichern(neu)) {
    if (IGES_TEST_ART > 4)
      std::printf("-> ldv131 : Datenstruktur zu klein\n          vergroessern von %d auf %ld nicht moeglich !!!!\n",
                  alt, neu);
    return -1;
  }
  if (IGES_TEST_ART > 4)
    std::printf("-> ldv131 : Datenstruktur zu klein\n          vergroessern von %d auf %ld\n", alt, neu);
  IGES_LIST_GROESSE = static_cast<int>(neu);
  return 0;
}

int ldv125_get_next_free_index() {
  // The highest usable row is the size minus 1. With size 3 and two rows used, 3 >= 3 enlarges the
  // table to 6 before row 3 is handed out.
  if (IGES_ELEM_ANZ + 1 >= IGES_LIST_GROESSE && ldv131_reallc_lokl_datn_strc() != 0) return -1;
  const int n = ++IGES_ELEM_ANZ;
  IGES_GESA_ANZ = n;
  KNOT_ANZL = n;
  IGES_ELEM_LIST[n].status = 'w';
  if (IGES_TEST_ART == 99) std::printf("-> ldv125 : Neuer Index : %d\n", n);
  return n;
}

void ldv135_free_lokl_datn_strc() {
  ++LDV_STATE.link_stand;
  ++LDV_STATE.tabellen_stand;
  IGES_ELEM_LIST.freigeben();
  KNOT_ANZL = IGES_ELEM_ANZ = IGES_GESA_ANZ = IGES_LIST_GROESSE = 0;
}

// Resets the counters only and frees no rows. IGES_SET_DONE = 1 switches on the counting in
// ldv701, and the remembered positions start at row 1.
int ldv060_vorb_ldst_vars() {
  IGES_SET_DONE = 1;
  KNOT_ANZL = IGES_DONE_ANZ = IGES_ELEM_ANZ = IGES_GESA_ANZ = 0;
  for (int& c : LDV_STATE.merk_posi) c = 1;
  LDV_STATE.zellen = 0;
  LDV_STATE.zu_gross = false;
  return 0;
}

std::int64_t ldv_input_entities() { return std::max<std::int64_t>(IGES_ELEM_ANZ - LDV_STATE.zellen, 0); }

void ldv_report_too_large(const char* module, std::int64_t limit) {
  // Reports once; further calls stay silent until ldv060 or ldv130 clears the flag.
  if (LDV_STATE.zu_gross) return;
  LDV_STATE.zu_gross = true;
  const int grenze = static_cast<int>(std::min<std::int64_t>(limit, INT32_MAX));
  mfa126_iges_meld(module, 1120, 2, 1, 1, &grenze, 0, nullptr, nullptr, MELD_POSI{0, 0, 0, 0});
}

// ---------------------------------------------------------------- status

int ldv701_setz_stat_flag(int row, char c) {
  if (!ldv010_zeile_gueltig(row)) {
    FEHL_MELD_STRC.zahl = row;
    mfa100_meld_fehl("ldv701", 975, 2);
    return -1;
  }
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // Counts a row as done when it leaves 'w' or 'r', so a later change from 'd' to 'e' does not
  // count again. With 50 of 200 rows done, 25 percent is written.
  if (c != 'r' && c != 'w' && (z.status == 'w' || z.status == 'r')) {
    if (IGES_SET_DONE == 1) IGES_DONE_ANZ += 1;
    meld500_status_ausgabe("ldv701", IGES_DONE_ANZ, IGES_GESA_ANZ);
    // No rows: no percentage to compute; never beyond 100.
    int prozent = IGES_GESA_ANZ > 0 ? static_cast<int>(100LL * IGES_DONE_ANZ / IGES_GESA_ANZ) : 0;
    ses905_write_status(std::clamp(prozent, 0, 100));
  }
  z.status = c;
  return 0;
}

// Translates a processing result into a status letter, with a message for -1 and for unlisted
// values. The return value is that of ldv701, not the result passed in.
int ldv700_setz_stat_return(int row, int result, const char* module) {
  switch (result) {
    case 0:
      return ldv701_setz_stat_flag(row, 'd');
    case -88:
      return ldv701_setz_stat_flag(row, 'c');
    case -99:
      return ldv701_setz_stat_flag(row, 'i');
    case -1:
      mfa126_iges_meld(module, 790, 1, 0, 0, nullptr, 0, nullptr, nullptr, MELD_POSI{});
      return ldv701_setz_stat_flag(row, 'e');
    default:
      mfa130_setz_parm(row, 0);
      mfa110_meld_warn(module, 560, 1);
      return ldv701_setz_stat_flag(row, 'e');
  }
}

void ldv600_hole_status(VELM_ATTR* attr, const DIRC_ENTR* dirc) {
  const char* s = dirc->status;
  auto digit = [s](int pos, char hi) {
    const char ch = s[pos];
    return (ch >= '1' && ch <= hi) ? ch - '0' : 0;
  };
  // The status text may be shorter than eight characters.
  const std::size_t len = ::strnlen(s, sizeof dirc->status);
  auto at = [&](int pos, char hi) { return static_cast<std::size_t>(pos) < len ? digit(pos, hi) : 0; };
  // Reads the second character of each of the four pairs and turns anything outside its range into
  // 0. "00010203" gives 0, 1, 2 and 0, because 3 is above the limit of the last pair.
  attr->status.set(at(1, '1'), at(3, '3'), at(5, '5'), at(7, '2'));
}

// ---------------------------------------------------------------- links

namespace {

int index_fehler(const char* module, int zahl) {
  FEHL_MELD_STRC.zahl = zahl;
  mfa100_meld_fehl(module, 975, 2);
  return -1;
}

sohn_knot* neuer_sohn(int b, const char* module) {
  void* place = IGES_ELEM_LIST.nodes().take();
  if (!place) {
    mfa100_meld_fehl(module, 370, 2);
    return nullptr;
  }
  auto* node = new (place) sohn_knot;
  node->sohn = b;
  // A negative b names no row whose type could be asked, so it gets 99. The priority is fixed at
  // this moment: the son's type has to be set before linking, and changing it later does not move
  // the node.
  node->prio = b < 0 ? 99 : chk210_prio_kmpl(IGES_ELEM_LIST[b].iges_type, b);
  return node;
}

vatr_knot* neuer_vatr(IGES_LIST& sohn, int vatr, const char* module) {
  void* place = IGES_ELEM_LIST.nodes().take();
  if (!place) {
    mfa100_meld_fehl(module, 370, 2);
    return nullptr;
  }
  auto* node = new (place) vatr_knot;
  node->vatr = vatr;
  sohn.vatr_vorn(node);
  return node;
}

}  // namespace

// With 'f' row a is the father and b its son; with another letter a is the son and b its father. A
// full link therefore takes two calls with the rows exchanged, as in ldv965. Existing links are
// not looked for, so repeating a call adds a second node.
int ldv846_spch_refz_datn(int a, int b, char c) {
  if (!ldv010_zeile_gueltig(b, true)) return index_fehler("ldv846", static_cast<int>(2L * b - 2));
  if (!ldv010_zeile_gueltig(a, true)) return index_fehler("ldv846", static_cast<int>(2L * a - 2));
  if (c == 'f') {
    if (b == 0) b = SOHN_LEER;
    sohn_knot* node = neuer_sohn(b, "ldv846");
    if (!node) return -1;
    IGES_ELEM_LIST[a].sohn_einfuegen(node, true);
    return 0;
  }
  IGES_LIST& sohn = IGES_ELEM_LIST[a];
  vatr_knot* node = neuer_vatr(sohn, b, "ldv846");
  if (!node) return -1;
  sohn.vatr_posi = node;
  return 0;
}

// Enters the son side only, at the end of the list, so the order of the calls is kept.
int ldv847_write_sohn_nosort(int a, int b) {
  if (!ldv010_zeile_gueltig(b, true)) return index_fehler("ldv847", b);
  // Row a is not checked by the callers' contract; an impossible row is
  // still refused rather than written past the table.
  if (!ldv010_zeile_gueltig(a, true)) return index_fehler("ldv847", a);
  if (b == 0) b = SOHN_LEER;
  sohn_knot* node = neuer_sohn(b, "ldv847");
  if (!node) return -1;
  IGES_ELEM_LIST[a].sohn_einfuegen(node, false);
  return 0;
}

int ldv848_write_sohn_sort(int a, int b) {
  if (!ldv010_zeile_gueltig(b, true)) return index_fehler("ldv848", b);
  if (!ldv010_zeile_gueltig(a, true)) return index_fehler("ldv848", a);
  sohn_knot* node = neuer_sohn(b, "ldv848");
  if (!node) return -1;
  IGES_ELEM_LIST[a].sohn_einfuegen(node, true);
  IGES_LIST& sohn = IGES_ELEM_LIST[b];
  // Has to be read before neuer_vatr, which puts the new node into this very list.
  const bool hatte = sohn.vatr_list != nullptr;
  vatr_knot* v = neuer_vatr(sohn, a, "ldv848");
  if (!v) return -1;
  if (hatte) sohn.vatr_posi = v;
  return 0;
}

int ldv215_delete_sohn_vater(int row) {
  if (!ldv010_zeile_gueltig(row)) return 0;
  for (vatr_knot* v = IGES_ELEM_LIST[row].vatr_list; v; v = v->next) {
    if (!ldv010_zeile_gueltig(v->vatr)) continue;
    for (sohn_knot* s = IGES_ELEM_LIST[v->vatr].sohn_list; s; s = s->next) {
      if (s->sohn == row) {
        // The node is marked and stays in the list, so the father's count, order and cursors
        // remain valid.
        s->sohn = SOHN_GELOESCHT;
        ++LDV_STATE.link_stand;
        // One node per father entry: if a father holds this row twice, its second entry finds the
        // second node, since the first no longer matches.
        break;
      }
    }
  }
  return 0;
}
