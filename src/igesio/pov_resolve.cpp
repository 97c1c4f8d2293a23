/*
 * Walks the entity table once from row 1 and hands each row whose type stands in RESOLVER to its
 * function. A resolver loads the parameter record into g_satz and takes its values in record order
 * through intg, real and strg, which share the cursor parm_puff and the end-of-record state in
 * flag. Directory pointers become rows in ziel and are entered as sons by the link functions.
 * Drawings, and views in one dialect, are also gathered in lists that outlive the walk. One record
 * is open at a time, so the code is neither reentrant nor usable from several threads.
 */
#include "igesio/pov_resolve.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_layout.h"
#include "igesmodel/chk_level.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"

std::vector<DRAW_LIST> LISTE_DRAW;
int DRAW_ANZ = 0;
// Capacity asked for so far, raised in steps of 3 by pov250; DRAW_ANZ is the number of entries in
// use.
int DRAW_GROESSE = 0;
std::vector<VIEW_LIST> LISTE_VIEW;
int VIEW_ANZ = 0;
int VIEW_GROESSE = 0;
// Set once a row of type 404 or 410 has been through its resolver, even if that resolver failed.
int VIEW_VORH = 0;
int SICHT_PROP_VORH = 0;
const char* parm_puff = nullptr;
int flag = 0;
PovHooks POV_HOOKS;

