// The sinks of a database audit: every finding goes to reportError (with
// the name of what was checked, its value, what was expected and what it was
// set to), every note to reportInfo.
#pragma once

#include <string>

namespace kit {

class AuditInfo {
 public:
  virtual ~AuditInfo() = default;
  virtual void reportError(const std::string& name, const std::string& value, const std::string& validation,
                           const std::string& defaultValue) {
    (void)name, (void)value, (void)validation, (void)defaultValue;
  }
  virtual void reportInfo(const std::string& text) { (void)text; }

  bool fixErrors = true;
  int printDest = 0;
  int numErrors = 0;
  int numFixes = 0;
};

}  // namespace kit
