/*
 * Fills, writes and reads the IGES Global section, with IGES_GLOB_STRC as the one record that both
 * directions share. On the way out stt810 sets the values first; gte100_ezge_glob_sect then turns
 * them into tokens, each closed by its delimiter, which go out one by one as G records. On the way
 * in stt830 joins the G records to one string, learns the two delimiters from the first two
 * parameters, hands them to the parsers and walks one position through the rest. Fields are stored
 * as they are read, so a failed read leaves the earlier ones already replaced.
 */
#include "igesio/gte_global.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "driver/build_info.h"
#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/scl.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/sta_parm_indx.h"

namespace {

std::string gross(std::string s) {
  scl420_STR_low_to_upp(s);
  return s;
}

// An empty text becomes a bare comma, which is an empty field, instead of a string with a count.
std::string text_token(const std::string& s) { return s.empty() ? std::string(",") : vds012_strg(s); }


std::string gekuerzt(const std::string& s, std::size_t breite) { return s.substr(0, std::min(s.size(), breite)); }

}  // namespace

// Texts are cut here to the widths that stt830 applies on reading, 256 for the file name and 20
// for the time, so a written section reads back without loss. Unit flag 2 and the name MM state
// the same unit and have to change together.
void stt810_vorb_glob_sect() {
  IGES_GLOB& g = IGES_GLOB_STRC;
  const EING_PARM& ep = EING_PARM_STRC;
  g.parm_delim = ',';
  g.rec_delim = ';';
  g.send_prod_id = gekuerzt(std::string("VERS") + PROZ_VERS + "-" + ep.text(EP_STUF), 80);
  g.file_name = gekuerzt(ep.text(EP_IGES), 256);
  g.native_sys_id = gekuerzt(SYST_NAME, 80);
  g.prep_version = gekuerzt(std::string(PROZ_VERS) + "(" + VERS_DATE + ")", 80);
  g.int_bits = 32;
  g.single_magn = 38;
  g.single_sign = 6;
  g.double_magn = 307;
  g.double_sign = 15;
  g.recv_prod_id = gekuerzt(ep.text(EP_PROJ), 80);
  g.model_scale = 1.0;
  g.unit_flag = 2;
  g.unit_name = "MM";
  g.line_grad = 10000;
  g.max_line_width = 100.0F;
  const char* datum = scl800_SYS_get_tim_dat(3, nullptr, nullptr);
  g.date_time = gekuerzt(datum ? datum : "", 20);
  g.min_resolution = 0.0001;
  // The maximum coordinate stays as the export-file reader left it.
  g.author = gekuerzt(ep.text(EP_AUTH), 80);
  g.organisation = gekuerzt(ep.text(EP_FIRM), 80);
  g.version = 6;
  g.draft_standard = 6;
}

// Works on the text of the number. For 1.2349 with p = 4 the copy is "1.2349", M is 12350, its
// first four digits 1235 give r = 0.1235, and the mantissa 1.235 gets the old exponent back.
// 1.2348 gives 12349 and so 1.234. p has to lie between 1 and 12, or the cut falls outside the
// mantissa.
int round(double x, int p, std::string& text) {
  char b[64];
  const bool negativ = x < 0;
  const double a = std::fabs(x);
  std::snprintf(b, sizeof b, "%.12E", a);
  // The absolute value has no sign, so the exponent starts at offset 15: one digit, the point,
  // twelve decimals and the E.
  int e = std::atoi(b + 15);
  std::string kopie(b, static_cast<std::size_t>(2 + p));
  const double m = std::atof(kopie.c_str());
  const double zehn = std::pow(10.0, p);
  const double M = m * zehn + 1;
  // The added 1 can carry into a new leading digit: 9.9999 gives M = 100000 and M / zehn = 10, so
  // the exponent has to grow by one.
  if (static_cast<long>(M / zehn) == 10) ++e;
  char mb[64];
  std::snprintf(mb, sizeof mb, "%lf", M);
  mb[p] = '\0';
  const double r = std::atof(mb) / zehn;
  std::snprintf(b, sizeof b, "%.12E", r);
  // Overwrites the exponent of r, which is a power of ten off because of the cut, with the one
  // taken from the input.
  std::snprintf(b + 15, sizeof b - 15, "%+.2d", e);
  // Zero also gets the added 1 and would come out with the mantissa 1.0; only its first digit has
  // to be put right.
  if (x == 0.0) b[0] = '0';
  text = negativ ? std::string("-") + b : std::string(b);
  return 0;
}

