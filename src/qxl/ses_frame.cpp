/*
 * Writes the parts of the QXL file that surround the elements. ses721_init_iges_ebne_numm comes
 * first: it opens the file, writes helper functions and sets the unit factor. It then either
 * continues with session defaults and layer tree or, when group models come first, stops early and
 * leaves those parts to ses621_ende_grup_all. ses820_bild_drst writes the closing statements, and
 * ses999_end_ausg reports a failure collected in SES_STATE.write_failed. The stream, unit factor,
 * layer tree and element counter are shared globals.
 */
#include "qxl/ses_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "driver/build_info.h"
#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/path_name.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesio/igs_directory.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

namespace {

QxlStream& q() { return glob_qxl; }

// DWG wins if both mode bits are set; with neither, the IGES text is used.
const char* by_mode(const char* dwg, const char* dxf, const char* iges) {
  if (SYST_MODE & MODE_DWG) return dwg;
  if (SYST_MODE & MODE_DXF) return dxf;
  return iges;
}

// The emitted function calls itself for nested groups and mirrors deleted elements too, deleting
// the copy afterwards; types not listed are left out of the new group.
void user_mirror() {
  static const char* const zeilen[] = {
      "function user_mirror(line,user)",
      "  group = {}",
      "  for el in user.list_all do",
      "    prim=true",
      "    switch (el.prim_type)",
      "    case \"point\":   elem =  point_mirrorline (el,line)",
      "    case \"line\":    elem =  line_mirrorline (,,,el,line)",
      "    case \"circle\":  elem =  circle_mirrorcircle (,,,,el,line)",
      "    case \"ellipse\": elem =  ellipse_mirrorellipse (,,el,line)",
      "    case \"spline\":  elem =  spline_mirrorspline (,el,line)",
      "    case \"text\":    elem =  text_mirror (,el,line)",
      "    case \"plane\":   elem =  plane_mirror (,el,line)",
      "    case \"contour\": elem =  contour_mirrorline (,el,line)",
      "    case \"user\":    elem =  user_mirror (line,el)",
      "    otherwise: prim=false",
      "    end",
      "    if prim then",
      "      if el.deleted then delete (elem) end",
      "      group = group + elem",
      "    end",
      "  end",
  };
  for (const char* z : zeilen) q() << z << "\n";
  q() << (ses_classic() ? "  ret = group_abs (user.filename,group)\n" : "  ret = group_create (group,user.filename)\n");
  q() << "  return (ret)\n"
      << "end\n";
}

void set_group_info() {
  const char* x = by_mode("DWG_REFX", "DXF_REFX", "IGES_REFX");
  const char* y = by_mode("DWG_REFY", "DXF_REFY", "IGES_REFY");
  q() << "function SetGroupInfo ( id, refx, refy )\n";
  // The classic form creates an attribute and sets its value in two calls; the other passes the
  // value at creation.
  if (ses_classic()) {
    q() << "  create_attrib(id,\"" << x << "\")\n"
        << "  set_attrib(id,\"" << x << "\",refx)\n"
        << "  create_attrib(id,\"" << y << "\")\n"
        << "  set_attrib(id,\"" << y << "\",refy)\n";
  } else {
    q() << "  create_attrib(id,\"" << x << "\",refx)\n"
        << "  create_attrib(id,\"" << y << "\",refy)\n";
  }
  q() << "end\n";
}

std::string base_name(const std::string& name) {
  const std::size_t p = name.find_last_of("/\\");
  return p == std::string::npos ? name : name.substr(p + 1);
}

// IGES_UNIT is set only when the program's unit differs. ses820_bild_drst tests it with valid()
// and switches back, so its value is the opposite of the argument used here.
void as_inch() {
  glob_unit_faktor = 25.4;
  q() << "if program.unit = \"mm\" then IGES_UNIT = true drawing_inch_mm(false) end\n";
}
void as_mm() {
  glob_unit_faktor = 1.0;
  q() << "if program.unit = \"inch\" then IGES_UNIT = false drawing_inch_mm(true) end\n";
}
// No unit statement is written and glob_unit_faktor keeps its 1.0, so lengths go out unscaled.
void unknown_unit() {
  FEHL_MELD_STRC.text = IGES_GLOB_STRC.unit_name;
  mfa110_meld_warn("ses721", 461, 2);
  FEHL_MELD_STRC.reset();
}

void set_unit() {
  const IGES_GLOB& g = IGES_GLOB_STRC;
  // A setting of 1 or 2 overrides the file; 0 follows its unit flag, and flag 3 falls back on the
  // name, so flag 3 with "MM" gives millimetres and with "CM" the warning.
  switch (IGES_UNIT_ART) {
    case 1:
      as_inch();
      return;
    case 2:
      as_mm();
      return;
    case 0:
      if (g.unit_flag == 1) return as_inch();
      if (g.unit_flag == 2) return as_mm();
      if (g.unit_flag == 3) {
        if (g.unit_name == "INCH" || g.unit_name == "IN") return as_inch();
        if (g.unit_name == "MM") return as_mm();
      }
      return unknown_unit();
    default:
      return unknown_unit();
  }
}

// The layer tree of the rows 1 .. KNOT_ANZL that `nimm` accepts, the first
// accepted row's level as its root. 0, or -1 when it cannot grow.
template <class F>
int build_layer_tree(F nimm) {
  glob_z_baum.reset();
  for (int r = 1; r <= KNOT_ANZL; ++r) {
    if (!nimm(r)) continue;
    const long level = IGES_ELEM_LIST[r].dirc_entr.level;
    // If no row is accepted the tree stays null, so callers test it before output.
    if (!glob_z_baum) {
      glob_z_baum = std::make_unique<z_baum>(level);
      continue;
    }
    if (glob_z_baum->insert(level) < 0) return -1;
  }
  return 0;
}

}  // namespace

