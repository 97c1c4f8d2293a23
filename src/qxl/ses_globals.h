// Run state of the QXL command writer: the element and length numbering,
// the reference point, the point, length and layer trees, the unit factor
// and the progress counters. One instance per process (SES_STATE); the
// mandated names refer into it.
#pragma once

#include <memory>
#include <string>

#include "igesmodel/layer_list.h"
#include "qxl/ses_baum.h"

struct SES_LAUF {
  std::string qxl_name;                    // glob_qxl_name
  long elem_id = 1;                        // next element number E<n>
  long len_id = 1;                         // next length variable L<n>
  std::unique_ptr<glob_origin_rec> origin;  // none until the session starts
  std::unique_ptr<pkt_baum> pkt;
  std::unique_ptr<len_baum> len;
  std::unique_ptr<z_baum> z;
  double unit_faktor = 1.0;  // 25.4 for input in inches
  long statements = 0;       // element statements since the last progress line
  long active_layer = 0;     // level whose layer was made active last
  int last_prozent = -1;     // last progress percentage written
  bool write_failed = false;  // the QXL file could not be written completely
};

extern SES_LAUF SES_STATE;

inline std::string& glob_qxl_name = SES_STATE.qxl_name;
inline long& glob_elem_id = SES_STATE.elem_id;
inline long& glob_len_id = SES_STATE.len_id;
inline std::unique_ptr<glob_origin_rec>& glob_origin = SES_STATE.origin;
inline std::unique_ptr<pkt_baum>& glob_pkt = SES_STATE.pkt;
inline std::unique_ptr<len_baum>& glob_len_baum = SES_STATE.len;
inline std::unique_ptr<z_baum>& glob_z_baum = SES_STATE.z;
inline double& glob_unit_faktor = SES_STATE.unit_faktor;
inline long& qxl_statement_written = SES_STATE.statements;
inline long& glob_active_layer = SES_STATE.active_layer;
inline int& last_prozent = SES_STATE.last_prozent;

// The named layers met by the drawing kit's reader (kit input only).
extern LAYER_LIST glob_layer_list;

// Classic target version (IGES_BRX_VERSION 1).
bool ses_classic();

// Creates the writer's trees and sets its start values.
void dosinit_globals_ses_allg();
// Frees those trees and closes the QXL file when it is still open.
void dosfree_globals_ses_allg();
