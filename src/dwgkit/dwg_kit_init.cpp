/*
 * Sets the DwgBase mode flag, 1 for reading and 0 for writing, before the kit starts, and keeps
 * the last text height for the writing side. Without a path, reading fails while writing skips the
 * kit start and still opens a new drawing.
 */
#include "dwgkit/dwg_kit_init.h"

#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_msg.h"
#include "dwgkit/dwg_out.h"

namespace DwgIn {

int init(const char* programPath) {
  DwgBase::modeFlag() = 1;
  if (!programPath) {
    dwgMsg("DwgIn::init", "Installation pathname missing. Can not continue!");
    dwgMsgFlush(kMsgFatal, kNumKitStart);
    return -1;
  }
  return DwgBase::startKit(programPath);
}

}  // namespace DwgIn

namespace DwgOut {
namespace {
double g_last_text_height = 3.5;
}

int init(const char* programDirectory) {
  DwgBase::modeFlag() = 0;
  // Set again so that a repeated start does not inherit the previous drawing's height.
  g_last_text_height = 3.5;
  if (programDirectory) {
    int r = DwgBase::startKit(programDirectory);
    if (r != 0) return r;
  }
  newDrawing();
  return 0;
}

double lastTextHeight() { return g_last_text_height; }
void setLastTextHeight(double height) { g_last_text_height = height; }

}  // namespace DwgOut
