// Start-up of the drawing kit for the kit directions: the reading side
// (DwgIn, -dwgin and -dxfin) and the writing side (DwgOut, -dwgout and
// -dxfout) set the read/write flag of DwgBase and start the kit.
#pragma once

namespace DwgIn {
// Reading mode and kit start; 0 when the kit is up. Without a program path
// the fatal message "DwgIn::init" and -1.
int init(const char* programPath);
}  // namespace DwgIn

namespace DwgOut {
// Writing mode and, with a program directory, kit start; then a new
// drawing with model space current and the kit builders as the output of
// the outbound walk. 0, else the kit start's result.
int init(const char* programDirectory);
// Height of the last text line written (3.5 until a text is written); the
// dimension styles take it.
double lastTextHeight();
void setLastTextHeight(double height);
}  // namespace DwgOut
