/*
 * Collects a title, a program name and text lines in info_, then shows them in a modal dialog.
 * show() hands the object itself to dialogProc, which copies the texts into the controls once,
 * while the dialog is being initialized. Whatever the setters change after that does not reach an
 * open dialog, so they belong before show().
 */
#include "usage_dialog.h"

#include "windlg/dialog_ids.h"
#include "windlg/dialog_logic.h"

namespace windlg {

void UsageDialog::setTitle(const char* title) {
  if (title)
    info_.title = title;
  else
    info_.title.reset();
}

void UsageDialog::setProgramName(const char* name) {
  if (name)
    info_.name = name;
  else
    info_.name.reset();
}

void UsageDialog::addLine(const char* line) {
  if (info_.lines.capacity() == 0) info_.lines.reserve(10);
  info_.lines.emplace_back(line ? line : "");
}

INT_PTR UsageDialog::show(HWND owner) {
  return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_USAGE), owner, &UsageDialog::dialogProc,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK UsageDialog::dialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // lp is the pointer passed by show() in this message alone; WM_COMMAND uses lp for something
      // else.
      const DialogInfo& info = reinterpret_cast<const UsageDialog*>(lp)->info_;
      SetDlgItemTextA(dlg, IDC_USAGE_NAME, info.name ? info.name->c_str() : " ");
      if (info.title) SetWindowTextA(dlg, info.title->c_str());
      const HWND list = GetDlgItem(dlg, IDC_USAGE_LIST);
      if (info.name) {
        INT stops[kUsageTabStops.size()];
        for (std::size_t i = 0; i < kUsageTabStops.size(); ++i) stops[i] = kUsageTabStops[i];
        SendMessageA(list, LB_SETTABSTOPS, kUsageTabStops.size(), reinterpret_cast<LPARAM>(stops));
      }
      for (std::size_t i = 0; i < info.lines.size(); ++i) {
        const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info.lines[i].c_str()));
        // The list box may place a string at a position other than i, so the item keeps its index
        // into lines. A negative result means that nothing was added.
        if (item >= 0) SendMessageA(list, LB_SETITEMDATA, item, static_cast<LPARAM>(i));
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace windlg
