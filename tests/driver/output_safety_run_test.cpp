// Runs of the program that must never harm a file: on every road an output
// that is the input or the configuration file is refused before anything is
// written, and a save that fails (an empty folder, a device, a read-only
// folder, a full disk) ends with a numbered error and a non-zero exit code
// and leaves the path as it was, with no temp file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "driver_test_util.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using drivertest::read_file;
using drivertest::write_file;

// An export file of `lines` lines: its outputs are larger than a full
// file system takes, and all its roads succeed.
std::string export_file(int lines) {
  std::string t = "@fileversion 0\n#0\n#V1\n#Brannox\n@general 1\n#-10\n#-10\n#100\n#100\n#2\n#0.0\n#5.0\n";
  for (int i = 0; i < lines; ++i)
    t += "@line " + std::to_string(10 + i) + "\n#visible\n#1 255 0 0 red\n#0\n#" + std::to_string(i % 7) + "\n#" +
         std::to_string(i) + "\n#50\n#0.0\n#1\n#0.29\n";
  return t;
}

struct Road {
  const char* option;
  const char* input;  // inbound: the exchange file read
  bool inbound;
};
const Road kRoads[] = {
    {"-igesin", "in.igs", true},   {"-dxf12in", "in.dxf", true}, {"-dxfin", "kit.dxf", true},
    {"-dwgin", "in.dwg", true},    {"-igesout", "in.exp", false}, {"-dxf12out", "in.exp", false},
    {"-dxfout", "in.exp", false},  {"-dwgout", "in.exp", false},
};

// The command line of a road: outbound the output comes first.
std::string args(const Road& r, const std::string& input, const std::string& output) {
  return std::string(r.option) + " " + (r.inbound ? input + " " + output : output + " " + input) + " run.cfg";
}

// A scratch folder with the configuration, an export file and an exchange
// file of each inbound road, each written by the program's outbound roads.
class OutputSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::scratch_dir("output_safety");
    write_file(dir_ / "run.cfg", "TR_LANG english\nTR_MESS norm\nTR_TEMP ./\n");
    write_file(dir_ / "in.exp", export_file(200));
    for (const char* made : {"-igesout in.igs", "-dxf12out in.dxf", "-dxfout kit.dxf", "-dwgout in.dwg"})
      ASSERT_EQ(run(std::string(made) + " in.exp run.cfg").code, 0) << made;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".pro") fs::remove(e.path());
  }
  void TearDown() override {
    // A mounted file system ends with the namespace of its run; a folder
    // made read-only is made writable again.
    drivertest::run("chmod -R u+w '" + dir_.string() + "'");
    fs::remove_all(dir_);
  }
  drivertest::RunResult run(const std::string& arguments) {
    return drivertest::run("cd '" + dir_.string() + "' && " + drivertest::trelvin() + " " + arguments);
  }
  std::set<std::string> names() const {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(dir_)) n.insert(e.path().filename().string());
    return n;
  }
  fs::path dir_;
};

TEST_F(OutputSafety, AnOutputThatIsAnInputIsRefusedOnEveryRoad) {
  struct Spelling {
    const char* what;
    std::string (*output)(const Road&);
  };
  const Spelling spellings[] = {
      {"the input's name", [](const Road& r) { return std::string(r.input); }},
      {"another spelling", [](const Road& r) { return "./" + std::string(r.input); }},
      {"a link to the input", [](const Road&) { return std::string("link"); }},
      {"the configuration", [](const Road&) { return std::string("run.cfg"); }},
  };
  const std::string cfg = read_file(dir_ / "run.cfg");
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.option);
    fs::remove(dir_ / "link");
    fs::create_symlink(road.input, dir_ / "link");
    const std::string input = read_file(dir_ / road.input);
    // The same run into a new file succeeds: the refusals below are not
    // failures of the input.
    ASSERT_EQ(run(args(road, road.input, "fresh.out")).code, 0);
    fs::remove(dir_ / "fresh.out");
    const std::set<std::string> before = names();
    for (const Spelling& s : spellings) {
      SCOPED_TRACE(s.what);
      const auto r = run(args(road, road.input, s.output(road)));
      EXPECT_EQ(r.code, road.inbound ? 37 : 203) << r.output;
      EXPECT_NE(r.output.find("Error (1110)"), std::string::npos) << r.output;
      EXPECT_EQ(read_file(dir_ / road.input), input);
      EXPECT_EQ(read_file(dir_ / "run.cfg"), cfg);
      EXPECT_EQ(names(), before);  // nothing opened for writing, no protocol
    }
  }
}

