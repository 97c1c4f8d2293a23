/*
 * Turns the strings of one note into text statements on glob_qxl. The loop in
 * ses440_ezge_velm_text strips the format codes of a string, places its base point, derives angle
 * and size, then writes a block, a vertical text or a plain text. The stream, the element counter
 * glob_elem_id and the statement counter are shared with the other writers, so an element number
 * is read just before its statement and stepped on after it. TextWriter holds the arguments that
 * stay the same for the whole note.
 */
#include "qxl/ses_text.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_config.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/cee195_layr_name.h"
#include "igesmodel/egr_vec.h"
#include "igesmodel/fon_str_um.h"
#include "igesmodel/fon_text.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "qxl/conversion_state.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_box.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_punkt.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"
#include "qxl/ses_velm.h"

StrList& glob_dialect_fonts = SPEZ_FONT_LIST;
StrList glob_unlisted_fonts;

namespace {

constexpr double PI = 3.14159265;
constexpr int TARQUEL = 4, PROREN = 7;

double degrees(double phi) { return phi * 180.0 / PI; }

// The text without its format codes, as the sender wrote it (the format
// scan escapes double quotes; they are escaped once, when written).
std::string without_codes(IGES_STRING& s) {
  const std::string t = s.strip_format_codes();
  if (s.ctrl_codes == 0) return t;
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Only the backslash goes: 5\" becomes 5", while a backslash before any other character stays.
    if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == '"') continue;
    out += t[i];
  }
  return out;
}

// The text converted from its font codes, without format codes.
std::string converted(const IGES_STRING& s) {
  // fon130_str_um works through the pointer, so it gets a copy and the note's own string stays as
  // it was.
  IGES_STRING k = s;
  fon130_str_um(&k);
  return without_codes(k);
}

// Height and width of a string after the scales of instances, of the model
// space and of the view.
void sizes(const IGES_STRING& s, double* h, double* w) {
  const double eps = ALLG_SYST_EPSL;
  *h = s.rahm_hoeh;
  *w = s.rahm_dick;
  // Kit input: texts in dissolved instances scale by their factors.
  const double f = AUFL_FAKT;
  // The factors multiply: height 2 with instance factor 3, model scale 0.5 and view scale 2 gives
  // 2 * 3 * 0.5 * 2 = 6. A width with width_flag set leaves out the instance factor only, so 4
  // becomes 4 * 0.5 * 2 = 4. A factor within eps of zero is ignored.
  if (TOOLKIT_MODE && std::fabs(f) > eps) {
    *h *= f;
    if (!s.width_flag) *w *= f;
  }
  const double m = IGES_GLOB_STRC.model_scale;
  if (std::fabs(m - 1.0) > eps) *h *= m, *w *= m;
  if (IGES_SPEZ_ART != PROREN && VIEW_INDEX > 0 && VIEW_INDEX <= IGES_ELEM_ANZ) {
    if (const auto* v = igs_recd_as<IGES_VIEW>(IGES_ELEM_LIST[VIEW_INDEX].elem.get())) *h *= v->scale, *w *= v->scale;
  }
}

// The font argument: the string's font name quoted, else TEXTFONT. A name
// of the Tarquel dialect that the configuration does not list is kept for
// the protocol.
std::string font_argument(const IGES_STRING& s) {
  const std::string& name = s.Font.Font;
  if (name.empty()) return "TEXTFONT";
  // Both lists are searched first, so a font met in many texts is kept once.
  if (IGES_SPEZ_ART == TARQUEL && glob_dialect_fonts.find(name.c_str()) < 0 &&
      glob_unlisted_fonts.find(name.c_str()) < 0)
    glob_unlisted_fonts.append(name);
  return qxl_quoted(name);
}

const IGES_PNKT& no_point() {
  static const IGES_PNKT p;
  return p;
}

// c0 and a0 go to the helper points, with attributes made for row 0; c1 and a1 go to the text
// itself, with those of its row. blank brings its own leading comma and follows the width
// directly.
struct TextWriter {
  long row;
  const VELM_ATTR& a;
  std::string c0, a0, c1, a1, blank;

