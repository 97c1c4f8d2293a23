/*
 * Turns subfigure instances either into placements of a symbol model file or into copies of the
 * definition's elements, depending on IGES_UBIS_ART. The fetch rows at the end are the entry
 * points: an instance goes through cee640 to cee680 when it is placed, and through cee641 to
 * cee681 when it is dissolved. Both paths ask cee870 for the written name, which it settles in the
 * global subfigure table. Records and transformations are read on first use and stay in the
 * element rows. Nested definitions must be written before their parent's model file is opened, and
 * cee185 ends the time in which new ones can be written.
 */
#include "inbound/cee680_utbi.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/path_name.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_directory.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "inbound/cee440_hole_text.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"
#include "inbound/utbi_liste.h"
#include "qxl/ses_frame.h"
#include "qxl/ses_gruppe.h"

namespace {

// Rows count from 1, so 0 and negative numbers mean "no row"; the last valid row is IGES_ELEM_ANZ
// itself.
bool zeile_da(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }
bool plus() { return (SYST_MODE & MODE_PLUS) != 0; }

// A fetch result that leaves the row's status as the fetcher set it.
constexpr int STATUS_BLEIBT = 1;

// The kind selects error (1), warning (2) or plain message (anything else). The text travels in
// the global message record, which is reset afterwards so that the next message does not carry it
// along.
void meld_mit_text(const char* trace, int number, int dest, int kind, const std::string& text) {
  FEHL_MELD_STRC.text = text;
  if (kind == 1)
    mfa100_meld_fehl(trace, number, dest);
  else if (kind == 2)
    mfa110_meld_warn(trace, number, dest);
  else
    mfa120_meld_meld(trace, number, dest);
  FEHL_MELD_STRC.reset();
}

// DEPTH and NAME of a definition the readers left unread; the name as the
// pointer resolution takes it (trailing blanks cut, blanks "_").
int parse_308(long row, IGES_RECORD* rec) {
  auto* s = igs_recd_as<IGES_SBFG>(rec);
  if (!s) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  cee800_best_velm_attr(&s->attr, &z.dirc_entr);
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(308, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl("cee680", 760, 1);
    return -1;
  }
  // The same flags go through both readers, so the second one knows how the first one ended.
  int flags = 0;
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &s->depth);
  std::string name;
  if (!pos || !hvd280_hole_strg(pos, &flags, &name)) {
    if (IGES_TEST_ART > 1) std::printf("-> cee680 : depth or name of the subfigure (%ld) not readable\n", row);
    return -1;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // One warning covers the whole name, however many blanks were replaced.
  bool ersetzt = false;
  for (char& c : name)
    if (c == ' ') c = '_', ersetzt = true;
  if (ersetzt) mfa110_meld_warn("cee680", 898, 2);
  // Both names start out equal. From here on other_name stays as read and is the key for reuse,
  // while name may still change in cee870.
  s->name = s->other_name = name;
  return 0;
}

// The record of a definition or an instance, read once; its row's
// transformation computed once.
IGES_SBFG* satz_mit_trmt(long row, int (*parse)(long, IGES_RECORD*)) {
  auto* s = igs_recd_as<IGES_SBFG>(cee151_slot_record(row, parse));
  if (!s) return nullptr;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // The row owns the transformation, so callers that need one of their own must copy it. A failure
  // here makes the whole record unavailable to the caller, although it was read.
  if (!z.trmt) {
    IGES_TRMT* t = nullptr;
    if (cee810_ezge_gsmt_trmt(row, &t) != 0) return nullptr;
    z.trmt.reset(t);
  }
  return s;
}

// The path is taken by value because toSlashes rewrites it in place.
bool lesbar(std::string pfad) {
  PathName::toSlashes(pfad);
  return ::access(pfad.c_str(), R_OK) == 0;
}

// Without a symbol directory the name is relative to the working directory: "A" gives "A.udo", and
// with directory "sym" it gives "sym/A.udo".
std::string symbol_datei(const std::string& name) {
  const std::string& verz = DTEI_NAME_STRC.ubbl_verz;
  return verz.empty() ? name + ".udo" : verz + "/" + name + ".udo";
}

// Index of the subfigure table by read and by written name, so that a
// lookup never walks the table. The driver empties the table (per view when
// dissolving); the index follows it when it sees another table.
struct TabellenIndex {
  std::size_t n = 0;
  std::string letzter;  // read name of the last entry indexed
  std::unordered_map<std::string, std::size_t> gelesen;
  std::unordered_set<std::string> geschrieben;

