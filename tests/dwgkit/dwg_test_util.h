// Helpers of the kit adapter's tests: a clean mapper and run state per test
// and the catalogue messages of the adapter recorded as "level:text".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/qim_msg.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_kit_init.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/sta_report.h"
#include "kit/database.h"
#include "outbound/dpe_ausgabe.h"

namespace dwgtest {

inline std::vector<std::string>& messages() {
  static std::vector<std::string> recorded;
  return recorded;
}

inline void record(int level, const char* text) {
  std::string t = text ? text : "";
  while (!t.empty() && t.back() == '\n') t.pop_back();
  messages().push_back(std::to_string(level) + ":" + t);
}

// All recorded messages as one text, one per line.
inline std::string joined() {
  std::string all;
  for (const std::string& m : messages()) all += m + "\n";
  return all;
}

class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override {
    clean();
    qimMsgSetSink(nullptr);
  }
  static void clean() {
    RUN.reset();
    qimMsgReset();
    qimMsgSetSink(record);
    messages().clear();
    dwgGraphAttr().restoreDefaults();
    DwgBase::modeFlag() = 0;
    DwgOut::setLastTextHeight(3.5);
    KIT_LINIEN_STATISTIK = KIT_LINIENARTEN{};
  }
  static DwgGraphAttr& ga() { return dwgGraphAttr(); }
};

// A fresh drawing of release 2000 (DXF) for the writer's builders.
class WriterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    DwgBase::outputVersion() = 23;
    DwgBase::outputType() = 1;
    DwgOut::init(nullptr);
  }
  void TearDown() override {
    dpe011_setz_ausgabe(nullptr);
    DwgBase::outputVersion() = 23;
    DwgBase::outputType() = 1;
    AdapterTest::TearDown();
  }
  static kit::BlockRecord& model() { return *DwgOut::database()->modelSpace(); }
  // The entity appended last to model space.
  template <class T>
  static T& last() {
    return dynamic_cast<T&>(*model().entities.back());
  }
  static std::size_t count() { return model().entities.size(); }
};

}  // namespace dwgtest
