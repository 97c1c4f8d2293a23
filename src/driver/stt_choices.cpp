/*
 * Turns the choices remembered in RUN_CHOICES into messages. An unknown language is reported in
 * any mode, the rest only for an outbound toolkit run.
 */
#include "driver/stt_choices.h"

#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "dwgkit/dwg_base.h"

namespace {

constexpr int kBoth = 2;  // console and protocol file

void report(int number, const std::string& text, bool note = false) {
  // The text travels in a shared structure and is cleared afterwards, so that it does not stick to
  // a later message.
  FEHL_MELD_STRC.text = text;
  if (note)
    mfa120_meld_meld("stt000", number, kBoth);
  else
    mfa110_meld_warn("stt000", number, kBoth);
  FEHL_MELD_STRC.clear();
}

}  // namespace

void stt_report_choices() {
  const RunChoices& c = RUN_CHOICES;
  if (!c.unknown_language.empty()) report(1130, c.unknown_language);
  if (!TOOLKIT_MODE || !(SYST_MODE & MODE_OUTBOUND)) return;
  // The command line first, then the configuration lines that come after it.
  bool other = false;
  if (!c.acad_rejected.empty()) report(1131, c.acad_rejected), other = true;
  if (!c.config_replaced.empty()) report(1132, c.config_replaced), other = true;
  if (!c.config_rejected.empty()) report(1133, c.config_rejected), other = true;
  if (other) report(1134, DwgBase::outputText(), true);
}
