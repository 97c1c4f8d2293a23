// Records of the IGES Global and Terminate sections and their run-wide
// instances IGES_GLOB_STRC and IGES_TERM_STRC.
#pragma once

#include <cstdint>
#include <string>

#include "igesmodel/igs_strc_attr.h"

// Version record of the export file (header record "fileversion").
struct EXPO_VERS {
  std::int32_t numm = 0;
  std::string text;
  std::string system;
  void init() { *this = EXPO_VERS{}; }
  void reset() { init(); }
};

// Values of the Global section of the IGES file read or written; the
// comments give the Global parameter numbers.
class IGES_GLOB {
 public:
  char parm_delim = 0;                // 1
  char rec_delim = 0;                 // 2
  std::string send_prod_id;           // 3
  std::string file_name;              // 4
  std::string native_sys_id;          // 5
  std::string prep_version;           // 6
  std::int32_t int_bits = 0;          // 7
  std::int32_t single_magn = 0;       // 8
  std::int32_t single_sign = 0;       // 9
  std::int32_t double_magn = 0;       // 10
  std::int32_t double_sign = 0;       // 11
  std::string recv_prod_id;           // 12
  double model_scale = 1.0;           // 13
  std::int32_t unit_flag = 0;         // 14
  std::string unit_name;              // 15
  std::int32_t line_grad = 0;         // 16
  float max_line_width = 0.0F;        // 17
  std::string date_time;              // 18
  double min_resolution = 0.0;        // 19
  double max_coord = 0.0;             // 20
  // Drawing extent from the export file (DXF $LIMMAX, $LIMMIN).
  double ext_max_x = 0.0, ext_max_y = 0.0, ext_min_x = 0.0, ext_min_y = 0.0;
  std::string author;                 // 21
  std::string organisation;           // 22
  std::int32_t version = 0;           // 23
  std::int32_t draft_standard = 0;    // 24
  ATTR_LIST attr_list;                // attributes outside blocks
  EXPO_VERS expo_version;

  IGES_GLOB() { init(); }
  // Leaves the attribute list and the export-file version alone.
  void init();
  void reset() { init(); }
};

// The four section counts of the Terminate line: Start, Global, Directory,
// Parameter.
struct IGES_TERM {
  std::int32_t start = 0, global = 0, directory = 0, parameter = 0;
  void init() { *this = IGES_TERM{}; }
  void reset() { init(); }
};

extern IGES_GLOB IGES_GLOB_STRC;
extern IGES_TERM IGES_TERM_STRC;
