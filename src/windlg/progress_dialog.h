// The progress dialog ("Statusinfo"): a bar from 0 to 100, the value as a
// number with "%", a text below and a text above the bar.
#pragma once

#include "windlg/threaded_dialog.h"

namespace windlg {

class ProgressDialog : public ThreadedDialog {
 public:
  explicit ProgressDialog(HINSTANCE instance = nullptr);
  ~ProgressDialog() override;

  // Shows `value` (0 to 100); the first value makes the dialog. 0, or 1 when
  // the dialog could not be made (after a message box saying so).
  int setValue(int value);
  // Ends the dialog; the object returns to its initial state.
  void end();

  unsigned value() const;
  HWND bar() const;

 protected:
  int lowerControl() const override;
  int upperControl() const override;

 private:
  void showTexts();

  HWND bar_ = nullptr;      // guarded by mutex_
  int shown_ = 0;           // guarded by mutex_
  unsigned value_ = 0;      // guarded by mutex_
};

}  // namespace windlg
