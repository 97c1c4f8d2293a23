// The dialog layer's entry point: owns one dialog of each kind, each made on
// first use, and the filter text of the file-open dialog.
#pragma once

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "windlg/dialog_info.h"
#include "windlg/program_info_dialog.h"
#include "windlg/progress_dialog.h"
#include "windlg/running_time_dialog.h"
#include "windlg/usage_dialog.h"

namespace windlg {

class DialogHost {
 public:
  // `instance`: the running module, which holds the dialog resources.
  explicit DialogHost(HINSTANCE instance);
  ~DialogHost();
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  // Program information, shown modally with the caller's record.
  INT_PTR programInfo(const DialogInfo& info);

  // Usage: title, program name, lines, then shown modally.
  void setUsageTitle(const char* title);
  void setUsageProgramName(const char* name);
  void addUsageLine(const char* line);
  INT_PTR usage();

  // Progress: the value (0 to 100; the first makes the dialog), its texts,
  // and the end of the dialog. 0, or 1 when the dialog could not be made.
  int progress(int value);
  void setProgressTitle(const char* title);
  void setProgressLowerText(const char* text);
  void setProgressUpperText(const char* text);
  void endProgress();

  // Running time: start or refresh, its texts and bar, and the end of the
  // dialog. 0, or 1 when the dialog could not be made.
  int runningTime();
  void setRunningTimeTitle(const char* title);
  void setRunningTimeLowerText(const char* text);
  void setRunningTimeUpperText(const char* text);
  void setRunningTimeBar(int maximum, int step);
  void setRunningTimeStart(std::time_t start);
  void setRunningTimeClock(RunningTimeDialog::Clock clock);
  void endRunningTime();

  // File-open dialog: the filter (description and pattern entries separated
  // by zero bytes, or one plain text) and the dialog itself:
  // 1 when the user chose a file (then `chosenFile` holds its path), else 0.
  void setFilter(std::string_view filter);
  const std::string& filter() const { return filter_; }
  int chooseFile(HWND owner = nullptr);
  const std::string& chosenFile() const { return chosen_; }

  // The dialogs as made so far (null before first use), for callers that
  // look at their windows.
  ProgressDialog* progressDialog() const { return progress_.get(); }
  RunningTimeDialog* runningTimeDialog() const { return running_time_.get(); }
  UsageDialog* usageDialog() const { return usage_.get(); }

 private:
  ProgressDialog& progressMade();
  RunningTimeDialog& runningTimeMade();
  UsageDialog& usageMade();

  HINSTANCE instance_;
  std::unique_ptr<ProgramInfoDialog> program_info_;
  std::unique_ptr<UsageDialog> usage_;
  std::unique_ptr<ProgressDialog> progress_;
  std::unique_ptr<RunningTimeDialog> running_time_;
  std::string filter_;
  std::string chosen_;
};

}  // namespace windlg
