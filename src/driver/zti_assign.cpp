/*
 * Loads configuration tables that pair IGES numbers for line forms, colours, leader forms and
 * levels with those of the other side, and answers lookups in both directions. The readers fill
 * ZTI_TABELLEN from text files, and the lookups search it, so stt320_init_zuor or the single
 * readers have to run first. Level slots are the exception: they are assigned by the lookup itself
 * as levels turn up. Bits of SYST_MODE and TOOLKIT_MODE decide throughout whether a table is read
 * at all and whether numbers pass through untranslated. A missing file makes its reader return -1,
 * while a bad value in a file mostly gives a warning and reading goes on.
 */
#include "driver/zti_assign.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "driver/globals.h"
#include "driver/scl.h"
#include "driver/mfa_meld.h"
#include "driver/stt_switches.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"

AssignTables ZTI_TABELLEN;
ZtiHooks ZTI_HOOKS;

// These names are bound to members of ZTI_TABELLEN, which has to be defined above them. reset()
// changes the members in place, so the references stay valid and both names reach the same
// storage.
double& MINM_RESO_WERT = ZTI_TABELLEN.minm_reso_wert;
int& MAXM_KRBG_ITPO = ZTI_TABELLEN.maxm_krbg_itpo;
int& ABMA_RAHM = ZTI_TABELLEN.abma_rahm;
int& WIMA_RAHM = ZTI_TABELLEN.wima_rahm;
int& BOMA_RAHM = ZTI_TABELLEN.boma_rahm;
int& RAMA_RAHM = ZTI_TABELLEN.rama_rahm;
int& DUMA_RAHM = ZTI_TABELLEN.duma_rahm;
int& TXTB_INDX = ZTI_TABELLEN.txtb_indx;
int& TXTH_INDX = ZTI_TABELLEN.txth_indx;
int& TXTT_INDX = ZTI_TABELLEN.txtt_indx;
int& TXTV_INDX = ZTI_TABELLEN.txtv_indx;
int& TXTM_INDX = ZTI_TABELLEN.txtm_indx;
int& TXTN_INDX = ZTI_TABELLEN.txtn_indx;
int& TXTP_INDX = ZTI_TABELLEN.txtp_indx;
int& TXTS_INDX = ZTI_TABELLEN.txts_indx;
double& HYPB_ITPO_FAKT = ZTI_TABELLEN.hypb_itpo_fakt;
double& PARB_ITPO_FAKT = ZTI_TABELLEN.parb_itpo_fakt;
double& MAXM_SPLI_FAKT = ZTI_TABELLEN.maxm_spli_fakt;
double& HOEH_DICK_FAKT = ZTI_TABELLEN.hoeh_dick_fakt;
double& SLSH_WINK = ZTI_TABELLEN.slsh_wink;
std::string& TEXT_ESCP_ZCHN = ZTI_TABELLEN.text_escp_zchn;
std::string& BEZG_PNKT_NAME = ZTI_TABELLEN.bezg_pnkt_name;
LINE_FORM& LINE_FORM_STRC = ZTI_TABELLEN.line_form;
double& LINE_DICK_EINH = ZTI_TABELLEN.line_dick_einh;
LINE_DICK& LINE_DICK_STRC = ZTI_TABELLEN.line_dick;
FARB_ZUOR& FARB_ZUOR_STRC = ZTI_TABELLEN.farb_zuor;
std::vector<COL_TAB>& RGB_TABELLE = ZTI_TABELLEN.rgb_tabelle;
std::vector<COL_DEF>& COL_DEF_LIST = ZTI_TABELLEN.col_def_list;
MSPF_FORM& MSPF_FORM_STRC = ZTI_TABELLEN.mspf_form;
IGES_EBNE (&IGES_EBNE_LIST)[255] = ZTI_TABELLEN.ebne_list;
long& MAXM_EBNE_ANZL = ZTI_TABELLEN.maxm_ebne_anzl;