int ses721_init_iges_ebne_numm() {
  TrcScope trc("ses721");
  glob_z_baum.reset();
  // Cleared for each output, because ses999_end_ausg would turn a leftover true into an error.
  SES_STATE.write_failed = false;
  std::string name = ZIEL_DATEI_NAME;
  std::string edx_name = name;
  if (EDX_OUTPUT_MODE) name += ".qxl";
  glob_qxl_name = name;
  if (!glob_qxl.open(glob_qxl_name)) return -7;

  q() << "/* created by " << SYST_NAME << " " << PROZ_VERS << " from " << VERS_DATE << " */\n";
  q() << "include " << DTEI_NAME_STRC.qxli_verz << "morvtr_createfunc.inc\n";
  if (ses_classic()) q() << "DTSetBRXVersion (4)\n";
  glob_qxl.precision(10);
  q() << "AKT_UNIT=" << qxl_quoted(IGES_GLOB_STRC.unit_name) << "\n";
  if (EDX_OUTPUT_MODE) {
    PathName p;
    p.setFile(edx_name);
    q() << "EDXFILENAME=" << qxl_quoted(edx_name) << "\n";
  }
  q() << "file \"" << by_mode("dwg_qxl.err", "dxf_qxl.err", "iges_qxl.err") << "\" error_output\n";
  if (IGES_UBIS_ART != 2) user_mirror();
  if (IGES_GINF_PROT != 0) set_group_info();
  if (!ses_classic()) {
    std::string t;
    int len = 0;
    mfa051_hole_meld_text(1105, 256, &len, t);
    q() << "prompt (\"(" << by_mode("DWG", "DXF", "IGES") << ") " << qxl_text(t + " " + base_name(glob_qxl_name))
        << "\")\n"
        << "show_status_percent (0)\n";
  }
  qxl_statement_written = 0;
  // Must precede set_unit, which leaves the factor alone for an unknown unit.
  glob_unit_faktor = 1.0;
  set_unit();

  if (UBBL_ANZL != 0 && IGES_UBIS_ART != 2 && (SYST_MODE & MODE_PLUS)) {
    // IGES_NAME and HOME are script variables that ses621_ende_grup_all uses to return to this
    // directory and create the main model; session defaults and layers wait until then.
    q() << "IGES_NAME = top.filename\n"
        << "model_save(top,true,false,IGES_NAME)\n"
        << "HOME=wd()\n";
    if (!DTEI_NAME_STRC.ubbl_verz.empty()) q() << "cd(" << qxl_quoted(DTEI_NAME_STRC.ubbl_verz) << ")\n";
    return 0;
  }
  ses100_init_qxl();
  if (build_layer_tree([](int) { return true; }) != 0) return -6;
  if (glob_z_baum) {
    glob_z_baum->output(q());
    glob_z_baum->output_aktiv(q());
  }
  return 0;
}

int ses100_init_qxl() {
  TrcScope trc("ses100");
  const char* p = (SYST_MODE & MODE_DXF) ? "dxf_" : (TOOLKIT_MODE ? "dwg_" : "iges_");
  q() << "C0=DTGetWorld ()\n";
  if (IGES_TEXT_ART != 3)
    q() << "// Benoetigte (verwendete) Systemeinstellungen ermitteln\n"
        << "TEXTFONT=DTGetDefaultFont()\n"
        << "DTSetSessionDefaults()\n";
  q() << (IGES_LAYR_ART == 0 ? "BLNK=DTCreateLayer(\"255\", \"inactive\", {0})\n"
                             : "BLNK=DTCreateLayer(\"blanked\", \"inactive\", {0})\n");
  long n = glob_elem_id++;
  q() << "Z=DTCreateLengthAbsolute(0,\"\")\n"
      << "MZ=DTCreateLengthAbsolute(0,\"" << p << "mz\")\n"
      << "DZ=DTCreateLengthAbsolute(1,\"" << p << "dz\")\n"
      << "E" << n << "=DTCreatePointOrigin(C0,\"" << p << "origin\")\n";
  const double s = IGES_GLOB_STRC.model_scale;
  // The first origin only anchors the scaled world. With a scale of 2 and numbers from 1, E1 is
  // that anchor, C0 is redefined, and E2 becomes the reference point kept in glob_origin.
  if (std::fabs(s - 1.0) > ALLG_SYST_EPSL) {
    q() << "C0=DTCreateWorldFirstRota(E" << n << ",0.0," << s << ")\n";
    n = glob_elem_id++;
    q() << "E" << n << "=DTCreatePointOrigin(C0,\"\")\n";
  }
  if (!glob_pkt) glob_pkt = std::make_unique<pkt_baum>();
  // A line takes two positions, an arc three, a point one: room for three
  // per row, so that the tree is not copied while it grows.
  glob_pkt->vorhalten(3 * static_cast<std::size_t>(std::max(KNOT_ANZL, 0)) + 16);
  // The record receives a bare pointer to the tree, so the tree must exist first.
  glob_origin = std::make_unique<glob_origin_rec>(n, 0.0, 0.0, glob_pkt.get());
  glob_pkt->set_toleranz(ALLG_SYST_EPSL);
  return 0;
}

