#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/output_files.h"
#include "driver/scl.h"
#include "driver/stt_hooks.h"
#include "driver/stt_roads.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"

std::FILE* stt030_oeffne_neu(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    ::unlink(name);
    return nullptr;
  }
  note_created_file(name);
  return f;
}

namespace {

bool kit_run() { return TOOLKIT_MODE != 0; }

// A step the road needs; reports 990 when that part of the program is missing.
template <class F>
bool have(F* f, const char* step) {
  if (f) return true;
  stt002_schritt_fehlt(step);
  return false;
}

void progress(const char* text) {
  meld500_status_ausgabe(nullptr, 0, 1);
  if (text) meld500_status_ausgabe(text, 0, 1);
}

std::string text_of(int number) {
  std::string t;
  int len = 0;
  mfa051_hole_meld_text(number, MELD_TEXT_LAENGE, &len, t);
  return t;
}

void write_to(DTEI_DATEI& d, const char* text) {
  if (d.fp) std::fputs(text, d.fp);
}

}  // namespace

namespace {
int prep_proz();
}  // namespace

// On a failed road the section temp files are of no further use: they are
// closed and removed, so that no stale part stands in the way of a later run,
// and so is an exchange file this run created and did not complete.
int stt100_strt_prep_proz() {
  TrcScope trc("stt100");
  int r = prep_proz();
  if (r != 0) {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    for (DTEI_DATEI* d : {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term}) {
      d->close();
      remove_created_file(d->name);
    }
    remove_created_file(dn.iges.name);
  }
  return r;
}

