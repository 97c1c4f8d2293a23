/*
 * Defines the run-wide section records and puts the Global values back to neutral: numbers to
 * zero, strings to empty, and the model scale to 1.0, which changes nothing as a factor.
 */
#include "igesmodel/igs_strc_glob.h"

IGES_GLOB IGES_GLOB_STRC;
IGES_TERM IGES_TERM_STRC;

void IGES_GLOB::init() {
  parm_delim = rec_delim = 0;
  send_prod_id.clear();
  file_name.clear();
  native_sys_id.clear();
  prep_version.clear();
  int_bits = single_magn = single_sign = double_magn = double_sign = 0;
  recv_prod_id.clear();
  model_scale = 1.0;
  unit_flag = 0;
  unit_name.clear();
  line_grad = 0;
  max_line_width = 0.0F;
  date_time.clear();
  min_resolution = max_coord = 0.0;
  ext_max_x = ext_max_y = ext_min_x = ext_min_y = 0.0;
  author.clear();
  organisation.clear();
  version = draft_standard = 0;
}
