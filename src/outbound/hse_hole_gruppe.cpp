/*
 * Reads groups, layers, user symbols, drawing symbols and leaders into their records. The reads
 * share one running position in the input, so the order of the calls is the layout of the record
 * and a skipped or added read shifts all that follow. Group and layer fetches first split the
 * record line into words and then go on with the parameters after it. A comment symbol also
 * creates two son rows and has the text and leader fetchers fill them.
 */
#include "outbound/hse_hole_gruppe.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"
#include "outbound/hse_hole_text.h"

namespace {

void zeile_setzen(long row, int type, int form, const char* label) {
  if (row < 0 || row >= IGES_ELEM_LIST.kapazitaet()) return;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  z.iges_type = type;
  z.form = form;
  z.dirc_entr.set_label(label);
}

// The words of a record line ("@" already passed): keyword, id and the
// rest. Only the record line itself: a line without a third word names
// nothing, and the parameters after it are not taken for a name.
std::vector<std::string> satz_woerter(long posi) {
  std::vector<std::string> w;
  // Positions count back from glob_idat_datl: with 1000 there, position 300 lies at offset 700.
  // Position 0 and offsets outside 1 to the input's length yield an empty list, which callers take
  // as no record.
  const long offset = glob_idat_datl - posi;
  if (posi == 0 || offset <= 0 || offset > inp_all.laenge()) return w;
  inp_all.seek(offset);
  std::string zeile;
  if (!inp_all.zeile(zeile)) return w;
  // Blanks, tabs and carriage returns separate the words, and runs of them yield no empty words:
  // "group 12  A" becomes "group", "12", "A".
  std::size_t a = zeile.find_first_not_of(" \t\r");
  while (a != std::string::npos) {
    const std::size_t e = zeile.find_first_of(" \t\r", a);
    w.push_back(zeile.substr(a, e == std::string::npos ? std::string::npos : e - a));
    a = e == std::string::npos ? e : zeile.find_first_not_of(" \t\r", e);
  }
  inp_all.clear();
  return w;
}

// "userref" in its one layout, from the parameter after the leading ones.
bool userref_lesen(HSE_FOLGE& f, IGES_SBFG* g) {
  VELM_ATTR& a = g->attr;
  std::string name, weg, spiegel;
  double z = 0.0;
  // The chain stops at the first parameter that fails; those before it are already in the record.
  // The dropped word and the mirror word must still be read to keep the later values in step.
  if (!f.geloescht(a) || !f.farbe(a) || !f.wort(name) || !f.wort(weg) || !f.real(g->pnkt.x) ||
      !f.real(g->pnkt.y) || !f.real(g->pnkt.z) || !f.real(g->rotation) || !f.real(g->scale) || !f.wort(spiegel) ||
      !f.real(z))
    return false;
  // The module name is hse680 also when hse600 is the caller.
  hse010_kappe(name, 259, "hse680");
  // An empty name leaves both names as the caller had them.
  if (!name.empty()) g->other_name = g->name = name;
  g->int1 = spiegel == "mx" ? 1 : spiegel == "my" ? 2 : 0;
  // The z value is the last parameter, so the level changes only when the whole record was read.
  a.level = hse192_level(z, "hse680");
  return true;
}

}  // namespace