namespace {
int prep_proz() {
  DTEI_NAME& dn = DTEI_NAME_STRC;
  DTEI_DATEI* parts[5] = {&dn.strt, &dn.glob, &dn.dirc, &dn.parm, &dn.term};

  // Temp files: created new in the temp directory.
  int failed = 0;
  for (DTEI_DATEI* d : parts) {
    if (d->name.empty()) continue;
    d->close();
    d->fp = stt030_oeffne_neu(d->name.c_str());
    if (!d->fp) ++failed;
  }
  if (failed) {
    mfa100_meld_fehl("stt100", 140, 8);
    return -1;
  }
  if (!have(STT_HOOKS.ses421_sel_reset, "ses421")) return -1;
  if (STT_HOOKS.ses421_sel_reset() != 0) {
    mfa100_meld_fehl("stt100", 355, 0);
    return -1;
  }
  progress(text_of(1103).c_str());
  if (!have(STT_HOOKS.ldv060_vorb_ldst_vars, "ldv060")) return -6;
  STT_HOOKS.ldv060_vorb_ldst_vars();

  auto fill = EDX_INPUT_MODE ? STT_HOOKS.edx_fill_table : STT_HOOKS.hse_fill_table;
  if (!have(fill, EDX_INPUT_MODE ? "EdxReader" : "hse100")) return -6;
  // -1: no memory for the table; other failures were reported by the reader.
  if (int f = fill(); f != 0) {
    if (f == -1) mfa100_meld_fehl("stt100", 370, 50);
    return -6;
  }
  progress(text_of(1101).c_str());

  if (SYST_MODE & 0x200) {
    if (!have(STT_HOOKS.ldv_alle_ignorieren, "ldv701")) return -6;
    STT_HOOKS.ldv_alle_ignorieren();
  } else {
    if (!have(STT_HOOKS.dpe100_ezge_allg_elem, "dpe100")) return -2;
    if ((SYST_MODE & 0x4000) && !kit_run()) {
      for (auto [f, name] : {std::pair{STT_HOOKS.sse100_dxf_ezge_strt_sect, "sse100"},
                             std::pair{STT_HOOKS.gte100_dxf_ezge_header_sect, "gte100"},
                             std::pair{STT_HOOKS.gte110_dxf_ezge_tables_sect, "gte110"},
                             std::pair{STT_HOOKS.dxf150_write_layer, "dxf150"}})
        if (!have(f, name)) return -2;
      if (STT_HOOKS.sse100_dxf_ezge_strt_sect() != 0) {
        mfa100_meld_fehl("stt100", 340, 0);
        return -2;
      }
      if (STT_HOOKS.gte100_dxf_ezge_header_sect() != 0) {
        mfa100_meld_fehl("stt100", 340, 0);
        return -3;
      }
      zti201_hole_dxf_zuor_ltypes();
      if (STT_HOOKS.gte110_dxf_ezge_tables_sect() != 0) {
        mfa100_meld_fehl("stt100", 340, 0);
        return -4;
      }
      write_to(dn.parm, "  0\nSECTION\n  2\nBLOCKS\n");
      write_to(dn.term, "  0\nSECTION\n  2\nENTITIES\n");
      if (STT_HOOKS.dpe100_ezge_allg_elem() != 0) {
        mfa100_meld_fehl("stt100", 320, 0);
        return -2;
      }
      write_to(dn.parm, "  0\nENDSEC\n");
      write_to(dn.term, "  0\nENDSEC\n  0\nEOF\n");
      // The layers end the tables; a part that could not be written fails
      // the run rather than leaving a damaged file.
      if (STT_HOOKS.dxf150_write_layer() != 0) {
        mfa100_meld_fehl("stt100", 340, 0);
        return -4;
      }
    } else if (kit_run()) {
      if (STT_HOOKS.dpe100_ezge_allg_elem() != 0) {
        mfa100_meld_fehl("stt100", 320, 0);
        return -2;
      }
    } else {
      for (auto [f, name] : {std::pair{STT_HOOKS.gte100_ezge_glob_sect, "gte100"},
                             std::pair{STT_HOOKS.sse100_ezge_strt_sect, "sse100"},
                             std::pair{STT_HOOKS.gte200_ezge_term_sect, "gte200"}})
        if (!have(f, name)) return -2;
      if (STT_HOOKS.dpe100_ezge_allg_elem() != 0) {
        mfa100_meld_fehl("stt100", 320, 0);
        return -2;
      }
      // Global, Start and Terminate sections: a section that could not be
      // written fails the run instead of leaving a truncated file.
      if (STT_HOOKS.gte100_ezge_glob_sect() != 0 || STT_HOOKS.sse100_ezge_strt_sect() != 0 ||
          STT_HOOKS.gte200_ezge_term_sect() != 0) {
        mfa100_meld_fehl("stt100", 340, 0);
        return -3;
      }
    }

    // A part whose writing failed (a full disk) would cut the output.
    for (DTEI_DATEI* d : parts) {
      if (d->close()) continue;
      FEHL_MELD_STRC.text = d->name;
      mfa100_meld_fehl("stt100", 980, 0);
      FEHL_MELD_STRC.clear();
      return -4;
    }
    if (!kit_run()) {
      auto list = dn.teil_list();
      // A part that could not be opened leaves the output incomplete.
      if (scl200_FIL_con_cat_fil(list.data(), dn.iges.name.c_str()) != 0) {
        FEHL_MELD_STRC.text = dn.iges.name;
        mfa100_meld_fehl("stt100", 980, 0);
        FEHL_MELD_STRC.clear();
        return -4;
      }
    } else {
      if (!have(STT_HOOKS.dwg_save_file, "DwgOut")) return -2;
      if (STT_HOOKS.dwg_enable_hatch_layer) STT_HOOKS.dwg_enable_hatch_layer();
      // A drawing that could not be written fails the run, as a failed join.
      if (STT_HOOKS.dwg_save_file(dn.iges.name.c_str()) != 0) {
        FEHL_MELD_STRC.text = dn.iges.name;
        mfa100_meld_fehl("stt100", 980, 0);
        FEHL_MELD_STRC.clear();
        return -4;
      }
      if (IGES_TEST_ART > 0) std::printf("-> stt100 : Name der erzeugten Datei : %s\n", dn.iges.name.c_str());
    }
  }
  for (DTEI_DATEI* d : parts) {
    d->close();
    // Nothing is joined in statistics-only runs: no part stays behind.
    if ((SYST_MODE & 0x200) && !d->name.empty()) std::remove(d->name.c_str());
  }
  if (STT_HOOKS.sect_zeil_final) STT_HOOKS.sect_zeil_final();
  meld500_status_ausgabe(nullptr, 1, 1);
  return 0;
}
}  // namespace
