// The kit adapter's message catalogues: every key the adapter reports has a
// German and an English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "driver/driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Collects the first word of each line that has a dash as its next non-blank character: "abc   -
// text" gives "abc". Returning a set makes the order of the catalogue irrelevant and merges
// repeated keys.
std::set<std::string> catalogueKeys(const fs::path& p) {
  std::set<std::string> keys;
  std::istringstream in(drivertest::read_file(p));
  std::string line;
  // "key   - text": a key at the start of the line, then blanks and a dash.
  while (std::getline(in, line)) {
    // A line that starts with a blank cannot open an entry. The cast matters because std::isspace
    // is undefined for negative values, which a plain char can have for non-ASCII bytes.
    if (line.empty() || line[0] == '#' || std::isspace(static_cast<unsigned char>(line[0]))) continue;
    const std::size_t end = line.find_first_of(" \t");
    if (end == std::string::npos) continue;
    const std::size_t dash = line.find_first_not_of(" \t", end);
    if (dash != std::string::npos && line[dash] == '-') keys.insert(line.substr(0, end));
  }
  return keys;
}

TEST(DwgCatalogue, EveryKeyHasBothTexts) {
  const fs::path msc = testsupport::source_dir() / "data/msc";
  const std::set<std::string> de = catalogueKeys(msc / "dwg_de.msg");
  const std::set<std::string> en = catalogueKeys(msc / "dwg_en.msg");
  // Equality works both ways: a key in one language alone fails here even if no source uses it.
  EXPECT_EQ(de, en);
  for (const char* header : {"_HeaderMsgNote", "_HeaderMsgWarn", "_HeaderMsgApp", "_HeaderMsgProg", "_HeaderMsgFatal"})
    EXPECT_TRUE(de.count(header)) << header;

  std::set<std::string> used;
  // Quoted keys of the adapter's classes, and handlers whose keys are the
  // handler's name and a suffix.
  const auto word = [](const std::string& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    return end;
  };
  for (const auto& f : fs::directory_iterator(testsupport::source_dir() / "src/dwgkit")) {
    if (f.path().extension() != ".cpp") continue;
    const std::string text = drivertest::read_file(f.path());
    for (const std::string cls : {"DwgGraphAttr::", "DwgOutPara::", "DwgIn::", "DwgOut::"}) {
      // The opening quote is part of the search text, so string literals match while definitions
      // and calls such as DwgIn::init( do not.
      const std::string open = "\"" + cls;
      for (std::size_t p = text.find(open); p != std::string::npos; p = text.find(open, p + 1)) {
        const std::size_t begin = p + open.size(), end = word(text, begin);
        // The closing quote must follow the word directly. A literal that goes on with a blank or
        // punctuation is ordinary text, not a key.
        if (end > begin && end < text.size() && text[end] == '"') used.insert(cls + text.substr(begin, end - begin));
      }
    }
    const std::string call = "colorAssign(\"handle_";
    for (std::size_t p = text.find(call); p != std::string::npos; p = text.find(call, p + 1)) {
      // Steps back over the 7 characters of "handle_", so the key keeps that prefix: "handle_Abc"
      // stands for DwgGraphAttr::handle_Abc_1 to _4.
      const std::size_t begin = p + call.size() - 7, end = word(text, p + call.size());
      if (end < text.size() && text[end] == '"')
        for (const char* suffix : {"_1", "_2", "_3", "_4"})
          used.insert("DwgGraphAttr::" + text.substr(begin, end - begin) + suffix);
    }
  }
  // Without a lower bound, a scan that found nothing would let the loop below pass without
  // checking a key.
  EXPECT_GT(used.size(), 60u);
  for (const std::string& key : used) {
    EXPECT_TRUE(de.count(key)) << key << " (German)";
    EXPECT_TRUE(en.count(key)) << key << " (English)";
  }
}

}  // namespace
