/*
 * Keeps the output type, release code and read/write flag as values shared by the whole process.
 * The accessors return references, so a write through one is seen by later calls such as
 * outputRelease() and outputText(). Kit start-up, an angle helper and the services object stand
 * beside them.
 */
#include "dwgkit/dwg_base.h"

#include <cmath>
#include <cstring>

#include "driver/globals.h"
#include "kit/kit.h"

namespace {
// Constant-initialised, so the driver may write them before any constructor
// of this file has run.
int g_output_type = 0;
int g_output_version = 23;
int g_mode_flag = 0;

constexpr const char* kModelerGeometry = "ModelerGeometry";
constexpr const char* kRecomputeDimBlock = "RecomputeDimBlock";
}  // namespace

// Sets the shared values, not state of this object: constructing another DwgBase replaces them for
// every user.
DwgBase::DwgBase(int type, int version) {
  g_output_type = type;
  g_output_version = version;
}

DwgBase::~DwgBase() = default;

int& DwgBase::outputType() { return g_output_type; }
int& DwgBase::outputVersion() { return g_output_version; }
int& DwgBase::modeFlag() { return g_mode_flag; }

kit::Release DwgBase::outputRelease() {
  // The fallback applies to the result only; g_output_version keeps the unknown code.
  const kit::Release r = kit::releaseFromCode(g_output_version);
  return r == kit::Release::Unknown ? kit::Release::R2000 : r;
}

std::string DwgBase::outputText() {
  return std::string(g_output_type == 0 ? "DWG " : "DXF ") + std::string(kit::releaseName(outputRelease()));
}

int DwgBase::startKit(const char* /*programPath*/) {
  kit::registerModule(kModelerGeometry);
  kit::registerModule(kRecomputeDimBlock);
  if (!kit::startUp()) return -1;
  kit::loadModule(kRecomputeDimBlock);
  return 0;
}

double DwgBase::atan2Eps(double y, double x) {
  // The sign of a tiny x is ignored: for y = 0 and x just below zero the result is 0, where
  // std::atan2 would give pi.
  if (std::fabs(x) < ALLG_SYST_EPSL) {
    if (std::fabs(y) < ALLG_SYST_EPSL) return 0.0;
    return y > 0.0 ? kHalfPi : -kHalfPi;
  }
  return std::atan2(y, x);
}

void DwgBase::readFailed() {}

void* MyServices::bitmapDevice() const {
  // The module would hand out the device; without it there is none.
  if (!kit::loadModule("WinBitmap.gs")) return nullptr;
  return nullptr;
}

std::unique_ptr<kit::Database> MyServices::readFile(const std::string& path, std::string* why) const {
  std::unique_ptr<kit::Database> db;
  kit::Status st = kit::readFile(path, db);
  if (!st) {
    if (why) *why = st.message;
    return nullptr;
  }
  return db;
}

std::unique_ptr<kit::Database> MyServices::createDatabase() const { return kit::createDatabase(true); }

MyServices& dwgServices() {
  static MyServices services;
  return services;
}

// For c = '\0' strrchr returns the terminator's position, not null.
const char* find_last_char(const char* text, char c) { return text ? std::strrchr(text, c) : nullptr; }