namespace {

// The record text of the row being resolved (parm_puff points into it).
std::string g_satz;
// Set by ldv966 before each resolver. ziel and anzahl_ok report against this row, so a resolver
// called from elsewhere would have its messages charged to the row set last.
int g_zeile = 0;  // row being resolved

IGES_LIST& zeile(int row) { return IGES_ELEM_LIST[row]; }

// The cursor is cleared first, so a failed load leaves it null instead of pointing into the
// previous row's text. It points into g_satz and is valid only until that string changes.
bool lies_satz(int row) {
  const DIRC_ENTR& d = zeile(row).dirc_entr;
  parm_puff = nullptr;
  if (!hvd800_hole_parm_sect_satz(d.type, d.parm_ptr, d.parm_anzl, g_satz)) return false;
  parm_puff = g_satz.c_str();
  return true;
}

// The parameter index moves before the read, so it already counts the value being read. A null
// cursor afterwards means failure, and flag then tells a record that merely ended (HVD_ENDE) from
// an unreadable value.
bool intg(std::int32_t* v) {
  sta820_addi_parm_indx();
  parm_puff = hvd200_hole_intg(parm_puff, &flag, v);
  return parm_puff != nullptr;
}
bool real(double* v) {
  sta820_addi_parm_indx();
  parm_puff = hvd320_hole_dopp(parm_puff, &flag, v);
  return parm_puff != nullptr;
}
bool strg(std::string* v) {
  sta820_addi_parm_indx();
  parm_puff = hvd280_hole_strg(parm_puff, &flag, v);
  return parm_puff != nullptr;
}

// The row a DE pointer of the parameter data names; 0 for the pointer 0 and
// for a pointer that names no entry (reported, not followed).
int ziel(std::int32_t d) {
  if (d == 0) return 0;
  // An entry takes two directory lines and is named by the first, an odd number: 1 gives row 1, 3
  // gives row 2, 19 gives row 10. Even numbers are therefore refused, and with 10 rows so is 21,
  // which would be row 11.
  const long row = d > 0 ? d / 2 + 1 : 0;
  if (d < 0 || d % 2 == 0 || row > IGES_ELEM_ANZ) {
    const int werte[1] = {d};
    MELD_POSI posi;
    posi.type = zeile(g_zeile).iges_type;
    posi.pointer = zeile(g_zeile).dirc_entr.parm_ptr;
    posi.section = 3;
    mfa126_iges_meld("pov000", 7101, 1, 2, 1, werte, 0, nullptr, nullptr, posi);
    return 0;
  }
  return static_cast<int>(row);
}

void link_sortiert(int vater, std::int32_t d) {
  const int s = ziel(d);
  if (s > 0) ldv848_write_sohn_sort(vater, s);
}

// The back reference from the son to its father is entered only when ldv847 returns 0 for the
// link.
void link_unsortiert(int vater, std::int32_t d) {
  const int s = ziel(d);
  if (s > 0 && ldv847_write_sohn_nosort(vater, s) == 0) ldv846_spch_refz_datn(s, vater, 'v');
}

// A count read from the file must fit the record that follows it.
bool anzahl_ok(std::int32_t n, int werte_je) {
  // werte_je is the fewest characters one element takes, two for each value: a digit and its
  // separator. The +1 allows for a last value without a separator. With "5,7,9" left (5
  // characters) and 2 per element, a count of 3 passes (6 <= 6) and 4 fails (8 > 6). This also
  // bounds the loops and reservations made from the count.
  const long rest = parm_puff ? static_cast<long>(std::strlen(parm_puff)) : 0;
  if (n >= 0 && static_cast<long>(n) * werte_je <= rest + 1) return true;
  FEHL_MELD_STRC.zahl = n;
  mfa100_meld_fehl("pov000", 7107, 1);
  ldv701_setz_stat_flag(g_zeile, 'e');
  return false;
}

// A record, or a value of it, that cannot be read: error 760 (the reader
// has reported the cause where it found one).
int unlesbar() {
  mfa100_meld_fehl("pov000", 760, 1);
  return -1;
}

// Does nothing for a hook that is not set. The row takes ownership of the transformation handed
// out; if the hook leaves t null, the row ends up without one.
void attribute_und_matrix(int row, IGES_RECORD* rec) {
  if (VELM_ATTR* a = rec->attr_ptr(); a && POV_HOOKS.cee800_best_velm_attr)
    POV_HOOKS.cee800_best_velm_attr(a, &zeile(row).dirc_entr);
  if (POV_HOOKS.cee810_ezge_gsmt_trmt) {
    IGES_TRMT* t = nullptr;
    POV_HOOKS.cee810_ezge_gsmt_trmt(row, &t);
    zeile(row).trmt.reset(t);
  }
}

// The row owns the record and the returned pointer only borrows it, until elem is replaced.
// Resolvers mostly call this before reading values, so a record that breaks off leaves a partly
// filled one in the row.
template <class T>
T* neuer_satz(int row) {
  auto r = std::make_unique<T>();
  T* p = r.get();
  zeile(row).elem = std::move(r);
  return p;
}

// Reads `n` pointers and links each (sorted).
bool zeiger_sortiert(int row, int n) {
  // Links made before an unreadable pointer stay in place.
  for (int i = 0; i < n; ++i) {
    std::int32_t d = 0;
    if (!intg(&d)) return false;
    link_sortiert(row, d);
  }
  return true;
}

// Surfaces kept as unknown records: their curve pointers.
int unbekannt(int row, int zeiger) {
  // The record itself receives no parameter values; only the first pointers are followed and the
  // rest of the text is left unread.
  if (!lies_satz(row)) return unlesbar();
  IGES_UNKNOWN* rec = neuer_satz<IGES_UNKNOWN>(row);
  if (!zeiger_sortiert(row, zeiger)) return unlesbar();
  attribute_und_matrix(row, rec);
  return 0;
}

// Dimensions: the pointers in IGES order; reals where `real_an` is set.
int bemassung(int row, std::initializer_list<bool> real_an) {
  // Creates no record and reports no error 760 on failure. The reals are read only to bring the
  // cursor to the pointer behind them, so the pattern must follow the record's order exactly.
  if (!lies_satz(row)) return -1;
  for (bool r : real_an) {
    if (r) {
      double v = 0;
      if (!real(&v)) return -1;
    } else {
      std::int32_t d = 0;
      if (!intg(&d)) return -1;
      link_sortiert(row, d);
    }
  }
  return 0;
}

void view_liste_anhaengen(int row) {
  if (VIEW_ANZ >= VIEW_GROESSE) {
    // Capacity runs 10, 15, 20 and so on.
    VIEW_GROESSE = VIEW_GROESSE == 0 ? 10 : VIEW_GROESSE + 5;
    LISTE_VIEW.reserve(static_cast<std::size_t>(VIEW_GROESSE));
  }
  VIEW_LIST v;
  v.row = row;
  LISTE_VIEW.push_back(std::move(v));
  ++VIEW_ANZ;
}

using Resolver = int (*)(int);
struct TypResolver {
  int type;
  Resolver f;
};
constexpr TypResolver RESOLVER[] = {
    {102, pov100_verw_comp_curv}, {108, pov110_verw_plan},       {118, pov120_verw_rusf},
    {120, pov130_verw_sore},      {122, pov140_verw_tacl},       {125, pov145_verw_flash},
    {202, pov200_verw_anma},      {206, pov210_verw_dima},       {210, pov150_verw_glab},
    {216, pov160_verw_lima},      {218, pov180_verw_koma},       {220, pov170_verw_puma},
    {222, pov190_verw_rama},      {228, pov225_verw_symb},       {230, pov220_verw_flch},
    {308, pov230_verw_sbfg},      {314, pov314_verw_color_def},  {402, pov240_verw_grup},
    {404, pov250_verw_draw},      {406, pov280_verw_prop},       {408, pov260_verw_sing_sbfg},
    {410, pov270_verw_view},
};

// Null for a type without a resolver; ldv966 then leaves that row's parameter record unread.
Resolver resolver_von(int type) {
  for (const TypResolver& r : RESOLVER)
    if (r.type == type) return r.f;
  return nullptr;
}

}  // namespace