  void aktuell() {
    const std::size_t m = UTBI_LISTE.size();
    if (m == n && (n == 0 || UTBI_LISTE[n - 1].other_name == letzter)) return;
    gelesen.clear();
    geschrieben.clear();
    n = 0;
    for (; n < m; ++n) aufnehmen(n);
  }
  void aufnehmen(std::size_t i) {
    const VELM_UTBI_LIST& e = UTBI_LISTE[i];
    // emplace keeps the first index when a read name occurs twice, so the earliest definition
    // wins.
    gelesen.emplace(e.other_name, i);
    geschrieben.insert(e.name);
    letzter = e.other_name;
    n = i + 1;
  }
};
TabellenIndex INDEX;

bool name_vergeben(const std::string& name) { return INDEX.geschrieben.count(name) != 0; }

// The instance's record (reference point, scale), read once.
int parse_408(long row, IGES_RECORD* rec) {
  auto* s = igs_recd_as<IGES_SBFG>(rec);
  if (!s) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // The scale is optional in the record, so the default has to stand before parsing starts.
  s->scale = 1.0;
  cee800_best_velm_attr(&s->attr, &z.dirc_entr);
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(408, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl("cee640", 760, 1);
    return -1;
  }
  int flags = 0;
  // Read only to step over the pointer; the definition itself is found through the row's sons in
  // definition_von.
  std::int32_t de = 0;
  const char* pos = hvd200_hole_intg(satz.c_str(), &flags, &de);
  for (double* v : {&s->pnkt.x, &s->pnkt.y, &s->pnkt.z}) {
    pos = pos ? hvd320_hole_dopp(pos, &flags, v) : nullptr;
    if (!pos) {
      if (IGES_TEST_ART > 1) std::printf("-> cee640 : instance (%ld): pointer or position not readable\n", row);
      return -1;
    }
  }
  // The scale is taken only if the record goes on after the position and the value reaches the
  // system tolerance. A 2.5 is used, while 0 or -2 leaves the scale at 1.
  double f = 0.0;
  if (!(flags & HVD_ENDE) && hvd320_hole_dopp(pos, &flags, &f) && f >= ALLG_SYST_EPSL) s->scale = f;
  return 0;
}

IGES_SBFG* definition(long row) { return satz_mit_trmt(row, parse_308); }
IGES_SBFG* instanz(long row) { return satz_mit_trmt(row, parse_408); }

// The son of an instance that must be its definition: the row, or 0 (no
// son: the row 'e'; another type: error 225); both -1 to the caller.
long definition_von(long row) {
  int id = 0, number = 0, sohn = 0;
  const int r = ldv011_hole_next_abhg(static_cast<int>(row), &id, &number, &sohn);
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // Puts the son cursor back to the head of the list, also when no son was found, so that a later
  // walk starts at the first son again.
  z.sohn_posi = z.sohn_list;
  if (r != 0 || !zeile_da(sohn)) {
    if (IGES_TEST_ART > 1) std::printf("-> cee640 : instance (%ld) without definition\n", row);
    ldv701_setz_stat_flag(static_cast<int>(row), 'e');
    return 0;
  }
  if (IGES_ELEM_LIST[sohn].iges_type != 308) {
    const int werte[2] = {IGES_ELEM_LIST[sohn].iges_type, 408};
    mfa126_iges_meld("cee640", 225, 2, 1, 2, werte, 0, nullptr, nullptr, MELD_POSI{408, z.dirc_entr.parm_ptr, 0, -1});
    return 0;
  }
  return sohn;
}

// M := a ∘ M.
void vorn(IGES_TRMT* m, const MATRIX* a) {
  // The product is written into m while m is also an operand, so the old values must be copied
  // first.
  MATRIX alt;
  alt.copy(m);
  m->MATRIX::multi(a, &alt);
}

}  // namespace

