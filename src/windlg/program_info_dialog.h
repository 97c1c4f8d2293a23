// The program-information dialog ("Programinfo"), shown modally with the
// caller's information record.
#pragma once

#include <windows.h>

#include "windlg/dialog_info.h"

namespace windlg {

class ProgramInfoDialog {
 public:
  explicit ProgramInfoDialog(HINSTANCE instance = nullptr) : instance_(instance) {}

  void setInstance(HINSTANCE instance) { instance_ = instance; }
  // Shows the dialog until OK or Cancel; the dialog's result (-1 when it
  // could not be made).
  INT_PTR show(const DialogInfo& info, HWND owner = nullptr);

 private:
  static INT_PTR CALLBACK dialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

  HINSTANCE instance_;
  const DialogInfo* info_ = nullptr;
};

}  // namespace windlg
