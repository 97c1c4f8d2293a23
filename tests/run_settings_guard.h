// The settings of a run that live outside the run context: the switches of
// the configuration file and the assignment tables with their hooks. A run
// sets them while it reads its configuration; a test that reads a
// configuration or sets them by hand holds a RunSettingsGuard, which puts
// them back as they were when the test ends, so that the tests after it in
// the same process see the values they would see on their own.
#pragma once

#include <array>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/zti_assign.h"

class RunSettingsGuard {
 public:
  RunSettingsGuard() : tables_(ZTI_TABELLEN), hooks_(ZTI_HOOKS), epsl_(ALLG_SYST_EPSL), view_num_(IGES_VIEW_NUM),
                       wtxt_(IGES_WTXT_FAKT) {
    const auto slots = int_slots();
    for (std::size_t i = 0; i < slots.size(); ++i) ints_[i] = *slots[i];
  }
  ~RunSettingsGuard() {
    ZTI_TABELLEN = tables_;
    ZTI_HOOKS = hooks_;
    ALLG_SYST_EPSL = epsl_;
    IGES_VIEW_NUM = view_num_;
    IGES_WTXT_FAKT = wtxt_;
    const auto slots = int_slots();
    for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = ints_[i];
  }
  RunSettingsGuard(const RunSettingsGuard&) = delete;
  RunSettingsGuard& operator=(const RunSettingsGuard&) = delete;

 private:
  static std::array<int*, 30> int_slots() {
    return {
      &IGES_SPLI_ART,  &IGES_MASS_ART,  &IGES_MSPF_ART,  &IGES_GRAF_ART,  &IGES_UBIS_ART,   &IGES_TEXT_ART,
      &IGES_VIEW_ART,  &IGES_TIME_PROT, &IGES_TIME_CAD,  &IGES_NAME_PROT, &IGES_GINF_PROT,  &IGES_DATP_PROT,
      &IGES_STAT_PROT, &IGES_BLAN_ART,  &IGES_UNIT_ART,  &IGES_GRUP_ART,  &IGES_SIST_ART,   &IGES_INBI_ART,
      &IGES_LAYR_ART,  &IGES_SPEZ_ART,  &IGES_WORLD_ART, &IGES_POINT_ART, &IGES_KRBG_ART,   &IGES_ELLI_ART,
      &IGES_BRX_VERSION, &IGES_MESS_ART, &IGES_TEST_ART, &SYST_MODE,     &TOOLKIT_MODE,    &EDX_OUTPUT_MODE};
  }
  AssignTables tables_;
  ZtiHooks hooks_;
  double epsl_;
  long view_num_;
  double wtxt_;
  std::array<int, 30> ints_{};
};