std::string cee871_datei_name(const std::string& name) {
  std::string s = name;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Characters are tested as single bytes, so a letter stored in two bytes becomes two
    // underscores.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool gut = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
    // The look back goes to the unchanged name, not to the result. Thus "a...b" becomes "a.__b",
    // because both later dots follow a dot in the input, and ".x" becomes "_x".
    if (!gut || (c == '.' && (i == 0 || name[i - 1] == '.'))) s[i] = '_';
  }
  return s;
}

int cee870_utbi_vorh_ezgt(long row, IGES_SBFG* record) {
  TrcScope trc("cee870");
  INDEX.aktuell();
  // The search uses the name as read, since the written name may have been altered for an earlier
  // definition.
  if (const auto it = INDEX.gelesen.find(record->other_name); it != INDEX.gelesen.end()) {
    VELM_UTBI_LIST& e = UTBI_LISTE[it->second];
    ++e.use_count;
    // Another row already holds this name. When instances are dissolved this is a plain message,
    // because cee681 still builds the elements of its own row; when they are placed it is an
    // error, because the earlier definition's symbol stands in for this one.
    if (e.row != row) {
      mfa130_setz_parm(static_cast<int>(row), 0);
      if (IGES_UBIS_ART == 2)
        meld_mit_text("cee870", 891, 1, 0, record->other_name);
      else
        meld_mit_text("cee870", 897, 1, 1, record->other_name);
    }
    // A failed first definition makes its later uses fail too, as there is no usable symbol to
    // load.
    const int r = zeile_da(e.row) && IGES_ELEM_LIST[e.row].status == 'e' ? -1 : -10;
    record->name = e.name;
    if (IGES_TEST_ART > 1) std::printf("-> cee870 : last Definition of Subfigure '%s' used\n", e.name.c_str());
    return r;
  }
  // A new name: a safe file name that no other definition writes.
  std::string kopie = cee871_datei_name(record->name);
  if (name_vergeben(kopie)) {
    const std::string zahl = std::to_string(row);
    // The row number makes the name distinct, and the front is cut so that both fit into 8
    // characters: "BAUTEIL" in row 1234 becomes "BAUT1234". With 8 or more digits nothing but the
    // number remains.
    const std::size_t laenge = zahl.size() < 8 ? 8 - zahl.size() : 0;
    if (kopie.size() > laenge) kopie.resize(laenge);
    kopie += zahl;
    // Suffixes accumulate: if "BAUT1234" is taken too, "BAUT1234_2" is tried, then "BAUT1234_2_3".
    for (int k = 2; name_vergeben(kopie); ++k) kopie += "_" + std::to_string(k);
  }
  if (kopie != record->name) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    meld_mit_text("cee870", 893, 2, 2, record->name);
    meld_mit_text("cee870", 894, 2, 0, kopie);
    if (IGES_TEST_ART > 1)
      std::printf("-> cee870 : New Subfigurename '%s' extracted from '%s'\n", kopie.c_str(), record->name.c_str());
    record->name = kopie;
  }
  try {
    VELM_UTBI_LIST e;
    e.init();
    e.use_count = 1;
    e.row = static_cast<std::int32_t>(row);
    e.other_name = record->other_name;
    e.name = record->name;
    // The entry is made before any nested definition is walked, so a definition reached again
    // below itself meets its own entry instead of being written once more. The index is extended
    // right after the table so that the two stay in step.
    UTBI_LISTE.push_back(std::move(e));
    UTBI_ANZ = static_cast<int>(UTBI_LISTE.size());
    INDEX.aufnehmen(UTBI_LISTE.size() - 1);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee870", 370, 2);
    UTBI_LISTE.clear();
    UTBI_ANZ = 0;
    return -1;
  }
  // A symbol file that can already be read is used in place of a new one, but only in mode 0. The
  // definitions below it are still walked, and the row is marked 'o' because nothing is written
  // for it.
  if (IGES_UBIS_ART == 0 && lesbar(symbol_datei(record->name))) {
    meld_mit_text("cee870", 892, 2, 0, record->other_name);
    cee180_ezge_sohn_utbi(row);
    ldv251_setz_done(static_cast<int>(row), 'o');
    return -10;
  }
  return 0;
}

