/*
 * Runs a modal dialog filled from a caller's record. show() lends the record to the static dialog
 * procedure through info_ and blocks until the procedure ends the dialog.
 */
#include "program_info_dialog.h"

#include "windlg/dialog_ids.h"
#include "windlg/dialog_logic.h"

namespace windlg {

INT_PTR ProgramInfoDialog::show(const DialogInfo& info, HWND owner) {
  // Storing a bare pointer suffices because DialogBoxParamA returns after the dialog has closed;
  // the record must stay alive until then.
  info_ = &info;
  const INT_PTR result = DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_PROGRAMINFO), owner,
                                         &ProgramInfoDialog::dialogProc, reinterpret_cast<LPARAM>(this));
  info_ = nullptr;
  return result;
}

INT_PTR CALLBACK ProgramInfoDialog::dialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const auto* self = reinterpret_cast<const ProgramInfoDialog*>(lp);
      const DialogInfo& info = *self->info_;
      if (info.title) SetWindowTextA(dlg, info.title->c_str());
      // Present texts close up: with just name and host set, they go to controls 1000 and 1001.
      for (const auto& [control, text] : program_info_placement(info)) SetDlgItemTextA(dlg, control, text.c_str());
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
