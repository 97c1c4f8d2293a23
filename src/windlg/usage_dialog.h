// The usage dialog ("Usage"): the program name and a list of text lines,
// shown modally.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "windlg/dialog_info.h"

namespace windlg {

class UsageDialog {
 public:
  explicit UsageDialog(HINSTANCE instance = nullptr) : instance_(instance) {}

  void setInstance(HINSTANCE instance) { instance_ = instance; }
  // Window title; none keeps the resource caption.
  void setTitle(const char* title);
  // Program name; none shows a blank and sets no tab stops.
  void setProgramName(const char* name);
  void addLine(const char* line);
  const DialogInfo& info() const { return info_; }

  // Shows the dialog until OK or Cancel; the dialog's result (-1 when it
  // could not be made).
  INT_PTR show(HWND owner = nullptr);

 private:
  static INT_PTR CALLBACK dialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

  HINSTANCE instance_;
  DialogInfo info_;  // title, program name and the lines
};

}  // namespace windlg
