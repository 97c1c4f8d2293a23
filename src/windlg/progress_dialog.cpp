/*
 * Shows a percentage in a dialog that runs on its own thread. The first setValue starts that
 * thread, waits for the window and fills in the stored texts; later calls just push the number and
 * the bar position. The caller's side keeps its state under the base class's mutex and copies it
 * out before touching the window.
 */
#include "progress_dialog.h"

#include <commctrl.h>

#include "windlg/dialog_ids.h"
#include "windlg/dialog_logic.h"

namespace windlg {

ProgressDialog::ProgressDialog(HINSTANCE instance)
    : ThreadedDialog(instance, IDD_STATUSINFO, "ShowStatus initialized\n") {}

// Ends the dialog while this derived object is still whole.
ProgressDialog::~ProgressDialog() { end(); }

int ProgressDialog::lowerControl() const { return IDC_STATUS_LOWER; }
int ProgressDialog::upperControl() const { return IDC_STATUS_UPPER; }

unsigned ProgressDialog::value() const {
  std::lock_guard lock(mutex_);
  return value_;
}

HWND ProgressDialog::bar() const {
  std::lock_guard lock(mutex_);
  return bar_;
}

// The range, the unit and both texts; then the window is shown and raised.
void ProgressDialog::showTexts() {
  const HWND w = window();
  // Without a window shown_ stays 0, so the next setValue tries again.
  if (!w) return;
  const HWND b = GetDlgItem(w, IDC_STATUS_BAR);
  SendMessageA(b, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageA(b, PBM_SETSTEP, 1, 0);
  std::optional<std::string> lower, upper;
  {
    std::lock_guard lock(mutex_);
    bar_ = b;
    lower = lower_;
    upper = upper_;
    ++shown_;
  }
  SetDlgItemTextA(w, IDC_STATUS_PERCENT, "%");
  SetDlgItemTextA(w, IDC_STATUS_LOWER, shown(lower));
  SetDlgItemTextA(w, IDC_STATUS_UPPER, shown(upper));
  ShowWindow(w, SW_SHOW);
  SetForegroundWindow(w);
  UpdateWindow(w);
}

int ProgressDialog::setValue(int value) {
  if (!hasThread()) {
    if (!startThread()) {
      // Joins a thread that ran but made no window, so that hasThread() is false again and a later
      // call can retry.
      closeThread();
      MessageBoxA(nullptr, "Sorry, unable to create progress dialog", "Statusinfo", MB_OK | MB_ICONERROR);
      return 1;
    }
  }
  bool first;
  {
    std::lock_guard lock(mutex_);
    first = shown_ == 0;
  }
  if (first) showTexts();
  // Out-of-range values are clamped: 150 is kept and shown as 100, -5 as 0.
  const unsigned v = progress_value(value);
  HWND w, b;
  {
    std::lock_guard lock(mutex_);
    value_ = v;
    // Read after showTexts, which is what fills bar_ on the first call.
    b = bar_;
  }
  w = window();
  if (w) {
    SetDlgItemInt(w, IDC_STATUS_VALUE, v, FALSE);
    SendMessageA(b, PBM_SETPOS, v, 0);
    // Repaints at once, so the bar moves even while the caller is busy between values.
    RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  return 0;
}

void ProgressDialog::end() {
  // The thread is joined before the lock is taken, because the dialog thread needs the same mutex
  // to finish.
  closeThread();
  std::lock_guard lock(mutex_);
  bar_ = nullptr;
  shown_ = 0;
  value_ = 0;
  title_.reset();
  lower_.reset();
  upper_.reset();
}

}  // namespace windlg
