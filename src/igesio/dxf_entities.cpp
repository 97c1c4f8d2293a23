/*
 * Turns the BLOCKS and ENTITIES sections of a DXF file into rows of the IGES element list. The
 * group reader fills the global DXF_PARAMETER_STRC with one entity, a creator makes a row and its
 * record from it, and ldv800 adds the common attributes and father links before the next entity
 * overwrites the buffer. Inserts, dimensions and blocks are also noted in g_listen, so stt845 has
 * to run after both sections to join them by name. Between steps, code and value hold the group
 * read ahead, which starts the next entity.
 */
#include "igesio/dxf_entities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/run_limits.h"
#include "driver/trc_hooks.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "inbound/cee800_best_velm_attr.h"

namespace {

constexpr double PI = 3.141592653589793;
double rad(double grad) { return grad * PI / 180.0; }

// Lists of the read: rows in file order.
struct LeseListen {
  std::vector<int> inserts;
  std::vector<int> masse;
  // Blocks by name; the last block of a name is found first.
  std::unordered_map<std::string, std::vector<int>> bloecke;
};
// State shared by the section readers and stt845. It holds indexes into IGES_ELEM_LIST, so entries
// left from an earlier read would name the wrong rows.
LeseListen g_listen;
// Set by the polyline reader when the file ended inside the polyline.
bool g_poly_eof = false;

bool beginnt(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A report that names a line of the DXF file.
void meld_zeile(char art, const char* modul, int nummer, int ziel, long zeile) {
  // The message calls take no line argument; the line travels in this global context, which is
  // reset afterwards so that later messages do not carry it.
  SECT_MELD& ctx = SECT_MELD_STRC;
  ctx.zust = 1;
  ctx.type = 1;
  ctx.poin = static_cast<int>(zeile);
  if (art == 'E')
    mfa100_meld_fehl(modul, nummer, ziel);
  else
    mfa110_meld_warn(modul, nummer, ziel);
  ctx.init();
}

// A new row of that type and form: its index, or 0 with error 370.
int neue_zeile(int type, int form, const char* modul) {
  // Row 0 is refused together with -1, because callers test the result as a truth value and 0
  // means no row.
  const int r = ldv125_get_next_free_index();  // -1 when the table cannot grow
  if (r <= 0) {
    mfa100_meld_fehl(modul, 370, 2);
    return 0;
  }
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = type;
  z.form = form;
  return r;
}

// The row owns the new record, and any record it had is freed. The returned pointer is only
// borrowed: it ends when the row's elem is replaced or reset.
template <class T>
T* neuer_recd(int row) {
  auto rec = std::make_unique<T>();
  T* p = rec.get();
  IGES_ELEM_LIST[row].elem = std::move(rec);
  return p;
}

PUNKT pt(int i) { return PUNKT(DXF_PARAMETER_STRC.pnkt[i]); }

// Point of an arc: centre plus radius turned by the angle in the xy plane.
PUNKT bogen_punkt(const PUNKT& m, double r, double a) { return PUNKT(m.x + r * std::cos(a), m.y + r * std::sin(a), m.z); }

void fuelle_string(IGES_STRING& s) {
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  s.string = b.text[0];
  s.char_anzl = static_cast<std::int32_t>(s.string.size());
  s.font_code = 1;
  s.rahm_hoeh = b.real4x[0];
  // The slant is the complement of the buffer's angle, in radians: 0 becomes 90 degrees and 15
  // becomes 75.
  s.slant = rad(90.0 - b.wnkl[1]);
  s.roti_wnkl = rad(b.wnkl[0]);
  // Drops bit 0 and keeps the two mirror bits of the text generation flags: 2 (backward) becomes
  // 1, 4 (upside down) becomes 2, and both together become 3.
  s.mirror = (b.int7x[1] >> 1) & 3;
  s.base = pt(0);
}

// Font name of a text style: its font file, lower-cased, without ".shx".
std::string font_name(const std::string& file) {
  std::string f = file;
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "TXT.SHX" becomes "txt", while a name with another extension such as "arial.ttf" keeps it.
  if (f.size() >= 4 && f.compare(f.size() - 4, 4, ".shx") == 0) f.resize(f.size() - 4);
  return f;
}

// Common to texts and attributes: a row whose record holds exactly one string, filled from the
// buffer. The style is looked up only with mit_font, and an unknown style leaves the font as the
// record was made.
int text_row(int type, bool mit_font, const char* modul) {
  const int r = neue_zeile(type, 0, modul);
  if (!r) return 0;
  IGES_TEXT* t = neuer_recd<IGES_TEXT>(r);
  t->strings.emplace_back();
  IGES_STRING& s = t->strings.back();
  fuelle_string(s);
  const char* style = DXF_PARAMETER_STRC.text[6];
  if (mit_font && *style) {
    const int i = dxf420_get_style(style);
    if (i >= 0) s.Font.Font = font_name(DXF_STYLE_ARRAY[static_cast<std::size_t>(i)].font);
  }
  return r;
}

// What a POLYLINE's row takes from its own groups: layer, line type,
// colour, flags, thickness, elevation and extrusion.
struct PolyKopf {
  char layer[256], ltype[256];
  std::int32_t farbe = 0, flags = 0, flag66 = 0, flag67 = 0;
  double dicke = 0;
  VEKTOR elevation, extrusion;

  static void kopie(char* dst, const char* src) {
    const std::size_t n = std::strlen(src);
    std::memcpy(dst, src, n + 1);
  }
  // Has to run before the first VERTEX is read, since each vertex reuses the same global buffer.
  void sichern(const DXF_PARAMETER& b) {
    kopie(layer, b.text[7]);
    kopie(ltype, b.text[5]);
    farbe = b.farbe;
    flags = b.int7x[0];
    flag66 = b.flag66;
    flag67 = b.flag67;
    dicke = b.dicke;
    elevation = b.pnkt[8];
    extrusion = b.extrusion;
  }
  // The reset clears what the last vertex left, so that ldv800 and the extrusion step see only the
  // polyline's own values. The polyline's other groups are not brought back.
  void zurueck(DXF_PARAMETER& b) const {
    b.reset(0);
    kopie(b.text[7], layer);
    kopie(b.text[5], ltype);
    b.farbe = farbe;
    b.int7x[0] = flags;
    b.flag66 = flag66;
    b.flag67 = flag67;
    b.dicke = dicke;
    b.pnkt[8] = elevation;
    b.extrusion = extrusion;
  }
};

std::unique_ptr<IGES_TRMT> neue_matrix() { return std::make_unique<IGES_TRMT>(); }

// Moves everything of row `von` into row `nach`; `nach` keeps its sons,
// `von` ends empty (type 0).
void zeile_uebernehmen(int nach, int von) {
  // The two rows must differ, since von is reset at the end. The sons are left out of the copy on
  // purpose: stt845 uses this to give a dimension the contents of its block.
  IGES_LIST& n = IGES_ELEM_LIST[nach];
  IGES_LIST& v = IGES_ELEM_LIST[von];
  n.iges_type = v.iges_type;
  n.form = v.form;
  n.ersz_type = v.ersz_type;
  n.ersz_form = v.ersz_form;
  n.ebne_kenn = v.ebne_kenn;
  n.lstf_bits = v.lstf_bits;
  n.phys_abhg = v.phys_abhg;
  n.dirc_entr = v.dirc_entr;
  n.status = v.status;
  n.symb_datn = std::move(v.symb_datn);
  n.trmt = std::move(v.trmt);
  n.elem = std::move(v.elem);
  n.velm_anzl = v.velm_anzl;
  n.velm_numm = v.velm_numm;
  n.velm_numm_feld = std::move(v.velm_numm_feld);
  n.asso_anzl = v.asso_anzl;
  n.asso_list = std::move(v.asso_list);
  n.prop_anzl = v.prop_anzl;
  n.prop_list = std::move(v.prop_list);
  // The fathers go with the entity; the block's own fathers are dropped.
  n.vatr_tauschen(v);
  v.reset(0);
  ++LDV_STATE.link_stand;
  // Every father now names the row the entity moved to.
  for (vatr_knot* f = n.vatr_list; f; f = f->next) {
    if (!ldv010_zeile_gueltig(f->vatr)) continue;
    for (sohn_knot* s = IGES_ELEM_LIST[f->vatr].sohn_list; s; s = s->next)
      if (s->sohn == von) s->sohn = nach;
  }
}

}  // namespace

// Reserves a row as neue_zeile does, but leaves its type and form to the caller.
int ldv132_ext_locl_datn_strc() {
  const int r = ldv125_get_next_free_index();
  if (r > 0) return r;
  mfa100_meld_fehl("ldv132", 370, 2);
  return 0;
}

// Needed when a read is given up before stt845, which otherwise empties the lists itself.
void dxf800_reset_listen() {
  g_listen.inserts.clear();
  g_listen.masse.clear();
  g_listen.bloecke.clear();
}

// ------------------------------------------------------------ drawing

int ldv819_dxf_prepare_drawing() {
  TrcScope trc("ldv819");
  if (DRAW_ANZ > 0 && !LISTE_DRAW.empty()) return 0;  // a second TABLES section
  const int r = neue_zeile(404, 0, "ldv819");
  if (!r) return -1;
  neuer_recd<IGES_DRAW>(r);
  // The reader works with a single drawing, at index 0: ldv800 attaches paper-space entities to it
  // and ldv817 adds the viewports.
  LISTE_DRAW.assign(1, DRAW_LIST{});
  LISTE_DRAW[0].row = r;
  DRAW_ANZ = 1;
  DRAW_GROESSE = 1;
  return 0;
}

// ------------------------------------------------------------ common part

int ldv800_dxf_add_allg(int row, long start_line, int block) {
  // Expects the buffer to still hold this entity's groups and the row to have its type and form.
  // block is the row of the enclosing block, or 0 for the ENTITIES section.
  TrcScope trc("ldv800");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  DIRC_ENTR& d = z.dirc_entr;
  d.type = d.type2 = z.iges_type;
  d.form = z.form;
  d.parm_ptr = d.seq1 = static_cast<std::int32_t>(start_line);
  d.seq2 = static_cast<std::int32_t>(start_line + 1);
  const int layer = dxf120_get_layer(b.text[7]);
  d.level = layer;
  const DIRC_ENTR* bd = block > 0 ? &IGES_ELEM_LIST[block].dirc_entr : nullptr;
  // 256 means by layer and 0 by block. The block's row has been through this function before its
  // entities are read, so its colour is already resolved; outside a block, by block stays 0.
  if (b.farbe == 256 && layer >= 0)
    d.color = DXF_LAYER_ARRAY[static_cast<std::size_t>(layer)].farbe;
  else if (b.farbe == 0)
    d.color = bd ? bd->color : 0;
  else
    d.color = b.farbe;
  const char* lt = b.text[5];
  // An empty name counts as BYLAYER. Only BYBLOCK gets the weight 25, the other two branches 50.
  if ((!*lt || std::strcmp(lt, "BYLAYER") == 0) && layer >= 0) {
    d.line_font = dxf220_get_ltype(DXF_LAYER_ARRAY[static_cast<std::size_t>(layer)].ltype.c_str());
    d.line_weight = 50;
  } else if (std::strcmp(lt, "BYBLOCK") == 0) {
    d.line_font = bd ? bd->line_font : 0;
    d.line_weight = 25;
  } else {
    d.line_font = dxf220_get_ltype(lt);
    d.line_weight = 50;
  }
  // Eight digits and the terminating zero. The 01 in the second pair marks an entity of a block as
  // physically dependent on it.
  std::memcpy(d.status, block > 0 ? "00010001" : "00000001", 9);
  const double eps = ALLG_SYST_EPSL;
  // Thickness and elevation are only reported, not converted; the row is kept and processed
  // further.
  if (std::fabs(b.dicke) > eps || std::fabs(b.pnkt[8].z) > eps) meld_zeile('E', "ldv800", 940, 1, start_line);
  if (block > 0) {
    // The link is stored in both directions. stt845 later searches the father list to see whether
    // a dimension lies inside the block it names.
    ldv846_spch_refz_datn(block, row, 'f');
    ldv846_spch_refz_datn(row, block, 'b');
  }
  if (z.iges_type != 410 && z.elem) cee800_best_velm_attr(z.elem->attr_ptr(), &d);
  // Group 67 marks a paper-space entity, which becomes a son of the drawing. Views are left out
  // because ldv817 enters them in the drawing's view list itself.
  if (b.flag67 != 0 && z.iges_type != 410 && DRAW_ANZ > 0 && !LISTE_DRAW.empty()) {
    const int draw = LISTE_DRAW[0].row;
    ldv846_spch_refz_datn(draw, row, 'f');
    ldv846_spch_refz_datn(row, draw, 'b');
  }
  return 0;
}

// ------------------------------------------------------------ creators

int ldv820_dxf_add_trmt(int row, const VEKTOR& extrusion) {
  // Builds the axes of the entity's own coordinate system from its extrusion and hangs them on the
  // row as a matrix. It replaces any matrix already there.
  double len = 0;
  VEKTOR n = extrusion.norm(&len);
  // Without an extrusion the row gets no matrix; ldv810 tests for this before it applies uneven
  // scales.
  if (len <= ALLG_SYST_EPSL) return 0;
  // The DXF arbitrary axis rule: close to the z axis, within 1/64, the x axis is world y cross n,
  // otherwise world z cross n. The normal (0, 0, 1) gives (1, 0, 0), and (0, 0, -1) gives (-1, 0,
  // 0).
  VEKTOR ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? VEKTOR(n.z, 0, -n.x) : VEKTOR(-n.y, n.x, 0);
  ax.norm();
  VEKTOR ay;
  ay.vekt_prod(&n, &ax);
  ay.norm();
  auto m = neue_matrix();
  m->r11 = ax.x, m->r12 = ax.y, m->r13 = ax.z;
  m->r21 = ay.x, m->r22 = ay.y, m->r23 = ay.z;
  m->r31 = n.x, m->r32 = n.y, m->r33 = n.z;
  IGES_ELEM_LIST[row].trmt = std::move(m);
  return 0;
}

int ldv801_dxf_add_line(int* row) {
  *row = neue_zeile(110, 0, "ldv801");
  if (!*row) return -1;
  IGES_LINE* l = neuer_recd<IGES_LINE>(*row);
  l->line.anfg = pt(0);
  l->line.ende = pt(1);
  return 0;
}

int ldv802_dxf_add_point(int* row) {
  *row = neue_zeile(116, 0, "ldv802");
  if (!*row) return -1;
  neuer_recd<IGES_PNKT>(*row)->pnkt = pt(0);
  return 0;
}

int ldv803_dxf_add_circle(int* row) {
  *row = neue_zeile(100, 0, "ldv803");
  if (!*row) return -1;
  IGES_KRBG* k = neuer_recd<IGES_KRBG>(*row);
  k->krbg.mitt = pt(0);
  // Equal start and end points stand for a full circle. The point lies one radius from the centre
  // along x.
  k->krbg.anfg = k->krbg.ende = PUNKT(pt(0) + VEKTOR(DXF_PARAMETER_STRC.real4x[0], 0, 0));
  return ldv820_dxf_add_trmt(*row, DXF_PARAMETER_STRC.extrusion);
}

int ldv804_dxf_add_arc(int* row) {
  *row = neue_zeile(100, 1, "ldv804");
  if (!*row) return -1;
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  IGES_KRBG* k = neuer_recd<IGES_KRBG>(*row);
  k->krbg.mitt = pt(0);
  // The angles are in degrees: radius 2 around the origin from 0 to 90 runs from (2, 0) to (0, 2).
  k->krbg.anfg = bogen_punkt(k->krbg.mitt, b.real4x[0], rad(b.wnkl[0]));
  k->krbg.ende = bogen_punkt(k->krbg.mitt, b.real4x[0], rad(b.wnkl[1]));
  return ldv820_dxf_add_trmt(*row, b.extrusion);
}

int ldv806_dxf_add_solid(int* row) {
  *row = neue_zeile(106, 63, "ldv806");
  if (!*row) return -1;
  IGES_COPD* c = neuer_recd<IGES_COPD>(*row);
  // An interpretation flag of 2 means coordinate triples.
  c->ip = 2;
  // The outline runs through the corners 10, 11, 13, 12.
  c->pnkt = {pt(0), pt(1), pt(3), pt(2)};
  return ldv820_dxf_add_trmt(*row, DXF_PARAMETER_STRC.extrusion);
}

int ldv807_dxf_add_text(int* row) {
  *row = text_row(212, true, "ldv807");
  if (!*row) return -1;
  return ldv820_dxf_add_trmt(*row, DXF_PARAMETER_STRC.extrusion);
}

// A multiline text becomes a single string like a TEXT, with the content just as the buffer holds
// it.
int ldv807_dxf_add_mtext(int* row) { return ldv807_dxf_add_text(row); }

int ldv808_dxf_add_shape(int* row) {
  *row = neue_zeile(408, 0, "ldv808");
  if (!*row) return -1;
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  IGES_SBFG* s = neuer_recd<IGES_SBFG>(*row);
  s->name = s->other_name = b.text[1];
  s->pnkt = pt(0);
  s->rotation = rad(b.wnkl[0]);
  // A scale of zero becomes 1, so that the shape does not shrink to a point.
  s->scale = b.real4x[1] < ALLG_SYST_EPSL ? 1.0 : b.real4x[1];
  return ldv820_dxf_add_trmt(*row, b.extrusion);
}

int ldv809_dxf_add_block(int* row) {
  *row = neue_zeile(308, 0, "ldv809");
  if (!*row) return -1;
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  IGES_SBFG* s = neuer_recd<IGES_SBFG>(*row);
  s->name = s->other_name = b.text[1];
  s->pnkt = pt(0);
  // stt845 later merges this value into the depth of each insert that refers to the block.
  s->depth = b.int7x[0];
  // The matrix moves the base point to the origin, so that an insert can place the block by its
  // own point: a base of (10, 5, 0) gives the translation (-10, -5, 0). A base at the origin needs
  // no matrix.
  if (VEKTOR(s->pnkt).eucl_norm() > ALLG_SYST_EPSL) {
    auto m = neue_matrix();
    m->r11 = m->r22 = m->r33 = 1.0;
    m->t1 = -s->pnkt.x;
    m->t2 = -s->pnkt.y;
    m->t3 = -s->pnkt.z;
    IGES_ELEM_LIST[*row].trmt = std::move(m);
  }
  return 0;
}

// Makes one subfigure instance per cell of the array. row receives the first cell, cells all of
// them when given; after a failure partway both still name the cells made, and the caller has to
// finish each with ldv800.
int ldv810_dxf_add_insert(int* row, std::vector<int>* cells) {
  TrcScope trc("ldv810");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  const double eps = ALLG_SYST_EPSL;
  const double sx = b.real4x[1], sy = b.real4x[2], sz = b.real4x[3];
  const double rot = rad(b.wnkl[0]);
  // A missing or zero count means a single column or row.
  int spalten = b.int7x[0] > 1 ? b.int7x[0] : 1;  // 70
  int zeilen = b.int7x[1] > 1 ? b.int7x[1] : 1;   // 71
  // The cells of arrays expand the drawing: beyond the bound of its input
  // the drawing is too large to convert (only the first cell is made).
  const std::int64_t weitere = static_cast<std::int64_t>(spalten) * zeilen - 1;
  if (weitere > 0) {
    const std::int64_t grenze = expansion_limit(ldv_input_entities() + 1);
    // The sum runs over all inserts of the read, so many small arrays reach the bound just as one
    // large one does. A refused array adds nothing to it.
    if (LDV_STATE.zellen + weitere > grenze) {
      ldv_report_too_large("ldv810", grenze);
      spalten = zeilen = 1;
    } else {
      LDV_STATE.zellen += weitere;
    }
  }
  // Column steps along x, row steps along y, both turned by the rotation.
  VEKTOR schritt_sp(b.real4x[4], 0, 0), schritt_ze(0, b.real4x[5], 0);
  // With a column spacing of 10 and a rotation of 90 degrees, the columns advance by (0, 10, 0).
  schritt_sp.rotate(rot);
  schritt_ze.rotate(rot);
  *row = 0;
  for (int ze = 0; ze < zeilen; ++ze) {
    for (int sp = 0; sp < spalten; ++sp) {
      const int r = neue_zeile(408, 0, "ldv810");
      if (!r) return -1;
      if (!*row) *row = r;
      if (cells) cells->push_back(r);
      IGES_SBFG* s = neuer_recd<IGES_SBFG>(r);
      s->name = s->other_name = b.text[1];
      s->pnkt = PUNKT(pt(0) + schritt_sp * sp + schritt_ze * ze);
      s->rotation = rot;
      ldv820_dxf_add_trmt(r, b.extrusion);
      IGES_LIST& z = IGES_ELEM_LIST[r];
      // An even scale fits in the record. Uneven factors go into the matrix, and the record's
      // scale is then set to 1 so that nothing is scaled twice.
      if (std::fabs(sx - sy) < eps && std::fabs(sx - sz) < eps) {
        s->scale = sx;
      } else {
        s->depth = 1;
        if (z.trmt) {
          if (std::fabs(sx) > eps) z.trmt->r11 *= sx;
          if (std::fabs(sy) > eps) z.trmt->r22 *= sy;
          if (std::fabs(sz) > eps) z.trmt->r33 *= sz;
        } else {
          auto m = neue_matrix();
          // A zero factor counts as 1, since it would flatten the block: factors 2, 0, 1 give the
          // diagonal 2, 1, 1.
          m->r11 = std::fabs(sx) < eps ? 1.0 : sx;
          m->r22 = std::fabs(sy) < eps ? 1.0 : sy;
          m->r33 = std::fabs(sz) < eps ? 1.0 : sz;
          z.trmt = std::move(m);
        }
        s->scale = 1.0;
      }
      if (std::fabs(s->scale) < eps) s->scale = 1.0;
    }
  }
  return 0;
}

// Attributes have no IGES type of their own; 6050 and 6051 lie in the range the standard leaves to
// implementors. The text style is not looked up for them.
int ldv811_dxf_add_attdef(int* row) {
  *row = text_row(6050, false, "ldv811");
  if (!*row) return -1;
  return ldv820_dxf_add_trmt(*row, DXF_PARAMETER_STRC.extrusion);
}

int ldv812_dxf_add_attrib(int* row) {
  *row = text_row(6051, false, "ldv812");
  if (!*row) return -1;
  return ldv820_dxf_add_trmt(*row, DXF_PARAMETER_STRC.extrusion);
}

// Consumes the POLYLINE's vertices and its SEQEND from the file, so code and value have moved on
// to the following entity on return. A row of 0 with result 0 means that the polyline was read but
// has no counterpart here.
int ldv813_dxf_add_poly(std::FILE* fp, int* row, int* code, char* value, int size) {
  TrcScope trc("ldv813");
  *row = 0;
  // The POLYLINE's own groups that its row needs, kept while the vertices
  // pass through the buffer.
  PolyKopf poly;
  poly.sichern(DXF_PARAMETER_STRC);
  std::vector<PUNKT> pnkt;
  std::vector<double> bulge;
  int ende = 0;
  // Group 66 announces that vertices follow; without it nothing more is read.
  if (poly.flag66 != 0) {
    for (;;) {
      if (*code == 0 && std::strcmp(value, "VERTEX") == 0) {
        long start = 0;
        ende = hvd502_read_dxf_entity(fp, &start, code, value, size);
        // The vertex is stored before the end of file is checked, so the last one of a truncated
        // file is kept. Points and bulges grow together and share their indexes.
        pnkt.push_back(pt(0));
        bulge.push_back(DXF_PARAMETER_STRC.real4x[2]);
        if (ende != 0) break;
        continue;
      }
      if (*code == 0 && std::strcmp(value, "SEQEND") == 0) {
        long start = 0;
        ende = hvd502_read_dxf_entity(fp, &start, code, value, size);
        break;
      }
      // Another entity: the polyline has no SEQEND; it ends here.
      if (*code == 0) break;
      if (scl520_read_dxf_group(fp, code, value, size) != 0) {
        ende = -1;
        break;
      }
    }
  }
  // The return value already reports creation errors, so the end of the file reaches stt847
  // through this flag.
  g_poly_eof = ende != 0;
  poly.zurueck(DXF_PARAMETER_STRC);
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  // Bit 128 only concerns the line type pattern and is masked off, otherwise it would look like a
  // mesh below.
  const int f = b.int7x[0] & 0x7f;
  const bool zu = (f & 1) != 0;
  // From 16 on the flags describe meshes, which are not converted. Their vertices have been
  // consumed by now, so reading goes on with the next entity.
  if (f >= 16) return 0;
  // Bit 4 marks a spline-fit polyline: 4 is an open one and 5 a closed one. A 3D polyline has 8
  // and takes the other branch.
  if (f >= 4 && f <= 7) {
    *row = neue_zeile(126, 0, "ldv813");
    if (!*row) return -1;
    IGES_BSPL* s = neuer_recd<IGES_BSPL>(*row);
    // K is the highest control point index, so 8 points give 7. M is the degree: spline type 5 is
    // quadratic, others are taken as cubic.
    s->K = static_cast<std::int32_t>(pnkt.size()) - 1;
    s->M = DXF_HEADER_STRC.splinetype == 5 ? 2 : 3;
    s->prop1 = 1;
    // Closed and periodic are set together.
    if (zu) s->prop2 = s->prop4 = 1;
    s->ctrl = std::move(pnkt);
  } else {
    // Closing the outline reads the first point, which an empty polyline does not have.
    if (zu && pnkt.empty()) return -1;
    *row = neue_zeile(106, 11, "ldv813");
    if (!*row) return -1;
    IGES_COPD* c = neuer_recd<IGES_COPD>(*row);
    c->ip = 2;
    if (zu) {
      // The first point is repeated to close the outline. The added bulge of 0 only keeps both
      // lists equally long; the closing segment's bulge is that of the last real vertex.
      pnkt.push_back(pnkt.front());
      bulge.push_back(0.0);
    }
    c->pnkt = std::move(pnkt);
    c->wert = std::move(bulge);
  }
  ldv820_dxf_add_trmt(*row, b.extrusion);
  return 0;
}

int ldv817_dxf_add_viewport(int* row) {
  TrcScope trc("ldv817");
  *row = 0;
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  // Viewport 1 is the paper space itself, and a status below 1 means switched off or not visible.
  // Both leave row at 0.
  if (b.flag69 == 1 || b.flag68 < 1) return 0;
  // Without a drawing (no TABLES section) there is nothing to add a view to.
  if (DRAW_ANZ < 1 || LISTE_DRAW.empty()) return 0;
  *row = neue_zeile(410, 0, "ldv817");
  if (!*row) return -1;
  IGES_VIEW* v = neuer_recd<IGES_VIEW>(*row);
  v->numm = b.flag69;
  v->name = b.text[1];
  v->scale = 1.0;
  DRAW_LIST& dl = LISTE_DRAW[0];
  // DXF gives the centre of the viewport, the drawing wants its lower left corner: centre (10, 8)
  // with size 20 by 16 gives (0, 0).
  if (IGES_DRAW* d = igs_recd_as<IGES_DRAW>(IGES_ELEM_LIST[dl.row].elem.get()))
    d->view_orig.push_back(PUNKT(pt(0) - VEKTOR(b.real4x[0] / 2, b.real4x[1] / 2, 0)));
  VIEW_LIST vl;
  vl.row = *row;
  dl.views.push_back(std::move(vl));
  dl.view_anzl = static_cast<std::int32_t>(dl.views.size());
  return 0;
}

int ldv818_dxf_add_dimension(int* row) {
  TrcScope trc("ldv818");
  const DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  // The low three bits hold the dimension type and the higher ones are flags: 33 is type 1, an
  // aligned dimension. Masking also keeps the index inside kTyp.
  const int t = b.int7x[0] & 7;
  static constexpr int kTyp[8] = {216, 216, 202, 206, 222, 202, 218, 444};
  *row = neue_zeile(kTyp[t], 0, "ldv818");
  if (!*row) return -1;
  IGES_MASS* m = neuer_recd<IGES_MASS>(*row);
  m->pnkt = pt(2);
  m->text = b.text[0];
  m->block_name = b.text[1];
  m->style_index = dxf320_get_dimstyle(b.text[2]);
  m->kind = kTyp[t];
  m->new_part();
  switch (t) {
    case 0:
    case 1: {
      IGES_ABMA* a = m->abma();
      a->p1 = pt(3);
      a->p2 = pt(4);
      a->mp = pt(0);
      a->angle = rad(b.wnkl[0]);
      // Type 0 is a rotated linear dimension and type 1 an aligned one, so the type serves as the
      // flag.
      a->aligned = t;
      break;
    }
    case 2: {
      IGES_WIMA* w = m->wima();
      w->ba = pt(4);
      w->be = pt(5);
      w->mp = pt(6);
      // An angular dimension gives two lines, points 4 to 3 and 5 to 0, and its vertex is where
      // they meet. With 4 at (1, 0), 3 at (5, 0), 5 at (0, 1) and 0 at (0, 5), it is the origin.
      const VEKTOR p1 = pt(4), d1 = pt(3) - pt(4), p2 = pt(5), d2 = pt(0) - pt(5);
      VEKTOR s;
      egr320_VEC_lin_isc_lin(&p1, &d1, &p2, &d2, &s);
      w->vert = PUNKT(s);
      // An arm point on the vertex gives no direction: the line's other
      // end is taken.
      if (w->ba.dist2d(&w->vert) < ALLG_SYST_EPSL) w->ba = pt(3);
      if (w->be.dist2d(&w->vert) < ALLG_SYST_EPSL) w->be = pt(0);
      break;
    }
    case 3: {
      IGES_DUMA* d = m->duma();
      d->p1 = pt(0);
      d->p2 = pt(5);
      d->leader_length = b.real4x[0];
      break;
    }
    case 4: {
      IGES_RAMA* r = m->rama();
      r->mitt = pt(0);
      r->pick = pt(5);
      r->leader_length = b.real4x[0];
      break;
    }
    case 5: {
      IGES_WIMA* w = m->wima();
      // The three-point form names its vertex directly, so no intersection is needed.
      w->vert = pt(5);
      w->ba = pt(3);
      w->be = pt(4);
      w->mp = pt(0);
      break;
    }
    case 6: {
      IGES_KOMA* k = m->koma();
      k->p1 = pt(0);
      k->p2 = pt(3);
      k->p3 = pt(4);
      break;
    }
    default:
      break;
  }
  return 0;
}

// ------------------------------------------------------------ sections

namespace {

// The kinds that stt847 distinguishes. TRACE and SOLID share one, having the same corner layout.
enum class Art { Line, Point, Circle, Arc, Solid, Text, MText, Shape, Insert, Poly, Viewport, Dimension, Attdef, Attrib, Face };

struct EntityArt {
  std::string_view name;
  Art art;
};
constexpr EntityArt kArten[] = {
    {"LINE", Art::Line},         {"POINT", Art::Point},       {"CIRCLE", Art::Circle},     {"ARC", Art::Arc},
    {"TRACE", Art::Solid},       {"SOLID", Art::Solid},       {"TEXT", Art::Text},         {"MTEXT", Art::MText},
    {"SHAPE", Art::Shape},       {"INSERT", Art::Insert},     {"POLYLINE", Art::Poly},     {"VIEWPORT", Art::Viewport},
    {"DIMENSION", Art::Dimension}, {"ATTDEF", Art::Attdef},   {"ATTRIB", Art::Attrib},     {"3DFACE", Art::Face},
};

// The comparison is exact, including case. Null tells stt847 to hand the entity back to its
// caller.
const EntityArt* finde_art(const char* name) {
  for (const EntityArt& a : kArten)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace

// Reads entities until a section or block end or an unknown entity, and then returns 0 with that
// name still in value for the caller to examine. -1 means that the file has ended.
int stt847_dxf_read_entities_intern(std::FILE* fp, int block, int* code, char* value, int size) {
  std::vector<int> zellen;
  for (;;) {
    // Groups left over before the next entity are skipped; a code of 0 starts an entity.
    while (*code != 0)
      if (scl520_read_dxf_group(fp, code, value, size) != 0) return -1;
    if (beginnt(value, "ENDBLK") || beginnt(value, "ENDSEC")) return 0;
    const EntityArt* art = finde_art(value);
    if (!art) return 0;
    long start = 0;
    // The end of the file is acted on only at the bottom of the loop, so a complete last entity
    // still gets its row.
    int ende = hvd502_read_dxf_entity(fp, &start, code, value, size);
    int row = 0;
    zellen.clear();
    switch (art->art) {
      case Art::Line: ldv801_dxf_add_line(&row); break;
      case Art::Point: ldv802_dxf_add_point(&row); break;
      case Art::Circle: ldv803_dxf_add_circle(&row); break;
      case Art::Arc: ldv804_dxf_add_arc(&row); break;
      case Art::Solid: ldv806_dxf_add_solid(&row); break;
      case Art::Text: ldv807_dxf_add_text(&row); break;
      case Art::MText: ldv807_dxf_add_mtext(&row); break;
      case Art::Shape: ldv808_dxf_add_shape(&row); break;
      case Art::Insert: ldv810_dxf_add_insert(&row, &zellen); break;
      case Art::Attdef: ldv811_dxf_add_attdef(&row); break;
      case Art::Attrib: ldv812_dxf_add_attrib(&row); break;
      case Art::Dimension: ldv818_dxf_add_dimension(&row); break;
      case Art::Viewport:
        start = DXF_LINE;
        ldv817_dxf_add_viewport(&row);
        break;
      case Art::Poly:
        g_poly_eof = ende != 0;
        // A polyline whose own groups already reach the end of the file has no vertices to read
        // and gets no row.
        if (ende == 0) ldv813_dxf_add_poly(fp, &row, code, value, size);
        ende = g_poly_eof ? -1 : 0;
        break;
      case Art::Face:
        // A 3DFACE has no record; its row keeps its own layer and colour.
        row = neue_zeile(6000, 0, "ldv818");
        break;
    }
    if (art->art == Art::Insert) {
      // Every cell needs its own attributes and its own list entry, since stt845 links each of
      // them to the block separately.
      for (int r : zellen) {
        ldv800_dxf_add_allg(r, start, block);
        g_listen.inserts.push_back(r);
      }
    } else if (row) {
      ldv800_dxf_add_allg(row, start, block);
      if (art->art == Art::Dimension) g_listen.masse.push_back(row);
    }
    // Reached for failed creations as well as for entities left out on purpose, such as meshes and
    // switched-off viewports.
    if (!row) meld_zeile('W', "stt847", 790, 1, start);
    if (ende != 0) return -1;
  }
}

// Reads the BLOCKS section, with each block's entities as sons of its row. The end of the file
// also returns 0, so what was read up to there remains usable.
int stt844_dxf_read_blocks(std::FILE* fp) {
  TrcScope trc("stt844");
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  for (;;) {
    if (code == 0 && beginnt(wert, "ENDSEC")) return 0;
    if (code == 0 && std::strcmp(wert, "BLOCK") == 0) {
      long start = 0;
      const int ende = hvd502_read_dxf_entity(fp, &start, &code, wert, sizeof wert);
      int row = 0;
      ldv809_dxf_add_block(&row);
      if (row) {
        // The name has to be taken from the buffer here, before the block's first entity
        // overwrites it.
        g_listen.bloecke[DXF_PARAMETER_STRC.text[1]].push_back(row);
        ldv800_dxf_add_allg(row, start, 0);
        ++UBBL_ANZL;
      }
      if (ende != 0) return 0;
      for (;;) {
        if (stt847_dxf_read_entities_intern(fp, row, &code, wert, sizeof wert) != 0) return 0;
        if (beginnt(wert, "ENDBLK")) break;
        // A block without ENDBLK ends with its section.
        if (beginnt(wert, "ENDSEC")) return 0;
        // stt847 stopped at an unknown entity: it is reported, and reading one group past its name
        // lets the next call skip the rest of it.
        meld_zeile('W', "stt847", 790, 1, DXF_LINE);
        if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
      }
    }
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  }
}

// The same loop as for a block, but with block 0: these entities get no father block, and the
// section end finishes it.
int stt846_dxf_read_entities(std::FILE* fp) {
  TrcScope trc("stt846");
  int code = 0;
  char wert[DXF_WERT_GROESSE];
  if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  for (;;) {
    if (stt847_dxf_read_entities_intern(fp, 0, &code, wert, sizeof wert) != 0) return 0;
    if (beginnt(wert, "ENDSEC")) return 0;
    meld_zeile('W', "stt847", 790, 1, DXF_LINE);
    if (scl520_read_dxf_group(fp, &code, wert, sizeof wert) != 0) return 0;
  }
}

// Joins inserts and dimensions to their blocks by name, which has to wait until both sections are
// read. Inserts go first, because each dimension takes its block out of the name list.
int stt845_dxf_find_blocks() {
  TrcScope trc("stt845");
  auto& bloecke = g_listen.bloecke;
  // Newest first, as the lists were kept.
  for (auto it = g_listen.inserts.rbegin(); it != g_listen.inserts.rend(); ++it) {
    const int ins = *it;
    IGES_SBFG* s = igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[ins].elem.get());
    if (!s) continue;
    auto b = bloecke.find(s->name);
    if (b != bloecke.end() && !b->second.empty()) {
      // When a name was defined more than once, the last definition counts.
      const int blk = b->second.back();
      ldv846_spch_refz_datn(ins, blk, 'f');
      ldv846_spch_refz_datn(blk, ins, 'b');
      if (const IGES_SBFG* bs = igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[blk].elem.get())) s->depth |= bs->depth;
    }
    // Swapping with an empty string also releases the memory; the link replaces the name. An
    // insert whose block was not found loses its name too.
    std::string().swap(s->name);
    std::string().swap(s->other_name);
  }
  for (auto it = g_listen.masse.rbegin(); it != g_listen.masse.rend(); ++it) {
    const int dim = *it;
    const IGES_MASS* m = igs_recd_as<IGES_MASS>(IGES_ELEM_LIST[dim].elem.get());
    if (!m || m->block_name.empty()) continue;
    auto b = bloecke.find(m->block_name);
    if (b == bloecke.end() || b->second.empty()) continue;
    const int blk = b->second.back();
    // A dimension inside the block it names would become its own son.
    bool drin = false;
    for (vatr_knot* v = IGES_ELEM_LIST[dim].vatr_list; v; v = v->next) drin |= v->vatr == blk;
    if (blk == dim || drin) continue;
    // The block's row is about to become this dimension, so another dimension of the same name
    // must not find it again.
    b->second.pop_back();
    // The block's own record is dropped and the dimension's moves in. The block's sons, the drawn
    // lines and texts, stay and now belong to the dimension.
    IGES_ELEM_LIST[blk].elem.reset();
    zeile_uebernehmen(blk, dim);
    // The emptied row is finished: its entity lives on in the block's row.
    IGES_ELEM_LIST[dim].status = 'w';
    ldv701_setz_stat_flag(dim, 'd');
    // The row no longer defines a subfigure, so the count made in stt844 is taken back.
    --UBBL_ANZL;
  }
  dxf800_reset_listen();
  return 0;
}
