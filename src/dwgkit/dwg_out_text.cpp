// The text builder of the drawing writer: one single-line text per string
// of a note, left on the base line, in the text style of the element's font.
// Texts stay in the program's Latin-1 (escapes "\U+xxxx" kept): the kit
// encodes them for the release it writes.
#include <cmath>
#include <memory>

#include "driver/stt_switches.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_kit_init.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "kit/database.h"

namespace DwgOut {

namespace {
// Width factor of a string: the global factor when set, the string's own
// for the tarquel dialect, else 0.66.
double widthFactorOf(const IGES_STRING& s) {
  if (IGES_WTXT_FAKT > 0.0) return IGES_WTXT_FAKT;
  if (IGES_SPEZ_ART == 4 && s.rahm_hoeh > 0.0 && s.char_brei > 0.0) {
    const double f = s.char_brei / s.rahm_hoeh;
    if (std::isfinite(f)) return f;
  }
  return 0.66;
}
}  // namespace

int createText(IGES_TEXT& rec) {
  kit::Database* db = database();
  if (!db) return -1;
  int result = 0;
  for (IGES_STRING& s : rec.strings) {
    auto e = std::make_unique<kit::Text>();
    kit::Text& t = *e;
    if (db->appendEntity(currentBlock(), std::move(e)).isNull()) {
      result = -1;
      continue;
    }
    dwgGraphAttr().SetAttributes(&rec.attr, *db, t, 1, 1);
    dwgGraphAttr().SetTextStyle(&rec.attr, t, *db);
    t.horizontalMode = 0;
    t.verticalMode = 0;
    t.height = s.rahm_hoeh;
    setLastTextHeight(s.rahm_hoeh);
    t.rotation = s.roti_wnkl;
    t.position = {s.base.x, s.base.y, 0.0};
    t.text = s.string;
    t.widthFactor = widthFactorOf(s);
  }
  return result;
}

}  // namespace DwgOut
