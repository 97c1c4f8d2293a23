/*
 * Writes small files byte for byte into a scratch directory, reads them back through
 * TextFileReader and compares both the texts and the returned counts. The count is part of the
 * contract: the two line readers signal the end with different values, and a last line counts two
 * more than its text. Positions refer to the text as held after line end conversion, not to the
 * bytes of the file. A final test covers the growth of TextFileReaderList.
 */
#include "driver/text_file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

class TextFileReaderTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::scratch_dir("textfilereader"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
  // its statement, so the file is complete before its path is returned, and the counter gives each
  // file of a test its own name.
  std::string write(const std::string& bytes) {
    auto path = (dir_ / ("f" + std::to_string(files_++) + ".txt")).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Every result of a line reader up to its end value, with the texts.
  template <class Read>
  static std::vector<std::pair<int, std::string>> lines(Read read, int end_value, int size = 100) {
    std::vector<std::pair<int, std::string>> out;
    std::vector<char> buffer(static_cast<size_t>(size));
    // A reader that fails to reach its end value gives 100 entries and a failed comparison instead
    // of an endless loop. The end value is recorded too, so the expected lists also check that the
    // text is empty at the end.
    for (int guard = 0; guard < 100; ++guard) {
      int r = read(buffer.data(), size);
      out.emplace_back(r, std::string(buffer.data()));
      if (r == end_value) break;
    }
    return out;
  }
  std::filesystem::path dir_;
  int files_ = 0;
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(TextFileReaderTest, LineEndConversion) {
  // The held text carries two closing NULs, hence the explicit string lengths. A line feed becomes
  // CR LF, except as the very first byte, and LF CR is turned round to CR LF. A CR already before
  // a line feed is kept: the 5 bytes of "a\r\nb\n" become 7, and 9 with the NULs.
  struct Case {
    std::string file;
    std::string held;
  } cases[] = {
      {"a\nb", std::string("a\r\nb\0\0", 6)},
      {"\nx", std::string("\nx\0\0", 4)},
      {"a\n\rb", std::string("a\r\nb\0\0", 6)},
      {"a\r\nb\n", std::string("a\r\r\nb\r\n\0\0", 9)},
      {"", std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    TextFileReader reader(write(c.file).c_str());
    ASSERT_EQ(reader.load(), 0);
    EXPECT_EQ(reader.size(), static_cast<int>(c.file.size()));
    EXPECT_EQ(reader.length(), static_cast<int>(c.held.size()));
    EXPECT_EQ(std::string(reader.data(), static_cast<size_t>(reader.length())), c.held) << c.file;
  }
}

TEST_F(TextFileReaderTest, PhysicalLines) {
  TextFileReader reader(write("a\r\n\nbc\n").c_str());
  auto read = [&](char* d, int n) { return reader.readLine(d, n); };
  // After the final line end one more line is read, empty but with result 2, which matches the two
  // closing NULs; only then comes -1. Likewise the unterminated "y" below gives 3, not 1.
  EXPECT_EQ(lines(read, -1), (Lines{{1, "a"}, {0, ""}, {2, "bc"}, {2, ""}, {-1, ""}}));

  TextFileReader empty(write("").c_str());
  auto read_empty = [&](char* d, int n) { return empty.readLine(d, n); };
  EXPECT_EQ(lines(read_empty, -1), (Lines{{2, ""}, {-1, ""}}));

  TextFileReader unterminated(write("x\ny").c_str());
  auto read_unterminated = [&](char* d, int n) { return unterminated.readLine(d, n); };
  EXPECT_EQ(lines(read_unterminated, -1), (Lines{{1, "x"}, {3, "y"}, {-1, ""}}));

  TextFileReader long_line(write("abcdefg\nh\n").c_str());
  auto read_long = [&](char* d, int n) { return long_line.readLine(d, n); };
  // A buffer of 4 takes 3 characters and the terminator, so "abcdefg" arrives as "abc", "def" and
  // "g".
  EXPECT_EQ(lines(read_long, -1, 4), (Lines{{3, "abc"}, {3, "def"}, {1, "g"}, {1, "h"}, {2, ""}, {-1, ""}}))
      << "the rest of a long line comes with the next calls";
}

TEST_F(TextFileReaderTest, LogicalLines) {
  // Comment lines are dropped only when the mark stands in the first column; an indented # stays
  // text. A block comment may span lines and joins what surrounds it: "a " and " d" give "a  d", 4
  // characters. Unclosed, it swallows the rest of the file. The end is 0 here, not the -1 of
  // readLine.
  struct Case {
    std::string file;
    Lines expected;
  } cases[] = {
      {"# comment\n// comment\na /* b\nc */ d\ne\n", {{4, "a  d"}, {1, "e"}, {2, ""}, {0, ""}}},
      {"/* only a comment */\nnext\n", {{4, "next"}, {2, ""}, {0, ""}}},
      {" #indented\na // not a comment\n", {{10, " #indented"}, {18, "a // not a comment"}, {2, ""}, {0, ""}}},
      {"/*\n# inside\n// inside\n*/x\n#after", {{1, "x"}, {0, ""}}},
      {"a/*unclosed\nb\n", {{1, "a"}, {0, ""}}},
      {"", {{2, ""}, {0, ""}}},
  };
  for (const Case& c : cases) {
    TextFileReader reader(write(c.file).c_str());
    auto read = [&](char* d, int n) { return reader.readLogicalLine(d, n); };
    EXPECT_EQ(lines(read, 0), c.expected) << c.file;
  }

  TextFileReader cut(write("abcdef\n#x\n/*q*/y").c_str());
  auto read_cut = [&](char* d, int n) { return cut.readLogicalLine(d, n); };
  // The comment in front of "y" is longer than the buffer, yet "y" arrives whole, since removed
  // characters take no room. Its 3 is again one character plus two.
  EXPECT_EQ(lines(read_cut, 0, 4), (Lines{{3, "abc"}, {3, "def"}, {3, "y"}, {0, ""}}));
}

TEST_F(TextFileReaderTest, MissingFile) {
  std::string path = (dir_ / "absent.txt").string();
  // Built without a name first, so that init itself gives the result for the absent file.
  TextFileReader reader(nullptr);
  EXPECT_EQ(reader.init(path.c_str()), -1);
  EXPECT_FALSE(reader.exists());
  EXPECT_STREQ(reader.name(), path.c_str()) << "the name is kept";
  char line[16];
  EXPECT_EQ(reader.readLine(line, sizeof line), -1);
  EXPECT_EQ(reader.readLogicalLine(line, sizeof line), -1);
  EXPECT_EQ(reader.load(), -1);

  TextFileReader unnamed;
  EXPECT_EQ(unnamed.init(nullptr), -1);
  EXPECT_EQ(unnamed.name(), nullptr);
  EXPECT_EQ(unnamed.readLine(line, sizeof line), -1);
}

TEST_F(TextFileReaderTest, MarksAndRewinds) {
  TextFileReader reader(write("one\ntwo\nthree\n").c_str());
  char line[16];
  reader.readLine(line, sizeof line);
  reader.readLine(line, sizeof line);
  EXPECT_STREQ(line, "two");
  // "two" starts at 4 in the file but at 5 in the held text, where "one" is followed by CR LF.
  EXPECT_EQ(reader.markPosition(), 5) << "a line read marks its start";
  reader.rewindToMark();
  reader.readLine(line, sizeof line);
  EXPECT_STREQ(line, "two");
  reader.mark();
  reader.readLine(line, sizeof line);
  reader.rewindToMark();
  reader.readLine(line, sizeof line);
  EXPECT_STREQ(line, "three");
  EXPECT_EQ(reader.seek(0), 0);
  // seek stores the position it leaves as the mark: 5 for "one", 5 for "two" and 7 for "three",
  // each with its CR LF, make 17. rewind below sets the mark to 0 instead.
  EXPECT_EQ(reader.markPosition(), 17);
  reader.readLine(line, sizeof line);
  EXPECT_STREQ(line, "one");
  reader.rewind();
  EXPECT_EQ(reader.markPosition(), 0);
  EXPECT_EQ(reader.readLogicalLine(line, sizeof line), 3);
  EXPECT_STREQ(line, "one");
}

TEST(TextFileReaderList, GrowsBy25) {
  TextFileReaderList list;
  EXPECT_EQ(list.reserve(), 25);
  // 30 entries pass the first 25 places once, so the reserve ends at 50, and the entry at index 29
  // lies in the added part.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(list.add("nothing.txt"), 0);
  EXPECT_EQ(list.count(), 30);
  EXPECT_EQ(list.reserve(), 50);
  EXPECT_STREQ(list.at(29)->name(), "nothing.txt");
}

}  // namespace
