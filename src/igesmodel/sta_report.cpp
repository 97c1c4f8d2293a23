/*
 * Writes the statistics report as a sequence of blocks to one C stream. sta510 sets the order:
 * heading, Global section, subfigure symbols, line styles, section line counts, then the element
 * counts with the type table. The blocks share SYST_MODE, by which DXF and DWG runs get narrower
 * lines and fewer values, and they fetch their wording by message number through text. The entity
 * counts arrive ready in the statistics record, so the printing leaves them unchanged, but sta555
 * does reorder the list it is given.
 */
#include "igesmodel/sta_report.h"

#include <algorithm>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/chk_level.h"
#include "inbound/utbi_liste.h"

KIT_LINIENARTEN KIT_LINIEN_STATISTIK;

namespace {

constexpr int NAME_BREITE = 25;

bool dxf_oder_dwg() { return (SYST_MODE & (MODE_DXF | MODE_DWG)) != 0; }

std::string text(int number) {
  std::string t;
  int len = 0;
  mfa051_hole_meld_text(number, MELD_TEXT_LAENGE, &len, t);
  return t;
}

// The underline has one "=" per byte of the title, followed by an empty line.
void ueberschrift(std::FILE* out, const std::string& t) {
  std::fprintf(out, "%s\n%s\n\n", t.c_str(), std::string(t.size(), '=').c_str());
}

// Count, done, substitute, ignored and the rest of a node.
template <class Node>
void zahlen(std::FILE* out, const Node* n) {
  // The last column is what is neither done nor ignored: 10 rows with 6 done and 1 ignored leave
  // 3. Substitutes are shown but not subtracted.
  std::fprintf(out, ":%6d %6d %6d %6d %6d\n", n->anzl, n->erld, n->ersz, n->ignr, n->anzl - n->erld - n->ignr);
}

void typ_zeilen(std::FILE* out, const ELEM_BAUM* e) {
  const FORM_BAUM* erst = sta161_erst_form(e->form_baum);
  const bool dxf = dxf_oder_dwg();
  // A type with exactly one form takes a single line: the names are joined as type/form, and the
  // counts of the type node stand for both.
  if (erst && !erst->rechts) {
    std::string name = e->name;
    if (!erst->name.empty()) name += "/" + erst->name;
    // The column is built before the line is begun, because a long name prints its leading pieces
    // straight to the stream.
    const std::string spalte = sta520_namen_spalte(out, name);
    if (dxf)
      std::fprintf(out, "%s  ", spalte.c_str());
    else
      std::fprintf(out, "%s  %s %4ld  %4ld  ", spalte.c_str(), chk010_hole_lstf(erst->lstf_bits),
                   static_cast<long>(e->type), static_cast<long>(erst->form));
    zahlen(out, e);
    return;
  }
  // With several forms, or none, the type gets a line without a level, and each form follows with
  // its own level and counts.
  const std::string spalte = sta520_namen_spalte(out, e->name);
  if (dxf)
    std::fprintf(out, "%s  ", spalte.c_str());
  else
    std::fprintf(out, "%s       %4ld        ", spalte.c_str(), static_cast<long>(e->type));
  zahlen(out, e);
  for (const FORM_BAUM* f = erst; f; f = f->rechts) {
    const std::string fs = sta520_namen_spalte(out, f->name);
    if (dxf)
      std::fprintf(out, "%s  ", fs.c_str());
    else
      std::fprintf(out, "%s  %s       %4ld  ", fs.c_str(), chk010_hole_lstf(f->lstf_bits), static_cast<long>(f->form));
    zahlen(out, f);
  }
}

}  // namespace

// Leading pieces are printed at once but the last one is only returned, so the caller must be at
// the start of a line and print the result itself. A name of 30 characters with its last usable
// blank at index 20 prints 21 characters and returns the 10 from the blank onwards, padded to 25.
std::string sta520_namen_spalte(std::FILE* out, const std::string& name) {
  std::string rest = name;
  while (rest.size() > static_cast<std::size_t>(NAME_BREITE)) {
    // The last blank, "-" or "/" among characters 2 to 25; without one the
    // piece is cut after character 25.
    std::size_t bruch = 0;
    // Index 0 is left out on purpose: a continuation begins with its break character, and breaking
    // there again would erase nothing and never end the loop.
    for (std::size_t k = NAME_BREITE - 1; k >= 1; --k) {
      const char c = rest[k];
      if (c == ' ' || c == '-' || c == '/') {
        bruch = k;
        break;
      }
    }
    if (bruch == 0) {
      std::fprintf(out, "%s\n", rest.substr(0, NAME_BREITE).c_str());
      rest.erase(0, NAME_BREITE);
    } else {
      std::fprintf(out, "%s\n", rest.substr(0, bruch + 1).c_str());
      rest.erase(0, bruch);  // the continuation starts with the break character
    }
  }
  // At most 25 characters are left here, so this only pads and never cuts.
  rest.resize(NAME_BREITE, ' ');
  return rest;
}

