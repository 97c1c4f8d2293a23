// The translation driver: prepares the run, reads the configuration and
// "global.cfg", writes the protocol header, takes one road and closes the
// run with statistics, summary and run times.
#include "driver/stt_start.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <string>

#include "driver/build_info.h"
#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/output_files.h"
#include "driver/path_name.h"
#include "driver/protocol_stream.h"
#include "driver/scl.h"
#include "driver/stt_choices.h"
#include "driver/stt_config.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/stt_tables.h"
#include "driver/trc_hooks.h"
#include "driver/trc_trap.h"
#include "driver/zti_assign.h"

// These are reset at the start of a run, except VELM_TOLZ, which is set after the configuration is
// read, and DXF_SECT_ANZ, which is set to 0 only when a DXF file is read without the kit.
int VDAIS_CHECK = 0;
int EFFK_MODE = 0;
long INPUT_FILE_DONE = 0;
long INPUT_FILE_SIZE = 0;
float VELM_TOLZ = 0;
int DXF_SECT_ANZ = 0;

namespace {

std::string text_of(int number) {
  std::string t;
  int len = 0;
  mfa051_hole_meld_text(number, MELD_TEXT_LAENGE, &len, t);
  return t;
}

// The text reaches the message through the shared FEHL_MELD_STRC. It is cleared afterwards so that
// a later message does not pick it up.
void note_with(int number, const std::string& text, int destination) {
  FEHL_MELD_STRC.text = text;
  mfa120_meld_meld("stt000", number, destination);
  FEHL_MELD_STRC.clear();
}

std::string slashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// An early end of the run: only the message texts are freed.
int early(int result) {
  mfa900_free_text();
  return result;
}

std::FILE* prot() { return DTEI_NAME_STRC.prot.fp; }

// Writes through prot() without testing it, so it may run only after start has opened the
// protocol.
void write_header() {
  std::FILE* f = prot();
  if (IGES_TIME_PROT) std::fprintf(f, "%s %s\n", text_of(3).c_str(), ZEIT_PROTOKOLL.strt_datum.c_str());
  std::fprintf(f, "%s %s (%s)\n", text_of((SYST_MODE & 0x1) ? 8 : 7).c_str(), PROZ_VERS, VERS_DATE);
  std::fprintf(f, "verwendete Datei dwgout.cfg: %s\n", DTEI_NAME_STRC.conf.name.c_str());
  std::string catalogue = KIT_CONFIG_HOOKS.catalogue_name ? KIT_CONFIG_HOOKS.catalogue_name() : std::string();
  std::fprintf(f, "verwendete Meldungsdatei: %s\n", catalogue.c_str());
}

int protocol_destination() { return IGES_DATP_PROT > 1 ? 2 : 1; }

// A configuration file without a name, or one that does not open, simply leaves this section out
// of the protocol. The heading is underlined with one dash per byte.
void copy_configuration() {
  DTEI_DATEI& conf = DTEI_NAME_STRC.conf;
  if (conf.name.empty() || !conf.open("r")) return;
  std::string heading = text_of(125);
  std::fprintf(prot(), "\n%s\n%s\n", heading.c_str(), std::string(heading.size(), '-').c_str());
  char line[256];
  while (scl510_read_line(conf.fp, line, sizeof line)) std::fprintf(prot(), "%s\n", line);
  conf.close();
}

// Skips the control characters at the beginning of an IGES file.
void skip_control(std::FILE* f) {
  // An int, not a char: EOF has to stay distinct from the byte 0xFF.
  int c;
  while ((c = std::fgetc(f)) != EOF && c < 0x20) {
  }
  // The first byte that is not a control character goes back to the stream. With CR LF before an
  // "S", the next read still delivers the "S".
  if (c != EOF) std::ungetc(c, f);
}

// The inbound part of start up to the road: 0, or the run result.
int inbound_prepare() {
  SttHooks& h = STT_HOOKS;
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const bool dxf = (SYST_MODE & 0x4000) != 0;
  if (h.run_listen_frei) h.run_listen_frei();
  std::string full = dn.iges.name;
  // The directory is put in front as it stands and no separator is added, so path_verz has to end
  // with one.
  if (!dn.path_verz.empty() && !PathName::isAbsolute(full)) full = dn.path_verz + full;
  dn.iges.close();
  // Only mode bit 0x4000 selects text mode. IGES and DWG (0x8011) are opened in binary mode.
  dn.iges.fp = std::fopen(full.c_str(), dxf ? "r" : "rb");
  if (!dn.iges.fp) {
    FEHL_MELD_STRC.text = full;
    mfa100_meld_fehl("stt000", 980, 8);
    if (prot()) {
      FEHL_MELD_STRC.text = full;
      mfa100_meld_fehl("stt000", 980, 1);
      dn.prot.close();
    }
    FEHL_MELD_STRC.clear();
    return early(14);
  }
  // The drawing is read from start to end: in large blocks, not in the
  // few kilobytes of the default buffer.
  std::setvbuf(dn.iges.fp, nullptr, _IOFBF, std::size_t{1} << 18);
  std::fseek(dn.iges.fp, 0, SEEK_END);
  INPUT_FILE_SIZE = std::ftell(dn.iges.fp);
  std::rewind(dn.iges.fp);
  meld500_status_ausgabe(nullptr, INPUT_FILE_DONE, INPUT_FILE_SIZE);
  meld500_status_ausgabe((text_of(1100) + " " + slashes(dn.iges.name)).c_str(), INPUT_FILE_DONE, INPUT_FILE_SIZE);
  // A failed ftell gives -1 and so ends here as well, just like an empty file.
  if (INPUT_FILE_SIZE < 1) {
    mfa100_meld_fehl("stt000", dxf ? 971 : 970, 8);
    return early(dxf ? 18 : 19);
  }
  // With the kit, the file was opened here only to see that it exists and is not empty. The handle
  // is given up before the road runs.
  if (TOOLKIT_MODE) {
    if (h.glob_unit_flag) h.glob_unit_flag(2);
    dn.iges.close();
  } else if (dxf) {
    DXF_SECT_ANZ = 0;
    // Both steps are required. If the first hook is set, the missing one must be stt840, which is
    // how the message picks its name. The result -28 equals the road's own -8 after start has
    // subtracted 20.
    if (!h.stt810_vorb_glob_sect || !h.stt840_dxf_read_header) {
      stt002_schritt_fehlt(h.stt810_vorb_glob_sect ? "stt840" : "stt810");
      return early(-28);
    }
    long position = std::ftell(dn.iges.fp);
    h.stt810_vorb_glob_sect();
    if (h.sta800_strt_parm_indx) h.sta800_strt_parm_indx("X");
    if (h.dxf_reset_lookahead) h.dxf_reset_lookahead();
    // An unreadable HEADER is only a warning: the file goes back to the remembered position, so
    // the road meets the sections from the beginning, and DXF_SECT_ANZ stays 0.
    if (h.stt840_dxf_read_header() != 0) {
      mfa110_meld_warn("stt000", 972, 2);
      std::fseek(dn.iges.fp, position, SEEK_SET);
    } else {
      ++DXF_SECT_ANZ;
    }
  } else {
    skip_control(dn.iges.fp);
    if (h.hvd_reset_line_end) h.hvd_reset_line_end();
    // A step that is not connected and a step that fails give the same result: 15 for the Start
    // section, 16 for the Global section.
    if (!h.stt820_hole_strt_sect) {
      stt002_schritt_fehlt("stt820");
      return early(15);
    }
    if (h.stt820_hole_strt_sect(VDAIS_CHECK) != 0) {
      mfa100_meld_fehl("stt000", 340, 50);
      return early(15);
    }
    if (!h.stt830_hole_glob_sect) {
      stt002_schritt_fehlt("stt830");
      return early(16);
    }
    if (h.stt830_hole_glob_sect() != 0) {
      if (h.sta800_strt_parm_indx) h.sta800_strt_parm_indx("D");
      mfa100_meld_fehl("stt000", 310, 50);
      return early(16);
    }
    // Runs after the Global section has been read and only for the automatic setting 99. A dialect
    // set in the configuration is kept, and 99 stays when no sender matches.
    if (IGES_SPEZ_ART == 99 && h.glob_sender) {
      std::string native, product, field;
      h.glob_sender(&native, &product);
      int dialect = stt012_erkenne_sender(native, product, &field);
      if (dialect) {
        IGES_SPEZ_ART = dialect;
        note_with(126, field, 8);
      }
    }
  }
  if (stt320_init_zuor() != 0) {
    mfa100_meld_fehl("stt000", 0, 8);
    return early(17);
  }
  return 0;
}

// At every end of a run: the temp files are removed, and so is an exchange
// file the run created but never completed; then the run's notes of the
// files it created are forgotten.
struct RunFileCleanup {
  ~RunFileCleanup() {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    // Each stream is closed before its file is removed, because some platforms refuse to delete an
    // open file.
    for (DTEI_DATEI* d : {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term}) {
      d->close();
      remove_created_file(d->name);
    }
    // Bit 0x2 is set in the outbound modes only (0x2, 0x400E, 0x4012, 0x8012), so the input file
    // of an inbound run is left alone.
    if (SYST_MODE & 0x2) remove_created_file(dn.iges.name);
    forget_created_files();
  }
};

}  // namespace

