/*
 * Drives the trace facility through command lines, the environment variable trc and a command
 * file, and compares what it prints with exact texts. The facility's state is global, so each test
 * starts from a reset with a sink that collects the output. A trcFunction describes one traced
 * function, and a trcScope on it prints the enter and leave lines. Start commands have to be in
 * place before the first scope or command of a test.
 */
#include "driver/trc_facility.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Global because the sink is a plain function pointer and has no argument for a target. Output is
// appended as it comes.
std::string captured;
void capture(const char* line) { captured += line; }

class TrcTest : public testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = testsupport::scratch_dir("trc");
    // The command file is looked up in the current directory, so an empty scratch directory keeps
    // a stray trcCommand.txt from changing the results.
    std::filesystem::current_path(dir_);
    ::unsetenv("trc");
    restart();
  }
  void TearDown() override {
    trcReset();
    ::unsetenv("trc");
    // Leave the scratch directory before it is removed, or the process would stay in a directory
    // that no longer exists.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  // A fresh facility whose lines go to `captured`.
  static void restart() {
    // The environment is left alone, so a test that set trc gets the same start commands again
    // after a restart.
    trcReset();
    trcSetSink(trcMessage, capture);
    captured.clear();
  }
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  std::filesystem::path old_dir_, dir_;
};

// The scope ends at the closing brace, so one call yields both the enter and the leave line when f
// is traced.
void enter(trcFunction& f) { trcScope scope(f); }

TEST_F(TrcTest, NothingTracedWithoutCommands) {
  // Static, as in the other tests: the facility links registered functions through next, and the
  // reset in TearDown runs after the test's automatic objects are gone.
  static trcFunction f("stt100", "driver");
  enter(f);
  EXPECT_EQ(captured, "");
  EXPECT_EQ(f.traced, 0);
  EXPECT_NE(f.next, nullptr) << "registered at its first scope";
  trcExecute("list status");
  EXPECT_EQ(captured, "\n//\tlist status\ndisplay\tnothing\nprio\t-1\ntrace -\t.*\n//\tlist status end\n\n");
}

TEST_F(TrcTest, CommandFileReadAtFirstScope) {
  // Mixes indented and blank lines, both comment marks, a CR and a leading tab, which must not
  // disturb the two commands.
  std::ofstream("trcCommand.txt") << "  # a comment\n\n// another\ndisplay all\r\n\t trace + stt\n";
  static trcFunction outer("stt100", "driver");
  static trcFunction inner("stt200");
  static trcFunction other("cee100");
  {
    trcScope a(outer);
    enter(other);
    enter(inner);
  }
  // The pattern stt matches outer and inner but not cee100. That scope adds no line, no
  // indentation and no count although it lies inside a traced one.
  EXPECT_EQ(captured, ">> stt100\tdriver\n.. >> stt200\t\n.. << stt200\t\n<< stt100\tdriver\n");
  EXPECT_EQ(outer.count, 1);
  EXPECT_EQ(other.count, 0);
}

