/*
 * Turns one text record into the strings of a general note. hse440 opens the record, reads the
 * common attributes and then lets one branch per keyword read its values strictly in the order of
 * the file. Each line of text is split by teile into runs of one font; setze_laeufe makes one
 * string of each run and moves the insertion point on by its width. The row gets its label early,
 * but its final form only once the number of runs or lines is known.
 */
#include "outbound/hse_hole_text.h"

#include <cmath>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/fon_text.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

constexpr double HALB_PI = 1.5707963267948966;

// A row outside the list is passed over, so a text can be fetched without a row of its own.
void zeile_setzen(long row, int form, const char* label) {
  if (row < 0 || row >= IGES_ELEM_LIST.kapazitaet()) return;
  IGES_ELEM_LIST[row].form = form;
  IGES_ELEM_LIST[row].dirc_entr.set_label(label);
}

// A text parameter of at most `limit` - 1 characters (it may span lines).
bool text_param(long limit, std::string& text) {
  if (hse150_get_parc() != 0) {
    mfa110_meld_warn("hse440", 1000, 1);
    return false;
  }
  // An empty text is an error only when hse155 returns 0; with another result it passes, and the
  // caller decides what an empty text means.
  if (hse155_getline(text, limit) == 0 && text.empty()) {
    inp_all.clear();
    mfa110_meld_warn("hse440", 1000, 1);
    return false;
  }
  inp_all.clear();
  return true;
}

// Runs of one font each; strings placed one after the other along the
// angle, each as wide as its box width or its estimate.
struct Laeufe {
  // Both lists share one index: font[i] belongs to text[i], so they must stay equally long.
  std::vector<std::string> text;
  std::vector<int> font;
};
Laeufe teile(const char* modus, std::string t) {
  Laeufe l;
  fon100_str_pruef(modus, t, l.text, l.font);
  return l;
}

}  // namespace

void hse441_fill_txtstruct(IGES_STRING* s, const std::string& text, double height, double width_factor,
                           double box_width, int font, const std::string& font_name, double angle,
                           const std::string& mirror, double x, double y) {
  s->string = text;
  s->char_anzl = static_cast<std::int32_t>(text.size());
  s->rahm_hoeh = height;
  s->rahm_dick = box_width;
  s->spacing = width_factor;
  s->font_code = font;
  s->Font.Font = font_name;
  // A slant of a quarter turn means upright characters.
  s->slant = HALB_PI;
  s->roti_wnkl = angle;
  // A word other than the three known ones counts as not mirrored.
  s->mirror = mirror == "mnone" ? 0 : mirror == "mx" ? 2 : mirror == "my" ? 1 : 0;
  s->vertical = 0;
  s->base = PUNKT(x, y, 0.0);
}

