// The Win32 dialog layer, run for real (under Wine in the test set-up): the
// dialogs are made from the program's own resources, driven through
// DialogHost and examined through their controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "windlg/dialog_host.h"
#include "windlg/dialog_ids.h"

using windlg::DialogHost;
using windlg::DialogInfo;

namespace {

// Opens each dialog through DialogHost and compares captions, control texts, list entries and
// return values with what is expected. The progress and running-time calls return while their
// window stays up, so the test looks at it directly. The program info, usage and file calls return
// only once the dialog is closed; for them a ModalDriver, made before the call, examines and
// closes the window from a second thread. What the driver collects is read after join().
std::string controlText(HWND dlg, int id) {
  // Starts empty, so a missing control reads as "" and not as stray bytes; longer texts are cut at
  // 511 characters.
  char buf[512] = "";
  GetDlgItemTextA(dlg, id, buf, sizeof buf);
  return buf;
}

// The text is fetched by a message to the window's own thread, so a call from another thread
// returns only while that thread handles messages.
std::string caption(HWND w) {
  char buf[256] = "";
  GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

// Waits (up to ten seconds) until `done` holds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

// For a modal dialog on this thread: another thread waits until a visible
// window of the caption is up, lets `examine` look at it, then presses the
// button `press`.
class ModalDriver {
 public:
  // Must be built before the modal call, which blocks this thread. The lambda copies the caption
  // and the callback, because the parameters end with the constructor while the thread runs on.
  // Whatever `examine` holds by reference must live until join().
  ModalDriver(std::string caption, std::function<void(HWND)> examine, int press = IDOK)
      : thread_([this, caption, examine, press] {
          HWND w = nullptr;
          eventually([&] {
            w = FindWindowA(nullptr, caption.c_str());
            return w && IsWindowVisible(w);
          });
          // If no window turned up in time, no button is pressed and found() stays false, which
          // the tests check after joining.
          if (!w) return;
          found_ = true;
          examine(w);
          // Posted rather than sent, so this thread can end without waiting for the dialog to
          // handle the click.
          PostMessageA(w, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
        }) {}
  // Destroying a std::thread that is still joinable ends the program, so the join also covers a
  // test that leaves early through an ASSERT.
  ~ModalDriver() { join(); }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  bool found() const { return found_; }

 private:
  // Must stay declared before thread_: members are initialised in this order, and the thread may
  // write the flag as soon as it starts.
  std::atomic<bool> found_{false};
  std::thread thread_;
};

HINSTANCE self() { return GetModuleHandleA(nullptr); }

}  // namespace

TEST(ProgressDialogWine, FirstValueMakesTheDialogLaterValuesOnlyMoveBarAndNumber) {
  DialogHost host(self());
  ASSERT_EQ(host.progress(10), 0);
  ASSERT_NE(host.progressDialog(), nullptr);
  const HWND w = host.progressDialog()->window();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(caption(w), "Statusinfo");
  EXPECT_EQ(controlText(w, IDC_STATUS_LOWER), "abgearbeitet");
  // An upper text that was never set shows as one blank, not as an empty string.
  EXPECT_EQ(controlText(w, IDC_STATUS_UPPER), " ");
  EXPECT_EQ(controlText(w, IDC_STATUS_PERCENT), "%");
  EXPECT_EQ(controlText(w, IDC_STATUS_VALUE), "10");
  const HWND bar = GetDlgItem(w, IDC_STATUS_BAR);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
  // With FALSE the message returns the upper limit of the range.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_TRUE(IsWindowVisible(w));

  // A later value leaves the texts alone.
  SetDlgItemTextA(w, IDC_STATUS_LOWER, "left alone");
  ASSERT_EQ(host.progress(55), 0);
  EXPECT_EQ(host.progressDialog()->window(), w);
  EXPECT_EQ(controlText(w, IDC_STATUS_LOWER), "left alone");
  EXPECT_EQ(controlText(w, IDC_STATUS_VALUE), "55");
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 55);

  // Values above 100 are cut to 100 before they are shown.
  ASSERT_EQ(host.progress(250), 0);
  EXPECT_EQ(controlText(w, IDC_STATUS_VALUE), "100");
}

TEST(ProgressDialogWine, SettersReachTheOpenWindowAndEndingAllowsANewDialog) {
  DialogHost host(self());
  // No window exists yet; the host keeps the text and shows it when the first value opens the
  // dialog.
  host.setProgressUpperText("IGES-Ausgabe");
  ASSERT_EQ(host.progress(1), 0);
  const HWND w = host.progressDialog()->window();
  EXPECT_EQ(controlText(w, IDC_STATUS_UPPER), "IGES-Ausgabe");

  host.setProgressTitle("trelvin export");
  host.setProgressLowerText("Elemente");
  // Null puts the blank back.
  host.setProgressUpperText(nullptr);
  EXPECT_EQ(caption(w), "trelvin export");
  EXPECT_EQ(controlText(w, IDC_STATUS_LOWER), "Elemente");
  EXPECT_EQ(controlText(w, IDC_STATUS_UPPER), " ");

  host.endProgress();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(host.progressDialog(), nullptr);

  ASSERT_EQ(host.progress(3), 0);
  const HWND again = host.progressDialog()->window();
  ASSERT_TRUE(IsWindow(again));
  // The title and lower text set for the first dialog do not carry over; the new one starts with
  // the defaults.
  EXPECT_EQ(caption(again), "Statusinfo");
  EXPECT_EQ(controlText(again, IDC_STATUS_LOWER), "abgearbeitet");
  EXPECT_EQ(controlText(again, IDC_STATUS_VALUE), "3");
}

TEST(RunningTimeDialogWine, ElapsedTextAndUnitFollowTheClock) {
  DialogHost host(self());
  // Atomic, because the clock is also read away from the test thread while the test moves it on.
  std::atomic<std::time_t> now{100000};
  host.setRunningTimeClock([&now] { return now.load(); });
  ASSERT_EQ(host.runningTime(), 0);
  const HWND w = host.runningTimeDialog()->window();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(caption(w), "Timeinfo");
  EXPECT_EQ(controlText(w, IDC_TIME_LOWER), "Programm laeuft seit :");
  EXPECT_EQ(controlText(w, IDC_TIME_UPPER), " ");
  // No start time was set, so counting begins at the clock's own reading and the first display is
  // zero.
  EXPECT_EQ(controlText(w, IDC_TIME_ELAPSED), "  00\n");
  // Below a minute no unit is written, so this is the text the control already had.
  EXPECT_EQ(controlText(w, IDC_TIME_UNIT), "s");
  const HWND bar = GetDlgItem(w, IDC_TIME_BAR);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 60);

