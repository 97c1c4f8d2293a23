/*
 * Drives the message module from outside: text is streamed into one shared buffer, a flush with a
 * severity code prints or drops it, and the captured standard error is compared. Level, buffer and
 * loaded catalogue outlive a single call, so the fixture resets them around each test. Catalogues
 * are written to a scratch directory and loaded by path; they replace built-in texts, the message
 * headers among them.
 */
#include "driver/qim_msg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/qim_string.h"
#include "test_support.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class QimMsgTest : public testing::Test {
 protected:
  void SetUp() override {
    qimMsgReset();
    dir_ = testsupport::scratch_dir("qimmsg");
  }
  void TearDown() override {
    qimMsgReset();
    std::filesystem::remove_all(dir_);
  }
  std::string write_catalogue(const std::string& body) {
    auto path = (dir_ / "dwg_de.msg").string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed on. Binary mode keeps a "\r\n" in the body as written. A second call
    // overwrites the first catalogue, since the name is fixed.
    std::ofstream(path, std::ios::binary) << body;
    return path;
  }
  // Runs fn and returns what it printed on standard error.
  template <class Fn>
  static std::string printed(Fn fn) {
    CaptureStderr();
    fn();
    return GetCapturedStderr();
  }
  std::filesystem::path dir_;
};

TEST_F(QimMsgTest, ThresholdAndContinuation) {
  qimMsgSetLevel(2);
  // Code 1 lies below level 2 and is dropped. Code 5 continues the message before it and shares
  // its fate, so "more" vanishes too.
  EXPECT_EQ(printed([] {
              qimMsgStream() << "careful " << 3;
              qimMsgFlush(1);
              qimMsgStream() << "more";
              qimMsgFlush(5);
            }),
            "");
  // A suppressed flush still empties the buffer; otherwise the dropped text would lead the next
  // message.
  EXPECT_STREQ(qimMsgBufferText(), "");
  // A continuation is indented by the width of the header before it: "Error: " has 7 characters,
  // so "detail" follows 7 blanks.
  EXPECT_EQ(printed([] {
              qimMsgStream() << "broken " << 7;
              qimMsgFlush(2);
              qimMsgStream() << "detail";
              qimMsgFlush(5);
            }),
            "Error: broken 7\n       detail\n");
  qimMsgSetLevel(0);
  EXPECT_EQ(printed([] {
              qimMsgStream() << "n";
              qimMsgFlush(0);
              qimMsgStream() << "f";
              qimMsgFlush(4);
              qimMsgStream() << "c";
              qimMsgFlush(5);
              qimMsgStream() << "p";
              qimMsgFlush(3);
            }),
            "Note: n\nFatal Error: f\n             c\nProgram Error: p\n");
}

TEST_F(QimMsgTest, CatalogueLookup) {
  // The key ends at the first blank, tab or dash, and the text starts right behind the dash, so "
  // - first" yields " first". Tildes at the end become blanks, "blanks~~" giving two, also before
  // "\r\n", but a text that is just "~" stays. The first of two equal keys wins, and "key" must
  // not match "keylonger".
  ASSERT_EQ(qimMsgLoadFile(write_catalogue("# any line may stand here\n"
                                           "_HeaderMsgWarn - Achtung:~\n"
                                           "direct-text right behind\n"
                                           "spaced \t - two blanks~~\r\n"
                                           "keylonger - not this one\n"
                                           "dup - first\n"
                                           "dup - second\n"
                                           "tilde -~\n"
                                           "dash-\n")
                                .c_str()),
            0);
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"direct", "text right behind"}, {"spaced", " two blanks  "}, {"key", "built-in"},
      {"dup", " first"},              {"tilde", "~"},              {"dash", ""},
      {"missing", "built-in"},
  };
  for (int pass = 0; pass < 2; ++pass)  // the second pass is answered from what the first found
    for (const Case& c : cases) EXPECT_STREQ(qimMsgText(c.key, "built-in"), c.expected) << c.key;
  EXPECT_STREQ(qimMsgText("missing", "ends~~"), "ends  ") << "defaults get the end treatment too";

  // The warning header now comes from the catalogue. " Achtung: " is 10 characters wide, and the
  // continuation indent follows it.
  EXPECT_EQ(printed([] {
              qimMsgStream() << "watch";
              qimMsgFlush(1);
              qimMsgStream() << "out";
              qimMsgFlush(5);
            }),
            " Achtung: watch\n          out\n");

  // Another catalogue answers anew, found or missing before.
  ASSERT_EQ(qimMsgLoadFile(write_catalogue("dup - other\nmissing - now here\n").c_str()), 0);
  EXPECT_STREQ(qimMsgText("dup", "built-in"), " other");
  EXPECT_STREQ(qimMsgText("missing", "built-in"), " now here");
  // This key was found in the first catalogue, so an answer remembered across the load would show
  // up here.
  EXPECT_STREQ(qimMsgText("direct", "built-in"), "built-in");
}

