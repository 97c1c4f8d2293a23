// The platform-free logic of the Windows dialog layer: the elapsed-time text
// and its unit, the progress value, the filter text of the file-open dialog,
// the placement of the program-information texts and the names of the
// file-dialog errors. Header-only so that both the Win32 build and the native
// unit tests use the very same code.
#pragma once

#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "windlg/dialog_info.h"

namespace windlg {

// Text of the elapsed time since `start`, as the running-time dialog shows
// it: "h:mm:ss\n" from one hour on, "m:ss\n" from one minute on, otherwise
// "  ss\n". A clock that stands before the start counts as no time elapsed.
inline std::string elapsed_text(std::time_t start, std::time_t now) {
  long long s = static_cast<long long>(now) - static_cast<long long>(start);
  if (s < 0) s = 0;
  const long long h = s / 3600;
  const long long m = s / 60 - 60 * h;
  char buf[64];
  if (h > 0)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld\n", h, m, s % 60);
  else if (m > 0)
    std::snprintf(buf, sizeof buf, "%lld:%02lld\n", m, s % 60);
  else
    std::snprintf(buf, sizeof buf, "  %02lld\n", s % 60);
  return buf;
}

// Unit shown beside the elapsed time: "h" from 3600 seconds on, "m" from 60
// seconds on; below a minute the unit control keeps its text (null).
inline const char* elapsed_unit(std::time_t start, std::time_t now) {
  const long long s = static_cast<long long>(now) - static_cast<long long>(start);
  if (s >= 3600) return "h";
  if (s >= 60) return "m";
  return nullptr;
}

// The progress value kept and shown: 0 to 100.
inline unsigned progress_value(int value) {
  if (value < 0) return 0;
  if (value > 100) return 100;
  return static_cast<unsigned>(value);
}

// Filter text of the file-open dialog: pairs of description and pattern,
// each ended by a zero byte, the list ended by a second zero byte. `list`
// holds the entries separated by zero bytes (a plain text is one entry);
// zero bytes at its end are dropped and exactly two are appended.
inline std::string filter_text(std::string_view list) {
  while (!list.empty() && list.back() == '\0') list.remove_suffix(1);
  std::string out(list);
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

// Controls that take the program-information texts, in order: the present
// texts of name, version, host, date and author fill them one after another.
inline constexpr std::array<int, 8> kProgramInfoControls = {1000, 1001, 1002, 1005, 1003, 1006, 1007, 1008};

// (control, text) for every present text of the record, in the order in
// which the program-information dialog fills them.
inline std::vector<std::pair<int, std::string>> program_info_placement(const DialogInfo& info) {
  std::vector<std::pair<int, std::string>> out;
  const std::optional<std::string>* texts[] = {&info.name, &info.version, &info.host, &info.date, &info.author};
  std::size_t next = 0;
  for (const auto* t : texts) {
    if (!t->has_value()) continue;
    out.emplace_back(kProgramInfoControls[next++], **t);
  }
  return out;
}

// Tab stops of the usage list box, in dialog units.
inline constexpr std::array<int, 8> kUsageTabStops = {16, 32, 48, 64, 80, 96, 112, 128};

// Names of the extended errors of the common file dialogs.
struct FileDialogError {
  unsigned long code;
  const char* name;
};
inline constexpr std::array<FileDialogError, 16> kFileDialogErrors = {{
    {0x0001, "CDERR_STRUCTSIZE"},
    {0x0002, "CDERR_INITIALIZATION"},
    {0x0003, "CDERR_NOTEMPLATE"},
    {0x0004, "CDERR_NOHINSTANCE"},
    {0x0005, "CDERR_LOADSTRFAILURE"},
    {0x0006, "CDERR_FINDRESFAILURE"},
    {0x0007, "CDERR_LOADRESFAILURE"},
    {0x0008, "CDERR_LOCKRESFAILURE"},
    {0x0009, "CDERR_MEMALLOCFAILURE"},
    {0x000A, "CDERR_MEMLOCKFAILURE"},
    {0x000B, "CDERR_NOHOOK"},
    {0x000C, "CDERR_REGISTERMSGFAIL"},
    {0x3001, "FNERR_SUBCLASSFAILURE"},
    {0x3002, "FNERR_INVALIDFILENAME"},
    {0x3003, "FNERR_BUFFERTOOSMALL"},
    {0xFFFF, "CDERR_DIALOGFAILURE"},
}};

// Name of an extended error; null for 0 (the user cancelled, no error),
// "unknown error" for a code not in the list.
inline const char* file_dialog_error_name(unsigned long code) {
  if (code == 0) return nullptr;
  for (const auto& e : kFileDialogErrors)
    if (e.code == code) return e.name;
  return "unknown error";
}

}  // namespace windlg