// neu_anzl is only the capacity reserved, the size stays that of the entries moved. alt is emptied
// before the return, so the result may be assigned to the same vector, as pov250 does.
std::vector<DRAW_LIST> DRAW_LIST::realloc(std::vector<DRAW_LIST>& alt, int alt_anzl, int neu_anzl) {
  std::vector<DRAW_LIST> neu;
  neu.reserve(static_cast<std::size_t>(neu_anzl));
  for (int i = 0; i < alt_anzl && i < static_cast<int>(alt.size()); ++i)
    neu.push_back(std::move(alt[static_cast<std::size_t>(i)]));
  alt.clear();
  return neu;
}

// ldv966 does not call this: without it a second resolution would append to the lists of the
// first.
void pov001_listen_frei() {
  LISTE_DRAW.clear();
  DRAW_ANZ = DRAW_GROESSE = 0;
  LISTE_VIEW.clear();
  VIEW_ANZ = VIEW_GROESSE = 0;
  VIEW_VORH = SICHT_PROP_VORH = 0;
}

int ldv966_post_setz_verw_parm() {
  TrcScope trc("ldv966");
  SICHT_PROP_VORH = 0;
  VIEW_VORH = 0;
  pov316_farb_tabelle_vergessen();
  for (int row = 1; row <= IGES_ELEM_ANZ; ++row) {
    IGES_LIST& z = zeile(row);
    const int bits = chk001_in_vdais(row);
    z.lstf_bits = bits;
    // The levels of all rows add up in EFFK_MODE. With bits 0x4 and SYST_MODE 0x104, the value
    // 0x104 is merged in.
    if (bits != 0) EFFK_MODE |= bits | (SYST_MODE >= 0x100 ? 0x100 : 0);
    const int type = z.dirc_entr.type;
    if (Resolver f = resolver_von(type)) {
      g_zeile = row;
      // 2 * row - 1 is the directory pointer of the row, the reverse of the step in ziel: row 10
      // gives 19.
      sta800_strt_parm_indx(type, 2 * row - 1, 'P');
      // The result is not used: a row that fails has reported its error, and the walk goes on to
      // the next.
      f(row);
      if (type == 404 || type == 410) VIEW_VORH = 1;
    }
    // Done for rows without a resolver as well, and after the resolver, so that both positions
    // start at the son list as linking has left it.
    z.sohn_posi = z.utbi_posi = z.sohn_list;
    // Progress is shown every 1024 rows.
    if ((row & 1023) == 0) meld500_status_ausgabe("ldv966", row, IGES_ELEM_ANZ);
  }
  // parm_puff still points into this string, so it is cleared along with it.
  g_satz.clear();
  g_satz.shrink_to_fit();
  parm_puff = nullptr;
  return 0;
}

