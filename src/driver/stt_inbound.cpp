/*
 * Runs the inbound road from a drawing source to the finished output. The source is the kit's
 * reader, the sections of a DXF file, or an IGES file whose P lines pass through a work file; the
 * kit takes precedence over the DXF mode bit. All three then meet in the same closing steps:
 * ses721, the conversion and ses999. The real work lies in the functions of STT_HOOKS, and a
 * missing required step or a checked failure returns a negative code at once.
 */
#include <cstdio>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/scl.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"

namespace {

template <class F>
bool have(F* f, const char* step) {
  if (f) return true;
  stt002_schritt_fehlt(step);
  return false;
}

std::string text_of(int number) {
  std::string t;
  int len = 0;
  mfa051_hole_meld_text(number, MELD_TEXT_LAENGE, &len, t);
  return t;
}

std::string slashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Only the start is compared, so a value with trailing characters, such as "EOF" followed by a
// carriage return, still matches.
bool begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The drawing was found too large to convert (its reporter gave error 1120).
bool too_large() { return STT_HOOKS.zu_gross && STT_HOOKS.zu_gross(); }

// The sections of a DXF file after its header; -8 when none could be read.
int read_dxf_sections() {
  SttHooks& h = STT_HOOKS;
  for (auto [f, name] : {std::pair{h.stt842_dxf_read_tables, "stt842"}, std::pair{h.stt844_dxf_read_blocks, "stt844"},
                         std::pair{h.stt845_dxf_find_blocks, "stt845"},
                         std::pair{h.stt846_dxf_read_entities, "stt846"}})
    if (!have(f, name)) return -8;
  if (!have(h.scl520_read_dxf_group, "scl520")) return -8;
  int code = 0;
  std::string value;
  // A section counts only when its reader returns 0, so one that failed is warned about below like
  // one that is absent.
  int tables = 0, blocks = 0, entities = 0;
  while (h.scl520_read_dxf_group(&code, &value) == 0) {
    if (code == 0 && begins(value, "EOF")) break;  // what follows is no drawing
    if (code != 0 || !begins(value, "SECTION")) continue;
    if (h.scl520_read_dxf_group(&code, &value) != 0) break;
    if (code != 2) continue;
    if (begins(value, "TABLES")) {
      if (h.stt842_dxf_read_tables() == 0) ++tables, ++DXF_SECT_ANZ;
    } else if (begins(value, "BLOCKS")) {
      if (h.stt844_dxf_read_blocks() == 0) ++blocks, ++DXF_SECT_ANZ;
    } else if (begins(value, "ENTITIES")) {
      if (h.stt846_dxf_read_entities() == 0) ++entities, ++DXF_SECT_ANZ;
    } else {
      // Any other section is skipped up to its ENDSEC, or to the end of the file.
      while (h.scl520_read_dxf_group(&code, &value) == 0)
        if (code == 0 && begins(value, "ENDSEC")) break;
    }
  }
  if (!tables) mfa110_meld_warn("stt200", 973, 2);
  if (!blocks) mfa110_meld_warn("stt200", 974, 2);
  if (!entities) mfa110_meld_warn("stt200", 976, 2);
  // Called after the loop, when blocks and entities have both been passed, whatever their order in
  // the file.
  h.stt845_dxf_find_blocks();
  // Without any drawing counted, the configured view handling is switched off for the rest of the
  // run.
  if (!h.dxf_drawing_count || h.dxf_drawing_count() == 0) IGES_VIEW_ART = 0;
  meld500_status_ausgabe("stt200", 1, 1);
  if (DXF_SECT_ANZ == 0) {
    mfa100_meld_fehl("stt200", 977, 50);
    return -8;
  }
  return 0;
}

}  // namespace

namespace {
int post_proz();
}  // namespace

// On a failed road the work file is of no further use: closed and removed.
int stt200_strt_post_proz() {
  TrcScope trc("stt200");
  int r = post_proz();
  DTEI_DATEI& work = DTEI_NAME_STRC.parm;
  // When stt030_oeffne_neu refuses a name that already exists, fp is null, so that older file is
  // not removed here.
  if (r != 0 && work.fp) {
    work.close();
    std::remove(work.name.c_str());
  }
  return r;
}

