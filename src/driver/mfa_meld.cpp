#include "driver/mfa_meld.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "driver/scl.h"
#include "driver/trc_hooks.h"
#include "driver/trc_trap.h"

namespace {

struct MeldText {
  std::int16_t numm;
  std::string text;
};

// MELD_TEXT_FELD: the loaded texts in file order, and the first entry of each
// number for the lookup.
std::vector<MeldText> g_texte;
std::unordered_map<std::int16_t, std::size_t> g_index;

MfaZeileAbfrage g_zeilen_abfrage = nullptr;
MfaBeobachter g_beobachter;

// Kit runs: how the kit names a row and makes its context text, what names
// the row set last (its text is made when a message first shows it), the
// kit messages kept until the protocol file opens, and whether the last kit
// message was printed (its continuations follow it).
MfaKitRowTake g_kit_row_take = nullptr;
MfaKitRowContext g_kit_row_context = nullptr;
MfaKitRowName g_kit_row;
bool g_kit_row_named = false;
bool g_kit_row_made = true;
std::string g_kit_row_text;
std::vector<std::string> g_kit_kept;
bool g_kit_last_shown = false;

// The context text of the row set last in a kit run; empty when it has none.
const std::string& kit_row_text() {
  if (!g_kit_row_made) {
    g_kit_row_text = g_kit_row_named ? g_kit_row_context(g_kit_row) : std::string();
    g_kit_row_made = true;
  }
  return g_kit_row_text;
}

// The loaded text of a number; null when there is none, or when it is longer
// than `limit`.
const std::string* catalogue_text(int number, long limit) {
  auto it = g_index.find(static_cast<std::int16_t>(number));
  if (it == g_index.end()) return nullptr;
  const std::string& t = g_texte[it->second].text;
  return static_cast<long>(t.size()) > limit ? nullptr : &t;
}

// Numbers whose text inserts the text of FEHL_MELD_STRC.
bool inserts_text(int n) {
  switch (n) {
    case 121: case 122: case 123: case 124: case 126: case 150: case 155: case 156: case 157: case 158:
    case 461: case 860: case 870: case 891: case 892: case 893: case 894: case 895: case 896: case 897: case 935:
    case 955: case 965: case 980: case 1031: case 1110: case 1111: case 7201: case 7202:
    case 1080: case 1081: case 1082: case 1083: case 1084: case 1085: case 1086: case 1087: case 1088: case 1089:
    case 1130: case 1131: case 1132: case 1133: case 1134:
      return true;
    default:
      return false;
  }
}

// A heading word ("Error", "in module"); empty when the catalogue has none
// (or only one longer than a message text).
const char* heading_text(int number) {
  const std::string* t = catalogue_text(number, MELD_TEXT_LAENGE);
  return t ? t->c_str() : "";
}

// The date and time of a message. Many messages share a second: the text of
// the last one is kept.
const std::string& now_text() {
  static std::time_t shown = 0;
  static std::string text;
  const std::time_t now = scl802_get_time();
  if (text.empty() || now != shown) {
    text = scl805_SYS_form_tim_dat(2, now);
    shown = now;
  }
  return text;
}

// The first line of a message after its empty line: "<heading> (<number>)
// <in module> <module>, <date>".
std::string message_head(int heading, int number, const char* module) {
  std::string out;
  out.reserve(96);
  out += '\n';
  out += heading_text(heading);
  out += " (";
  out += std::to_string(number);
  out += ") ";
  out += heading_text(MELD_WORT_MODUL);
  out += ' ';
  out += module;
  out += ", ";
  out += now_text();
  out += '\n';
  return out;
}

bool protocol_open() { return DTEI_NAME_STRC.prot.fp != nullptr; }

// The protocol stream holds what it is given until its buffer is full; a
// trap report writes that out first (protocol_stream.h).
void to_protocol(const std::string& text) { std::fputs(text.c_str(), DTEI_NAME_STRC.prot.fp); }

// Destinations of the reporting functions and of mfa125.
void route(int destination, const std::string& text) {
  bool console = false, protocol = false;
  switch (destination) {
    case 0: case 8:
      console = true;
      break;
    case 1: case 22:
      (protocol_open() ? protocol : console) = true;
      break;
    case 2: case 50:
      protocol = protocol_open();
      console = true;
      break;
    default:
      break;
  }
  if (protocol) to_protocol(text);
  if (console) mfa010_prnt_meld(text.c_str());
}

// Kit messages go to the console and the protocol file; before the protocol
// file is open they are kept for it.
void route_kit(const std::string& text) {
  if (protocol_open())
    to_protocol(text);
  else
    g_kit_kept.push_back(text);
  mfa010_prnt_meld(text.c_str());
}

int report(char kind, long& counter, int level, int heading, const char* module, int number, int destination) {
  ++counter;
  if (g_beobachter) g_beobachter(kind, module ? module : "", number);
  if (IGES_MESS_ART < level) {
    FEHL_MELD_STRC.clear();
    return 0;
  }
  const char* mod = module ? module : "";
  std::string out;
  if (number == 860) {
    out = std::string("\n") + heading_text(heading) + " (" + std::to_string(number) + "), " + now_text() + "\n";
    out += mfa800_hole_fehl_meld(number);
    out += " : ";
    out += mod;
  } else {
    out = message_head(heading, number, mod);
    out += mfa800_hole_fehl_meld(number);
  }
  out += '\n';
  if (kind == 'N') SECT_MELD_STRC.type = 0;
  return mfa700_meld_fehl_warn(module, number, destination, out.c_str());
}

}  // namespace

