/*
 * Reads the CAD export file as a stream of records, each opened by "@" at the start of a line and
 * followed by parameters marked with "#". The header is read first and fixes the file version, the
 * extents, the list of z values and the file length. A second pass from the start then returns
 * record after record and enters the ids of the known kinds into an index, through which the
 * members of groups, layers and dimensions are found later. Positions are distances from the end
 * of the file, so they mean something only once the header has set the length. All steps share the
 * one stream inp_all and the state in HSE_STATE, so a call that moves the stream affects whoever
 * reads next.
 */
#include "outbound/hse_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_id_index.h"

HSE_LAUF HSE_STATE;

// Brings the reader back to the state before any file was opened; the stream is closed too. The id
// index is not part of this state, and the callers empty it themselves.
void HSE_LAUF::reset() {
  inp_all.schliessen();
  glob_idat_datl = 0;
  glob_idat_vers = 0;
  glob_idat_vers_text.clear();
  glob_idat_syst.clear();
  glob_elli_vers = 0;
  ref_world = VEKTOR();
  z_liste.reset();
  abhg_zustand = 0;
  definitionen.clear();
  // No table has -1 rows, so the next "userref" is forced to collect its definitions anew.
  definitionen_zeilen = -1;
  // This points into the map cleared above and must not outlive its contents.
  abhg_definitionen = nullptr;
  abhg_cursor = 0;
}