int ses621_ende_grup_all() {
  q() << "cd(HOME)\n"
      << "model_create(IGES_NAME)\n";
  ses100_init_qxl();
  // Rows rejected here add no level to the main model's layer table: those with '2' at index 5 of
  // the status, and those for which ldv001_ncht_abhg_elem returns 0.
  const int r = build_layer_tree([](int row) {
    const char* st = IGES_ELEM_LIST[row].dirc_entr.status;
    if (st[5] == '2') return false;
    return ldv001_ncht_abhg_elem(row, 308) != 0;
  });
  if (r != 0) {
    mfa100_meld_fehl("ses600", 370, 2);
    return -1;
  }
  if (glob_z_baum) glob_z_baum->output(q());
  ++qxl_statement_written;
  return 0;
}

int ses820_bild_drst() {
  TrcScope trc("ses820");
  if (TOOLKIT_MODE && glob_layer_list.name) {
    q() << "DTSetLayerStatus ( { ";
    long breite = 21;
    bool erst = true;
    // The head is itself the first entry, and a node without a name ends the list.
    for (const LAYER_LIST* k = &glob_layer_list; k && k->name; k = k->next.get()) {
      if (!erst) q() << ",";
      erst = false;
      const int an = k->state == 0 ? 1 : 0;
      // Follows the same switch as BLNK in ses100_init_qxl: layers go by number for 0, otherwise
      // by name.
      if (IGES_LAYR_ART == 0) {
        q() << "{\"" << k->number << "\"," << an << "}";
        breite += 3;
      } else {
        q() << "{" << qxl_quoted(*k->name) << "," << an << "}";
        breite += static_cast<long>(k->name->size()) + 8;
      }
      // breite is a rough width; a line break follows once it passes 80.
      if (breite > 80) {
        q() << "\n";
        breite = 0;
      }
    }
    q() << "})\n";
  }
  q() << "edit(top,,\"active\",)\n"
      << "if program.mode != \"batch\" then view_full() end\n"
      << "if valid(IGES_UNIT)then drawing_inch_mm(IGES_UNIT) end\n"
      << "DTRestoreSystemDefaults()\n";
  if (!ses_classic())
    q() << "show_status_percent (100)\n"
        << "prompt (\" \")\n";
  // A failed close is only noted here; the function still returns 0 and ses999_end_ausg reports
  // it.
  if (glob_qxl.is_open() && !glob_qxl.close()) SES_STATE.write_failed = true;
  return 0;
}

int ses999_end_ausg() {
  // After ses820_bild_drst the file is already closed, so this acts only when that step was left
  // out.
  if (glob_qxl.is_open() && !glob_qxl.close()) SES_STATE.write_failed = true;
  if (SES_STATE.write_failed) {
    FEHL_MELD_STRC.text = glob_qxl_name;
    mfa100_meld_fehl("ses999", 1031, 50);
    FEHL_MELD_STRC.reset();
    return -1;
  }
  return 0;
}

int ses800_begn_bild(const char* name) {
  TrcScope trc("ses800");
  // Written only when IGES_TEST_ART is above 1; a null name becomes empty text. The next two
  // functions behave alike.
  if (IGES_TEST_ART > 1) q() << "/* ses800_bgne_bild :  Beginne Bild '" << (name ? name : "") << "' */\n";
  return 0;
}
int ses850_lade_bild(const char* name) {
  TrcScope trc("ses850");
  if (IGES_TEST_ART > 1) q() << "/* ses850_lade_bild :  Lade Bild '" << (name ? name : "") << "'*/\n";
  return 0;
}
int ses860_addi_bild(const char* name) {
  TrcScope trc("ses860");
  if (IGES_TEST_ART > 1) q() << "/* ses860_addi_bild :  Addiere Bild '" << (name ? name : "") << "'*/\n";
  return 0;
}
int ses810_sich_bild() { return 0; }