void mfa001_lade_fehl_dtei(const char* name) {
  TrcScope trc("mfa000");
  mfa900_free_text();
  std::FILE* fp = name && *name ? std::fopen(name, "r") : nullptr;
  if (fp) {
    std::string line;
    while (scl510_read_line(fp, line, 256)) {
      char* end = nullptr;
      long v = std::strtol(line.c_str(), &end, 10);
      auto numm = static_cast<std::int16_t>(v);
      if (numm == 0) continue;
      if (g_texte.size() >= static_cast<std::size_t>(MAXM_MELD_TEXT)) {
        std::printf("mfa000 : Fehlermeldungsanzahl zu gross (> MAXM_MELD_TEXT)\n");
        break;
      }
      std::size_t pos = static_cast<std::size_t>(end - line.c_str());
      std::string text = pos < line.size() ? line.substr(pos + 1) : std::string();
      g_index.try_emplace(numm, g_texte.size());
      g_texte.push_back({numm, std::move(text)});
    }
    std::fclose(fp);
  }
  // The trap report is prepared in advance; it takes the new texts.
  trc015_prep_trap_text();
}

void mfa000_hole_fehl_dtei() { mfa001_lade_fehl_dtei(DTEI_NAME_STRC.meld.name.c_str()); }

int mfa051_hole_meld_text(int number, int limit, int* length, std::string& text) {
  text.clear();
  if (length) *length = 0;
  const std::string* t = catalogue_text(number, limit);
  if (!t) return -1;
  text = *t;
  if (length) *length = static_cast<int>(t->size());
  return 0;
}

int mfa050_hole_meld_text(int number, std::span<const int> ints, std::string_view text, int limit,
                          std::string& out) {
  out.clear();
  const std::string* found = catalogue_text(number, MELD_TEXT_LAENGE);
  if (!found) return -1;
  const std::string& t = *found;
  std::size_t next_int = 0;
  std::size_t lim = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  std::size_t i = 0;
  while (i < t.size() && out.size() < lim) {
    char c = t[i];
    char n = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == '&' && n == 'i') {
      int v = next_int < ints.size() ? ints[next_int] : 0;
      ++next_int;
      out += std::to_string(v);
      i += 4;
    } else if (c == '&' && n == 't' && !text.empty()) {
      out.append(text);
      i += 4;
    } else if (c == '\\') {
      ++i;
    } else {
      // Plain characters up to the next one that may start an insertion.
      std::size_t next = i + 1;
      while (next < t.size() && t[next] != '&' && t[next] != '\\') ++next;
      const std::size_t n = std::min(next - i, lim - out.size());
      out.append(t.data() + i, n);
      i += n;
    }
  }
  if (out.size() > lim) out.resize(lim);
  return 0;
}