namespace {

constexpr const char* kInitEscp = "><#/";
constexpr const char* kInitBezg = "BEZUGSPUNKT";
constexpr const char* kFallbackLeer = "errormessage";
constexpr int kLineSize = 82;  // line buffer of the table readers

bool dxf_or_dwg() { return (SYST_MODE & (0x4000 | 0x8000)) != 0; }
bool kit_run() { return TOOLKIT_MODE != 0 && dxf_or_dwg(); }

// A double cut toward zero into a long, clamped instead of overflowing.
long cut(double v) {
  // Tested first, because NaN fails both comparisons below and converting it to an integer is
  // undefined. In range, -1.7 gives -1.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647L;
  if (v <= -2147483648.0) return -2147483647L - 1;
  return static_cast<long>(v);
}

// Lets a reader return at any point without closing the file itself; a failed open leaves a null
// pointer, which is not closed.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File open_table(const std::string& path) { return File(std::fopen(path.c_str(), "rb")); }

void report_missing(const char* module, const std::string& path) {
  // The message layer picks up the text from this shared record; clearing it afterwards keeps the
  // path out of the next message.
  FEHL_MELD_STRC.text = path;
  mfa100_meld_fehl(module, 150, 0);
  FEHL_MELD_STRC.clear();
}

void warn_860(const char* key, const std::string& value) {
  FEHL_MELD_STRC.text = value;
  mfa110_meld_warn(key, 860, 0);
  FEHL_MELD_STRC.clear();
}

// The integer text that starts at p after blanks (a sign, digits), p moved
// past it; empty when there is none.
std::string_view number_at(const char*& p) {
  const char* s = p;
  while (*s == ' ' || *s == '\t') ++s;
  // Steps over one sign by adding the truth value. A sign without digits counts as no number, and
  // p then stays where it was.
  const char* e = s + (*s == '+' || *s == '-');
  const char* digits = e;
  while (*e >= '0' && *e <= '9') ++e;
  if (e == digits) return {};
  p = e;
  return {s, static_cast<std::size_t>(e - s)};
}

// Whether a number text is an int; else warning 860 with the text.
bool int_number(std::string_view text, const char* module, long* out) {
  const NumberRead<int> r = text_to_int<int>(text, 0);
  if (!r.ok()) warn_860(module, std::string(text));
  *out = r.value;
  return r.ok();
}

// Two numbers "%ld,%ld" from a physical line; false when the line has not
// both, or one of them is beyond the range of int (warning 860).
bool scan_pair(const char* line, long* a, long* b, const char* module) {
  const char* p = line;
  std::string_view x = number_at(p);
  // The comma must follow the first number directly, but blanks may follow the comma: "12, 3" is a
  // pair, "12 ,3" is not.
  if (x.empty() || *p != ',') return false;
  ++p;
  std::string_view y = number_at(p);
  if (y.empty()) return false;
  // When the first number is out of range the second is not examined, so a line gives one warning
  // at most.
  return int_number(x, module, a) && int_number(y, module, b);
}

// The next number of a blank-separated list, 0 when there is none; a
// number beyond the range of Int gives warning 860 and 0.
template <class Int>
long next_number(const char*& p, const char* module) {
  std::string_view t = number_at(p);
  // p does not move here, so all further reads from an exhausted list give 0 as well.
  if (t.empty()) return 0;
  const NumberRead<Int> r = text_to_int<Int>(t, 0);
  if (!r.ok()) warn_860(module, std::string(t));
  return r.value;
}

// --- global.cfg ---------------------------------------------------------

enum class GlobKind { Any, IntRange, CutRange, Factor, Angle, Text };
struct GlobKey {
  const char* key;
  GlobKind kind;
  double low, high;       // range; meaning by kind
  bool low_open, high_open;
  int limit;              // text keys: longest text
};

// Number keys: range checked on the value (Factor, Angle, IntRange) or on
// the value cut toward zero (CutRange).
constexpr GlobKey kGlobKeys[] = {
    {"ALLG_SYST_EPSL", GlobKind::Any, 0, 0, false, false, 0},
    {"MINM_RESO_WERT", GlobKind::Any, 0, 0, false, false, 0},
    {"MAXM_KRBG_ITPO", GlobKind::IntRange, 2, 128, true, true, 0},
    {"ABMA_RAHM", GlobKind::CutRange, 0, 5, false, false, 0},
    {"WIMA_RAHM", GlobKind::CutRange, 0, 5, false, false, 0},
    {"BOMA_RAHM", GlobKind::CutRange, 0, 5, false, false, 0},
    {"RAMA_RAHM", GlobKind::CutRange, 0, 5, false, false, 0},
    {"DUMA_RAHM", GlobKind::CutRange, 0, 5, false, false, 0},
    {"TXTV_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTH_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTM_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTT_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTN_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTP_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTB_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"TXTS_INDX", GlobKind::CutRange, 1, 7, false, false, 0},
    {"HYPB_ITPO_FAKT", GlobKind::Factor, 0.1, 5, false, true, 0},
    {"PARB_ITPO_FAKT", GlobKind::Factor, 0.1, 5, false, true, 0},
    {"MAXM_SPLI_FAKT", GlobKind::Factor, 0.1, 10, true, true, 0},
    {"HOEH_DICK_FAKT", GlobKind::Factor, 0, 10, true, true, 0},
    {"SLSH_WINK", GlobKind::Angle, 0, 90, true, true, 0},
    {"TEXT_ESCP_ZCHN", GlobKind::Text, 0, 0, false, false, 9},
    {"BEZG_PNKT_NAME", GlobKind::Text, 0, 0, false, false, 63},
    {"LEER_FEHL_MELD", GlobKind::Text, 0, 0, false, false, 81},
};

// Compared in single precision, the precision the value is read in, so that
// a bound written in the file counts as the bound.
bool in_range(double value, const GlobKey& k) {
  // Written as a negated comparison so that NaN is refused too, along with values that do not fit
  // the float conversion below.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  float v = static_cast<float>(value);
  float low = static_cast<float>(k.low), high = static_cast<float>(k.high);
  bool lo = k.low_open ? v > low : v >= low;
  bool hi = k.high_open ? v < high : v <= high;
  return lo && hi;
}

// glob_line asks glob_int first and then uses this result without a null test. A number key added
// to kGlobKeys must therefore be added to one of the two functions.
double* glob_double(const std::string& key) {
  AssignTables& t = ZTI_TABELLEN;
  if (key == "ALLG_SYST_EPSL") return &ALLG_SYST_EPSL;
  if (key == "MINM_RESO_WERT") return &t.minm_reso_wert;
  if (key == "HYPB_ITPO_FAKT") return &t.hypb_itpo_fakt;
  if (key == "PARB_ITPO_FAKT") return &t.parb_itpo_fakt;
  if (key == "MAXM_SPLI_FAKT") return &t.maxm_spli_fakt;
  if (key == "HOEH_DICK_FAKT") return &t.hoeh_dick_fakt;
  if (key == "SLSH_WINK") return &t.slsh_wink;
  return nullptr;
}

int* glob_int(const std::string& key) {
  AssignTables& t = ZTI_TABELLEN;
  if (key == "MAXM_KRBG_ITPO") return &t.maxm_krbg_itpo;
  if (key == "ABMA_RAHM") return &t.abma_rahm;
  if (key == "WIMA_RAHM") return &t.wima_rahm;
  if (key == "BOMA_RAHM") return &t.boma_rahm;
  if (key == "RAMA_RAHM") return &t.rama_rahm;
  if (key == "DUMA_RAHM") return &t.duma_rahm;
  if (key == "TXTB_INDX") return &t.txtb_indx;
  if (key == "TXTH_INDX") return &t.txth_indx;
  if (key == "TXTT_INDX") return &t.txtt_indx;
  if (key == "TXTV_INDX") return &t.txtv_indx;
  if (key == "TXTM_INDX") return &t.txtm_indx;
  if (key == "TXTN_INDX") return &t.txtn_indx;
  if (key == "TXTP_INDX") return &t.txtp_indx;
  if (key == "TXTS_INDX") return &t.txts_indx;
  return nullptr;
}

void glob_text(const GlobKey& k, const char* line) {
  std::string* target = nullptr;
  const char* initial = "";
  AssignTables& t = ZTI_TABELLEN;
  if (std::strcmp(k.key, "TEXT_ESCP_ZCHN") == 0) target = &t.text_escp_zchn, initial = kInitEscp;
  else if (std::strcmp(k.key, "BEZG_PNKT_NAME") == 0) target = &t.bezg_pnkt_name, initial = kInitBezg;
  else target = &LEER_FEHL_MELD, initial = kFallbackLeer;
  std::string text;
  // Takes what stands between the first two quotes, or the rest of the line if the second is
  // missing. No quotes at all count as an empty text.
  if (const char* q = std::strchr(line, '"')) {
    const char* end = std::strchr(q + 1, '"');
    text.assign(q + 1, end ? static_cast<size_t>(end - q - 1) : std::strlen(q + 1));
  }
  // A refused text falls back to the initial value, whereas a refused number leaves the earlier
  // value in place.
  if (text.empty() || static_cast<int>(text.size()) > k.limit) {
    warn_860(k.key, text);
    *target = initial;
    return;
  }
  *target = text;
}

void glob_line(const char* line) {
  // One longer than the 82 characters sscanf may store, for the terminator.
  char key[kLineSize + 1] = "";
  int used = 0;
  if (std::sscanf(line, "%82s%n", key, &used) < 1) return;
  char* end = nullptr;
  float value = std::strtof(line + used, &end);
  // 1 means that no number follows the key; for a number key this leads to the warning below.
  int got = end == line + used ? 1 : 2;
  const GlobKey* k = nullptr;
  for (const GlobKey& g : kGlobKeys)
    if (std::strcmp(g.key, key) == 0) k = &g;
  // Unknown keys are passed over without a warning.
  if (!k) return;
  if (k->kind == GlobKind::Text) {
    glob_text(*k, line);
    return;
  }
  // The value as written, for the warning.
  char written[kLineSize + 1] = "";
  std::sscanf(line, "%*s %82s", written);
  double v = value;
  bool ok = got >= 2;
  switch (k->kind) {
    case GlobKind::Any: ok = ok && std::isfinite(v); break;  // no NaN or infinite tolerance
    case GlobKind::IntRange:
    case GlobKind::Factor:
    case GlobKind::Angle: ok = ok && in_range(v, *k); break;
    case GlobKind::CutRange: ok = ok && in_range(std::trunc(v), *k); break;
    case GlobKind::Text: break;
  }
  if (!ok) {
    warn_860(k->key, written);
    return;
  }
  if (int* i = glob_int(k->key)) *i = static_cast<int>(cut(v + 0.5));
  else if (k->kind == GlobKind::Angle) *glob_double(k->key) = v * 3.14159265 / 180;
  else *glob_double(k->key) = v;
}

}  // namespace

// Also resets ALLG_SYST_EPSL, which lives outside the tables.
void AssignTables::reset() {
  ALLG_SYST_EPSL = 0.0001;
  minm_reso_wert = 0.0001;
  maxm_krbg_itpo = 33;
  abma_rahm = 0, wima_rahm = 0, boma_rahm = 2, rama_rahm = 0, duma_rahm = 0;
  txtb_indx = 1, txth_indx = 2, txtt_indx = 3, txtv_indx = 4;
  txtm_indx = 5, txtn_indx = 6, txtp_indx = 7, txts_indx = 8;
  hypb_itpo_fakt = 1.0, parb_itpo_fakt = 1.5, maxm_spli_fakt = 1.0, hoeh_dick_fakt = 1.0;
  slsh_wink = 0.7853981625;
  text_escp_zchn = kInitEscp;
  bezg_pnkt_name = kInitBezg;
  line_form = {};
  line_dick_einh = 0;
  line_dick = {};
  farb_zuor = {};
  rgb_tabelle.clear();
  // clear() alone keeps the memory; this asks for its release.
  rgb_tabelle.shrink_to_fit();
  col_def_list.clear();
  col_def_list.shrink_to_fit();
  mspf_form = {};
  for (IGES_EBNE& e : ebne_list) e = {0, 0};
  maxm_ebne_anzl = 0;
}

// --- readers --------------------------------------------------------------

int zti100_hole_zuor_glob_datn() {
  TrcScope trc("zti100");
  // Joined without a separator, so zuor_basis has to end with one if it names a directory.
  return zti100_lese_glob_datei(DTEI_NAME_STRC.zuor_basis + "global.cfg");
}

int zti100_lese_glob_datei(const std::string& path) {
  TrcScope trc("zti100");
  File f = open_table(path);
  if (!f) {
    report_missing("zti100", path);
    return -1;
  }
  // Just these two return to their defaults before reading; other keys the file does not name keep
  // their current values. A missing file changes nothing.
  ALLG_SYST_EPSL = 0.0001;
  MINM_RESO_WERT = 0.0001;
  char line[kLineSize];
  while (scl510_read_line(f.get(), line, kLineSize)) glob_line(line);
  return 0;
}

int zti200_hole_zuor_line_form() {
  TrcScope trc("zti200");
  // In these modes the table stays unread, and zti240_hole_velm_line_form asks the linetype hooks
  // instead.
  if (dxf_or_dwg()) return 0;
  return zti200_lese_line_form(DTEI_NAME_STRC.zuor_verz + "linestyle.cfg");
}

int zti200_lese_line_form(const std::string& path) {
  TrcScope trc("zti200");
  File f = open_table(path);
  if (!f) {
    report_missing("zti200", path);
    return -1;
  }
  LINE_FORM& lf = LINE_FORM_STRC;
  // Slots the file does not fill keep the pair 2 and 1 and take part in the searches. A form 1
  // that is not listed is thus translated to 2 as long as a slot is left over.
  for (int i = 0; i < LINE_FORM::kSlots; ++i) lf.iges_line_form[i] = 2, lf.velm_line_form[i] = 1;
  char line[kLineSize];
  int slot = 0;
  while (slot < LINE_FORM::kSlots && std::fgets(line, kLineSize, f.get())) {
    long iges = 0, velm = 0;
    // Comments and other lines without a pair use up no slot. The order of the valid lines
    // matters, because the lookups take the first match.
    if (!scan_pair(line, &iges, &velm, "zti200")) continue;
    if (iges <= 0) iges = 2;
    lf.iges_line_form[slot] = static_cast<int>(cut(static_cast<double>(iges)));
    lf.velm_line_form[slot] = static_cast<int>(cut(static_cast<double>(velm)));
    ++slot;
  }
  return 0;
}

int zti201_hole_dxf_zuor_ltypes() {
  TrcScope trc("zti201");
  if (!dxf_or_dwg()) return 0;
  return zti201_lese_dxf_ltypes(DTEI_NAME_STRC.zuor_verz + "/" + "dxf_linetypes.zuor");
}

namespace {
// One field of a comma-separated record: leading blanks skipped, double
// quotes dropped; the position moves behind the comma.
std::string next_field(const char*& p) {
  while (*p == ' ') ++p;
  // At the end of the line p stays on the terminator, so further calls return empty fields.
  std::string field;
  for (; *p && *p != ','; ++p)
    if (*p != '"') field += *p;
  if (*p == ',') ++p;
  return field;
}
}  // namespace

int zti201_lese_dxf_ltypes(const std::string& path) {
  TrcScope trc("zti201");
  File f = open_table(path);
  if (!f) {
    report_missing("zti201", path);
    return -1;
  }
  char line[128];
  // A record holds number, name, description, length, dash count and dashes:
  // 3,"DASH",text,0.75,2,0.5,-0.25 gives number 3, length 0.75 and the dashes 0.5 and -0.25.
  while (scl510_read_line(f.get(), line, sizeof line)) {
    const char* p = line;
    DxfLinetypeRecord rec;
    std::string field = next_field(p);
    // Points into field, which must stay alive while q is read; after the next assignment to field
    // q has to be taken anew.
    const char* q = field.c_str();
    rec.number = next_number<int>(q, "zti201");
    rec.name = next_field(p);
    rec.description = next_field(p);
    rec.length = std::strtof(next_field(p).c_str(), nullptr);
    field = next_field(p);
    q = field.c_str();
    const long n = next_number<int>(q, "zti201");
    // Ends at the count or at the end of the line, whichever comes first, so a count set too high
    // adds no zero dashes.
    for (long i = 0; i < n && *p; ++i) rec.dashes.push_back(std::strtof(next_field(p).c_str(), nullptr));
    // Without the hook the file is still parsed, but the records are dropped.
    if (ZTI_HOOKS.dxf_add_linetype) ZTI_HOOKS.dxf_add_linetype(rec);
  }
  return 0;
}

int zti300_hole_zuor_line_fakt() {
  TrcScope trc("zti300");
  if (dxf_or_dwg()) {
    LINE_DICK_EINH = 1;
    return 0;
  }
  double max_width = 0;
  long gradations = 0;
  if (ZTI_HOOKS.glob_line_width) ZTI_HOOKS.glob_line_width(&max_width, &gradations);
  // Without gradations there is no unit; the conversions then give 0.
  LINE_DICK_EINH = gradations > 0 ? max_width / static_cast<double>(gradations) : 0;
  return 0;
}

int zti500_hole_zuor_farb_numm() {
  TrcScope trc("zti500");
  if (TOOLKIT_MODE) return 0;
  return zti500_lese_farb_numm(DTEI_NAME_STRC.zuor_verz + "color.cfg");
}

int zti500_lese_farb_numm(const std::string& path) {
  TrcScope trc("zti500");
  File f = open_table(path);
  if (!f) {
    report_missing("zti500", path);
    return -1;
  }
  FARB_ZUOR& fz = FARB_ZUOR_STRC;
  fz = {};
  // Until the file says otherwise no row holds a colour, and each row stands for its own IGES
  // number.
  for (int c = 0; c < FARB_ZUOR::kRows; ++c) fz.iges_farb_numm[c] = c;
  int count[FARB_ZUOR::kRows] = {};
  char line[kLineSize];
  while (std::fgets(line, kLineSize, f.get())) {
    long c = 0, t = 0;
    if (!scan_pair(line, &c, &t, "zti500")) continue;
    if (c < 0 || c >= FARB_ZUOR::kRows) {
      mfa110_meld_warn("ini", 500, 1);
      continue;
    }
    // Column 0 is reserved for the count, so a row takes kRowSize - 1 colours and further ones are
    // dropped. The lines "3,7" and "3,9" make row 3 begin with 2, 7, 9.
    if (count[c] >= FARB_ZUOR::kRowSize - 1) continue;
    fz.velm_farb_numm[c][++count[c]] = static_cast<int>(cut(static_cast<double>(t)));
  }
  // Written last from the local counters; the lookups rely on it to know how far a row is filled.
  for (int c = 0; c < FARB_ZUOR::kRows; ++c) fz.velm_farb_numm[c][0] = count[c];
  return 0;
}

int zti510_hole_farb_def() {
  TrcScope trc("zti510");
  return zti510_lese_farb_def(DTEI_NAME_STRC.zuor_verz + "/" + "farbtabelle.zuor");
}

int zti510_lese_farb_def(const std::string& path) {
  TrcScope trc("zti510");
  // Emptied before the file is opened, so a missing file leaves no colours of an earlier run
  // behind. That case returns -1 without a message.
  RGB_TABELLE.clear();
  RGB_TABELLE.reserve(64);
  File f = open_table(path);
  if (!f) return -1;
  if (IGES_TEST_ART >= 5) std::printf("-> zti510 : Einlesen der Farbdefinitionstabelle : %s\n", path.c_str());
  char line[kLineSize];
  while (scl510_read_line(f.get(), line, kLineSize)) {
    char name[kLineSize + 1] = "";
    int used = 0;
    std::sscanf(line, "%82s%n", name, &used);
    const char* p = line + used;
    // The initialisers run from left to right, which lets p walk through number, red, green and
    // blue; a missing column reads as 0. Reading them as short makes the casts below lossless.
    const long number = next_number<short>(p, "zti510"), red = next_number<short>(p, "zti510"),
               green = next_number<short>(p, "zti510"), blue = next_number<short>(p, "zti510");
    if (IGES_TEST_ART >= 5)
      std::printf("-> zti510 : Name : %s (%ld,%ld,%ld), nummer = %ld\n", name, red, green, blue, number);
    COL_TAB entry;
    entry.numm = static_cast<short>(number);
    entry.red = static_cast<short>(red);
    entry.green = static_cast<short>(green);
    entry.blue = static_cast<short>(blue);
    RGB_TABELLE.push_back(entry);
  }
  return 0;
}

int zti600_hole_zuor_mspf_form() {
  TrcScope trc("zti600");
  if (TOOLKIT_MODE || (SYST_MODE & 0x4000)) return 0;
  return zti600_lese_mspf_form(DTEI_NAME_STRC.zuor_verz + "leader.cfg");
}

int zti600_lese_mspf_form(const std::string& path) {
  TrcScope trc("zti600");
  File f = open_table(path);
  if (!f) {
    report_missing("zti600", path);
    return -1;
  }
  MSPF_FORM& mf = MSPF_FORM_STRC;
  for (int i = 0; i < MSPF_FORM::kSlots; ++i) mf.iges_mspf_form[i] = i + 1;
  char line[kLineSize];
  int slot = 0;
  while (slot < MSPF_FORM::kSlots && std::fgets(line, kLineSize, f.get())) {
    long form = 0, velm = 0;
    if (!scan_pair(line, &form, &velm, "zti600")) continue;
    // A form out of range gives a warning but still uses up its slot, which keeps its previous
    // contents. The lines after it therefore keep their positions.
    if (form < 1 || form > MSPF_FORM::kSlots) {
      mfa110_meld_warn("zti600", 710, 1);
    } else {
      mf.iges_mspf_form[slot] = static_cast<int>(form);
      mf.velm_mspf_form[slot] = static_cast<int>(cut(static_cast<double>(velm)));
    }
    ++slot;
  }
  return 0;
}

// Stops at the first table that fails and leaves the later ones unread; the result tells which one
// it was. The width unit has no code of its own, as its step returns 0 in all cases.
int stt320_init_zuor() {
  TrcScope trc("stt320");
  if (zti200_hole_zuor_line_form() != 0) return -1;
  zti300_hole_zuor_line_fakt();
  if (zti500_hole_zuor_farb_numm() != 0) return -3;
  if (zti600_hole_zuor_mspf_form() != 0) return -4;
  return 0;
}

// --- lookups ----------------------------------------------------------------

int zti220_hole_iges_line_form(int velm_form) {
  TrcScope trc("zti220");
  if (kit_run()) return velm_form;
  // The first slot wins if a form is listed more than once; 1 stands for a form that is not found.
  for (int i = 0; i < LINE_FORM::kSlots; ++i)
    if (LINE_FORM_STRC.velm_line_form[i] == velm_form) return LINE_FORM_STRC.iges_line_form[i];
  return 1;
}

int zti240_hole_velm_line_form(int iges_form) {
  TrcScope trc("zti240");
  if (TOOLKIT_MODE) return iges_form;
  if (dxf_or_dwg()) {
    int count = ZTI_HOOKS.dxf_ltype_count ? ZTI_HOOKS.dxf_ltype_count() : 0;
    // Here the number is an index into the linetypes known to the hooks, so it is checked against
    // their count before it is used.
    if (iges_form >= 0 && iges_form < count && ZTI_HOOKS.dxf_ltype_number)
      return static_cast<int>(ZTI_HOOKS.dxf_ltype_number(iges_form));
    return 1;
  }
  if (iges_form <= 0) return 1;
  for (int i = 0; i < LINE_FORM::kSlots; ++i)
    if (LINE_FORM_STRC.iges_line_form[i] == iges_form) return LINE_FORM_STRC.velm_line_form[i];
  return 1;
}

long zti320_hole_iges_line_dick(double width) {
  TrcScope trc("zti320");
  // Hundredths of the width, to the nearest (0.29 gives 29, not 28).
  if (dxf_or_dwg()) return cut(std::round(width * 100));
  // No unit is known when zti300_hole_zuor_line_fakt found no gradations; this also avoids the
  // division by zero. With a unit of 0.02 a width of 0.05 is 2.5 steps and gives 3.
  if (LINE_DICK_EINH <= 0) return 0;
  // A width that lies on a half step rounds up also after binary rounding.
  return cut(width / LINE_DICK_EINH + 0.5 + 1e-9);
}

double zti340_hole_velm_line_dick(long number) {
  TrcScope trc("zti340");
  double n = static_cast<double>(number);
  if (TOOLKIT_MODE) {
    // The number counts hundredths, so 25 gives 0.25. Results below 0.0001, among them those of
    // zero and negative numbers, are replaced by 0.5.
    double w = n / 100;
    return w < 0.0001 ? 0.5 : w;
  }
  if (SYST_MODE & 0x4000) {
    double w = IGES_BRX_VERSION == 1 ? n : n / 100;
    return w < 0.0001 ? 0.5 : w;
  }
  double w = n * LINE_DICK_EINH;
  if (w < 0.0001) w = 0.0001;
  // The number picks a fixed width here and the product with the unit is discarded: 3 gives 0.5,
  // and numbers outside 0 to 5 give 2.0.
  if (IGES_SPEZ_ART == 11) {
    static constexpr double kAshlar[] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0};
    w = (number >= 0 && number <= 5) ? kAshlar[number] : 2.0;
  }
  if (IGES_BRX_VERSION == 1) {
    const LINE_DICK& ld = LINE_DICK_STRC;
    int i = 0;
    while (ld.dick[i] + ALLG_SYST_EPSL < w && i + 1 < ld.anzl && i + 1 < 255) ++i;
    w = ld.dick[i + 1];
  }
  return w;
}

