// System utilities: joining part files, file sizes, the nearest colour of a
// colour table, in-place case conversion and bounded string copies, the
// comment-aware line reader of every table reader, date and time texts, and a
// 3x3 plane transformation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "igesmodel/col_tab.h"


// --- files ---------------------------------------------------------------
// Joins the parts (a list ending with a null entry) line by line into the
// output file, deleting each part that was copied (or was empty). -1 when the
// output cannot be opened; -2 when a part could not be read or the output
// not written (every part is deleted, and the output is taken back: a file
// it replaces stays as it was, one this run created is removed); else the
// number of parts that could not be opened.
int scl200_FIL_con_cat_fil(const char* const* parts, const char* output);
// Size of a file in bytes; -1 when its status cannot be read, -2 for a directory.
long scl250_FIL_get_fil_siz(const char* name);
// The status of a name: 0 a file (size in *size), -1 no status, -2 a directory.
int scl260_FIL_tst_dir_acc(const char* name, long* size);

// --- colours ---------------------------------------------------------------
// Index of the exact or nearest entry (smallest sum of absolute differences,
// the earlier entry on a tie, only sums below 9999); -1 for an empty table.
int scl314_search_nearest_color(COL_TAB colour, int count, const COL_TAB* table);

// --- strings ---------------------------------------------------------------
void scl410_STR_upp_to_low(char* text);
void scl420_STR_low_to_upp(char* text);
void scl410_STR_upp_to_low(std::string& text);
void scl420_STR_low_to_upp(std::string& text);
const char* scl425_STR_str_in_str(const char* text, const char* pattern);
int scl430_STR_ini_lin(char* buffer, int n, char fill, char end);
int scl440_STR_str_cat_cnt(char* dest, const char* src, int n);
int scl450_STR_str_cpy_cnt(char* dest, const char* src, int n);
int scl460_STR_get_max_text(const char* text, char c, int n);
int scl470_STR_get_sub_str(const char* src, int start, int end, char* dest);
int scl480_STR_get_env(const char* variable, std::string& dest);
// Base name: after the last "/" or backslash, cut before its last ".".
void scl490_STR_get_pth_nam(const char* path, std::string& dest);
const char* scl120_OUT_bin_out(int byte);

// --- line reader -----------------------------------------------------------
// One logical line: line end cut, "/*" ... "*/" comments removed (also across
// lines), empty and comment-only lines skipped. Returns the buffer, or null at
// the end of the stream (what was collected stays in the buffer).
char* scl510_read_line(std::FILE* fp, char* buffer, int size);
// The same into a std::string; size bounds the line as the buffer size does.
bool scl510_read_line(std::FILE* fp, std::string& line, int size);

// --- time ------------------------------------------------------------------
// Current date text of the given form (0 null; 1 dd.mm.yy; 2 dd.mm.yyyy
// hh:mm:ss; 4 yyyymmdd.hhmmss; 5 dd.mm.yyyy; other yymmdd.hhmmss), the
// calendar seconds in *seconds (when given) and 0.0 in *fraction. The text is
// a static buffer that the next call overwrites.
const char* scl800_SYS_get_tim_dat(int form, std::int32_t* seconds, double* fraction);
// The same for a given calendar time.
std::string scl805_SYS_form_tim_dat(int form, std::time_t t);
// Replaces the clock of scl800 (null restores the system clock).
using SclClock = std::time_t (*)();
void scl801_set_clock(SclClock clock);
std::time_t scl802_get_time();

// --- plane transformation --------------------------------------------------
struct Matrix3 {
  double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

  void clear();
  void translation(double tx, double ty);
  void rotation(double angle);
  void multiply(const Matrix3& other);
  void set(int row, int col, double value);
};