int hse600_hole_utbi_datn(long row, long posi, IGES_SBFG* g) {
  TrcScope trc("hse600");
  // The row must be valid before the table is indexed. A row without a subfigure record of its own
  // falls through to the export file.
  if (EDX_INPUT_MODE && ldv010_zeile_gueltig(row)) {
    if (const auto* eigen = igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[row].elem.get())) {
      zeile_setzen(row, 402, 7, "GROUP   ");
      g->copy(eigen);
      return 0;
    }
  }
  g->zusa_ptr.clear();
  g->pnkt = PUNKT();
  g->int1 = 0;
  g->rotation = 0.0;
  g->scale = 1.0;
  const std::vector<std::string> woerter = satz_woerter(posi);
  // This return comes before the row is typed, so a position without a record leaves the row as it
  // was.
  if (woerter.empty()) return -1;
  const std::string& keyword = woerter[0];
  const std::string id = woerter.size() > 1 ? woerter[1] : std::string();
  // No anfang call is needed here: satz_woerter has already read the record line, and the
  // parameters follow directly.
  HSE_FOLGE f("hse600");
  VELM_ATTR& a = g->attr;
  int r = 0;
  if (keyword == "group" || keyword == "layer") {
    if (woerter.size() > 2) g->name = woerter[2];
    if (!f.vorne(a)) r = -1;
  } else if (keyword == "userref") {
    // The instance as a group: the layout of the user-symbol fetcher.
    if (!f.vorne(a) || !userref_lesen(f, g)) r = -1;
    // Only an instance has an insertion point to shift; the other kinds keep the origin set above.
    g->pnkt.x -= hse101_hole_ref_world().x;
    g->pnkt.y -= hse101_hole_ref_world().y;
    g->pnkt.z -= hse101_hole_ref_world().z;
  } else if (keyword == "user") {
    std::string weg, name;
    if (!f.vorne(a) || !f.wort(weg) || !f.wort(name)) r = -1;
    g->name = name;
  } else if (keyword == "userdef") {
    std::string name, name2, weg;
    // A "userdef" has no leading parameters, so vorne is not called; it would consume the names.
    if (!f.wort(name) || !f.wort(name2) || !f.wort(weg)) r = -1;
    g->name = name;
    g->other_name = name2;
  } else if (keyword == "plane") {
    if (!f.vorne(a) || !f.zwert(a)) r = -1;
    IGES_ELEM_LIST[row].ebne_kenn = 1;
    g->name = "plane." + id;
  } else {
    // Keywords not handled above are accepted too. Only "grafic" has its leading parameters read,
    // and the name is made of keyword and id, such as "grafic.7".
    if (keyword == "grafic" && !f.vorne(a)) r = -1;
    g->name = keyword + "." + id;
  }
  inp_all.clear();
  zeile_setzen(row, 402, 7, "GROUP   ");
  // The result is held back to this point so that the row is typed and labelled even when a
  // parameter was missing.
  return r;
}

// Each parameter is stored only if its own read succeeds, and a failure does not stop the later
// ones. The row becomes a layer row and the result is 0 even when the record has another keyword.
int hse888(long row, long posi, LayerRow* y) {
  TrcScope trc("hse888");
  const std::vector<std::string> woerter = satz_woerter(posi);
  if (!woerter.empty() && woerter[0] == "layer") {
    HSE_FOLGE f("hse888");
    // Missing parameters leave their fields as they were.
    if (glob_idat_vers != 0) {
      std::string text, weg;
      if (hse151_read_line_param(text) == 0) y->attr.LayerName = text;
      hse151_read_param(weg);
    }
    std::string wort, name;
    if (hse151_read_param(wort) == 0) y->attr.status.blank = wort == "deleted" ? 1 : 0;
    hse152_read_color(&y->colour);
    if (hse151_read_line_param(name) == 0) y->name = name;
    inp_all.clear();
  }
  zeile_setzen(row, 8888, 0, "LAYER   ");
  return 0;
}

void hse681_symbol_namen(const std::string& datei, IGES_SBFG* g) {
  if (datei.empty()) return;
  std::string n = datei;
  if (n.size() >= 4) {
    const std::string e = n.substr(n.size() - 4);
    // The ending is matched in lower case only. "lib/bolt.top" gives the definition name
    // "lib/bolt" and the subfigure name "bolt"; "lib/bolt.dat" keeps its ending in both.
    if (e[0] == '.' && (e[1] == 't' || e[1] == 'm') && e[2] == 'o' && (e[3] == 'p' || e[3] == 'd'))
      n.resize(n.size() - 4);
  }
  g->other_name = n;
  const std::size_t s = n.find_last_of("/\\");
  g->name = s == std::string::npos ? n : n.substr(s + 1);
}

