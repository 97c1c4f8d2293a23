// Dimension records: IGES_MASS (202, 206, 216, 218, 220, 222, the internal
// 444 and 402 form 13) with its kind part, its text record IGES_MASS_TEXT
// and its terminator list IGES_MASS_TERM, and the small records with which
// the export-file reader collects dimension parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "igesmodel/geom.h"
#include "igesmodel/igs_strc_base.h"
#include "igesmodel/igs_strc_ent.h"

class IGES_MASS;
class IGES_TEXT;
struct DXF_DIMSTYLE;

// Texts of one dimension. An absent text is std::nullopt. The texts are
// kept as the sender wrote them; the list builders escape them for QXL.
class IGES_MASS_TEXT {
 public:
  using Text = std::optional<std::string>;

  std::int32_t scan_posi = 0;  // working index of the analysers
  std::int32_t text_anzl = 0;  // fit, symmetric and deviation texts set
  std::string work;            // scratch text of the analysers
  double mess_wert = 0.0;      // measured value
  std::int32_t decimals = 0;   // -1: a word stood at the value position
  VEKTOR text_posi;
  VEKTOR text_pnkt;
  double angle = 0.0;
  IGES_FONT font;
  std::int32_t colour = 0;
  Text value_text;  // empty: let the target system show the measured value
  Text symbol;      // "diam", "square" or "almost"
  Text meas_kind;   // "meas_raw" or "meas_aux"
  Text pre_text;
  Text post_text;
  double value_height = 0.0;
  Text fit_text;
  double fit_height = 0.0;
  Text sym_text;
  double sym_height = 0.0;
  Text upper_text;
  Text lower_text;
  double dev_height = 0.0;

  IGES_MASS_TEXT() { init(); }
  // Counters, heights, angle, colour 0 and the nine texts absent; the scan
  // position, work text, points and font are left alone.
  void init();
  // Frees the texts, init, clears the font and the text point.
  void reset();
  // Position and angle are not copied.
  void copy(const IGES_MASS_TEXT* src);

  void set_value_text(const char* text, double height);
  void add_pretext(const char* text);
  void add_posttext(const char* text, int n);
  void set_fit_text(const char* text, double height);
  void set_plusminus_text(const char* text, double height);
  void set_upper_text(const char* text, double height);
  void set_lower_text(const char* text, double height);
  void set_deviations(const char* upper, const char* lower, double height);
  void set_symbol(const char* word);
  void set_meas_kind(const char* word);
  void set_font(const char* name);
  void set_font_file(const char* name);
  void set_colour(int c) { colour = c; }
  int get_anzl_text() const { return text_anzl; }

  // Analysers of a dimension's note (defined with the QXL dimension texts).
  // Export file: -1 without strings or without any tolerance text set, else 0.
  int set_from_text(double value, IGES_TEXT* note);
  // DXF/DWG text with MTEXT codes: -1 for no note, else the length of the
  // value text taken from the last string.
  int parse_mtext(IGES_TEXT* note, int placeholder_seen);
  // DXF/DWG dimension with its style (null: no style values); 0.
  int set_from_dxf(IGES_MASS* dim, const DXF_DIMSTYLE* style);

  // QXL argument lists; every text in them is escaped for a QXL string.
  // Text style: value, pre- and post-text, font, height, angle, point (the
  // text point when null), colour.
  std::string style_list(double scale, const VEKTOR* point);
  // Tolerances: fit, symmetric, lower, upper.
  std::string tol_list();
};

// Terminator (arrowhead) list of a dimension.
class IGES_MASS_TERM {
 public:
  std::int32_t cursor = 0;
  std::int32_t buf_size = 0;  // capacity reserved for the output text
  std::string buffer;         // output text of the list builder
  double arrow_size = 0.0;
  std::int32_t dflt_colour = 0;  // for entries whose colour is 0
  std::vector<std::int32_t> kinds;
  std::vector<std::optional<std::string>> names;
  std::vector<std::int32_t> colours;

  IGES_MASS_TERM() { init(); }
  int count() const { return static_cast<int>(kinds.size()); }
  void init();
  void reset() { init(); }
  // Arrow size, default colour and the entries; the buffer is not copied.
  int copy(const IGES_MASS_TERM* src);
  int append(const char* name, int kind, int colour);
  // n from 1; a missing entry n is appended unnamed with kind 0.
  int set_colour(int n, int colour);
  // Makes sure of the output buffer: 256 when there is none, n when n is
  // larger than the present capacity.
  void alloc_buf(int n);
  // The terminator list as a QXL argument: {count,{"word",size,{colour}}...}.
  std::string qxl_list();
};

