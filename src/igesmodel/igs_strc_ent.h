// Entity records: one record class per IGES entity type (and the internal
// types 444, 999, 6050, 6051, 8888), the child entry ELEM_SOEHNE and the
// polyline vertex list of the kit reader.
//
// Every entity record derives from IGES_RECORD, so a row or a child entry
// owns it as std::unique_ptr<IGES_RECORD>; the entity type (and, for 402,
// the form) says which class it is (igs_neu_recd, igs_recd_as). The common
// tail of most records is IGES_ENTY: the graphic attributes and the
// additional pointers of the parameter data. copy() deep-copies the
// attributes and leaves the additional pointers alone.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "driver/grosse_seiten.h"
#include "igesmodel/geom.h"
#include "igesmodel/igs_strc_attr.h"
#include "igesmodel/igs_strc_base.h"

class IGES_RECORD {
 public:
  IGES_RECORD() = default;
  IGES_RECORD(const IGES_RECORD&) = default;
  IGES_RECORD(IGES_RECORD&&) = default;
  IGES_RECORD& operator=(const IGES_RECORD&) = default;
  IGES_RECORD& operator=(IGES_RECORD&&) = default;
  virtual ~IGES_RECORD() = default;
  // Records are made once per entity: their memory comes from the pieces of
  // the large tables (the size deleted is that of the record's own class).
  static void* operator new(std::size_t bytes) { return grs_klein_anfordern(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { grs_klein_freigeben(p, bytes); }
  static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
      return grs_klein_anfordern(bytes);
    } catch (...) {
      return nullptr;
    }
  }
  // Only when a constructor fails after `new (std::nothrow)`: the size is
  // not known here, so the memory stays with its piece.
  static void operator delete(void*, const std::nothrow_t&) noexcept {}
  // The record's graphic attributes, null for records without them.
  virtual VELM_ATTR* attr_ptr() { return nullptr; }
};

// Common tail: attributes and the additional pointers (DE pointers that the
// parameter-data writer appends).
class IGES_ENTY : public IGES_RECORD {
 public:
  VELM_ATTR attr;
  std::vector<std::int32_t> zusa_ptr;

  VELM_ATTR* attr_ptr() override { return &attr; }
  int zusa_anzl() const { return static_cast<int>(zusa_ptr.size()); }

 protected:
  void tail_init() {
    attr.init();
    zusa_ptr.clear();
  }
  void tail_reset() {
    zusa_ptr.clear();
    attr.reset();
  }
  void tail_copy(const IGES_ENTY* src) { attr.copy(&src->attr); }
};

class IGES_TRMT;

// 100 circular arc.
class IGES_KRBG : public IGES_ENTY {
 public:
  KREISBOGEN krbg;   // z of its points is the displacement
  KREISBOGEN krbg2;  // a second arc, filled by its users
  double zt = 0.0;

  IGES_KRBG() { init(); }
  void init();
  void reset();
  // The first arc's radius field is not copied.
  void copy(const IGES_KRBG* src);
};

// 102 composite curve (the curves are children of the row).
class IGES_KONTUR : public IGES_ENTY {
 public:
  IGES_KONTUR() { init(); }
  void init() { zusa_ptr.clear(); }
  void reset() { tail_reset(); init(); }
  void copy(const IGES_KONTUR* src) { tail_copy(src); }
};

// 118, 120, 122 and the internal 999.
class IGES_UNKNOWN : public IGES_ENTY {
 public:
  IGES_UNKNOWN() { init(); }
  void init() { tail_init(); }
  void reset() { tail_reset(); init(); }
  void copy(const IGES_UNKNOWN* src) { tail_copy(src); }
};

// 104 conic arc.
class IGES_ELBG : public IGES_ENTY {
 public:
  ELLIPSENBOGEN elbg;
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;  // A x2 + B xy + C y2 + D x + E y + F
  double zt = 0.0;
  double real1 = 0.0, real2 = 0.0;  // neither cleared by init nor copied
  PUNKT anfg, ende;                 // X1, Y1 and X2, Y2
  PUNKT pnkt3;                      // not copied

  IGES_ELBG() { init(); }
  void init();
  void reset();
  void copy(const IGES_ELBG* src);
};