int cee680_hole_plus_symb(long row, IGES_SBFG* dest, IGES_TRMT** /*out*/) {
  TrcScope trc("cee680");
  IGES_SBFG* def = definition(row);
  if (!def) return -1;
  dest->name = def->name;
  dest->other_name = def->other_name;
  std::unique_ptr<IGES_TRMT> t;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // An identity is passed on as a null pointer; otherwise the children get a copy and the row
  // keeps its own.
  if (z.trmt && !z.trmt->ident) {
    t = std::make_unique<IGES_TRMT>();
    t->MATRIX::copy(z.trmt.get());
  }
  const int r = cee870_utbi_vorh_ezgt(row, dest);
  if (r != 0) {
    ldv251_setz_done(static_cast<int>(row), 'o');
    return r;
  }
  // cee185 sets this count to zero when it has finished, so a definition that first turns up later
  // is refused here. Its table entry exists by then.
  if (UBBL_ANZL == 0) {
    meld_mit_text("cee680", 895, 2, 2, dest->other_name);
    return -1;
  }
  // Nested definitions come first, so that their model files are not opened inside this one.
  cee180_ezge_sohn_utbi(row);
  if (IGES_TEST_ART > 1) std::printf("-> cee680 : Begin of Subfigure '%s' (%ld)\n", dest->name.c_str(), row);
  if (ses600_anfg_grup(row, dest->name.c_str()) != 0) return -1;
  // The son count gives the room for the children; 10 is the fallback when the row has none
  // recorded.
  const std::size_t platz = static_cast<std::size_t>(z.sohn_anzl > 0 ? z.sohn_anzl : 10);
  std::vector<ELEM_SOEHNE> kinder;
  ElemIds ids;
  try {
    kinder.resize(platz);
    ids = ElemIds(static_cast<long>(platz));
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee680", 370, 2);
    ses620_ende_grup(dest->name.c_str());
    return -1;
  }
  long anzl = 0;
  int result = 0;
  // The order matters: elements are created only after a successful fetch that found something. An
  // empty definition, or one whose children yield no element numbers, counts as failed just like
  // an error.
  if (cee150_hole_sohn_elem(row, nullptr, t.get(), nullptr, 0, kinder, anzl) != 0 || anzl == 0 ||
      cee160_ezge_sohn_elem(row, nullptr, t.get(), kinder, anzl, &ids) != 0 || ids.count() == 0) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa110_meld_warn("cee680", 231, 1);
    result = -1;
  }
  // The model file is ended also when the definition failed: what follows
  // belongs to the drawing.
  ses620_ende_grup(dest->name.c_str());
  // The elements belong to the model file; nothing in the drawing refers
  // to them.
  for (long i = 0; i < anzl; ++i) {
    const long k = kinder[static_cast<std::size_t>(i)].index;
    if (!zeile_da(k)) continue;
    IGES_ELEM_LIST[k].velm_anzl = 0;
    IGES_ELEM_LIST[k].velm_numm_feld.reset();
  }
  if (IGES_TEST_ART > 1)
    std::printf("-> cee680 : End   of Subfigure '%s' (%ld), %ld elements\n", dest->name.c_str(), row, ids.count());
  return result;
}

