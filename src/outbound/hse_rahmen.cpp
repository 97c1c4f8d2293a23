/*
 * Turns one record of the export file into graphic attributes and values, either driven by a table
 * of its parameters or step by step through a sequence object. Both ways seek to the record by its
 * position, then go from "#" to "#" on the shared stream inp_all and read what stands behind each.
 * Colours, z values, line forms and widths are translated to their IGES values before they are
 * stored. A failed read ends the record with a warning, and whatever was stored up to then stays
 * in the caller's structures.
 */
#include "outbound/hse_rahmen.h"

#include <cstdio>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/zti_assign.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_reader.h"

int hse191_farbe(const COL_TAB& colour) {
  int iges = 0;
  long row = -1;
  zti521_hole_iges_farb_def(colour, &iges, &row);
  // The row starts as -1 and row 0 is excluded, so only a row from 1 up to the table's capacity
  // gives a negative colour: a row with seq1 = 7 yields -7. Otherwise the assigned colour number
  // is returned.
  if (row >= 1 && row < IGES_ELEM_LIST.kapazitaet()) return -IGES_ELEM_LIST[row].dirc_entr.seq1;
  return iges;
}

int hse192_level(double z, const char* modul) {
  const z_array* za = pglob_z_array();
  const int level = za ? za->get_akt(z) : -1;
  if (level >= 0) return level;
  mfa110_meld_warn(modul, 1010, 1);
  return 0;
}

namespace {

// One parameter of the list; false when its value cannot be read.
bool lies_feld(const char* modul, const HSE_FELD& f, VELM_ATTR& attr, HSE_WERTE& w, int* ueberspringen) {
  HSE_STROM& s = inp_all;
  switch (f.art) {
    case HSE_ART::GELOESCHT: {
      std::string wort;
      if (!s.wort(wort)) return false;
      attr.status.blank = wort == "deleted" ? 1 : 0;
      return true;
    }
    case HSE_ART::FARBE: {
      COL_TAB c;
      if (hse153_read_color_param(&c) != 0) return false;
      attr.farb_numm = hse191_farbe(c);
      return true;
    }
    case HSE_ART::REAL: {
      double v = 0.0;
      if (!s.zahl(v)) return false;
      w.r[f.slot] = v;
      w.gelesen[f.slot] = true;
      return true;
    }
    case HSE_ART::ZWERT: {
      double z = 0.0;
      if (!s.zahl(z)) return false;
      attr.level = hse192_level(z, modul);
      return true;
    }
    case HSE_ART::LINIE_FORM: {
      long v = 0;
      if (!s.zahl(v)) return false;
      attr.line_form = zti220_hole_iges_line_form(static_cast<int>(v));
      return true;
    }
    case HSE_ART::DICKE: {
      double v = 0.0;
      if (!s.zahl(v)) return false;
      attr.line_dick = static_cast<std::int32_t>(zti320_hole_iges_line_dick(v));
      return true;
    }
    case HSE_ART::LONG_WEG: {
      long v = 0;
      return s.zahl(v);
    }
    case HSE_ART::ZEICHEN: {
      if (!s.skip_space()) return false;
      w.zeichen[f.slot] = static_cast<char>(s.get());
      return true;
    }
    case HSE_ART::VOLL_KREIS: {
      std::string wort;
      if (!s.wort(wort)) return false;
      // After "cir" the frame passes over the next four table entries without touching the file.
      // Their slots keep gelesen false, and the entry after them takes the next "#".
      if (wort == "cir") {
        w.voll_kreis = true;
        *ueberspringen = 4;
      }
      return true;
    }
  }
  return false;
}

int abbruch(const char* modul) {
  mfa110_meld_warn(modul, 1000, 1);
  inp_all.clear();
  return -1;
}

}  // namespace

int hse190_lies_satz(const char* modul, long posi, std::span<const HSE_SATZ_ART> arten, VELM_ATTR& attr,
                     HSE_WERTE& w) {
  w = HSE_WERTE{};
  if (!hse161_satz_anfang(posi, w.keyword, w.id)) {
    inp_all.clear();
    return -99;
  }
  if (IGES_TEST_ART > 98)
    std::printf("%s : ID %s Offset %ld Type   %s\n", modul, w.id.c_str(), posi, w.keyword.c_str());
  // The search has no break, so of two rows with the same keyword the later one counts.
  for (const HSE_SATZ_ART& a : arten)
    if (w.keyword == a.keyword) w.art = &a;
  if (!w.art) return -99;

  // Two leading parameters (layer name, a dropped word) from file version 1 on.
  const int vorne = glob_idat_vers != 0 ? 2 : 0;
  // With version 1 and six table entries n is 8: i = 0 and 1 are the leading parameters and i = 2
  // takes felder[0]. In version 0 felder[0] is already read at i = 0.
  const int n = vorne + static_cast<int>(w.art->felder.size());
  int ueberspringen = 0;
  for (int i = 0; i < n; ++i) {
    if (ueberspringen > 0) {
      --ueberspringen;
      continue;
    }
    if (hse150_get_parc() != 0) return abbruch(modul);
    bool ok = true;
    if (i == 0 && vorne) {
      std::string text;
      ok = inp_all.zeile(text);
      hse010_kappe(text, HSE_ZEILE_MAX, modul);
      attr.LayerName = text;
    } else if (i == 1 && vorne) {
      std::string weg;
      ok = inp_all.wort(weg);
    } else {
      ok = lies_feld(modul, w.art->felder[i - vorne], attr, w, &ueberspringen);
    }
    if (!ok) return abbruch(modul);
  }
  inp_all.clear();
  return 0;
}