int hse680_hole_symbol_daten(long row, long posi, IGES_SBFG* g) {
  TrcScope trc("hse680");
  g->pnkt = PUNKT();
  g->int1 = 0;
  g->rotation = 0.0;
  g->scale = 1.0;
  g->zusa_ptr.clear();
  const VEKTOR ref = hse101_hole_ref_world();
  zeile_setzen(row, 408, 0, "USER    ");
  HSE_FOLGE f("hse680");
  HSE_WERTE w;
  if (!f.anfang(posi, w)) return -1;
  VELM_ATTR& a = g->attr;
  if (w.keyword != "userdef" && !f.vorne(a)) return -1;
  // A definition has no insertion point, so it returns before the reference point is subtracted
  // and stays at the origin.
  if (w.keyword == "userdef") {
    std::string n1, n2, weg;
    if (!f.wort(n1) || !f.wort(n2) || !f.wort(weg)) return -1;
    hse010_kappe(n1, 259, "hse680");
    hse010_kappe(n2, 259, "hse680");
    if (!n1.empty()) g->name = n1;
    if (!n2.empty()) g->other_name = n2;
    return 0;
  }
  if (w.keyword == "userref") {
    if (!userref_lesen(f, g)) return -1;
  } else if (w.keyword == "user") {
    std::string datei, art;
    if (!f.geloescht(a) || !f.wort(datei)) return -1;
    hse010_kappe(datei, 259, "hse680");
    hse681_symbol_namen(datei, g);
    if (!f.wort(art)) return -1;
    // The names are already set here, so a caller that gets -88 can use them, while insertion
    // point, rotation and scale still hold their presets.
    if (art != "normal" || IGES_UBIS_ART != 0) return -88;
    double z = 0.0;
    long weg = 0;
    if (!f.real(g->pnkt.x) || !f.real(g->pnkt.y) || !f.real(g->rotation) || !f.real(g->scale) || !f.real(z) ||
        !f.zahl(weg))
      return -1;
    a.level = hse192_level(z, "hse680");
  } else {
    return -1;
  }
  // A "user" record gives only x and y, so its z goes from 0 to minus the reference z.
  g->pnkt.x -= ref.x;
  g->pnkt.y -= ref.y;
  g->pnkt.z -= ref.z;
  return 0;
}

namespace {

struct PFEIL_ART {
  const char* wort;
  int form;
  double hoehe, breite;  // < 0: left as the record held it
};
constexpr PFEIL_ART PFEIL_TABELLE[] = {{"arrow", 3, 1.45, 4.5}, {"triangle", 3, 1.0, 3.0}, {"point", 5, 1.0, 1.0}};

struct SYMBOL_ART {
  const char* wort;
  const char* label;
};
constexpr SYMBOL_ART SYMBOL_TABELLE[] = {
    {"comment", "COMMENT "}, {"name", "NAME    "}, {"formplace", "FORMTOL "}, {"reference", "REFERENC"}};

// A new row of the type that owns the record and is the last son of the
// symbol row; -1 when the table cannot grow.
int kind_zeile(long vater, int type, std::unique_ptr<IGES_RECORD> rec) {
  // Takes ownership of the record. A null record is allowed and reserves a linked row whose record
  // the caller attaches later.
  const int r = ldv125_get_next_free_index();
  if (r < 0) return -1;
  {
    IGES_LIST& z = IGES_ELEM_LIST[r];
    z.iges_type = type;
    z.form = 0;
    z.dirc_entr.set();
    z.elem = std::move(rec);
  }
  if (ldv847_write_sohn_nosort(static_cast<int>(vater), r) != 0) return -1;
  return r;
}

}  // namespace