int pov100_verw_comp_curv(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_KONTUR* rec = neuer_satz<IGES_KONTUR>(row);
  std::int32_t n = 0;
  if (!intg(&n)) return unlesbar();
  if (!anzahl_ok(n, 2)) return -1;
  if (!zeiger_sortiert(row, n)) return unlesbar();
  attribute_und_matrix(row, rec);
  // Written after the attribute hook, so that the directory entry's value has the last word.
  rec->attr.line_form = zeile(row).dirc_entr.struktur;
  return 0;
}

int pov110_verw_plan(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_PLANE* rec = neuer_satz<IGES_PLANE>(row);
  // Values the record leaves out at its end take their defaults (0), each
  // with the reader's warning of a missing value.
  for (double* v : {&rec->A, &rec->B, &rec->C, &rec->D})
    if (!real(v)) {
      // Only the end of the record excuses a missing coefficient; any other read error gives up
      // the entity.
      if (!(flag & HVD_ENDE)) return unlesbar();
      *v = 0.0;
      mfa110_meld_warn("pov110", 220, 1);
    }
  std::int32_t d = 0;
  if (!intg(&d)) {
    if (!(flag & HVD_ENDE)) return unlesbar();
    d = 0;
    mfa110_meld_warn("pov110", 580, 1);
  }
  // Taken from the read of the pointer just above, before the next reads overwrite flag.
  const bool am_ende = (flag & HVD_ENDE) != 0;
  if (!am_ende) {
    // Point and size are optional: if the record ends among them, the remaining ones keep the
    // values the record was created with.
    for (double* v : {&rec->pnkt.x, &rec->pnkt.y, &rec->pnkt.z, &rec->size})
      if (!real(v)) {
        if (flag & HVD_ENDE) break;
        return unlesbar();
      }
  }
  IGES_LIST& z = zeile(row);
  // Form 0 must come without a pointer and every other form with one. On a mismatch the pointer is
  // dropped; if the record ended there, the form also falls back to 0, in the row and in its
  // directory entry so that the two agree.
  if ((z.form != 0 && d == 0) || (z.form == 0 && d != 0)) {
    if (am_ende) {
      mfa110_meld_warn("pov110", 912, 2);
      d = 0;
      z.form = 0;
      z.dirc_entr.form = 0;
    } else {
      mfa110_meld_warn("pov110", 913, 2);
      d = 0;
    }
  }
  // A pointer set to 0 above makes no link, since ziel gives 0 for it.
  link_sortiert(row, d);
  attribute_und_matrix(row, rec);
  return 0;
}

int pov120_verw_rusf(int row) { return unbekannt(row, 2); }
int pov130_verw_sore(int row) { return unbekannt(row, 2); }
int pov140_verw_tacl(int row) { return unbekannt(row, 1); }

int pov145_verw_flash(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_FLASH* rec = neuer_satz<IGES_FLASH>(row);
  for (double* v : {&rec->pnkt.x, &rec->pnkt.y, &rec->real1, &rec->real2, &rec->real3})
    if (!real(v)) return unlesbar();
  if (!zeiger_sortiert(row, 1)) return unlesbar();
  attribute_und_matrix(row, rec);
  return 0;
}

