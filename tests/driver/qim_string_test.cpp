/*
 * Pins down a string class that owns a C buffer and tells "no buffer" from "empty text". Capacity
 * includes the terminator, so the exact sizes checked here show when a buffer is kept and when it
 * is replaced. Misuse is reported on standard error and answered with a harmless value instead of
 * an exception. Tokenizing state is shared between strings, which makes the order of firstToken
 * and nextToken calls matter.
 */
#include "driver/qim_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Turns a null buffer into "" so that results can be compared as text. It hides the difference
// between null and empty, so tests that care look at c_str() directly.
std::string text(const qimString& s) { return s.c_str() ? s.c_str() : ""; }

TEST(QimString, BufferRules) {
  qimString none;
  EXPECT_EQ(none.c_str(), nullptr);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.length(), 0);
  none.assign("");
  EXPECT_EQ(none.c_str(), nullptr) << "an empty text gives no buffer to a string without one";

  // The number is a capacity, not a text. "abc" needs 4 of the 20 bytes, so nothing is
  // reallocated.
  qimString roomy(20);
  roomy = "abc";
  EXPECT_EQ(roomy.capacity(), 20) << "a text that fits stays in the buffer";
  roomy = "";
  ASSERT_NE(roomy.c_str(), nullptr);
  EXPECT_EQ(roomy.capacity(), 1) << "an empty text leaves a one-byte buffer";
  roomy = "longer text";
  // 11 characters and the terminator make 12; the one-byte buffer had to be replaced.
  EXPECT_EQ(roomy.capacity(), 12);
  roomy.append("xy");
  EXPECT_EQ(roomy.capacity(), 14) << "append reallocates exactly";
  // Appending null changes nothing. The cast makes the argument a plain character pointer.
  roomy.append(static_cast<const char*>(nullptr));
  EXPECT_EQ(text(roomy), "longer textxy");

  // Source and target are the same object, so the old buffer must not be released before its text
  // has been copied.
  qimString self("self");
  self = self;
  self.append(self);
  EXPECT_EQ(text(self), "selfself");
  self.assign(self.c_str() + 4);  // overlapping source in the own buffer
  EXPECT_EQ(text(self), "self");
}

TEST(QimString, Substr) {
  // Both ends are inclusive, so 0 to 0 yields "a", and a "to" of -1 means the last character.
  // Index 6 is already outside "abcdef", and an empty text has no valid start, not even 0.
  struct Case {
    const char* text;
    int from, to;
    const char* result;
    const char* error;
  } cases[] = {
      {"abcdef", 2, -1, "cdef", ""},
      {"abcdef", 0, 0, "a", ""},
      {"abcdef", 2, 1, "", "parameter error qimString::substr(abcdef,2,1)\n"},
      {"abcdef", -1, 3, "", "parameter error qimString::substr(abcdef,-1,3)\n"},
      {"abcdef", 3, 6, "", "parameter error qimString::substr(abcdef,3,6)\n"},
      {"", 0, -1, "", "parameter error qimString::substr(,0,-1)\n"},
  };
  for (const Case& c : cases) {
    CaptureStderr();
    qimString part = qimString(c.text).substr(c.from, c.to);
    EXPECT_EQ(GetCapturedStderr(), c.error) << c.text << " " << c.from << " " << c.to;
    EXPECT_EQ(text(part), c.result);
    if (*c.error) {
      // A failed call returns a string without a buffer, which text() alone could not show.
      EXPECT_EQ(part.c_str(), nullptr);
    }
  }
  EXPECT_EQ(qimString("abcdef").substr(1, 3).capacity(), 4);
}