const char* mfa800_hole_fehl_meld(int number) {
  static std::string result;
  std::vector<int> ints;
  std::string text;
  SECT_MELD& ctx = SECT_MELD_STRC;
  if (inserts_text(number)) {
    text = FEHL_MELD_STRC.text;
  } else if (number == 835 || number == 915 || number == 975) {
    ints.push_back(FEHL_MELD_STRC.zahl);
  } else if (number == 911) {
    ints = {ctx.type, ctx.poin};
    if (ctx.wert != 0) ints.push_back(ctx.wert);
    text = ctx.sect;
    ctx.zust = 0;
  } else if (number == 912 || number == 913) {
    ints.push_back(ctx.wert);
  } else if (number == 914) {
    ints.push_back(ctx.poin);
    ctx.zust = 0;
  }
  int status = mfa050_hole_meld_text(number, ints, text, MELD_TEXT_LAENGE, result);
  FEHL_MELD_STRC.clear();
  if (status != 0) result = LEER_FEHL_MELD.empty() ? "errormessage" : LEER_FEHL_MELD;
  return result.c_str();
}

int mfa100_meld_fehl(const char* module, int number, int destination) {
  TrcScope trc("mfa100");
  return report('E', IGES_ERRO_ANZ, 1, MELD_KOPF_FEHL, module, number, destination);
}

int mfa110_meld_warn(const char* module, int number, int destination) {
  TrcScope trc("mfa110");
  return report('W', IGES_WARN_ANZ, 2, MELD_KOPF_WARN, module, number, destination);
}

int mfa120_meld_meld(const char* module, int number, int destination) {
  TrcScope trc("mfa120");
  return report('N', IGES_MESS_ANZ, 3, MELD_KOPF_MELD, module, number, destination);
}

int mfa700_meld_fehl_warn(const char*, int, int destination, const char* text) {
  TrcScope trc("mfa700");
  if (SECT_MELD_STRC.zust == 2) return 0;
  std::string out = text ? text : "";
  if (SECT_MELD_STRC.type != 0 && TOOLKIT_MODE) {
    // Rows of kit runs have neither file lines nor parameter pointers: the
    // drawing entity or export-file element they stand for.
    if (!kit_row_text().empty()) out += kit_row_text() + "\n\n";
    SECT_MELD_STRC.zust = 0;
  } else if (SECT_MELD_STRC.type != 0) {
    out += mfa800_hole_fehl_meld((SYST_MODE & MODE_DXF) ? 914 : 911);
    out += "\n\n";
  }
  route(destination, out);
  return 0;
}

void meld200_meld_ausgabe(const char* text) {
  std::fputs(text ? text : "", stderr);
  std::fflush(stderr);
}

void mfa010_prnt_meld(const char* text) { meld200_meld_ausgabe(text); }

void meld500_status_ausgabe(const char*, long, long) {}

void mfa900_free_text() {
  std::vector<MeldText>().swap(g_texte);
  g_index.clear();
  g_kit_kept.clear();
  g_kit_row_named = false;
  g_kit_row_made = true;
  g_kit_row_text.clear();
}

void mfa131_setz_zeilen_abfrage(MfaZeileAbfrage lookup) { g_zeilen_abfrage = lookup; }

void mfa130_setz_parm(int row, int value) {
  TrcScope trc("mfa130");
  SECT_MELD& ctx = SECT_MELD_STRC;
  if (row == 0) {
    ctx.zust = 2;
    return;
  }
  int type = 0, pointer = 0;
  if (g_zeilen_abfrage && !g_zeilen_abfrage(row, &type, &pointer)) type = pointer = 0;
  ctx.type = type;
  ctx.poin = pointer;
  ctx.wert = value;
  ctx.zust = 1;
  g_kit_row_named = TOOLKIT_MODE && g_kit_row_take && g_kit_row_context && type != 0;
  if (g_kit_row_named) g_kit_row = g_kit_row_take(row);
  g_kit_row_made = false;
}

void mfa124_init_einf(EINF_MELD& einf, SECT_MELD& sect) {
  einf.init();
  sect.init();
}

