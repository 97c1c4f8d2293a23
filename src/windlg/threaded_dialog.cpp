/*
 * Runs a modal dialog on a separate thread and hands its window handle to the caller.
 * startThread() launches the thread and sleeps until the dialog procedure publishes hwnd_ or the
 * thread reports that it has finished. From then on setters store a text under the mutex and push
 * it to the window after releasing it. closeThread() posts a private message that ends the modal
 * loop, then joins.
 */
#include "threaded_dialog.h"

#include <cstdio>

namespace windlg {

namespace {
// Private message that asks a dialog to end its modal loop.
constexpr UINT kCloseMessage = WM_APP + 1;
}  // namespace

ThreadedDialog::ThreadedDialog(HINSTANCE instance, int resource, const char* init_message)
    : instance_(instance), resource_(resource), init_message_(init_message) {}

ThreadedDialog::~ThreadedDialog() { closeThread(); }

void ThreadedDialog::setInstance(HINSTANCE instance) { instance_ = instance; }

HWND ThreadedDialog::window() const {
  std::lock_guard lock(mutex_);
  return hwnd_;
}

void ThreadedDialog::setTitle(const char* title) {
  HWND w;
  {
    std::lock_guard lock(mutex_);
    if (title)
      title_ = title;
    else
      title_.reset();
    // The handle is copied in the same locked section that stores the title, and used after the
    // lock is released.
    w = hwnd_;
  }
  if (w && title) SetWindowTextA(w, title);
}

void ThreadedDialog::setLowerText(const char* text) {
  {
    std::lock_guard lock(mutex_);
    if (text)
      lower_ = text;
    else
      lower_.reset();
  }
  // With no window this does nothing, but the stored text is still there for the derived dialog to
  // show later.
  putText(lowerControl(), text ? text : " ");
}

void ThreadedDialog::setUpperText(const char* text) {
  {
    std::lock_guard lock(mutex_);
    if (text)
      upper_ = text;
    else
      upper_.reset();
  }
  putText(upperControl(), text ? text : " ");
}

void ThreadedDialog::putText(int control, const char* text) const {
  const HWND w = window();
  if (w) SetDlgItemTextA(w, control, text);
}

bool ThreadedDialog::startThread() {
  {
    std::lock_guard lock(mutex_);
    // Clears what an earlier run left, since an old finished_ would satisfy the wait below at
    // once.
    hwnd_ = nullptr;
    finished_ = false;
  }
  try {
    thread_ = std::thread(&ThreadedDialog::threadMain, this);
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock lock(mutex_);
  // finished_ covers a dialog that could not be made: without it this wait would not end. The
  // predicate also handles a notification that came before the wait began.
  ready_.wait(lock, [this] { return hwnd_ != nullptr || finished_; });
  return hwnd_ != nullptr;
}

void ThreadedDialog::closeThread() {
  // Makes repeated calls harmless, as when end() and then the base destructor both close.
  if (!thread_.joinable()) return;
  const HWND w = window();
  if (w) PostMessageA(w, kCloseMessage, 0, 0);
  // Must not run on the dialog thread, which would be joining itself. mutex_ is free here because
  // threadMain locks it on its way out.
  thread_.join();
  std::lock_guard lock(mutex_);
  hwnd_ = nullptr;
  finished_ = false;
}

void ThreadedDialog::threadMain() {
  DialogBoxParamA(instance_, MAKEINTRESOURCEA(resource_), nullptr, &ThreadedDialog::dialogProc,
                  reinterpret_cast<LPARAM>(this));
  std::lock_guard lock(mutex_);
  // Also reached when the dialog could not be made; the waiting startThread() then sees a null
  // handle and returns false.
  hwnd_ = nullptr;
  finished_ = true;
  ready_.notify_all();
}

INT_PTR CALLBACK ThreadedDialog::dialogProc(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* self = reinterpret_cast<ThreadedDialog*>(lp);
      SetWindowLongPtrA(dlg, GWLP_USERDATA, lp);
      std::optional<std::string> title;
      {
        std::lock_guard lock(self->mutex_);
        title = self->title_;
      }
      if (title) SetWindowTextA(dlg, title->c_str());
      {
        std::lock_guard lock(self->mutex_);
        // Published after the title is set, so startThread() returns to a window that already has
        // its caption.
        self->hwnd_ = dlg;
      }
      self->ready_.notify_all();
      std::printf("%s", self->init_message_);
      std::fflush(stdout);
      return TRUE;
    }
    case kCloseMessage:
      // Called from the dialog's own procedure, so the modal loop ends on the thread that runs it
      // and DialogBoxParamA returns in threadMain.
      EndDialog(dlg, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace windlg