TEST(QimString, IndexAccess) {
  qimString s("abc");
  // Index -1 addresses the last character.
  EXPECT_EQ(s[-1], 'c');
  EXPECT_EQ(s[0], 'a');
  s[1] = 'X';
  EXPECT_EQ(text(s), "aXc");

  CaptureStderr();
  // Writing through a bad index lands in a scratch character shared by such accesses, so the
  // string itself stays unchanged.
  char& beyond = s[3];
  EXPECT_EQ(GetCapturedStderr(), "qimString::operator[]: Attempt to access index 3 for qimString of length 3\n");
  CaptureStderr();
  char& negative = s[-4];
  EXPECT_EQ(GetCapturedStderr(), "qimString::operator[]: Attempt to access negative index of qimString\n\n");
  EXPECT_EQ(&beyond, &negative) << "one scratch character for every bad index";
  EXPECT_EQ(beyond, ' ');
  EXPECT_EQ(text(s), "aXc");
}

TEST(QimString, Replace) {
  // Just the first occurrence is replaced, and its position is returned, or -1 without a hit. In
  // "abcab", "ab" is found at 0, the later one stays, and "Xcab" results.
  struct Case {
    const char* old_text;
    const char* new_text;
    int result;
    const char* after;
  } cases[] = {
      {"ab", "X", 0, "Xcab"},
      {"b", "YY", 1, "aYYcab"},
      {"z", "Q", -1, "abcab"},
      {"cab", "", 2, "ab"},
  };
  for (const Case& c : cases) {
    qimString s("abcab");
    EXPECT_EQ(s.replace(c.old_text, c.new_text), c.result) << c.old_text;
    EXPECT_EQ(text(s), c.after) << c.old_text;
  }
}

TEST(QimString, AppendPath) {
  qimString dir("dir");
  dir.appendPath("x");
  EXPECT_EQ(text(dir), "dir/x");
  qimString slash("dir/");
  slash.appendPath("x");
  EXPECT_EQ(text(slash), "dir/x");

  // The check for a trailing slash reads index -1, which an empty string does not have. That
  // prints the message and yields the scratch blank; a blank is no slash, so one is added and "/x"
  // results.
  qimString empty;
  CaptureStderr();
  empty.appendPath("x");
  EXPECT_EQ(GetCapturedStderr(), "qimString::operator[]: Attempt to access negative index of qimString\n\n");
  EXPECT_EQ(text(empty), "/x");
}

TEST(QimString, EditsAndSearches) {
  qimString s("  \t\nMixed Case");
  s.trimLeft();
  EXPECT_EQ(text(s), "Mixed Case");
  s.toupper();
  EXPECT_EQ(text(s), "MIXED CASE");
  s.tolower();
  EXPECT_EQ(text(s), "mixed case");
  EXPECT_TRUE(qimStrEqualNoCase(s, "MiXeD cAsE"));
  EXPECT_FALSE(s == qimString("MIXED CASE"));
  // Equality treats a missing buffer like an empty text.
  EXPECT_TRUE(qimString() == qimString(""));
  EXPECT_EQ(s.find("case"), 6);
  EXPECT_EQ(s.find("nope"), -1);
  EXPECT_EQ(s.findFirstOf("xy"), 2);
  // Without a hit this returns the length, while find returns -1; callers must not mix up the two
  // tests.
  EXPECT_EQ(s.findFirstOf("QZ"), s.length());
  // The result is 1 when something was cut off, and 0 when the text was short enough or the length
  // is negative.
  EXPECT_EQ(s.truncate(5), 1);
  EXPECT_EQ(text(s), "mixed");
  EXPECT_EQ(s.truncate(5), 0);
  EXPECT_EQ(s.truncate(-1), 0);

  qimString name("a b-c.d");
  // The result counts replacements: the blank, the dash and the dot.
  EXPECT_EQ(name.replaceNotIn("abcd", '_'), 3);
  EXPECT_EQ(text(name), "a_b_c_d");

  qimString base("ab");
  EXPECT_EQ(text(base + 'c'), "abc");
  EXPECT_EQ(text(base + qimString("de")), "abde");
  EXPECT_EQ(text(base), "ab");
  EXPECT_EQ(text(qimString::fromInt(-42)), "-42");
  std::ostringstream out;
  // A string without a buffer writes nothing to the stream.
  out << base << '|' << qimString();
  EXPECT_EQ(out.str(), "ab|");
}

