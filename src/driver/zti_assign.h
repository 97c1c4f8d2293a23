// zti: global.cfg and the assignment tables of a direction (line styles,
// DXF line types, colours, colour table, leaders), the line-width
// conversion, colour definitions for RGB colours and the table of levels.
#pragma once

#include <string>
#include <vector>

#include "driver/scl.h"

// Tuning values of "global.cfg" and the assignment tables of one run.
struct LINE_FORM {  // IGES line font and Brannox line style, 64 pairs
  static constexpr int kSlots = 64;
  int iges_line_form[kSlots];
  int velm_line_form[kSlots];
};
struct FARB_ZUOR {  // per IGES colour 0..8: count, then up to 255 Brannox colours
  static constexpr int kRows = 9;
  static constexpr int kRowSize = 256;
  int iges_farb_numm[kRows];
  int velm_farb_numm[kRows][kRowSize];
};
struct MSPF_FORM {  // IGES leader form and Brannox leader form, 11 pairs
  static constexpr int kSlots = 11;
  int iges_mspf_form[kSlots];
  int velm_mspf_form[kSlots];
};
struct IGES_EBNE {  // one level slot
  int ebne_numm;
  int anzl;
};
struct LINE_DICK {  // line-width list
  short anzl;
  double dick[256];
};
struct COL_DEF {  // a colour definition created in this run
  long row;
  short red, green, blue;
};

struct AssignTables {
  double minm_reso_wert;
  int maxm_krbg_itpo;
  int abma_rahm, wima_rahm, boma_rahm, rama_rahm, duma_rahm;
  int txtb_indx, txth_indx, txtt_indx, txtv_indx, txtm_indx, txtn_indx, txtp_indx, txts_indx;
  double hypb_itpo_fakt, parb_itpo_fakt, maxm_spli_fakt, hoeh_dick_fakt;
  double slsh_wink;
  std::string text_escp_zchn;
  std::string bezg_pnkt_name;
  LINE_FORM line_form;
  double line_dick_einh;
  LINE_DICK line_dick;
  FARB_ZUOR farb_zuor;
  std::vector<COL_TAB> rgb_tabelle;
  std::vector<COL_DEF> col_def_list;
  MSPF_FORM mspf_form;
  IGES_EBNE ebne_list[255];
  long maxm_ebne_anzl;

  AssignTables() { reset(); }
  // Back to the values at program start (ALLG_SYST_EPSL included).
  void reset();
};
extern AssignTables ZTI_TABELLEN;

// The legacy names, references into ZTI_TABELLEN.
extern double& MINM_RESO_WERT;
extern int& MAXM_KRBG_ITPO;
extern int& ABMA_RAHM;
extern int& WIMA_RAHM;
extern int& BOMA_RAHM;
extern int& RAMA_RAHM;
extern int& DUMA_RAHM;
extern int& TXTB_INDX;
extern int& TXTH_INDX;
extern int& TXTT_INDX;
extern int& TXTV_INDX;
extern int& TXTM_INDX;
extern int& TXTN_INDX;
extern int& TXTP_INDX;
extern int& TXTS_INDX;
extern double& HYPB_ITPO_FAKT;
extern double& PARB_ITPO_FAKT;
extern double& MAXM_SPLI_FAKT;
extern double& HOEH_DICK_FAKT;
extern double& SLSH_WINK;
extern std::string& TEXT_ESCP_ZCHN;
extern std::string& BEZG_PNKT_NAME;
extern LINE_FORM& LINE_FORM_STRC;
extern double& LINE_DICK_EINH;
extern LINE_DICK& LINE_DICK_STRC;
extern FARB_ZUOR& FARB_ZUOR_STRC;
extern std::vector<COL_TAB>& RGB_TABELLE;  // count: size(), capacity: capacity()
extern std::vector<COL_DEF>& COL_DEF_LIST;
extern MSPF_FORM& MSPF_FORM_STRC;
extern IGES_EBNE (&IGES_EBNE_LIST)[255];
extern long& MAXM_EBNE_ANZL;

// What the tables need of the entity table, the colour definitions and the
// DXF line-type table. Each owner fills its entry; an empty entry means
// that part of the program is not there, and the lookup answers as if the
// table held nothing.
struct DxfLinetypeRecord {
  long number = 0;
  std::string name;
  std::string description;
  float length = 0;
  std::vector<float> dashes;
};
struct ZtiHooks {
  // Colour definition of a row (type 314): red, green, blue in percent and
  // the Brannox colour number stored by the pointer resolution; 0 on success.
  int (*hole_color_defn)(long row, double rgb_percent[3], long* velm_numm) = nullptr;
  // Entity type of a row, 0 for a row that does not exist.
  int (*row_type)(long row) = nullptr;
  // Appends a row of type 314 form 0 owning a colour definition built from
  // the colour (percentages, name, number, IGES colour) and writes it;
  // the new row, or -1.
  long (*ezge_color_row)(const COL_TAB& colour, int rgb_percent[3], int iges_farb) = nullptr;
  // DXF line-type table: number of rows, number of a row, append a row.
  int (*dxf_ltype_count)() = nullptr;
  long (*dxf_ltype_number)(int index) = nullptr;
  int (*dxf_add_linetype)(const DxfLinetypeRecord& record) = nullptr;
  // Global section: maximum line width and number of line-weight gradations.
  void (*glob_line_width)(double* max_width, long* gradations) = nullptr;
};
extern ZtiHooks ZTI_HOOKS;

// Readers: 0, or -1 when the file cannot be opened.
int zti100_hole_zuor_glob_datn();                  // base dir + global.cfg; 150, 860
int zti100_lese_glob_datei(const std::string& path);
int zti200_hole_zuor_line_form();                  // _ZUOR + linestyle.cfg (IGES runs); 150
int zti200_lese_line_form(const std::string& path);
int zti201_hole_dxf_zuor_ltypes();                 // _ZUOR/dxf_linetypes.zuor (DXF, DWG); 150
int zti201_lese_dxf_ltypes(const std::string& path);
int zti300_hole_zuor_line_fakt();                  // computes LINE_DICK_EINH; 0
int zti500_hole_zuor_farb_numm();                  // _ZUOR + color.cfg (no kit); 150, 500
int zti500_lese_farb_numm(const std::string& path);
int zti510_hole_farb_def();                        // _ZUOR/farbtabelle.zuor; 370
int zti510_lese_farb_def(const std::string& path);
int zti600_hole_zuor_mspf_form();                  // _ZUOR + leader.cfg; 150, 710
int zti600_lese_mspf_form(const std::string& path);
int stt320_init_zuor();                            // 0, -1 line styles, -3 colours, -4 leaders

// Lookups.
int zti220_hole_iges_line_form(int velm_form);
int zti240_hole_velm_line_form(int iges_form);
long zti320_hole_iges_line_dick(double width);
double zti340_hole_velm_line_dick(long number);
int zti520_hole_iges_farb_numm(int velm_farb);
int zti521_hole_iges_farb_def(const COL_TAB& colour, int* iges_farb, long* def_row);
int zti540_hole_velm_farb_numm(int iges_farb, short* red, short* green, short* blue);
int zti620_hole_iges_mspf_form(int velm_form);
int zti640_hole_velm_mspf_form(int iges_form);
int zti720_hole_iges_ebne_numm(long level);
int zti721_init_iges_ebne_numm();
int zti314_init_global_coldef_list();
int zti315_free_global_coldef_list();
long zti316_next_free_global_coldef_index();