// 106 copious data.
class IGES_COPD : public IGES_ENTY {
 public:
  std::int32_t ip = 0;    // interpretation flag
  std::int32_t int2 = 0;  // not copied
  std::vector<PUNKT> pnkt;
  std::vector<double> wert;  // optional value per point (empty: none)

  IGES_COPD() { init(); }
  int anzl() const { return static_cast<int>(pnkt.size()); }
  void init();
  void reset();
  void copy(const IGES_COPD* src);
};

// 108 plane: A x + B y + C z = D.
class IGES_PLANE : public IGES_ENTY {
 public:
  double A = 0, B = 0, C = 0, D = 0;
  PUNKT pnkt;  // display symbol location
  double size = 0.0;

  IGES_PLANE() { init(); }
  void init();
  void reset();
  void copy(const IGES_PLANE* src);
};

// 110 line.
class IGES_LINE : public IGES_ENTY {
 public:
  LINIE line;

  IGES_LINE() { init(); }
  void init();
  void reset();
  void copy(const IGES_LINE* src);
};

// 112 parametric spline curve.
class IGES_SPLI : public IGES_ENTY {
 public:
  std::int32_t ctype = 0;
  std::int32_t h_grad = 0;
  std::int32_t ndim = 0;  // 2 planar, 3 non-planar
  std::int32_t periodic = 0;
  std::int32_t n_segm = 0;  // N
  PUNKT anfg, ende;
  std::vector<double> t_break;  // N+1 breakpoints
  std::vector<double> x_koef;   // 4N: AX, BX, CX, DX per segment
  std::vector<double> y_koef;
  std::vector<double> z_koef;
  double end_data[12] = {};  // terminating values; not cleared by init

  IGES_SPLI() { init(); }
  void init();
  void reset();
  void copy(const IGES_SPLI* src);
};

// 116 point.
class IGES_PNKT : public IGES_ENTY {
 public:
  PUNKT pnkt;

  IGES_PNKT() { init(); }
  void init();
  void reset();
  void copy(const IGES_PNKT* src);
};

// 124 transformation matrix. MATRIX has its own init/reset/copy, so the
// record operations are ig_init, ig_reset, ig_copy.
class IGES_TRMT : public MATRIX, public IGES_ENTY {
 public:
  std::int32_t int1 = 0;

  IGES_TRMT() { ig_init(); }
  void ig_init();
  void ig_reset();
  void ig_copy(const IGES_TRMT* src);
};

// 125 flash.
class IGES_FLASH : public IGES_ENTY {
 public:
  PUNKT pnkt;
  double real1 = 0.0, real2 = 0.0, real3 = 0.0;

  IGES_FLASH() { init(); }
  void init();
  void reset();
  void copy(const IGES_FLASH* src);
};

// 126 rational B-spline curve.
class IGES_BSPL : public IGES_ENTY {
 public:
  std::int32_t K = 0;  // upper index of the sum
  std::int32_t M = 0;  // degree
  std::int32_t prop1 = 0, prop2 = 0, prop3 = 0, prop4 = 0;  // planar, closed, polynomial, periodic
  std::vector<double> knots;    // K+M+2
  std::vector<double> weights;  // K+1
  std::vector<PUNKT> ctrl;      // K+1
  double v0 = 0.0, v1 = 0.0;
  PUNKT normal;

  IGES_BSPL() { init(); }
  void init();
  void reset();
  void copy(const IGES_BSPL* src);
};

// 214 leader.
class IGES_MSPF : public IGES_ENTY {
 public:
  double pfeil_hoeh = 0.0;
  double pfeil_brei = 0.0;
  double zt = 0.0;
  PUNKT pfeil;              // arrowhead
  std::vector<PUNKT> pnkt;  // segment end points (N)

  IGES_MSPF() { init(); }
  int anzl() const { return static_cast<int>(pnkt.size()); }
  void init();
  void reset();
  void copy(const IGES_MSPF* src);
};