// The run works on global state, so two runs must not overlap in one process. A failure in the
// preparation returns at once, but a failed road still passes through the closing part, so the
// summary and run times are written for it too.
int start(const char* richtung, const char* stufe, const char* firma, const char* aspr, const char* tel,
          const char* adrs, const char* datei, const char* proj, const char* prok, const char* vari,
          const char* vert, const char* gdat, const char* auth, const char* efa, const char* ena) {
  TrcScope trc("stt000");
  // Notes left by an earlier run must go first, or the cleanup below could act on that run's
  // files.
  forget_created_files();
  // Declared ahead of the first return, so that its destructor runs on every way out.
  const RunFileCleanup cleanup;
  stt001_verbinde_schritte();
  // Any hook may be null, so each call tests it. An optional step is then skipped or replaced by a
  // default, while a required inbound step ends the run.
  SttHooks& h = STT_HOOKS;
  EING_PARM& ep = EING_PARM_STRC;
  DTEI_NAME& dn = DTEI_NAME_STRC;

  // Preparation.
  CAD_ZEIT_PROT.reset();
  ZEIT_PROTOKOLL.reset();
  trc900_prot_time(ZEIT_PROTOKOLL, 0, 0);
  trc010_ini_trc(0);
  trc500_ini_trace();
  TRCE_EBNE = 1;
  VDAIS_CHECK = 0;
  INPUT_FILE_DONE = INPUT_FILE_SIZE = 0;
  if (h.sta100_init_statistik) h.sta100_init_statistik();
  IGES_ERRO_ANZ = IGES_WARN_ANZ = IGES_MESS_ANZ = 0;
  RGB_TABELLE.clear();
  SLSH_WINK = 0.7853981625;
  PROZ_LAUF_ANZL = 0;  // the first protocol of a name ends "_0.pro"
  SYST_MODE = 0;
  EFFK_MODE = 0;

  int mode = stt010_mode_der_richtung(richtung, TOOLKIT_MODE);
  // SYST_MODE is still 0 at this return, so the cleanup does not touch dn.iges.name.
  if (mode < 0) {
    mfa100_meld_fehl("stt000", 920, 8);
    return early(3);
  }
  SYST_MODE = mode;

  ep.set_if_given(EP_STUF, stufe);
  const std::pair<int, const char*> texts[] = {{EP_FIRM, firma}, {EP_ASPR, aspr}, {EP_TEL, tel},
                                               {EP_ADRS, adrs},  {EP_PROJ, proj}, {EP_PROK, prok},
                                               {EP_VARI, vari},  {EP_VERT, vert}, {EP_GDAT, gdat},
                                               {EP_AUTH, auth},  {EP_EFA, efa},   {EP_ENA, ena}};
  for (auto [slot, text] : texts) ep.set_if_given(slot, text);
  if (!ep.has(EP_LANG)) ep.set(EP_LANG, "deutsch");
  std::string file = datei ? datei : "";
  // "cad_2d" doubles as the mark for "no drawing name": when it comes back, from the hook or as
  // the default, the name is derived from the exchange file instead.
  std::string drawing = h.hse800_hole_zchn_name ? h.hse800_hole_zchn_name(file) : "cad_2d";
  if (drawing == "cad_2d") scl490_STR_get_pth_nam(file.c_str(), drawing);
  ep.set(EP_ZCHN, drawing);
  ep.set(EP_SYST, SYST_NAME);
  ep.set(EP_VDAT, VERS_DATE);
  ep.set(EP_IGES, file);

  int r = stt500_hole_config_daten(&ep, &dn);
  if (r != 0) return early(r);
  if ((SYST_MODE & 0x4000) && !TOOLKIT_MODE && h.stt520_dxf_chck_config_daten) h.stt520_dxf_chck_config_daten();
  if (IGES_TIME_PROT) std::printf("%s %s\n", text_of(3).c_str(), ZEIT_PROTOKOLL.strt_datum.c_str());
  if (zti100_hole_zuor_glob_datn() != 0) return early(17);
  if (h.sta800_strt_parm_indx) h.sta800_strt_parm_indx("D");
  if (h.sect_zeil_vorb) h.sect_zeil_vorb();

  std::string effk = ep.text(EP_STUF);
  // stt011_effk_bits compares with upper-case texts only. The cast to unsigned char is needed
  // because toupper is undefined for negative char values.
  for (char& c : effk) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (effk.empty()) effk = "G1B1";
  ep.set(EP_STUF, effk);
  // Must follow the configuration step, because PLUS changes IGES_VIEW_ART only if it is still -1.
  // The level bits never include 0x1 or 0x2, so the direction survives: "g1b2" with IGESI gives
  // 0x1 | 0x8C = 0x8D.
  SYST_MODE |= stt011_effk_bits(effk, TOOLKIT_MODE, &IGES_VIEW_ART, &VDAIS_CHECK);

  // Protocol file.
  if (IGES_DATP_PROT != 0) note_with(121, dn.prot.name, 0);
  dn.prot.close();
  dn.prot.fp = protocol_stream_open(dn.prot.name.c_str());
  if (!dn.prot.fp) {
    mfa100_meld_fehl("stt000", 120, 8);
    return early(13);
  }
  write_header();
  note_with(122, dn.conf.name, protocol_destination());
  copy_configuration();
  note_with(123, dn.iges.name, protocol_destination());
  note_with(124, dn.zuor_verz, protocol_destination());
  // What the configuration step reported of the kit, and what the run uses
  // in place of what it was asked for.
  mfa_write_kept_kit_messages();
  stt_report_choices();
  // The resolution of global.cfg is any finite double: held in float range.
  const double reso = std::clamp<double>(MINM_RESO_WERT, -std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::max());
  // The hook's tolerance takes precedence over the configured resolution. Converting a double
  // beyond float range would be undefined, so 1e300 is held at about 3.4e38.
  VELM_TOLZ = h.hse820_hole_ftol_wert ? h.hse820_hole_ftol_wert() : static_cast<float>(reso);

  int result = 0;
  if (SYST_MODE & 0x1) {
    r = inbound_prepare();
    if (r != 0) return r;
    r = stt200_strt_post_proz();
    // Moves the road's codes into a range of their own: -5 becomes -25, which the caller turns
    // into exit code 35.
    if (r != 0) result = r - 20;
    if ((SYST_MODE & 0x4000) && !TOOLKIT_MODE && h.stt849_dxf_free) h.stt849_dxf_free();
    dn.iges.close();
  } else {
    if (h.stt810_vorb_glob_sect) h.stt810_vorb_glob_sect();
    zti314_init_global_coldef_list();
    if (stt320_init_zuor() != 0) return early(17);
    // Bit 0x10 comes from PLUS or from a kit mode such as 0x4012. Without it the configured
    // resolution is passed on unclamped.
    if (h.glob_min_reso) h.glob_min_reso((SYST_MODE & 0x10) ? VELM_TOLZ : MINM_RESO_WERT);
    r = stt100_strt_prep_proz();
    // The outbound offset is 10, so -4 becomes -14 and exit code 24, apart from the inbound codes,
    // which start at -21.
    if (r != 0) result = r - 10;
    zti315_free_global_coldef_list();
  }

  // Closing.
  if (result == 0 && h.sta_prnt_statistik) {
    long lines[4] = {0, 0, 0, 0};
    if (h.sect_zeil_anzahl) h.sect_zeil_anzahl(lines);
    h.sta_prnt_statistik(IGES_STAT_PROT, lines);
  }
  trc010_ini_trc(1);
  // The counts are taken here, so the message 1111 further down is not part of the summary.
  const int counts[3] = {static_cast<int>(IGES_ERRO_ANZ), static_cast<int>(IGES_WARN_ANZ),
                         static_cast<int>(IGES_MESS_ANZ)};
  std::string summary;
  mfa050_hole_meld_text(999, counts, "", MELD_TEXT_LAENGE, summary);
  std::fprintf(stderr, "\n%s", summary.c_str());
  if (prot()) std::fprintf(prot(), "%s\n", summary.c_str());
  std::fputs("\n", stdout);
  std::fputs("\n", stderr);
  if (IGES_TIME_PROT) {
    // Has to come before the output, which reads the end date and the totals from the same
    // structure.
    trc900_prot_time(ZEIT_PROTOKOLL, 1, 1);
    const LAUF_ZEIT& z = ZEIT_PROTOKOLL;
    std::string end = text_of(4), total = text_of(5);
    std::printf("%s %s\n", end.c_str(), z.ende_datum.c_str());
    std::printf("%s %4d h %2d m %2.0f s\n", total.c_str(), z.summ_std, z.summ_min, z.summ_sek);
    if (prot()) {
      std::fprintf(prot(), "%s %s\n", end.c_str(), z.ende_datum.c_str());
      std::fprintf(prot(), "\n%s %4d h %2d m %2.0f s\n", total.c_str(), z.summ_std, z.summ_min, z.summ_sek);
    }
  }
  meld500_status_ausgabe(nullptr, 1, 1);
  if (IGES_TEST_ART > 0) {
    long done = 0, total = 0;
    // Asked before the statistics are freed below. Without the hook both counts print as 0.
    if (h.sta_done_counts) h.sta_done_counts(&done, &total);
    std::printf("Erledigte Elemente (%ld) > von Gesamt (%ld)\n", done, total);
  }
  if (h.sta154_free_statistik) h.sta154_free_statistik();
  if (h.run_listen_frei) h.run_listen_frei();
  if (h.ldv135_free_lokl_datn_strc) h.ldv135_free_lokl_datn_strc();
  // A protocol that could not be written completely (a full disk) fails a
  // run that went well otherwise.
  if (!dn.prot.close()) {
    FEHL_MELD_STRC.text = dn.prot.name;
    mfa100_meld_fehl("stt000", 1111, 8);
    FEHL_MELD_STRC.clear();
    // Only a success is replaced by 13. A failed road keeps its own code, which says more about
    // the cause.
    if (result == 0) result = 13;
  }
  // Freed only now, because the message about the protocol above may still need its text.
  mfa900_free_text();
  RGB_TABELLE.clear();
  // clear() alone keeps the capacity; this asks for the memory to be given back as well.
  RGB_TABELLE.shrink_to_fit();
  return result;
}
