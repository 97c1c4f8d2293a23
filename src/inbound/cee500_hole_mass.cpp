/*
 * Reads dimension entities with their dependents and writes them as a real dimension or as a group
 * of their parts. cee501_fetch_mass first looks for an associativity 402 form 13 that ties the
 * dimension to its geometry and otherwise takes the fetcher of the type. Each type fetcher ends in
 * hole_typ, which parses the parameters into the row's slot, copies them and attaches the
 * children. cee502_create_mass later passes the result to the writer or to
 * cee510_ezge_velm_mass_grup. Both passes share the rows of IGES_ELEM_LIST, so a record stored
 * there serves later fetches too.
 */
#include "inbound/cee500_hole_mass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "driver/grosse_seiten.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee599_search_measured.h"
#include "inbound/cee600_hole_grup.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"
#include "qxl/dimension_writer.h"
#include "qxl/ses_gruppe.h"

namespace {

bool zeile_da(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// Angular 202, diameter 206, linear 216, ordinate 218, point 220 and radius 222; 402 is left out,
// so an associativity cannot be the dimension of another one.
bool ist_mass(int type) {
  return type == 202 || type == 206 || type == 216 || type == 218 || type == 220 || type == 222;
}

// The parameters of a dimension entity into a new slot record: the pointers
// are read and dropped (the children are the row's sons); 206 and 222 may
// end after XT.
int parse_mass(long row, IGES_RECORD* rec) {
  auto* d = igs_recd_as<IGES_MASS>(rec);
  if (!d) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  const char* trace = z.iges_type == 202 ? "cee542" : z.iges_type == 206 ? "cee532" : "cee522";
  d->kind = z.iges_type;
  // kind has to be set first: the part made here decides which of wima, duma and rama answers
  // below.
  d->new_part();
  cee800_best_velm_attr(&d->attr, &z.dirc_entr);
  if (!z.trmt) z.trmt = cee_shared_row_trmt(row);
  // The number of leading pointers to read past, and then the addresses of the record's own fields
  // that take the reals after them, in file order.
  int zeiger = 0;
  std::vector<double*> reals;
  bool letzter_frei = true;
  if (IGES_WIMA* w = d->wima()) {
    zeiger = 3;
    reals = {&w->vert.x, &w->vert.y, &w->rads};
    letzter_frei = false;
  } else if (IGES_DUMA* u = d->duma()) {
    zeiger = 3;
    reals = {&u->mitt.x, &u->mitt.y};
  } else if (IGES_RAMA* r = d->rama()) {
    zeiger = 2;
    reals = {&r->mitt.x, &r->mitt.y};
  } else {
    return 0;  // linear, ordinate and point dimensions: attributes and sons only
  }
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  sta820_addi_parm_indx();
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(z.iges_type, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa100_meld_fehl(trace, 760, 1);
    return -1;
  }
  int flags = 0;
  const char* pos = satz.c_str();
  for (int i = 0; i < zeiger; ++i) {
    std::int32_t p = 0;
    sta820_addi_parm_indx();
    pos = pos ? hvd200_hole_intg(pos, &flags, &p) : nullptr;
    if (!pos) return -1;
  }
  for (std::size_t i = 0; i < reals.size(); ++i) {
    sta820_addi_parm_indx();
    const char* next = hvd320_hole_dopp(pos, &flags, reals[i]);
    if (!next) {
      *reals[i] = 0.0;
      // Just the last value of 206 or 222 may be absent, and then at the end of the parameters:
      // with two reals, i = 1 gives 1 + 1 == 2 and the result 0. A gap at i = 0, or anywhere in
      // 202, gives -1.
      return letzter_frei && i + 1 == reals.size() && (flags & HVD_ENDE) ? 0 : -1;
    }
    pos = next;
  }
  return 0;
}

// Room for the sons of a row (10 when the table builder left them
// uncounted).
bool platz(const char* trace, long row, std::vector<ELEM_SOEHNE>& list) {
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  if (z.sohn_anzl == 0 && IGES_TEST_ART > 1)
    std::printf("%s : Element ohne Soehne\n         Index : %ld\n         -> Liste mit 10 Plaetzen\n", trace, row);
  try {
    // Reserved but not filled: the list stays empty here, and the callers cut it to the count that
    // the fetch of the sons reports.
    list.reserve(static_cast<std::size_t>(z.sohn_anzl > 0 ? z.sohn_anzl : 10));
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl(trace, 370, 2);
    return false;
  }
  return true;
}

// A null out means the caller does not want the matrix; an empty *out means the row has none.
void trmt_kopie(const IGES_TRMT* t, std::unique_ptr<IGES_TRMT>* out) {
  if (!out) return;
  out->reset();
  if (!t) return;
  *out = std::make_unique<IGES_TRMT>();
  (*out)->MATRIX::copy(t);
}

// The notes that a dimension's block shows through the blocks it inserts,
// walked down the instances (408) and their definitions (308).
class InsertedNotes {
 public:
  explicit InsertedNotes(std::vector<ELEM_SOEHNE>& out) : out_(out) {}

  // The instances among the dimension's own sons; its own notes are its
  // children already.
  void inserts_of(long row) {
    // The walk starts without a placement, at scale 1 and rotation 0; the dimension's own
    // transformation is not worked into the notes.
    MATRIX none;
    none.copy(nullptr);
    for (const sohn_knot* k = IGES_ELEM_LIST[row].sohn_list; k; k = k->next)
      if (zeile_da(k->sohn) && IGES_ELEM_LIST[k->sohn].iges_type == 408) instance(k->sohn, none, 1.0, 0.0);
  }

 private:
  static constexpr std::size_t kMaxDepth = 16;
  std::vector<ELEM_SOEHNE>& out_;
  std::vector<long> open_;  // definitions being walked, against loops

  void sons_of(long row, const MATRIX& m, double scale, double rotation) {
    for (const sohn_knot* k = IGES_ELEM_LIST[row].sohn_list; k; k = k->next) {
      if (!zeile_da(k->sohn)) continue;
      const IGES_LIST& z = IGES_ELEM_LIST[k->sohn];
      if (z.iges_type == 212 || z.iges_type == 6051)
        note(k->sohn, m, scale, rotation);
      else if (z.iges_type == 408)
        instance(k->sohn, m, scale, rotation);
    }
  }

  // The placement of an instance as the dissolving of instances builds it:
  // its own transformation, then reference point, rotation and scale.
  static MATRIX placement(const IGES_LIST& z, const IGES_SBFG& s) {
    IGES_TRMT b;
    if (TOOLKIT_MODE) {
      SBFG_INST_DATN inst = s.inst;
      inst.ezge_trmt(&b);
    } else {
      egr381_VEC_ezg_mtr(&s.pnkt, s.rotation, s.scale, s.int1, &b);
    }
    MATRIX own, r;
    own.copy(z.trmt.get());
    r.multi(&b, &own);
    return r;
  }

  static long definition_of(long row) {
    for (const sohn_knot* k = IGES_ELEM_LIST[row].sohn_list; k; k = k->next)
      if (zeile_da(k->sohn) && IGES_ELEM_LIST[k->sohn].iges_type == 308) return k->sohn;
    return 0;
  }

  void instance(long row, const MATRIX& outer, double scale, double rotation) {
    const IGES_LIST& z = IGES_ELEM_LIST[row];
    auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
    const long def = s ? definition_of(row) : 0;
    // Stops at an instance without record or definition, at 16 open definitions, and at a
    // definition that is already open, which would otherwise repeat its notes down to the depth
    // limit.
    if (def == 0 || open_.size() >= kMaxDepth || std::find(open_.begin(), open_.end(), def) != open_.end()) return;
    const MATRIX p = placement(z, *s);
    MATRIX m, d;
    m.multi(&outer, &p);
    d.copy(IGES_ELEM_LIST[def].trmt.get());
    m.multi(&d);
    open_.push_back(def);
    // The magnitude of the scale is passed on, so box sizes keep their sign in a mirrored insert:
    // scale -2 inside 1.5 gives 3, and a box height of 0.1 becomes 0.3. Rotations add up.
    sons_of(def, m, scale * std::fabs(s->scale), rotation + s->rotation);
    open_.pop_back();
  }

  void note(long row, const MATRIX& outer, double scale, double rotation) {
    const IGES_LIST& z = IGES_ELEM_LIST[row];
    auto* t = igs_recd_as<IGES_TEXT>(z.elem.get());
    if (!t) return;
    MATRIX m, own;
    own.copy(z.trmt.get());
    m.multi(&outer, &own);
    // The note is copied since several inserts can show the same definition, each with its own
    // placement, and the slot must keep the untransformed text.
    auto copy = std::make_unique<IGES_TEXT>();
    copy->copy(t);
    for (IGES_STRING& str : copy->strings) {
      // The start point takes the full matrix; sizes and angle are not points and take the
      // accumulated scale and rotation instead.
      str.base.transform(&m);
      str.rahm_hoeh *= scale;
      str.rahm_dick *= scale;
      str.char_brei *= scale;
      str.roti_wnkl += rotation;
    }
    ELEM_SOEHNE& e = out_.emplace_back();
    e.type = z.iges_type;
    e.form = z.form;
    e.skip = 1;
    e.recd = std::move(copy);
  }
};

// Common body of the six type fetchers. The type comes from the row, and trace serves the messages
// alone. The result is that of the fetch of the sons, and dest gets its children even when that is
// not 0.
int hole_typ(const char* trace, long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
             std::unique_ptr<IGES_TRMT>* out) {
  TrcScope trc(trace);
  if (!zeile_da(row) || !dest) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  std::vector<ELEM_SOEHNE> kinder;
  if (!platz(trace, row, kinder)) return -1;
  // Noted before cee151_slot_record fills the slot; afterwards a first fetch could not be told
  // from a later one.
  const bool frisch = !z.elem;
  auto* rec = igs_recd_as<IGES_MASS>(cee151_slot_record(row, parse_mass));
  if (!rec) return -1;
  if (!rec->part) {
    rec->kind = z.iges_type;
    rec->new_part();
  }
  dest->reset();
  dest->copy(z.iges_type, rec);
  trmt_kopie(z.trmt.get(), out);
  // The inserts the kit reader hangs below a linear dimension are drawn by
  // the dimension itself.
  if (z.iges_type == 216 && TOOLKIT_MODE)
    for (int s = ldv021_get_next_sohn_of_type(static_cast<int>(row), 408); s != 0;
         s = ldv021_get_next_sohn_of_type(static_cast<int>(row), 408))
      ldv200_setz_reku_fehl(s, 'i');
  long anzl = 0;
  const long r = cee150_hole_sohn_elem(row, outer, parent, nullptr, 0, kinder, anzl);
  kinder.resize(static_cast<std::size_t>(anzl));
  // Follows the resize, which would cut off the notes appended here; the fetched children stay in
  // front.
  if (TOOLKIT_MODE || (SYST_MODE & MODE_DXF)) dimension_inserted_notes(row, kinder);
  // On the first fetch the arrow tip of the leader is stored in the slot record, so later fetches
  // get it with dest->copy. dest was copied before the tip was known and is brought up to date
  // afterwards. With several leaders the last one counts.
  if (frisch && z.iges_type == 222) {
    IGES_RAMA* cached = rec->rama();
    for (const ELEM_SOEHNE& e : kinder) {
      if (!zeile_da(e.index) || IGES_ELEM_LIST[e.index].iges_type != 214) continue;
      if (const auto* l = igs_recd_as<IGES_MSPF>(IGES_ELEM_LIST[e.index].elem.get()))
        if (cached) cached->pick = l->pfeil;
    }
    if (cached && dest->rama()) dest->rama()->pick = cached->pick;
  }
  dest->parts = std::move(kinder);
  dest->geom.clear();
  dest->geom_found = 0;
  return static_cast<int>(r);
}

}  // namespace

void dimension_inserted_notes(long row, std::vector<ELEM_SOEHNE>& parts) {
  if (zeile_da(row)) InsertedNotes(parts).inserts_of(row);
}

// This and the five fetchers after it differ in the trace name alone; the row's type decides what
// is read.
int cee512_hole_plus_abma(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee512", row, d, o, p, t);
}
int cee522_hole_plus_rama(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee522", row, d, o, p, t);
}
int cee532_hole_plus_duma(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee532", row, d, o, p, t);
}
int cee542_hole_plus_wima(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee542", row, d, o, p, t);
}
int cee552_hole_plus_puma(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee552", row, d, o, p, t);
}
int cee572_hole_plus_koma(long row, IGES_MASS* d, IGES_TRMT* o, IGES_TRMT* p, std::unique_ptr<IGES_TRMT>* t) {
  return hole_typ("cee572", row, d, o, p, t);
}

// Gives the angular values alone, without fetching the children. It shares the slot with the full
// fetch, so whichever comes first parses and the other reuses the record.
int cee543_wima_teil(long row, IGES_WIMA& out) {
  TrcScope trc("cee542");
  if (!zeile_da(row) || IGES_ELEM_LIST[row].iges_type != 202) return -1;
  auto* rec = igs_recd_as<IGES_MASS>(cee151_slot_record(row, parse_mass));
  const IGES_WIMA* w = rec ? rec->wima() : nullptr;
  if (!w) return -1;
  out.copy(w);
  out.rads = w->rads;
  return 0;
}

// Fetches the dimension through its associativity: the first child must be the dimension, and the
// rest is the geometry it measures, which is created at once with its numbers in ids. A result
// other than 0 makes cee500_test_assoz_mass try the next one.
int cee505_hole_assoz_mass(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                           std::unique_ptr<IGES_TRMT>* out, ElemIds* ids) {
  TrcScope trc("cee505");
  if (!zeile_da(row) || !dest) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  std::vector<ELEM_SOEHNE> kinder;
  if (!platz("cee505", row, kinder)) {
    if (ids) ids->clear();
    return -1;
  }
  if (!z.elem) {
    auto neu = std::make_unique<IGES_MASS>();
    cee800_best_velm_attr(&neu->attr, &z.dirc_entr);
    if (!z.trmt) {
      IGES_TRMT* t = nullptr;
      if (cee810_ezge_gsmt_trmt(row, &t) != 0) return -1;
      z.trmt.reset(t);
    }
    z.elem = std::move(neu);
  }
  auto* rec = igs_recd_as<IGES_MASS>(z.elem.get());
  if (!rec) return -1;
  dest->reset();
  dest->copy(402, rec);
  if (z.trmt && !z.trmt->ident && IGES_TEST_ART > 4)
    std::printf("cee505 : Transformation von 402/13 wurde ignoriert !!\n");
  long anzl = 0;
  const long r = cee150_hole_sohn_elem(row, outer, parent, nullptr, 0, kinder, anzl);
  if (r != 0) return static_cast<int>(r);
  kinder.resize(static_cast<std::size_t>(anzl));
  if (kinder.empty() || !ist_mass(kinder.front().type)) return -1;
  ELEM_SOEHNE& erst = kinder.front();
  auto* dim = igs_recd_as<IGES_MASS>(erst.recd.get());
  if (!dim) return -1;
  dest->copy(erst.type, dim);
  // Moved rather than copied, because the entries own their records; dim stays behind in kinder
  // without parts.
  dest->parts = std::move(dim->parts);
  dim->parts.clear();
  // The later write has to address the dimension's row and not that of the associativity, so the
  // number is kept.
  dest->assoz_row = erst.index;
  erst.skip = 1;
  trmt_kopie(erst.matrix(), out);
  dest->geom.clear();
  for (std::size_t i = 1; i < kinder.size(); ++i) dest->geom.push_back(std::move(kinder[i]));
  dest->geom_found = 0;
  if (dest->geom.empty()) return 0;
  return static_cast<int>(
      cee160_ezge_sohn_elem(row, outer, parent, dest->geom, static_cast<long>(dest->geom.size()), ids));
}

int cee500_test_assoz_mass(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                           std::unique_ptr<IGES_TRMT>* out, ElemIds* ids) {
  TrcScope trc("cee500");
  if (!zeile_da(row)) return 0;
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  for (const vatr_knot* v = z.vatr_list; v; v = v->next) {
    if (v == z.vatr_posi) continue;
    const long b = v->vatr;
    if (!zeile_da(b) || IGES_ELEM_LIST[b].iges_type != 402 || IGES_ELEM_LIST[b].form != 13) continue;
    // An associativity that cannot be fetched is passed over and the next one tried; the flag is
    // set on success alone.
    if (cee505_hole_assoz_mass(b, dest, outer, parent, out, ids) == 0) {
      ldv701_setz_stat_flag(static_cast<int>(b), 'd');
      return 1;
    }
  }
  return 0;
}

// Writes the children as a group in place of the dimension, with its attributes. Returns -88 for a
// written group, -1 without children or when their creation fails, otherwise the group writer's
// result.
int cee510_ezge_velm_mass_grup(long row, IGES_MASS* dim, IGES_TRMT* outer, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("cee510");
  if (!dim || dim->parts.empty()) return -1;
  IGES_TRMT c;
  c.ident = 1;
  // In DXF mode outside the toolkit the parts are shifted by the dimension's point. The shift acts
  // first, then m, then outer: pnkt (10,0,0), m moving by (0,5,0) and outer by (1,1,0) give a
  // total move of (11,6,0).
  if ((SYST_MODE & MODE_DXF) && !TOOLKIT_MODE) {
    c.ident = 0;
    c.r11 = c.r22 = c.r33 = 1.0;
    c.t1 = dim->pnkt.x;
    c.t2 = dim->pnkt.y;
    c.t3 = dim->pnkt.z;
  }
  MATRIX alt;
  if (m && !m->ident) {
    alt.copy(&c);
    c.MATRIX::multi(m, &alt);
  }
  if (outer && !outer->ident) {
    alt.copy(&c);
    c.MATRIX::multi(outer, &alt);
  }
  ElemIds puffer(static_cast<long>(dim->parts.size()));
  if (cee160_ezge_sohn_elem(row, c.ident ? nullptr : &c, nullptr, dim->parts, static_cast<long>(dim->parts.size()), &puffer) != 0)
    return -1;
  IGES_SBFG gruppe;
  cee841_ezge_defl_gruppe(row, &gruppe, "MASS");
  gruppe.attr = dim->attr;
  const int r = ses500_ezge_velm_gruppe(row, &gruppe, &c, puffer.ids.data(), puffer.count(), ids);
  if (r != 0) return r;
  // When the dimension came through an associativity with geometry and is not the row being
  // written, its own row is given the new group's number too and counts one element. ids may
  // already hold older numbers, hence the last one.
  if (!dim->geom.empty() && dim->assoz_row != 0 && dim->assoz_row != row && zeile_da(dim->assoz_row) &&
      ids && ids->count() > 0) {
    IGES_LIST& d = IGES_ELEM_LIST[dim->assoz_row];
    ldv701_setz_stat_flag(static_cast<int>(dim->assoz_row), 'd');
    d.velm_anzl = 1;
    d.velm_numm_feld = grs_zahlen(1);
    d.velm_numm_feld[0] = static_cast<std::int32_t>(ids->ids.back());
  }
  return -88;
}

int cee501_fetch_mass(FetchArgs& a) {
  const IGES_LIST& z = IGES_ELEM_LIST[a.row];
  auto dim = std::make_unique<IGES_MASS>();
  std::unique_ptr<IGES_TRMT> t;
  ElemIds ids(static_cast<long>(z.sohn_anzl > 0 ? z.sohn_anzl : 10));
  int r = -1;
  if (z.iges_type == 402) {
    r = cee505_hole_assoz_mass(a.row, dim.get(), a.outer, a.parent_trmt, &t, &ids);
  } else if (cee500_test_assoz_mass(a.row, dim.get(), a.outer, a.parent_trmt, &t, &ids) == 1) {
    r = 0;
  } else {
    switch (z.iges_type) {
      case 202: r = cee542_hole_plus_wima(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      case 206: r = cee532_hole_plus_duma(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      case 216: r = cee512_hole_plus_abma(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      case 218: r = cee572_hole_plus_koma(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      case 220: r = cee552_hole_plus_puma(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      case 222: r = cee522_hole_plus_rama(a.row, dim.get(), a.outer, a.parent_trmt, &t); break;
      default: break;
    }
  }
  a.entry->recd = std::move(dim);
  a.entry->trmt = std::move(t);
  a.entry->numm.assign(ids.ids.begin(), ids.ids.end());
  return r;
}

// IGES_MASS_ART decides: 2 writes nothing, 0 tries a real dimension and falls back to the group,
// and other values go straight to the group.
int cee502_create_mass(CreateArgs& a) {
  auto* dim = igs_recd_as<IGES_MASS>(a.entry->recd.get());
  if (!dim) return -1;
  if (IGES_MASS_ART == 2) return -99;
  const long dim_row = IGES_ELEM_LIST[a.row].iges_type == 402 ? dim->assoz_row : a.row;
  if (!zeile_da(dim_row)) return -1;
  IGES_TRMT* m = a.m && !a.m->ident ? a.m : nullptr;
  if (IGES_MASS_ART == 0) {
    const bool gesucht = dim->geom.empty() && (dim->kind == 222 || dim->kind == 206);
    if (gesucht) cee599_search_measured_ele(dim_row, dim, a.outer, m);
    // The writer clears the rows of the children it does not use; the group
    // written in its place needs every child.
    std::vector<std::int32_t> zeilen;
    zeilen.reserve(dim->parts.size());
    for (const ELEM_SOEHNE& e : dim->parts) zeilen.push_back(e.index);
    const int r = ses505_ezge_velm_plus_mass(dim_row, dim, a.outer, m, a.out);
    // What the search found served the writer alone. Left in geom, it would pass for associated
    // geometry in the group step, which tests geom.
    if (gesucht) {
      dim->geom.clear();
      dim->geom_found = 0;
    }
    if (r == 0 || r == -99) return r;
    for (std::size_t i = 0; i < zeilen.size() && i < dim->parts.size(); ++i) dim->parts[i].index = zeilen[i];
  }
  return cee510_ezge_velm_mass_grup(a.row, dim, a.outer, m, a.out);
}
