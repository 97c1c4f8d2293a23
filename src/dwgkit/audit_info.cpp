/*
 * A text file is opened at construction, takes the findings line by line and is closed at
 * destruction, when the verdict is printed. A failure to open, write or flush only sets a flag
 * that is not cleared again. verdict() tests that flag before the error count.
 */
#include "dwgkit/audit_info.h"

#include "driver/globals.h"
#include "driver/run_records.h"

AuditInfo::AuditInfo() : AuditInfo(reportPathFor(DTEI_NAME_STRC.prot.name)) {}

AuditInfo::AuditInfo(std::string reportPath) : path_(std::move(reportPath)) {
  fixErrors = true;
  printDest = 3;
  file_ = std::fopen(path_.c_str(), "w");
  if (!file_) writeFailed_ = true;
}

AuditInfo::~AuditInfo() {
  // Buffered lines may fail to reach the disk only at this flush, so it has to come before
  // verdict() reads writeFailed_.
  if (file_ && (std::fflush(file_) != 0 || std::ferror(file_))) writeFailed_ = true;
  std::printf("%s\n", verdict().c_str());
  std::fflush(stdout);
  if (file_) std::fclose(file_);
}

std::string AuditInfo::reportPathFor(const std::string& protocolName) {
  std::string base = protocolName.empty() ? std::string("trelvin.pro") : protocolName;
  const std::string extension = ".pro";
  // "part.pro" gives "part_audit.txt"; "part.PRO" does not match and gives "part.PRO_audit.txt".
  if (base.size() >= extension.size() && base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
    base.resize(base.size() - extension.size());
  return base + "_audit.txt";
}

void AuditInfo::write(const std::string& line) {
  if (!file_) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) writeFailed_ = true;
}

void AuditInfo::reportError(const std::string& name, const std::string& value, const std::string& validation,
                            const std::string& defaultValue) {
  ++errors_;
  write(name + " " + value + " " + validation + " " + defaultValue);
}

// Leaves errors_ alone, so a report holding only such lines still ends in "Audit : ok.".
void AuditInfo::reportInfo(const std::string& text) { write(text); }

std::string AuditInfo::verdict() const {
  if (writeFailed_) {
    return "Audit : " + std::to_string(errors_) + " error(s) found; the report \"" + path_ +
           "\" could not be written.";
  }
  if (errors_ == 0) return "Audit : ok.";
  return "Audit : Check \"" + path_ + "\" for errors.";
}
