#include "igesio/dxf_group.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "driver/mfa_meld.h"
#include "driver/stt_roads.h"
#include "driver/text_number.h"

long DXF_LINE = 0;
DXF_PARAMETER DXF_PARAMETER_STRC;

namespace {

// Byte position of the reader in the file, counted as lines are read.
long g_posi = 0;

// The exchange file is read in large blocks; lines are cut from the block.
struct Puffer {
  static constexpr std::size_t kGroesse = 1 << 20;
  std::FILE* fp = nullptr;
  std::vector<char> daten;
  std::size_t pos = 0, ende = 0;

  void neu(std::FILE* f) {
    fp = f;
    pos = ende = 0;
  }
  // The block is followed by a line end, so that a scan for one stops
  // without counting.
  bool fuellen() {
    if (daten.size() < kGroesse + 1) daten.resize(kGroesse + 1);
    pos = 0;
    ende = fp ? std::fread(daten.data(), 1, kGroesse, fp) : 0;
    daten[ende] = '\n';
    return ende > 0;
  }
};
Puffer g_puffer;

// One line into buf (at most size - 1 characters, its line end "\n" or
// "\r\n" removed); the rest of a longer line is read and dropped. Bytes
// consumed into *bytes. false at the end of the file with nothing read.
bool lies_zeile(std::FILE* fp, char* buf, int size, long* bytes) {
  Puffer& p = g_puffer;
  if (p.fp != fp) p.neu(fp);
  const std::size_t platz = size > 1 ? static_cast<std::size_t>(size - 1) : 1;
  if (p.pos < p.ende) {
    // A line that ends within the block.
    const char* const start = p.daten.data() + p.pos;
    const char* q = start;
    while (*q != '\n') ++q;
    if (q < p.daten.data() + p.ende) {
      const std::size_t length = static_cast<std::size_t>(q - start);
      std::size_t n = std::min(length, platz);
      std::memcpy(buf, start, n);
      buf[n] = '\0';
      if (length > 0 && q[-1] == '\r' && length == n) buf[--n] = '\0';
      p.pos += length + 1;
      *bytes = static_cast<long>(length + 1);
      return true;
    }
  }
  std::size_t n = 0, laenge = 0;
  bool gelesen = false, zeilenende = false, cr = false;
  *bytes = 0;
  for (;;) {
    if (p.pos == p.ende && !p.fuellen()) break;
    gelesen = true;
    const char* anfang = p.daten.data() + p.pos;
    const std::size_t da = p.ende - p.pos;
    const char* nl = static_cast<const char*>(std::memchr(anfang, '\n', da));
    const std::size_t stueck = nl ? static_cast<std::size_t>(nl - anfang) : da;
    const std::size_t kopie = std::min(stueck, platz - n);
    std::memcpy(buf + n, anfang, kopie);
    n += kopie;
    laenge += stueck;
    if (stueck > 0) cr = anfang[stueck - 1] == '\r';
    const std::size_t weiter = stueck + (nl ? 1 : 0);
    p.pos += weiter;
    *bytes += static_cast<long>(weiter);
    if (nl) {
      zeilenende = true;
      break;
    }
  }
  buf[n] = '\0';
  if (!gelesen) return false;
  // A carriage return right before the line end belongs to the line end.
  if (zeilenende && cr && laenge == n && n > 0) buf[--n] = '\0';
  return true;
}

// Code of the group read last: integer values are reported with it.
int g_code = 0;
// The last line reported: a part read twice (the header search goes back)
// reports its lines once.
long g_gemeldet_bis = 0;

bool neu_zu_melden() {
  if (DXF_LINE <= g_gemeldet_bis) return false;
  g_gemeldet_bis = DXF_LINE;
  return true;
}

// Warning 7361: the value of the group read last holds no integer of its
// range; the field's default is used.
void melde_zahl(int fallback) {
  if (!neu_zu_melden()) return;
  EINF_MELD einf;
  einf.ints = {g_code, static_cast<int>(DXF_LINE), fallback};
  SECT_MELD ohne;
  mfa125_meld_norm("scl520", 7361, 1, 2, einf, ohne);
}

// The group code of a code line: digits after blanks are read here, any
// other text by the common conversion (999 when it holds no integer).
NumberRead<int> group_code(const char* s) {
  const char* p = s;
  while (*p == ' ') ++p;
  int v = 0, digits = 0;
  for (; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits) v = v * 10 + (*p - '0');
  if (digits > 0 && *p == '\0') return {v, NumberFault::none};
  return text_to_int<int>(s, 999);
}

const char* ohne_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '+') ++s;
  return s;
}

}  // namespace

