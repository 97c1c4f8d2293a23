// Records shared by every entity record: status bytes, graphic attributes,
// directory-entry fields, text fonts, subfigure instance data, the user-
// symbol list entry, the export-side symbol data, colour entries and the
// small message, line-style and dimension-conversion records.
//
// Pattern of every record: init (defaults, named per record), reset (free
// what the record owns, then init) and copy (deep copy into a freshly
// initialised record). Owned texts and arrays are std::string / std::vector,
// so an empty text stands for the absent (null) text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_records.h"
#include "igesmodel/col_tab.h"
#include "igesmodel/geom.h"

class IGES_TRMT;

// Opaque object id of the DWG/DXF kit, copied as a plain value.
using KIT_OBJ_ID = std::uint64_t;

// The four status values of an element.
struct STATUS {
  std::uint8_t blank = 0;        // 0 visible, 1 blanked
  std::uint8_t subordinate = 0;  // 0 independent .. 3 both dependencies
  std::uint8_t use = 0;          // 0 geometry .. 5 2-D parametric
  std::uint8_t hierarchy = 0;    // 0 top-down, 1 defer, 2 property

  void init() { blank = subordinate = use = hierarchy = 0; }
  void reset() { init(); }
  void set(int b, int s, int u, int h);
  void set(const STATUS& o) { *this = o; }
  bool operator==(const STATUS&) const = default;
};

// Graphic attributes of one element.
class VELM_ATTR {
 public:
  std::int32_t line_form = 0;
  std::int32_t line_form_aux = 0;
  std::string style_name;  // text style used by the kit builders
  std::int32_t level = 0;
  std::int32_t level_aux = 0;  // 1 when taken from a directory entry
  std::int32_t line_dick = 0;
  std::int32_t line_dick_aux = 0;
  std::int32_t farb_numm = 0;  // < 0: minus the DE of a colour definition
  std::string LayerName;
  std::int32_t layer_aux = 0;
  STATUS status;
  double scale = 0.0;  // 1.0 after set()

  VELM_ATTR() = default;
  // Copies go through copy(): layer_aux is not carried over.
  VELM_ATTR(const VELM_ATTR& o) { copy(&o); }
  VELM_ATTR& operator=(const VELM_ATTR& o) {
    if (this != &o) copy(&o);
    return *this;
  }
  VELM_ATTR(VELM_ATTR&&) noexcept = default;
  VELM_ATTR& operator=(VELM_ATTR&&) noexcept = default;

  void init();
  void reset() { init(); }
  void set();                  // init, scale 1.0
  void set(const STATUS& st);  // init, scale 1.0, status
  // Deep copy; null source does nothing; layer_aux becomes 0.
  void copy(const VELM_ATTR* src);
};

// Fields of one IGES directory entry.
struct DIRC_ENTR {
  std::int32_t type = 0;
  std::int32_t parm_ptr = 0;
  std::int32_t struktur = 0;
  std::int32_t line_font = 0;
  std::int32_t level = 0;
  std::int32_t view = 0;
  std::int32_t trmt = 0;
  std::int32_t label_disp = 0;
  char status[10] = {};  // eight digits
  std::int32_t seq1 = 0;
  std::int32_t type2 = 0;
  std::int32_t line_weight = 0;
  std::int32_t color = 0;
  std::int32_t parm_anzl = 0;
  std::int32_t form = 0;
  char label[10] = {};  // eight characters
  std::int32_t subscript = 0;
  std::int32_t seq2 = 0;

  void init() { *this = DIRC_ENTR{}; }
  void reset() { init(); }
  // Structure, view, transformation, label display and form 0, status
  // "00000000", label eight blanks (or the given label, at most 8 chars).
  void set();
  void set(const char* label_text);
  // Bounded stores of the two text fields (at most 8 characters).
  void set_status(const char* text);
  void set_label(const char* text);
};

// Font of a text string.
class IGES_FONT {
 public:
  std::int32_t number = 0;
  std::int32_t kind = 0;  // 20: an SHX font file
  std::string style_name;
  std::string Font;       // font name (without ".shx" for SHX fonts)
  std::string font_file;  // file name with extension (SHX only)
  double size1 = 0.0, size2 = 0.0, size3 = 0.0;

