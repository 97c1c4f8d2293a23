/*
 * Walks a list of children and writes each through the table row that fits its type and form. For
 * an entry still to be written, the pass sets up the element matrix, lets the row's gates reject
 * the entry or extend the matrix, and calls the writer, which collects element numbers in a
 * buffer. The result becomes the row's status, and the numbers are kept in IGES_ELEM_LIST and
 * passed to the caller. A row already written just hands its numbers over again. The table can be
 * changed at run time.
 */
#include "inbound/cee160_ezge_sohn_elem.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/ldv_table.h"
#include "inbound/cee320_hole_kurven.h"
#include "inbound/cee500_hole_mass.h"
#include "inbound/cee580_mspf.h"
#include "inbound/cee700_hole_copd.h"
#include "qxl/ses_flaeche.h"
#include "qxl/ses_gruppe.h"
#include "qxl/ses_kontur.h"
#include "qxl/ses_line.h"
#include "qxl/ses_symbol.h"
#include "qxl/ses_text.h"

namespace {

bool plus() { return (SYST_MODE & MODE_PLUS) != 0; }
bool b1_plus() { return (SYST_MODE & (MODE_B1 | MODE_PLUS)) != 0; }

int create_nichts(CreateArgs&) { return -99; }

int create_prop(CreateArgs& a) {
  if (IGES_TEST_ART >= 5)
    std::printf("-> cee160 : Property (406/6731) für die Sichtbarkeitssteuerung erkannt (Index : %ld) !\n", a.row);
  return 0;
}

// Returns 0 without touching the buffer, so the row ends with no element numbers. The name is set
// just for message 896 and reset at once, so that it does not linger for a later message.
int create_308(CreateArgs& a) {
  const auto* s = igs_recd_as<IGES_SBFG>(a.entry->recd.get());
  FEHL_MELD_STRC.text = s ? s->name : std::string();
  mfa110_meld_warn("cee160", 896, 1);
  FEHL_MELD_STRC.reset();
  if (IGES_TEST_ART >= 2 && !IGES_ELEM_LIST[a.row].vatr_list)
    std::printf("cee160 : Bibliothekselement %s wird nicht in das Hauptbild übernommen\n"
                "         -> Bibliothekselement (308 ohne 408)\n",
                s ? s->name.c_str() : "");
  return 0;
}

int create_402_andere(CreateArgs& a) {
  const DIRC_ENTR& d = IGES_ELEM_LIST[a.row].dirc_entr;
  const int werte[2] = {d.form, d.type};
  mfa126_iges_meld("cee160", 521, 1, 1, 2, werte, 0, nullptr, nullptr, MELD_POSI{d.type, d.seq2, 15, 2});
  return -1;
}

// The record of an entry as the writer's class; warning 791 when it has none.
template <class T>
T* satz(CreateArgs& a) {
  return igs_recd_as<T>(a.entry->recd.get());
}

int create_pnkt(CreateArgs& a) {
  auto* r = satz<IGES_PNKT>(a);
  return r ? ses200_ezge_velm_pnkt(a.row, r, a.m, a.out) : -1;
}
int create_line(CreateArgs& a) {
  auto* r = satz<IGES_LINE>(a);
  return r ? ses240_ezge_velm_line(a.row, r, a.m, a.out) : -1;
}
int create_krbg(CreateArgs& a) {
  auto* r = satz<IGES_KRBG>(a);
  return r ? ses280_ezge_velm_krbg(a.row, r, a.m, a.out) : -1;
}

// A flash: one circle (form 1) or two (form 2) about its point, of the
// radii of its first and second size; done as a part whatever they give.
int create_flash(CreateArgs& a) {
  auto* f = satz<IGES_FLASH>(a);
  if (!f) return -1;
  const int form = IGES_ELEM_LIST[a.row].form;
  if (form != 1 && form != 2) return -99;
  for (int k = 0; k < form; ++k) {
    IGES_KRBG kreis;
    kreis.attr = f->attr;
    kreis.krbg.mitt = f->pnkt;
    // Start and end are the same point, one radius to the right of the centre, which makes a full
    // circle: centre (10, 5) and radius 2 give (12, 5) for both.
    kreis.krbg.anfg = kreis.krbg.ende = PUNKT(f->pnkt.x + (k == 0 ? f->real1 : f->real2), f->pnkt.y, f->pnkt.z);
    ses280_ezge_velm_krbg(a.row, &kreis, a.m, a.out);
  }
  return -88;
}

int create_text(CreateArgs& a) {
  auto* t = satz<IGES_TEXT>(a);
  return t ? ses440_ezge_velm_text(a.row, t, a.m, a.out) : -1;
}

// The members' element numbers of a structure entry.
std::vector<long> glieder(const CreateArgs& a) { return std::vector<long>(a.entry->numm.begin(), a.entry->numm.end()); }

// A composite curve: its segments joined into a contour.
int create_kontur(CreateArgs& a) {
  // The contour writer gets outer itself rather than M, since this row's gates leave the outer
  // transformation out of M.
  const std::vector<long> m = glieder(a);
  return ses700_ezge_velm_contour(a.row, satz<IGES_KONTUR>(a), a.outer, m.data(), static_cast<long>(m.size()), a.out);
}

// A group of its members; only the group's own number stays with the row.
int create_gruppe(CreateArgs& a) {
  auto* g = satz<IGES_SBFG>(a);
  if (!g) return -1;
  const std::vector<long> m = glieder(a);
  const int r = ses500_ezge_velm_gruppe(a.row, g, a.outer, m.data(), static_cast<long>(m.size()), a.out);
  if (r == 0 && a.out->count() > 1) a.out->ids.resize(1);
  return r;
}

// A sectioned area: the plane of its boundary curves, written before it.
int create_flaeche(CreateArgs& a) {
  auto* f = satz<IGES_FLAECHE>(a);
  if (!f) return -1;
  const std::vector<long> m = glieder(a);
  return ses400_ezge_velm_plus_flch(a.row, f, a.outer, m.data(), static_cast<long>(m.size()), a.out);
}

void vorn(IGES_TRMT* m, const IGES_TRMT* a);

// Labels, symbols and entities without a writer of their own.
int create_labl(CreateArgs& a) {
  const std::vector<long> m = glieder(a);
  return ses465_ezge_gen_labl(a.row, satz<IGES_GLAB>(a), a.m, m.data(), static_cast<long>(m.size()), a.out);
}
int create_symb(CreateArgs& a) {
  const std::vector<long> m = glieder(a);
  return ses650_ezge_gen_symb(a.row, satz<IGES_SYMBOL>(a), a.m, m.data(), static_cast<long>(m.size()), a.out);
}
int create_unknown(CreateArgs& a) {
  const std::vector<long> m = glieder(a);
  return ses499_ezge_unknown(a.row, satz<IGES_UNKNOWN>(a), a.m, m.data(), static_cast<long>(m.size()), a.out);
}

// A subfigure instance: dissolved, the group of the elements its fetcher
// created; placed, a user symbol whose rotation, mirror and scale come out
// of the total transformation.
int create_408(CreateArgs& a) {
  auto* s = satz<IGES_SBFG>(a);
  if (!s) return -1;
  // The dissolved case does not use M and groups the members already created; -88 instead of 0
  // tells that the row was done as a part.
  if (IGES_ELEM_LIST[a.row].ersz_type == 402) {
    const std::vector<long> m = glieder(a);
    const int r = ses500_ezge_velm_gruppe(a.row, s, a.outer, m.data(), static_cast<long>(m.size()), a.out);
    if (r == 0 && a.out->count() > 1) a.out->ids.resize(1);
    return r == 0 ? -88 : r;
  }
  // The table row has no gates, so the blank test and the outer transformation are handled here,
  // for the placed case alone. Adding G_OUTER to the row would apply outer twice.
  if (IGES_BLAN_ART == 0 && s->attr.status.blank == 1) return -99;
  if (a.outer) vorn(a.m, a.outer);
  if (!a.m->ident) {
    double winkel = 0.0, faktor = 1.0;
    int spiegel = 0;
    // Splits the 3x3 part of M into angle, mirror and factor and then sets that part to the
    // identity, so that the symbol is not turned or scaled a second time through M. Rotation and
    // mirror replace the record's values, while the scale multiplies: 2 in the record and a factor
    // of 1.5 give 3.
    egr356_VEC_get_trf_ang_mir(a.m, winkel, spiegel, faktor);
    s->rotation = winkel;
    s->int1 = spiegel;
    s->scale *= faktor;
    a.m->r11 = a.m->r22 = a.m->r33 = 1.0;
    a.m->r12 = a.m->r13 = a.m->r21 = a.m->r23 = a.m->r31 = a.m->r32 = 0.0;
  }
  return ses640_lade_utbi(a.row, s, a.m, a.out);
}

constexpr int ALLE = -1;
constexpr unsigned GEOM = G_USE | G_BLANK | G_PARENT | G_OUTER;

// The writer of each type. A null writer is not built yet: the row ends 'e'
// with warning 791 naming its type and form.
CreateRow CREATE_TABELLE[] = {
    {100, ALLE, ALLE, GEOM, create_krbg},
    {102, ALLE, ALLE, G_BLANK, create_kontur},
    {104, ALLE, ALLE, GEOM, cee321_create_elbg},
    {106, ALLE, ALLE, G_BLANK | G_PARENT | G_OUTER, cee706_create_copd},
    {108, ALLE, ALLE, 0, create_nichts},
    {110, ALLE, ALLE, GEOM, create_line},
    {112, ALLE, ALLE, GEOM, cee361_create_spli},
    {116, ALLE, ALLE, GEOM, create_pnkt},
    {125, ALLE, ALLE, GEOM, create_flash},
    {126, ALLE, ALLE, GEOM, cee381_create_bspl},
    {202, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {206, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {216, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {218, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {220, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {222, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT, cee502_create_mass},
    {210, ALLE, ALLE, G_SONS_PLUS | G_BLANK | G_PARENT | G_OUTER, create_labl},
    {212, ALLE, ALLE, G_TEXT | G_B1PLUS | G_BLANK | G_PARENT | G_OUTER, create_text},
    {214, ALLE, ALLE, G_B1PLUS | G_BLANK | G_PARENT | G_OUTER, cee581_create_mspf},
    {228, ALLE, ALLE, G_SONS_B1 | G_BLANK | G_PARENT, create_symb},
    {230, ALLE, ALLE, 0, create_flaeche},
    {308, ALLE, ALLE, 0, create_308},
    {402, 1, 1, 0, create_gruppe},
    {402, 7, 7, 0, create_gruppe},
    {402, 14, 15, 0, create_gruppe},
    {402, 13, 13, G_PARENT, cee502_create_mass},
    {402, ALLE, ALLE, 0, create_402_andere},
    {406, 6731, 6731, 0, create_prop},
    {406, ALLE, ALLE, 0, create_nichts},
    {408, ALLE, ALLE, 0, create_408},
    {0, ALLE, ALLE, G_SONS_PLUS | G_BLANK | G_PARENT | G_OUTER, create_unknown},
};

int nicht_gebaut(const CreateArgs& a) {
  const IGES_LIST& z = IGES_ELEM_LIST[a.row];
  const int werte[2] = {z.iges_type, z.form};
  mfa130_setz_parm(static_cast<int>(a.row), 0);
  mfa126_iges_meld("cee160", 791, 1, 2, 2, werte, 0, nullptr, nullptr, MELD_POSI{});
  return -1;
}

// M := a ∘ M.
void vorn(IGES_TRMT* m, const IGES_TRMT* a) {
  // m is operand and target at once, so the product is formed from a copy of its old value.
  MATRIX alt;
  alt.copy(m);
  m->MATRIX::multi(a, &alt);
}

// The gates of a row in their order: 0 passed, else the result.
int tore(unsigned g, CreateArgs& a) {
  // The tests come before the matrix steps, so a rejected entry leaves M as it was. Most
  // rejections are silent; the two SONS gates also raise error 510.
  const IGES_LIST& z = IGES_ELEM_LIST[a.row];
  const IGES_RECORD* rec = a.entry->recd.get();
  const VELM_ATTR* attr = rec ? const_cast<IGES_RECORD*>(rec)->attr_ptr() : nullptr;
  STATUS st;
  if (attr) st = attr->status;
  if ((g & G_TEXT) && IGES_TEXT_ART == 3) return -99;
  if ((g & G_B1PLUS) && !b1_plus()) return -99;
  if ((g & G_SONS_PLUS) && !(z.sohn_list && plus())) {
    mfa130_setz_parm(static_cast<int>(a.row), 0);
    mfa100_meld_fehl("cee160", 510, 1);
    return -99;
  }
  if ((g & G_SONS_B1) && !(z.sohn_list && b1_plus())) {
    mfa130_setz_parm(static_cast<int>(a.row), 0);
    mfa100_meld_fehl("cee160", 510, 1);
    return -99;
  }
  if ((g & G_USE) && st.use != 0 && !b1_plus()) return -99;
  if ((g & G_BLANK) && IGES_BLAN_ART == 0 && st.blank == 1) return -99;
  // Parent goes before outer: each call puts its matrix in front, so the result is outer ∘ parent
  // ∘ own. Swapping the two would place the element wrongly.
  if ((g & G_PARENT) && (st.subordinate == 1 || st.subordinate == 3) && a.parent_trmt) vorn(a.m, a.parent_trmt);
  if ((g & G_OUTER) && a.outer) vorn(a.m, a.outer);
  return 0;
}

// Releases an entry's transformation, record and numbers when the pass is
// done with it, if the caller asked for that.
class EntryRelease {
 public:
  // Keeps a reference into the list, so the list must not grow or move while the object lives.
  EntryRelease(ELEM_SOEHNE& e, bool release) : e_(e), release_(release) {}
  EntryRelease(const EntryRelease&) = delete;
  EntryRelease& operator=(const EntryRelease&) = delete;
  ~EntryRelease() {
    if (!release_) return;
    e_.trmt.reset();
    e_.row_trmt = 0;
    e_.recd.reset();
    e_.numm = {};
  }

 private:
  ELEM_SOEHNE& e_;
  bool release_;
};

// Numbers of a row handed to the caller.
void weitergeben(const std::int32_t* numm, long n, ElemIds* out) {
  for (long i = 0; i < n; ++i) ses1100_store_id(numm[i], out);
}

}  // namespace

// Matches the type exactly, so type 0 reaches the catch-all row and a type without a row gets
// null. The change covers the whole row: (402, 14) also replaces the writer for form 15. Null
// comes back too when the replaced writer was null.
Creator cee163_tausche_writer(int type, int form, Creator neu) {
  for (CreateRow& r : CREATE_TABELLE) {
    if (r.type != type || (r.form_lo != ALLE && (form < r.form_lo || form > r.form_hi))) continue;
    Creator alt = r.create;
    r.create = neu;
    return alt;
  }
  return nullptr;
}

// The first fitting row wins, so rows with a form range must stand before the general row of their
// type, and type 0 must stay last: (402, 13) finds cee502_create_mass, (402, 9) create_402_andere.
// The type 0 row takes whatever is left, which is why the pass uses the result without a null
// test.
const CreateRow* cee162_create_zeile(int type, int form) {
  for (const CreateRow& r : CREATE_TABELLE) {
    if (r.type != 0 && r.type != type) continue;
    if (r.form_lo != ALLE && (form < r.form_lo || form > r.form_hi)) continue;
    return &r;
  }
  return nullptr;
}

// A failed entry does not stop the pass; its result goes into the row's status while the return
// value stays 0.
long cee160_ezge_sohn_elem(long parent, IGES_TRMT* outer, IGES_TRMT* parent_trmt, std::vector<ELEM_SOEHNE>& list,
                           long count, ElemIds* out, bool release_written) {
  TrcScope trc("cee160");
  ElemIds puffer;
  try {
    puffer = ElemIds(2);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee160", 370, 2);
    return -1;
  }
  for (long i = 0; i < count && i < static_cast<long>(list.size()); ++i) {
    ELEM_SOEHNE& e = list[static_cast<std::size_t>(i)];
    // Stands before the first continue so that entries passed over are released as well.
    const EntryRelease release{e, release_written};
    if (e.skip) continue;
    const long row = e.index;
    if (row <= 0 || row > IGES_ELEM_ANZ) continue;
    IGES_LIST& z = IGES_ELEM_LIST[row];
    puffer.clear();
    // An entity reached through a second list is not written twice; its stored numbers are passed
    // on instead. A null number field gives an empty range.
    if (z.status == 'c' || z.status == 'd') {
      e.numm.assign(z.velm_numm_feld.get(), z.velm_numm_feld.get() + (z.velm_numm_feld ? z.velm_anzl : 0));
      weitergeben(e.numm.data(), static_cast<long>(e.numm.size()), out);
      e.trmt.reset();
      e.row_trmt = 0;
      continue;
    }
    if (z.status == 'e' || z.status == 'i' || z.status == 'o' || z.status == 'v') continue;

    // Gates and writers change M in place, so the pass takes the entry's own matrix or copies the
    // one matrix() points to, which stays as it was. With neither, the identity flag stands for no
    // transformation.
    std::unique_ptr<IGES_TRMT> m = std::move(e.trmt);
    if (!m) {
      m = std::make_unique<IGES_TRMT>();
      if (const IGES_TRMT* eigen = e.matrix())
        m->MATRIX::copy(eigen);
      else
        m->ident = 1;
    }
    CreateArgs a{parent, outer, parent_trmt, row, &e, m.get(), &puffer};
    const CreateRow* zeile = cee162_create_zeile(z.iges_type, z.form);
    int result = tore(zeile->gates, a);
    if (result == 0) result = zeile->create ? zeile->create(a) : nicht_gebaut(a);
    // The entry takes the total matrix back, or null for an identity; row_trmt is cleared so that
    // the entry no longer refers to the row's own matrix.
    if (m->ident) m.reset();
    e.trmt = std::move(m);
    e.row_trmt = 0;
    ldv700_setz_stat_return(static_cast<int>(row), result, "cee160");
    // For other results the buffer is dropped: numbers a failing writer had already stored reach
    // neither the row nor the caller.
    if (result == 0 || result == -88) {
      const long n = puffer.count();
      z.velm_anzl = static_cast<std::int32_t>(n);
      z.velm_numm_feld.reset();
      // With n = 0, as after create_308, the count is 0 and the field stays null.
      if (n > 0) {
        z.velm_numm_feld = grs_zahlen(static_cast<std::size_t>(n));
        for (long k = 0; k < n; ++k) z.velm_numm_feld[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(puffer.ids[static_cast<std::size_t>(k)]);
        weitergeben(z.velm_numm_feld.get(), n, out);
      }
    }
  }
  return 0;
}
