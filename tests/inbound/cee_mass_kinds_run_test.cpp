// Radius, diameter and angular dimensions of the sample IGES files
// translated with dimensions as dimension elements: the files end well
// formed, with the radius and angular dimension statements. (The diameter
// of cals1.igs has one leader only and stays a group of its elements.)
#include <gtest/gtest.h>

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
    const char* statement;
    std::size_t count;
  };
  const Case cases[] = {{"apfiga2.igs", "=DTCreateAngularDimension(\"angle3points\",", 1},
                        {"cals1.igs", " = DTCreateRadiusDimension (", 2}};
  for (const Case& c : cases) {
    const std::string text = drivertest::read_file(testsupport::samples_dir() / "iges" / c.file);
    const inboundtest::Lauf l = inboundtest::lauf(c.file, text, "-igesin", "I_MASS true\n", "-plus");
    EXPECT_EQ(l.code, 0) << c.file << "\n" << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "") << c.file;
    EXPECT_EQ(inboundtest::anzahl(l.qxl, c.statement), c.count) << c.file;
  }
}

}  // namespace