// Three pointers, three reals that are passed over, then two more pointers.
int pov200_verw_anma(int row) { return bemassung(row, {false, false, false, true, true, true, false, false}); }
int pov210_verw_dima(int row) { return bemassung(row, {false, false, false}); }
int pov160_verw_lima(int row) { return bemassung(row, {false, false, false, false, false}); }
int pov180_verw_koma(int row) { return bemassung(row, {false, false}); }
int pov170_verw_puma(int row) { return bemassung(row, {false, false, false}); }
int pov190_verw_rama(int row) { return bemassung(row, {false, false}); }

int pov150_verw_glab(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_GLAB* rec = neuer_satz<IGES_GLAB>(row);
  // One pointer stands before the count, the counted ones behind it.
  if (!zeiger_sortiert(row, 1)) return unlesbar();
  std::int32_t n = 0;
  if (!intg(&n)) return unlesbar();
  if (!anzahl_ok(n, 2)) return -1;
  if (!zeiger_sortiert(row, n)) return unlesbar();
  attribute_und_matrix(row, rec);
  return 0;
}

// Order of the record: one pointer, a count n with n pointers, a count m with m pointers. All are
// linked unsorted, so the sons go in through ldv847 and not through the sorted insertion used by
// most other types.
int pov225_verw_symb(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_SYMBOL* rec = neuer_satz<IGES_SYMBOL>(row);
  std::int32_t d = 0;
  if (!intg(&d)) return unlesbar();
  link_unsortiert(row, d);
  std::int32_t n = 0, m = 0;
  if (!intg(&n)) return unlesbar();
  if (!anzahl_ok(n, 2)) return -1;
  for (int i = 0; i < n; ++i) {
    if (!intg(&d)) return unlesbar();
    link_unsortiert(row, d);
  }
  if (!intg(&m)) return unlesbar();
  // Measured against the text left after the first group, so each count is held to its own
  // remainder.
  if (!anzahl_ok(m, 2)) return -1;
  for (int i = 0; i < m; ++i) {
    if (!intg(&d)) return unlesbar();
    link_unsortiert(row, d);
  }
  // One note, N geometry entities, M leaders.
  rec->notes.resize(1);
  rec->int1 = n;
  rec->int2 = m;
  attribute_und_matrix(row, rec);
  return 0;
}

int pov220_verw_flch(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_FLAECHE* rec = neuer_satz<IGES_FLAECHE>(row);
  // The first pointer is linked ahead of the pattern and the five reals; the counted pointers
  // follow at the end.
  if (!zeiger_sortiert(row, 1)) return unlesbar();
  if (!intg(&rec->pattern)) return unlesbar();
  for (double* v : {&rec->srff_pnkt.x, &rec->srff_pnkt.y, &rec->srff_pnkt.z, &rec->abst, &rec->wnkl})
    if (!real(v)) return unlesbar();
  std::int32_t n = 0;
  if (!intg(&n)) return unlesbar();
  if (!anzahl_ok(n, 2)) return -1;
  if (!zeiger_sortiert(row, n)) return unlesbar();
  attribute_und_matrix(row, rec);
  return 0;
}

int pov230_verw_sbfg(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_SBFG* rec = neuer_satz<IGES_SBFG>(row);
  if (!intg(&rec->depth)) return -1;
  std::string name;
  if (!strg(&name)) return -1;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Blanks at the end are gone by now, so only inner ones are replaced: "BOLT M8  " becomes
  // "BOLT_M8", with one warning however many blanks there were.
  bool ersetzt = false;
  for (char& c : name)
    if (c == ' ') {
      c = '_';
      ersetzt = true;
    }
  if (ersetzt) mfa110_meld_warn("pov230", 898, 2);
  rec->name = name;
  rec->other_name = name;
  std::int32_t n = 0;
  if (!intg(&n)) return -1;
  if (!anzahl_ok(n, 2)) return -1;
  if (!zeiger_sortiert(row, n)) return -1;
  attribute_und_matrix(row, rec);
  return 0;
}