int sta001_prnt_zeil(std::FILE* out, char c) {
  std::fprintf(out, "%s\n", std::string(dxf_oder_dwg() ? 62 : 79, c).c_str());
  return 0;
}

// The title is text 1 for an outbound run and text 2 otherwise. DXF and DWG runs stop after it,
// since the two level lines do not apply to their report.
void sta512_print_header(std::FILE* out, const iges_statistic* st) {
  sta001_prnt_zeil(out, '*');
  std::fprintf(out, "\n");
  ueberschrift(out, text((SYST_MODE & MODE_OUTBOUND) ? 1 : 2));
  if (dxf_oder_dwg()) return;
  std::fprintf(out, "%s %s\n", text(11).c_str(), chk010_hole_lstf(st->syst_mode));
  std::fprintf(out, "%s %s\n\n", text(12).c_str(), chk010_hole_lstf(st->effk_mode));
}

void sta511_prnt_glob_sect(std::FILE* out, const IGES_GLOB* g) {
  sta001_prnt_zeil(out, '*');
  std::fprintf(out, "\n");
  ueberschrift(out, text(21));
  // Parameter numbers map onto consecutive message texts: parameter 1 uses text 22 and parameter
  // 24 uses text 45.
  auto l = [](int parameter) { return text(21 + parameter); };
  auto s = [&](int p, const std::string& v) { std::fprintf(out, "%s %s\n", l(p).c_str(), v.c_str()); };
  auto i = [&](int p, long v) { std::fprintf(out, "%s %ld\n", l(p).c_str(), v); };
  // A delimiter not yet known is 0: a blank, not a NUL byte in the protocol.
  auto zeichen = [](char c) { return c ? c : ' '; };
  std::fprintf(out, "%s %c\n", l(1).c_str(), zeichen(g->parm_delim));
  std::fprintf(out, "%s %c\n", l(2).c_str(), zeichen(g->rec_delim));
  s(3, g->send_prod_id);
  s(4, g->file_name);
  s(5, g->native_sys_id);
  s(6, g->prep_version);
  i(7, g->int_bits);
  i(8, g->single_magn);
  i(9, g->single_sign);
  i(10, g->double_magn);
  i(11, g->double_sign);
  s(12, g->recv_prod_id);
  std::fprintf(out, "%s %f\n", l(13).c_str(), g->model_scale);
  i(14, g->unit_flag);
  s(15, g->unit_name);
  i(16, g->line_grad);
  std::fprintf(out, "%s %f\n", l(17).c_str(), static_cast<double>(g->max_line_width));
  // yymmdd.hhmmss printed as dd.mm.yy hh:mm:ss, the later form with a
  // four-digit year yyyymmdd.hhmmss as dd.mm.yyyy hh:mm:ss.
  auto d = [&](int k) {
    // Positions count from 1. One past the end of the text, or a NUL inside it, gives a blank, so
    // a short or empty date still fills the pattern.
    const char c = k <= static_cast<int>(g->date_time.size()) ? g->date_time[k - 1] : ' ';
    return c ? c : ' ';
  };
  // Exactly 15 characters with the point in ninth place select the four-digit year. Anything else,
  // an empty text included, is printed in the short form.
  if (g->date_time.size() == 15 && g->date_time[8] == '.')
    std::fprintf(out, "%s %c%c.%c%c.%c%c%c%c %c%c:%c%c:%c%c\n", l(18).c_str(), d(7), d(8), d(5), d(6), d(1), d(2),
                 d(3), d(4), d(10), d(11), d(12), d(13), d(14), d(15));
  else
    std::fprintf(out, "%s %c%c.%c%c.%c%c %c%c:%c%c:%c%c\n", l(18).c_str(), d(5), d(6), d(3), d(4), d(1), d(2), d(8),
                 d(9), d(10), d(11), d(12), d(13));
  std::fprintf(out, "%s %f %s\n", l(19).c_str(), g->min_resolution, g->unit_name.c_str());
  std::fprintf(out, "%s %f %s\n", l(20).c_str(), g->max_coord, g->unit_name.c_str());
  s(21, g->author);
  s(22, g->organisation);
  i(23, g->version);
  std::fprintf(out, "%s %ld\n\n", l(24).c_str(), static_cast<long>(g->draft_standard));
  sta001_prnt_zeil(out, '*');
}

