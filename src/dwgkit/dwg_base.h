// The file-level state of the kit adapter (output file type, release code,
// reading or writing), the start of the drawing kit and the small services
// the reader and writer share. DwgBase keeps its state in static members:
// the driver's command line and configuration write the output type and
// release into it, the reader's and writer's start-up set the read/write
// flag before the DWG parameter file is read.
#pragma once

#include <memory>
#include <string>

#include "kit/release.h"

namespace kit {
class Database;
}

class DwgBase {
 public:
  static constexpr double kHalfPi = 1.57079632679489661923;
  static constexpr double kTwoPi = 6.28318530717958647692;
  static constexpr double kRadToDeg = 57.2957795130823208768;

  // Stores the output file type (0 DWG, 1 DXF) and the kit's release code.
  DwgBase(int type, int version);
  virtual ~DwgBase();
  DwgBase(const DwgBase&) = delete;
  DwgBase& operator=(const DwgBase&) = delete;

  // Output file type: 0 DWG, 1 DXF.
  static int& outputType();
  // Release code of the file to write (23: release 2000).
  static int& outputVersion();
  // 1 while reading a drawing, 0 while writing one.
  static int& modeFlag();
  // The release the writer saves: that of the release code, 2000 for a code
  // that names no release.
  static kit::Release outputRelease();
  // The file type and release written, as the messages name them ("DWG 2000").
  static std::string outputText();

  // Registers the two linked modules ("ModelerGeometry", "RecomputeDimBlock"),
  // starts the kit with the services object and loads "RecomputeDimBlock".
  // 0 when the kit is up, -1 when it refused to start.
  static int startKit(const char* programPath);
  // Angle of the vector (x, y); a vector with |x| below ALLG_SYST_EPSL is
  // 0 (also |y| below it), pi/2 upwards and -pi/2 downwards.
  static double atan2Eps(double y, double x);
  // Called by the reader when the kit could not load the input drawing.
  static void readFailed();
};

// The program's services for the kit: reading drawings and creating new
// ones. No bitmap graphics device exists in this build.
class MyServices {
 public:
  // The bitmap device of the module "WinBitmap.gs"; none when the module is
  // not there (always, here).
  void* bitmapDevice() const;
  // Reads a drawing; null when the kit cannot load it (the reason in *why).
  std::unique_ptr<kit::Database> readFile(const std::string& path, std::string* why = nullptr) const;
  // A new drawing with the standard contents and metric measurement.
  std::unique_ptr<kit::Database> createDatabase() const;
};

// The one services object of the process.
MyServices& dwgServices();

// The last occurrence of c in the text, or null (also for a null text).
const char* find_last_char(const char* text, char c);
