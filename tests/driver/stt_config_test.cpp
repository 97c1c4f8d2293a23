/*
 * Runs the configuration reader against a small installation tree and checks what it leaves
 * behind: global switches, parameter slots, and directory and file names. A test writes its
 * configuration with config(), calls run(), and then inspects the globals, names_, parm_ and the
 * console text in out_. The mode word decides which key prefixes count and which checks are made.
 * Because the switches are global and the reader works relative to the current directory, setting
 * up and tearing down handle both.
 */
#include "driver/stt_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/cmd_line.h"
#include "driver/globals.h"
#include "run_settings_guard.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Gives each test an installation tree under "prog" and a separate working directory. The records
// names_ and parm_ are the reader's input as well as its output, so several runs within one test
// build on each other unless the test resets them.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ = testsupport::scratch_dir("config");
    fs::create_directories(dir_ / "prog/morvane/assign/iges");
    fs::create_directories(dir_ / "prog/morvane/assign/dxf");
    fs::create_directories(dir_ / "prog/morvane/assign/dwg");
    fs::create_directories(dir_ / "work");
    // The reader looks for configurations and creates its default files in the current directory,
    // so that must be inside the scratch tree.
    fs::current_path(dir_ / "work");
    names_.reset();
    parm_.reset();
    // The trailing slash matters, because subdirectories are appended directly.
    names_.prog_verz = (dir_ / "prog").string() + "/";
    names_.prot_prfx = "igesout_";
    names_.prot_extn = ".pro";
    parm_.set(EP_LANG, "deutsch");
    parm_.set(EP_IGES, "Part.IGS");
    // An outbound run; tests for inbound runs set 0x1 instead.
    SYST_MODE = 0x2;
    TOOLKIT_MODE = 0;
    PROZ_LAUF_ANZL = 0;
    // The counters add up over a process, and one test compares the exact number of warnings.
    IGES_ERRO_ANZ = IGES_WARN_ANZ = IGES_MESS_ANZ = 0;
    SPEZ_FONT_LIST.reset();
  }
  void TearDown() override {
    // The process must leave the scratch directory before it is deleted, or the following tests
    // would start in a directory that no longer exists.
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    SYST_MODE = 0;
    TOOLKIT_MODE = 0;
    IGES_MESS_ART = 4;
    IGES_TEST_ART = 0;
    IGES_WTXT_FAKT = 0.0;  // read from the configuration: later tests expect the default
  }
  std::string config(const std::string& text) {
    auto path = dir_ / "run.cfg";
    std::ofstream(path, std::ios::binary) << text;
    // Storing the name makes the next run read this file. Without a call to config() the name
    // stays empty and the reader searches for itself.
    names_.conf.name = path.string();
    return path.string();
  }
  // Runs the reader; its console output (stdout and stderr) goes to out_.
  int run() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int r = stt500_hole_config_daten(&parm_, &names_);
    // Standard output comes first and standard error behind it, so the order of messages between
    // the two streams is lost; tests just look for parts of the text.
    out_ = testing::internal::GetCapturedStdout();
    out_ += testing::internal::GetCapturedStderr();
    return r;
  }
  RunSettingsGuard settings_;
  fs::path old_cwd_, dir_;
  DTEI_NAME names_;
  EING_PARM parm_;
  std::string out_;
};

