// Every message number that the sources report has a text in the German and
// the English message file, and the two files hold the same numbers once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Numbers of a message file; duplicates counted.
std::map<int, int> numbers_of(const fs::path& file) {
  std::map<int, int> n;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] < '0' || line[0] > '9') continue;
    ++n[std::stoi(line)];
  }
  return n;
}

// Message numbers in the sources: the number argument of the reporting
// functions (every literal of it, so "dxf ? 971 : 970" gives both), and the
// first argument of the text fetchers and the small reporting helpers.
std::set<int> numbers_in_sources() {
  static const std::regex report(R"(\b(?:mfa1[012]0_meld_\w+|mfa12[56]_\w+)\(\s*[^,()]*(?:\([^()]*\))?[^,()]*,\s*([^,;]+),)");
  static const std::regex first(R"(\b(?:mfa05[01]_hole_meld_text|mfa800_hole_fehl_meld|text_of|note_with|warn)\(\s*([^,;)]+)[,)])");
  static const std::regex literal(R"(\b\d+\b)");
  std::set<int> found;
  for (auto& e : fs::recursive_directory_iterator(testsupport::source_dir() / "src")) {
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (const std::regex* re : {&report, &first})
      for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) {
        std::string arg = (*it)[1];
        for (std::sregex_iterator n(arg.begin(), arg.end(), literal); n != std::sregex_iterator(); ++n) {
          int v = std::stoi(n->str());
          if (v > 2) found.insert(v);  // 0: a number without text on purpose; 1, 2: destinations
        }
      }
  }
  return found;
}

TEST(MessageTexts, EveryReportedNumberHasBothTexts) {
  auto de = numbers_of(testsupport::source_dir() / "data/msc/dt_de.msg");
  auto en = numbers_of(testsupport::source_dir() / "data/msc/dt_en.msg");
  std::set<int> used = numbers_in_sources();
  EXPECT_GT(used.size(), 40u);  // the scan itself works
  for (int n : used) {
    EXPECT_TRUE(de.count(n)) << "no German text for " << n;
    EXPECT_TRUE(en.count(n)) << "no English text for " << n;
  }
}

TEST(MessageTexts, BothFilesHoldTheSameNumbersOnce) {
  auto de = numbers_of(testsupport::source_dir() / "data/msc/dt_de.msg");
  auto en = numbers_of(testsupport::source_dir() / "data/msc/dt_en.msg");
  for (auto [n, count] : de) {
    EXPECT_EQ(count, 1) << "German text " << n << " appears " << count << " times";
    EXPECT_TRUE(en.count(n)) << "German text " << n << " has no English one";
  }
  for (auto [n, count] : en) {
    EXPECT_EQ(count, 1) << "English text " << n << " appears " << count << " times";
    EXPECT_TRUE(de.count(n)) << "English text " << n << " has no German one";
  }
}

TEST(MessageTexts, TextsFitTheMessageLayer) {
  for (const char* f : {"data/msc/dt_de.msg", "data/msc/dt_en.msg"}) {
    std::ifstream in(testsupport::source_dir() / f);
    std::string line;
    while (std::getline(in, line)) {
      auto sep = line.find(' ');
      if (sep == std::string::npos) continue;
      EXPECT_LE(line.size() - sep - 1, 128u) << f << ": " << line;
    }
  }
}

}  // namespace