int pov314_verw_color_def(int row) {
  // Held locally until all three colour values are read, so an unreadable definition leaves the
  // row's elem as it was.
  auto rec = std::make_unique<IGES_COLOR>();
  if (!lies_satz(row)) {
    mfa100_meld_fehl("pov314", 760, 1);
    return -1;
  }
  for (double* v : {&rec->red, &rec->green, &rec->blue})
    if (!real(v)) return -1;
  std::string name;
  // The name may be missing at the end of the record; any other failure to read it just leaves the
  // record's name unset.
  if (strg(&name) || (flag & HVD_ENDE)) rec->name = name;
  IGES_COLOR* c = rec.get();
  zeile(row).elem = std::move(rec);
  int rgb[3];
  const double p[3] = {c->red, c->green, c->blue};
  for (int i = 0; i < 3; ++i) {
    // Percentages: a value beyond 0 .. 100 (1.0D300 as well) is held there.
    const long ganz = static_cast<long>(std::clamp(p[i], 0.0, 100.0));
    // Fractions are cut off twice, first to whole per cent and then in the division: 50.7 gives 50
    // and then 127, while 100 gives 255.
    rgb[i] = static_cast<int>(ganz * 255 / 100);
  }
  int numm = 0, tab[3] = {0, 0, 0};
  // Without a table colour the definition is still kept, with colour number 1 and status 'e', and
  // the resolver counts as successful.
  if (pov315_naechste_farbe(rgb, &numm, tab) != 0) {
    c->numm = 1;
    ldv701_setz_stat_flag(row, 'e');
    return 0;
  }
  c->numm = numm;
  ldv701_setz_stat_flag(row, 'd');
  if (IGES_TEST_ART > 4)
    std::printf("-> pov314 : ausgewaehlte Farbe %d (RGB : %d %d %d) aus %d %d %d\n", numm, tab[0], tab[1], tab[2],
                rgb[0], rgb[1], rgb[2]);
  return 0;
}

int pov240_verw_grup(int row) {
  IGES_LIST& z = zeile(row);
  const int form = z.form;
  if (!(form == 1 || form == 3 || form == 4 || form == 7 || form == 13 || form == 14 || form == 15)) {
    const int werte[2] = {form, z.iges_type};
    MELD_POSI posi;
    posi.type = z.iges_type;
    posi.pointer = 2 * row - 1;
    posi.value = 15;
    posi.section = 2;
    mfa126_iges_meld("pov240", 521, 1, 2, 2, werte, 0, nullptr, nullptr, posi);
    return -1;
  }
  if (!lies_satz(row)) return -1;
  std::int32_t n = 0;
  if (!intg(&n)) return -1;
  // These forms have a second count, which is read and dropped. An element of form 3 is one
  // pointer (2 characters at least), one of form 4 a pointer and four more values (10 at least).
  if (form == 3 || form == 4) {
    ldv701_setz_stat_flag(row, 'd');
    std::int32_t egal = 0;
    if (!intg(&egal)) return -1;
    if (!anzahl_ok(n, form == 3 ? 2 : 10)) return -1;
    for (int i = 0; i < n; ++i) {
      std::int32_t d = 0;
      if (!intg(&d)) return -1;
      // The four values are passed over so that the next read lands on the next pointer.
      if (form == 4)
        for (int k = 0; k < 4; ++k)
          if (!intg(&egal)) return -1;
      link_sortiert(row, d);
    }
    return 0;
  }
  // Stays 0 for every form but 13, so the loop below can run to n + m for all of them.
  std::int32_t m = 0;
  if (form == 13 && !intg(&m)) return -1;
  if (!anzahl_ok(n, 2) || !anzahl_ok(m, 2)) return -1;
  const bool pruefen = !(form == 13 && m > 0);
  int gelinkt = 0;
  int erste[2] = {0, 0};
  for (long i = 0; i < static_cast<long>(n) + m; ++i) {
    std::int32_t d = 0;
    if (!intg(&d)) return -1;
    const int s = ziel(d);
    if (s == 0) continue;
    // In form 13 with a second count, the first member is taken whatever its type; later ones are
    // linked only if they are of type 116, 110 or 100.
    if (form == 13 && m > 0 && i > 0) {
      const int t = zeile(s).iges_type;
      if (t != 116 && t != 110 && t != 100) continue;
    }
    // Looked at when a further member arrives after exactly two links. Members of types 406, 116,
    // 110, 110 end with the two 110 as sons; a group of just 406 and 116 keeps both, as no third
    // member triggers the test.
    if (pruefen && gelinkt == 2 && z.sohn_anzl == 2) {
      const int t0 = zeile(erste[0]).iges_type, t1 = zeile(erste[1]).iges_type;
      if ((t0 == 406 && t1 == 116) || (t0 == 116 && t1 == 406)) {
        // A property and a point before the members: out of the son list,
        // their references to the group stay.
        z.clear_sons();
      }
    }
    ldv848_write_sohn_sort(row, s);
    if (gelinkt < 2) erste[gelinkt] = s;
    ++gelinkt;
  }
  return 0;
}