  // The dialog's ticker may still write a reading of the clock taken before
  // it moved on: the display is right once the next tick has passed.
  now = 100000 + 59;
  ASSERT_EQ(host.runningTime(), 0);
  EXPECT_TRUE(eventually([&] { return controlText(w, IDC_TIME_ELAPSED) == "  59\n"; }));
  EXPECT_TRUE(eventually([&] { return host.runningTimeDialog()->elapsedText() == "  59\n"; }));
  EXPECT_EQ(controlText(w, IDC_TIME_UNIT), "s");

  now = 100000 + 61;
  ASSERT_EQ(host.runningTime(), 0);
  // 61 seconds are one minute and one second, and from 60 seconds on the unit changes as well.
  EXPECT_TRUE(eventually([&] { return controlText(w, IDC_TIME_ELAPSED) == "1:01\n"; }));
  EXPECT_TRUE(eventually([&] { return controlText(w, IDC_TIME_UNIT) == "m"; }));

  // The ticker alone moves the display on.
  now = 100000 + 3601;
  EXPECT_TRUE(eventually([&] { return controlText(w, IDC_TIME_UNIT) == "h"; }));
  // Read without waiting, which relies on the elapsed text being written before the unit.
  EXPECT_EQ(controlText(w, IDC_TIME_ELAPSED), "1:00:01\n");

  host.endRunningTime();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(host.runningTimeDialog(), nullptr);
}

TEST(RunningTimeDialogWine, InjectedStartBarSettingsAndTexts) {
  DialogHost host(self());
  std::atomic<std::time_t> now{5000};
  host.setRunningTimeClock([&now] { return now.load(); });
  // A start 61 seconds before the clock's 5000 makes the very first display 1:01.
  host.setRunningTimeStart(5000 - 61);
  // The range ends at 10 and each display moves the bar by 2.
  host.setRunningTimeBar(10, 2);
  host.setRunningTimeTitle("Laufzeit");
  host.setRunningTimeUpperText("DWG-Eingabe");
  ASSERT_EQ(host.runningTime(), 0);
  const HWND w = host.runningTimeDialog()->window();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(caption(w), "Laufzeit");
  EXPECT_EQ(controlText(w, IDC_TIME_UPPER), "DWG-Eingabe");
  EXPECT_EQ(controlText(w, IDC_TIME_ELAPSED), "1:01\n");
  const HWND bar = GetDlgItem(w, IDC_TIME_BAR);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 10);
  // The ticker's one display of the standing clock steps the bar once, and
  // so does every refresh.
  EXPECT_TRUE(eventually([&] { return controlText(w, IDC_TIME_UNIT) == "m"; }));
  // The ticker's step has to be in before the refresh below, so that the refresh alone takes the
  // bar from 2 to 4.
  EXPECT_TRUE(eventually([&] { return SendMessageA(bar, PBM_GETPOS, 0, 0) == 2; }));
  ASSERT_EQ(host.runningTime(), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 4);
  host.setRunningTimeLowerText(nullptr);
  EXPECT_EQ(controlText(w, IDC_TIME_LOWER), " ");
}