// On a result other than 0 the note may already hold attributes and the strings of earlier lines,
// so the caller must not use it then.
int hse440_hole_text_datn(long row, long posi, IGES_TEXT* t) {
  TrcScope trc("hse440");
  t->zusa_ptr.clear();
  t->strings.clear();
  // Positions in the record are made relative to this point by each branch.
  const VEKTOR ref = hse101_hole_ref_world();
  HSE_FOLGE f("hse440");
  HSE_WERTE w;
  if (!f.anfang(posi, w)) return -99;
  const std::string& kw = w.keyword;
  if (kw == "textblock") {
    // Registered as a text, but its layout is not known here.
    mfa110_meld_warn("hse440", 7206, 1);
    return -99;
  }
  if (kw != "text" && kw != "d_string_angle" && kw != "d_string_angle_em" && kw != "variable") return -99;
  VELM_ATTR& a = t->attr;
  // The || chain also fixes the order of reading: front, deleted, colour, as they stand in the
  // record.
  if (!f.vorne(a) || !f.geloescht(a) || !f.farbe(a)) return -1;

  // Runs of a line placed along the angle from (x, y).
  auto setze_laeufe = [&](const Laeufe& l, double h, double wf, double angle, const std::string& font_name,
                          const std::string& mirror, double& x, double& y, auto breite) {
    // x and y are references and end behind the last run; a caller that still needs the start of
    // the line passes copies. The width from breite serves both as box width and as the step to
    // the next run.
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      IGES_STRING s;
      const double wi = breite(l, i);
      hse441_fill_txtstruct(&s, l.text[i], std::fabs(h), wf, wi, l.font[i], font_name, angle, mirror, x, y);
      t->strings.push_back(std::move(s));
      x += std::cos(angle) * wi;
      y += std::sin(angle) * wi;
    }
  };

  if (kw == "text") {
    // Set before the values are read; the form is corrected below.
    zeile_setzen(row, 0, "TEXT    ");
    double v[8] = {};
    for (double& d : v)
      if (!f.real(d)) return -1;
    double x = v[0] - ref.x, y = v[1] - ref.y;
    const double h = v[2], angle = v[3];
    // The box length from two pairs of coordinates, less one text height. With v[4..7] = 0, 40, 0,
    // 0 and h = 3 it is 40 - 3 = 37.
    const double wb = std::sqrt((v[5] - v[4]) * (v[5] - v[4]) + (v[7] - v[6]) * (v[7] - v[6])) - std::fabs(h);
    std::string mirror, art;
    if (!f.wort(mirror)) return -1;
    int nummer = 0;
    std::string font_name;
    if (hse152_read_color_number(&nummer, &font_name) != 0) return -1;
    a.style_name = font_name;
    double wf = 1.0, b = 0.0;
    if (!f.real(wf) || !f.real(b) || !f.wort(art)) return -1;
    // A factor of about zero would give every estimated run the width zero and stack the runs on
    // one point.
    if (std::fabs(wf) < ALLG_SYST_EPSL) wf = HOEH_DICK_FAKT;
    long zeilen = 1;
    double abstand = 0.0;
    bool mit_abstand = false;
    long limit = 4096;
    if (art == "block") {
      if (!f.real(abstand) || !f.anzahl(zeilen, 1)) return -1;
      mit_abstand = true;
    } else if (art == "blo") {
      if (!f.anzahl(zeilen, 1)) return -1;
    } else {
      long n = 0;
      if (!f.zahl(n)) return -1;
      if (n < 0) {
        mfa110_meld_warn("hse440", 1000, 1);
        return -1;
      }
      // One more than the stated length, because text_param allows limit - 1 characters: n = 5
      // gives limit 6. Longer texts are held to 4095 characters.
      limit = n + 1 < 4096 ? n + 1 : 4096;
    }
    const bool block = art == "block" || art == "blo";
    if (block && zeilen == 0) return -99;
    if (!block) {
      std::string text;
      if (!text_param(limit, text)) return -1;
      if (text.empty()) {
        mfa110_meld_warn("hse440", 685, 1);
        return -99;
      }
      const Laeufe l = teile("str", text);
      // Several fonts need several strings, which form 2 stands for; a single string stays form 0.
      zeile_setzen(row, l.text.size() > 1 ? 2 : 0, "TEXT    ");
      // The box width b covers the whole text, so it fits only an undivided one. Split runs are
      // estimated from their length: 10 characters with h = 3 and wf = 0.8 are 24 wide.
      setze_laeufe(l, h, wf, angle, font_name, mirror, x, y, [&](const Laeufe& ll, std::size_t i) {
        return ll.text.size() == 1 && b > ALLG_SYST_EPSL ? b : std::fabs(h) * wf * static_cast<double>(ll.text[i].size());
      });
    } else {
      // Without a stated line distance, one and a half text heights are taken.
      if (!mit_abstand) abstand = 1.5 * h;
      bool mehrere = false;
      for (long i = 0; i < zeilen; ++i) {
        std::string text;
        if (!text_param(4096, text)) return -1;
        const Laeufe l = teile("block", text);
        mehrere = mehrere || l.text.size() > 1;
        // A line is read whole: runs beyond the first follow on the line.
        double lx = x, ly = y;
        setze_laeufe(l, h, wf, angle, font_name, mirror, lx, ly, [&](const Laeufe& ll, std::size_t k) {
          return ll.text.size() == 1 ? wb : std::fabs(h) * wf * static_cast<double>(ll.text[k].size());
        });
        // One step at right angles to the text: at angle 0 and a distance of 6 the lines start at
        // y, y - 6, y - 12; at a quarter turn they move towards larger x.
        x += std::sin(angle) * abstand;
        y -= std::cos(angle) * abstand;
      }
      // A single line with several fonts is like a split one-line text; every other block is form
      // 6.
      zeile_setzen(row, zeilen == 1 && mehrere ? 2 : 6, "TEXT    ");
    }
  } else if (kw == "variable") {
    zeile_setzen(row, 0, "VARIABLE");
    double x = 0, y = 0, h = 0;
    if (!f.real(x) || !f.real(y) || !f.real(h)) return -1;
    x -= ref.x;
    y -= ref.y;
    std::string text;
    if (!text_param(4096, text)) return -1;
    if (text.empty()) return -99;
    const Laeufe l = teile("str", text);
    zeile_setzen(row, l.text.size() > 1 ? 2 : 0, "VARIABLE");
    setze_laeufe(l, h, 1.0, 0.0, "", "", x, y, [&](const Laeufe& ll, std::size_t i) {
      return static_cast<double>(ll.text[i].size()) * std::fabs(h) * HOEH_DICK_FAKT;
    });
  } else {
    const bool em = kw == "d_string_angle_em";
    zeile_setzen(row, 0, em ? "STRING_E" : "STRING  ");
    std::string text;
    if (!text_param(4096, text)) return -1;
    // Unlike the other kinds, an empty string is kept as one blank, so the note still has a
    // string.
    if (text.empty()) text.push_back(' ');
    const Laeufe l = teile("str", text);
    if (l.text.size() > 1) zeile_setzen(row, 2, em ? "STRING_E" : "STRING  ");
    double angle = 0, h = 0, laenge = 0, x = 0, y = 0;
    // The text stands before its angle, height and position in the record, so the runs are split
    // first and placed only after these values are read.
    if (!f.real(angle) || !f.real(h) || !f.real(laenge) || !f.real(x) || !f.real(y) || !f.linie_form(a) ||
        !f.dicke(a))
      return -1;
    x -= ref.x;
    y -= ref.y;
    setze_laeufe(l, h, 1.0, angle, "", "", x, y, [&](const Laeufe& ll, std::size_t i) {
      return static_cast<double>(ll.text[i].size()) * std::fabs(h) * HOEH_DICK_FAKT;
    });
    if (em) {
      // Reads past the closing values of this kind. Their results are not looked at, so a record
      // that ends here still gives 0.
      int i1 = 0, i2 = 0;
      double r1 = 0;
      hse151_read_int_param(&i1);
      hse151_read_double_param(&r1);
      hse151_read_int_param(&i2);
    }
  }
  inp_all.clear();
  return 0;
}
