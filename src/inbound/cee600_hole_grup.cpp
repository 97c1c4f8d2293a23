/*
 * Fetches the structures made of other elements: groups, sectioned areas and composite curves,
 * along with the names and properties of groups. Each structure fetcher first makes sure that the
 * structure is not already being fetched further up, then prepares its record and placement, and
 * finally lets mitglieder fetch and create the members in one go, so the entry leaves with their
 * element numbers. Parsed records and transformations stay in the row's slot for later calls. A
 * structure for which no member was fetched is reported and gives -1.
 */
#include "inbound/cee600_hole_grup.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "inbound/cee200_hole_simple.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"
#include "qxl/ses_kontur.h"

namespace {

bool zeile_da(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// The DE pointer d as a row (0 when it names none).
long als_zeile(std::int32_t d) {
  // Directory pointers are odd because each entry takes two lines: pointer 1 is row 1, 3 is row 2,
  // 7 is row 4.
  const long r = d / 2 + 1;
  return d > 0 && zeile_da(r) ? r : 0;
}

// The member types a composite curve allows.
constexpr long ZUL_KONT_ARRAY[] = {110, 100, 112, 104, 102};
// Must equal the number of types in the array above, since the two are handed on separately.
constexpr long ZUL_KONT_ANZL = 5;

// The structures whose members are being fetched now. A structure met again
// among its own (direct or deeper) members comes from a broken file: it is
// reported (warning 7400) and not followed again.
class InArbeit {
 public:
  // If A holds B and B holds A, the list is A, B when A is met again; the guard finds it, warns
  // and adds nothing.
  explicit InArbeit(long row) {
    auto& s = CEE_STATE.im_aufbau;
    zyklus_ = std::find(s.begin(), s.end(), row) != s.end();
    if (zyklus_) {
      mfa130_setz_parm(static_cast<int>(row), 0);
      mfa110_meld_warn("cee600", 7400, 1);
    } else {
      s.push_back(row);
    }
  }
  ~InArbeit() {
    // A guard that found a cycle has pushed nothing; popping here would remove an entry of a
    // structure still in progress. Guards end in reverse order of their start, so the last entry
    // is the right one.
    if (!zyklus_) CEE_STATE.im_aufbau.pop_back();
  }
  // A copy would pop the same entry twice.
  InArbeit(const InArbeit&) = delete;
  InArbeit& operator=(const InArbeit&) = delete;
  bool zyklus() const { return zyklus_; }

 private:
  bool zyklus_ = false;
};

// The members of a structure: a nested fetch pass and, when it fetched
// any, a nested create pass whose element numbers go to the entry. The
// number of fetched members goes to *fetched; the result is the create
// pass's, or -1 (memory: error 370).
long mitglieder(const char* trace, FetchArgs& a, IGES_TRMT* parent_trmt, const long* allowed, long allowed_count,
                long* fetched) {
  const IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // When the number of members is not known, room for 10 is made to start with.
  const std::size_t platz = static_cast<std::size_t>(z.sohn_anzl > 0 ? z.sohn_anzl : 10);
  std::vector<ELEM_SOEHNE> kinder;
  ElemIds ids;
  try {
    kinder.resize(platz);
    ids = ElemIds(static_cast<long>(platz));
    a.entry->numm.reserve(platz);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl(trace, 370, 2);
    return -1;
  }
  long anzl = 0;
  *fetched = 0;
  // On this failure *fetched is still 0, but the -1 keeps callers from also reporting an empty
  // structure.
  if (cee150_hole_sohn_elem(a.row, a.outer, parent_trmt, allowed, allowed_count, kinder, anzl) != 0) return -1;
  *fetched = anzl;
  // Result 0 together with *fetched 0 is how callers recognise a structure without usable members.
  if (anzl == 0) return 0;
  const long r = cee160_ezge_sohn_elem(a.row, a.outer, parent_trmt, kinder, anzl, &ids);
  // The numbers are handed over even when the create pass failed, so members already written stay
  // known to the entry.
  a.entry->numm.assign(ids.ids.begin(), ids.ids.end());
  return r;
}

// A composite curve needs no values of its own from the record, so this only lets the slot record
// come into being; cee720 fills in the attributes.
int parse_leer(long, IGES_RECORD*) { return 0; }

// The pattern data of a sectioned area the pointer resolution left unread:
// boundary pointer (dropped), pattern, pattern point, distance, angle.
int parse_flaeche(long row, IGES_RECORD* rec) {
  auto* f = igs_recd_as<IGES_FLAECHE>(rec);
  if (!f) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  cee800_best_velm_attr(&f->attr, &z.dirc_entr);
  if (!z.trmt) {
    IGES_TRMT* t = nullptr;
    if (cee810_ezge_gsmt_trmt(row, &t) != 0) return -1;
    z.trmt.reset(t);
  }
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(230, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl("cee390", 760, 1);
    return -1;
  }
  int flags = 0;
  std::int32_t zeiger = 0;
  sta820_addi_parm_indx();
  // The boundary pointer is read only to step past it to the pattern number.
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &zeiger);
  sta820_addi_parm_indx();
  pos = pos ? hvd200_hole_intg(pos, &flags, &f->pattern) : nullptr;
  for (double* v : {&f->srff_pnkt.x, &f->srff_pnkt.y, &f->srff_pnkt.z, &f->abst, &f->wnkl}) {
    // Checked before each value, so a record ending early fails here; only after the last value,
    // the angle, is a null position accepted, provided the record's end was reached.
    if (!pos) return -1;
    sta820_addi_parm_indx();
    pos = hvd320_hole_dopp(pos, &flags, v);
  }
  return pos || (flags & HVD_ENDE) ? 0 : -1;
}

}  // namespace

