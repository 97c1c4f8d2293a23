// Radius, diameter and angular dimensions of the sample IGES files
// translated with dimensions as dimension elements: the files end well
// formed, with a dimension statement of each kind the file holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../driver/driver_test_util.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

TEST(MassKindsRun, SampleFilesWithRadiusDiameterAndAngularDimensions) {
  TRELVIN_REQUIRE_SAMPLES();
  struct Case {
    const char* file;
    const char* statements[2];
  };
  const Case cases[] = {{"apfiga2.igs", {"DTCreateRadiusDimension", "DTCreateAngularDimension"}},
                        {"cals1.igs", {"DTCreateRadiusDimension", "DTCreateDiameterDimension"}}};
  for (const Case& c : cases) {
    const std::string text = drivertest::read_file(testsupport::samples_dir() / "iges" / c.file);
    const inboundtest::Lauf l = inboundtest::lauf(c.file, text, "-igesin", "I_MASS 0\n", "-plus");
    EXPECT_EQ(l.code, 0) << c.file << "\n" << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "") << c.file;
    for (const char* s : c.statements) EXPECT_GE(inboundtest::anzahl(l.qxl, s), 1u) << c.file << " " << s;
  }
}

}  // namespace