namespace {

// Keywords of the records that make rows, with their IGES entity types.
struct KEYW_TYPE {
  const char* keyword;
  int type;
};
// A keyword that is not in this table gets type 0: its record is still returned by hse110, but its
// id does not enter the index.
constexpr KEYW_TYPE KEYW_TABELLE[] = {
    {"line", 110},          {"d_line", 110},
    {"circle", 100},        {"d_circle", 100},
    {"d_fill_arc", 100},    {"d_arc_3p", 100},
    {"point", 116},         {"d_point", 116},
    {"spline", 112},        {"contour", 102},
    {"contour_part", 102},  {"plane_part", 230},
    {"plane", 402},         {"group", 402},
    {"grafic", 402},        {"hatch", 106},
    {"d_multiline", 106},   {"d_polyline", 106},
    {"d_rectangle", 106},   {"d_fill_rectangle", 106},
    {"d_triangle", 106},    {"d_nonfill_triangle", 106},
    {"d_fill_polygon", 106}, {"measure", 444},
    {"measure_distance", 444}, {"dimension_angular", 444},
    {"dimension_diameter", 444}, {"dimension_distance", 444},
    {"dimension_radius", 444}, {"userdef", 308},
    {"userref", 408},       {"user", 408},
    {"layer", 8888},        {"text", 212},
    {"textblock", 212},     {"variable", 212},
    {"d_string_angle", 212}, {"d_string_angle_em", 212},
    {"ellips", 104},        {"d_ellips", 104},
    {"d_arc_ellips", 104},  {"symbol", 210},
};

bool ist_weiss(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An element id: numbers joined by dots.
bool id_form(const std::string& w) {
  // "12.3" is an id, while ".5", "3." and an empty word are not. Words such as "end" fail on their
  // letters.
  if (w.empty() || w.front() == '.' || w.back() == '.') return false;
  for (char c : w)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The symbol name of a "userdef" or "userref" record into the symbol data.
void symbol_name(std::string name, VELM_SYMB_DATN* symb) {
  // The name is a copy because it may be cut to the limit, which must not change the caller's
  // string.
  if (name.empty() || !symb) return;
  hse010_kappe(name, HSE_SYMB_MAX, "hse110");
  symb->name = name;
  symb->name_anzl += 1;
}

// A parameter read and dropped by the scanner; false when the record ended
// (the stream is then back on the "@").
bool drop_param(bool zeile) {
  std::string weg;
  const int r = zeile ? hse151_read_line_param(weg) : hse151_read_param(weg);
  if (r != 0) hse150_zurueck_auf_satz();
  return r == 0;
}

// Header: reads the count-down parameters of a record (n of them) into the
// handler; false (warning 1000 at "@") when the record ends early or a value
// cannot be read.
template <class F>
bool kopf_parameter(int n, F&& handle) {
  // The counter runs down from n to 1, so the handler sees the first parameter under the highest
  // number. With n = 3 the calls come as 3, 2, 1.
  for (int zaehler = n; zaehler > 0; --zaehler) {
    const int r = hse150_get_parc();
    if (r != 0) {
      if (!inp_all.eof()) {
        mfa110_meld_warn("hse100", 1000, 50);
        hse150_zurueck_auf_satz();
      }
      return false;
    }
    if (!handle(zaehler)) return false;
  }
  return true;
}

int kopf_fehler() {
  // The message text is set just for this call and cleared afterwards, so that it does not show up
  // in a later message. The rewind leaves the stream at the start of the file.
  FEHL_MELD_STRC.text = inp_name;
  mfa100_meld_fehl("hse100", 7201, 50);
  FEHL_MELD_STRC.clear();
  inp_all.seek(0);
  return -1;
}

}  // namespace

void hse010_kappe(std::string& text, std::size_t max, const char* modul) {
  // A text of exactly max characters passes without a warning; the warning carries the limit, not
  // the original length.
  if (text.size() <= max) return;
  text.resize(max);
  FEHL_MELD_STRC.zahl = static_cast<int>(max);
  mfa110_meld_warn(modul, 7204, 1);
  FEHL_MELD_STRC.clear();
}

void dosinit_globals_hse_allg() {
  HSE_STATE.reset();
  glob_id_array.leeren();
}

void dosfree_globals_hse_allg() {
  HSE_STATE.reset();
  glob_id_array.leeren();
}

// The next "#", the end of the record ("@", consumed) or of the file. Any
// other line is passed over.
int hse150_get_parc() {
  // Each turn looks at one character and drops the rest of the line unless it is a mark. This also
  // gets rid of what a previous read left on its line, so a "#" in the middle of a line is not
  // taken as a parameter.
  for (;;) {
    const int c = inp_all.get();
    if (c == HSE_STROM::ENDE) {
      inp_all.clear();
      return -1;
    }
    if (c == '#') return 0;
    // The "@" is used up here. A caller that goes on to search for the next record must put it
    // back with hse150_zurueck_auf_satz, or hse160 would run past that record.
    if (c == '@') return -1;
    if (c == '\n') continue;
    inp_all.skip_line();
  }
}

void hse150_zurueck_auf_satz() {
  if (inp_all.eof()) return;
  inp_all.unget();
}

int hse135_get_elem_id(long* posi) {
  const int r = hse150_get_parc();
  // The position is the distance from the end of the file: at offset 400 in a file of 1000 bytes
  // it is 600, and hse161 turns it back with 1000 - 600 = 400.
  if (r == 0) *posi = glob_idat_datl - inp_all.tell();
  return r;
}

int hse151_read_line_param(std::string& text) {
  text.clear();
  const int r = hse150_get_parc();
  if (r != 0) return r;
  inp_all.zeile(text);
  hse010_kappe(text, HSE_ZEILE_MAX, "hse151");
  return 0;
}

int hse151_read_param(std::string& word) {
  word.clear();
  const int r = hse150_get_parc();
  if (r != 0) return r;
  // A parameter without a readable word is not an error: the error state is cleared and the result
  // stays 0, so -1 means just that the record or the file has ended.
  if (!inp_all.wort(word)) inp_all.clear();
  hse010_kappe(word, HSE_WORT_MAX, "hse151");
  return 0;
}

namespace {
// A number parameter: 0; -1 at the end of the record (value unchanged) or
// for an unreadable number (value 0, error state cleared).
template <class T>
int zahl_param(T* value) {
  if (hse150_get_parc() != 0) return -1;
  if (!inp_all.zahl(*value)) {
    *value = 0;
    inp_all.clear();
    return -1;
  }
  return 0;
}
}  // namespace

int hse151_read_long_param(long* value) { return zahl_param(value); }
int hse151_read_double_param(double* value) { return zahl_param(value); }
int hse151_read_int_param(int* value) {
  // The old value is loaded first, so that a missing parameter leaves the caller's number as it
  // was.
  long v = *value;
  const int r = zahl_param(&v);
  *value = static_cast<int>(v);
  return r;
}

int hse151_read_point_param(PUNKT* point) {
  if (hse150_get_parc() != 0) return -1;
  std::string zeile;
  inp_all.zeile(zeile);
  double x = 0.0, y = 0.0;
  int n = 0;
  const char* p = zeile.c_str();
  char* e = nullptr;
  // "12.5 7" gives (12.5, 7) and 0; "12.5" alone gives (12.5, 0) and -1. strtod also accepts words
  // like "nan" and "inf", which is why each value is tested and replaced by 0 when it is not
  // finite. Without a parameter the point is not touched.
  x = std::strtod(p, &e);
  if (e != p) {
    ++n;
    p = e;
    y = std::strtod(p, &e);
    if (e != p) ++n;
  }
  if (n < 1 || !std::isfinite(x)) x = 0.0;
  if (n < 2 || !std::isfinite(y)) y = 0.0;
  *point = PUNKT(x, y, 0.0);
  return n == 2 ? 0 : -1;
}

int hse152_read_color_number(int* number, std::string* name) {
  const int r = hse150_get_parc();
  if (r != 0) return r;
  std::string zeile;
  inp_all.zeile(zeile);
  hse010_kappe(zeile, HSE_FARB_ZEILE_MAX, "hse152");
  char* e = nullptr;
  const long n = std::strtol(zeile.c_str(), &e, 10);
  // A line without a number leaves number and name unchanged and still answers 0.
  if (e == zeile.c_str()) return 0;
  *number = static_cast<int>(n);
  // The name is the first word after the number and is taken only when the line holds a blank: "5
  // red" gives 5 and "red", while "5" leaves the caller's name as it is.
  if (zeile.size() > 1 && zeile.find(' ') != std::string::npos && name) {
    const char* p = e;
    while (*p && ist_weiss(static_cast<unsigned char>(*p))) ++p;
    const char* q = p;
    while (*q && !ist_weiss(static_cast<unsigned char>(*q))) ++q;
    if (q > p) name->assign(p, q);
  }
  return 0;
}

int hse152_read_color(COL_TAB* colour) {
  const int r = hse150_get_parc();
  if (r != 0) return r;
  return hse153_read_color_param(colour);
}

// Four integers and a word on one line.
int hse153_read_color_param(COL_TAB* colour) {
  long v[4] = {0, 0, 0, 0};
  int gelesen = 0;
  for (; gelesen < 4; ++gelesen)
    if (!inp_all.zahl(v[gelesen])) break;
  // The colour is filled before the count of values is checked, so the caller's structure is
  // overwritten even when the result is -1. The values are narrowed to 16 bits.
  colour->numm = static_cast<std::int16_t>(v[0]);
  colour->red = static_cast<std::int16_t>(v[1]);
  colour->green = static_cast<std::int16_t>(v[2]);
  colour->blue = static_cast<std::int16_t>(v[3]);
  colour->name.clear();
  if (gelesen < 4) {
    inp_all.clear();
    return -1;
  }
  // The name stands on the same line, when at all.
  std::string rest;
  inp_all.zeile(rest);
  // Just the first word of the rest is the name; a line that ends after the fourth number gives an
  // empty name and no error.
  std::size_t a = rest.find_first_not_of(" \t\r");
  if (a != std::string::npos) {
    std::size_t e = rest.find_first_of(" \t\r", a);
    colour->name = rest.substr(a, e == std::string::npos ? std::string::npos : e - a);
    hse010_kappe(colour->name, HSE_FARB_NAME_MAX, "hse153");
  }
  inp_all.clear();
  return 0;
}

int hse154_read_line(std::string& text, long length) {
  const int r = hse150_get_parc();
  if (r != 0) return r;
  if (hse155_getline(text, length) == 0) {
    inp_all.clear();
    return -1;
  }
  return 0;
}

int hse155_getline(std::string& text, long length) {
  text.clear();
  // The length includes one place for an end mark, so length 11 asks for 10 characters. With the
  // lines "abc" and "defghi" the first uses 4 bytes including its line end, which is below 10, so
  // the second is read too and the text becomes "abc", a line break and "defghi", exactly 10
  // characters.
  const long soll = length - 1;
  long verbraucht = 0;
  std::string zeile;
  // Only a text of a known length below 4096 goes on over further lines.
  for (bool erste = true; erste || (length < 4096 && verbraucht < soll); erste = false) {
    // A text never runs into the next record.
    if (!erste && !inp_all.eof() && inp_all.get() == '@') {
      // The "@" goes back, because the search for the next record has to find it.
      inp_all.unget();
      break;
    }
    // The character was read just to look for "@" and belongs to the line that is read next.
    if (!erste && !inp_all.eof()) inp_all.unget();
    const long vorher = inp_all.tell();
    if (!inp_all.zeile(zeile)) return 0;
    if (!erste) text += '\n';
    text += zeile;
    const long n = inp_all.tell() - vorher;
    // At least 1 is counted for a line, so the loop comes to an end even if the position did not
    // move.
    verbraucht += n > 0 ? n : 1;
  }
  if (soll >= 0 && static_cast<long>(text.size()) > soll) text.resize(soll);
  return inp_all.good() ? 1 : 0;
}

int hse140_read_next_velm_sub_type(long* posi, std::string& word) {
  for (;;) {
    // The position is taken before the "#", and the stream returns there once the word is known.
    // This is only a look ahead: the reader chosen by the word finds the same parameter again.
    // "EOE" words are passed over for good, since merk is taken anew on each turn.
    const long merk = inp_all.tell();
    *posi = glob_idat_datl - merk;
    if (hse150_get_parc() != 0 || !inp_all.wort(word)) {
      inp_all.seek(merk);
      return -1;
    }
    if (word != "EOE") {
      inp_all.seek(merk);
      return 0;
    }
  }
}

int hse145_ignore_next_velm_sub_type() {
  std::string w;
  // Drops parameters until "EOE" has been read. At the end of the record the result is -1, and the
  // "@" is then already used up.
  for (;;) {
    if (hse151_read_param(w) != 0) return -1;
    if (w == "EOE") return 0;
  }
}

bool hse160_naechster_satz() {
  for (;;) {
    const int c = inp_all.get();
    if (c == HSE_STROM::ENDE) return false;
    if (c == '@') return true;
    if (c == '\n') continue;
    inp_all.skip_line();
  }
}

// Expects the stream directly behind the "@". A line "circle 12.3" gives the keyword "circle" and
// the id "12.3"; a blank right after the "@" or an empty line is refused, while a missing id just
// stays empty.
bool hse162_lies_satz_zeile(std::string& keyword, std::string& id) {
  keyword.clear();
  id.clear();
  std::string zeile;
  if (!inp_all.zeile(zeile)) return false;
  if (zeile.empty() || ist_weiss(static_cast<unsigned char>(zeile[0]))) return false;
  std::size_t e = zeile.find_first_of(" \t\r");
  keyword = zeile.substr(0, e);
  if (e != std::string::npos) {
    const std::size_t a = zeile.find_first_not_of(" \t\r", e);
    if (a != std::string::npos) {
      e = zeile.find_first_of(" \t\r", a);
      id = zeile.substr(a, e == std::string::npos ? std::string::npos : e - a);
    }
  }
  return true;
}

bool hse161_satz_anfang(long posi, std::string& keyword, std::string& id) {
  keyword.clear();
  id.clear();
  // Turns a distance from the end back into an offset. Position 0 stands for no record, and an
  // offset outside the file is refused before the stream is moved.
  const long offset = glob_idat_datl - posi;
  if (posi == 0 || offset <= 0 || offset > inp_all.laenge()) return false;
  inp_all.seek(offset);
  if (inp_all.tell() < 1) return false;
  return hse162_lies_satz_zeile(keyword, id);
}

int hse100_init_hole_velm_elem() {
  // Reads the header in one pass up to "general", the one record that must be there; records of
  // other kinds before it are passed over. The result is -99 when the file cannot be opened and -1
  // when the header is unusable.
  TrcScope trc("hse100");
  // A new reading: the export file named on the command line.
  HSE_STATE.reset();
  glob_id_array.leeren();
  inp_name = ZIEL_DATEI_NAME;
  if (IGES_TEST_ART > 4)
    std::printf("hse100_init_hole_velm_elem : Oeffne Datei (%s) zum Lesen der CAD-Daten\n", inp_name.c_str());
  if (!inp_all.oeffnen(inp_name)) {
    FEHL_MELD_STRC.text = inp_name;
    mfa100_meld_fehl("hse100", 7202, 50);
    FEHL_MELD_STRC.clear();
    return -99;
  }
  double ext[4] = {0, 0, 0, 0};
  bool general = false;
  std::string keyword;
  while (!general && hse160_naechster_satz()) {
    std::string id;
    if (!hse162_lies_satz_zeile(keyword, id)) continue;
    if (keyword == "fileversion") {
      const bool ok = kopf_parameter(3, [](int zaehler) {
        std::string w;
        if (zaehler == 3) {
          long v = 0;
          if (!inp_all.zahl(v)) return false;
          glob_idat_vers = static_cast<int>(v);
          return true;
        }
        if (!inp_all.wort(w)) return false;
        if (w.size() > 99) w.resize(99);
        if (zaehler == 2) {
          HSE_STATE.glob_idat_vers_text = w;
        } else {
          HSE_STATE.glob_idat_syst = w;
          if (w.rfind("Tarquel", 0) == 0) IGES_SPEZ_ART = 4;
        }
        return true;
      });
      if (!ok) return kopf_fehler();
    } else if (keyword == "elemversion") {
      const bool ok = kopf_parameter(1, [](int) {
        std::string w;
        if (!inp_all.wort(w)) return false;
        // Versions of other elements are accepted and ignored; only a word beginning with "ellips"
        // is followed by a number that matters here.
        if (w.rfind("ellips", 0) != 0) return true;
        long v = 0;
        if (!inp_all.zahl(v)) return false;
        glob_elli_vers = v;
        return true;
      });
      if (!ok) return kopf_fehler();
    } else if (keyword == "general") {
      long n = 0;
      const bool ok = kopf_parameter(5, [&](int zaehler) {
        // The counter runs 5, 4, 3, 2 for the extents, which fill ext[0] to ext[3] as min x, min
        // y, max x and max y, and the last parameter is the number of z values.
        if (zaehler == 1) return inp_all.zahl(n);
        return inp_all.zahl(ext[5 - zaehler]);
      });
      if (!ok) return kopf_fehler();
      HSE_STATE.z_liste = std::make_unique<z_array>(n > 0 ? static_cast<int>(n) : 0, ALLG_SYST_EPSL);
      if (n <= 0) mfa110_meld_warn("hse100", 1020, 50);
      // The z values: one parameter each; the count is checked against the
      // parameters the record holds.
      for (long i = 0; i < n; ++i) {
        const int r = hse150_get_parc();
        // A list shorter than its count does not stop the reading: the values read so far are
        // kept. The "@" is put back so that a "reference" record behind it is still found.
        if (r != 0) {
          FEHL_MELD_STRC.zahl = static_cast<int>(n);
          if (inp_all.eof()) {
            mfa110_meld_warn("hse100", 1000, 50);
          } else {
            mfa100_meld_fehl("hse100", 1000, 50);
            hse150_zurueck_auf_satz();
          }
          FEHL_MELD_STRC.clear();
          break;
        }
        double z = 0.0;
        // Unlike a missing value, an unreadable one makes the whole header fail.
        if (!inp_all.zahl(z)) return kopf_fehler();
        HSE_STATE.z_liste->append(z);
      }
      // The count is checked against the values the record holds.
      HSE_STATE.z_liste->auf_gelesene();
      general = true;
    }
  }
  if (!general) return kopf_fehler();

  IGES_GLOB& g = IGES_GLOB_STRC;
  g.ext_min_x = ext[0];
  g.ext_min_y = ext[1];
  g.ext_max_x = ext[2];
  g.ext_max_y = ext[3];
  if (IGES_TEST_ART > 4)
    std::printf("hse100_init_hole_velm_elem : Extremwerte : %f %f %f %f\n", ext[2], ext[0], ext[3], ext[1]);
  double m = 0.0;
  // The largest absolute value of the four extents: -200, 0, 150 and 90 give 200.
  for (double v : ext) m = std::fmax(m, std::fabs(v));
  g.max_coord = m;
  if (IGES_TEST_ART > 4) std::printf("hse100_init_hole_velm_elem : maxm_koor = %f\n", m);

  // "reference" counts only directly after "general".
  std::string id;
  // A record of another kind is used up by this test, which does no harm because the stream is set
  // back to the start below. The reference point then keeps the value from the reset.
  if (hse160_naechster_satz() && hse162_lies_satz_zeile(keyword, id) && keyword == "reference") {
    double xyz[3] = {0, 0, 0};
    const bool ok = kopf_parameter(3, [&](int zaehler) { return inp_all.zahl(xyz[3 - zaehler]); });
    if (!ok) return kopf_fehler();
    HSE_STATE.ref_world = VEKTOR(xyz[0], xyz[1], xyz[2]);
  }
  // Set last, since the positions of all later calls count from this length. The second pass
  // starts at the top and meets the header records again, which get type 0.
  glob_idat_datl = inp_all.laenge();
  inp_all.seek(0);
  return 0;
}

VEKTOR hse101_hole_ref_world() { return HSE_STATE.ref_world; }

int hse111_keyword_type(const std::string& keyword) {
  for (const KEYW_TYPE& k : KEYW_TABELLE)
    if (keyword == k.keyword) return k.type;
  return 0;
}

int hse110_hole_next_velm_elem(int* posi, int* type, VELM_SYMB_DATN* symb) {
  TrcScope trc("hse110");
  if (!inp_all.offen() || !hse160_naechster_satz()) {
    inp_all.clear();
    return -99;
  }
  *posi = static_cast<int>(glob_idat_datl - inp_all.tell());
  // The total is raised by 1/99, so the display does not reach the full value while records are
  // being read: a file of 9900 bytes counts as 10000.
  meld500_status_ausgabe(" ", inp_all.tell(), glob_idat_datl * 100 / 99);
  std::string keyword, id;
  // The result is not checked: a record without a keyword goes on with empty strings, gets type 0
  // and is still returned.
  hse162_lies_satz_zeile(keyword, id);
  hse010_kappe(keyword, HSE_KEYW_MAX, "hse110");
  hse010_kappe(id, HSE_ID_MAX, "hse110");
  *type = hse111_keyword_type(keyword);
  if (keyword == "userdef") {
    // The name is the record's first parameter; a record without one names
    // no symbol, and the record after it stays a record of its own.
    std::string name;
    if (hse151_read_param(name) == 0)
      symbol_name(name, symb);
    else
      hse150_zurueck_auf_satz();
  } else if (keyword == "userref") {
    bool weiter = true;
    // The name is the fifth parameter from version 1 on and the third in version 0. Each && stops
    // at the first missing one, where the "@" has already been put back.
    if (glob_idat_vers != 0) weiter = drop_param(true) && drop_param(false);
    if (weiter) weiter = drop_param(true) && drop_param(true);
    if (weiter) {
      std::string name;
      if (hse151_read_param(name) == 0)
        symbol_name(name, symb);
      else
        hse150_zurueck_auf_satz();
    }
  }
  // The member search in hse131 looks up ids in this index and passes over those it does not find,
  // so the records should have been read here before members are asked for.
  if (*type != 0) glob_id_array.insert(id.c_str(), *posi);
  return 0;
}

namespace {

// The definitions that a "userref" row names by its symbol name, with the
// iteration over them at its start.
void userref_definitionen(int row) {
  HSE_LAUF& h = HSE_STATE;
  h.abhg_definitionen = nullptr;
  h.abhg_cursor = 0;
  if (!ldv010_zeile_gueltig(row)) return;
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  if (!z.symb_datn || z.symb_datn->name.empty()) return;
  // The map from symbol name to definition rows is built once and used again until the table's
  // state or its number of rows changes. This saves a search through the whole table for each
  // "userref".
  if (h.definitionen_stand != LDV_STATE.tabellen_stand || h.definitionen_zeilen != IGES_ELEM_ANZ) {
    h.definitionen.clear();
    for (int r = 1; r <= IGES_ELEM_ANZ && ldv010_zeile_gueltig(r); ++r) {
      const IGES_LIST& d = IGES_ELEM_LIST[r];
      if (d.iges_type == 308 && d.symb_datn) h.definitionen[d.symb_datn->name].push_back(r);
    }
    h.definitionen_stand = LDV_STATE.tabellen_stand;
    h.definitionen_zeilen = IGES_ELEM_ANZ;
  }
  const auto it = h.definitionen.find(z.symb_datn->name);
  if (it != h.definitionen.end()) h.abhg_definitionen = &it->second;
}

}  // namespace

int hse120_init_abhg_elem() {
  // State 0 makes the next call of hse131 seek to its record, so this has to run before the
  // members of each new father are asked for.
  HSE_STATE.abhg_zustand = 0;
  return 0;
}

int hse131_hole_next_abhg_elem(int row, int posi, int* member) {
  TrcScope trc("hse131");
  // The state chooses the source of the members: 1 the ids in the record itself, 2 the sons kept
  // by the id index, 3 the symbol definitions, 4 finished. The result is 0 with a member, 1 when
  // none is left and -2 for a record without members or a bad position.
  int& zustand = HSE_STATE.abhg_zustand;
  if (zustand == 0) {
    std::string keyword, id;
    if (!hse161_satz_anfang(posi, keyword, id)) return -2;
    // Only the parameters that hold member ids are searched: the leading
    // ones and a layer's "deleted" word, colour and name are passed over.
    int skip = glob_idat_vers != 0 ? 2 : 0;
    if (keyword == "group") {
      zustand = 1;
    } else if (keyword == "layer") {
      zustand = 1;
      skip += 3;
    } else if (keyword == "measure" || keyword == "measure_distance" || keyword.rfind("dimension_", 0) == 0) {
      // The status word and the colour come before the member ids.
      zustand = 1;
      skip += 2;
    } else if (keyword == "userref") {
      zustand = 3;
      skip = 0;
      userref_definitionen(row);
    } else if (keyword == "plane" || keyword == "user" || keyword == "userdef" || keyword == "contour_part" ||
               keyword == "contour" || keyword == "plane_part" || keyword == "grafic") {
      glob_id_array.inison(id.c_str(), posi);
      zustand = 2;
      skip = 0;
    } else {
      return -2;
    }
    // From version 1 on a layer passes over 2 + 3 = 5 parameters and a dimension 2 + 2 = 4; in
    // version 0 it is 3 and 2.
    for (; skip > 0; --skip) {
      if (hse150_get_parc() != 0) {
        zustand = 4;
        return -2;
      }
      inp_all.skip_line();
    }
  }
  if (zustand == 1) {
    // In this state the place in the list is the position of the stream itself, so nothing else
    // may move inp_all between two calls.
    for (;;) {
      std::string w;
      const int r = hse150_get_parc();
      if (r != 0) {
        zustand = 4;
        return 1;
      }
      if (!inp_all.wort(w)) {
        inp_all.clear();
        zustand = 4;
        return 1;
      }
      inp_all.skip_line();
      inp_all.clear();
      if (w == "end") {
        zustand = 4;
        return 1;
      }
      if (!id_form(w)) continue;
      // An id that the index does not know gives 0 and is passed over without a message, and the
      // search goes on with the next parameter.
      if (long p = glob_id_array.search(w.c_str())) {
        *member = static_cast<int>(p);
        return 0;
      }
    }
  }
  if (zustand == 2) {
    const long p = glob_id_array.son();
    if (p == 0) return 1;
    *member = static_cast<int>(p);
    return 0;
  }
  if (zustand == 3) {
    // The definitions of the symbol's name, each once: those that already
    // name the row as a father are passed over.
    if (!HSE_STATE.abhg_definitionen) return 1;
    const std::vector<int>& defn = *HSE_STATE.abhg_definitionen;
    // The cursor moves on before the row is tested, so the next call continues behind it and no
    // entry is offered twice.
    while (HSE_STATE.abhg_cursor < defn.size()) {
      IGES_LIST& d = IGES_ELEM_LIST[defn[HSE_STATE.abhg_cursor++]];
      if (d.vatr_von(row)) continue;
      *member = d.velm_numm;
      return 0;
    }
    return 1;
  }
  return 1;
}

int hse211_pruef_elem_id(const char*, int) { return -1; }

std::string hse800_hole_zchn_name(const std::string& name) {
  if (IGES_TEST_ART > 4) std::printf("/* hse800_hole_zchg_name :   '%s';*/\n", name.c_str());
  // The name passed in appears only in the test output; the result is the same for every drawing.
  return "cad_2d";
}

int hse805_hole_bild_elem() { return 0; }
int hse810_hole_extr_datn(double*) { return 0; }
// The resolution is narrowed to float here, so it may differ slightly from the constant when the
// two are compared.
float hse820_hole_ftol_wert() { return static_cast<float>(MINM_RESO_WERT); }