int zti520_hole_iges_farb_numm(int velm_farb) {
  TrcScope trc("zti520");
  if (kit_run()) return velm_farb;
  int found = 0;
  // The break leaves just the inner loop, so the last row that holds the colour wins. Colour 7 in
  // rows 3 and 5 gives the number of row 5; a colour in no row gives 0.
  for (int c = 0; c < FARB_ZUOR::kRows; ++c) {
    const int* row = FARB_ZUOR_STRC.velm_farb_numm[c];
    for (int k = 1; k <= row[0] && k < FARB_ZUOR::kRowSize; ++k)
      if (row[k] == velm_farb) {
        found = FARB_ZUOR_STRC.iges_farb_numm[c];
        break;
      }
  }
  return found;
}

// iges_farb is set in all cases. def_row receives the row of a colour definition, -1 when there is
// none, or -2 when a component of the colour is negative.
int zti521_hole_iges_farb_def(const COL_TAB& colour, int* iges_farb, long* def_row) {
  TrcScope trc("zti521");
  *iges_farb = zti520_hole_iges_farb_numm(colour.numm);
  if (kit_run()) {
    *def_row = -1;
    return 0;
  }
  if (colour.red < 0 || colour.green < 0 || colour.blue < 0) {
    *def_row = -2;
    return 0;
  }
  *def_row = -1;
  if (!(SYST_MODE & 0x10)) return 0;
  // An existing definition with the same three components is used again, provided its row still
  // has type 314, so equal colours share one row.
  for (const COL_DEF& d : COL_DEF_LIST)
    if (ZTI_HOOKS.row_type && ZTI_HOOKS.row_type(d.row) == 314 && d.red == colour.red &&
        d.green == colour.green && d.blue == colour.blue) {
      *def_row = d.row;
      return 0;
    }
  if (!ZTI_HOOKS.ezge_color_row) return 0;
  // Whole percent by integer division: 128 * 100 / 255 gives 50.
  int percent[3] = {colour.red * 100 / 255, colour.green * 100 / 255, colour.blue * 100 / 255};
  long row = ZTI_HOOKS.ezge_color_row(colour, percent, *iges_farb);
  if (row < 0) return 0;
  // Called to make room: afterwards push_back needs no new memory, and a failed allocation ends in
  // -1 for def_row instead of an exception. The index itself is not needed.
  if (zti316_next_free_global_coldef_index() < 0) return 0;
  COL_DEF_LIST.push_back({row, colour.red, colour.green, colour.blue});
  *def_row = row;
  return 0;
}

