// The export-file reader: the header records (file version, ellipse
// version, extents and levels, reference point), the record scanner that
// hands every record's position and IGES entity type to the entity table,
// the parameter primitives every fetcher reads with, the dependents of a
// complex record and the small getters of the driver.
//
// A record begins with a line "@keyword id"; its parameters follow, each
// introduced by "#". The record position of a record is the file length
// minus the offset of the character after its "@": never 0 for a record,
// it is both the row's element number and the key that leads back to the
// record.
//
// Results: 0 success, -1 end of the record or failure, -99 no further
// record / file not opened. Messages: 1000 a record ends early or a value
// cannot be read, 1010 an unknown z value, 1020 no z values, 7201 no
// readable header, 7202 the file cannot be read, 7204 a value cut.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "igesmodel/col_tab.h"
#include "igesmodel/geom.h"
#include "igesmodel/igs_strc_base.h"
#include "outbound/hse_strom.h"
#include "outbound/hse_z_array.h"

// Reader state of one run.
struct HSE_LAUF {
  HSE_STROM inp_all;
  std::string inp_name;
  long glob_idat_datl = 0;   // file length, 0 until the header is read
  int glob_idat_vers = 0;    // file version
  std::string glob_idat_vers_text, glob_idat_syst;
  long glob_elli_vers = 0;   // ellipse record version
  VEKTOR ref_world;          // reference point
  std::unique_ptr<z_array> z_liste;
  int abhg_zustand = 0;      // state of the dependents iteration
  // The subfigure definitions of the table by symbol name, in row order,
  // for the references that name them: built once per table.
  std::unordered_map<std::string, std::vector<int>> definitionen;
  unsigned definitionen_stand = 0;
  int definitionen_zeilen = -1;
  const std::vector<int>* abhg_definitionen = nullptr;  // of the reference being iterated
  std::size_t abhg_cursor = 0;

  void reset();
};
extern HSE_LAUF HSE_STATE;

inline HSE_STROM& inp_all = HSE_STATE.inp_all;
inline std::string& inp_name = HSE_STATE.inp_name;
inline long& glob_idat_datl = HSE_STATE.glob_idat_datl;
inline int& glob_idat_vers = HSE_STATE.glob_idat_vers;
inline long& glob_elli_vers = HSE_STATE.glob_elli_vers;
inline z_array* pglob_z_array() { return HSE_STATE.z_liste.get(); }

// Length limits of values; a longer value is cut (warning 7204).
inline constexpr std::size_t HSE_WORT_MAX = 4095;
inline constexpr std::size_t HSE_ZEILE_MAX = 4095;
inline constexpr std::size_t HSE_KEYW_MAX = 31;
inline constexpr std::size_t HSE_ID_MAX = 127;
inline constexpr std::size_t HSE_SYMB_MAX = 130;
inline constexpr std::size_t HSE_FARB_NAME_MAX = 259;
inline constexpr std::size_t HSE_FARB_ZEILE_MAX = 79;
// Cuts a value to the limit; warning 7204 (module) when it was longer.
void hse010_kappe(std::string& text, std::size_t max, const char* modul);

// Module start and end: reader state reset; state and index freed.
void dosinit_globals_hse_allg();
void dosfree_globals_hse_allg();

// Header: 0; -99 the file cannot be read (7202); -1 no "general" record or
// a header that cannot be read (7201, and 1000 for a record that ends
// early). The stream stands at the start of the file afterwards.
int hse100_init_hole_velm_elem();
VEKTOR hse101_hole_ref_world();
// Next record: 0 with its position and entity type (0: a keyword that makes
// no row); "userdef" and "userref" count their symbol name into the symbol
// data. -99 when no record follows.
int hse110_hole_next_velm_elem(int* posi, int* type, VELM_SYMB_DATN* symb);
// IGES entity type of a record keyword, 0 when unknown.
int hse111_keyword_type(const std::string& keyword);

// Dependents of a complex record: 0 with the dependent's record position;
// 1 no further one; -2 a record kind without dependents.
int hse120_init_abhg_elem();
int hse131_hole_next_abhg_elem(int row, int posi, int* member);
int hse211_pruef_elem_id(const char* keyword, int id);

// Parameter primitives, all from the current position.
// The next "#": 0; -1 at "@" (consumed) or at the end of the file.
int hse150_get_parc();
// Puts the stream back on the "@" that ended the last scan.
void hse150_zurueck_auf_satz();
int hse135_get_elem_id(long* posi);
int hse151_read_line_param(std::string& text);
int hse151_read_param(std::string& word);
int hse151_read_int_param(int* value);
int hse151_read_long_param(long* value);
int hse151_read_double_param(double* value);
int hse151_read_point_param(PUNKT* point);
int hse152_read_color_number(int* number, std::string* name);
int hse152_read_color(COL_TAB* colour);
int hse153_read_color_param(COL_TAB* colour);
int hse154_read_line(std::string& text, long length);
// Reads length - 1 characters of a text that may span lines; 1 while the
// stream is good, 0 after a failed read.
int hse155_getline(std::string& text, long length);
// Sub-elements: the next keyword (the stream put back before it); 0 / -1.
int hse140_read_next_velm_sub_type(long* posi, std::string& word);
int hse145_ignore_next_velm_sub_type();

// Finds the next record line: true with the stream after its "@".
bool hse160_naechster_satz();
// Seeks to a record and reads its keyword and id, skipping the rest of the
// record line; false when the position leads to no record.
bool hse161_satz_anfang(long posi, std::string& keyword, std::string& id);
// The rest of a record line after its "@": keyword and id; false for a
// line without keyword.
bool hse162_lies_satz_zeile(std::string& keyword, std::string& id);

// Getters of the driver.
std::string hse800_hole_zchn_name(const std::string& name);
int hse805_hole_bild_elem();
int hse810_hole_extr_datn(double* extents);
float hse820_hole_ftol_wert();
