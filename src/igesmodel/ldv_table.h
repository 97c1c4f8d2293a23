// The entity table: one row per IGES entity of the drawing, indexed from 1,
// with the son and reference links between rows, the status character of
// every row and the count of finished rows for the progress display.
//
// Rows live in fixed chunks and never move: growth only adds chunks, so a
// row's lists and records stay where they are. The capacity the table
// reports (IGES_LIST_GROESSE) still follows the growth steps of the table:
// min(capacity + 500, 2 x capacity).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "driver/grosse_seiten.h"
#include "igesmodel/igs_strc.h"

// A son of a row: its row (-3 an empty pointer, -99 a removed link), its
// priority in the son list and the next son. Nodes live in the table's store
// of nodes (LinkNodeStore), never on the heap of their own.
struct sohn_knot {
  std::int32_t sohn = 0;
  std::int32_t prio = 0;
  sohn_knot* next = nullptr;
  static void operator delete(void*) = delete;
};

// A father of a row (newest first).
struct vatr_knot {
  std::int32_t vatr = 0;
  std::int32_t wort = 0;  // always 0
  vatr_knot* next = nullptr;
  static void operator delete(void*) = delete;
};

static_assert(sizeof(sohn_knot) == sizeof(vatr_knot), "son and father nodes share one store");

// Memory of the son and father nodes of the table's rows: taken in pieces,
// kept for reuse when a row's lists are freed, and given back all at once
// with the table (the nodes of a drawing die together at the end of a run).
class LinkNodeStore {
 public:
  LinkNodeStore() = default;
  LinkNodeStore(const LinkNodeStore&) = delete;
  LinkNodeStore& operator=(const LinkNodeStore&) = delete;
  ~LinkNodeStore() { release_all(); }
  // Room for one node; null when there is no memory.
  void* take() noexcept;
  // A node back for reuse (it is trivially destroyed).
  void give_back(void* p) noexcept;
  // Every piece at once: no node taken may be used afterwards.
  void release_all() noexcept;

 private:
  union Cell {
    Cell* next;
    alignas(sohn_knot) unsigned char bytes[sizeof(sohn_knot)];
  };
  static constexpr std::size_t PIECE = 16384;  // nodes per piece
  std::vector<Cell*> pieces_;
  Cell* free_ = nullptr;
  std::size_t left_ = 0;  // nodes never taken in the newest piece
};

inline constexpr int SOHN_LEER = -3;      // son link of an empty pointer
inline constexpr int SOHN_GELOESCHT = -99;  // son link removed

// Where the son list ends for each priority, so that a son is placed in
// priority order without walking the list.
struct SOHN_ENDEN;
// The newest reference node of each father of a row with many fathers, so
// that the node of a father is found without walking the list.
struct VATR_INDEX;

// One row of the entity table. The members are ordered by size, so that a
// row (of which a drawing has one per entity) carries no padding.
class IGES_LIST {
 public:
  std::int32_t iges_type = 0;
  std::int32_t form = 0;
  std::int32_t ersz_type = 0;  // type the row was actually written as
  std::int32_t ersz_form = 0;
  std::int32_t ebne_kenn = 0;  // 1: a group row standing for a plane
  std::int32_t lstf_bits = 0;  // cached conformance-level bits
  DIRC_ENTR dirc_entr;

  std::int32_t sohn_anzl = 0;
  std::int32_t vatr_anzl = 0;
  // Outbound: 1 and the export-file element id in velm_numm. Inbound: the
  // number of target-side elements created and their numbers (velm_numm_feld).
  std::int32_t velm_anzl = 0;
  std::int32_t velm_numm = 0;
  std::int32_t asso_anzl = 0;
  std::int32_t prop_anzl = 0;

  char phys_abhg = 0;  // 'p' physically dependent, 'n' not
  char status = 0;
  // Rows read through the drawing kit: the kind of the drawing entity the
  // row was made of (the kit's entity-kind number, 0 none) and its handle,
  // named in the context lines of messages about the row.
  std::uint8_t kit_art = 0;

  sohn_knot* sohn_list = nullptr;  // sons in priority order (owned)
  sohn_knot* sohn_posi = nullptr;  // cursor of the dependents walk
  sohn_knot* utbi_posi = nullptr;  // cursor of the subfigure walk
  vatr_knot* vatr_list = nullptr;  // fathers, newest first (owned)
  vatr_knot* vatr_posi = nullptr;  // the father the row was last reached through

  std::uint64_t kit_handle = 0;
  std::unique_ptr<VELM_SYMB_DATN> symb_datn;  // outbound symbol data
  std::unique_ptr<IGES_TRMT> trmt;            // total transformation
  std::unique_ptr<IGES_RECORD> elem;          // entity record, class by iges_type
  GrsZahlen velm_numm_feld;
  std::unique_ptr<std::int32_t[]> asso_list;  // rows of associativities
  std::unique_ptr<std::int32_t[]> prop_list;  // rows of properties

  IGES_LIST();
  ~IGES_LIST();
  IGES_LIST(const IGES_LIST&) = delete;
  IGES_LIST& operator=(const IGES_LIST&) = delete;

  void init();
  // Frees what the row owns, then init.
  void reset();
  void reset(int type);
  // Rows are never copied.
  void copy(const IGES_LIST*) {}
  // Colour number of the row's entity record (0 without one).
  std::int32_t hole_farb_numm() const;