int zti540_hole_velm_farb_numm(int iges_farb, short* red, short* green, short* blue) {
  TrcScope trc("zti540");
  if (TOOLKIT_MODE) return iges_farb < 0 ? 0 : iges_farb;
  if (iges_farb < 0) {
    // Negative numbers refer to a definition row: -1 gives row 1, -3 row 2 and -5 row 3. If the
    // row cannot be read the result is 0 and the three components stay untouched.
    long row = -static_cast<long>(iges_farb) / 2 + 1;
    // Filled in percent and cut to whole percent before scaling to 255, so 50.9 becomes 50 and
    // then 127.
    double percent[3] = {0, 0, 0};
    long velm = 0;
    if (!ZTI_HOOKS.hole_color_defn || ZTI_HOOKS.hole_color_defn(row, percent, &velm) != 0) return 0;
    *red = static_cast<short>(cut(percent[0]) * 255 / 100);
    *green = static_cast<short>(cut(percent[1]) * 255 / 100);
    *blue = static_cast<short>(cut(percent[2]) * 255 / 100);
    return static_cast<int>(-velm);
  }
  // Numbers beyond the table are treated as 1. Of the colours in a row the first one read from the
  // file is returned, or 0 for an empty row.
  int c = iges_farb >= FARB_ZUOR::kRows ? 1 : iges_farb;
  const int* row = FARB_ZUOR_STRC.velm_farb_numm[c];
  return row[0] > 0 ? row[1] : 0;
}