// Only the heading appears in DXF and DWG runs; the four section counts belong to the IGES file
// layout.
void sta513_print_dateistatistik(std::FILE* out, const iges_statistic* st) {
  std::fprintf(out, "\n");
  ueberschrift(out, text(50));
  if (dxf_oder_dwg()) return;
  std::fprintf(out, "%s\n", text(51).c_str());
  const std::string zeilen = text(71);
  const std::pair<int, long> werte[] = {
      {52, st->strt_zeil}, {53, st->glob_zeil}, {54, st->dirc_zeil}, {55, st->parm_zeil}};
  for (auto [nummer, wert] : werte)
    std::fprintf(out, "%s %8ld  %s\n", text(nummer).c_str(), wert, zeilen.c_str());
}

void sta514_print_ebenen(std::FILE* out) {
  std::fprintf(out, "\n");
  ueberschrift(out, text(57));
  long in_use = 0, renumbered = 0;
  for (int slot = 0; slot < 255; ++slot) {
    const IGES_EBNE& e = IGES_EBNE_LIST[slot];
    // An empty slot is neither listed nor counted as in use.
    if (e.anzl == 0) continue;
    ++in_use;
    // A level that kept its own number counts as in use but needs no line: level 7 in slot 7 is
    // passed over, level 300 in slot 7 is listed.
    if (e.ebne_numm == slot) continue;
    // The table heading is printed with the first moved level only; if none turns up, text 61
    // takes its place after the loop.
    if (renumbered++ == 0) std::fprintf(out, "%s\n", text(58).c_str());
    std::fprintf(out, "%10d%10d%11d\n", e.ebne_numm, slot, e.anzl);
  }
  if (renumbered == 0) std::fprintf(out, "%s\n", text(61).c_str());
  std::fprintf(out, "\n");
  if (in_use != 0) std::fprintf(out, "%s%8ld\n", text(59).c_str(), in_use);
  if (MAXM_EBNE_ANZL != 0) std::fprintf(out, "%s%8ld\n", text(60).c_str(), MAXM_EBNE_ANZL);
  std::fprintf(out, "\n");
  sta001_prnt_zeil(out, '*');
}

// A null stream means standard output, and a null title leaves out the heading, which is how
// sta510 calls it. The record itself must not be null.
int sta515_print_elementstatistik(std::FILE* out, const char* title, const iges_statistic* st) {
  TrcScope trc("sta515");
  if (!out) out = stdout;
  const bool dxf = dxf_oder_dwg();
  if (title) {
    std::fprintf(out, "\n");
    ueberschrift(out, text(49) + title);
  }
  std::fprintf(out, "\n\n");
  // Totals of zero are left out, so a missing line means none were counted.
  auto zeile = [&](int nummer, long wert) {
    if (wert != 0) std::fprintf(out, "%s%8ld\n", text(nummer).c_str(), wert);
  };
  zeile(62, st->elem_anzl);
  zeile(63, st->erld_anzl);
  zeile(75, st->ignr_anzl);
  zeile(64, st->fehl_anzl);
  if (!dxf) zeile(65, st->ohne_anzl);
  zeile(67, st->trmt_anzl);
  std::fprintf(out, "\n\n");
  if (!dxf) {
    const std::pair<const char*, long> ebenen[] = {{"G1  ", st->g1_anzl}, {"G2  ", st->g2_anzl},
                                                   {"G3  ", st->g3_anzl}, {"B1  ", st->b1_anzl},
                                                   {"B2  ", st->b2_anzl}, {"PLUS", st->plus_anzl}};
    for (auto [name, wert] : ebenen) {
      // Levels without entities are skipped as well; for the others the level name is put into
      // text 68.
      if (wert == 0) continue;
      std::string t;
      mfa050_hole_meld_text(68, {}, name, MELD_TEXT_LAENGE, t);
      std::fprintf(out, "%s%8ld\n", t.c_str(), wert);
    }
  }
  // This test looks at DXF alone, so a DWG run still prints the count when it is not zero.
  if (!(SYST_MODE & MODE_DXF)) zeile(69, st->blnk_anzl);
  if (st->elem_baum) {
    std::fprintf(out, "\n");
    ueberschrift(out, text(70));
    std::fprintf(out, "%s\n", text(dxf ? 73 : 72).c_str());
    sta001_prnt_zeil(out, '-');
    // Follows the right-hand links from the first node, with a separator after each type, so a
    // type and its forms stay together as one group.
    for (const ELEM_BAUM* e = sta160_erst_elem(st->elem_baum); e; e = e->rechts) {
      typ_zeilen(out, e);
      sta001_prnt_zeil(out, '-');
    }
  } else if (st->elem_anzl == 0) {
    // Reached only without a tree; the zero line is printed when the total is zero too.
    std::fprintf(out, "\n\n%s = 0 !!!\n", text(70).c_str());
  }
  std::fprintf(out, "\n");
  sta001_prnt_zeil(out, '*');
  return 0;
}

