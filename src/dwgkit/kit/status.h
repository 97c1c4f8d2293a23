// Results of the kit's file operations: failures are values, never
// exceptions that reach the caller.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct Status {
  bool ok = true;
  std::string message;             // the error when not ok
  std::vector<std::string> notes;  // repairs and conversions, one line each

  static Status failure(std::string msg) {
    Status s;
    s.ok = false;
    s.message = std::move(msg);
    return s;
  }
  explicit operator bool() const { return ok; }
};

}  // namespace kit