int zti620_hole_iges_mspf_form(int velm_form) {
  TrcScope trc("zti620");
  for (int i = 0; i < MSPF_FORM::kSlots; ++i)
    if (MSPF_FORM_STRC.velm_mspf_form[i] == velm_form) return MSPF_FORM_STRC.iges_mspf_form[i];
  return 1;
}

int zti640_hole_velm_mspf_form(int iges_form) {
  TrcScope trc("zti640");
  for (int i = 0; i < MSPF_FORM::kSlots; ++i)
    if (MSPF_FORM_STRC.iges_mspf_form[i] == iges_form) return MSPF_FORM_STRC.velm_mspf_form[i];
  return 1;
}

int zti720_hole_iges_ebne_numm(long level) {
  TrcScope trc("zti720");
  // The sign is dropped, so levels -10 and 10 share a slot.
  long long l = level < 0 ? -static_cast<long long>(level) : level;
  IGES_EBNE* slots = IGES_EBNE_LIST;
  // A level from 1 to 254 gets the slot of its own number unless another level sits there.
  if (l >= 1 && l <= 254 && (slots[l].ebne_numm == 0 || slots[l].ebne_numm == l)) {
    slots[l].ebne_numm = static_cast<int>(l);
    ++slots[l].anzl;
    return static_cast<int>(l);
  }
  // Comes before the search for a free slot, so a level that was placed elsewhere keeps that slot
  // and is not entered twice.
  for (int i = 0; i < 255; ++i)
    if (slots[i].ebne_numm == l) {
      ++slots[i].anzl;
      return i;
    }
  // Level 300 starts at slot 300 % 255 = 45 and takes the first free one from there up. The search
  // does not wrap round: level 509 starts at 254 and has that slot alone.
  for (long long i = l % 255; i < 255; ++i)
    if (slots[i].ebne_numm == 0) {
      slots[i].ebne_numm = static_cast<int>(l);
      ++slots[i].anzl;
      return static_cast<int>(i);
    }
  // Counts failed lookups, not different levels. The returned 256 lies outside the slots.
  ++MAXM_EBNE_ANZL;
  return 256;
}

int zti721_init_iges_ebne_numm() {
  TrcScope trc("zti721");
  // Needed before a new assignment of levels, because zti720_hole_iges_ebne_numm never frees a
  // slot.
  for (IGES_EBNE& e : IGES_EBNE_LIST) e = {0, 0};
  MAXM_EBNE_ANZL = 0;
  return 0;
}

int zti314_init_global_coldef_list() {
  TrcScope trc("zti314");
  COL_DEF_LIST.clear();
  COL_DEF_LIST.shrink_to_fit();
  return 0;
}

int zti315_free_global_coldef_list() {
  TrcScope trc("zti315");
  COL_DEF_LIST.clear();
  COL_DEF_LIST.shrink_to_fit();
  return 0;
}

long zti316_next_free_global_coldef_index() {
  TrcScope trc("zti316");
  std::vector<COL_DEF>& list = COL_DEF_LIST;
  if (list.size() == list.capacity()) {
    try {
      // Grows from 10 to 20 to 40 and so on, so that repeated additions seldom copy the list.
      list.reserve(list.capacity() == 0 ? 10 : list.capacity() * 2);
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  // The position the next push_back will fill; the list itself has not grown yet.
  return static_cast<long>(list.size());
}
