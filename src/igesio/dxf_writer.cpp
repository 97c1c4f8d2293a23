/*
 * Writes a DXF drawing as five parts: start, header, tables, blocks and entities.
 * sse100_dxf_ezge_strt_sect has to run first because it empties the layer and line-type tables;
 * line types are then added, and gte110_dxf_ezge_tables_sect writes them. Each entity writer gets
 * its layer from dxf105_write_optionals, which adds one to the layer table when none fits. That
 * table is therefore complete only after the last entity, so dxf150_write_layer runs last; it also
 * closes the section that gte110_dxf_ezge_tables_sect leaves open.
 */
#include "igesio/dxf_writer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "driver/trc_hooks.h"
#include "igesio/dxf_tables.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_glob.h"

// Date texts of the system utilities (driver/scl.h).
const char* scl800_SYS_get_tim_dat(int form, std::int32_t* seconds, double* fraction);

int DXF_HATCH_COUNT = 0;

namespace {

constexpr double PI = 3.141592653589793;

// One group: the code right-aligned in three characters, then the value.
void gruppe(std::FILE* fp, int code, const char* wert) { std::fprintf(fp, "%3d\n%s\n", code, wert); }

void gruppe_real(std::FILE* fp, int code, double wert) { std::fprintf(fp, "%3d\n%.8f\n", code, wert); }

void gruppe_zahl(std::FILE* fp, int code, long wert) { std::fprintf(fp, "%3d\n%ld\n", code, wert); }

// The stream's error flag stays set, so one check after the last write covers the earlier ones.
int ergebnis(std::FILE* fp) { return (!fp || std::ferror(fp)) ? -1 : 0; }

// The parts use the file slots of the IGES sections: glob takes the header, dirc the tables, parm
// the blocks and term the entities.
std::FILE* start_teil() { return DTEI_NAME_STRC.strt.fp; }
std::FILE* header_teil() { return DTEI_NAME_STRC.glob.fp; }
std::FILE* tables_teil() { return DTEI_NAME_STRC.dirc.fp; }
std::FILE* blocks_teil() { return DTEI_NAME_STRC.parm.fp; }
std::FILE* entities_teil() { return DTEI_NAME_STRC.term.fp; }

// Line type a new layer names: the first of its line form, else the first.
std::string ltype_fuer(int line_form) {
  for (const DXF_LTYPE& t : DXF_LTYPE_ARRAY)
    if (t.line_font == line_form) return t.name;
  // The text "unknown" is reached only with an empty line-type table, which
  // gte110_dxf_ezge_tables_sect prevents by adding CONTINUOUS.
  if (!DXF_LTYPE_ARRAY.empty()) return DXF_LTYPE_ARRAY.front().name;
  return "unknown";
}

void nullen_z(PUNKT& p) { p.z = 0; }

// DXF gives arc angles in degrees: pi / 2 becomes 90.
double winkel_grad(const VEKTOR& v) { return v.angle_x() * 180.0 / PI; }

}  // namespace

void dxf900_reset_writer() {
  DXF_HATCH_COUNT = 0;
  DXF_LAYER_TAB.frei();
}

int sse100_dxf_ezge_strt_sect() {
  TrcScope trc("sse100");
  // The first part of a DXF output: the writer's tables start afresh.
  dxf900_reset_writer();
  // dxf900_reset_writer leaves the line types alone, so they are emptied here; types added before
  // this step are lost.
  dxf290_free_ltype();
  std::FILE* fp = start_teil();
  if (!fp) return -1;
  std::fprintf(fp, "999\n %s (%s)\n", EING_PARM_STRC.text(EP_SYST).c_str(), EING_PARM_STRC.text(EP_VDAT).c_str());
  std::fprintf(fp, "999\n file created : %s\n", scl800_SYS_get_tim_dat(2, nullptr, nullptr));
  return ergebnis(fp);
}

int gte100_dxf_ezge_header_sect() {
  TrcScope trc("gte100");
  std::FILE* fp = header_teil();
  if (!fp) return -1;
  const IGES_GLOB& g = IGES_GLOB_STRC;
  gruppe(fp, 0, "SECTION");
  gruppe(fp, 2, "HEADER");
  gruppe(fp, 9, "$ANGBASE");
  gruppe(fp, 50, " 0.0");
  gruppe(fp, 9, "$ANGDIR");
  gruppe(fp, 70, " 0");
  gruppe(fp, 9, "$PDMODE");
  gruppe(fp, 70, " 1");
  gruppe(fp, 9, "$LTSCALE");
  gruppe(fp, 40, " 3");
  gruppe(fp, 9, "$DWGCODEPAGE");
  gruppe(fp, 3, "dos850");
  gruppe(fp, 9, "$LIMMAX");
  std::fprintf(fp, " 10\n%.6f\n 20\n%.6f\n", g.ext_max_x, g.ext_max_y);
  gruppe(fp, 9, "$LIMMIN");
  std::fprintf(fp, " 10\n%.6f\n 20\n%.6f\n", g.ext_min_x, g.ext_min_y);
  gruppe(fp, 0, "ENDSEC");
  return ergebnis(fp);
}