int mfa125_meld_norm(const char* module, int number, int destination, int level, const EINF_MELD& einf,
                     const SECT_MELD& sect) {
  TrcScope trc("mfa125");
  char kind = 0;
  switch (level) {
    case 1: ++IGES_ERRO_ANZ; kind = 'E'; break;
    case 2: ++IGES_WARN_ANZ; kind = 'W'; break;
    case 3: ++IGES_MESS_ANZ; kind = 'N'; break;
    default: break;
  }
  if (kind && g_beobachter) g_beobachter(kind, module ? module : "", number);
  if (IGES_MESS_ART < level) return 0;
  std::string out;
  if (level > 0) {
    int kopf = level == 1 ? MELD_KOPF_FEHL : level == 2 ? MELD_KOPF_WARN : MELD_KOPF_MELD;
    out = message_head(kopf, number, module ? module : "");
  }
  std::string text;
  std::string_view einf_text = einf.texts.empty() ? std::string_view() : std::string_view(einf.texts.front());
  if (mfa050_hole_meld_text(number, einf.ints, einf_text, MELD_TEXT_LAENGE, text) != 0)
    text = LEER_FEHL_MELD.empty() ? "errormessage" : LEER_FEHL_MELD;
  out += text + "\n";
  if (TOOLKIT_MODE) {
    // Kit rows: the drawing entity or export-file element of the row set last.
    if (sect.type != 0 && !kit_row_text().empty()) out += kit_row_text() + "\n";
  } else if (sect.type != 0 || sect.poin != 0 || sect.wert != 0) {
    std::string ctx;
    if (sect.wert != 0) {
      int v[3] = {sect.type, sect.poin, sect.wert};
      mfa050_hole_meld_text(910, v, sect.sect, MELD_TEXT_LAENGE, ctx);
    } else {
      int v[2] = {sect.type, sect.poin};
      mfa050_hole_meld_text(911, v, sect.sect, MELD_TEXT_LAENGE, ctx);
    }
    out += ctx + "\n";
  }
  switch (destination) {
    case 0: mfa010_prnt_meld(out.c_str()); break;
    case 1:
      if (protocol_open())
        to_protocol(out);
      else
        mfa010_prnt_meld(out.c_str());
      break;
    case 2:
      if (protocol_open()) to_protocol(out);
      mfa010_prnt_meld(out.c_str());
      break;
    default: break;
  }
  return 0;
}

int mfa126_iges_meld(const char* module, int number, int destination, int level, int nints, const int* ints,
                     int nreals, const double* reals, const char* text, const MELD_POSI& posi) {
  TrcScope trc("mfa126");
  EINF_MELD einf;
  SECT_MELD sect;
  mfa124_init_einf(einf, sect);
  for (int i = 0; ints && i < nints; ++i) einf.ints.push_back(ints[i]);
  for (int i = 0; reals && i < nreals; ++i) einf.reals.push_back(reals[i]);
  if (text) einf.texts.emplace_back(text);
  const SECT_MELD& cur = SECT_MELD_STRC;
  sect.type = posi.type == -1 ? cur.type : posi.type;
  sect.poin = posi.pointer == -1 ? cur.poin : posi.pointer;
  sect.wert = posi.value == -1 ? cur.wert : posi.value;
  switch (posi.section) {
    case 1: sect.sect = "GLOBAL"; break;
    case 2: sect.sect = "DIRECTORY"; break;
    case 3: sect.sect = "PARAMETER"; break;
    case 4: sect.sect = "TERMINATE"; break;
    case -1: sect.sect = cur.sect; break;
    default: break;
  }
  return mfa125_meld_norm(module, number, destination, level, einf, sect);
}

void mfa140_setz_beobachter(MfaBeobachter observer) { g_beobachter = std::move(observer); }

int mfa_report_kit(int level, int number, const char* module, const char* text, const std::string& context) {
  TrcScope trc("mfa150");
  char kind = 'E';
  long* counter = &IGES_ERRO_ANZ;
  int needed = 1, heading = MELD_KOPF_FEHL;
  if (level <= 0) {
    kind = 'N', counter = &IGES_MESS_ANZ, needed = 3, heading = MELD_KOPF_MELD;
  } else if (level == 1) {
    kind = 'W', counter = &IGES_WARN_ANZ, needed = 2, heading = MELD_KOPF_WARN;
  }
  ++*counter;
  const char* mod = module ? module : "";
  if (g_beobachter) g_beobachter(kind, mod, number);
  g_kit_last_shown = IGES_MESS_ART >= needed;
  if (!g_kit_last_shown) return 0;
  std::string out = message_head(heading, number, mod);
  out += text ? text : "";
  out += '\n';
  if (!context.empty()) out += context + "\n\n";
  route_kit(out);
  return 0;
}

void mfa_report_kit_more(const char* text) {
  if (g_kit_last_shown) route_kit(std::string(text ? text : "") + "\n");
}

void mfa_write_kept_kit_messages() {
  if (protocol_open())
    for (const std::string& text : g_kit_kept) to_protocol(text);
  g_kit_kept.clear();
}

void mfa_set_kit_row_context(MfaKitRowTake take, MfaKitRowContext text) {
  g_kit_row_take = take;
  g_kit_row_context = text;
}