TEST_F(QimMsgTest, Commands) {
  qimMsgSetLevel(2);
  const char* msg_app[] = {"msgApp", "hello"};
  EXPECT_EQ(printed([&] { qimMsgCommand(2, msg_app); }), "Error: hello\n");

  // Text still waiting in the buffer is discarded by "reset", not printed.
  qimMsgStream() << "dropped";
  const char* reset[] = {"reset"};
  EXPECT_EQ(printed([&] { qimMsgCommand(1, reset); }), "");
  EXPECT_STREQ(qimMsgBufferText(), "");

  qimMsgSetLevel(4);
  qimMsgStream() << "raw text";
  const char* flush[] = {"flush"};
  // This flush prints the bare buffer, with neither header nor line end.
  EXPECT_EQ(printed([&] { qimMsgCommand(1, flush); }), "raw text");
  EXPECT_STREQ(qimMsgBufferText(), "");

  qimMsgSetLevel(0);
  const char* bogus[] = {"Flush"};
  EXPECT_EQ(printed([&] { qimMsgCommand(1, bogus); }), "Error: invalid argument for msg: Flush\n");
  // With a count of 0 the array is null, so the count has to be tested before the first argument
  // is read.
  EXPECT_EQ(printed([] { qimMsgCommand(0, nullptr); }), "Error: mode missing for msg\n");

  // The keyword form returns 1 and uses the second argument as the text; the third has no effect.
  qimString args[] = {"msgApp", "via keyword", "ignored"};
  EXPECT_EQ(printed([&] { EXPECT_EQ(qimmsgcmd("qimmsgcmd", 3, args), 1); }), "Error: via keyword\n");

  const char* all[] = {"all"};
  EXPECT_EQ(printed([&] { qimMsgCommand(1, all); }), "no internal messages present\n");
  // The last line has no line end and must still count as an entry.
  qimMsgLoadFile(write_catalogue("a - 1\nb - 2").c_str());
  EXPECT_EQ(printed([&] { qimMsgCommand(1, all); }), "a - 1\nb - 2\n");
}

TEST_F(QimMsgTest, FailedLoad) {
  ASSERT_EQ(qimMsgLoadFile(write_catalogue("_HeaderMsgWarn - W! \n").c_str()), 0);
  qimMsgSetLevel(1);
  // A directory exists, so the status check passes and the failure comes later, with EISDIR. The
  // expected header is the built-in one, which shows that the old catalogue is gone before the
  // warning is printed.
  std::string dir = dir_.string();
  int result = 0;
  EXPECT_EQ(printed([&] { result = qimMsgLoadFile(dir.c_str()); }),
            "Warning: can not open " + dir + ". Using defaults (english) \n" +
                "         System errno is " + std::to_string(EISDIR) + ", the message for it is: " +
                std::strerror(EISDIR) + "\n");
  EXPECT_EQ(result, EISDIR);
  EXPECT_STREQ(qimMsgText("_HeaderMsgWarn", "Warning: "), "Warning: ") << "the old catalogue is dropped";

  std::string missing = (dir_ / "nothere.msg").string();
  std::string out = printed([&] { result = qimMsgLoadFile(missing.c_str()); });
  EXPECT_EQ(result, ENOENT);
  // Searching backwards from position 0 is a "starts with" test; the lines after the first are
  // left open.
  EXPECT_EQ(out.rfind("Warning: unable to obtain status of message file " + missing + ". Using defaults (english) \n",
                      0),
            0u)
      << out;

  qimMsgSetLevel(2);
  EXPECT_EQ(printed([&] { qimMsgLoadFile(missing.c_str()); }), "");
}

TEST_F(QimMsgTest, LongMessageIsCut) {
  std::string long_text(700, 'x');
  std::string out = printed([&] {
    qimMsgStream() << long_text;
    qimMsgFlush(6);
  });
  // Two places of the buffer are kept back, for the line end and the terminator. Code 6 adds no
  // header.
  EXPECT_EQ(out, std::string(kQimMsgBufferSize - 2, 'x') + "\n");
  qimMsgStream() << "next";
  EXPECT_STREQ(qimMsgBufferText(), "next") << "the stream stays usable after a cut";
}

}  // namespace