// One string of a note.
class IGES_STRING {
 public:
  std::int32_t int1 = 0;
  std::int32_t char_anzl = 0;
  double rahm_dick = 0.0;  // box width
  double rahm_hoeh = 0.0;  // box height
  double char_brei = 0.0;  // character width
  std::int32_t font_code = 0;
  IGES_FONT Font;
  double slant = 0.0;
  double roti_wnkl = 0.0;
  double spacing = 0.0;
  std::int32_t mirror = 0;    // 0 none, 1 perpendicular to baseline, 2 about it
  std::int32_t vertical = 0;  // 1 vertical text
  std::int32_t flag = 0;      // the flag of IGES_TEXT::add_string (alignment code)
  std::int32_t ctrl_codes = 0;  // non-zero: the text carries format codes
  std::int32_t width_flag = 0;
  PUNKT base;
  std::string string;

  IGES_STRING() { init(); }
  void init();
  void reset();
  void copy(const IGES_STRING* src);
  static void realloc(std::vector<IGES_STRING>& arr, int new_count);

  int is_empty() const;
  int only_blanks() const;
  int anzl_blanks() const;
  double get_laenge();
  std::string strip_format_codes();
};

// 212 general note, 6050 attribute definition, 6051 attribute.
class IGES_TEXT : public IGES_ENTY {
 public:
  double real1 = 0.0;
  std::int32_t int1 = 0;
  std::vector<IGES_STRING> strings;
  std::int32_t int2 = 0;  // not copied

  IGES_TEXT() { init(); }
  int anzl() const { return static_cast<int>(strings.size()); }
  void init();
  void reset();
  void copy(const IGES_TEXT* src);
  int add_string(const char* text, const char* font, PUNKT start, double height, double rot,
                 double slant, double spacing, int flag);
};

// One child of an element, as the fetchers hand it to the writers.
class ELEM_SOEHNE {
 public:
  std::int32_t index = 0;   // row of the child
  std::int32_t de_ptr = 0;  // its DE pointer in the IGES file being written
  std::int32_t type = 0;
  std::int32_t form = 0;
  std::int32_t skip = 0;  // non-zero: the inbound create pass skips it
  // Non-zero: the row whose transformation (IGES_LIST::trmt) is the
  // entry's, referred to instead of copied; an own trmt takes its place.
  std::int32_t row_trmt = 0;
  std::unique_ptr<IGES_TRMT> trmt;
  std::unique_ptr<IGES_RECORD> recd;
  std::vector<std::int32_t> numm;  // target-side element numbers

  ELEM_SOEHNE();
  ~ELEM_SOEHNE();
  ELEM_SOEHNE(ELEM_SOEHNE&&) noexcept;
  ELEM_SOEHNE& operator=(ELEM_SOEHNE&&) noexcept;

  // The entry's transformation: its own, else its row's when it refers to
  // it; null for none.
  const IGES_TRMT* matrix() const;

  void init();
  void reset();
  // Copies the five entry fields and fills only the transformation and
  // record the destination already holds; the numbers are duplicated.
  void copy(const ELEM_SOEHNE* src);
  static void realloc(std::vector<ELEM_SOEHNE>& arr, int new_count);
};

// 210 general label.
class IGES_GLAB : public IGES_ENTY {
 public:
  std::vector<IGES_TEXT> notes;
  PUNKT p1, p2, p3;
  std::vector<ELEM_SOEHNE> leaders;

  IGES_GLAB() { init(); }
  void init();
  void reset();
  void copy(const IGES_GLAB* src);
};

// 228 general symbol.
class IGES_SYMBOL : public IGES_ENTY {
 public:
  std::string name;
  std::vector<IGES_TEXT> notes;
  std::vector<ELEM_SOEHNE> children;
  std::int32_t int1 = 0, int2 = 0;
  PUNKT p1, p2, p3;

  IGES_SYMBOL() { init(); }
  void init();
  void reset();
  void copy(const IGES_SYMBOL* src);
};

// 230 sectioned area.
class IGES_FLAECHE : public IGES_ENTY {
 public:
  std::int16_t int1 = 0;
  std::int32_t pattern = 0;
  PUNKT srff_pnkt;
  double abst = 0.0;
  double wnkl = 0.0;
  std::string pattern_name;
  KIT_OBJ_ID kit_id = 0;  // cleared by the constructor only

