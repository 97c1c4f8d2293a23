/*
 * Builds a logical line character by character, carrying the comment state across physical lines
 * until text stands outside comments.
 */
#include "igesmodel/sta_lines.h"

bool StaLineReader::next(std::string& line) {
  line.clear();
  bool in_comment = false;
  bool delivered = false;
  std::string physical;
  while (std::getline(in_, physical)) {
    if (!physical.empty() && physical.back() == '\r') physical.pop_back();
    for (std::size_t i = 0; i < physical.size(); ++i) {
      if (!in_comment && physical.compare(i, 2, "/*") == 0) {
        in_comment = true;
        ++i;
      } else if (in_comment && physical.compare(i, 2, "*/") == 0) {
        in_comment = false;
        ++i;
      } else if (!in_comment) {
        line += physical[i];
        delivered = true;
      }
    }
    if (!in_comment && delivered) return true;
  }
  return false;
}