TEST_F(ConfigTest, NoConfigurationFileGivesTheDefaults) {
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(IGES_SPLI_ART, 1);
  EXPECT_EQ(IGES_MASS_ART, 1);
  EXPECT_EQ(IGES_MESS_ART, 4);
  EXPECT_EQ(IGES_SPEZ_ART, 99);
  EXPECT_EQ(IGES_UBIS_ART, 0);
  EXPECT_EQ(IGES_VIEW_ART, -1);
  EXPECT_EQ(IGES_BRX_VERSION, 9999);
  EXPECT_EQ(names_.zuor_basis, names_.prog_verz + "morvane/assign/");
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "morvane/assign/iges/");
  EXPECT_EQ(names_.medi_verz, names_.prog_verz + "morvane/msc/");
  EXPECT_EQ(names_.meld.name, names_.prog_verz + "morvane/msc/dt_de.msg");
  EXPECT_EQ(names_.enty.name, names_.prog_verz + "morvane/msc/entity_tab");
  // The "#" stands for the program directory and is left unexpanded in this default.
  EXPECT_EQ(names_.qxli_verz, "#/morvane/qxl/");
  // Built from the protocol directory "./", the prefix "igesout_", the base name in lower case,
  // the run number and the extension: "Part.IGS" becomes "part" and then "part_0".
  EXPECT_EQ(names_.prot.name, "./igesout_part_0.pro");
  EXPECT_EQ(names_.temp_verz, "./");
  // The process number keeps the temporary files of parallel runs apart.
  EXPECT_EQ(names_.strt.name, "./strt" + std::to_string(getpid()) + "_0.tmp");
  EXPECT_EQ(names_.term.name, "./term" + std::to_string(getpid()) + "_0.tmp");
  // Finding no configuration is normal and gives no warning; a named file that cannot be opened
  // does.
  EXPECT_THAT(out_, Not(HasSubstr("(115)")));
  EXPECT_THAT(out_, HasSubstr("(880)"));  // no _TEMP
  EXPECT_TRUE(fs::exists("Part.IGS"));   // the output file was checked by creating it
}

TEST_F(ConfigTest, SearchFindsTheDirectionsOwnNameFirst) {
  // Both candidates exist and set different values, so the value 1 from "err" shows which one was
  // read.
  std::ofstream("iges.config") << "IGES_MESS warn\n";
  std::ofstream("iges_post.config") << "IGES_MESS err\n";
  SYST_MODE = 0x1;
  names_.prot_prfx = "igesin_";
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(names_.conf.name, "iges_post.config");
  EXPECT_EQ(IGES_MESS_ART, 1);
  EXPECT_EQ(IGES_UBIS_ART, 2);  // inbound default
}

// Lines of one configuration, the mode word, and the switch they leave.
struct LineCase {
  const char* text;
  int mode;
  // Points at the global switch itself and is read after the run, not when the table is built.
  int* target;
  int expected;
};

