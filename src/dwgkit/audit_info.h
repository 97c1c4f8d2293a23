// AuditInfo: the sink of the kit's audit of a drawing before it is saved.
// Every finding becomes one line of the audit report, which lies beside the
// protocol file (its name with "_audit.txt" in place of ".pro") and is made
// anew by each save; when the audit is over the verdict goes to standard
// output. A report that cannot be written never stops the save: the
// findings are still counted and the verdict says so.
#pragma once

#include <cstdio>
#include <string>

#include "kit/audit.h"

class AuditInfo : public kit::AuditInfo {
 public:
  // The report beside the run's protocol file.
  AuditInfo();
  explicit AuditInfo(std::string reportPath);
  ~AuditInfo() override;
  AuditInfo(const AuditInfo&) = delete;
  AuditInfo& operator=(const AuditInfo&) = delete;

  // One line: the four texts separated by blanks.
  void reportError(const std::string& name, const std::string& value, const std::string& validation,
                   const std::string& defaultValue) override;
  void reportInfo(const std::string& text) override;

  // The report's path for a protocol file name.
  static std::string reportPathFor(const std::string& protocolName);
  const std::string& path() const { return path_; }
  int errorsSeen() const { return errors_; }
  // "Audit : ok.", "Audit : Check "<path>" for errors." or, without a
  // report, the count of findings and that the report was not written.
  std::string verdict() const;

 private:
  void write(const std::string& line);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  int errors_ = 0;
};