int dxf_atoi(const char* s) { return dxf_zahl<int>(s, 0); }

long dxf_atol(const char* s) { return dxf_zahl<long>(s, 0); }

template <class Int>
Int dxf_zahl(const char* s, Int fallback) {
  // An empty value is the field's default without a message.
  const NumberRead<Int> r = text_to_int<Int>(s ? s : "", fallback);
  if (!r.ok() && r.fault != NumberFault::empty) melde_zahl(static_cast<int>(fallback));
  return r.value;
}
template int dxf_zahl<int>(const char*, int);
template long dxf_zahl<long>(const char*, long);
template std::int16_t dxf_zahl<std::int16_t>(const char*, std::int16_t);

double dxf_atof(const char* s) {
  const char* p = ohne_blanks(s);
  double v = 0;
  auto r = std::from_chars(p, p + std::strlen(p), v);
  if (r.ec == std::errc()) return v;
  return std::atof(s);
}

// ------------------------------------------------------------ group buffer

DXF_PARAMETER::DXF_PARAMETER() {
  dash.assign(10, 0.0);
  init();
  dash_gro = 10;
}

void DXF_PARAMETER::init() {
  for (auto& t : text) t[0] = '\0';
  for (auto& p : pnkt) p.init();
  dicke = 0;
  for (double& d : real4x) d = 0;
  for (double& d : real14x) d = 0;
  dash_anzl = 0;
  for (double& d : wnkl) d = 0;
  farbe = 0;
  flag66 = flag67 = flag68 = flag69 = 0;
  for (auto& i : int7x) i = 0;
  for (auto& i : int17x) i = 0;
  extrusion.init();
  xd_appl[0] = xd_ctrl[0] = xd_layer[0] = xd_binr[0] = xd_hndl[0] = '\0';
  for (double& d : xd_real) d = 0;
  xd_int = 0;
  xd_long = 0;
}

void DXF_PARAMETER::reset(int alloc) {
  double keep_real[12];
  std::memcpy(keep_real, xd_real, sizeof keep_real);
  const std::int32_t keep_int = xd_int;
  const long keep_long = xd_long;
  init();
  std::memcpy(xd_real, keep_real, sizeof keep_real);
  xd_int = keep_int;
  xd_long = keep_long;
  if (alloc) {
    dash.assign(10, 0.0);
    dash_gro = 10;
  }
}

void DXF_PARAMETER::realloc() {
  dash_gro = dash_gro > 0 ? dash_gro * 2 : 10;
  dash.resize(static_cast<std::size_t>(dash_gro), 0.0);
}

void DXF_PARAMETER::release() {
  std::vector<double>().swap(dash);
  dash_gro = 0;
  reset(0);
}

// ------------------------------------------------------------ reading

void dxf_reset_lookahead(std::FILE* fp) {
  g_puffer.neu(fp);
  g_gemeldet_bis = 0;
  g_posi = fp ? std::ftell(fp) : 0;
  if (g_posi < 0) g_posi = 0;
}

long dxf_position() { return g_posi; }

void dxf_reset_lookahead(std::FILE* fp, long position) {
  g_puffer.neu(fp);
  g_posi = position;
}

int scl520_read_dxf_group(std::FILE* fp, int* code, char* value, int size) {
  char code_line[DXF_WERT_GROESSE];
  long n1 = 0, n2 = 0;
  if (!fp || !lies_zeile(fp, code_line, sizeof code_line, &n1)) return -1;
  if (!lies_zeile(fp, value, size, &n2)) return -1;
  const NumberRead<int> c = group_code(code_line);
  g_posi += n1 + n2;
  DXF_LINE += 2;
  if (!c.ok() && neu_zu_melden()) {
    // A line that is no group code: the group is passed over as a comment.
    EINF_MELD einf;
    einf.ints = {static_cast<int>(DXF_LINE - 1)};
    SECT_MELD ohne;
    mfa125_meld_norm("scl520", 7362, 1, 2, einf, ohne);
  }
  *code = g_code = c.value;
  INPUT_FILE_DONE = g_posi;
  meld500_status_ausgabe("scl520", INPUT_FILE_DONE, INPUT_FILE_SIZE);
  return 0;
}

