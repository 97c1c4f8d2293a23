// The files a run writes: the same-file test behind the input protection,
// and outputs that are put in place only when written completely and
// otherwise leave the path as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/output_files.h"
#include "driver/scl.h"
#include "driver_test_util.h"

namespace {

namespace fs = std::filesystem;
using drivertest::read_file;
using drivertest::write_file;

class OutputFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RUN.reset();
    dir_ = testsupport::scratch_dir("output_files");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    RUN.reset();
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  // Files of the folder other than the named ones (leftovers of a write).
  std::vector<std::string> others(std::initializer_list<std::string> known) const {
    std::vector<std::string> rest;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (std::find(known.begin(), known.end(), n) == known.end()) rest.push_back(n);
    }
    return rest;
  }
  // A device node that discards (1,3) or refuses (1,7) what is written;
  // false when the test may not make one.
  bool device(const std::string& name, unsigned minor) const {
    return ::mknod(at(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
  }
  fs::path dir_;
};

TEST_F(OutputFilesTest, SameFileThroughOtherSpellingsAndLinks) {
  write_file(dir_ / "a", "a");
  write_file(dir_ / "b", "b");
  fs::create_directory(dir_ / "sub");
  fs::create_symlink(dir_ / "a", dir_ / "soft");
  fs::create_hard_link(dir_ / "a", dir_ / "hard");
  struct Case {
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {at("a"), true},          {dir_.string() + "/./a", true}, {at("sub") + "/../a", true},
      {at("soft"), true},       {at("hard"), true},             {at("b"), false},
      {at("missing"), false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_file(at("a"), c.other), c.same) << c.other;
  // Names of files that do not exist yet: the same resolved path.
  EXPECT_TRUE(same_file(at("new"), at("sub") + "/../new"));
  EXPECT_FALSE(same_file(at("new"), at("new2")));
  // A relative name against its absolute form.
  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  EXPECT_TRUE(same_file("a", at("a")));
  EXPECT_TRUE(same_file("./missing", at("missing")));
  fs::current_path(here);
}

TEST_F(OutputFilesTest, CommitPutsInPlaceAbandonLeavesThePathAsItWas) {
  struct Case {
    const char* what;
    bool existing;  // "old" is there before (mode 0640)
    bool link;      // the output is named through a link to it
    bool commit;
    std::string after;  // content of the file afterwards, "-" absent
  };
  const Case cases[] = {
      {"new file written", false, false, true, "new"},
      {"new file failed", false, false, false, "-"},
      {"existing file replaced", true, false, true, "new"},
      {"existing file failed", true, false, false, "old"},
      {"through a link, replaced", true, true, true, "new"},
      {"through a link, failed", true, true, false, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (c.existing) {
      write_file(dir_ / "out", "old");
      fs::permissions(dir_ / "out", fs::perms(0640));
    }
    if (c.link) fs::create_symlink(dir_ / "out", dir_ / "link");
    OutputFile out;
    ASSERT_TRUE(out.open(at(c.link ? "link" : "out"), "w"));
    std::fputs("new", out.stream());
    if (c.commit)
      EXPECT_TRUE(out.commit());
    else
      out.abandon();
    EXPECT_EQ(fs::exists(dir_ / "out") ? read_file(dir_ / "out") : "-", c.after);
    if (c.existing) {
      EXPECT_EQ(fs::status(dir_ / "out").permissions(), fs::perms(0640));
    }
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    }
    EXPECT_EQ(others({"out", "link"}), std::vector<std::string>{});
  }
}

TEST_F(OutputFilesTest, DirectoriesDevicesAndDanglingLinksAreNeverHarmed) {
  fs::create_directory(dir_ / "folder");
  OutputFile out;
  EXPECT_FALSE(out.open(at("folder"), "w"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));

  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  EXPECT_FALSE(out.open(at("dangling"), "w"));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));

  // A write-protected file is refused, not replaced (root may write it).
  write_file(dir_ / "protected", "old");
  fs::permissions(dir_ / "protected", fs::perms(0444));
  if (::geteuid() != 0) {
    EXPECT_FALSE(out.open(at("protected"), "w"));
    EXPECT_EQ(read_file(dir_ / "protected"), "old");
  }

  if (!device("null", 3) || !device("full", 7)) GTEST_SKIP() << "this test may not make device nodes";
  ASSERT_TRUE(out.open(at("null"), "w"));
  std::fputs("x", out.stream());
  EXPECT_TRUE(out.commit());
  ASSERT_TRUE(out.open(at("full"), "w"));
  std::fputs("x", out.stream());
  EXPECT_FALSE(out.commit());  // no space on the device
  for (const char* node : {"null", "full"}) EXPECT_TRUE(fs::is_character_file(dir_ / node)) << node;
}

TEST_F(OutputFilesTest, OnlyRegularFilesThisRunCreatedAreRemoved) {
  write_file(dir_ / "found", "x");
  write_file(dir_ / "made", "x");
  note_created_file(at("made"));
  fs::create_symlink(dir_ / "made", dir_ / "link");
  EXPECT_FALSE(remove_created_file(at("found")));
  EXPECT_FALSE(remove_created_file(at("link")));  // never through a link
  EXPECT_TRUE(fs::exists(dir_ / "made"));
  // Another file under the noted name is not the one the run made.
  fs::rename(dir_ / "made", dir_ / "moved");
  write_file(dir_ / "made", "y");
  EXPECT_FALSE(remove_created_file(at("made")));
  EXPECT_TRUE(remove_created_file(at("moved")));
  EXPECT_FALSE(fs::exists(dir_ / "moved"));

  // A file created by the run and not yet committed is taken back at a trap.
  OutputFile out;
  ASSERT_TRUE(out.open(at("pending"), "w"));
  remove_created_files_at_trap();
  EXPECT_FALSE(fs::exists(dir_ / "pending"));
}

TEST_F(OutputFilesTest, JoinIntoAnOutputThatCannotBeWritten) {
  std::vector<std::string> names;
  for (const char* s : {"S", "G", "T"}) {
    names.push_back(at(s));
    write_file(names.back(), std::string(s) + "1\n");
  }
  std::vector<const char*> list;
  for (auto& n : names) list.push_back(n.c_str());
  list.push_back(nullptr);
  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(scl200_FIL_con_cat_fil(list.data(), at("folder").c_str()), -1);  // the parts stay for the caller
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  if (!device("full", 7)) GTEST_SKIP() << "this test may not make device nodes";
  EXPECT_EQ(scl200_FIL_con_cat_fil(list.data(), at("full").c_str()), -2);
  EXPECT_TRUE(fs::is_character_file(dir_ / "full"));
  for (auto& n : names) EXPECT_FALSE(fs::exists(n)) << n;
}

}  // namespace