long cee180_ezge_sohn_utbi(long row) {
  TrcScope trc("cee180");
  int zero = 0, number = 0, found = 0;
  while (ldv012_hole_next_utbi(static_cast<int>(row), &zero, &number, &found) == 0) {
    if (!zeile_da(found)) continue;
    IGES_LIST& z = IGES_ELEM_LIST[found];
    if (z.iges_type == 408) {
      if (IGES_TEST_ART >= 2) std::printf("cee180 : 408 darf nicht vorkommen !\n");
    } else if (z.iges_type != 308) {
      ldv701_setz_stat_flag(found, 'd');
      continue;
    }
    // Below the PLUS level the first definition ends the walk with a warning, and the rest are not
    // visited.
    if (!plus()) {
      cee_level_warnung(found);
      return -1;
    }
    int r = 0;
    const auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
    // In DXF mode definitions with bit 1 or 4 set are not written as symbols; -99 turns into
    // status 'i' below.
    if ((SYST_MODE & MODE_DXF) && s && (s->depth & (1 | 4))) {
      r = -99;
    } else {
      IGES_SBFG dest;
      r = cee680_hole_plus_symb(found, &dest, nullptr);
    }
    // A result of -10 needs no branch, because cee680 has already marked the row 'o'.
    if (r == -99)
      ldv701_setz_stat_flag(found, 'i');
    else if (r == -1)
      ldv701_setz_stat_flag(found, 'e');
    else if (r == 0)
      ldv701_setz_stat_flag(found, 'd');
  }
  // Also returned when single definitions failed; that shows only in the status of their rows.
  return 0;
}

void cee185_alle_utbi() {
  TrcScope trc("cee185");
  if (IGES_UBIS_ART == 2 || !plus() || UBBL_ANZL == 0) return;
  for (long r = 1; r <= KNOT_ANZL; ++r) {
    const IGES_LIST& z = IGES_ELEM_LIST[r];
    // Only rows still in status 'w' are taken, so definitions already written as children of an
    // earlier one are passed over.
    if (z.iges_type != 308 || z.status != 'w' || ldv001_ncht_abhg_elem(static_cast<int>(r), 308) == 0) continue;
    if ((SYST_MODE & MODE_DXF)) {
      const auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
      if (s && (s->depth & (1 | 4))) continue;
    }
    IGES_SBFG dest;
    const int e = cee680_hole_plus_symb(r, &dest, nullptr);
    if (e == 0) ldv251_setz_done(static_cast<int>(r), 'd');
    if (e == -1) ldv251_setz_done(static_cast<int>(r), 'e');
  }
  // From now on cee680 refuses new definitions, and a second call of this function returns at
  // once.
  UBBL_ANZL = 0;
  ses621_ende_grup_all();
}

int cee640_hole_plus_utbi(long row, IGES_SBFG* dest, IGES_TRMT** out) {
  TrcScope trc("cee640");
  IGES_SBFG* s = instanz(row);
  if (!s) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // The caller receives its own copy of the instance's transformation and must free it, also when
  // the definition fails further down.
  if (out && z.trmt) {
    *out = new (std::nothrow) IGES_TRMT();
    if (!*out) {
      mfa100_meld_fehl("cee640", 370, 2);
      return -1;
    }
    (*out)->MATRIX::copy(z.trmt.get());
  }
  // Copies position and scale from the instance; cee680 then puts the definition's names over
  // those in dest.
  dest->copy(s);
  const long def = definition_von(row);
  if (!def) {
    if (out) {
      // The caller must pass in a null or owned pointer, since without a transformation nothing
      // has been stored in it before this delete.
      delete *out;
      *out = nullptr;
    }
    return -1;
  }
  int r = cee680_hole_plus_symb(def, dest, out);
  if (r == 0) {
    // An existing symbol (-10) is as good as a new one for placing, so it becomes 0; the
    // definition's status still tells the two apart.
    ldv251_setz_done(static_cast<int>(def), 'd');
  } else if (r == -10) {
    ldv251_setz_done(static_cast<int>(def), 'o');
    r = 0;
  } else {
    ldv251_setz_done(static_cast<int>(def), 'e');
    r = -1;
  }
  return r;
}

