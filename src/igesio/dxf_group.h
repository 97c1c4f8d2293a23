// DXF release 12 lexical layer: one group (code line and value line) at a
// time from the exchange file, and the group buffer that collects the groups
// of one entity or table row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "igesmodel/geom.h"

// Size of every value buffer: a line is read up to DXF_WERT_GROESSE - 1
// characters; a longer line is read whole and its value cut.
inline constexpr int DXF_WERT_GROESSE = 255;

// Lines read from the file so far (each group adds 2).
extern long DXF_LINE;

// The slots of one entity's groups; the last group of a code wins.
class DXF_PARAMETER {
 public:
  char text[9][256];        // groups 1 .. 9
  VEKTOR pnkt[9];           // 10-18 / 20-28 / 30-38
  double dicke;             // 39
  double real4x[9];         // 40 .. 48
  double real14x[9];        // 140 .. 148
  std::int32_t dash_anzl;   // every 49 appends
  std::int32_t dash_gro;
  std::vector<double> dash;
  double wnkl[9];           // 50 .. 58, degrees as read
  std::int32_t farbe;       // 62, absolute value
  std::int32_t flag66, flag67, flag68, flag69;
  std::int32_t int7x[9];    // 70 .. 78
  std::int32_t int17x[9];   // 170 .. 178
  VEKTOR extrusion;         // 210 / 220 / 230
  char xd_appl[32];         // 1001
  char xd_ctrl[5];          // 1002
  char xd_layer[256];       // 1003
  char xd_binr[128];        // 1004
  char xd_hndl[256];        // 1005
  double xd_real[12];       // 1010, 1011, 1012, 1020, ... 1042 (in code order)
  std::int32_t xd_int;      // 1070 and 1071
  long xd_long;             // 1072

  DXF_PARAMETER();
  void init();
  // Clears every slot except the extended-data numbers; a non-zero alloc
  // installs a fresh dash array of 10.
  void reset(int alloc);
  void realloc();
  void release();
};

extern DXF_PARAMETER DXF_PARAMETER_STRC;

// Reads one group: 0, or -1 at the end of the file (DXF_LINE unchanged).
// The code line goes through atoi; the value loses its line end ("\r\n" or
// "\n") and nothing else. A line longer than size - 1 characters is read to
// its end; the value keeps its first size - 1 characters.
int scl520_read_dxf_group(std::FILE* fp, int* code, char* value, int size);
// Forgets what the reader knows of the file and its position (a new file,
// or the file about to be moved by a seek): the reader reads the file in
// blocks ahead of the groups it hands out, so nothing else may read or
// move the file between two groups without calling this.
void dxf_reset_lookahead(std::FILE* fp);
// Byte position of the next group in the file, and the same forgetting
// for a file that its caller moves back to such a position.
long dxf_position();
void dxf_reset_lookahead(std::FILE* fp, long position);

// Stores one group into DXF_PARAMETER_STRC; codes without a slot are ignored.
void hvd500_add_dxf_parameter(int code, const char* value);
// Reads the groups of one entity into the cleared buffer until a group with
// code 0 or a code above 1005: 0 with that group in code and value, -1 at
// the end of the file. The start line is DXF_LINE before the groups.
int hvd502_read_dxf_entity(std::FILE* fp, long* start_line, int* code, char* value, int size);

// Number conversions of the reader: atoi, atol and atof, fast.
int dxf_atoi(const char* s);
long dxf_atol(const char* s);
// The integer of a group value of the target's range; warning 7361 and the
// fallback when the value holds none (an empty value gives the fallback
// silently). dxf_atoi and dxf_atol are this with 0.
template <class Int>
Int dxf_zahl(const char* s, Int fallback);
double dxf_atof(const char* s);
