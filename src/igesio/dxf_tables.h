// DXF release 12 tables (line types, layers, dimension styles, text styles)
// and the header record: filled by the reader of the HEADER and TABLES
// sections, the layer and line-type tables also by the DXF writer.
//
// Rows are addressed by their 0-based index; a lookup by name answers the
// last row of that name (hash map, updated as rows are appended).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

struct DXF_LAYER {
  std::string name;             // 2
  std::int32_t flags = 0;       // 70 & 7
  std::int32_t farbe = 0;       // 62 (absolute)
  std::int32_t line_form = 0;   // writer only
  double line_dick = 0.0;       // writer only
  std::string ltype;            // 6

  void init() { *this = DXF_LAYER{}; }
  void reset() { init(); }
};

struct DXF_LTYPE {
  std::string name;           // 2
  std::string beschreibung;   // 3
  std::int32_t line_font = 0; // IGES pattern 0 .. 5, or the writer's line form
  std::int32_t flags = 0;     // 70
  std::int32_t ausricht = 0;  // 72
  std::int32_t dash_anzl = 0; // 73
  double laenge = 0.0;        // 40
  std::vector<double> dash;   // every 49 of the row

  void init() { *this = DXF_LTYPE{}; }
  void reset() { init(); }
};

struct DXF_DIMSTYLE {
  std::string name;  // 2
  std::string post, apost, blk, blk1, blk2;  // 3, 4, 5, 6, 7
  double d40[9] = {};       // 40 .. 48
  std::int32_t i70[8] = {}; // 71 .. 78
  double d140[8] = {};      // 140 .. 147
  std::int32_t i170[9] = {};// 170 .. 178
  std::int32_t frei = 0;    // set by nothing

  void init() { *this = DXF_DIMSTYLE{}; }
  void reset() { init(); }
};

struct DXF_STYLE {
  std::string name;      // 2
  double hoehe = 0.0;    // 40
  double breite = 0.0;   // 41
  double schraeg = 0.0;  // 50, degrees
  double letzt = 0.0;    // 42
  std::string font;      // 3
  std::string bigfont;   // 4

  void init() { *this = DXF_STYLE{}; }
  void reset() { init(); }
};

struct DXF_HEADER {
  char version[12] = {};
  std::int32_t version_numm = 0;  // 10, 12, 13 or -1
  double textsize = 0.0;
  std::int32_t fillmode = 0;
  std::int32_t splinetype = 0;
  std::string dimstyle_name;
  DXF_DIMSTYLE dimstyle;
  std::string style_name;  // filled by nothing
  DXF_STYLE style;

  void init() { *this = DXF_HEADER{}; }
  void reset() { init(); }
};

extern DXF_HEADER DXF_HEADER_STRC;

// One table: rows, count, capacity by the table's growth rule, and the
// index of the last row of each name.
template <class T>
struct DXF_TABELLE {
  std::vector<T> zeilen;
  int anz = 0;
  int gro = 0;
  std::unordered_map<std::string, int> namen;

  T& operator[](int i) { return zeilen[static_cast<std::size_t>(i)]; }
  const T& operator[](int i) const { return zeilen[static_cast<std::size_t>(i)]; }
  // A table of n rows' capacity (rows reserved up to a bound), count 0.
  void neu(int n);
  // Appends a row; the capacity becomes (capacity + 1) x 2 when full.
  int anhaengen(T&& row);
  // Index of the last row of that name, else -1.
  int suche(const std::string& name) const;
  int suche(const char* name) const;
  void frei();

 private:
  // The last name looked up and its answer: consecutive entities mostly
  // name the same layer and line type.
  mutable std::string cache_name_;
  mutable int cache_index_ = -2;
};

extern DXF_TABELLE<DXF_LAYER> DXF_LAYER_TAB;
extern DXF_TABELLE<DXF_LTYPE> DXF_LTYPE_TAB;
extern DXF_TABELLE<DXF_DIMSTYLE> DXF_DIMSTYLE_TAB;
extern DXF_TABELLE<DXF_STYLE> DXF_STYLE_TAB;

inline std::vector<DXF_LAYER>& DXF_LAYER_ARRAY = DXF_LAYER_TAB.zeilen;
inline int& DXF_LAYER_ANZ = DXF_LAYER_TAB.anz;
inline int& DXF_LAYER_GRO = DXF_LAYER_TAB.gro;
inline int& DXF_LAYER_GROESSE = DXF_LAYER_TAB.gro;
inline std::vector<DXF_LTYPE>& DXF_LTYPE_ARRAY = DXF_LTYPE_TAB.zeilen;
inline int& DXF_LTYPE_ANZ = DXF_LTYPE_TAB.anz;
inline int& DXF_LTYPE_GRO = DXF_LTYPE_TAB.gro;
inline int& DXF_LTYPE_GROESSE = DXF_LTYPE_TAB.gro;
inline std::vector<DXF_DIMSTYLE>& DXF_DIMSTYLE_ARRAY = DXF_DIMSTYLE_TAB.zeilen;
inline int& DXF_DIMSTYLE_ANZ = DXF_DIMSTYLE_TAB.anz;
inline int& DXF_DIMSTYLE_GRO = DXF_DIMSTYLE_TAB.gro;
inline std::vector<DXF_STYLE>& DXF_STYLE_ARRAY = DXF_STYLE_TAB.zeilen;
inline int& DXF_STYLE_ANZ = DXF_STYLE_TAB.anz;
inline int& DXF_STYLE_GRO = DXF_STYLE_TAB.gro;

// Table operations; each add builds its row from DXF_PARAMETER_STRC.
int dxf100_alloc_layer(int n);        // n < 1: 10; 0, -1 (370)
int dxf110_add_layer();
int dxf120_get_layer(const char* name);
void dxf190_free_layer();
int dxf200_alloc_linetypes(int n);    // n = 0: 10; n < 0: -1 (370)
int dxf210_add_linetype();            // 0, -1 (370)
int dxf220_get_ltype(const char* name);
void dxf290_free_ltype();
int dxf300_alloc_dimstyle(int n);     // n < 1: 15
int dxf310_add_dimstyle();
int dxf320_get_dimstyle(const char* name);  // empty: the header's $DIMSTYLE
void dxf390_free_dimstyle();
int dxf400_alloc_style(int n);        // n < 1: 15
int dxf410_add_style();
int dxf420_get_style(const char* name);     // empty: the header's text style
void dxf490_free_style();

// IGES line-font pattern of a line type: dash count, dashes, pattern length.
int dxf215_line_font(int dash_anzl, const std::vector<double>& dash, int dash_gelesen, double laenge);

// HEADER section: 0 when the first section was HEADER, else -1.
int stt840_dxf_read_header(std::FILE* fp);
// TABLES section (after its name group, up to its ENDSEC): 0.
int stt842_dxf_read_tables(std::FILE* fp);
// Frees the layer, line-type and dimension-style tables.
void stt849_dxf_free();
// DXF input: layer names kept as read, whatever the configuration said.
void stt520_dxf_chck_config_daten();
// Clears the header record and every table (a new run).
void dxf000_reset_all();
