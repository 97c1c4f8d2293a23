// The adapter's file-level state, kit start-up and shared services.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/cmd_line.h"
#include "dwg_test_util.h"
#include "kit/kit.h"

namespace {

using dwgtest::AdapterTest;

// The table pins down where the result departs from std::atan2: an argument of 0.00005 counts as
// zero. So (0.00005, 0.00005) gives 0 instead of pi/4, and (1, 0.00005) gives pi/2 within 1e-12,
// where the plain arctangent would be about 5e-5 lower. (0, 0) gives 0.
TEST(DwgBase, Atan2Eps) {
  const double pi = std::acos(-1.0);
  struct Case {
    double y, x, angle;
  } cases[] = {
      {0.0, 0.0, 0.0},       {1.0, 0.0, pi / 2},     {-1.0, 0.0, -pi / 2}, {1.0, 1.0, pi / 4},
      {0.00005, 0.00005, 0.0}, {1.0, 0.00005, pi / 2}, {0.0, -1.0, pi},      {-1.0, -1.0, -3 * pi / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(DwgBase::atan2Eps(c.y, c.x), c.angle, 1e-12) << c.y << " " << c.x;
}

TEST(DwgBase, FindLastChar) {
  const char* path = "/a/b/c.dwg";
  // The slashes stand at offsets 0, 2 and 4. The result points into the argument's own characters,
  // so it is valid as long as they are.
  EXPECT_EQ(find_last_char(path, '/'), path + 4);
  EXPECT_EQ(find_last_char(path, 'x'), nullptr);
  EXPECT_EQ(find_last_char(nullptr, '/'), nullptr);
}

TEST(DwgBase, DriverWritesOutputTypeAndReleaseIntoIt) {
  // Both values are process-wide, so they are copied here and put back through the returned
  // references at the end.
  const int type = DwgBase::outputType(), version = DwgBase::outputVersion();
  set_dwg_output_type(1);
  set_dwg_output_version(31);
  EXPECT_EQ(DwgBase::outputType(), 1);
  EXPECT_EQ(DwgBase::outputVersion(), 31);
  EXPECT_EQ(&DWG_OUTPUT_TYPE, &DwgBase::outputType());
  DwgBase::outputType() = type;
  DwgBase::outputVersion() = version;
}

TEST_F(AdapterTest, StartUpSetsTheFlagAndStartsTheKit) {
  // Stopping the kit first makes the isStarted check below depend on what init does.
  kit::shutDown();
  EXPECT_EQ(DwgIn::init("/opt/trelvin/"), 0);
  EXPECT_EQ(DwgBase::modeFlag(), 1);
  EXPECT_TRUE(kit::isStarted());
  EXPECT_TRUE(kit::loadModule("RecomputeDimBlock"));
  EXPECT_TRUE(kit::loadModule("ModelerGeometry"));
  EXPECT_EQ(dwgServices().bitmapDevice(), nullptr);  // no "WinBitmap.gs"

  EXPECT_EQ(DwgOut::init("/opt/trelvin/"), 0);
  EXPECT_EQ(DwgBase::modeFlag(), 0);

  // DwgOut::init left the flag at 0, so the 1 seen below shows that DwgIn::init sets it even when
  // it gives up on a null path.
  EXPECT_EQ(DwgIn::init(nullptr), -1);
  EXPECT_EQ(dwgtest::joined(), "4:Installation pathname missing. Can not continue!\n");
  EXPECT_EQ(DwgBase::modeFlag(), 1);
  kit::shutDown();
}

TEST_F(AdapterTest, ServicesReadAndCreateDrawings) {
  auto db = dwgServices().createDatabase();
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->metric());
  std::string why;
  EXPECT_EQ(dwgServices().readFile("/nonexistent/x.dwg", &why), nullptr);
  EXPECT_NE(why.find("cannot open"), std::string::npos);
}

}  // namespace
