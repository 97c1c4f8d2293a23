/*
 * Exercises a small regular expression engine that comes in two builds. Compiling returns an owned
 * program or null, and executing returns 1 or 0 and stores start and end pointers into the
 * caller's text, so that text must outlive their use. The igs_ functions leave errors in the
 * string igs_RegexpError, while the second build prints them on standard error. Since a failed
 * match and an error both return 0, the tests clear that string first and read it afterwards.
 */
#include "driver/regexp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The text of pointer pair n, or "-" when the group took no part.
template <int N>
std::string part(const rgx::BasicRegexp<N>& r, int n) {
  if (r.startp[n] == nullptr || r.endp[n] == nullptr) return "-";
  return std::string(r.startp[n], r.endp[n]);
}

TEST(Regexp, Matches) {
  // Alternatives are tried from left to right: "(a|ab)(c|bcd)" takes "a" and then "bcd", not the
  // longer "ab". In "(a|b|)c" the empty branch takes part, so its group is "" and not "-". A "]"
  // in first place and a "-" at either edge of a set are literal. Bytes above 0x7f must compare as
  // unsigned for the range \xc0-\xff to work.
  struct Case {
    const char* pattern;
    const char* text;
    int matched;
    const char* whole;
    const char* group1;
    const char* group2;
  } cases[] = {
      {"ab*c", "ac", 1, "ac", "-", "-"},
      {"ab*c", "xabbbcx", 1, "abbbc", "-", "-"},
      {"ab+c", "ac", 0, "", "", ""},
      {"ab+c", "abbc", 1, "abbc", "-", "-"},
      {"(a|ab)(c|bcd)", "abcd", 1, "abcd", "a", "bcd"},
      {"[]a]", "]", 1, "]", "-", "-"},
      {"[^0-9]", "5", 0, "", "", ""},
      {"[^0-9]", "", 0, "", "", ""},
      {"[^0-9]", "5x", 1, "x", "-", "-"},
      {"[a-]", "-", 1, "-", "-", "-"},
      {"[a-a]", "a", 1, "a", "-", "-"},
      {"[-z]+", "a-z-", 1, "-z-", "-", "-"},
      {"colou?r", "color", 1, "color", "-", "-"},
      {"x(ab)+y", "xababy", 1, "xababy", "ab", "-"},
      {"(a*)b", "aab", 1, "aab", "aa", "-"},
      {"(x)?z", "z", 1, "z", "-", "-"},
      {"a.c", "abc", 1, "abc", "-", "-"},
      {".", "", 0, "", "", ""},
      {"^$", "", 1, "", "-", "-"},
      {"^a", "ba", 0, "", "", ""},
      {"a$", "aba", 1, "a", "-", "-"},
      {"a^b", "ab", 0, "", "", ""},
      {"\\(\\*\\)", "f(*)", 1, "(*)", "-", "-"},
      {"[\x18\x19\x1d\x1e\x1f]+", "a\x19\x1e" "b", 1, "\x19\x1e", "-", "-"},
      {"[\xd8\xf8]", "x\xf8", 1, "\xf8", "-", "-"},
      {"[\xc0-\xff]+", "a\xe4\xf6z", 1, "\xe4\xf6", "-", "-"},
      {"(a|b|)c", "xc", 1, "c", "", "-"},
      {"([0-9]+)[.,]([0-9]*)", "R 12,50 mm", 1, "12,50", "12", "50"},
      {"x*abc", "zzabc", 1, "abc", "-", "-"},
      {"x*abc", "zzab", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    auto r = rgx::igs_RegComp(c.pattern);
    ASSERT_NE(r, nullptr) << c.pattern << ": " << rgx::igs_RegexpError;
    EXPECT_EQ(rgx::igs_RegExec(r.get(), c.text, c.text), c.matched) << c.pattern << " on " << c.text;
    // After a failed match the pointers are not compared; the empty strings in those rows are
    // fillers.
    if (!c.matched) continue;
    EXPECT_EQ(part(*r, 0), c.whole) << c.pattern;
    EXPECT_EQ(part(*r, 1), c.group1) << c.pattern;
    EXPECT_EQ(part(*r, 2), c.group2) << c.pattern;
  }
}

TEST(Regexp, NineGroups) {
  auto r = rgx::igs_RegComp("(a)(b)(c)(d)(e)(f)(g)(h)(i)");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(rgx::igs_RegExec(r.get(), "abcdefghi", "abcdefghi"), 1);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(part(*r, n), std::string(1, static_cast<char>('a' + n - 1)));
  // Slot 0 is the whole match and 1 to 9 are the groups, so slot 10 stays null.
  EXPECT_EQ(r->startp[10], nullptr);
}

TEST(Regexp, CallerGivesStartPosition) {
  const char* text = "ab";
  auto either = rgx::igs_RegComp("x|^b");
  ASSERT_NE(either, nullptr);
  // The search begins at the second argument, while the third says where "^" matches. "^b"
  // therefore fits at the "b", one character into the searched text.
  ASSERT_EQ(rgx::igs_RegExec(either.get(), text, text + 1), 1);
  EXPECT_EQ(either->startp[0], text + 1);
  auto anchored = rgx::igs_RegComp("^b");
  ASSERT_NE(anchored, nullptr);
  EXPECT_EQ(anchored->anchored, 1);
  EXPECT_EQ(rgx::igs_RegExec(anchored.get(), text, text + 1), 0)
      << "an anchored pattern is tried at the start of the text alone";
}

TEST(Regexp, CompileErrors) {
  // A repeat over something that can match nothing is refused, since it could loop without
  // advancing. "[]" counts as unclosed because its "]" is taken as a member of the set. Ten groups
  // are one more than the slots allow.
  struct Case {
    const char* pattern;
    const char* error;
  } cases[] = {
      {"a**", "nested *?+"},
      {"a+?", "nested *?+"},
      {"(a*)*", "*+ operand could be empty"},
      {"(a?)+", "*+ operand could be empty"},
      {"(", "unmatched ()"},
      {"x)", "unmatched ()"},
      {"(a", "unmatched ()"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
      {"*a", "?+* follows nothing"},
      {"a|+", "?+* follows nothing"},
      {"[b-a]", "invalid [] range"},
      {"[abc", "unmatched []"},
      {"[]", "unmatched []"},
      {"a\\", "trailing \\"},
      {nullptr, "NULL argument"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that the text of the previous row cannot satisfy the comparison.
    rgx::igs_RegexpError.clear();
    EXPECT_EQ(rgx::igs_RegComp(c.pattern), nullptr) << (c.pattern ? c.pattern : "null");
    EXPECT_EQ(rgx::igs_RegexpError, c.error) << (c.pattern ? c.pattern : "null");
  }
  rgx::igs_RegexpError.clear();
  // 32,755 characters compile to 32,766 bytes, 11 more than the pattern; one more character
  // crosses the limit.
  EXPECT_EQ(rgx::igs_RegComp(std::string(32756, 'a').c_str()), nullptr);
  EXPECT_EQ(rgx::igs_RegexpError, "regexp too big");
  EXPECT_NE(rgx::igs_RegComp(std::string(32755, 'a').c_str()), nullptr) << "32,766 bytes still fit";
}

TEST(Regexp, MatchErrors) {
  rgx::igs_RegexpError.clear();
  EXPECT_EQ(rgx::igs_RegExec(nullptr, "a", "a"), 0);
  EXPECT_EQ(rgx::igs_RegexpError, "NULL parameter");
  auto r = rgx::igs_RegComp("a");
  ASSERT_NE(r, nullptr);
  rgx::igs_RegexpError.clear();
  EXPECT_EQ(rgx::igs_RegExec(r.get(), nullptr, nullptr), 0);
  EXPECT_EQ(rgx::igs_RegexpError, "NULL parameter");
  // The first byte of a program is a marker that is checked before matching; overwriting it must
  // stop the run.
  r->program[0] = 0;
  EXPECT_EQ(rgx::igs_RegExec(r.get(), "a", "a"), 0);
  EXPECT_EQ(rgx::igs_RegexpError, "corrupted program");
}

TEST(Regexp, DeepMatchFailsInsteadOfOverflowing) {
  auto r = rgx::igs_RegComp("(ab)*c");
  ASSERT_NE(r, nullptr);
  std::string text;
  // Each pass through the group nests the matcher deeper, and 20,000 passes exceed its limit. The
  // outcome is 0 with an error text, although the text would match.
  for (int i = 0; i < 20000; ++i) text += "ab";
  text += 'c';
  rgx::igs_RegexpError.clear();
  EXPECT_EQ(rgx::igs_RegExec(r.get(), text.c_str(), text.c_str()), 0);
  EXPECT_EQ(rgx::igs_RegexpError, "match nested too deeply");
  std::string short_text = "ababc";
  // The same program works again at once, so the depth count does not carry over from the aborted
  // match.
  EXPECT_EQ(rgx::igs_RegExec(r.get(), short_text.c_str(), short_text.c_str()), 1);
}

TEST(Regexp, SecondBuild) {
  auto r = rgx::regcomp("^st+[0-9]");
  ASSERT_NE(r, nullptr);
  // This build takes no separate start position. "t+" takes both letters and the set one digit,
  // which leaves "stt1".
  EXPECT_EQ(rgx::regexec(r.get(), "stt100"), 1);
  EXPECT_EQ(part(*r, 0), "stt1");
  EXPECT_EQ(rgx::regexec(r.get(), "xstt100"), 0) << "\"^\" stands at the start of the text";
  // One whole match and nine groups.
  EXPECT_EQ(rgx::trc_Regexp::kPointers, 10);

  CaptureStderr();
  EXPECT_EQ(rgx::regcomp("a**"), nullptr);
  EXPECT_EQ(rgx::regexec(nullptr, "a"), 0);
  EXPECT_EQ(GetCapturedStderr(), "regerror: nested *?+\nregerror: NULL parameter\n");
}

}  // namespace