int pov250_verw_draw(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_DRAW* rec = neuer_satz<IGES_DRAW>(row);
  if (DRAW_ANZ >= DRAW_GROESSE) {
    DRAW_GROESSE += 3;
    LISTE_DRAW = DRAW_LIST::realloc(LISTE_DRAW, DRAW_ANZ, DRAW_GROESSE);
  }
  std::int32_t n = 0;
  if (!intg(&n)) return unlesbar();
  // Each view takes three values, a pointer and two coordinates, hence 6 characters at least.
  if (!anzahl_ok(n, 6)) return -1;
  DRAW_LIST draw;
  draw.views.reserve(static_cast<std::size_t>(n));
  rec->view_orig.reserve(static_cast<std::size_t>(n));
  IGES_LIST& z = zeile(row);
  for (int j = 0; j < n; ++j) {
    std::int32_t d = 0;
    if (!intg(&d)) return unlesbar();
    MELD_POSI posi;
    posi.type = z.iges_type;
    posi.pointer = z.dirc_entr.parm_ptr;
    posi.value = j + 3;
    posi.section = 3;
    // A negative pointer is reported but followed by its magnitude: -7 is read as 7 and names row
    // 4.
    if (d < 0) {
      mfa126_iges_meld("pov250", 443, 1, 2, 1, &d, 0, nullptr, nullptr, posi);
      // The lowest value has no magnitude of its type: it names no entry.
      d = static_cast<std::int32_t>(std::min<long long>(magnitude(d), INT32_MAX));
    }
    const int v = ziel(d);
    double x = 0, y = 0;
    // views and view_orig grow together, so equal indexes belong to the same view.
    if (v > 0 && zeile(v).iges_type == 410) {
      if (!real(&x) || !real(&y)) return unlesbar();
      VIEW_LIST e;
      e.row = v;
      draw.views.push_back(std::move(e));
      rec->view_orig.emplace_back(x, y, 0.0);
    } else {
      const int werte[2] = {d, v > 0 ? zeile(v).iges_type : 0};
      mfa126_iges_meld("pov250", 444, 2, 2, 2, werte, 0, nullptr, nullptr, posi);
      // The coordinates of a refused view are still read, otherwise the next pointer would be
      // taken from them.
      if (!real(&x) || !real(&y)) return unlesbar();
    }
  }
  // Counts the views kept, which can be fewer than the n of the record.
  draw.view_anzl = static_cast<std::int32_t>(draw.views.size());
  std::int32_t m = 0;
  // These pointers are optional: a missing or unfitting count, or a list that breaks off, does not
  // discard the drawing. A pointer 0 ends the list.
  if (intg(&m) && anzahl_ok(m, 2)) {
    for (int i = 0; i < m; ++i) {
      std::int32_t d = 0;
      if (!intg(&d) || d == 0) break;
      link_sortiert(row, d);
    }
  }
  draw.row = row;
  // Reached only when all views could be read, so a drawing that broke off earlier is not in the
  // list.
  LISTE_DRAW.push_back(std::move(draw));
  ++DRAW_ANZ;
  ldv701_setz_stat_flag(row, 'r');
  return 0;
}