// Counts each "#" up to an "@" at the start of a line, including one inside a text, so the result
// is an upper limit for the parameters left. The stream goes back to where it was, because the
// caller still has to read them.
long hse193_rest_parameter() {
  HSE_STROM& s = inp_all;
  const long merk = s.tell();
  long n = 0;
  bool zeilen_anfang = true;
  for (;;) {
    const int c = s.get();
    if (c == HSE_STROM::ENDE) break;
    if (c == '@' && zeilen_anfang) break;
    if (c == '#') ++n;
    zeilen_anfang = c == '\n';
  }
  s.seek(merk);
  return n;
}

// The result is false in every case, so a read can be chained as "read || fehler()" and stops at
// the first failure.
bool HSE_FOLGE::fehler() {
  mfa110_meld_warn(modul_, 1000, 1);
  inp_all.clear();
  return false;
}

bool HSE_FOLGE::parameter() { return hse150_get_parc() == 0 || fehler(); }

bool HSE_FOLGE::anfang(long posi, HSE_WERTE& w) {
  w = HSE_WERTE{};
  if (!hse161_satz_anfang(posi, w.keyword, w.id)) {
    inp_all.clear();
    return false;
  }
  if (IGES_TEST_ART > 98)
    std::printf("%s : ID %s Offset %ld Type   %s\n", modul_, w.id.c_str(), posi, w.keyword.c_str());
  return true;
}

bool HSE_FOLGE::vorne(VELM_ATTR& attr) {
  if (glob_idat_vers == 0) return true;
  if (!parameter()) return false;
  std::string text;
  inp_all.zeile(text);
  hse010_kappe(text, HSE_ZEILE_MAX, modul_);
  attr.LayerName = text;
  // The layer name is already stored, so its buffer can take the word that is dropped.
  return wort(text);
}

// When parameter() fails it has given the warning itself, and the && keeps the read and a second
// warning from running.
bool HSE_FOLGE::wort(std::string& out) { return parameter() && (inp_all.wort(out) || fehler()); }
bool HSE_FOLGE::real(double& out) { return parameter() && (inp_all.zahl(out) || fehler()); }
bool HSE_FOLGE::zahl(long& out) { return parameter() && (inp_all.zahl(out) || fehler()); }

bool HSE_FOLGE::zeichen(char& out) {
  if (!parameter()) return false;
  if (!inp_all.skip_space()) return fehler();
  out = static_cast<char>(inp_all.get());
  return true;
}

bool HSE_FOLGE::geloescht(VELM_ATTR& attr) {
  std::string w;
  if (!wort(w)) return false;
  attr.status.blank = w == "deleted" ? 1 : 0;
  return true;
}

bool HSE_FOLGE::farbe(VELM_ATTR& attr) {
  if (!parameter()) return false;
  COL_TAB c;
  if (hse153_read_color_param(&c) != 0) return fehler();
  attr.farb_numm = hse191_farbe(c);
  return true;
}

bool HSE_FOLGE::zwert(VELM_ATTR& attr) {
  double z = 0.0;
  if (!real(z)) return false;
  attr.level = hse192_level(z, modul_);
  return true;
}

bool HSE_FOLGE::linie_form(VELM_ATTR& attr) {
  long v = 0;
  if (!zahl(v)) return false;
  attr.line_form = zti220_hole_iges_line_form(static_cast<int>(v));
  return true;
}

bool HSE_FOLGE::dicke(VELM_ATTR& attr) {
  double v = 0.0;
  if (!real(v)) return false;
  attr.line_dick = static_cast<std::int32_t>(zti320_hole_iges_line_dick(v));
  return true;
}

bool HSE_FOLGE::anzahl(long& n, long je) {
  if (!zahl(n)) return false;
  // Dividing the remaining parameters avoids the overflow that n * je could have with a huge count
  // from the file. With 7 parameters left and je = 2 the limit is 3, so n = 3 passes and n = 4 is
  // refused. A je of 0 skips this test and the division.
  if (n < 0 || (je > 0 && n > hse193_rest_parameter() / je)) {
    FEHL_MELD_STRC.zahl = static_cast<int>(n);
    return fehler();
  }
  return true;
}
