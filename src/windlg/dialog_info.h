// The information record a dialog shows: the texts of the program
// information and the lines of the usage list. An absent text (no value)
// takes no control.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace windlg {

struct DialogInfo {
  std::optional<std::string> title;    // window caption; none keeps the resource caption
  std::optional<std::string> name;     // program name
  std::optional<std::string> version;  // program version
  std::optional<std::string> host;     // host name
  std::optional<std::string> date;     // program date
  std::optional<std::string> author;   // author
  std::vector<std::string> lines;      // lines of the usage list
};

}  // namespace windlg