  // Son list bookkeeping of the link operations.
  void sohn_einfuegen(sohn_knot* node, bool sortiert);
  // Gives the son and father nodes back to the table's store of nodes.
  void sohn_listen_frei();
  // Empties the son list alone (its nodes back to the store).
  void clear_sons();
  // Father list bookkeeping: a new node in front; the newest node naming a
  // father (null when none does); the father lists of two rows exchanged.
  void vatr_vorn(vatr_knot* node);
  vatr_knot* vatr_von(int father);
  void vatr_tauschen(IGES_LIST& other);

 private:
  std::unique_ptr<SOHN_ENDEN> enden_;
  std::unique_ptr<VATR_INDEX> vatr_index_;
};

// The rows, indexed from 1 (row 0 exists and stays unused).
class IGES_TABELLE {
 public:
  static constexpr int BLOCK_BITS = 10;
  static constexpr int BLOCK = 1 << BLOCK_BITS;

  IGES_TABELLE() = default;
  IGES_TABELLE(const IGES_TABELLE&) = delete;
  IGES_TABELLE& operator=(const IGES_TABELLE&) = delete;
  ~IGES_TABELLE() { freigeben(); }

  IGES_LIST& operator[](long i) { return blocks_[i >> BLOCK_BITS][i & (BLOCK - 1)]; }
  const IGES_LIST& operator[](long i) const { return blocks_[i >> BLOCK_BITS][i & (BLOCK - 1)]; }
  explicit operator bool() const { return kapazitaet_ > 0; }
  bool operator==(std::nullptr_t) const { return kapazitaet_ == 0; }

  // Makes rows 0 .. n - 1 available; false when memory is lacking (the rows
  // already there stay).
  bool sichern(long n);
  long kapazitaet() const { return kapazitaet_; }
  void freigeben();
  // The store of the rows' son and father nodes.
  LinkNodeStore& nodes() { return nodes_; }

 private:
  // The blocks that one growth needs are taken as one piece of memory (the
  // first growth holds the whole drawing), so that its rows lie together.
  struct Stueck {
    IGES_LIST* zeilen;
    long anzahl;
  };
  std::vector<IGES_LIST*> blocks_;
  std::vector<Stueck> stuecke_;
  long kapazitaet_ = 0;
  LinkNodeStore nodes_;
};

// The table and its counters: one instance per run.
struct LDV_LAUF {
  IGES_TABELLE tabelle;
  int list_groesse = 0;  // IGES_LIST_GROESSE
  int elem_anz = 0;      // IGES_ELEM_ANZ
  int knot_anzl = 0;     // KNOT_ANZL
  int gesa_anz = 0;      // IGES_GESA_ANZ
  int done_anz = 0;      // IGES_DONE_ANZ
  int set_done = 1;      // IGES_SET_DONE
  // Stage cursors of the hierarchical walk.
  int merk_posi[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Changes whenever links or the table change: what the walks remember
  // about the links is valid for one value only.
  unsigned link_stand = 0;
  // Changes whenever a table is allocated or freed.
  unsigned tabellen_stand = 0;
  // Rows a reader added for the cells of arrays beyond the first cell of
  // each: expansion, not input.
  std::int64_t zellen = 0;
  // The drawing was found too large to convert (error 1120 given).
  bool zu_gross = false;
  // Largest capacity that may be allocated (a test hook for lacking memory).
  long zeilen_grenze = 1L << 30;
};

extern LDV_LAUF LDV_STATE;

inline IGES_TABELLE& IGES_ELEM_LIST = LDV_STATE.tabelle;
inline int& IGES_LIST_GROESSE = LDV_STATE.list_groesse;
inline int& IGES_ELEM_ANZ = LDV_STATE.elem_anz;
inline int& KNOT_ANZL = LDV_STATE.knot_anzl;
inline int& IGES_GESA_ANZ = LDV_STATE.gesa_anz;
inline int& IGES_DONE_ANZ = LDV_STATE.done_anz;
inline int& IGES_SET_DONE = LDV_STATE.set_done;

// True for a row a link or walk may use: 1 .. KNOT_ANZL within the table
// (row 0 too when `null_ok`).
inline bool ldv010_zeile_gueltig(long row, bool null_ok = false) {
  if (row < (null_ok ? 0 : 1)) return false;
  return row <= KNOT_ANZL && row < IGES_LIST_GROESSE && row < IGES_ELEM_LIST.kapazitaet();
}

// Table and row indices.
int ldv130_allc_lokl_datn_strc(int n);  // n + 1 rows; 0 / -1
int ldv131_reallc_lokl_datn_strc();     // grow; 0 / -1
int ldv125_get_next_free_index();       // next row (status 'w'), or -1
void ldv135_free_lokl_datn_strc();      // forget the table
int ldv060_vorb_ldst_vars();            // prepare a road

// The work bounds of the drawing (driver/run_limits.h): the entities of the
// input (the rows less the array cells a reader added, which are bounded by
// them), and the drawing marked too large to convert, with error 1120
// (destination 2) the first time.
std::int64_t ldv_input_entities();
void ldv_report_too_large(const char* module, std::int64_t limit);

// Status.
int ldv701_setz_stat_flag(int row, char c);
// Result 0 'd', -88 'c', -99 'i', -1 'e' (note 790), other 'e' (warning 560).
int ldv700_setz_stat_return(int row, int result, const char* module);
void ldv600_hole_status(VELM_ATTR* attr, const DIRC_ENTR* dirc);

// Links. Invalid rows: error 975, nothing changed, -1.
int ldv846_spch_refz_datn(int a, int b, char c);  // 'f': b son of a; else b father of a
int ldv847_write_sohn_nosort(int a, int b);        // b last son of a, no reference
int ldv848_write_sohn_sort(int a, int b);          // b son of a, a father of b
int ldv215_delete_sohn_vater(int row);             // marks the row's son links -99