int hse214_hole_leader_daten(long row, long posi, IGES_MSPF* m) {
  TrcScope trc("hse214");
  m->zusa_ptr.clear();
  const VEKTOR ref = hse101_hole_ref_world();
  zeile_setzen(row, 214, 0, "MSPF    ");
  m->attr.line_form = 1;
  HSE_FOLGE f("hse214");
  HSE_WERTE w;
  if (!f.anfang(posi, w)) return -1;
  // The leading parameters are read before the keyword is judged, so a record that ends early
  // answers -1 whatever its keyword.
  if (!f.vorne(m->attr)) return -1;
  if (w.keyword != "symbol_pfeil") return -99;
  std::string weg, art;
  if (!f.wort(weg) || !f.farbe(m->attr) || !f.wort(art)) return -1;
  // A word that is not in the table gives form 1 and leaves the arrowhead size as it was.
  int form = 1;
  for (const PFEIL_ART& p : PFEIL_TABELLE)
    if (art == p.wort) {
      form = p.form;
      m->pfeil_hoeh = p.hoehe;
      m->pfeil_brei = p.breite;
    }
  if (row >= 0 && row < IGES_ELEM_LIST.kapazitaet()) IGES_ELEM_LIST[row].form = form;
  // Two tail points as x, y pairs: 1, 2, 3, 4 with reference (1, 1) become (0, 1) and (2, 3). The
  // record's points are replaced only after all six coordinates were read.
  double v[4] = {};
  PUNKT pfeil;
  if (!f.real(pfeil.x) || !f.real(pfeil.y)) return -1;
  for (double& x : v)
    if (!f.real(x)) return -1;
  pfeil.x -= ref.x;
  pfeil.y -= ref.y;
  pfeil.z = -ref.z;
  m->pfeil = pfeil;
  m->pnkt.clear();
  for (int i = 0; i < 2; ++i) {
    PUNKT p;
    p.x = v[2 * i] - ref.x;
    p.y = v[2 * i + 1] - ref.y;
    p.z = -ref.z;
    m->pnkt.push_back(p);
  }
  return 0;
}

// On success with a comment, the position is moved on to that of the leader sub-element; in the
// other cases it stays as passed.
int hse220_hole_symbol_daten(long row, long* posi, long* typ, IGES_GLAB* glab, IGES_SYMBOL* symb) {
  TrcScope trc("hse220");
  *typ = 0;
  glab->zusa_ptr.clear();
  symb->zusa_ptr.clear();
  zeile_setzen(row, 210, 0, "        ");
  glab->attr.line_form = 1;
  symb->attr.line_form = 1;
  HSE_FOLGE f("hse220");
  HSE_WERTE w;
  if (!f.anfang(*posi, w)) return -1;
  if (!f.vorne(glab->attr)) return -1;
  if (w.keyword != "symbol") return -99;
  std::string weg, art;
  if (!f.wort(weg) || !f.farbe(glab->attr) || !f.wort(art)) return -1;
  symb->attr.farb_numm = glab->attr.farb_numm;
  const SYMBOL_ART* s = nullptr;
  for (const SYMBOL_ART& k : SYMBOL_TABELLE)
    if (art == k.wort) s = &k;
  if (!s) return -99;
  IGES_ELEM_LIST[row].dirc_entr.set_label(s->label);
  // The other kinds end here with their label set and result type 0.
  if (art != "comment") return 0;
  *typ = 210;
  if (!f.wort(weg)) return -99;
  // The text sub-element, then the leader ("EOE" between them passed over).
  std::string kw;
  long p = 0;
  if (hse140_read_next_velm_sub_type(&p, kw) != 0 || kw != "text" || hse135_get_elem_id(&p) != 0) return -99;
  auto text = std::make_unique<IGES_TEXT>();
  // The symbol's attributes serve as presets, so what the text record does not give is inherited.
  // The leader below is treated alike.
  text->attr.copy(&glab->attr);
  // The row is made first because hse440 needs its index; the record is attached only once it has
  // been read. On failure the row remains a son without a record, flagged 'e'.
  const int tr = kind_zeile(row, 212, nullptr);
  if (tr < 0) return -1;
  if (hse440_hole_text_datn(tr, p, text.get()) != 0) {
    ldv701_setz_stat_flag(tr, 'e');
    return -99;
  }
  IGES_ELEM_LIST[tr].elem = std::move(text);
  // This continues from where the text fetch stopped, so nothing may move the input position in
  // between.
  if (hse140_read_next_velm_sub_type(&p, kw) != 0 || kw != "symbol_pfeil" || hse135_get_elem_id(&p) != 0)
    return -99;
  auto pfeil = std::make_unique<IGES_MSPF>();
  pfeil->attr.copy(&glab->attr);
  const int lr = kind_zeile(row, 214, nullptr);
  if (lr < 0) return -1;
  // The leader's own result does not change the symbol's.
  if (hse214_hole_leader_daten(lr, p, pfeil.get()) == 0) IGES_ELEM_LIST[lr].elem = std::move(pfeil);
  *posi = p;
  return 0;
}