int cee641_hole_plus_utbi(long row, IGES_SBFG* dest, IGES_TRMT* outer, IGES_TRMT* parent_trmt, ELEM_SOEHNE* entry) {
  TrcScope trc("cee641");
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.ersz_type = 402;
  z.ersz_form = 7;
  IGES_SBFG* s = instanz(row);
  if (!s) return -1;
  auto c = std::unique_ptr<IGES_TRMT>(new (std::nothrow) IGES_TRMT());
  auto b = std::unique_ptr<IGES_TRMT>(new (std::nothrow) IGES_TRMT());
  if (!c || !b) {
    mfa100_meld_fehl("cee641", 370, 2);
    return -1;
  }
  c->ident = 1;
  dest->copy(s);
  if (z.trmt) c->MATRIX::copy(z.trmt.get());
  // Text sizes in nested dissolved instances scale by all their factors.
  const double gemerkt = UBIS_AUFL > 0 ? AUFL_FAKT : 1.0;
  // With an outer factor of 2 and an inner scale of 0.5 the texts inside use 1.0, and the outer 2
  // is put back afterwards. The outermost instance starts from its own scale alone.
  AUFL_FAKT = UBIS_AUFL > 0 ? AUFL_FAKT * dest->scale : dest->scale;
  // There must be no return between this line and the restore at the end, or the depth and factor
  // would stay raised for later instances.
  ++UBIS_AUFL;
  if (TOOLKIT_MODE)
    dest->inst.ezge_trmt(b.get());
  else
    egr381_VEC_ezg_mtr(&dest->pnkt, dest->rotation, dest->scale, dest->int1, b.get());
  {
    MATRIX alt;
    alt.copy(c.get());
    c->MATRIX::multi(b.get(), &alt);
  }
  // cee681 takes a null pointer as "no transformation" and saves the multiplication.
  if (c->ident) c.reset();
  if (IGES_TEST_ART > 1) {
    std::printf("-> cee641 : Begin of Singular Subfigure (%ld), Depth = %d\n", row, GROUP_DEPTH);
    std::printf("            Reference-point : (x) %f, (y) %f, (z) %f\n", dest->pnkt.x, dest->pnkt.y, dest->pnkt.z);
    std::printf("            Scale factor    : (f) %f\n            Angle           : (w) %f\n", dest->scale,
                dest->rotation);
  }
  int result = -1;
  if (const long def = definition_von(row)) {
    result = cee681_hole_plus_symb(def, dest, outer, parent_trmt, c.get(), entry);
    ldv251_setz_done(static_cast<int>(def), result == 0 ? 'c' : 'e');
    // -88 tells the caller that the elements exist already and their numbers are in the entry, so
    // there is no symbol left to place.
    result = result == 0 ? -88 : -1;
  }
  if (IGES_TEST_ART > 1) std::printf("-> cee641 : End   of Singular Subfigure (%ld), Depth = %d\n", row, GROUP_DEPTH);
  if (UBIS_AUFL > 0) --UBIS_AUFL;
  AUFL_FAKT = gemerkt;
  return result;
}