int pov280_verw_prop(int row) {
  // Other forms count as done without their record being read.
  if (zeile(row).form != 6731) return 0;
  if (!lies_satz(row)) return -1;
  std::int32_t n = 0;
  if (!intg(&n)) return -1;
  if (!anzahl_ok(n, 2)) return -1;
  for (int i = 0; i < n; ++i) {
    std::int32_t d = 0;
    if (!intg(&d)) return -1;
    link_unsortiert(row, d);
  }
  // Set only after the last pointer was read; a list that breaks off leaves it unset but keeps its
  // links.
  SICHT_PROP_VORH = 1;
  return 0;
}

int pov260_verw_sing_sbfg(int row) {
  if (!lies_satz(row)) return -1;
  return zeiger_sortiert(row, 1) ? 0 : -1;
}

int pov270_verw_view(int row) {
  if (!lies_satz(row)) return unlesbar();
  IGES_VIEW* rec = neuer_satz<IGES_VIEW>(row);
  // Entered before any value is read, so a view with an unreadable record is in the list too.
  if (IGES_SPEZ_ART == 3) view_liste_anhaengen(row);
  if (!intg(&rec->numm)) return unlesbar();
  if (!real(&rec->scale)) return unlesbar();
  // Zero and negative scales fall under this as well and become 1.0.
  if (rec->scale < ALLG_SYST_EPSL) rec->scale = 1.0;
  for (int i = 0; i < 6; ++i) {
    std::int32_t d = 0;
    if (!intg(&d)) {
      // A pointer missing because the record has ended counts as 0 and makes no link.
      if (!(flag & HVD_ENDE)) return -1;
      d = 0;
    }
    if (d != 0) link_unsortiert(row, d);
  }
  if (POV_HOOKS.cee800_best_velm_attr) POV_HOOKS.cee800_best_velm_attr(&rec->attr, &zeile(row).dirc_entr);
  // The result is not used: the view stays valid even if its trailing pointer groups cannot be
  // read.
  pov900_read_addi_ptr(row);
  if (POV_HOOKS.cee810_ezge_gsmt_trmt) {
    IGES_TRMT* t = nullptr;
    POV_HOOKS.cee810_ezge_gsmt_trmt(row, &t);
    zeile(row).trmt.reset(t);
  }
  ldv701_setz_stat_flag(row, 'r');
  return 0;
}

int pov900_read_addi_ptr(int row) {
  IGES_LIST& z = zeile(row);
  // Gives 0 for a group read or empty, 1 when the record ended, -1 for an error. Count and list
  // are handed over together and only once complete, so the row never gets a count without its
  // list.
  auto gruppe = [&](std::int32_t& anzl, std::unique_ptr<std::int32_t[]>& liste) {
    std::int32_t n = 0;
    if (!intg(&n)) return (flag & HVD_ENDE) ? 1 : -1;
    if (n <= 0) return 0;
    if (!anzahl_ok(n, 2)) return -1;
    auto feld = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::int32_t d = 0;
      if (!intg(&d)) return (flag & HVD_ENDE) ? 1 : -1;
      // A pointer that names no entry is stored as 0, which keeps the positions of the others.
      feld[static_cast<std::size_t>(i)] = ziel(d);
    }
    anzl = n;
    liste = std::move(feld);
    return 0;
  };
  int r = gruppe(z.asso_anzl, z.asso_list);
  // The second group follows directly on the first, so it is tried only if the first was read to
  // its end. A record that ends early is no error.
  if (r == 0) r = gruppe(z.prop_anzl, z.prop_list);
  if (r < 0) {
    mfa100_meld_fehl("pov900", 760, 1);
    return -1;
  }
  return 0;
}