// Kind parts of a dimension; IGES_MASS owns one through its base.
struct IGES_MASS_PART {
  IGES_MASS_PART() = default;
  IGES_MASS_PART(const IGES_MASS_PART&) = default;
  IGES_MASS_PART& operator=(const IGES_MASS_PART&) = default;
  virtual ~IGES_MASS_PART() = default;
};
struct IGES_WIMA : IGES_MASS_PART {  // 202 angular
  PUNKT vert, ba, be, mp;
  PUNKT pnkt5;  // touched by neither init nor copy
  double rads = 0.0;
  IGES_WIMA() { init(); }
  void init();
  void reset() { init(); }
  void copy(const IGES_WIMA* src);
};
struct IGES_DUMA : IGES_MASS_PART {  // 206 diameter
  PUNKT p1, p2, mitt;
  double angle = 0.0;
  double leader_length = 0.0;
  void init() { *this = IGES_DUMA{}; }
  void reset() { init(); }
  void copy(const IGES_DUMA* src) { *this = *src; }
};
struct IGES_ABMA : IGES_MASS_PART {  // 216 linear
  PUNKT p1, p2, mp;
  double angle = 0.0;  // radians
  std::int32_t aligned = 0;
  void init() { *this = IGES_ABMA{}; }
  void reset() { init(); }
  void copy(const IGES_ABMA* src) { *this = *src; }
};
struct IGES_KOMA : IGES_MASS_PART {  // 218 ordinate
  PUNKT p1, p2, p3;
  void init() { *this = IGES_KOMA{}; }
  void reset() { init(); }
  void copy(const IGES_KOMA* src) { *this = *src; }
};
struct IGES_PTMA : IGES_MASS_PART {  // 220 point
  std::int32_t int1 = 0;
  void init() { int1 = 0; }
  void reset() { init(); }
  void copy(const IGES_PTMA* src) { int1 = src->int1; }
};
struct IGES_RAMA : IGES_MASS_PART {  // 222 radius
  PUNKT mitt, pick, pnkt3;
  std::int32_t int1 = 0, int2 = 0;
  std::int16_t short1 = 0;
  double real1 = 0.0;
  double leader_length = 0.0;
  void init() { *this = IGES_RAMA{}; }
  void reset() { init(); }
  void copy(const IGES_RAMA* src) { *this = *src; }
};

class IGES_MASS : public IGES_ENTY {
 public:
  PUNKT pnkt;
  std::int32_t style_index = 0;
  std::string text;  // dimension text as given ("<>": the measured value)
  IGES_MASS_TEXT texts;
  IGES_MASS_TERM terms;
  std::int32_t kind = 0;  // 202, 206, 216, 218, 220, 222; other: no part
  std::unique_ptr<IGES_MASS_PART> part;  // the class of the kind, or null
  std::int16_t offs_flag = 0;
  PUNKT offs_pnkt;
  std::int16_t short2 = 0;
  double real1 = 0.0;
  std::vector<ELEM_SOEHNE> parts;  // member entities in IGES order
  std::int32_t geom_found = 0;
  std::vector<ELEM_SOEHNE> geom;   // dimensioned geometry (402 form 13)
  std::int32_t assoz_row = 0;      // associativity: the row of its dimension
  std::string block_name;
  KIT_OBJ_ID kit_id = 0;

  IGES_MASS() { init(); }
  // The part as the class of its kind (null when absent or another kind).
  IGES_WIMA* wima() { return dynamic_cast<IGES_WIMA*>(part.get()); }
  IGES_DUMA* duma() { return dynamic_cast<IGES_DUMA*>(part.get()); }
  IGES_ABMA* abma() { return dynamic_cast<IGES_ABMA*>(part.get()); }
  IGES_KOMA* koma() { return dynamic_cast<IGES_KOMA*>(part.get()); }
  IGES_PTMA* ptma() { return dynamic_cast<IGES_PTMA*>(part.get()); }
  IGES_RAMA* rama() { return dynamic_cast<IGES_RAMA*>(part.get()); }
  int part_anzl() const { return static_cast<int>(parts.size()); }
  int geom_anzl() const { return static_cast<int>(geom.size()); }
  // Creates the empty part record of the current kind (none for other
  // kinds); an existing part is kept.
  void new_part();
  void init();
  void reset();
  void copy(const IGES_MASS* src);
  // Stores kind into the source's kind, then copies.
  void copy(int new_kind, IGES_MASS* src);
};

// Records of the export-file dimension reader.
struct DimTxt3 {
  std::int32_t numm = 0;
  std::string t1, t2, t3;
  void init() { *this = DimTxt3{}; }
  void reset() { init(); }
  int copy(const DimTxt3* src) {
    *this = *src;
    return 0;
  }
};
struct DimVal4 {
  std::int32_t i1 = 0, i2 = 0;
  double r = 0.0;
  void init() { *this = DimVal4{}; }
  void reset() { init(); }
};
struct DimPtr {
  std::int32_t numm = 0;
  std::string ptr;
  void init() { *this = DimPtr{}; }
  void reset() { init(); }
};
struct DimColor {
  std::int32_t numm = 0;
  std::string name;  // at most 49 characters
  int read();        // defined with the export-file reader
};
struct DimStr2 {
  std::string s1, s2;
  void init() { *this = DimStr2{}; }
  void reset() { init(); }
  int read();  // defined with the export-file reader
};
struct DimStrVal {
  std::string keyword;
  std::int32_t code = 0;
  void init() { *this = DimStrVal{}; }
  void reset() { init(); }
  int read();  // defined with the export-file reader
};
struct DimCol {
  COL_TAB col;
  std::int32_t iges_colour = 0;
  std::int32_t coldef_index = -1;
  DimCol() { init(); }
  void init() {
    iges_colour = 0;
    coldef_index = -1;
  }
  void reset() {
    col.name.clear();
    init();
  }
  int read();  // defined with the export-file reader
};

// Strips every trailing CR and LF of buf in place and returns a copy.
std::string dup_line_no_nl(std::string& buf);
