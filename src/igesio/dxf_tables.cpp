/*
 * Reads the HEADER and TABLES sections of a DXF file into one global header record and four global
 * tables. A table row travels from the file through hvd502_read_dxf_entity into the shared buffer
 * DXF_PARAMETER_STRC, and the add function of its table copies it out before the next read clears
 * that buffer. The row then goes into a DXF_TABELLE, which keeps the order of arrival and finds
 * rows by name through a map and a one-entry cache. dxf000_reset_all empties all of this state
 * before a new input.
 */
#include "igesio/dxf_tables.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"

DXF_HEADER DXF_HEADER_STRC;
DXF_TABELLE<DXF_LAYER> DXF_LAYER_TAB;
DXF_TABELLE<DXF_LTYPE> DXF_LTYPE_TAB;
DXF_TABELLE<DXF_DIMSTYLE> DXF_DIMSTYLE_TAB;
DXF_TABELLE<DXF_STYLE> DXF_STYLE_TAB;

namespace {

bool beginnt(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Rows reserved at once for an announced count: a count from the file is
// believed only as far as the file could hold such rows (at least 10 bytes
// per row).
int reserve_grenze(int n) {
  // A file of 1000 bytes allows 1000 / 10 + 16 = 116 rows, so an announced 50000 reserves 116.
  // Only the reservation is bounded; more rows can still be appended.
  long grenze = INPUT_FILE_SIZE > 0 ? INPUT_FILE_SIZE / 10 + 16 : 4096;
  return static_cast<int>(std::min<long>(n, grenze));
}

}  // namespace

// ------------------------------------------------------------ tables

template <class T>
void DXF_TABELLE<T>::neu(int n) {
  zeilen.clear();
  zeilen.reserve(static_cast<std::size_t>(reserve_grenze(n)));
  namen.clear();
  anz = 0;
  gro = n;
  // -2 marks the cache as empty; -1 cannot, because it is a valid cached answer for a name not
  // found.
  cache_index_ = -2;
}

template <class T>
int DXF_TABELLE<T>::anhaengen(T&& row) {
  // Has to come before the move, which takes the name out of row. A second row of the same name
  // redirects the entry to itself; the earlier row stays reachable by index.
  namen[row.name] = anz;
  zeilen.push_back(std::move(row));
  ++anz;
  // A capacity of 10 becomes 22 when the tenth row arrives.
  if (anz >= gro) gro = (gro + 1) * 2;
  // The cached answer may be -1 or an older row of the name just added.
  cache_index_ = -2;
  return anz - 1;
}

template <class T>
int DXF_TABELLE<T>::suche(const std::string& name) const {
  // A miss is cached too, so a repeated unknown name is not hashed again. Though const, the lookup
  // writes the cache.
  if (cache_index_ != -2 && name == cache_name_) return cache_index_;
  auto it = namen.find(name);
  cache_name_ = name;
  cache_index_ = it == namen.end() ? -1 : it->second;
  return cache_index_;
}

template <class T>
int DXF_TABELLE<T>::suche(const char* name) const {
  if (!name) return -1;
  if (cache_index_ != -2 && cache_name_ == name) return cache_index_;
  return suche(std::string(name));
}

template <class T>
void DXF_TABELLE<T>::frei() {
  // Swapping with an empty vector gives the memory back, which clear() would not. The vector
  // object itself stays, as DXF_LAYER_ARRAY and its like are references to it.
  std::vector<T>().swap(zeilen);
  namen.clear();
  anz = gro = 0;
  cache_index_ = -2;
}

template struct DXF_TABELLE<DXF_LAYER>;
template struct DXF_TABELLE<DXF_LTYPE>;
template struct DXF_TABELLE<DXF_DIMSTYLE>;
template struct DXF_TABELLE<DXF_STYLE>;

int dxf100_alloc_layer(int n) {
  TrcScope trc("dxf100");
  DXF_LAYER_TAB.neu(n < 1 ? 10 : n);
  return 0;
}

int dxf110_add_layer() {
  TrcScope trc("dxf110");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  DXF_LAYER l;
  l.name = b.text[1];
  // Keeps the three lowest bits of group 70: 68 (64 + 4) is stored as 4.
  l.flags = b.int7x[0] & 7;
  l.farbe = b.farbe;
  l.ltype = b.text[5];
  DXF_LAYER_TAB.anhaengen(std::move(l));
  return 0;
}

int dxf120_get_layer(const char* name) { return DXF_LAYER_TAB.suche(name); }

void dxf190_free_layer() { DXF_LAYER_TAB.frei(); }

int dxf200_alloc_linetypes(int n) {
  TrcScope trc("dxf200");
  // Only this table refuses a negative count. lies_tabelle then passes over the rows, and the
  // table keeps what it held.
  if (n < 0) {
    mfa100_meld_fehl("dxf200", 370, 2);
    return -1;
  }
  DXF_LTYPE_TAB.neu(n == 0 ? 10 : n);
  return 0;
}

// dash_anzl is the announced count (group 73), dash_gelesen the number of dashes really read. The
// count picks the pattern; only two-element types look at the lengths. Counts other than 0, 2, 4
// and 6 give 0.
int dxf215_line_font(int dash_anzl, const std::vector<double>& dash, int dash_gelesen, double laenge) {
  switch (dash_anzl) {
    case 0:
      return 1;
    case 2: {
      // Without both dash values there is no pattern to tell: solid.
      if (dash_gelesen < 2 || dash.size() < 2) return 1;
      const double d0 = dash[0], d1 = dash[1];
      // Solid if the first dash fills the pattern (0.5 and 0 with length 0.5) or two drawn dashes
      // fill it without a gap (0.25 + 0.5 = 0.75).
      if ((d1 < d0 && laenge - d0 < 0.001) || (d0 > 0 && d1 > 0 && d0 + d1 == laenge)) return 1;
      // With length 0.75, the values 0.5 and -0.25 give 2; in reverse order they give 5.
      return d1 < d0 ? 2 : 5;
    }
    case 4:
      return 3;
    case 6:
      return 4;
    default:
      return 0;
  }
}

int dxf210_add_linetype() {
  TrcScope trc("dxf210");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  DXF_LTYPE t;
  t.name = b.text[1];
  t.beschreibung = b.text[2];
  t.flags = b.int7x[0];
  t.ausricht = b.int7x[2];
  t.dash_anzl = b.int7x[3];
  t.laenge = b.real4x[0];
  // The buffer's dash array can be longer than what the row supplied, so the count of dashes read
  // sets the end.
  t.dash.assign(b.dash.begin(), b.dash.begin() + b.dash_anzl);
  t.line_font = dxf215_line_font(t.dash_anzl, t.dash, b.dash_anzl, t.laenge);
  DXF_LTYPE_TAB.anhaengen(std::move(t));
  return 0;
}

int dxf220_get_ltype(const char* name) { return DXF_LTYPE_TAB.suche(name); }

void dxf290_free_ltype() { DXF_LTYPE_TAB.frei(); }

int dxf300_alloc_dimstyle(int n) {
  TrcScope trc("dxf300");
  DXF_DIMSTYLE_TAB.neu(n < 1 ? 15 : n);
  return 0;
}

int dxf310_add_dimstyle() {
  TrcScope trc("dxf310");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  DXF_DIMSTYLE d;
  d.name = b.text[1];
  d.post = b.text[2];
  d.apost = b.text[3];
  d.blk = b.text[4];
  d.blk1 = b.text[5];
  d.blk2 = b.text[6];
  for (int i = 0; i < 9; ++i) d.d40[i] = b.real4x[i];
  // Shifted by one because group 70 has no slot in the row: i70[0] is group 71, i70[7] group 78.
  for (int i = 0; i < 8; ++i) d.i70[i] = b.int7x[i + 1];
  for (int i = 0; i < 8; ++i) d.d140[i] = b.real14x[i];
  for (int i = 0; i < 9; ++i) d.i170[i] = b.int17x[i];
  DXF_DIMSTYLE_TAB.anhaengen(std::move(d));
  return 0;
}

// An empty or null name means the header's dimension style, so the header has to be read first; -1
// when the header named none or the table lacks it.
int dxf320_get_dimstyle(const char* name) {
  if (name && *name) return DXF_DIMSTYLE_TAB.suche(name);
  if (DXF_HEADER_STRC.dimstyle_name.empty()) return -1;
  return DXF_DIMSTYLE_TAB.suche(DXF_HEADER_STRC.dimstyle_name);
}

void dxf390_free_dimstyle() { DXF_DIMSTYLE_TAB.frei(); }

int dxf400_alloc_style(int n) {
  TrcScope trc("dxf400");
  DXF_STYLE_TAB.neu(n < 1 ? 15 : n);
  return 0;
}

int dxf410_add_style() {
  TrcScope trc("dxf410");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  DXF_STYLE s;
  s.name = b.text[1];
  s.font = b.text[2];
  s.bigfont = b.text[3];
  s.hoehe = b.real4x[0];
  s.breite = b.real4x[1];
  s.schraeg = b.wnkl[0];
  s.letzt = b.real4x[2];
  DXF_STYLE_TAB.anhaengen(std::move(s));
  return 0;
}

int dxf420_get_style(const char* name) {
  if (name && *name) return DXF_STYLE_TAB.suche(name);
  if (DXF_HEADER_STRC.style_name.empty()) return -1;
  return DXF_STYLE_TAB.suche(DXF_HEADER_STRC.style_name);
}

void dxf490_free_style() { DXF_STYLE_TAB.frei(); }

// ------------------------------------------------------------ header

namespace {

enum class Ziel { Version, TextSize, FillMode, SplineType, DimStyle, Str, D40, I70, D140, I170 };

struct HeaderVar {
  std::string_view name;
  int code;
  Ziel ziel;
  int index;  // string 3..7, or the array index
};

// In the header the numeric dimension values come with code 40 or 70, so index names the slot that
// the same value fills in a DIMSTYLE row: $DIMASZ has code 40 here but is group 41 there, hence
// d40[1].
constexpr HeaderVar kHeaderVars[] = {
    {"$ACADVER", 1, Ziel::Version, 0},     {"$TEXTSIZE", 40, Ziel::TextSize, 0},
    {"$FILLMODE", 70, Ziel::FillMode, 0},  {"$SPLINETYPE", 70, Ziel::SplineType, 0},
    {"$DIMSTYLE", 2, Ziel::DimStyle, 0},   {"$DIMPOST", 1, Ziel::Str, 3},
    {"$DIMAPOST", 1, Ziel::Str, 4},        {"$DIMBLK", 1, Ziel::Str, 5},
    {"$DIMBLK1", 1, Ziel::Str, 6},         {"$DIMBLK2", 1, Ziel::Str, 7},
    {"$DIMSCALE", 40, Ziel::D40, 0},       {"$DIMASZ", 40, Ziel::D40, 1},
    {"$DIMEXO", 40, Ziel::D40, 2},         {"$DIMDLI", 40, Ziel::D40, 3},
    {"$DIMEXE", 40, Ziel::D40, 4},         {"$DIMRND", 40, Ziel::D40, 5},
    {"$DIMDLE", 40, Ziel::D40, 6},         {"$DIMTP", 40, Ziel::D40, 7},
    {"$DIMTM", 40, Ziel::D40, 8},          {"$DIMTOL", 70, Ziel::I70, 0},
    {"$DIMLIM", 70, Ziel::I70, 1},         {"$DIMTIH", 70, Ziel::I70, 2},
    {"$DIMTOH", 70, Ziel::I70, 3},         {"$DIMSE1", 70, Ziel::I70, 4},
    {"$DIMSE2", 70, Ziel::I70, 5},         {"$DIMTAD", 70, Ziel::I70, 6},
    {"$DIMZIN", 70, Ziel::I70, 7},         {"$DIMTXT", 40, Ziel::D140, 0},
    {"$DIMTSZ", 40, Ziel::D140, 2},        {"$DIMALTF", 40, Ziel::D140, 3},
    {"$DIMLFAC", 40, Ziel::D140, 4},       {"$DIMTVP", 40, Ziel::D140, 5},
    {"$DIMGAP", 40, Ziel::D140, 7},        {"$DIMALT", 70, Ziel::I170, 0},
    {"$DIMALTD", 70, Ziel::I170, 1},       {"$DIMTOFL", 70, Ziel::I170, 2},
    {"$DIMSAH", 70, Ziel::I170, 3},        {"$DIMTIX", 70, Ziel::I170, 4},
    {"$DIMSOXD", 70, Ziel::I170, 5},       {"$DIMCLRD", 70, Ziel::I170, 6},
    {"$DIMCLRE", 70, Ziel::I170, 7},       {"$DIMCLRT", 70, Ziel::I170, 8},
};

// Compares six characters, so anything after them is ignored. An unlisted version gives -1.
int version_numm(const char* v) {
  if (std::strncmp(v, "AC1006", 6) == 0) return 10;
  if (std::strncmp(v, "AC1009", 6) == 0) return 12;
  if (std::strncmp(v, "AC1011", 6) == 0 || std::strncmp(v, "AC1012", 6) == 0) return 13;
  return -1;
}

void speichere(const HeaderVar& var, const char* wert) {
  DXF_HEADER& h = DXF_HEADER_STRC;
  DXF_DIMSTYLE& d = h.dimstyle;
  switch (var.ziel) {
    case Ziel::Version: {
      std::size_t n = std::min<std::size_t>(std::strlen(wert), sizeof h.version - 1);
      std::memcpy(h.version, wert, n);
      h.version[n] = '\0';
      h.version_numm = version_numm(h.version);
      break;
    }
    case Ziel::TextSize:
      h.textsize = dxf_atof(wert);
      break;
    case Ziel::FillMode:
      h.fillmode = dxf_atoi(wert);
      break;
    case Ziel::SplineType:
      h.splinetype = dxf_atoi(wert);
      break;
    case Ziel::DimStyle:
      h.dimstyle_name = wert;
      break;
    case Ziel::Str: {
      // The index is the group code the text has in a DIMSTYLE row: $DIMBLK with 5 lands in s[2],
      // which is blk.
      std::string* s[] = {&d.post, &d.apost, &d.blk, &d.blk1, &d.blk2};
      *s[var.index - 3] = wert;
      break;
    }
    case Ziel::D40:
      d.d40[var.index] = dxf_atof(wert);
      break;
    case Ziel::I70:
      d.i70[var.index] = dxf_atoi(wert);
      break;
    case Ziel::D140:
      d.d140[var.index] = dxf_atof(wert);
      break;
    case Ziel::I170:
      d.i170[var.index] = dxf_atoi(wert);
      break;
  }
}

// The whole name has to match, so $DIMBLK1 is not taken for $DIMBLK.
const HeaderVar* finde_var(const char* name) {
  for (const HeaderVar& v : kHeaderVars)
    if (v.name == name) return &v;
  return nullptr;
}

}  // namespace

// Finds the first SECTION, then reads to its ENDSEC and stores the listed variables on the way. A
// first section of another name is also read through before -1 is returned. A file that ends
// early, but after the HEADER name, still gives 0.
int stt840_dxf_read_header(std::FILE* fp) {
  TrcScope trc("stt840");
  const long line0 = DXF_LINE, posi0 = dxf_position();
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  bool found = false;
  while (scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0) {
    if (code == 0 && beginnt(wert, "SECTION")) {
      found = true;
      break;
    }
  }
  bool header = false;
  if (found) {
    bool in_hand = false;
    // When "9 $DIMSE1" is directly followed by "9 $DIMSE2", the second group has already been
    // read; in_hand makes the loop examine it instead of reading past it.
    while (in_hand || scl520_read_dxf_group(fp, &code, wert, sizeof wert) == 0) {
      in_hand = false;
      if (code == 0 && beginnt(wert, "ENDSEC")) break;
      if (code == 2 && beginnt(wert, "HEADER")) header = true;
      if (code != 9) continue;
      const HeaderVar* var = finde_var(wert);
      if (!var) continue;
      if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) break;
      if (code == var->code)
        speichere(*var, wert);
      else if (code == 0 || code == 9)
        in_hand = true;  // a variable without value: the group is the next one's
    }
  }
  if (!header) {
    // The caller moves the file back to where it was: so does the count,
    // and what was read ahead is forgotten.
    DXF_LINE = line0;
    dxf_reset_lookahead(fp, posi0);
    return -1;
  }
  return 0;
}

