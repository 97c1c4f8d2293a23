#include "igesio/dxf_hooks.h"

#include <string>

#include "driver/globals.h"
#include "driver/stt_hooks.h"
#include "igesio/dxf_draw_list.h"
#include "igesio/dxf_entities.h"
#include "igesio/dxf_group.h"
#include "igesio/dxf_tables.h"
#include "igesio/dxf_writer.h"

namespace {

std::FILE* datei() { return DTEI_NAME_STRC.iges.fp; }

int lies_gruppe(int* code, std::string* value) {
  char wert[DXF_WERT_GROESSE];
  if (scl520_read_dxf_group(datei(), code, wert, sizeof wert) != 0) return -1;
  value->assign(wert);
  return 0;
}

// A new DXF input: header, tables, lists and line count start afresh.
void neuer_lauf() {
  dxf000_reset_all();
  dxf800_reset_listen();
  dxf_reset_lookahead(datei());
}

}  // namespace

void dxf001_verbinde_schritte() {
  SttHooks& h = STT_HOOKS;
  h.stt520_dxf_chck_config_daten = stt520_dxf_chck_config_daten;
  h.dxf_reset_lookahead = neuer_lauf;
  h.stt840_dxf_read_header = [] { return stt840_dxf_read_header(datei()); };
  h.scl520_read_dxf_group = lies_gruppe;
  h.stt842_dxf_read_tables = [] { return stt842_dxf_read_tables(datei()); };
  h.stt844_dxf_read_blocks = [] { return stt844_dxf_read_blocks(datei()); };
  h.stt845_dxf_find_blocks = stt845_dxf_find_blocks;
  h.stt846_dxf_read_entities = [] { return stt846_dxf_read_entities(datei()); };
  h.dxf_drawing_count = [] { return static_cast<long>(DRAW_ANZ); };
  h.stt849_dxf_free = stt849_dxf_free;
  h.sse100_dxf_ezge_strt_sect = sse100_dxf_ezge_strt_sect;
  h.gte100_dxf_ezge_header_sect = gte100_dxf_ezge_header_sect;
  h.gte110_dxf_ezge_tables_sect = gte110_dxf_ezge_tables_sect;
  h.dxf150_write_layer = dxf150_write_layer;
  // Shared with the IGES reader: entered only when no other part did.
  // The drawing lists are freed and the subfigure count cleared by the
  // IGES steps (igs_hooks), which share them.

  dxf002_zti_hooks();
}