TEST_F(ConfigTest, DirectionPrefixKeysAndValues) {
  // With mode 0x4011 the prefixes TRX_ and DXF_ count, while IGES_ and DWG_ lines are passed over.
  // Several keys have two spellings for one switch, such as _SPLI and _SPLINE. An unknown value
  // does not stop the reader: "loud" leaves 4 and "maybe" gives 0. A later line for the same
  // switch replaces an earlier one, so "warn" followed by "no" ends at -1.
  const LineCase cases[] = {
      {"IGES_SPLINE false\n", 0x2, &IGES_SPLI_ART, 0},
      {"IGES_SPLI nein\n", 0x2, &IGES_SPLI_ART, 0},
      {"IGES_SPLINE false\nIGES_SPLI false\n", 0x4011, &IGES_SPLI_ART, 1},  // DXF run: not for it
      {"TRX_SPLI false\n", 0x4011, &IGES_SPLI_ART, 0},
      {"DXF_SPLI false\n", 0x4011, &IGES_SPLI_ART, 0},
      {"DWG_SPLI false\n", 0x4011, &IGES_SPLI_ART, 1},
      {"  IGES_SPLI false\n", 0x2, &IGES_SPLI_ART, 0},  // leading blanks
      {"IGES_spli false\n", 0x2, &IGES_SPLI_ART, 1},    // keys are case-sensitive
      {"IGES_SPLI FALSE\n", 0x2, &IGES_SPLI_ART, 0},    // values are not
      {"IGES_MESS warn\nIGES_MESS no\n", 0x2, &IGES_MESS_ART, -1},
      {"IGES_MESS loud\n", 0x2, &IGES_MESS_ART, 4},
      {"IGES_TEXT ign\n", 0x2, &IGES_TEXT_ART, 3},
      {"IGES_TEXT ignore\n", 0x2, &IGES_TEXT_ART, 3},
      {"IGES_TEXT yes\n", 0x2, &IGES_TEXT_ART, 1},
      {"IGES_TEXT maybe\n", 0x2, &IGES_TEXT_ART, 0},
      {"IGES_MASS ja\n", 0x2, &IGES_MASS_ART, 0},
      {"IGES_MASS ignore\n", 0x2, &IGES_MASS_ART, 2},
      {"IGES_MASS din\n", 0x2, &IGES_MSPF_ART, 0},
      {"IGES_USER neu\nIGES_UBIS aufl\n", 0x2, &IGES_UBIS_ART, 2},
      {"IGES_UBIS aufl\nIGES_USER neu\n", 0x2, &IGES_UBIS_ART, 2},  // _UBIS wins
      {"IGES_VIEW rand\n", 0x2, &IGES_VIEW_ART, 2},
      {"IGES_DATP alle\n", 0x2, &IGES_DATP_PROT, 2},
      {"IGES_SPEC euclid\n", 0x2, &IGES_SPEZ_ART, 3},
      {"IGES_SPEZ auto\n", 0x2, &IGES_SPEZ_ART, 99},
      {"IGES_ARC sce\n", 0x2, &IGES_KRBG_ART, 1},
      {"IGES_KRBG sce\n", 0x2, &IGES_KRBG_ART, 1},
      {"IGES_BRXV classic\n", 0x2, &IGES_BRX_VERSION, 1},
      {"IGES_BRXV newest\n", 0x2, &IGES_BRX_VERSION, 9999},
      {"IGES_TEST measure\n", 0x2, &IGES_TEST_ART, 4},
      {"IGES_LAYR orig\n", 0x2, &IGES_LAYR_ART, 1},
      {"IGES_UNIT mm\n", 0x2, &IGES_UNIT_ART, 2},
      {"IGES_TCAD ja\n", 0x2, &IGES_TIME_CAD, 0},
      {"IGES_BLAN false\n", 0x2, &IGES_BLAN_ART, 0},
      {"IGES_SPLI \"false\"\n", 0x2, &IGES_SPLI_ART, 0},
      {"IGES_SPLI /* off */ false\n", 0x2, &IGES_SPLI_ART, 0},
      {"IGES_SPLI\n", 0x2, &IGES_SPLI_ART, 1},  // no value
      {"IGES SPLI false\n", 0x2, &IGES_SPLI_ART, 1},  // no "_"
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Text slots survive a run, so they are cleared for each row. The switches need no clearing,
    // since the reader sets its defaults anew: "DXF_SPLI false" leaves 0, and the next row, whose
    // line is ignored, still expects 1.
    parm_.reset();
    parm_.set(EP_LANG, "deutsch");
    SYST_MODE = c.mode;
    names_.prot_prfx = c.mode & 0x4000 ? "dxfout_" : "igesout_";
    config(c.text);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(*c.target, c.expected);
  }
}

