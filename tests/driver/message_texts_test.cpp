// Every message number that the sources report has a text in the German and
// the English message file, and the two files hold the same numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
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

// The arguments of the call whose "(" is at open, split at the commas
// outside brackets.
std::vector<std::string> arguments(const std::string& text, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return args;
      --depth;
    }
    if (c == ',' && depth == 0) args.emplace_back();
    else args.back() += c;
  }
  return args;
}

bool ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The integer literals of an argument ("dxf ? 971 : 970" gives both).
void literals(const std::string& arg, std::set<int>& found) {
  for (size_t i = 0; i < arg.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(arg[i])) || (i > 0 && (ident(arg[i - 1]) || arg[i - 1] == '.')))
      continue;
    size_t j = i;
    while (j < arg.size() && std::isdigit(static_cast<unsigned char>(arg[j]))) ++j;
    if (j < arg.size() && (ident(arg[j]) || arg[j] == '.')) {
      i = j;
      continue;
    }
    int v = std::stoi(arg.substr(i, j - i));
    if (v > 2) found.insert(v);  // 0: a number without text on purpose
    i = j;
  }
}

// Message numbers in the sources: the number argument of the reporting
// functions, and the first argument of the text fetchers and of the small
// reporting helpers.
std::set<int> numbers_in_sources() {
  struct Call {
    const char* name;
    size_t index;
  };
  const Call calls[] = {{"mfa100_meld_fehl", 1},      {"mfa110_meld_warn", 1},      {"mfa120_meld_meld", 1},
                        {"mfa125_meld_norm", 1},      {"mfa126_iges_meld", 1},      {"mfa051_hole_meld_text", 0},
                        {"mfa050_hole_meld_text", 0}, {"mfa800_hole_fehl_meld", 0}, {"text_of", 0},
                        {"note_with", 0},             {"warn", 0}};
  std::set<int> found;
  for (auto& e : fs::recursive_directory_iterator(testsupport::source_dir() / "src")) {
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (const Call& c : calls) {
      std::string name = std::string(c.name) + "(";
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (at > 0 && ident(text[at - 1])) continue;
        auto args = arguments(text, at + name.size() - 1);
        if (args.size() > c.index) literals(args[c.index], found);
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

TEST(MessageTexts, BothFilesHoldTheSameNumbers) {
  auto de = numbers_of(testsupport::source_dir() / "data/msc/dt_de.msg");
  auto en = numbers_of(testsupport::source_dir() / "data/msc/dt_en.msg");
  for (const auto& [n, times] : de) {
    EXPECT_TRUE(en.count(n)) << "German text " << n << " has no English one";
  }
  for (const auto& [n, times] : en) {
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

// Every "&t" of a message text is filled where the number is reported: the
// text that the report inserts stands in its place (no "&t01" is printed).
TEST(MessageTexts, EveryTextPlaceholderIsFilled) {
  // Texts whose "&t" other code fills: the level name of the statistics
  // and the entity-context lines.
  const std::set<int> elsewhere = {68, 910, 911};
  for (const char* f : {"data/msc/dt_de.msg", "data/msc/dt_en.msg"}) {
    const fs::path file = testsupport::source_dir() / f;
    mfa001_lade_fehl_dtei(file.c_str());
    std::set<int> seen;
    int checked = 0;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
      const int n = std::stoi(line);
      // The first text of a number is the one the layer uses.
      if (!seen.insert(n).second || elsewhere.count(n) || line.find("&t") == std::string::npos) continue;
      FEHL_MELD_STRC.text = "INSERTED";
      const std::string out = mfa800_hole_fehl_meld(n);
      EXPECT_EQ(out.find("&t"), std::string::npos) << f << ": " << n << " prints " << out;
      EXPECT_NE(out.find("INSERTED"), std::string::npos) << f << ": " << n << " prints " << out;
      ++checked;
    }
    EXPECT_GT(checked, 30) << f;
  }
  mfa900_free_text();
  FEHL_MELD_STRC.clear();
}

}  // namespace