int gte100_ezge_glob_sect() {
  TrcScope trc("gte100");
  const IGES_GLOB& g = IGES_GLOB_STRC;
  std::vector<std::string> t;
  // The delimiter is written as a counted string, "1H,," for a comma, because alone it would read
  // as an empty field. The reader steps over these four characters.
  auto delim = [&](char c) { t.push_back(std::string("1H") + c + ","); };
  auto intg = [&](long v) { t.push_back(vds010_intg(v)); };
  auto real = [&](double v) { t.push_back(vds011_real(v)); };
  delim(g.parm_delim ? g.parm_delim : ',');
  delim(g.rec_delim ? g.rec_delim : ';');
  t.push_back(text_token(g.send_prod_id));
  t.push_back(text_token(gross(g.file_name)));
  t.push_back(text_token(g.native_sys_id));
  t.push_back(text_token(g.prep_version));
  for (long v : {g.int_bits, g.single_magn, g.single_sign, g.double_magn, g.double_sign}) intg(v);
  t.push_back(text_token(gross(g.recv_prod_id)));
  real(g.model_scale);
  intg(g.unit_flag);
  t.push_back(text_token(g.unit_name));
  intg(g.line_grad);
  real(static_cast<double>(g.max_line_width));
  t.push_back(text_token(g.date_time));
  std::string r;
  round(g.min_resolution, 4, r);
  t.push_back(r + ",");
  real(g.max_coord);
  t.push_back(text_token(gross(g.author)));
  t.push_back(text_token(gross(g.organisation)));
  intg(g.version);
  // The last parameter ends with the record delimiter in place of a comma and so closes the
  // section.
  t.push_back(std::to_string(g.draft_standard) + ";");
  int rc = 0;
  for (std::string& token : t)
    if (vds840_spch_form_datn_satz(DTEI_NAME_STRC.glob.fp, &SECT_ZEIL_STRC.G, std::move(token), 'G', 72) != 0) {
      rc = -1;
      break;
    }
  // Reached after a write error too, since the loop leaves with break; the counter is taken back
  // on both paths.
  SECT_ZEIL_STRC.G -= 1;
  return rc;
}

bool hvd920_hole_glob_sect_inhl(std::string& text) {
  text.clear();
  std::FILE* f = DTEI_NAME_STRC.iges.fp;
  if (!f) return false;
  char satz[IGES_SATZ_LAENGE];
  for (;;) {
    // The section letter is known only after the line is read, so its start is kept; the first
    // line that is not G is given back for the next reader.
    const long merk = std::ftell(f);
    if (!scl500_STR_get_lin(satz, IGES_SATZ_LAENGE, f)) break;
    if (satz[72] != 'G') {
      std::fseek(f, merk, SEEK_SET);
      break;
    }
    if (std::strlen(satz) != 81) return false;
    text.append(satz, 72);
  }
  return true;
}

// Looks only at the start of the text. An empty first parameter means a comma; "1H/," gives the
// slash and a position four characters on. Leading blanks are not skipped and end in the warning,
// as does an empty text.
const char* hvd800_hole_parm_begr(const char* text, char* delimiter) {
  if (text[0] == ',') {
    *delimiter = ',';
    return text + 1;
  }
  if (text[0] == '1' && text[1] == 'H' && text[2] != '\0') {
    *delimiter = text[2];
    return text[3] ? text + 4 : text + 3;
  }
  mfa110_meld_warn("hvd500", 730, 1);
  return nullptr;
}