long cee480_hole_property(long row, IGES_PROP* dest) {
  TrcScope trc("cee480");
  if (!zeile_da(row) || !dest) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (const auto* p = igs_recd_as<IGES_PROP>(z.elem.get())) {
    dest->reset();
    dest->copy(p);
    return 0;
  }
  // Parsed into a local record, so dest keeps its content on failure. The result is not put into
  // the slot; without a slot record each call parses again.
  IGES_PROP p;
  cee800_best_velm_attr(&p.attr, &z.dirc_entr);
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(406, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl("cee480", 760, 1);
    return -1;
  }
  int flags = 0;
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &p.anzl);
  if (!pos) return -1;
  // A property that ends after its count, or whose next value is not a string, still succeeds and
  // keeps the initial text.
  if (!(flags & HVD_ENDE)) {
    std::string text;
    if (hvd280_hole_strg(pos, &flags, &text)) p.wert = text;
  }
  dest->reset();
  dest->copy(&p);
  return 0;
}

// Builds a named group from a row that refers to a point and a property. A -1 tells the caller to
// use a default group instead. The two row numbers are set only when the row is parsed here; if
// the slot already holds a record they stay 0.
long cee850_hole_utbi_datn(long row, IGES_SBFG* out, long* point_row, long* prop_row) {
  TrcScope trc("cee850");
  *point_row = *prop_row = 0;
  if (!zeile_da(row) || !out) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  if (!z.elem) {
    auto neu = std::make_unique<IGES_SBFG>();
    cee800_best_velm_attr(&neu->attr, &z.dirc_entr);
    std::string satz;
    if (!hvd800_hole_parm_sect_satz(402, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) return -1;
    int flags = 0;
    std::int32_t werte[3] = {0, 0, 0};
    const char* pos = satz.c_str();
    // The three integers are the number of members and the first two member pointers.
    for (std::int32_t& w : werte) {
      pos = pos ? hvd200_hole_intg(pos, &flags, &w) : nullptr;
      if (!pos) return -1;
    }
    long p = als_zeile(werte[1]), q = als_zeile(werte[2]);
    if (werte[0] < 2 || !p || !q) return -1;
    // Point and property may come in either order; after the swap p is the point, or the row is
    // refused.
    if (IGES_ELEM_LIST[p].iges_type != 116 && IGES_ELEM_LIST[q].iges_type == 116) std::swap(p, q);
    if (IGES_ELEM_LIST[p].iges_type != 116) return -1;
    *point_row = p;
    *prop_row = q;
    if (IGES_ELEM_LIST[q].iges_type != 406) return -1;
    if (!z.trmt) {
      IGES_TRMT* t = nullptr;
      cee810_ezge_gsmt_trmt(row, &t);
      z.trmt.reset(t);
    }
    // Named groups keep the rotation, mirror and scale of their
    // transformation; the members are placed without it.
    neu->scale = 1.0;
    if (z.trmt && !z.trmt->ident) {
      double winkel = 0.0, faktor = 1.0;
      int spiegel = 0;
      egr356_VEC_get_trf_ang_mir(z.trmt.get(), winkel, spiegel, faktor);
      neu->rotation = winkel;
      neu->inst.mirr = spiegel;
      neu->scale = faktor;
      // Rotation, mirror and scale now live in the group record, so the matrix is marked as
      // identity to keep them from being applied to the members as well. They must be read out
      // before this.
      z.trmt->ident = 1;
    }
    IGES_PNKT punkt;
    FetchArgs fa;
    ELEM_SOEHNE e;
    fa.row = p;
    fa.entry = &e;
    // A point that cannot be read does not stop the group; it keeps its initial reference point.
    // The same holds for the name below.
    if (cee200_hole_pnkt(fa) == 0) {
      if (const auto* pp = igs_recd_as<IGES_PNKT>(e.recd.get())) neu->pnkt = pp->pnkt;
    }
    ldv701_setz_stat_flag(static_cast<int>(p), 'd');
    IGES_PROP prop;
    if (cee480_hole_property(q, &prop) == 0) neu->name = prop.wert;
    ldv701_setz_stat_flag(static_cast<int>(q), 'd');
    // Stored only once complete. The earlier returns leave the slot empty, so that the default
    // group can still take it.
    z.elem = std::move(neu);
  }
  const auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
  if (!s) return -1;
  out->reset();
  out->copy(s);
  return 0;
}

long cee841_ezge_defl_gruppe(long row, IGES_SBFG* out, const char* prefix) {
  TrcScope trc("cee841");
  out->reset();
  const std::string vor = prefix ? std::string(prefix) : EING_PARM_STRC.text(EP_ZCHN);
  const long seq = zeile_da(row) ? IGES_ELEM_LIST[row].dirc_entr.seq1 : 0;
  // Prefix "GRP" and sequence number 17 give "GRP.17"; a row outside the table gives "GRP.0".
  out->name = vor + "." + std::to_string(seq);
  out->scale = 1.0;
  out->attr.level = 0;
  if (zeile_da(row)) {
    IGES_LIST& z = IGES_ELEM_LIST[row];
    // For these group forms the default record also goes into the slot, where
    // cee850_hole_utbi_datn finds it next time instead of parsing the row again.
    if (z.iges_type == 402 && (z.form == 1 || z.form == 7 || z.form == 14 || z.form == 15)) {
      auto kopie = std::make_unique<IGES_SBFG>();
      kopie->copy(out);
      z.elem = std::move(kopie);
    }
  }
  return 0;
}

int cee600_hole_grup(FetchArgs& a) {
  TrcScope trc("cee600");
  InArbeit arbeit(a.row);
  if (arbeit.zyklus()) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  auto gruppe = std::make_unique<IGES_SBFG>();
  long p = 0, q = 0;
  // The named group is tried only when the MODE_PLUS bit is set; without it, or when the row does
  // not have that shape, the group gets the default name.
  if (!(SYST_MODE & MODE_PLUS) || cee850_hole_utbi_datn(a.row, gruppe.get(), &p, &q) != 0)
    cee841_ezge_defl_gruppe(a.row, gruppe.get(), "GRP");
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  if (IGES_TEST_ART > 1) {
    std::printf("-> cee600 : Begin of Group '%s', Depth = %d\n", gruppe->name.c_str(), GROUP_DEPTH);
    std::printf("            Reference-point : (x) %f, (y) %f, (z) %f\n", gruppe->pnkt.x, gruppe->pnkt.y, gruppe->pnkt.z);
    std::printf("            Scale factor    : (f) %f\n", gruppe->scale);
    std::printf("            Angle           : (w) %f\n", gruppe->rotation);
  }
  ++GROUP_DEPTH;
  // From here on the local pointer is empty; the closing trace therefore takes the name from the
  // entry's record.
  a.entry->recd = std::move(gruppe);
  long geholt = 0;
  long r = mitglieder("cee600", a, a.parent_trmt, nullptr, 0, &geholt);
  if (r == 0 && geholt == 0) {
    mfa130_setz_parm(static_cast<int>(a.row), 0);
    mfa110_meld_warn("cee600", 230, 1);
    r = -1;
  }
  // No return may be placed between the increment and this line, or the depth of all later groups
  // would be off by one.
  --GROUP_DEPTH;
  if (IGES_TEST_ART > 1) {
    const auto* g = igs_recd_as<IGES_SBFG>(a.entry->recd.get());
    std::printf("-> cee600 : End   of Group '%s', Depth = %d\n", g ? g->name.c_str() : "", GROUP_DEPTH);
    std::printf("            Number of sons  : %zu\n", a.entry->numm.size());
  }
  return static_cast<int>(r);
}

int cee390_hole_plus_flch(FetchArgs& a) {
  TrcScope trc("cee390");
  a.entry->trmt.reset();
  InArbeit arbeit(a.row);
  if (arbeit.zyklus()) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  auto* f = igs_recd_as<IGES_FLAECHE>(cee151_slot_record(a.row, parse_flaeche));
  if (!f) return -1;
  // f is the record in the slot, so the correction lasts: distances below the tolerance, negative
  // ones included, become 0 before the copy is made.
  if (f->abst < ALLG_SYST_EPSL) f->abst = 0.0;
  auto kopie = std::make_unique<IGES_FLAECHE>();
  kopie->copy(f);
  // Read before the record is moved into the entry, as kopie is empty afterwards.
  const int abhaengig = kopie->attr.status.subordinate;
  a.entry->recd = std::move(kopie);
  if (!z.trmt) {
    IGES_TRMT* t = nullptr;
    if (cee810_ezge_gsmt_trmt(a.row, &t) != 0) return -1;
    z.trmt.reset(t);
  }
  // The curves are placed by the area's transformation (after its
  // parent's when it depends on it physically); the entry keeps none.
  std::unique_ptr<IGES_TRMT> t;
  const bool eigene = z.trmt && !z.trmt->ident;
  const bool vater = (abhaengig == 1 || abhaengig == 3) && a.parent_trmt && !a.parent_trmt->ident;
  // With neither matrix in effect t stays null and the members are fetched without a placement.
  // With both, the area's own matrix acts first and the parent's second.
  if (eigene || vater) {
    t = std::make_unique<IGES_TRMT>();
    if (eigene && vater)
      t->MATRIX::multi(a.parent_trmt, z.trmt.get());
    else
      t->MATRIX::copy(eigene ? z.trmt.get() : a.parent_trmt);
  }
  if (IGES_TEST_ART > 1 && z.sohn_anzl == 0)
    std::printf("-> cee390 : Sectioned area without sons\n            Index : %ld\n            -> not converted\n",
                a.row);
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  long geholt = 0;
  long r = mitglieder("cee390", a, t.get(), nullptr, 0, &geholt);
  if (r == 0 && geholt == 0) {
    mfa130_setz_parm(static_cast<int>(a.row), 0);
    mfa110_meld_warn("cee390", 235, 1);
    r = -1;
  }
  return static_cast<int>(r);
}

int cee720_hole_kontur(FetchArgs& a) {
  TrcScope trc("cee720");
  a.entry->trmt.reset();
  InArbeit arbeit(a.row);
  if (arbeit.zyklus()) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // Must be noted before the next call, which fills the empty slot; afterwards a new record could
  // not be told from an old one.
  const bool frisch = !z.elem;
  IGES_RECORD* rec = cee151_slot_record(a.row, parse_leer);
  auto* k = igs_recd_as<IGES_KONTUR>(rec);
  if (!k) {
    mfa100_meld_fehl("cee720", 370, 2);
    return -1;
  }
  if (frisch) {
    cee800_best_velm_attr(&k->attr, &z.dirc_entr);
    // The line form is replaced by the structure field of the directory entry, after the general
    // attributes so that these do not overwrite it.
    k->attr.line_form = z.dirc_entr.struktur;
  }
  if (!z.trmt) {
    IGES_TRMT* t = nullptr;
    cee810_ezge_gsmt_trmt(a.row, &t);
    z.trmt.reset(t);
  }
  auto kopie = std::make_unique<IGES_KONTUR>();
  kopie->copy(k);
  a.entry->recd = std::move(kopie);
  // The entry gets the curve's own matrix, or one marked as identity, while the segments are
  // placed by the combined matrix m below. Unlike for a sectioned area, the parent's matrix counts
  // here whatever the dependency status.
  a.entry->trmt = std::make_unique<IGES_TRMT>();
  if (z.trmt)
    a.entry->trmt->MATRIX::copy(z.trmt.get());
  else
    a.entry->trmt->ident = 1;

  // The segments are placed by the curve's own transformation, then by its
  // parent's (parent ∘ own), as the members of every other structure.
  std::unique_ptr<IGES_TRMT> m;
  const bool eigene = z.trmt && !z.trmt->ident;
  const bool vater = a.parent_trmt && !a.parent_trmt->ident;
  if (eigene || vater) {
    m = std::make_unique<IGES_TRMT>();
    if (eigene && vater)
      m->MATRIX::multi(a.parent_trmt, z.trmt.get());
    else
      m->MATRIX::copy(eigene ? z.trmt.get() : a.parent_trmt);
  }
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  // The contour has to be opened before the members, because mitglieder already creates the
  // segments.
  ses_begn_kontur();
  long geholt = 0;
  long r = mitglieder("cee720", a, m.get(), ZUL_KONT_ARRAY, ZUL_KONT_ANZL, &geholt);
  if (r == 0 && geholt == 0) {
    const int werte[1] = {z.iges_type};
    mfa130_setz_parm(static_cast<int>(a.row), 0);
    // 234 is reported when the curve lists members but none was fetched, for instance because
    // their types are not allowed; 235 when it has no member list at all.
    mfa126_iges_meld("cee720", z.sohn_list ? 234 : 235, 1, 2, 1, werte, 0, nullptr, nullptr,
                     MELD_POSI{z.iges_type, z.dirc_entr.parm_ptr, 0, 3});
    r = -1;
  }
  --GROUP_DEPTH;
  if (IGES_TEST_ART > 1) {
    std::printf("-> cee720 : End   of contour, Depth = %d\n", GROUP_DEPTH);
    std::printf("            Number of sons : %zu\n", a.entry->numm.size());
  }
  return static_cast<int>(r);
}
