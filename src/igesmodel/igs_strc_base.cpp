/*
 * Gives the small shared records their default, set and copy behaviour; entity records embed
 * several of them. Most methods only assign fields, and each init brings a record back to defaults
 * in place, so a record can be reused. The copies differ in what they keep: VELM_ATTR resets the
 * destination first, while IGES_FONT leaves a destination text alone when the source text is
 * empty. The one calculation is ezge_trmt, which turns mirror, scale, rotation and insertion of a
 * subfigure instance into a matrix with translation.
 */
#include "igesmodel/igs_strc_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "driver/globals.h"
#include "igesmodel/igs_strc_ent.h"

// ---- STATUS ----

void STATUS::set(int b, int s, int u, int h) {
  blank = static_cast<std::uint8_t>(b);
  subordinate = static_cast<std::uint8_t>(s);
  use = static_cast<std::uint8_t>(u);
  hierarchy = static_cast<std::uint8_t>(h);
}

// ---- VELM_ATTR ----

void VELM_ATTR::init() {
  line_form = line_form_aux = 0;
  style_name.clear();
  level = level_aux = 0;
  line_dick = line_dick_aux = 0;
  farb_numm = 0;
  LayerName.clear();
  layer_aux = 0;
  status.init();
  scale = 0.0;
}

void VELM_ATTR::set() {
  init();
  scale = 1.0;
}

// The status must come second, because the plain set runs init, which clears it.
void VELM_ATTR::set(const STATUS& st) {
  set();
  status.set(st);
}

void VELM_ATTR::copy(const VELM_ATTR* src) {
  // The self test is needed because reset would empty the source before it is read.
  if (!src || src == this) return;
  reset();
  line_form = src->line_form;
  line_form_aux = src->line_form_aux;
  level = src->level;
  level_aux = src->level_aux;
  line_dick = src->line_dick;
  line_dick_aux = src->line_dick_aux;
  farb_numm = src->farb_numm;
  scale = src->scale;
  status = src->status;
  LayerName = src->LayerName;
  style_name = src->style_name;
}

// ---- DIRC_ENTR ----

void DIRC_ENTR::set() { set("        "); }

namespace {
// At most 8 of the 10 bytes are filled after zeroing, so the field always ends in NUL; a null text
// leaves it empty. The text must not point into the field itself, which is wiped first.
void store8(char (&field)[10], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::memcpy(field, text, std::min<size_t>(std::strlen(text), 8));
}
}  // namespace

void DIRC_ENTR::set(const char* label_text) {
  struktur = view = trmt = label_disp = form = 0;
  store8(status, "00000000");
  store8(label, label_text);
}

void DIRC_ENTR::set_status(const char* text) { store8(status, text); }
void DIRC_ENTR::set_label(const char* text) { store8(label, text); }

// ---- IGES_FONT ----

void IGES_FONT::init() {
  number = kind = 0;
  style_name.clear();
  Font.clear();
  font_file.clear();
  size1 = size2 = size3 = 0.0;
}

void IGES_FONT::copy(const IGES_FONT* src) {
  number = src->number;
  kind = src->kind;
  size1 = src->size1;
  size2 = src->size2;
  size3 = src->size3;
  if (!src->style_name.empty()) style_name = src->style_name;
  if (!src->Font.empty()) Font = src->Font;
  if (!src->font_file.empty()) font_file = src->font_file;
}

void IGES_FONT::set(const char* style, const char* file, int num, double real1, double /*real2*/,
                    double real3) {
  reset();
  if (style) style_name = style;
  if (file) {
    Font = file;
    const size_t n = Font.size();
    // Example: "abc.shx" gives Font "abc", font_file "abc.shx" and kind 20. Another file name
    // stays whole in Font, with kind 0 and font_file empty.
    if (n >= 4 && (Font.compare(n - 4, 4, ".shx") == 0 || Font.compare(n - 4, 4, ".SHX") == 0)) {
      Font.resize(n - 4);
      font_file = file;
      kind = 20;
    }
  }
  number = num;
  size1 = real1;
  size3 = real3;
}

void IGES_FONT::set_names(const char* font, const char* file, const char* style) {
  if (font) Font = font;
  if (file) font_file = file;
  if (style) style_name = style;
}

void IGES_FONT::set_font(const char* file) {
  if (file) font_file = file;
}

// ---- SBFG_INST_DATN ----

void SBFG_INST_DATN::init() {
  mirr = 0;
  scale = VEKTOR(1.0, 1.0, 1.0);
  rotation = 0.0;
  base.init();
  insert.init();
}

int SBFG_INST_DATN::ezge_trmt(IGES_TRMT* out) {
  const double e = ALLG_SYST_EPSL / 100.0;
  if (std::fabs(rotation) <= e && mirr == 0 && std::fabs(scale.x - 1.0) <= e &&
      std::fabs(scale.y - 1.0) <= e && std::fabs(scale.z - 1.0) <= e && std::fabs(insert.x) <= e &&
      std::fabs(insert.y) <= e && std::fabs(insert.z) <= e) {
    // Only ident is written here, so the caller must test it before reading the matrix elements.
    out->ident = 1;
    return 1;
  }
  out->ident = 0;
  double sx = 1.0, sy = 1.0;
  if (scale.x < 0.0) {
    // A negative factor counts as a mirror, and the XOR lets it cancel one already set: mirr 2
    // with scale.x -1 becomes mirr 0, and sx turns the factor back to 1.
    mirr ^= 2;
    sx = -1.0;
  }
  if (scale.y < 0.0) {
    mirr ^= 1;
    sy = -1.0;
  }
  const double c = std::cos(rotation), s = std::sin(rotation);
  double r[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
  if (mirr == 1 || mirr == 3) {
    r[1][0] = -s;
    r[1][1] = -r[1][1];
    r[2][2] = -1.0;
  }
  if (mirr == 2 || mirr == 3) {
    r[0][0] = -r[0][0];
    r[0][1] = -r[0][1];
    r[2][2] = -1.0;
  }
  const double f[3] = {scale.x * sx, scale.y * sy, scale.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Tiny rounding residue becomes an exact zero first; then row i takes factor i, so scaling
      // acts after rotation.
      if (std::fabs(r[i][j]) < e) r[i][j] = 0.0;
      r[i][j] *= f[i];
    }
  out->r11 = r[0][0], out->r12 = r[0][1], out->r13 = r[0][2];
  out->r21 = r[1][0], out->r22 = r[1][1], out->r23 = r[1][2];
  out->r31 = r[2][0], out->r32 = r[2][1], out->r33 = r[2][2];
  out->t1 = insert.x;
  out->t2 = insert.y;
  out->t3 = insert.z;
  return 0;
}

// ---- VELM_UTBI_LIST, VELM_SYMB_DATN, COL_TAB ----

void VELM_UTBI_LIST::init() {
  const KIT_OBJ_ID id = kit_id;
  *this = VELM_UTBI_LIST{};
  kit_id = id;
}

void VELM_SYMB_DATN::init() { *this = VELM_SYMB_DATN{}; }

