// The kit adapter's message catalogues: every key the adapter reports has a
// German and an English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> catalogueKeys(const fs::path& p) {
  std::set<std::string> keys;
  std::istringstream in(drivertest::read_file(p));
  std::string line;
  const std::regex entry(R"(^([^#\s][^\s]*)\s+-.*$)");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, entry)) keys.insert(m[1]);
  return keys;
}

TEST(DwgCatalogue, EveryKeyHasBothTexts) {
  const fs::path msc = testsupport::source_dir() / "data/msc";
  const std::set<std::string> de = catalogueKeys(msc / "dwg_de.msg");
  const std::set<std::string> en = catalogueKeys(msc / "dwg_en.msg");
  EXPECT_EQ(de, en);
  for (const char* header : {"_HeaderMsgNote", "_HeaderMsgWarn", "_HeaderMsgApp", "_HeaderMsgProg", "_HeaderMsgFatal"})
    EXPECT_TRUE(de.count(header)) << header;

  std::set<std::string> used;
  const std::regex literal(R"re("((?:DwgGraphAttr|DwgOutPara|DwgIn|DwgOut)::[A-Za-z0-9_]+)")re");
  // Handlers whose keys are the handler's name and a suffix.
  const std::regex computed(R"re(colorAssign\("(handle_[A-Za-z]+)")re");
  for (const auto& f : fs::directory_iterator(testsupport::source_dir() / "src/dwgkit")) {
    if (f.path().extension() != ".cpp") continue;
    const std::string text = drivertest::read_file(f.path());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) used.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), computed), end; it != end; ++it)
      for (const char* suffix : {"_1", "_2", "_3", "_4"}) used.insert("DwgGraphAttr::" + (*it)[1].str() + suffix);
  }
  EXPECT_GT(used.size(), 60u);
  for (const std::string& key : used) {
    EXPECT_TRUE(de.count(key)) << key << " (German)";
    EXPECT_TRUE(en.count(key)) << key << " (English)";
  }
}

}  // namespace