  IGES_FLAECHE() { init(); }
  void init();
  void reset();
  void copy(const IGES_FLAECHE* src);
};

// 314 colour definition.
class IGES_COLOR : public IGES_ENTY {
 public:
  double red = 0.0, green = 0.0, blue = 0.0;  // percent
  std::string name;
  std::int32_t numm = 0;

  IGES_COLOR() { init(); }
  void init();
  void reset();
  void copy(const IGES_COLOR* src);
};

// 308, 408, 409, 402 forms 1, 7, 14, 15: subfigure definition or instance.
class IGES_SBFG : public IGES_ENTY {
 public:
  std::int32_t depth = 0;
  PUNKT pnkt;
  SBFG_INST_DATN inst;
  std::int32_t int1 = 0;
  double rotation = 0.0;
  double scale = 1.0;
  std::string other_name;
  std::string name;
  ATTR_LIST attr_list;  // kept by reset, released with the record
  KIT_OBJ_ID kit_id = 0;

  IGES_SBFG() { init(); }
  void init();
  void reset();
  void copy(const IGES_SBFG* src);
};

// 404 drawing (no common tail).
class IGES_DRAW : public IGES_RECORD {
 public:
  std::vector<PUNKT> view_orig;  // XORIGIN, YORIGIN of each view
  std::vector<std::int32_t> array2;

  IGES_DRAW() { init(); }
  int view_anzl() const { return static_cast<int>(view_orig.size()); }
  void init();
  void reset() { init(); }
  void copy(const IGES_DRAW* src);
};

// 406 property.
class IGES_PROP : public IGES_ENTY {
 public:
  std::int32_t anzl = 0;
  std::string wert;

  IGES_PROP() { init(); }
  void init();
  void reset();
  void copy(const IGES_PROP* src);
};

// 410 view.
class IGES_VIEW : public IGES_ENTY {
 public:
  std::int32_t numm = 0;
  std::string name;
  double scale = 1.0;
  std::unique_ptr<PUNKT> p1, p2;
  std::unique_ptr<IGES_TRMT> trmt;

  IGES_VIEW() { init(); }
  void init();
  void reset();
  // Copies the transformation's matrix only.
  void copy(const IGES_VIEW* src);
};

// 8888: layer definition row of a kit read or the export file.
class LayerRow : public IGES_RECORD {
 public:
  std::string name;
  COL_TAB colour;
  VELM_ATTR attr;

  LayerRow() { init(); }
  VELM_ATTR* attr_ptr() override { return &attr; }
  void init() { name.clear(); }
  void reset() { init(); }
  void copy(const LayerRow* src);
};

// Vertices of a polyline as the kit reader collects them.
class POLY_PKT_LIST {
 public:
  std::int32_t int1 = 0;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
  std::vector<PUNKT> pnkt;
  std::vector<double> bulge;  // empty until a vertex has a bulge

  // Appends one vertex; returns the new count.
  int app_pnkt(PUNKT p, double b);
};

// Entity type to record class. igs_neu_recd creates the record of a type
// (402 by its form); null when the type has no record. igs_hat_recd tells
// whether a type has one (child: the child-entry table, which leaves out
// 124, 314, 404, 410, 444 and 8888).
std::unique_ptr<IGES_RECORD> igs_neu_recd(int type, int form);
bool igs_hat_recd(int type, int form, bool child);
// Releases the record of a row of (type, form). A type without a record
// class is reported on standard output ("Unbekannter Typ") and its record
// is left to its owner.
void igs_frei_recd(int type, int form, std::unique_ptr<IGES_RECORD>& r);
// Copies src into dst, both of the class of (type, form); 0, or -1 when the
// type has no record or a pointer is null.
int igs_copy_recd(int type, int form, IGES_RECORD* dst, const IGES_RECORD* src);

// The record as its class (null when absent or of another class). A record
// of exactly that class is told by its type at once.
template <class T>
T* igs_recd_as(IGES_RECORD* r) {
  if (r && typeid(*r) == typeid(T)) return static_cast<T*>(r);
  return dynamic_cast<T*>(r);
}
template <class T>
const T* igs_recd_as(const IGES_RECORD* r) {
  return igs_recd_as<T>(const_cast<IGES_RECORD*>(r));
}
