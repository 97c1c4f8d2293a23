/*
 * Forwards calls to dialogs that are made on demand, and runs the file-open dialog itself. The
 * usage, progress and running-time setters go through a "Made" helper, so texts may be set before
 * anything is on screen; usage(), progress() and runningTime() are what bring up a window. Ending
 * the progress or running-time dialog destroys its object, and with it the texts set so far. The
 * filter and the last chosen path live in the host and outlast a single file-open call.
 */
#include "dialog_host.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>

#include "windlg/dialog_logic.h"

namespace windlg {

DialogHost::DialogHost(HINSTANCE instance) : instance_(instance) {
  // Registers the progress bar window class, which must exist before a dialog template containing
  // such a bar is instantiated.
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
}

// Both threaded dialogs are ended here explicitly, which joins their threads while the host's
// members still exist.
DialogHost::~DialogHost() {
  endProgress();
  endRunningTime();
}

// ---- program information and usage ----

INT_PTR DialogHost::programInfo(const DialogInfo& info) {
  if (!program_info_) program_info_ = std::make_unique<ProgramInfoDialog>(instance_);
  program_info_->setInstance(instance_);
  return program_info_->show(info);
}

UsageDialog& DialogHost::usageMade() {
  if (!usage_) usage_ = std::make_unique<UsageDialog>(instance_);
  usage_->setInstance(instance_);
  return *usage_;
}

void DialogHost::setUsageTitle(const char* title) { usageMade().setTitle(title); }
void DialogHost::setUsageProgramName(const char* name) { usageMade().setProgramName(name); }
void DialogHost::addUsageLine(const char* line) { usageMade().addLine(line); }
INT_PTR DialogHost::usage() { return usageMade().show(); }

// ---- progress ----

ProgressDialog& DialogHost::progressMade() {
  if (!progress_) {
    progress_ = std::make_unique<ProgressDialog>(instance_);
    progress_->setLowerText("abgearbeitet");
  }
  // A running dialog thread has already used its instance; the value set here matters for the next
  // start.
  progress_->setInstance(instance_);
  return *progress_;
}

int DialogHost::progress(int value) { return progressMade().setValue(value); }
void DialogHost::setProgressTitle(const char* title) { progressMade().setTitle(title); }
void DialogHost::setProgressLowerText(const char* text) { progressMade().setLowerText(text); }
void DialogHost::setProgressUpperText(const char* text) { progressMade().setUpperText(text); }

// The ended dialog is dropped, so that the next value makes a new one.
void DialogHost::endProgress() {
  if (progress_) progress_->end();
  progress_.reset();
}

// ---- running time ----

RunningTimeDialog& DialogHost::runningTimeMade() {
  if (!running_time_) {
    running_time_ = std::make_unique<RunningTimeDialog>(instance_);
    running_time_->setLowerText("Programm laeuft seit :");
  }
  running_time_->setInstance(instance_);
  return *running_time_;
}

int DialogHost::runningTime() { return runningTimeMade().run(); }
void DialogHost::setRunningTimeTitle(const char* title) { runningTimeMade().setTitle(title); }
void DialogHost::setRunningTimeLowerText(const char* text) { runningTimeMade().setLowerText(text); }
void DialogHost::setRunningTimeUpperText(const char* text) { runningTimeMade().setUpperText(text); }
void DialogHost::setRunningTimeBar(int maximum, int step) { runningTimeMade().setBar(maximum, step); }
void DialogHost::setRunningTimeStart(std::time_t start) { runningTimeMade().setStart(start); }

// A new clock also restarts the count at the clock's present time.
void DialogHost::setRunningTimeClock(RunningTimeDialog::Clock clock) {
  RunningTimeDialog& d = runningTimeMade();
  d.setClock(clock);
  // The start is read from the new clock because a count from the old clock's start would mix two
  // time bases. With an empty clock the dialog falls back to system time and the start stays as it
  // was.
  if (clock) d.setStart(clock());
}

void DialogHost::endRunningTime() {
  if (running_time_) running_time_->end();
  running_time_.reset();
}

// ---- file-open dialog ----

void DialogHost::setFilter(std::string_view filter) { filter_ = filter_text(filter); }

namespace {

// Hook of the explorer-style file-open dialog: answers the help button.
UINT_PTR CALLBACK chooseFileHook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_NOTIFY) {
    const auto* note = reinterpret_cast<const OFNOTIFYA*>(lp);
    // In an explorer-style dialog the hook receives a child window, so its parent, the visible
    // dialog, owns the message box.
    if (note->hdr.code == CDN_HELP)
      MessageBoxA(GetParent(dlg), "Choose a file and press Open.", "Open a File", MB_OK | MB_ICONINFORMATION);
  }
  return 0;
}

}  // namespace

int DialogHost::chooseFile(HWND owner) {
  // The empty first character means that no file name is preselected; the buffer takes the path,
  // including its terminator, up to 256 bytes.
  char path[256] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = instance_;
  // c_str() passes the whole list although it contains zero bytes, since the dialog reads on to
  // the double zero. A filter that was never set is passed as null.
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = "Open a File";
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_SHOWHELP;
  ofn.lpfnHook = chooseFileHook;
  if (GetOpenFileNameA(&ofn)) {
    path[sizeof path - 1] = '\0';
    chosen_ = path;
    return 1;
  }
  chosen_.clear();
  // Cancelling gives code 0 and thus a null name, so nothing is printed. A real error prints its
  // name, yet the caller gets 0 in both cases.
  if (const char* name = file_dialog_error_name(CommDlgExtendedError())) {
    std::printf("%s\n", name);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace windlg