TEST(ProgramInfoDialogWine, PresentTextsFillTheControlsOneAfterAnother) {
  DialogHost host(self());
  DialogInfo info;
  info.title = "Ueber trelvin";
  info.name = "trelvin";
  info.host = "werk-7";  // no version: the host takes the version's place
  info.date = "150203";
  info.author = "CAD-Gruppe";
  std::vector<std::string> seen;
  ModalDriver driver("Ueber trelvin", [&seen](HWND w) {
    // The ids are read in the order in which they are filled, with 1005 ahead of 1003. Four texts
    // are present, so 1003 and the controls after it show the dialog's own texts.
    for (int id : {1000, 1001, 1002, 1005, 1003, 1006, 1007, 1008}) seen.push_back(controlText(w, id));
    if (!GetDlgItem(w, IDC_INFO_ICON)) seen.push_back("no icon control");
  });
  EXPECT_EQ(host.programInfo(info), IDOK);
  // The join ends the thread's writes to `seen` before the test reads it.
  driver.join();
  ASSERT_TRUE(driver.found());
  EXPECT_EQ(seen, (std::vector<std::string>{"trelvin", "werk-7", "150203", "CAD-Gruppe", "Programmauthor", " ", " ", " "}));
}

TEST(UsageDialogWine, NameTitleAndLinesInTheirOrder) {
  DialogHost host(self());
  host.setUsageTitle("trelvin usage");
  host.setUsageProgramName("trelvin");
  host.addUsageLine("-igesin\tIGES nach Brannox");
  host.addUsageLine("-dxfout\tBrannox nach DXF");
  host.addUsageLine("");
  std::string name;
  std::vector<std::string> items;
  std::vector<LRESULT> data;
  ModalDriver driver("trelvin usage", [&](HWND w) {
    name = controlText(w, IDC_USAGE_NAME);
    const HWND list = GetDlgItem(w, IDC_USAGE_LIST);
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char buf[256] = "";
      // LB_GETTEXT takes no buffer size; the lines added above are far shorter than the buffer.
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
      items.push_back(buf);
      data.push_back(SendMessageA(list, LB_GETITEMDATA, i, 0));
    }
  }, IDCANCEL);
  EXPECT_EQ(host.usage(), IDCANCEL);
  driver.join();
  ASSERT_TRUE(driver.found());
  EXPECT_EQ(name, "trelvin");
  // A sorted list would put the empty line first and -dxfout before -igesin, so this also proves
  // that the order of adding is kept.
  EXPECT_EQ(items, (std::vector<std::string>{"-igesin\tIGES nach Brannox", "-dxfout\tBrannox nach DXF", ""}));
  // Each entry carries its own index as item data.
  EXPECT_EQ(data, (std::vector<LRESULT>{0, 1, 2}));
}

TEST(UsageDialogWine, WithoutProgramNameShowsABlank) {
  DialogHost host(self());
  host.addUsageLine("kein Name");
  std::string name, title;
  ModalDriver driver("Usage", [&](HWND w) {
    name = controlText(w, IDC_USAGE_NAME);
    title = caption(w);
  });
  EXPECT_EQ(host.usage(), IDOK);
  driver.join();
  ASSERT_TRUE(driver.found());
  EXPECT_EQ(name, " ");
  // FindWindowA ignores case, so the default caption is compared exactly here.
  EXPECT_EQ(title, "Usage");
}

TEST(ChooseFileWine, CancelledGivesZeroAndTheFilterIsOffered) {
  using namespace std::string_view_literals;
  DialogHost host(self());
  // The sv suffix keeps the zero bytes between names and patterns; a plain C string would end
  // after the first name.
  host.setFilter("IGES (*.igs)\0*.igs\0Alle Dateien (*.*)\0*.*\0"sv);
  std::string offered;
  // cmb1 is the file type box of the common dialog; it shows the name of the first filter pair.
  ModalDriver driver("Open a File", [&offered](HWND w) { offered = controlText(w, cmb1); }, IDCANCEL);
  EXPECT_EQ(host.chooseFile(), 0);
  driver.join();
  EXPECT_TRUE(driver.found());
  EXPECT_EQ(offered, "IGES (*.igs)");
  EXPECT_EQ(host.chosenFile(), "");
}

TEST(ChooseFileWine, ChosenFileGivesOneAndItsPath) {
  // The test program itself serves as a file that is sure to exist.
  char exe[MAX_PATH] = "";
  ASSERT_GT(GetModuleFileNameA(nullptr, exe, sizeof exe), 0u);
  DialogHost host(self());
  ModalDriver driver("Open a File", [&exe](HWND w) {
    // Sent, not posted, so the name is in the field before the driver posts OK.
    SendMessageA(w, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(exe));
  });
  EXPECT_EQ(host.chooseFile(), 1);
  driver.join();
  EXPECT_TRUE(driver.found());
  // Windows file names ignore case, so the comparison does too.
  EXPECT_STRCASEEQ(host.chosenFile().c_str(), exe);
}
