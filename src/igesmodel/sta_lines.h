// Logical lines of a table file: line ends cut (LF or CR LF), "/*" ... "*/"
// comments removed (a comment spanning lines joins the text around it),
// empty and comment-only lines skipped.
#pragma once

#include <istream>
#include <string>

class StaLineReader {
 public:
  explicit StaLineReader(std::istream& in) : in_(in) {}
  // The next logical line; false at the end of the stream.
  bool next(std::string& line);

 private:
  std::istream& in_;
};