  // "E<w>=DTCreateWorldRotaScale(E<eb>,phi,1,1,1)" and its origin: the new base.
  long rotated_world(long eb, double phi) {
    // Takes two element numbers: with glob_elem_id at 10, E10 is the world, E11 its origin, 11 is
    // returned and 12 is the next free one.
    const long w = glob_elem_id;
    glob_qxl << "E" << w << "=DTCreateWorldRotaScale(E" << eb << "," << degrees(phi) << ",1,1,1)\n"
             << "E" << w + 1 << "=DTCreatePointOrigin(E" << w << ",\"\")\n";
    glob_elem_id += 2;
    ++qxl_statement_written;
    return w + 1;
  }
  // The base point moved by 1.5 heights (the first line of a block).
  long moved_base(const char* wort, long eb, double h) {
    // This uses up a number, so the caller must read glob_elem_id again for its text. Height 2
    // with a unit factor of 1 moves the point by 3.
    const long p = glob_elem_id++;
    glob_qxl << "E" << p << "=" << wort << "(E" << eb << "," << glob_unit_faktor * 1.5 * h << ",0," << c0 << "," << a0
             << ")\n";
    return p;
  }
  // "},E<eb>,height,angle,width,blank,colour,attributes)".
  void tail(long eb, double h, double phi, double w) {
    glob_qxl << "},E" << eb << "," << glob_unit_faktor * h << "," << degrees(phi) << "," << w << blank << "," << c1
             << "," << a1 << ")\n";
  }
  // Opens the brace that tail closes; between the two calls only the quoted strings of the block
  // may go to glob_qxl.
  void head(long n, const std::string& f, const std::string& wort) {
    glob_qxl << "E" << n << "=DTCreateTextBlock(" << f << ",0,1,\"mnone\",\"" << wort << "\",{";
  }
};

}  // namespace

std::string ses441_hole_text_ausr(int code) {
  static const char* const worte[] = {"begint", "middlet", "endt", "beginm", "middlem", "endm", "beginv", "middlev", "endv"};
  return code >= 1 && code <= 9 ? worte[code - 1] : "beginv";
}