int gte110_dxf_ezge_tables_sect() {
  TrcScope trc("gte110");
  std::FILE* fp = tables_teil();
  if (!fp) return -1;
  // Every line type a layer may name is defined, the solid one included.
  if (dxf220_get_ltype("CONTINUOUS") < 0) {
    // A freed table has capacity 0, and the first append would make it (0 + 1) * 2 = 2 instead of
    // starting from 10.
    if (DXF_LTYPE_GRO == 0) DXF_LTYPE_GRO = 10;
    DXF_LTYPE t;
    t.name = "CONTINUOUS";
    t.beschreibung = "Solid line";
    t.line_font = 1;
    DXF_LTYPE_TAB.anhaengen(std::move(t));
  }
  gruppe(fp, 0, "SECTION");
  gruppe(fp, 2, "TABLES");
  gruppe(fp, 0, "TABLE");
  gruppe(fp, 2, "LTYPE");
  gruppe_zahl(fp, 70, DXF_LTYPE_ANZ);
  for (const DXF_LTYPE& t : DXF_LTYPE_ARRAY) {
    gruppe(fp, 0, "LTYPE");
    gruppe(fp, 2, t.name.c_str());
    gruppe(fp, 70, "    64");
    gruppe(fp, 3, t.beschreibung.c_str());
    gruppe(fp, 72, "    65");
    // Counts the dashes held, not dash_anzl, so group 73 agrees with the number of 49 groups that
    // follow.
    gruppe_zahl(fp, 73, static_cast<long>(t.dash.size()));
    std::fprintf(fp, " 40\n%f\n", t.laenge);
    for (double d : t.dash) std::fprintf(fp, " 49\n%f\n", d);
  }
  // No ENDSEC yet: the LAYER table goes into the same section.
  gruppe(fp, 0, "ENDTAB");
  return ergebnis(fp);
}

int dxf150_write_layer() {
  TrcScope trc("dxf150");
  std::FILE* fp = tables_teil();
  if (!fp) return -1;
  gruppe(fp, 0, "TABLE");
  gruppe(fp, 2, "LAYER");
  gruppe_zahl(fp, 70, DXF_LAYER_ANZ);
  for (const DXF_LAYER& l : DXF_LAYER_ARRAY) {
    gruppe(fp, 0, "LAYER");
    gruppe(fp, 2, l.name.c_str());
    gruppe(fp, 70, "    64");
    // A colour outside 1 to 255 is written as 7; layers made by dxf105_write_optionals carry 0 and
    // so get 7.
    gruppe_zahl(fp, 62, l.farbe > 0 && l.farbe < 256 ? l.farbe : 7);
    gruppe(fp, 6, l.ltype.c_str());
  }
  gruppe(fp, 0, "ENDTAB");
  gruppe(fp, 0, "ENDSEC");
  // The last step of the parts: whatever could not be written shows now.
  int r = 0;
  for (std::FILE* f : {start_teil(), header_teil(), tables_teil(), blocks_teil(), entities_teil()})
    if (f && (std::fflush(f) != 0 || std::ferror(f))) r = -1;
  return r;
}

// line_font takes the writer's line form here, the key that ltype_fuer searches by. Null texts
// become empty, and the count follows the dashes really copied, so a null dash gives 0.
int dxf211_add_linetype_from_zuor(int line_form, const char* name, const char* beschreibung, double laenge,
                                  int dash_anzl, const double* dash) {
  TrcScope trc("dxf211");
  if (DXF_LTYPE_GRO == 0) DXF_LTYPE_GRO = 10;
  DXF_LTYPE t;
  t.line_font = line_form;
  t.name = name ? name : "";
  t.beschreibung = beschreibung ? beschreibung : "";
  t.laenge = laenge;
  if (dash && dash_anzl > 0) t.dash.assign(dash, dash + dash_anzl);
  t.dash_anzl = static_cast<std::int32_t>(t.dash.size());
  DXF_LTYPE_TAB.anhaengen(std::move(t));
  return 0;
}

// Finds or creates the layer for this line form and thickness and writes its name as group 8. The
// caller must already have written the code 0 group of the entity or block it belongs to. A new
// layer for form 2 and thickness 3 is named L2S3.
int dxf105_write_optionals(std::FILE* fp, int line_form, int /*farbe*/, double line_dick) {
  if (DXF_LAYER_GRO == 0) DXF_LAYER_GRO = 10;
  const DXF_LAYER* layer = nullptr;
  for (const DXF_LAYER& l : DXF_LAYER_ARRAY)
    if (l.line_form == line_form && l.line_dick == line_dick) {
      layer = &l;
      break;
    }
  if (!layer) {
    DXF_LAYER l;
    l.line_form = line_form;
    l.line_dick = line_dick;
    l.ltype = ltype_fuer(line_form);
    l.name = "L" + std::to_string(line_form) + "S" + std::to_string(static_cast<int>(line_dick));
    // The pointer reaches into the table's vector, so it holds only until the next append.
    layer = &DXF_LAYER_ARRAY[static_cast<std::size_t>(DXF_LAYER_TAB.anhaengen(std::move(l)))];
  }
  gruppe(fp, 8, layer->name.c_str());
  return 0;
}