TEST(QimString, NumberConversion) {
  struct Case {
    const char* text;
    int int_value;
    int int_out;
    double double_value;
    int double_out;
  } cases[] = {
      {"42x", 42, 1, 42.0, 1},   {"  -7", -7, 1, -7.0, 1}, {"3.5e2", 3, 1, 350.0, 1},
      {"x1", 0, 0, 0.0, 0},      {"", 0, -1, 0.0, -1},     {"   ", 0, -1, 0.0, -1},
      {"99999999999", 2147483647, 1, 99999999999.0, 1},
  };
  for (const Case& c : cases) {
    // 99 is none of the possible results, so a call that fails to set it is noticed.
    int out = 99;
    EXPECT_EQ(qimString(c.text).toInt(&out), c.int_value) << c.text;
    EXPECT_EQ(out, c.int_out) << c.text;
    EXPECT_DOUBLE_EQ(qimString(c.text).toDouble(&out), c.double_value) << c.text;
    EXPECT_EQ(out, c.double_out) << c.text;
  }
  int out = 99;
  EXPECT_EQ(qimString().toInt(&out), 0);
  EXPECT_EQ(out, -1);
}

TEST(QimString, Tokens) {
  // Two adjacent separators enclose no token: after "b" comes "c", not an empty text.
  qimString s("a,b,,c");
  EXPECT_STREQ(s.firstToken(","), "a");
  EXPECT_STREQ(s.nextToken(","), "b");
  qimString other("x,y");
  EXPECT_EQ(other.nextToken(","), nullptr) << "the tokenizer belongs to the last firstToken";
  // The refused call on the other string did not disturb the position in this one.
  EXPECT_STREQ(s.nextToken(","), "c");
  EXPECT_EQ(s.nextToken(","), nullptr);
  EXPECT_EQ(s.nextToken(","), nullptr);

  {
    qimString gone("p q");
    EXPECT_STREQ(gone.firstToken(" "), "p");
  }
  qimString after("r s");
  EXPECT_EQ(after.nextToken(" "), nullptr) << "a destroyed string ends the tokenizer";

  qimString replaced("m n");
  EXPECT_STREQ(replaced.firstToken(" "), "m");
  // The longer text needs a new buffer, so the remembered position would point into released
  // memory.
  replaced = "a much longer text than before";
  EXPECT_EQ(replaced.nextToken(" "), nullptr) << "a new buffer ends the tokenizer";
  EXPECT_EQ(qimString().firstToken(" "), nullptr);
  EXPECT_EQ(qimString(" , ").firstToken(", "), nullptr);
}

TEST(QimString, ReadWords) {
  // Blanks and tabs before a word are skipped, but inside a word a tab belongs to it. A newline
  // ends a word without being consumed and so begins the next one: "x\ny" gives "x" and "\ny". In
  // quotes an escaped quote keeps its backslash, and an unclosed quote still delivers what was
  // read.
  struct Case {
    std::string input;
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {"  \"ab\\\"c\"", {"ab\\\"c"}, ""},
      {"a\tb c", {"a\tb", "c"}, ""},
      {"\t x\ny", {"x", "\ny"}, ""},
      {"\"open", {"open"}, "No close quote found in string."},
      {"\"end\\", {"end\\"}, "No close quote found in string."},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::vector<std::string> got;
    qimString word("old");
    CaptureStderr();
    while (in >> word) got.push_back(text(word));
    EXPECT_EQ(GetCapturedStderr(), c.error) << c.input;
    EXPECT_EQ(got, c.words) << c.input;
    EXPECT_EQ(text(word), "") << "the end of the input leaves an empty string";
  }
}

TEST(QimString, ReadWordCutAt999) {
  std::istringstream in(std::string(1500, 'x') + " next");
  qimString word;
  in >> word;
  // 501 of the 1500 characters are read and thrown away, so the next extraction starts at the
  // following word.
  EXPECT_EQ(word.length(), 999);
  in >> word;
  EXPECT_EQ(text(word), "next") << "the rest of an over-long word is dropped";
}

}  // namespace