int cee681_hole_plus_symb(long row, IGES_SBFG* instance_rec, IGES_TRMT* outer, IGES_TRMT* parent_trmt,
                          IGES_TRMT* instance, ELEM_SOEHNE* entry) {
  TrcScope trc("cee681");
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.ersz_type = 402;
  IGES_SBFG* def = definition(row);
  if (!def) return -1;
  // A definition that contains an instance of itself comes from a broken
  // file: the inner instance is reported and not dissolved again.
  auto& in_arbeit = CEE_STATE.im_aufbau;
  if (std::find(in_arbeit.begin(), in_arbeit.end(), row) != in_arbeit.end()) {
    mfa130_setz_parm(static_cast<int>(row), 0);
    mfa110_meld_warn("cee681", 7400, 1);
    return -1;
  }
  in_arbeit.push_back(row);
  // Takes the row off the stack on every way out. It has to follow the push directly, because the
  // early return above must not pop anything.
  struct Ende {
    ~Ende() { CEE_STATE.im_aufbau.pop_back(); }
  } ende;
  std::vector<ELEM_SOEHNE> kinder;
  try {
    // Attribute notes and sons share this array: 4 sons and 2 attribute definitions give 6 places.
    // The notes are stored by index without a further check, so the attribute count must be
    // included.
    kinder.resize(static_cast<std::size_t>(z.sohn_anzl + def->attr_list.count > 0 ? z.sohn_anzl + def->attr_list.count
                                                                                   : 10));
    entry->numm.reserve(entry->numm.size() + kinder.size());
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("cee681", 370, 2);
    return -1;
  }
  instance_rec->name = def->name;
  instance_rec->other_name = def->other_name;

  // M: the definition's transformation less its base point, after the
  // instance's and the parent's.
  const VEKTOR basis = def->inst.base;
  const bool verschoben = basis.eucl_norm() > ALLG_SYST_EPSL;
  auto m = std::make_unique<IGES_TRMT>();
  if (z.trmt) {
    m->MATRIX::copy(z.trmt.get());
    if (verschoben) {
      // An identity may be marked by its flag alone, so its diagonal and translation are written
      // out before the base point is subtracted. A base of (10, 5, 0) then gives a translation of
      // (-10, -5, 0).
      if (m->ident) m->ident = 0, m->r11 = m->r22 = m->r33 = 1.0, m->t1 = m->t2 = m->t3 = 0.0;
      m->t1 -= basis.x, m->t2 -= basis.y, m->t3 -= basis.z;
    }
  } else if (verschoben) {
    m->r11 = m->r22 = m->r33 = 1.0;
    m->t1 = -basis.x, m->t2 = -basis.y, m->t3 = -basis.z;
  } else {
    m->ident = 1;
  }
  // The instance has to come before the parent. With base x 10, an instance shift of 100 and a
  // parent shift of 1000, a point at x 12 goes to 2, then 102, then 1102.
  if (instance) vorn(m.get(), instance);
  if (parent_trmt) vorn(m.get(), parent_trmt);
  if (m->ident) m.reset();

  // The definition's elements are made once more for this instance.
  if (!(TOOLKIT_MODE && z.status == 'i' && ldv401_get_vater_of_type(static_cast<int>(row), 444)))
    ldv200_setz_reku_fehl(static_cast<int>(row), 'w');

  long anzl = 0;
  for (const ATTR_DEFN* d = def->attr_list.first.get(); d; d = d->next.get()) {
    // The instance's value, else one the drawing holds outside references.
    const ATTR_DEFN* f = instance_rec->attr_list.lookup(d->tag.c_str());
    if (!f) f = IGES_GLOB_STRC.attr_list.lookup(d->tag.c_str());
    // f stays null when neither the instance nor the drawing has the tag; q then falls back to the
    // definition, so the format fields below can be read without a test.
    const ATTR_DEFN* q = f ? f : d;
    const int neu = ldv125_get_next_free_index();
    // Without a free row the remaining notes are dropped, but the definition's own elements are
    // still made.
    if (neu <= 0) break;
    IGES_LIST& t = IGES_ELEM_LIST[neu];
    t.iges_type = 212;
    t.form = 0;
    auto a = std::make_unique<IGES_TEXT>();
    a->attr.status.subordinate = 1;
    // Position, height and justification come from the definition, the text and width from the
    // value found. Without a value the definition's default text is used.
    a->add_string(f ? f->wert_text.c_str() : d->dflt_text.c_str(), nullptr, d->posi, d->height, d->real3, q->real4,
                  q->width, d->just);
    IGES_STRING& s = a->strings.back();
    s.rahm_dick = q->real2;
    s.Font.copy(&q->font);
    ++s.width_flag;
    // A flagged attribute still gets its note, but marked as blanked.
    if (q->flag != 0) a->attr.status.blank = 1;
    t.elem = std::move(a);
    CEE_STATE.attr_zeilen.push_back(neu);
    // The place is counted only once the note was fetched, so a failed one is overwritten by the
    // next; hence the reset.
    ELEM_SOEHNE& e = kinder[static_cast<std::size_t>(anzl)];
    e.reset();
    e.index = neu;
    e.type = 212;
    FetchArgs fa;
    fa.row = neu;
    fa.entry = &e;
    if (cee441_hole_notiz(fa) == 0) {
      ldv701_setz_stat_flag(neu, 'r');
      ++anzl;
    }
  }
  // The written name (a safe file name) is settled before the group's first
  // line, so that the group opens and closes under the same name.
  const bool known = cee870_utbi_vorh_ezgt(row, instance_rec) != 0;
  ses497_begn_utbi(row, instance_rec->name.c_str());
  int result = -1;
  if (cee150_hole_sohn_elem(row, outer, m.get(), nullptr, 0, kinder, anzl) == 0) {
    // A repeated definition adds its elements to the total again, because they are created anew
    // for this instance.
    if (known) IGES_GESA_ANZ += static_cast<int>(anzl);
    if (anzl > 0) {
      ElemIds ids(static_cast<long>(kinder.size()));
      result = static_cast<int>(cee160_ezge_sohn_elem(row, outer, m.get(), kinder, anzl, &ids));
      // Appended, not assigned, so numbers already in the entry are kept. This happens also when
      // the create pass reports a failure, so elements made before it are not lost to the group.
      entry->numm.insert(entry->numm.end(), ids.ids.begin(), ids.ids.end());
    } else {
      mfa130_setz_parm(static_cast<int>(row), 0);
      mfa110_meld_warn("cee681", 230, 1);
    }
  }
  // Reached after a failed fetch as well, so that the opened group is closed in each case.
  ses498_ende_utbi(row, instance_rec->name.c_str());
  if (IGES_TEST_ART > 1)
    std::printf("-> cee681 : End   of Subfigure '%s' (%ld) -> converted to Group\n", instance_rec->name.c_str(),
                static_cast<long>(entry->numm.size()));
  return result;
}

