// Attribute definitions and attributes of a subfigure or block, and the list
// that holds them (one per IGES_SBFG, one in IGES_GLOB_STRC).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "igesmodel/geom.h"
#include "igesmodel/igs_strc_base.h"

// Placement of an attribute text.
struct ATTR_PLACEMENT {
  PUNKT posi;
  double height = 3.5;
  double real2 = 0.0;
  double real3 = 0.0;
  double real4 = 0.0;
  double width = 1.0;
  std::int32_t just = 0;
  std::int32_t flag = 0;
};

class ATTR_DEFN {
 public:
  enum Kind : std::int32_t { NONE = 0, TEXT = 1, INTEGER = 2, REAL = 3 };

  std::int32_t number = 0;  // position in its list, from 1
  std::int32_t kind = 0;
  std::string tag;
  std::string prompt;
  PUNKT posi;
  // Value and default: by kind the text, the integer or the real.
  std::string wert_text;
  std::int32_t wert_int = 0;
  double wert_real = 0.0;
  std::string dflt_text;
  std::int32_t dflt_int = 0;
  double dflt_real = 0.0;
  double height = 3.5;
  double real2 = 0.0;
  double real3 = 0.0;
  double real4 = 0.0;
  double width = 1.0;
  IGES_FONT font;
  std::int32_t just = 0;
  std::int32_t flag = 0;
  std::unique_ptr<ATTR_DEFN> next;

  void init();  // the font is left alone
  void reset() { init(); }
  // Not copied: the fourth real, the flag, the font; next stays null.
  void copy(const ATTR_DEFN* src);
  void set_placement(ATTR_PLACEMENT pl);
};

class ATTR_LIST {
 public:
  std::int32_t count = 0;
  std::unique_ptr<ATTR_DEFN> first;

  ATTR_LIST() = default;
  ATTR_LIST(const ATTR_LIST& o) { copy(&o); }
  ATTR_LIST& operator=(const ATTR_LIST& o);
  ATTR_LIST(ATTR_LIST&& o) noexcept;
  ATTR_LIST& operator=(ATTR_LIST&& o) noexcept;
  ~ATTR_LIST() { reset(); }

  void init();
  void reset();  // deletes every entry, then init
  void copy(const ATTR_LIST* src);
  // Appends a constructed entry numbered 1 + entries before it (count kept).
  ATTR_DEFN* new_entry();
  int add_attdef(const char* tag, const char* prompt, const char* dflt, ATTR_PLACEMENT pl);
  int add_attrib(const char* tag, const char* value, const IGES_FONT* font, ATTR_PLACEMENT pl);
  int set_attrib(const char* tag, const char* prompt, const char* value, ATTR_PLACEMENT pl);
  int add_int(const char* tag, const char* prompt, int dflt, ATTR_PLACEMENT pl);
  int set_int(const char* tag, int value);
  int add_real(const char* tag, const char* prompt, double dflt, ATTR_PLACEMENT pl);
  int set_real(const char* tag, double value);
  // The tag, or the tag followed by the smallest unused number from 2.
  std::string unique_name(const char* tag) const;
  ATTR_DEFN* lookup(const char* tag) const;

 private:
  ATTR_DEFN* last_ = nullptr;  // last entry, for appending without a walk
};