// How a target of a failing save is made: by the test itself (a folder, a
// device node), or by the shell of the run in a private mount namespace (a
// read-only or a full small file system), or by a file size limit (a full
// disk where no file system can be mounted).
enum class Target { folder, full_device, null_device, read_only, full_disk, full_disk_with_file, full_protocol };

struct Place {
  bool mount = false;   // the shell may mount a small file system
  bool limit = false;   // a file size limit stands in for a full disk
  bool chmod_ro = false;  // a folder without write permission is read-only to the run
  bool devices = false;   // the test may make device nodes
};

Place place_of_runs(const fs::path& dir) {
  Place p;
  const fs::path m = dir / "probe";
  fs::create_directories(m);
  p.mount = drivertest::run("unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs \"$0\"' '" + m.string() + "'").code ==
            0;
  fs::remove_all(m);
  p.devices = ::mknod(m.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  fs::remove(m);
  p.limit = !p.mount;
  p.chmod_ro = ::geteuid() != 0;
  return p;
}

// The path $p as the shell sees it: "absent", "directory:<entries>",
// "char:<major>,<minor>", "file:<content>" (files up to 16 bytes, else
// "file:big"); then the temp files left in the folders of the run.
const char* const kProbe =
    "if [ -L $p ]; then s=link; elif [ -d $p ]; then s=\"directory:$(ls -A $p | wc -l)\";"
    " elif [ -c $p ]; then s=\"char:$(stat -c %t,%T $p)\"; elif [ -f $p ]; then"
    " if [ $(stat -c %s $p) -le 16 ]; then s=\"file:$(cat $p)\"; else s=file:big; fi; else s=absent; fi;"
    " echo \"state=$s\"; echo \"tmp=$( (ls -A; ls -A t) 2>/dev/null | grep -c '\\.tmp$')\"";

// A save that fails: how, whether the run fails, the path afterwards and
// the numbered message of the outbound and of the inbound road.
struct SaveRow {
  const char* what;
  Target target;
  bool fails;
  const char* state;
  int outbound_msg, inbound_msg;
};

// Runs the roads of every output kind (the join of section files, the
// kit's save, the QXL file) into the targets of the rows, in the folder
// of the fixture.
void check_failed_saves(const fs::path& dir, std::initializer_list<SaveRow> rows) {
  const Place place = place_of_runs(dir);
  const Road roads[] = {kRoads[4], kRoads[5], kRoads[6], kRoads[7], kRoads[0]};
  const std::regex numbered("(Error|Warning) \\((\\d+)\\)");
  for (const SaveRow& row : rows) {
    SCOPED_TRACE(row.what);
    const bool disk = row.target == Target::full_disk || row.target == Target::full_disk_with_file;
    if (row.target == Target::full_protocol && !place.mount) {
      std::printf("[  SKIPPED ] %s: no small file system can be mounted here\n", row.what);
      continue;
    }
    if ((row.target == Target::full_device || row.target == Target::null_device) && !place.devices) {
      std::printf("[  SKIPPED ] %s: this test may not make device nodes\n", row.what);
      continue;
    }
    if (row.target == Target::read_only && !place.mount && !place.chmod_ro) {
      std::printf("[  SKIPPED ] %s: the test runs as root and can mount nothing\n", row.what);
      continue;
    }
    for (const Road& road : roads) {
      SCOPED_TRACE(road.option);
      // The protocol is closed alike on every road: one of each direction.
      if (row.target == Target::full_protocol && road.option != kRoads[0].option && road.option != kRoads[4].option)
        continue;
      fs::create_directories(dir / "t");
      std::string cfg = "TR_LANG english\nTR_TEMP ./\n";
      std::string before, limit;
      bool namespaced = false;
      switch (row.target) {
        case Target::folder:
          fs::create_directory(dir / "t" / "out");
          break;
        case Target::full_device:
        case Target::null_device:
          ASSERT_EQ(::mknod((dir / "t" / "out").c_str(), S_IFCHR | 0666,
                            makedev(1, row.target == Target::null_device ? 3 : 7)),
                    0);
          break;
        case Target::read_only:
          if (place.mount) {
            before = "mount -t tmpfs -o ro,size=16k tmpfs t && ";
            namespaced = true;
          } else {
            fs::permissions(dir / "t", fs::perms(0555));
          }
          break;
        case Target::full_disk:
        case Target::full_disk_with_file:
        case Target::full_protocol: {
          const std::string file = row.target == Target::full_disk_with_file ? "echo old > t/out; " : "";
          if (place.mount) {
            before = "mount -t tmpfs -o size=16k tmpfs t && " + file +
                     "(dd if=/dev/zero of=t/fill bs=4k >/dev/null 2>&1; true) && ";
            namespaced = true;
          } else {
            before = file;
            limit = "trap '' XFSZ; ulimit -f 16; ";  // 8 KB per file: every output here is larger
          }
          if (row.target == Target::full_protocol) cfg += "TR_PROT t/\n";
          break;
        }
      }
      write_file(dir / "run.cfg", cfg);
      // The protocol row writes its output beside the full folder.
      const std::string output = row.target == Target::full_protocol ? "out.x" : "t/out";
      // The console goes through a pipe, which no file size limit cuts.
      const std::string script = before + "{ (" + limit + "exec " + drivertest::trelvin() + " " +
                                 args(road, road.inbound ? "in.igs" : "in.exp", output) +
                                 ") 2>&1; echo $? >rc; } | cat >log; echo rc=$(cat rc); p=" + output + "; " + kProbe;
      std::string quoted;
      for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      const auto r = drivertest::run("cd '" + dir.string() + "' && " +
                                     (namespaced ? "unshare -rm sh -c '" + quoted + "'" : "sh -c '" + quoted + "'"));
      const std::string log = read_file(dir / "log");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(r.output, m, std::regex("rc=(\\d+)"))) << r.output;
      const int code = std::stoi(m[1]);
      EXPECT_EQ(code != 0, row.fails) << log;
      if (row.fails) {
        const int expected = road.inbound ? row.inbound_msg : row.outbound_msg;
        const bool exact = !(disk && place.limit);  // a limit may stop an earlier file of the run
        std::set<int> reported;
        for (std::sregex_iterator i(log.begin(), log.end(), numbered), e; i != e; ++i)
          reported.insert(std::stoi((*i)[2]));
        if (exact) {
          EXPECT_TRUE(reported.count(expected)) << log;
        } else {
          EXPECT_FALSE(reported.empty()) << log;
        }
      }
      EXPECT_NE(r.output.find(std::string("state=") + row.state + "\n"), std::string::npos) << r.output << log;
      EXPECT_NE(r.output.find("tmp=0\n"), std::string::npos) << r.output;
      drivertest::run("chmod u+w '" + (dir / "t").string() + "'");
      fs::remove_all(dir / "t");
      fs::remove(dir / "out.x");
    }
  }
}

TEST_F(OutputSafety, AFailedSaveOnAFolderOrDeviceLeavesThePathAsItWas) {
  check_failed_saves(dir_, {
                               {"empty folder", Target::folder, true, "directory:0", 980, 1030},
                               {"device that takes nothing", Target::full_device, true, "char:1,7", 980, 1031},
                               {"device that takes everything", Target::null_device, false, "char:1,3", 0, 0},
                               {"read-only folder", Target::read_only, true, "absent", 156, 1030},
                           });
}

TEST_F(OutputSafety, AFailedSaveOnAFullDiskLeavesThePathAsItWas) {
  check_failed_saves(dir_, {
                               {"full disk", Target::full_disk, true, "absent", 980, 1031},
                               {"full disk, a file there", Target::full_disk_with_file, true, "file:old", 980, 1031},
                               {"full protocol folder", Target::full_protocol, true, "file:big", 1111, 1111},
                           });
}

}  // namespace