// ------------------------------------------------------------ tables section

namespace {

// Ties a table name to its functions: alloc empties the table and takes the announced count, add
// makes one row from the group buffer.
struct TabelleArt {
  const char* name;
  int (*alloc)(int);
  int (*add)();
};
constexpr TabelleArt kTabellen[] = {
    {"LTYPE", dxf200_alloc_linetypes, dxf210_add_linetype},
    {"LAYER", dxf100_alloc_layer, dxf110_add_layer},
    {"DIMSTYLE", dxf300_alloc_dimstyle, dxf310_add_dimstyle},
    {"STYLE", dxf400_alloc_style, dxf410_add_style},
};

// One table, from the group after "0 TABLE" to its ENDTAB. false at the end
// of the file or of the section (the table had no ENDTAB).
bool lies_tabelle(std::FILE* fp, int& code, char* wert, int size, bool& sect_ende) {
  if (scl520_read_dxf_group(fp, &code, wert, size) != 0) return false;
  for (;;) {
    if (code == 0 && beginnt(wert, "ENDTAB")) return true;
    if (code == 0 && beginnt(wert, "ENDSEC")) {
      sect_ende = true;
      return false;
    }
    if (code == 2) {
      const TabelleArt* art = nullptr;
      for (const TabelleArt& a : kTabellen)
        if (std::strcmp(wert, a.name) == 0) art = &a;
      if (art) {
        if (scl520_read_dxf_group(fp, &code, wert, size) != 0) return false;
        // The count has to follow the name directly. With another group there, or a count that
        // alloc refuses, the outer loop skips the rows.
        if (code == 70 && art->alloc(dxf_atoi(wert)) == 0) {
          if (scl520_read_dxf_group(fp, &code, wert, size) != 0) return false;
          // Each row starts with the table's own name under code 0. hvd502_read_dxf_entity stops
          // at the group after the row, which is tested here for the next one.
          while (code == 0 && std::strcmp(wert, art->name) == 0) {
            long start = 0;
            const int r = hvd502_read_dxf_entity(fp, &start, &code, wert, size);
            // Added before r is tested, so a last row cut off by the end of the file is kept.
            art->add();
            if (r != 0) return false;
          }
          // The group that ended the rows, normally ENDTAB, is still unexamined, so no new one is
          // read.
          continue;
        }
        // Skipped: the group in hand is looked at again.
        continue;
      }
    }
    if (scl520_read_dxf_group(fp, &code, wert, size) != 0) return false;
  }
}

}  // namespace