  void init();
  void reset() { init(); }
  void copy(const IGES_FONT* src);
  std::string dup_font() const { return Font; }
  void set(const char* style, const char* file, int num, double real1, double real2, double real3);
  void set_names(const char* font, const char* file, const char* style);
  void set_font(const char* file);
};

// How one subfigure instance places its definition.
class SBFG_INST_DATN {
 public:
  std::int32_t mirr = 0;  // 0 none, 1 in y, 2 in x, 3 both
  VEKTOR scale{1.0, 1.0, 1.0};
  double rotation = 0.0;
  PUNKT base;
  VEKTOR insert;

  void init();
  void reset() { init(); }
  // Fills out; returns 1 (only the identity flag set) or 0. May toggle mirr.
  int ezge_trmt(IGES_TRMT* out);
};

// One subfigure definition already created in a run.
struct VELM_UTBI_LIST {
  std::int32_t row = 0;
  std::int32_t use_count = 0;
  PUNKT pnkt;
  std::int32_t int1 = 0, int2 = 0;
  double real1 = 0.0, real2 = 0.0;
  std::string other_name;
  std::string name;
  std::int32_t int3 = 0;
  std::int32_t out_number = 0;
  KIT_OBJ_ID kit_id = 0;

  void init();  // everything but the kit id
  void reset() { init(); }
};

// Export-side symbol data of a row. The export-file reader fills the name
// of a symbol definition or reference and counts it in name_anzl (0: no
// symbol data); the other fields stay zero.
struct VELM_SYMB_DATN {
  std::int32_t name_anzl = 0;
  std::int32_t zahl = 0;
  std::string name;
  PUNKT posi;
  double wert_1 = 0.0;
  double wert_2 = 0.0;
  std::int32_t kenn = 0;

  void init();
  void reset() { init(); }
};

// The message records SECT_MELD and EINF_MELD are those of the message
// layer (driver/run_records.h).

// Entry of the kit adapter's line-style tables: a line style by its Brannox
// number and its DWG line-type name, with the dash pattern of the line type.
struct LineStyleEntry {
  static constexpr int kMaxDashes = 6;
  std::int32_t number = 0;     // Brannox line-style number (the kind once classified)
  std::int32_t kind = 0;       // pattern kind, 0 until classified
  std::string name;            // DWG line-type name
  std::string pattern;         // the line type's description
  std::int32_t dash_anzl = 0;  // dash lengths in use
  double dash[kMaxDashes] = {};  // positive a dash, negative a gap, 0 a dot
  double scale = 0.0;          // pattern length of a line type met on input
  void init() { *this = LineStyleEntry{}; }
  void reset() { init(); }
};

// Work records of a drawing dimension's conversion. The part holds what one
// measure contributes (its counters, the measured value and text height, its
// points, value text and style name); the outer record the block the
// dimension is drawn with, its text, its kind and the row it makes. clear
// empties a record, release frees what it owns and then clears: with owned
// texts and arrays the two leave the same record, kept apart for callers
// that reuse one record per dimension.
struct DimConvPart {
  std::int32_t point_anzl = 0;
  std::int32_t text_anzl = 0;
  double value = 0.0;
  double text_height = 0.0;
  std::vector<PUNKT> points;
  std::string text;
  std::string style;
  DimConvPart() { clear(); }
  ~DimConvPart() { release(); }
  void clear() {
    point_anzl = text_anzl = 0;
    value = text_height = 0.0;
    points.clear();
    text.clear();
    style.clear();
  }
  void release() {
    std::vector<PUNKT>().swap(points);
    std::string().swap(text);
    std::string().swap(style);
    clear();
  }
};

struct DimConvData {
  std::string block;
  std::string text;
  std::int32_t kind = 0;
  std::int32_t row = 0;
  DimConvPart part;
  DimConvData() { clear(); }
  ~DimConvData() { release(); }
  void clear() {
    block.clear();
    text.clear();
    kind = row = 0;
  }
  void release() {
    std::string().swap(block);
    std::string().swap(text);
    part.release();
    clear();
  }
};

// One owned string of a string list.
struct STRG_ELEM {
  std::string text;
  void init() { text.clear(); }
  void reset() { init(); }
};
