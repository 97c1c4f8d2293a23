// The running-time dialog ("Timeinfo"): the time since a start, refreshed
// every second by a ticker thread, with its unit and a bar that steps once
// per second and wraps at its maximum.
#pragma once

#include <condition_variable>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "windlg/threaded_dialog.h"

namespace windlg {

class RunningTimeDialog : public ThreadedDialog {
 public:
  using Clock = std::function<std::time_t()>;

  explicit RunningTimeDialog(HINSTANCE instance = nullptr);
  ~RunningTimeDialog() override;

  // Starts the dialog (and its ticker) or refreshes the elapsed time and
  // steps the bar. 0, or 1 when the dialog could not be made.
  int run();
  // Ends the ticker and the dialog; the object returns to its initial state.
  void end();

  // The time the elapsed time counts from (seconds, as the clock gives them).
  void setStart(std::time_t start);
  // The clock (the system time unless replaced).
  void setClock(Clock clock);
  // Bar maximum (default 60) and step (default 1).
  void setBar(int maximum, int step);

  std::string elapsedText() const;

 protected:
  int lowerControl() const override;
  int upperControl() const override;

 private:
  void showTexts();
  void tickerMain();
  void stopTicker();
  std::time_t now() const;

  Clock clock_;                  // guarded by mutex_
  std::time_t start_ = 0;        // guarded by mutex_
  std::time_t last_display_ = -1;  // guarded by mutex_
  std::string elapsed_;          // guarded by mutex_
  int bar_max_ = 60;             // guarded by mutex_
  int bar_step_ = 1;             // guarded by mutex_
  HWND bar_ = nullptr;           // guarded by mutex_
  int shown_ = 0;                // guarded by mutex_
  bool stop_ = false;            // guarded by mutex_
  std::condition_variable wake_;
  std::thread ticker_;
};

}  // namespace windlg