void hvd500_add_dxf_parameter(int code, const char* value) {
  DXF_PARAMETER& b = DXF_PARAMETER_STRC;
  if (code >= 1 && code <= 9) {
    std::size_t n = std::strlen(value);
    if (n > 255) n = 255;
    std::memcpy(b.text[code - 1], value, n);
    b.text[code - 1][n] = '\0';
    return;
  }
  if (code >= 10 && code <= 18) {
    b.pnkt[code - 10].x = dxf_atof(value);
    return;
  }
  if (code >= 20 && code <= 28) {
    b.pnkt[code - 20].y = dxf_atof(value);
    return;
  }
  if (code >= 30 && code <= 38) {
    b.pnkt[code - 30].z = dxf_atof(value);
    return;
  }
  if (code >= 40 && code <= 48) {
    b.real4x[code - 40] = dxf_atof(value);
    return;
  }
  if (code >= 140 && code <= 148) {
    b.real14x[code - 140] = dxf_atof(value);
    return;
  }
  if (code >= 50 && code <= 58) {
    b.wnkl[code - 50] = dxf_atof(value);
    return;
  }
  if (code >= 70 && code <= 78) {
    b.int7x[code - 70] = dxf_atoi(value);
    return;
  }
  if (code >= 170 && code <= 178) {
    b.int17x[code - 170] = dxf_atoi(value);
    return;
  }
  auto kopie = [](char* dst, std::size_t cap, const char* src) {
    std::size_t n = std::strlen(src);
    if (n > cap - 1) n = cap - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
  };
  switch (code) {
    case 39:
      b.dicke = dxf_atof(value);
      return;
    case 49:
      if (b.dash_anzl >= b.dash_gro) b.realloc();
      b.dash[static_cast<std::size_t>(b.dash_anzl++)] = dxf_atof(value);
      return;
    case 62: {
      // A colour is a 16-bit group; a negative one is a layer switched off.
      const int c = dxf_zahl<std::int16_t>(value, 0);
      b.farbe = c < 0 ? -c : c;
      return;
    }
    case 66:
      b.flag66 = dxf_atoi(value);
      return;
    case 67:
      b.flag67 = dxf_atoi(value);
      return;
    case 68:
      b.flag68 = dxf_atoi(value);
      return;
    case 69:
      b.flag69 = dxf_atoi(value);
      return;
    case 210:
      b.extrusion.x = dxf_atof(value);
      return;
    case 220:
      b.extrusion.y = dxf_atof(value);
      return;
    case 230:
      b.extrusion.z = dxf_atof(value);
      return;
    case 1001:
      kopie(b.xd_appl, sizeof b.xd_appl, value);
      return;
    case 1002:
      kopie(b.xd_ctrl, sizeof b.xd_ctrl, value);
      return;
    case 1003:
      kopie(b.xd_layer, sizeof b.xd_layer, value);
      return;
    case 1004:
      kopie(b.xd_binr, sizeof b.xd_binr, value);
      return;
    case 1005:
      kopie(b.xd_hndl, sizeof b.xd_hndl, value);
      return;
    case 1070:
    case 1071:
      b.xd_int = dxf_atoi(value);
      return;
    case 1072:
      b.xd_long = dxf_atol(value);
      return;
    default:
      break;
  }
  // 1010, 1011, 1012, 1020, 1021, 1022, 1030, 1031, 1032, 1040, 1041, 1042.
  if (code >= 1010 && code <= 1042) {
    const int tens = (code - 1010) / 10, ones = (code - 1010) % 10;
    if (ones <= 2) b.xd_real[tens * 3 + ones] = dxf_atof(value);
  }
}

int hvd502_read_dxf_entity(std::FILE* fp, long* start_line, int* code, char* value, int size) {
  DXF_PARAMETER_STRC.reset(0);
  *start_line = DXF_LINE;
  while (scl520_read_dxf_group(fp, code, value, size) == 0) {
    if (*code == 0 || *code > 1005) return 0;
    hvd500_add_dxf_parameter(*code, value);
  }
  return -1;
}
