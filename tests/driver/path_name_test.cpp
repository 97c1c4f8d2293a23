/*
 * Checks how PathName rewrites path strings, expands leading prefixes such as # and ~, and probes
 * directories and files. setName ties the object to the caller's string, so later calls such as
 * expand and parentDir change that string in place and the tests read the result from it.
 * Expansion draws on directories set beforehand, on the environment and on the current directory.
 * Tests that depend on the home variables create an EnvGuard first, which puts back the variables
 * set through it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "driver/path_name.h"
#include "driver_test_util.h"

namespace {

// Sets or removes environment variables for the lifetime of a test.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    // The first call for a name decides what is restored, so setting it twice still brings back
    // the value from before the test. The value is copied because a later setenv may invalidate
    // the pointer from getenv; nullopt records that the variable was not set.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string cwd_slash() { return std::filesystem::current_path().string() + "/"; }

}  // namespace

TEST(PathName, SetFileNormalisesAndDerivesTheDirectory) {
  struct Case {
    std::string in, normalised, dir;
  };
  const Case cases[] = {
      {"prog", "prog", "./"},
      {"c:\\tools\\prog.exe", "C:/tools/prog.exe", "C:/tools/"},
      {"/usr/bin/trelvin", "/usr/bin/trelvin", "/usr/bin/"},
  };
  for (const Case& c : cases) {
    std::string name = c.in;
    PathName pn;
    pn.setFile(name);
    EXPECT_EQ(name, c.normalised);
    EXPECT_EQ(pn.path(), c.dir);
  }
  std::string empty;
  PathName pn;
  pn.setFile(empty);
  EXPECT_FALSE(pn.hasPath());
}

TEST(PathName, SlashesAndTests) {
  PathName pn;
  // An empty string stays empty, since a slash added to it would name the root.
  for (auto [in, out] : {std::pair{"C:\\data", "C:/data/"}, {"C:/data/", "C:/data/"}, {"", ""}}) {
    std::string s = in;
    pn.appendSlash(&s);
    EXPECT_EQ(s, out);
  }
  // The two leading backslashes of a network name survive toSlashes, while the separators after
  // them are converted.
  std::string unc = "\\\\server\\share\\dir";
  PathName::toSlashes(unc);
  EXPECT_EQ(unc, "\\\\server/share/dir");
  PathName::toBackslashes(unc);
  EXPECT_EQ(unc, "\\\\server\\share\\dir");
  std::string mixed = "a/b\\c";
  PathName::convertSeparators(mixed, ':');
  EXPECT_EQ(mixed, "a:b:c");
  std::string drive = "c:x";
  PathName::upperDrive(drive);
  EXPECT_EQ(drive, "C:x");

  // A letter and a colon are enough for an absolute name, even with no slash behind them; a digit
  // before the colon is not.
  for (const char* a : {"C:/x", "c:", "\\\\srv\\x", "/tmp"}) EXPECT_TRUE(PathName::isAbsolute(a)) << a;
  for (const char* r : {"x/y", "./x", "#/x", "", "1:/x"}) EXPECT_FALSE(PathName::isAbsolute(r)) << r;
  for (const char* p : {"#", "+/a", "^/a", "~/a", ".x"}) EXPECT_TRUE(PathName::isPrefixed(p)) << p;
  EXPECT_FALSE(PathName::isPrefixed("a#"));

  std::string dir = "C:/a/b/";
  PathName parent;
  parent.setName(dir);
  parent.parentDir();
  EXPECT_EQ(dir, "C:/a/");
  parent.appendPath("sub");
  EXPECT_EQ(dir, "C:/a/sub/");
}

TEST(PathName, ExpandPrefixes) {
  PathName pn;
  pn.setProgramDir("D:\\inst\\trelvin.exe");
  EXPECT_EQ(pn.programDir(), "D:/inst/");
  struct Case {
    std::string in, out;
  };
  // A leading dot takes the next character with it: .cfg/x loses ".c", and ../x loses both dots,
  // which leaves a double slash after the current directory. With no directory of their own set, +
  // and ^ resolve to the program directory.
  const Case cases[] = {
      {"#/assign/", "D:/inst/assign/"}, {"#", "D:/inst/"},   {"+/x", "D:/inst/x"},
      {"^/x", "D:/inst/x"},             {"./sub/", cwd_slash() + "sub/"},
      {".cfg/x", cwd_slash() + "fg/x"}, {"../x", cwd_slash() + "/x"},
      {"plain/x", "plain/x"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    pn.setName(s);
    EXPECT_EQ(pn.expand(), 0) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
  // The drive part of D:/inst/a is replaced, giving E:/mnt/inst/a. The letter matches in either
  // case, and the new drive comes out in upper case.
  pn.setDriveSubstitute('d', "e:/mnt");
  std::string s = "#/a";
  pn.setName(s);
  pn.expand();
  EXPECT_EQ(s, "E:/mnt/inst/a");
}

TEST(PathName, HomeDirectoryFromTheEnvironment) {
  EnvGuard env;
  env.set("HOMEDRIVE", "C:");
  env.set("HOMEPATH", "\\Users\\me");
  {
    PathName pn;
    std::string s = "~/cfg/";
    pn.setName(s);
    pn.expand();
    EXPECT_EQ(s, "C:/Users/me/cfg/");
  }
  env.set("HOMEDRIVE", nullptr);
  env.set("HOMEPATH", nullptr);
  env.set("HOME", nullptr);
  {
    PathName pn;
    std::string s = "~/cfg/";
    pn.setName(s);
    EXPECT_EQ(pn.homeDir(), "./");
    pn.expand();
    // "./cfg/" is itself a "." name and so becomes the current directory.
    EXPECT_EQ(s, cwd_slash() + "cfg/");
  }
  env.set("HOMEPATH", "/only/path");
  PathName pn;
  EXPECT_EQ(pn.homeDir(), "/only/path/");
}

TEST(PathName, NestingLimits) {
  EnvGuard env;
  env.set("HOMEDRIVE", nullptr);
  env.set("HOMEPATH", nullptr);
  {
    // "#" without a program directory stays "#": it stops after six replacements.
    PathName pn;
    std::string s = "#/x";
    pn.setName(s);
    EXPECT_EQ(pn.expand(), 1);
  }
  // A chain + -> ^ -> # -> ~ -> HOME.
  auto chain = [](const char* home) {
    PathName pn;
    pn.setPlusDir("^");
    pn.setCaretDir("#");
    // The trailing slash matters: setProgramDir keeps the part up to the last separator, as with
    // trelvin.exe above.
    pn.setProgramDir("~/");
    ::setenv("HOME", home, 1);
    std::string s = "+/x";
    pn.setName(s);
    // Braces evaluate left to right, so the pair holds the string as expand left it.
    return std::pair{pn.expand(), s};
  };
  // +/x becomes ^/x, #/x, ~/x and then /h/x: four replacements, still within the limit.
  auto four = chain("/h");
  EXPECT_EQ(four.first, 0);
  EXPECT_EQ(four.second, "/h/x");
  auto five = chain(".");  // one more: "." becomes the current directory
  // The fifth replacement yields 1 although the name is fully expanded, so a result of 1 does not
  // mean that the string was left unchanged.
  EXPECT_EQ(five.first, 1);
  EXPECT_EQ(five.second, cwd_slash() + "x");
}

TEST(PathName, DirectoryAndFileTests) {
  auto dir = testsupport::scratch_dir("pathname");
  std::string d = dir.string() + "/";
  PathName pn;
  // Results seen here: 2 for a writable directory, 1 for a read-only one, -1 for a missing path
  // and -2 for something that is not a directory.
  EXPECT_EQ(pn.testDirectory(&d), 2);
  EXPECT_EQ(d, dir.string() + "/");
  std::string nodir = dir.string() + "/missing/";
  EXPECT_EQ(pn.testDirectory(&nodir), -1);
  EXPECT_EQ(nodir, dir.string() + "/missing/");
  drivertest::write_file(dir / "plain", "x");
  std::string plain = (dir / "plain").string();
  EXPECT_EQ(pn.testDirectory(&plain), -2);

  std::string created = (dir / "new.igs").string();
  // Mode 2 creates the missing file, but not a missing parent folder. Mode 4 gives 1 for a file
  // that is there and 0 for one that is not.
  EXPECT_EQ(pn.testFile(created, 2), 2);
  EXPECT_TRUE(std::filesystem::exists(created));
  EXPECT_EQ(pn.testFile(created, 4), 1);
  std::string lost = (dir / "missing" / "x.igs").string();
  EXPECT_EQ(pn.testFile(lost, 2), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::string unread = (dir / "unread.igs").string();
  EXPECT_EQ(pn.testFile(unread, 4), 0);

  // Root may write regardless of the permission bits, so the read-only result can be checked only
  // as another user.
  if (::geteuid() != 0) {
    auto ro = dir / "ro";
    std::filesystem::create_directory(ro);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string r = ro.string();
    EXPECT_EQ(pn.testDirectory(&r), 1);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
  }
  std::filesystem::remove_all(dir);
}