TEST_F(TrcTest, CommandsAndAbbreviations) {
  // A missing specifier gives 1 and an unknown one 2; other errors here give -1, a blank line -2.
  // An absent source file is reported but still gives 0. Commands may be shortened: "s" means
  // select, so source needs at least "so".
  struct Case {
    const char* line;
    int result;
    const char* output;
  } cases[] = {
      {"d a", 0, ""},
      {"display v", 0, ""},
      {"display q", 2, "|||| trc error : Unknown specifier for display command: q\n"},
      {"s", 1, "|||| trc error : specifier missing for select command\n"},
      {"sel x", 2, "|||| trc error : Unknown specifier for select command: x\n"},
      {"so", -1, "|||| trc error : filename missing for source command\n"},
      {"so absent.txt", 0, "|||| trc error : File absent.txt could not be opened \n"},
      {"l", 1, "|||| trc error : specifier missing for list command\n"},
      {"list x", 2, "|||| trc error : Unknown specifier for list command: x\n"},
      {"p", -1, "|||| trc error : priority missing for priority command\n"},
      {"t +", -1, "|||| trc error : not 2 or 3 args for trace command\n"},
      {"t + a 1 2", 0, ""},  // words beyond the fourth are not read
      {"xyz 1", -1, "|||| trc error : Command xyz not defined\n"},
      {"   ", -2, "|||| trc error : Scan error for command string:    \n"},
  };
  for (const Case& c : cases) {
    captured.clear();
    EXPECT_EQ(trcExecute(c.line), c.result) << c.line;
    EXPECT_EQ(captured, c.output) << c.line;
  }
  captured.clear();
  // A bad expression is reported twice, the regex library's own text on stderr and the facility's
  // message through the sink.
  testing::internal::CaptureStderr();
  EXPECT_EQ(trcExecute("trace + a**"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "regerror: nested *?+\n");
  EXPECT_EQ(captured, "|||| trc error : inproper regular expression in trace command\n");
}

TEST_F(TrcTest, LastMatchingEntryDecides) {
  static trcFunction stt("stt100");
  static trcFunction cee("cee100");
  ::setenv("trc", "display all", 1);
  // Both entries match cee100 and the later one switches it off. In the reverse order below, .*
  // comes last and traces both functions.
  trcExecute("trace + .*");
  trcExecute("trace - cee");
  enter(stt);
  enter(cee);
  EXPECT_EQ(stt.traced, 1);
  EXPECT_EQ(cee.traced, 0);

  restart();
  trcExecute("trace - cee");
  trcExecute("trace + .*");
  enter(stt);
  enter(cee);
  EXPECT_EQ(stt.traced, 1);
  EXPECT_EQ(cee.traced, 1);
  EXPECT_EQ(captured, ">> stt100\t\n<< stt100\t\n>> cee100\t\n<< cee100\t\n");
}

void descend(int depth) {
  static trcFunction deep("deep");
  trcScope scope(deep);
  if (depth > 1) descend(depth - 1);
}

TEST_F(TrcTest, IndentationStopsAt77Dots) {
  ::setenv("trc", "trace + deep", 1);
  trcExecute("display all");
  descend(30);
  auto out = lines();
  ASSERT_EQ(out.size(), 60u);
  for (int k = 0; k < 30; ++k) {
    int width = 3 * std::min(k, 26);
    std::string indent = width ? std::string(static_cast<size_t>(width - 1), '.') + " " : "";
    EXPECT_EQ(out[static_cast<size_t>(k)], indent + ">> deep\t") << k;
    EXPECT_EQ(out[static_cast<size_t>(59 - k)], indent + "<< deep\t") << k;
  }
  EXPECT_EQ(out[26], std::string(77, '.') + " >> deep\t");
}

TEST_F(TrcTest, PriorityThreshold) {
  static trcFunction low("fn_low", "", 3);
  static trcFunction high("fn_high", "", 7);
  ::setenv("trc", "trace + fn", 1);
  trcExecute("display all");
  enter(low);
  enter(high);
  EXPECT_EQ(low.traced, 1);
  // The threshold takes effect at once on functions already registered: 3 is below 5 and goes off,
  // 7 stays. Lowering it brings fn_low back without a new scope.
  EXPECT_EQ(trcExecute("priority 5"), 0);
  EXPECT_EQ(low.traced, 0);
  EXPECT_EQ(high.traced, 1);
  captured.clear();
  enter(low);
  EXPECT_EQ(captured, "");
  trcExecute("priority 0");
  EXPECT_EQ(low.traced, 1);
}

TEST_F(TrcTest, ListsAndSelection) {
  static trcFunction b("b_fn", "B");
  static trcFunction a("a_fn", "A", 2);
  ::setenv("trc", "trace + b 7", 1);
  enter(b);
  enter(a);
  EXPECT_EQ(captured, ">> b_fn\tB\n<< b_fn\tB\n") << "output is on at start, the table traces b_fn";
  trcExecute("display nothing");
  EXPECT_EQ(b.traced, 0);
  // Takes the flags from the trace table again, so b_fn is marked as traced while the output
  // itself stays off.
  trcExecute("select traced");
  EXPECT_EQ(b.traced, 1);

  captured.clear();
  trcExecute("list functions");
  // Each row shows the traced mark, the priority, the name and the second text. a_fn stands first
  // although b_fn was entered first.
  EXPECT_EQ(captured, "\n//\tlist all functions\n- 2 a_fn\tA\n+ 0 b_fn\tB\n");
  captured.clear();
  trcExecute("list t");
  EXPECT_EQ(captured, "\n//\tlist traced\n+ 0 b_fn\tB\n");
  captured.clear();
  trcExecute("list u");
  EXPECT_EQ(captured, "\n//\tlist untraced\n- 2 a_fn\tA\n");
  captured.clear();
  trcExecute("list s");
  EXPECT_EQ(captured, "\n//\tlist status\ndisplay\tnothing\nprio\t-1\ntrace +\tb\t7\n//\tlist status end\n\n");

  captured.clear();
  trcExecute("select all");
  enter(a);
  EXPECT_EQ(captured, "") << "display nothing keeps the output off";
  // Switches the output on and leaves the selection alone, so a_fn now prints.
  trcExecute("display all");
  enter(a);
  EXPECT_EQ(captured, ">> a_fn\tA\n<< a_fn\tA\n");
  trcExecute("select nothing");
  EXPECT_EQ(a.traced + b.traced, 0);
}

TEST_F(TrcTest, TableAndSourceLimits) {
  // The table holds 30 entries, equal ones included; the next is refused with a message.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(trcExecute("trace + x"), 0);
  EXPECT_EQ(trcExecute("trace + y"), -1);
  EXPECT_EQ(captured, "|||| trc error : regular expression buffer overflow\n");

  // A file that sources itself must end at the nesting limit, with one message, and the outer
  // command still gives 0.
  std::ofstream("loop.txt") << "source loop.txt\n";
  captured.clear();
  EXPECT_EQ(trcExecute("source loop.txt"), 0);
  EXPECT_EQ(captured, "|||| trc error : File loop.txt sourced too deeply\n");

  testing::internal::CaptureStderr();
  trcSetSink(3, capture);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
