// Fuzz harness: a drawing read by the kit from memory (ASCII or binary DXF,
// or DWG) as the reader's conversion has it read, then converted into the
// entity table as -dxfin and -dwgin do: counting pass, converting pass
// (blocks expanded, viewports, polylines cut, model space released as it
// is converted), layer rows and the drawing list.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "driver/globals.h"
#include "driver/qim_msg.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_in.h"
#include "fuzz_entry.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/ldv_table.h"
#include "kit/kit.h"
#include "qxl/ses_globals.h"

namespace {

void quiet(int, const char*) {}

void init() {
  kit::startUp();
  qimMsgSetSink(quiet);
}

int one(const std::uint8_t* data, std::size_t size) {
  IGES_MESS_ART = -1;  // no console output per numbered message
  std::unique_ptr<kit::Database> db;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  if (!kit::readData(in, db, DwgIn::conversionScope()) || !db) return 0;
  ldv060_vorb_ldst_vars();
  DwgIn::ConvertDrawing(std::move(db), "fuzz");
  ldv135_free_lokl_datn_strc();
  pov001_listen_frei();
  glob_layer_list.reset();
  dwgGraphAttr().restoreDefaults();
  return 0;
}

}  // namespace

TRELVIN_FUZZ_HARNESS("dwg_in_read", init, one)
