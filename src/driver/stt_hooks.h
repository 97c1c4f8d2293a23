// The steps that the translation driver and its two roads hand to the
// other parts of the program: statistics, the entity table, the IGES and
// DXF readers and writers, the QXL writer, the conversions and the drawing
// kit. Each part fills its entries in stt001_verbinde_schritte; an entry
// that is empty means that part is not in this program, and the road that
// needs it stops with error 990 (module: the step's trace code) and the
// step's failure result instead of pretending success.
#pragma once

#include <cstdio>
#include <string>

struct SttHooks {
  // Statistics and the parameter index.
  void (*sta100_init_statistik)() = nullptr;
  // Copies the S, G, D and P line counts into the statistics, counts the
  // entity table when needed and prints the statistics into the protocol
  // file, and to standard output when asked (step of the closing).
  void (*sta_prnt_statistik)(int to_stdout, const long lines[4]) = nullptr;
  void (*sta154_free_statistik)() = nullptr;
  void (*sta800_strt_parm_indx)(const char* section) = nullptr;
  // Rows done and rows in all, for the test print at the end.
  void (*sta_done_counts)(long* done, long* total) = nullptr;

  // Section line counters: G, D and the last two writer counters to 1.
  void (*sect_zeil_vorb)() = nullptr;
  // Final P and D counts of an outbound run.
  void (*sect_zeil_final)() = nullptr;
  // Lines of the Start, Global, Directory and Parameter sections of the
  // IGES file read or written.
  void (*sect_zeil_anzahl)(long lines[4]) = nullptr;

  // IGES Start and Global sections.
  int (*stt810_vorb_glob_sect)() = nullptr;
  void (*hvd_reset_line_end)() = nullptr;
  int (*stt820_hole_strt_sect)(int vdais_check) = nullptr;
  int (*stt830_hole_glob_sect)() = nullptr;
  // Native system and product identification of the Global section read.
  void (*glob_sender)(std::string* native, std::string* product) = nullptr;
  // Unit flag of the Global-section record (2: millimetres).
  void (*glob_unit_flag)(int flag) = nullptr;
  // Minimum resolution of the Global-section record.
  void (*glob_min_reso)(double value) = nullptr;

  // DXF release 12 reading.
  void (*stt520_dxf_chck_config_daten)() = nullptr;
  void (*dxf_reset_lookahead)() = nullptr;
  int (*stt840_dxf_read_header)() = nullptr;
  // Next group of the exchange file: 0, non-zero at the end of the file.
  int (*scl520_read_dxf_group)(int* code, std::string* value) = nullptr;
  int (*stt842_dxf_read_tables)() = nullptr;
  int (*stt844_dxf_read_blocks)() = nullptr;
  int (*stt845_dxf_find_blocks)() = nullptr;
  int (*stt846_dxf_read_entities)() = nullptr;
  long (*dxf_drawing_count)() = nullptr;
  void (*stt849_dxf_free)() = nullptr;

  // Entity table.
  void (*ldv060_vorb_ldst_vars)() = nullptr;
  int (*ldv130_allc_lokl_datn_strc)(long capacity) = nullptr;
  void (*ldv135_free_lokl_datn_strc)() = nullptr;
  // Every row from 1 to IGES_ELEM_ANZ to status 'i' (statistics-only runs).
  void (*ldv_alle_ignorieren)() = nullptr;
  // The drawing was found too large to convert (error 1120 given).
  bool (*zu_gross)() = nullptr;
  // Drawing, view and target-side symbol lists of the run: forget / free.
  void (*run_listen_frei)() = nullptr;
  // Number of subfigure definitions to 0.
  void (*sbfg_anzl_null)() = nullptr;

  // IGES reading.
  int (*hvd950_ezge_sect_zeil_strc)(long* d_count) = nullptr;
  int (*stt950_setz_elem_sect)(const char* section) = nullptr;
  int (*ldv966_post_setz_verw_parm)() = nullptr;

  // QXL writer and inbound conversion.
  int (*ses421_sel_reset)() = nullptr;
  int (*ses721_init_iges_ebne_numm)() = nullptr;
  int (*ses999_end_ausg)() = nullptr;
  int (*cee100_ezge_allg_elem)() = nullptr;

  // Outbound: the entity table from the export file or the element file
  // (0; -1 when the table cannot be allocated; another negative value when
  // the file cannot be read, reported by its reader), the conversion and the
  // writers.
  int (*hse_fill_table)() = nullptr;
  int (*edx_fill_table)() = nullptr;
  int (*dpe100_ezge_allg_elem)() = nullptr;
  int (*sse100_dxf_ezge_strt_sect)() = nullptr;
  int (*gte100_dxf_ezge_header_sect)() = nullptr;
  int (*gte110_dxf_ezge_tables_sect)() = nullptr;
  int (*dxf150_write_layer)() = nullptr;
  int (*gte100_ezge_glob_sect)() = nullptr;
  int (*sse100_ezge_strt_sect)() = nullptr;
  int (*gte200_ezge_term_sect)() = nullptr;

  // Export-file side: drawing name of a file ("cad_2d": none) and the
  // output tolerance.
  std::string (*hse800_hole_zchn_name)(const std::string& file) = nullptr;
  float (*hse820_hole_ftol_wert)() = nullptr;

  // Drawing kit.
  int (*dwg_read_file)(const char* name) = nullptr;
  void (*dwg_enable_hatch_layer)() = nullptr;
  int (*dwg_save_file)(const char* name) = nullptr;
};
extern SttHooks STT_HOOKS;

// Fills STT_HOOKS with the parts this program holds, once per process (a
// later call changes nothing). Called by start.
void stt001_verbinde_schritte();

// Reports a missing step: error 990 with the step as module, destination 50.
void stt002_schritt_fehlt(const char* step);