int stt842_dxf_read_tables(std::FILE* fp) {
  TrcScope trc("stt842");
  ldv819_dxf_prepare_drawing();
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  for (;;) {
    if (code == 0 && beginnt(wert, "ENDSEC")) return 0;
    if (code == 0 && beginnt(wert, "TABLE")) {
      bool sect_ende = false;
      // False means that the file ended or the section's ENDSEC was already consumed; the rows
      // read so far stay in their tables.
      if (!lies_tabelle(fp, code, wert, sizeof wert, sect_ende)) return 0;
    }
    // Moves past the ENDTAB that lies_tabelle leaves in hand.
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  }
}

void stt849_dxf_free() {
  TrcScope trc("stt849");
  if (DXF_LAYER_ANZ > 0) dxf190_free_layer();
  if (DXF_LTYPE_ANZ > 0) dxf290_free_ltype();
  if (DXF_DIMSTYLE_ANZ > 0) dxf390_free_dimstyle();
}

void stt520_dxf_chck_config_daten() { IGES_LAYR_ART = 1; }

void dxf000_reset_all() {
  DXF_HEADER_STRC.reset();
  dxf190_free_layer();
  dxf290_free_ltype();
  dxf390_free_dimstyle();
  dxf490_free_style();
  DXF_LINE = 0;
  DXF_PARAMETER_STRC.reset(0);
}
