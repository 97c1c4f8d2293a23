// Random input for the parsers of the support library: none may crash, hang
// or read outside its data. A fixed seed keeps every run the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "driver/qim_string.h"
#include "driver/regexp.h"
#include "driver/text_file_reader.h"
#include "test_support.h"

namespace {

// Random bytes, mostly from the characters that matter to the parser.
std::string random_bytes(std::mt19937& rng, const std::string& favoured, size_t max_length, bool allow_nul) {
  std::uniform_int_distribution<size_t> length(0, max_length);
  std::uniform_int_distribution<int> pick(0, 3);
  // The favoured set must not be empty, since size() - 1 would wrap around to a huge index.
  std::uniform_int_distribution<size_t> fav(0, favoured.size() - 1);
  // Without NUL the range starts at 1, so a parser that takes c_str() sees the whole string.
  std::uniform_int_distribution<int> any(allow_nul ? 0 : 1, 255);
  std::string s(length(rng), ' ');
  // Three of the four picks are non-zero, so about three quarters of the characters come from the
  // favoured set.
  for (char& c : s) c = pick(rng) ? favoured[fav(rng)] : static_cast<char>(any(rng));
  return s;
}

// Runs two builds of the expression code side by side. They must accept the same patterns and find
// the same matches, so each serves as the expected answer for the other.
TEST(SupportFuzz, RegularExpressions) {
  std::mt19937 rng(4711);
  const std::string pattern_chars = "^$.[]()|?+*\\-ab0";
  const std::string text_chars = "ab0-]()*\\";
  testing::internal::CaptureStderr();  // the second build prints its errors
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string pattern = random_bytes(rng, pattern_chars, 12, false);
    auto first = rgx::igs_RegComp(pattern.c_str());
    auto second = rgx::regcomp(pattern.c_str());
    ASSERT_EQ(first == nullptr, second == nullptr) << pattern;
    if (!first) continue;
    ++compiled;
    for (int k = 0; k < 4; ++k) {
      std::string text = random_bytes(rng, text_chars, 16, false);
      int a = rgx::igs_RegExec(first.get(), text.c_str(), text.c_str());
      int b = rgx::regexec(second.get(), text.c_str());
      ASSERT_EQ(a, b) << pattern << " on " << text;
      if (!a) continue;
      const char* end = text.c_str() + text.size();
      for (int n = 0; n < 10; ++n) {
        // A group without a match has no start pointer; the others must lie within the text.
        if (!first->startp[n]) continue;
        ASSERT_GE(first->startp[n], text.c_str());
        ASSERT_LE(first->endp[n], end);
      }
    }
  }
  testing::internal::GetCapturedStderr();
  // Rejected patterns are skipped, so without this the test could pass having matched almost
  // nothing.
  EXPECT_GT(compiled, 1000);
}

TEST(SupportFuzz, TextFileReader) {
  std::mt19937 rng(815);
  auto dir = testsupport::scratch_dir("fuzz_reader");
  auto path = (dir / "random.txt").string();
  std::uniform_int_distribution<int> size(1, 12);
  for (int i = 0; i < 400; ++i) {
    std::ofstream(path, std::ios::binary) << random_bytes(rng, "\n\r#/* a", 200, true);
    for (int logical = 0; logical < 2; ++logical) {
      TextFileReader reader(path.c_str());
      char line[16];
      int calls = 0;
      for (;; ++calls) {
        ASSERT_LT(calls, 1000) << "the reader does not come to an end";
        int n = size(rng);
        int r = logical ? reader.readLogicalLine(line, n) : reader.readLine(line, n);
        // The end is reported differently: 0 by readLogicalLine, -1 by readLine.
        if (r == (logical ? 0 : -1)) break;
        // With n of 1, these two checks leave one answer besides the end: 0 from readLine and -1
        // from readLogicalLine.
        ASSERT_GE(r, n >= 2 ? 0 : -1);
        ASSERT_LT(r, n);
        ASSERT_LE(reader.position(), reader.length());
      }
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(SupportFuzz, QimStringWords) {
  std::mt19937 rng(1234);
  testing::internal::CaptureStderr();  // unclosed quotes are reported
  for (int i = 0; i < 3000; ++i) {
    // Inputs may be longer than the 999 characters allowed for a word, so the limit can be
    // reached.
    std::istringstream in(random_bytes(rng, " \t\n\"\\ab", 1500, true));
    qimString word;
    for (int words = 0; in >> word; ++words) {
      ASSERT_LT(words, 2000);
      ASSERT_LE(word.length(), 999);
    }
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