// Failure codes follow the parameter number: parameter n fails with -(n + 1), so 3 gives -4 and 24
// gives -25, while -1 means that the records themselves could not be read.
int stt830_hole_glob_sect() {
  TrcScope trc("stt830");
  sta800_strt_parm_indx(0, 0, 'G');
  std::string text;
  if (!hvd920_hole_glob_sect_inhl(text)) return -1;
  IGES_GLOB& g = IGES_GLOB_STRC;
  // Each parameter is counted for the position of messages.
  auto hvd280_hole_strg = [](const char* p, int* f, std::string* w) {
    sta820_addi_parm_indx();
    return ::hvd280_hole_strg(p, f, w);
  };
  auto hvd200_hole_intg = [](const char* p, int* f, std::int32_t* w) {
    sta820_addi_parm_indx();
    return ::hvd200_hole_intg(p, f, w);
  };
  auto hvd320_hole_dopp = [](const char* p, int* f, double* w) {
    sta820_addi_parm_indx();
    return ::hvd320_hole_dopp(p, f, w);
  };
  sta820_addi_parm_indx();
  char parm = ',';
  const char* pos = hvd800_hole_parm_begr(text.c_str(), &parm);
  if (!pos) return -2;
  // The second parameter is read by the normal string parser, which needs a record delimiter
  // before the file has named its own; the semicolon stands in until then.
  hvd003_setz_trenner(parm, ';');
  int flags = 0;
  std::string s;
  pos = hvd280_hole_strg(pos, &flags, &s);
  if (!pos) return -3;
  const char satz = s.empty() ? ';' : s[0];
  hvd003_setz_trenner(parm, satz);
  g.parm_delim = parm;
  g.rec_delim = satz;

  // Parameters 3 to 15: any failure ends the read.
  auto text_feld = [&](int nummer, std::string& feld, std::size_t breite) {
    if (!pos) return false;
    pos = hvd280_hole_strg(pos, &flags, &s);
    if (!pos) return false;
    feld = gekuerzt(s, breite);
    (void)nummer;
    return true;
  };
  // Only a null position counts as failure. A malformed or empty number followed by a delimiter
  // has given 0 and a valid position, so the field becomes 0.
  auto intg_feld = [&](std::int32_t& feld) {
    std::int32_t v = 0;
    pos = hvd200_hole_intg(pos, &flags, &v);
    if (!pos) return false;
    feld = v;
    return true;
  };
  auto real_feld = [&](double& feld) {
    double v = 0;
    pos = hvd320_hole_dopp(pos, &flags, &v);
    if (!pos) return false;
    feld = v;
    return true;
  };
  if (!text_feld(3, g.send_prod_id, 80)) return -4;
  if (!text_feld(4, g.file_name, 256)) return -5;
  if (!text_feld(5, g.native_sys_id, 80)) return -6;
  if (!text_feld(6, g.prep_version, 80)) return -7;
  if (!intg_feld(g.int_bits)) return -8;
  if (!intg_feld(g.single_magn)) return -9;
  if (!intg_feld(g.single_sign)) return -10;
  if (!intg_feld(g.double_magn)) return -11;
  if (!intg_feld(g.double_sign)) return -12;
  if (!text_feld(12, g.recv_prod_id, 80)) return -13;
  if (!real_feld(g.model_scale)) return -14;
  // An empty or malformed scale arrives as 0 and is taken as 1.
  if (g.model_scale == 0.0) g.model_scale = 1.0;
  if (!intg_feld(g.unit_flag)) return -15;
  if (!text_feld(15, g.unit_name, 6)) return -16;

  // Parameters 16 to 19: only a record that ended before the parameter
  // fails; another failed parse keeps the default and goes on at the next
  // field.
  auto am_ende = [&]() {
    if (!pos) return true;
    const char* q = pos;
    while (*q == ' ') ++q;
    return *q == satz;
  };
  // Goes back to the start of the failed field and on to the next delimiter. For "20HABC,1.0D-4;"
  // the count runs past the end, and the parse resumes at "1.0D-4". A record delimiter is not
  // stepped over, so that am_ende still finds it.
  auto weiter = [&](const char* vorher) {
    if (pos) return;
    const char* q = hvd820_ubsp_zchn(vorher);
    pos = *q == parm ? q + 1 : q;
  };
  if (am_ende()) return -17;
  const char* vorher = pos;
  std::int32_t grad = 0;
  pos = hvd200_hole_intg(pos, &flags, &grad);
  g.line_grad = (!pos || grad == 0 || (flags & HVD_LEER)) ? 8 : grad;
  weiter(vorher);
  if (am_ende()) return -18;
  vorher = pos;
  double breite = 0;
  pos = hvd320_hole_dopp(pos, &flags, &breite);
  // A width beyond the range of float (1.0D300) is no width: the default.
  const bool breit = std::fabs(breite) > std::numeric_limits<float>::max();
  if (pos && breit) mfa110_meld_warn("gte830", 450, 1);
  g.max_line_width = (!pos || (flags & HVD_LEER) || breit) ? 1.0F : static_cast<float>(breite);
  weiter(vorher);
  if (am_ende()) return -19;
  vorher = pos;
  pos = hvd280_hole_strg(pos, &flags, &s);
  if (pos) g.date_time = gekuerzt(s, 20);
  weiter(vorher);
  if (am_ende()) return -20;
  vorher = pos;
  double reso = 0;
  pos = hvd320_hole_dopp(pos, &flags, &reso);
  // The lower limit also catches zero and negative resolutions.
  if (!pos || (flags & HVD_LEER) || reso < MINM_RESO_WERT) reso = MINM_RESO_WERT;
  g.min_resolution = reso;
  weiter(vorher);

  // Parameters 20 to 24: a record that ends early is accepted.
  double v = 0;
  // Early end means that the record delimiter comes next; the remaining fields then keep their
  // previous values. Text that simply runs out without it fails in the parser and gives -21.
  if (am_ende()) return 0;
  pos = hvd320_hole_dopp(pos, &flags, &v);
  if (!pos) return -21;
  g.max_coord = v;
  if (am_ende()) return 0;
  pos = hvd280_hole_strg(pos, &flags, &s);
  if (!pos) return -22;
  g.author = gekuerzt(s, 80);
  if (am_ende()) return 0;
  pos = hvd280_hole_strg(pos, &flags, &s);  // the organisation is not kept
  if (!pos) return -23;
  std::int32_t n = 0;
  if (am_ende()) return 0;
  pos = hvd200_hole_intg(pos, &flags, &n);
  if (!pos) return -24;
  g.version = n;
  if (am_ende()) return 0;
  pos = hvd200_hole_intg(pos, &flags, &n);
  if (!pos) return -25;
  g.draft_standard = n;
  return 0;
}
