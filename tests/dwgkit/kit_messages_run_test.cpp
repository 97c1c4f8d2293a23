// A run of the real program reading, through the kit, a drawing with
// blocks, dimensions, points and a text of German letters: the kit's
// messages are numbered and in the protocol, naming what was not converted
// by kind, and the context lines name the drawing entity; the subfigure
// messages insert their names; the QXL progress never goes back, and the
// letters stay letters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "../qxl/qxl_check.h"
#include "driver/driver_test_util.h"
#include "dwg_in_fixture.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

class KitMessagesRunTest : public dwgtest::ReaderTest {
 protected:
  // The drawing as DXF, translated by the program; its exit code.
  int translate() {
    const fs::path dxf = dir_ / "t.dxf";
    EXPECT_TRUE(kit::writeFile(*db_, dxf.string(), kit::FileType::Dxf, kit::Release::R2000).ok);
    drivertest::write_file(dir_ / "run.cfg", "TR_TEMP ./\n");
    const std::string cmd = "cd '" + dir_.string() + "' && " + drivertest::trelvin() +
                            " -lang english -dxfin t.dxf t.qxl run.cfg >out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    console_ = drivertest::read_file(dir_ / "out.txt");
    protocol_ = drivertest::read_file(dir_ / "dxfin_t_0.pro");
    qxl_ = drivertest::read_file(dir_ / "t.qxl");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void dimension(const char* blockName, double x) {
    kit::BlockRecord* b = block(blockName);
    line(b, x, 0, x + 10, 0);
    line(b, x, 0, x, 5);
    line(b, x + 10, 0, x + 10, 5);
    auto d = std::make_unique<kit::Dimension>(0);
    d->block = blockName;
    d->p13 = {x, 0, 0};
    d->p14 = {x + 10, 0, 0};
    d->defPoint = {x + 5, 5, 0};
    add(db_->modelSpace(), std::move(d));
  }
  std::string console_, protocol_, qxl_;
};

TEST_F(KitMessagesRunTest, MessagesNumberedNamedAndInTheProtocol) {
  // Each further reference of a block already made adds its rows to the
  // total while the drawing is converted.
  kit::BlockRecord* part = block("Part 1");
  for (int i = 0; i < 30; ++i) line(part, i, 0, i + 1, 1);
  for (double x : {0.0, 40.0, 80.0, 120.0}) insert(db_->modelSpace(), "Part 1", {x, 50, 0});
  for (double x : {0.0, 30.0, 60.0}) dimension(("*D" + std::to_string(static_cast<int>(x))).c_str(), x);
  for (double x : {1.0, 2.0}) {
    auto p = std::make_unique<kit::Point>();
    p->position = {x, x, 0};
    add(db_->modelSpace(), std::move(p));
  }
  for (int i = 0; i < 20; ++i) line(db_->modelSpace(), i, 100, i + 1, 101);
  auto t = std::make_unique<kit::Text>();
  t->text = "\xC4 \xD6 \xDC \xE4 \xF6 \xFC \xDF";
  t->position = {0, 80, 0};
  add(db_->modelSpace(), std::move(t));

  ASSERT_EQ(translate(), 0) << console_;
  // No message in the kit's own unnumbered form, none with an empty insertion.
  EXPECT_THAT(console_, Not(ContainsRegex("(^|\n)(Error|Warning|Note): "))) << console_;
  for (const std::string& text : {console_, protocol_}) {
    EXPECT_THAT(text, HasSubstr("(1135) in module DwgIn::ConvertEntities")) << text;
    EXPECT_THAT(text, HasSubstr("Entities without a Brannox element, not converted: POINT (2)\n")) << text;
    EXPECT_THAT(text, Not(HasSubstr("&t"))) << text;
  }
  // The subfigure whose name is no file name: its names, and the block it is.
  EXPECT_THAT(protocol_, HasSubstr("The subfigure name \"Part 1\" cannot be used")) << protocol_;
  EXPECT_THAT(protocol_, HasSubstr("the subfigure is written under the name \"Part_1\"")) << protocol_;
  EXPECT_THAT(protocol_, ContainsRegex("cannot be used[^\n]*\nDrawing entity BLOCK, handle [0-9A-F]+\n")) << protocol_;
  // Kit rows have no DXF lines or parameter pointers to name.
  EXPECT_THAT(protocol_, Not(HasSubstr("DXF group in line"))) << protocol_;
  EXPECT_THAT(protocol_, Not(HasSubstr("parameter data pointer"))) << protocol_;

  // Progress lines only go forward (the QXL check), and there are several.
  EXPECT_EQ(qxltest::faults_text(qxl_), "");
  int progress = 0;
  for (std::size_t p = qxl_.find("show_status_percent ("); p != std::string::npos;
       p = qxl_.find("show_status_percent (", p + 1))
    ++progress;
  EXPECT_GE(progress, 4) << qxl_;
  EXPECT_THAT(qxl_, HasSubstr("@196 @214 @220 @228 @246 @252 @223"));
}

}  // namespace
