// Start-up of the DWG/DXF kit for the kit directions.
#pragma once

namespace DwgIn {
// Starts the kit for reading; 0 when it is up.
int init(const char* programPath);
}  // namespace DwgIn

namespace DwgOut {
// Starts the kit for writing; 0 when it is up.
int init(const char* programPath);
}  // namespace DwgOut