int vds200_dxf_ezge_pnkt_satz(IGES_PNKT* rec) {
  TrcScope trc("vds200");
  std::FILE* fp = entities_teil();
  if (!fp || !rec) return -1;
  gruppe(fp, 0, "POINT");
  dxf105_write_optionals(fp, rec->attr.line_form, rec->attr.farb_numm, rec->attr.line_dick);
  gruppe_real(fp, 10, rec->pnkt.x);
  gruppe_real(fp, 20, rec->pnkt.y);
  return ergebnis(fp);
}

int vds240_ezge_dxf_line_satz(IGES_LINE* rec) {
  TrcScope trc("vds240");
  std::FILE* fp = entities_teil();
  if (!fp || !rec) return -1;
  // Clears z in the caller's record itself, so groups 30 and 31 are written as 0.
  nullen_z(rec->line.anfg);
  nullen_z(rec->line.ende);
  gruppe(fp, 0, "LINE");
  dxf105_write_optionals(fp, rec->attr.line_form, rec->attr.farb_numm, rec->attr.line_dick);
  gruppe_real(fp, 10, rec->line.anfg.x);
  gruppe_real(fp, 20, rec->line.anfg.y);
  gruppe_real(fp, 30, rec->line.anfg.z);
  gruppe_real(fp, 11, rec->line.ende.x);
  gruppe_real(fp, 21, rec->line.ende.y);
  gruppe_real(fp, 31, rec->line.ende.z);
  return ergebnis(fp);
}

int vds280_ezge_dxf_krbg_satz(IGES_KRBG* rec) {
  TrcScope trc("vds280");
  std::FILE* fp = entities_teil();
  if (!fp || !rec) return -1;
  KREISBOGEN& k = rec->krbg;
  // z is cleared before the distance test, so the two ends are compared by x and y alone. This too
  // changes the caller's record.
  nullen_z(k.anfg);
  nullen_z(k.ende);
  const bool kreis = k.anfg.dist(&k.ende) <= ALLG_SYST_EPSL;
  gruppe(fp, 0, kreis ? "CIRCLE" : "ARC");
  dxf105_write_optionals(fp, rec->attr.line_form, rec->attr.farb_numm, rec->attr.line_dick);
  gruppe_real(fp, 10, k.mitt.x);
  gruppe_real(fp, 20, k.mitt.y);
  gruppe_real(fp, 30, k.mitt.z);
  gruppe_real(fp, 40, k.mitt.dist(&k.anfg));
  // A circle has no start or end angle; a DXF ARC runs counter-clockwise from group 50 to group
  // 51.
  if (!kreis) {
    gruppe_real(fp, 50, winkel_grad(k.anfg - k.mitt));
    gruppe_real(fp, 51, winkel_grad(k.ende - k.mitt));
  }
  return ergebnis(fp);
}

// Writes a hatch as a block of single lines plus one INSERT that places it, both under the same
// generated name (*X0, *X1 and so on).
int vds710_dxf_ezge_copd_satz(IGES_COPD* rec, bool schnittlinien) {
  TrcScope trc("vds710");
  std::FILE* bl = blocks_teil();
  std::FILE* en = entities_teil();
  if (!bl || !en || !rec) return -1;
  const VELM_ATTR& a = rec->attr;
  const std::string name = "*X" + std::to_string(DXF_HATCH_COUNT++);
  gruppe(bl, 0, "BLOCK");
  gruppe(bl, 2, name.c_str());
  dxf105_write_optionals(bl, a.line_form, a.farb_numm, a.line_dick);
  gruppe(bl, 70, "     65");
  gruppe(bl, 10, "0.0");
  gruppe(bl, 20, "0.0");
  gruppe(bl, 30, "0");
  const std::size_t schritt = schnittlinien ? 2 : 1;
  for (std::size_t i = 0; i + 1 < rec->pnkt.size(); i += schritt) {
    gruppe(bl, 0, "LINE");
    dxf105_write_optionals(bl, a.line_form, a.farb_numm, a.line_dick);
    gruppe_real(bl, 10, rec->pnkt[i].x);
    gruppe_real(bl, 20, rec->pnkt[i].y);
    gruppe_real(bl, 11, rec->pnkt[i + 1].x);
    gruppe_real(bl, 21, rec->pnkt[i + 1].y);
  }
  gruppe(bl, 0, "ENDBLK");
  gruppe(en, 0, "INSERT");
  dxf105_write_optionals(en, a.line_form, a.farb_numm, a.line_dick);
  gruppe(en, 2, name.c_str());
  // The block's lines carry the record's own coordinates, so it is inserted at the origin,
  // unshifted.
  gruppe(en, 10, "0.0");
  gruppe(en, 20, "0.0");
  gruppe(en, 30, "0.0");
  return (ergebnis(bl) == 0 && ergebnis(en) == 0) ? 0 : -1;
}
