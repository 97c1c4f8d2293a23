// A modeless-looking dialog that runs its modal loop on a thread of its own,
// so that the calling thread can go on and only push values into it. The
// caller's thread, the dialog thread (and a ticker, in a derived dialog)
// share the dialog's state under one mutex; no window message is ever sent
// while that mutex is held, so a send into the dialog thread cannot wait on
// a lock the dialog thread needs. The dialog ends through its own message
// loop: a close message is posted and the thread is joined.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace windlg {

class ThreadedDialog {
 public:
  ThreadedDialog(HINSTANCE instance, int resource, const char* init_message);
  virtual ~ThreadedDialog();
  ThreadedDialog(const ThreadedDialog&) = delete;
  ThreadedDialog& operator=(const ThreadedDialog&) = delete;

  void setInstance(HINSTANCE instance);
  HINSTANCE instance() const { return instance_; }

  // Window title; none keeps the resource caption. Changes the caption at
  // once when the window exists.
  void setTitle(const char* title);
  // The text below and the text above the bar; none shows a blank.
  void setLowerText(const char* text);
  void setUpperText(const char* text);

  // The dialog's window; null before it is made and after it has ended.
  HWND window() const;

 protected:
  // Starts the dialog thread and waits until the window exists. False when
  // the thread or the dialog could not be made.
  bool startThread();
  // Posts the close message, joins the dialog thread and forgets the window.
  void closeThread();
  bool hasThread() const { return thread_.joinable(); }

  // Puts a text into a control of the window, when the window exists.
  void putText(int control, const char* text) const;
  // Text to show for an optional text: the text, or a blank when none.
  static const char* shown(const std::optional<std::string>& text) { return text ? text->c_str() : " "; }

  virtual int lowerControl() const = 0;
  virtual int upperControl() const = 0;

  HINSTANCE instance_;
  const int resource_;
  const char* const init_message_;

  mutable std::mutex mutex_;
  std::optional<std::string> title_;
  std::optional<std::string> lower_;
  std::optional<std::string> upper_;

 private:
  static INT_PTR CALLBACK dialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
  void threadMain();

  std::condition_variable ready_;
  HWND hwnd_ = nullptr;     // guarded by mutex_
  bool finished_ = false;   // guarded by mutex_: the dialog thread has returned
  std::thread thread_;
};

}  // namespace windlg
