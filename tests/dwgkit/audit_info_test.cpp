// The audit report: its place beside the protocol file, one line per
// finding, the verdict, and a report that cannot be created.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "driver/globals.h"
#include "dwgkit/audit_info.h"
#include "kit/kit.h"
#include "driver/driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Audits the drawing with a report at the path; the verdict printed.
std::string audited(kit::Database& db, const std::string& path) {
  testing::internal::CaptureStdout();
  {
    AuditInfo info(path);
    db.audit(info);
  }
  return testing::internal::GetCapturedStdout();
}

TEST(AuditInfo, ReportBesideTheProtocol) {
  EXPECT_EQ(AuditInfo::reportPathFor("/work/dwgout_part_0.pro"), "/work/dwgout_part_0_audit.txt");
  EXPECT_EQ(AuditInfo::reportPathFor("prot.log"), "prot.log_audit.txt");
  EXPECT_EQ(AuditInfo::reportPathFor(""), "trelvin_audit.txt");
  RUN.reset();
  DTEI_NAME_STRC.prot.name = "/tmp/x/dwgout_a_0.pro";
  testing::internal::CaptureStdout();
  {
    AuditInfo info;
    EXPECT_EQ(info.path(), "/tmp/x/dwgout_a_0_audit.txt");
  }
  testing::internal::GetCapturedStdout();
  RUN.reset();
}

TEST(AuditInfo, VerdictAndReport) {
  const fs::path dir = testsupport::scratch_dir("audit");
  const std::string report = (dir / "run_0_audit.txt").string();

  // A clean drawing: no error line.
  auto db = kit::createDatabase();
  std::ofstream(report) << "left over from an earlier save\n";
  EXPECT_EQ(audited(*db, report), "Audit : ok.\n");
  EXPECT_EQ(drivertest::read_file(report), "Audit: 0 errors, 0 fixed\n");

  // An insert of a missing block: one error line and the real path.
  auto ref = std::make_unique<kit::BlockReference>();
  ref->block = "NOWHERE";
  db->appendEntity(db->modelSpace(), std::move(ref));
  EXPECT_EQ(audited(*db, report), "Audit : Check \"" + report + "\" for errors.\n");
  const std::string text = drivertest::read_file(report);
  EXPECT_EQ(text, "INSERT block NOWHERE a block of the drawing erased\nAudit: 1 errors, 1 fixed\n");

  // A report that cannot be created: the audit still completes.
  auto other = kit::createDatabase();
  auto again = std::make_unique<kit::BlockReference>();
  again->block = "NOWHERE";
  other->appendEntity(other->modelSpace(), std::move(again));
  const std::string nowhere = (dir / "missing" / "r_audit.txt").string();
  testing::internal::CaptureStdout();
  int errors = 0, fixes = 0;
  {
    AuditInfo info(nowhere);
    other->audit(info);
    errors = info.numErrors;
    fixes = info.numFixes;
    EXPECT_EQ(info.errorsSeen(), 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Audit : 1 error(s) found; the report \"" + nowhere + "\" could not be written.\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(fixes, 1);
  EXPECT_TRUE(other->modelSpace()->entities.front()->erased) << "the repair was still made";
  fs::remove_all(dir);
}

}  // namespace
