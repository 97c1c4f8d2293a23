/*
 * Displays the time elapsed since a start, driven by three threads: the caller, the dialog's
 * message loop and a ticker. The first run() starts the dialog, fills it and then launches the
 * ticker; later calls refresh the text and step the bar themselves. The ticker polls the clock and
 * updates the window when the second changes. Shared state is copied under the mutex and sent to
 * the window after unlocking. end() stops the ticker before it closes the dialog.
 */
#include "running_time_dialog.h"

#include <commctrl.h>

#include <chrono>

#include "windlg/dialog_ids.h"
#include "windlg/dialog_logic.h"

namespace windlg {

namespace {
std::time_t system_clock_now() { return std::time(nullptr); }
}  // namespace

RunningTimeDialog::RunningTimeDialog(HINSTANCE instance)
    : ThreadedDialog(instance, IDD_TIMEINFO, "ShowRunningTime initialized\n"), clock_(system_clock_now) {
  start_ = clock_();
}

RunningTimeDialog::~RunningTimeDialog() { end(); }

int RunningTimeDialog::lowerControl() const { return IDC_TIME_LOWER; }
int RunningTimeDialog::upperControl() const { return IDC_TIME_UPPER; }

// Takes no lock itself: run() and the ticker call it with mutex_ held, and the mutex is not
// recursive. A custom clock must therefore not call back into this dialog's locking methods.
std::time_t RunningTimeDialog::now() const { return clock_(); }

void RunningTimeDialog::setStart(std::time_t start) {
  std::lock_guard lock(mutex_);
  start_ = start;
}

void RunningTimeDialog::setClock(Clock clock) {
  std::lock_guard lock(mutex_);
  // An empty clock selects the system time, so clock_ can be called without a test.
  clock_ = clock ? std::move(clock) : Clock(system_clock_now);
}

void RunningTimeDialog::setBar(int maximum, int step) {
  HWND b;
  {
    std::lock_guard lock(mutex_);
    bar_max_ = maximum;
    bar_step_ = step;
    b = bar_;
  }
  // Before the window exists the values are just stored; showTexts applies them later.
  if (b) {
    SendMessageA(b, PBM_SETRANGE32, 0, maximum);
    SendMessageA(b, PBM_SETSTEP, step, 0);
  }
}

std::string RunningTimeDialog::elapsedText() const {
  std::lock_guard lock(mutex_);
  return elapsed_;
}

void RunningTimeDialog::showTexts() {
  const HWND w = window();
  if (!w) return;
  const HWND b = GetDlgItem(w, IDC_TIME_BAR);
  std::optional<std::string> lower, upper;
  std::string elapsed;
  int maximum, step;
  {
    std::lock_guard lock(mutex_);
    bar_ = b;
    maximum = bar_max_;
    step = bar_step_;
    lower = lower_;
    upper = upper_;
    elapsed = elapsed_;
    ++shown_;
  }
  SendMessageA(b, PBM_SETRANGE32, 0, maximum);
  SendMessageA(b, PBM_SETSTEP, step, 0);
  SetDlgItemTextA(w, IDC_TIME_LOWER, shown(lower));
  SetDlgItemTextA(w, IDC_TIME_UPPER, shown(upper));
  SetDlgItemTextA(w, IDC_TIME_ELAPSED, elapsed.c_str());
  ShowWindow(w, SW_SHOW);
  SetForegroundWindow(w);
  UpdateWindow(w);
}

int RunningTimeDialog::run() {
  std::string elapsed;
  {
    std::lock_guard lock(mutex_);
    // 3725 seconds give h = 1, m = 62 - 60 = 2 and s = 5, shown as "1:02:05".
    elapsed_ = elapsed_text(start_, now());
    elapsed = elapsed_;
  }
  if (!hasThread()) {
    if (!startThread()) {
      closeThread();
      MessageBoxA(nullptr, "Sorry, unable to create Timedialog", "Timeinfo", MB_OK | MB_ICONERROR);
      return 1;
    }
    // Runs before the ticker starts, so that bar_ is set when the ticker first copies it.
    showTexts();
    try {
      std::lock_guard lock(mutex_);
      stop_ = false;
      // The new thread blocks on mutex_ until this scope releases it, so it cannot see a
      // half-assigned ticker_ or an old stop_.
      ticker_ = std::thread(&RunningTimeDialog::tickerMain, this);
    } catch (const std::system_error&) {
      // Without a ticker the time still moves on every call.
    }
    return 0;
  }
  bool first;
  {
    std::lock_guard lock(mutex_);
    first = shown_ == 0;
  }
  if (first) showTexts();
  const HWND w = window();
  if (w) {
    SetDlgItemTextA(w, IDC_TIME_ELAPSED, elapsed.c_str());
    SendMessageA(GetDlgItem(w, IDC_TIME_BAR), PBM_STEPIT, 0, 0);
  }
  return 0;
}

void RunningTimeDialog::tickerMain() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const std::time_t t = now();
    if (t == last_display_) {
      // Half a second is short enough to notice a new second promptly, and stopTicker's notify
      // cuts the wait short. The loop then rechecks stop_ and the clock.
      wake_.wait_for(lock, std::chrono::milliseconds(500));
      continue;
    }
    elapsed_ = elapsed_text(start_, t);
    last_display_ = t;
    const std::string text = elapsed_;
    const char* unit = elapsed_unit(start_, t);
    const HWND b = bar_;
    // Unlocked before sending, because the sends wait for the dialog thread. The copies above stay
    // valid if run() changes elapsed_ meanwhile.
    lock.unlock();
    const HWND w = window();
    if (w) {
      SetDlgItemTextA(w, IDC_TIME_ELAPSED, text.c_str());
      if (unit) SetDlgItemTextA(w, IDC_TIME_UNIT, unit);
      SendMessageA(b, PBM_STEPIT, 0, 0);
      SetForegroundWindow(w);
      RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    lock.lock();
  }
}

void RunningTimeDialog::stopTicker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined without holding mutex_, which the ticker must retake to see stop_.
  if (ticker_.joinable()) ticker_.join();
}

void RunningTimeDialog::end() {
  stopTicker();
  closeThread();
  std::lock_guard lock(mutex_);
  stop_ = false;
  // No ordinary clock value equals -1, so the next ticker draws at once instead of waiting for the
  // second to change.
  last_display_ = -1;
  elapsed_.clear();
  bar_max_ = 60;
  bar_step_ = 1;
  bar_ = nullptr;
  shown_ = 0;
  title_.reset();
  lower_.reset();
  upper_.reset();
}

}  // namespace windlg