int ses440_ezge_velm_text(long row, IGES_TEXT* text, IGES_TRMT* m, ElemIds* ids) {
  TrcScope trc("ses440");
  mfa130_setz_parm(static_cast<int>(row), 0);
  if (!text || text->anzl() < 1) return -99;
  const VELM_ATTR& a = text->attr;
  TextWriter s{row, a, ses870_hole_farb_text(a.farb_numm), ses900_hole_attr_text(0, nullptr),
               ses870_hole_farb_text(a.farb_numm), ses900_hole_attr_text(row, nullptr),
               a.status.blank == 1 ? ",1" : ",0"};
  if (const char* name = cee195_hole_layr_name(row, &a))
    ses103_setz_layr_name(name);
  else
    ses230_set_activ_layr(row, a.level);

  // A row outside the element list has no form to read and counts as form 0.
  const int zeilen_form = row > 0 && row <= IGES_ELEM_ANZ ? IGES_ELEM_LIST[row].form : 0;
  const std::size_t anzl = text->strings.size();
  bool geschrieben = false;
  // A string that ends the note: what was written before it stands.
  auto ende = [&] { return geschrieben ? 0 : -99; };
  for (std::size_t i = 0; i < anzl; ++i) {
    IGES_STRING& st = text->strings[i];
    without_codes(st);  // a font code in the text sets the string's font
    // Empty text with a nonzero character count ends the note; an empty or blank string without
    // control codes is merely skipped.
    if (st.string.empty() && st.char_anzl != 0) return ende();
    if (st.ctrl_codes == 0 && (st.string.empty() || st.only_blanks())) continue;
    const std::string f = font_argument(st);
    PUNKT basis = st.base;
    basis.transform(m);
    // Tested before the base point is created, so a string outside the view leaves no stray point.
    // It ends the whole note, not just this string.
    if (ses190_check_text_in_view(VIEW_INDEX, AKT_VIEW_TRMT.get(), &basis) != 0) return ende();
    long eb = ses1001_create_point(0, &no_point(), nullptr, &basis);
    if (eb < 0) return -1;
    double phi = st.roti_wnkl;
    egr355_VEC_trf_ang(phi, m);
    int form = zeilen_form;
    bool vertikal = st.vertical != 0;
    // A slant of PI counts as vertical too and adds a quarter turn: phi 0 becomes PI / 2 and is
    // written as 90.
    if (std::fabs(st.slant - PI) < ALLG_SYST_EPSL && !vertikal) {
      vertikal = true;
      phi += PI / 2;
    }
    const bool block_form = form == 6 || (form == 0 && vertikal);
    std::string inhalt;
    bool verbunden = false;
    double h = 0.0, w = 0.0;
    if (block_form) {
      if (phi != 0.0 || vertikal) eb = s.rotated_world(eb, phi);
    } else if (form == 2) {
      // The strings from here on joined into one text, their widths added.
      try {
        // The widths are added unscaled, for example 10, 5 and 7 to 22, and the sum is stored in
        // st because sizes(st) below scales it once.
        double breite = 0.0;
        for (std::size_t k = i; k < anzl; ++k) {
          inhalt += converted(text->strings[k]);
          breite += text->strings[k].rahm_dick;
        }
        st.rahm_dick = breite;
        st.char_anzl = static_cast<std::int32_t>(inhalt.size());
      } catch (const std::bad_alloc&) {
        mfa100_meld_fehl("ses440", 370, 2);
        return -1;
      }
      verbunden = true;
      form = 0;
    }
    sizes(st, &h, &w);
    long n = glob_elem_id;
    bool letzter = false;
    if (form == 6) {
      // Outside kit mode the block starts from the moved base, and moved_base has then used the
      // number held in n, hence the second read.
      if (!TOOLKIT_MODE) eb = s.moved_base("DTCreatePointSameX", eb, h);
      n = glob_elem_id;
      s.head(n, f, ses441_hole_text_ausr(text->strings[0].flag));
      glob_qxl << "\n";
      // From i on no string is skipped: a blank one stays as a row of the block, so the rows below
      // it keep their place.
      for (std::size_t k = i; k < anzl; ++k) glob_qxl << qxl_quoted(converted(text->strings[k])) << "\n";
      s.tail(eb, h, phi, w);
      letzter = true;
    } else if (form == 0 && vertikal) {
      eb = s.moved_base("point_samex", eb, h);
      n = glob_elem_id;
      s.head(n, f, ses441_hole_text_ausr(st.flag));
      int font = st.font_code;
      // Each character becomes a string of its own, so AB is written as "A" "B". The unsigned type
      // keeps codes above 127 positive for the conversion.
      for (unsigned char c : without_codes(st)) {
        int k = c;
        fon120_font_to_ascii(k, font);
        glob_qxl << qxl_quoted(std::string(1, static_cast<char>(k))) << " ";
      }
      s.tail(eb, h, phi, w);
    } else {
      // Joined content went through converted() string by string and must not be converted a
      // second time.
      if (!verbunden) {
        inhalt = without_codes(st);
        int font = st.font_code;
        fon130_text_um(inhalt, font);
      }
      const std::string wort = ses441_hole_text_ausr(st.flag);
      // In classic mode 80 characters or more go out as a block with a single string; 79 still
      // take the plain statement.
      if (ses_classic() && inhalt.size() > 79) {
        if (phi != 0.0 || vertikal) eb = s.rotated_world(eb, phi);
        eb = s.moved_base("DTCreatePointSameX", eb, h);
        n = glob_elem_id;
        s.head(n, f, wort);
        glob_qxl << qxl_quoted(inhalt) << " ";
        s.tail(eb, h, phi, w);
      } else if (std::fabs(phi) > ALLG_SYST_EPSL) {
        // Used only when the angle exceeds the tolerance; the statement below has no angle
        // argument.
        glob_qxl << "E" << n << "=DTCreateTextAnglepos(" << f << ",0,1,\"mnone\",\"" << wort << "\","
                 << qxl_quoted(inhalt) << ",E" << eb << "," << glob_unit_faktor * h << "," << degrees(phi) << "," << w
                 << s.blank << "," << s.c1 << "," << s.a1 << ")\n";
      } else {
        glob_qxl << "E" << n << "=DTCreateTextAbsolute(" << f << ",0,1,\"mnone\",\"" << wort << "\","
                 << qxl_quoted(inhalt) << ",E" << eb << "," << glob_unit_faktor * h << "," << w << s.blank << ","
                 << s.c1 << "," << s.a1 << ")\n";
      }
      letzter = verbunden;
    }
    ++glob_elem_id;
    ++qxl_statement_written;
    // Mirroring makes a copy and deletes the original and the axis line. With the text in E20, E21
    // is the axis angle (phi + 90 degrees for mirror 1, else phi), E22 the line through the base,
    // E23 the copy, and 24 is the next free number.
    if (st.mirror != 0) {
      const long an = glob_elem_id;
      if (st.mirror == 1)
        glob_qxl << "E" << an << "=angle_sum(" << degrees(phi) << ",90.0)\n";
      else
        glob_qxl << "E" << an << "=angle_absolute(" << degrees(phi) << ")\n";
      glob_qxl << "E" << an + 1 << "=line_pointalfalength(,,\"not_limited\",E" << eb << ",E" << an
               << ",100.0,\"beginv\")\n"
               << "E" << an + 2 << "=text_mirror(,E" << n << ",E" << an + 1 << ")\n"
               << "delete({E" << an + 1 << ",E" << n << "})\n";
      // ids must receive the copy, since the element n named so far is deleted by the statement
      // above.
      n = an + 2;
      glob_elem_id = an + 3;
      ++qxl_statement_written;
    }
    ses1100_store_id(n, ids);
    geschrieben = true;
    // The remaining strings are already part of this element; going on would write them twice.
    if (letzter) break;
  }
  return 0;
}