void sta555_prot_sing_subf(std::FILE* out, std::vector<VELM_UTBI_LIST>& liste, int anzahl) {
  // The count is held to the list's real length, because both loops below index by it. Nothing at
  // all is printed when no entry remains.
  anzahl = std::min<int>(anzahl, static_cast<int>(liste.size()));
  if (anzahl <= 0) return;
  sta001_prnt_zeil(out, '*');
  std::fprintf(out, "\n");
  ueberschrift(out, text(899));
  for (int i = 0; i < anzahl; ++i) {
    for (int j = i + 1; j < anzahl; ++j) {
      // After each pass of the outer loop the smallest remaining name stands at i. The comparison
      // is by bytes, so in ASCII upper case sorts before lower case.
      if (std::strcmp(liste[j].name.c_str(), liste[i].name.c_str()) < 0) {
        std::swap(liste[i].name, liste[j].name);
        std::swap(liste[i].other_name, liste[j].other_name);
        std::swap(liste[i].use_count, liste[j].use_count);
      }
    }
  }
  // The order follows name while the printed column is other_name, so the output need not look
  // sorted.
  for (int i = 0; i < anzahl; ++i)
    std::fprintf(out, "%-48s : %4d\n", liste[i].other_name.c_str(), static_cast<int>(liste[i].use_count));
  std::fprintf(out, "\n");
  sta001_prnt_zeil(out, '*');
}

void sta575_prnt_linienarten(std::FILE* out) {
  const KIT_LINIENARTEN& k = KIT_LINIEN_STATISTIK;
  if (!k.benutzt.empty()) {
    std::fprintf(out, "\n");
    ueberschrift(out, text(655));
    // The first entry sets the column: with a name of 12 characters the counts begin after 32. A
    // name longer than that width gets no padding, and its count follows directly.
    const std::size_t breite = k.benutzt.front().second.size() + 20;
    for (const auto& [anzahl, name] : k.benutzt) {
      std::fprintf(out, "%s", name.c_str());
      for (std::size_t i = name.size(); i < breite; ++i) std::fputc(' ', out);
      std::fprintf(out, "%d\n", anzahl);
    }
    std::fprintf(out, "\n%s\n", text(129).c_str());
  }
  // The further names carry no count and form a block of their own, which can appear even when no
  // used style was listed.
  if (!k.weitere.empty()) {
    std::fprintf(out, "\n\n");
    ueberschrift(out, text(1106));
    for (const auto& name : k.weitere) std::fprintf(out, "%s\n", name.c_str());
    std::fprintf(out, "\n%s\n", text(129).c_str());
  }
  std::fprintf(out, "\n");
  sta001_prnt_zeil(out, '*');
}

// The record must not be null, while a null stream is replaced here because the helpers called
// before sta515 write to it without a test. The level table of sta514 is not part of this
// sequence.
int sta510_prnt_statistik(std::FILE* out, iges_statistic* st, int mit_glob) {
  TrcScope trc("sta510");
  if (!out) out = stdout;
  sta512_print_header(out, st);
  if (!dxf_oder_dwg() && mit_glob != 0) sta511_prnt_glob_sect(out, &IGES_GLOB_STRC);
  // This leaves UTBI_LISTE itself sorted by name, so positions noted in it before the report may
  // no longer fit.
  sta555_prot_sing_subf(out, UTBI_LISTE, UTBI_ANZ);
  if (TOOLKIT_MODE) sta575_prnt_linienarten(out);
  sta513_print_dateistatistik(out, st);
  sta515_print_elementstatistik(out, nullptr, st);
  return 0;
}