namespace {
int post_proz() {
  SttHooks& h = STT_HOOKS;
  DTEI_NAME& dn = DTEI_NAME_STRC;
  const bool dxf = (SYST_MODE & 0x4000) != 0;
  const bool kit = TOOLKIT_MODE != 0;

  if (!have(h.ldv060_vorb_ldst_vars, "ldv060")) return -6;
  h.ldv060_vorb_ldst_vars();
  long capacity = 0;
  if (kit) {
    if (!have(h.dwg_read_file, "DwgIn")) return -8;
    if (h.dwg_read_file(AUST_DATEI_NAME.c_str()) != 0) return -8;
  } else if (dxf) {
    // The number of entities is not known before the sections are read, so the table starts with a
    // fixed capacity.
    capacity = 100;
  } else {
    if (!have(h.hvd950_ezge_sect_zeil_strc, "hvd950")) return -9;
    dn.parm.close();
    dn.parm.fp = stt030_oeffne_neu(dn.parm.name.c_str());
    if (!dn.parm.fp) {
      mfa100_meld_fehl("stt200", 140, 22);
      return -1;
    }
    // Every P line passes through the work file: written in large blocks.
    std::setvbuf(dn.parm.fp, nullptr, _IOFBF, std::size_t{1} << 18);
    long d_count = 0;
    if (h.hvd950_ezge_sect_zeil_strc(&d_count) != 0) {
      mfa100_meld_fehl("stt200", 350, 50);
      return -9;
    }
    // An IGES directory entry takes two D lines: 240 lines give a capacity of 120.
    capacity = d_count / 2;
    if (h.sta800_strt_parm_indx) h.sta800_strt_parm_indx("D");
  }
  if (!kit) {
    if (!have(h.ldv130_allc_lokl_datn_strc, "ldv130")) return -6;
    if (h.ldv130_allc_lokl_datn_strc(capacity) != 0) {
      mfa100_meld_fehl("stt200", 370, 50);
      return -6;
    }
  }
  if (h.sbfg_anzl_null) h.sbfg_anzl_null();

  if (dxf && !kit) {
    int r = read_dxf_sections();
    if (r != 0) return r;
    // No message here, because error 1120 was already given.
    if (too_large()) return -8;
  } else if (!kit) {
    if (!have(h.stt950_setz_elem_sect, "stt950") || !have(h.ldv966_post_setz_verw_parm, "ldv966")) return -2;
    int r = h.stt950_setz_elem_sect("D");
    if (r != 0) {
      // Result -3 is reported as 350, any other failure as 325; both end the road with -2.
      mfa100_meld_fehl("stt200", r == -3 ? 350 : 325, 50);
      return -2;
    }
    if (h.stt950_setz_elem_sect("P") != 0) return -3;
    if (h.sta800_strt_parm_indx) h.sta800_strt_parm_indx("D");
    // Closing writes out the buffered P lines before the file is reopened for reading.
    dn.parm.close();
    if (!dn.parm.open("rb")) {
      mfa100_meld_fehl("stt200", 140, 50);
      return -1;
    }
    meld500_status_ausgabe(nullptr, 0, 1);
    meld500_status_ausgabe(text_of(1102).c_str(), 0, 1);
    h.ldv966_post_setz_verw_parm();
    // An empty work file means that no parameter data arrived, so there is nothing to convert.
    if (scl250_FIL_get_fil_siz(dn.parm.name.c_str()) < 1) {
      mfa100_meld_fehl("stt200", 330, 8);
      return -4;
    }
  }

  if (!have(h.ses721_init_iges_ebne_numm, "ses721")) return -7;
  int q = h.ses721_init_iges_ebne_numm();
  if (q == -6) {
    mfa100_meld_fehl("stt200", 370, 50);
    return -6;
  }
  if (q == -7) {
    mfa100_meld_fehl("stt200", 1030, 50);
    return -7;
  }
  meld500_status_ausgabe(nullptr, 0, 1);
  meld500_status_ausgabe((text_of(1104) + " " + slashes(ZIEL_DATEI_NAME)).c_str(), 0, 1);

  // In a statistics-only run the rows are marked ignored instead of converted, but ses999 below
  // still runs.
  if (SYST_MODE & 0x200) {
    if (!have(h.ldv_alle_ignorieren, "ldv701")) return -5;
    h.ldv_alle_ignorieren();
  } else {
    if (!have(h.cee100_ezge_allg_elem, "cee100")) return -5;
    if (h.cee100_ezge_allg_elem() != 0) {
      // A drawing too large to convert ends as the kit's reading does.
      if (too_large()) return -8;
      mfa100_meld_fehl("stt200", 360, 22);
      return -5;
    }
  }
  if (!have(h.ses999_end_ausg, "ses999")) return -6;
  if (h.ses999_end_ausg() != 0) {
    mfa100_meld_fehl("stt200", 370, 1);
    return -6;
  }
  if (dn.parm.fp) {
    dn.parm.close();
    std::remove(dn.parm.name.c_str());
  }
  return 0;
}
}  // namespace