TEST_F(ConfigTest, TextKeysFirstWinsOtherKeysLastWins) {
  // Repeated keys follow two rules: the firm and the efficiency keep their first value, while the
  // language takes the last. Quotes preserve the double blank inside the text, and the blanks
  // behind the closing quote are dropped. An unquoted text may contain blanks as well, as the
  // telephone number shows.
  config(
      "IGES_FIRM \"Muster  GmbH\"  \n"
      "IGES_FIRM Other\n"
      "IGES_LANG english\n"
      "IGES_LANG deutsch\n"
      "IGES_STUF plus\n"
      "IGES_STUF g1\n"
      "IGES_TEL 0711 123\n"
      "IGES_PREC 12\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(parm_.text(EP_FIRM), "Muster  GmbH");
  EXPECT_EQ(parm_.text(EP_TEL), "0711 123");
  EXPECT_EQ(parm_.text(EP_LANG), "deutsch");
  EXPECT_EQ(parm_.text(EP_STUF), "plus");
  EXPECT_EQ(parm_.text(EP_PREC), "12");

  // An efficiency from the command line wins over _STUF.
  parm_.reset();
  // A slot that is already filled counts as the first value, so neither "plus" nor "g1" from the
  // file gets in.
  parm_.set(EP_STUF, "g1b2");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(parm_.text(EP_STUF), "g1b2");
}

TEST_F(ConfigTest, NumbersOfWtextAndScale) {
  IGES_WTXT_FAKT = 0;
  IGES_SCAL_FAKT = 1;
  // The text factor 3.5 is refused and leaves the 0 set above, while 2.9 is accepted below; the
  // scale takes 2.5.
  config("IGES_WTEXT 3.5\nIGES_SCALE 2.5\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(IGES_WTXT_FAKT, 0);
  EXPECT_EQ(IGES_SCAL_FAKT, 2.5);
  config("IGES_WTEXT 2.9\nIGES_SCALE x\n");
  EXPECT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(IGES_WTXT_FAKT, 2.9);
  // "x" is no number, so the value of the previous run stays. Unlike the switches, the scale is
  // not reset by the reader.
  EXPECT_EQ(IGES_SCAL_FAKT, 2.5);
  // TearDown does not touch the scale, so it is put back here.
  IGES_SCAL_FAKT = 1;
}

TEST_F(ConfigTest, DirectoryKeysAreExpandedAndNormalised) {
  fs::create_directories(dir_ / "prog/assign");
  // Covers the steps of normalising: "#/" is replaced by the program directory without doubling
  // the slash, a backslash becomes a slash, "." turns into the absolute working directory, and a
  // missing slash at the end is added.
  config("IGES_ZUOR #/assign/\nIGES_PROT .\\\nIGES_TEMP ./\nIGES_PATH " + (dir_ / "work").string() + "\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "assign/");
  EXPECT_EQ(names_.prot_verz, fs::current_path().string() + "/");
  EXPECT_EQ(names_.path_verz, (dir_ / "work").string() + "/");
  // Neither fallback warning may appear, since the directories given are usable.
  EXPECT_THAT(out_, Not(HasSubstr("(870)")));
  EXPECT_THAT(out_, Not(HasSubstr("(880)")));
}

TEST_F(ConfigTest, UnusableDirectoriesFallBack) {
  // Missing directories fail for root as well, which withdrawn access rights would not.
  config("IGES_PROT /nonexistent/prot\nIGES_TEMP /nonexistent/tmp\nIGES_PATH /nonexistent/path\n"
         "IGES_UBBL /nonexistent/ubbl\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(names_.prot_verz, "./");
  EXPECT_EQ(names_.temp_verz, "./");
  EXPECT_EQ(names_.path_verz, "./");
  // For this directory there is no replacement; it becomes empty instead of "./".
  EXPECT_EQ(names_.ubbl_verz, "");
  EXPECT_EQ(names_.prot.name, "./igesout_part_0.pro");
  EXPECT_THAT(out_, HasSubstr("(870)"));
  EXPECT_THAT(out_, HasSubstr("(157)"));
  EXPECT_THAT(out_, HasSubstr("(158)"));
  // Exact, because SetUp sets the counter to zero and this test runs the reader once.
  EXPECT_EQ(IGES_WARN_ANZ, 5);
}

TEST_F(ConfigTest, UnreadableAssignmentDirectory) {
  SYST_MODE = 0x1;
  config("IGES_ZUOR /nonexistent/zuor\n");
  EXPECT_EQ(run(), 0);
  // The unreadable directory is replaced by the one in the installation tree, and the run goes on.
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "morvane/assign/iges/");
  EXPECT_THAT(out_, HasSubstr("No read access to /nonexistent/zuor/ !"));
  EXPECT_THAT(out_, HasSubstr("(870)"));

  // Without the installation tree there is no directory left: 17.
  fs::remove_all(dir_ / "prog/morvane/assign/iges");
  EXPECT_EQ(run(), 17);
  EXPECT_THAT(out_, HasSubstr("FATAL"));

  // An unreadable QXL include directory on an inbound run is fatal when its
  // replacement is unreadable as well.
  fs::create_directories(dir_ / "prog/morvane/assign/iges");
  config("IGES_QXLI /nonexistent/qxl\n");
  EXPECT_EQ(run(), 17);
  // With the replacement directory present, the same configuration passes.
  fs::create_directories(dir_ / "prog/morvane/zuor");
  EXPECT_EQ(run(), 0);
  // The replacement is entered without a slash at the end, unlike the default directories.
  EXPECT_EQ(names_.qxli_verz, names_.prog_verz + "morvane/zuor");
}

TEST_F(ConfigTest, ConfigurationThatCannotBeOpenedWarns115) {
  // The name is set without creating the file. The run continues on the defaults and still returns
  // 0.
  names_.conf.name = (dir_ / "missing.cfg").string();
  EXPECT_EQ(run(), 0);
  EXPECT_THAT(out_, HasSubstr("(115)"));
}

TEST_F(ConfigTest, KitSettings) {
  SYST_MODE = 0x8012;
  TOOLKIT_MODE = 1;
  names_.prot_prfx = "dwgout_";
  // A known value to begin with, so that the rejected "r2013" can be seen to leave it alone.
  set_dwg_output_version(23);
  config("DWG_ACAD r2013\nDWG_TYPE DXF\n");
  EXPECT_EQ(run(), 0);
  EXPECT_THAT(out_, HasSubstr("ERROR: unsupported Autocad Version (r2013), using default !"));
  EXPECT_EQ(DWG_OUTPUT_VERSION, 23);
  EXPECT_EQ(DWG_OUTPUT_TYPE, 1);
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "morvane/assign/dwg/");
  EXPECT_EQ(names_.strt.name, "");  // no temp files in kit runs
  EXPECT_EQ(IGES_LAYR_ART, 1);
  // The version name is case-sensitive: "R2013" is accepted and gives 31, where "r2013" was
  // refused.
  config("DWG_ACAD R2013\nDWG_TYPE dwg\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(DWG_OUTPUT_VERSION, 31);
  EXPECT_EQ(DWG_OUTPUT_TYPE, 0);
}

TEST_F(ConfigTest, TarquelFontsAndDxfPreset) {
  SYST_MODE = 0x4011;
  names_.prot_prfx = "dxfin_";
  // The key has no direction prefix. Tab and blank both separate, just the first word behind the
  // key is stored, and the "x" is dropped. Each such line adds a font to the list instead of
  // replacing the one before.
  config("DX_Tarquel_Font\tfontA\tx\nDX_Tarquel_Font fontB\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(IGES_SPEZ_ART, 4);
  ASSERT_EQ(SPEZ_FONT_LIST.count(), 2);
  EXPECT_STREQ(SPEZ_FONT_LIST.at(0), "fontA");
  EXPECT_EQ(IGES_UNIT_ART, 1);
  EXPECT_EQ(IGES_VIEW_ART, 2);
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "morvane/assign/dxf/");
  // Here the file is called "start", where the outbound IGES run uses "strt".
  EXPECT_EQ(names_.strt.name, "./start" + std::to_string(getpid()) + "_0.tmp");
  EXPECT_EQ(names_.prot.name, "./dxfin_part_0.pro");
}

TEST_F(ConfigTest, ProtocolNameKeepsTheDirectoryCase) {
  fs::create_directories(dir_ / "Prot");
  config("IGES_PROT " + (dir_ / "Prot").string() + "\n");
  parm_.set(EP_IGES, "/X/Y/Big.Part.IGS");
  EXPECT_EQ(run(), 0);
  // Lower case is applied to the file part alone, since changing "Prot" would name another
  // directory. Just the last extension is cut, so "Big.Part.IGS" gives "big.part".
  EXPECT_EQ(names_.prot.name, (dir_ / "Prot").string() + "/igesout_big.part_0.pro");
}

// Runs the reader as a user without root rights (in a child process when
// the tests run as root); its result and the protocol name it chose.
std::pair<int, std::string> run_unprivileged(EING_PARM* parm, DTEI_NAME* names, const fs::path& dir) {
  // The child may run under another user and still has to create its answer file here and the
  // protocol in the working directory.
  fs::permissions(dir, fs::perms::all);
  fs::permissions(fs::current_path(), fs::perms::all);
  auto answer = dir / "answer.txt";
  // Text left in the stdio buffers would be copied by fork and could be printed twice.
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first, because the right to change it is gone once the user has been
    // changed. On failure no answer is written, and the caller sees -1.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    int r = stt500_hole_config_daten(parm, names);
    // The child's changes to the records are lost to the parent, so the result travels through a
    // file. The temporary stream closes at the end of the statement, which matters because _exit
    // does not flush it.
    std::ofstream(answer) << r << " " << names->prot.name;
    // Ends the child without running the fixture's TearDown, which would delete the directory
    // under the parent.
    _exit(0);
  }
  int status = 0;
  // Waiting guarantees that the answer is complete before it is read.
  waitpid(child, &status, 0);
  std::ifstream in(answer);
  int r = -1;
  std::string name;
  in >> r >> name;
  return {r, name};
}

TEST_F(ConfigTest, ReadOnlyProtocolRaisesTheRunNumber) {
  std::ofstream("igesout_part_0.pro") << "old";
  // Write protection does not stop root, hence the call through the unprivileged child.
  chmod("igesout_part_0.pro", 0444);
  config("IGES_TEMP ./\n");
  auto [r, name] = run_unprivileged(&parm_, &names_, dir_);
  EXPECT_EQ(r, 0);
  // Number 0 is taken by a file that cannot be written, so the next number is used.
  EXPECT_EQ(name, "./igesout_part_1.pro");
}

TEST_F(ConfigTest, ProtocolNameSearchIsBounded) {
  // Blocks the numbers 0 to 999, so the search has to give up with 13 instead of counting on.
  for (int n = 0; n < 1000; ++n) {
    std::string name = "igesout_part_" + std::to_string(n) + ".pro";
    std::ofstream(name) << "old";
    chmod(name.c_str(), 0444);
  }
  config("IGES_TEMP ./\n");
  auto [r, name] = run_unprivileged(&parm_, &names_, dir_);
  EXPECT_EQ(r, 13);
}

TEST_F(ConfigTest, UnwritableOutputIs203) {
  std::string target;
  if (geteuid() == 0) {
    target = "/sys/trelvin_out.igs";  // not writable even for root
  } else {
    fs::create_directories(dir_ / "ro");
    // Without write permission on the directory no new file can be created in it.
    chmod((dir_ / "ro").c_str(), 0555);
    target = (dir_ / "ro/out.igs").string();
  }
  parm_.set(EP_IGES, target);
  EXPECT_EQ(run(), 203);
  EXPECT_THAT(out_, HasSubstr("(156)"));
  // Inbound runs do not check the exchange file here.
  SYST_MODE = 0x1;
  EXPECT_EQ(run(), 0);
}

TEST_F(ConfigTest, BadInputNeverBreaksTheReader) {
  // Damaged lines are mixed with valid ones in a fixed order: "norm" stands behind the overlong
  // "err" line, so any leftover of that line is overridden.
  std::string text;
  text += "IGES_MESS err " + std::string(1000, 'x') + "\n";             // overlong line: pieces
  text += "IGES_MESS norm\n";
  text += std::string("I\0_MESS err\n", 12);                             // NUL byte
  text += "\x01\x02\xff\xfe junk _ _ _\n";                                // binary junk
  text += "IGES_\n_\nIGES_FIRM\nIGES_FIRM \"\"\"\n";                     // empty keys and values
  text += "IGES_ZUOR\nIGES_PROT \"\n";                                   // empty directories
  text += "IGES_VINR 99999999999999999999999\n";                         // out of range
  text += "/* unclosed comment\nIGES_MESS err\n";
  config(text);
  EXPECT_EQ(run(), 0);
  // The "err" behind the unclosed comment belongs to the comment and has no effect.
  EXPECT_EQ(IGES_MESS_ART, 4);
  // A directory key without a value keeps the default directory.
  EXPECT_EQ(names_.zuor_verz, names_.prog_verz + "morvane/assign/iges/");
  // Neither a missing value nor a text of nothing but quotes fills the slot.
  EXPECT_FALSE(parm_.has(EP_FIRM));
}

}  // namespace