void cee682_attr_zeilen_fertig() {
  for (long r : CEE_STATE.attr_zeilen)
    if (zeile_da(r)) ldv701_setz_stat_flag(static_cast<int>(r), 'd');
}

int cee683_fetch_308(FetchArgs& a) {
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  if (SYST_MODE & MODE_DXF) {
    const auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
    if (s && (s->depth & (1 | 4))) return -99;
  }
  // When instances are dissolved the definition is not written by itself; its elements appear
  // through its instances.
  if (IGES_UBIS_ART == 2) {
    ldv251_setz_done(static_cast<int>(a.row), 'i');
    return -99;
  }
  IGES_SBFG dest;
  const int r = cee680_hole_plus_symb(a.row, &dest, nullptr);
  if (r == 0) ldv251_setz_done(static_cast<int>(a.row), 'd');
  if (r == -1) ldv251_setz_done(static_cast<int>(a.row), 'e');
  // The row's status is already final, including the 'o' that cee680 sets for a reused symbol.
  return STATUS_BLEIBT;
}

int cee684_fetch_408(FetchArgs& a) {
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  const int ubis = IGES_UBIS_ART;
  // The mode may be switched for this one instance below. The destructor restores it on each
  // return, while nested instances fetched in between still see the switched mode.
  struct Zurueck {
    int wert;
    ~Zurueck() { IGES_UBIS_ART = wert; }
  } zurueck{ubis};
  if ((SYST_MODE & MODE_DXF) && !TOOLKIT_MODE) {
    const auto* s = igs_recd_as<IGES_SBFG>(z.elem.get());
    const int flags = s ? s->depth : 0;
    // Bit 1 wins over bit 4: a depth of 5 is dissolved, and a depth of 4 is rejected.
    if (flags & 1)
      IGES_UBIS_ART = 2;
    else if (flags & 4)
      return -1;
  }
  const bool aufloesen = IGES_UBIS_ART == 2;
  if (aufloesen && a.parent == 0 && SBFG_MERK_POSI < KNOT_ANZL) return -10;
  auto dest = std::make_unique<IGES_SBFG>();
  int r;
  if (aufloesen) {
    r = cee641_hole_plus_utbi(a.row, dest.get(), a.outer, a.parent_trmt, a.entry);
  } else {
    IGES_TRMT* t = nullptr;
    r = cee640_hole_plus_utbi(a.row, dest.get(), &t);
    // The entry takes over the transformation at once, so it is released even if the result is a
    // failure.
    a.entry->trmt.reset(t);
  }
  // The record is handed over only after a success, and only if the instance has a parent or
  // ldv001 gives a nonzero answer. In the other cases the entry's transformation is dropped again.
  if ((r == 0 || r == -88) && (a.parent > 0 || ldv001_ncht_abhg_elem(static_cast<int>(a.row), 0) != 0)) {
    a.entry->recd = std::move(dest);
    return r;
  }
  a.entry->trmt.reset();
  if (a.parent == 0 && ldv001_ncht_abhg_elem(static_cast<int>(a.row), 0) == 0) return -10;
  return r;
}
