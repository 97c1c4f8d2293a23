/*
 * Checks how the command line and the prompted answers become parameters, run modes, texts and
 * exit codes. The CmdLine tests call the parser in this process and look at the returned KOMM_PARM
 * and at the global modes. The Program tests start the executable through the shell and compare
 * its exit code and combined output. Global modes outlive a single eval(), so the fixture sets
 * their start values and some tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/build_info.h"
#include "driver/cmd_line.h"
#include "driver/globals.h"
#include "driver_test_util.h"

using drivertest::DriverTest;
using drivertest::run;
using drivertest::trelvin;

namespace {

// Parses the words as given, without a program name in front, and returns the parameters; the
// result of eval_param is not passed on. The prompts go to the captured standard output, which is
// dropped. The stream covers the terminating NUL as well, so its buffer is not of length zero when
// there are no answers.
KOMM_PARM eval(std::vector<const char*> words, const std::string& answers = "") {
  KOMM_PARM p;
  std::FILE* in = ::fmemopen(const_cast<char*>(answers.data()), answers.size() + 1, "r");
  testing::internal::CaptureStdout();
  eval_param(0, static_cast<int>(words.size()), words.data(), p, in);
  testing::internal::GetCapturedStdout();
  std::fclose(in);
  return p;
}

}  // namespace

class CmdLineTest : public DriverTest {
 protected:
  // The DWG values are set after the base set-up, so its reset cannot undo them. Release 23 is the
  // start value that the release table counts on.
  void SetUp() override {
    DriverTest::SetUp();
    DWG_OUTPUT_TYPE = 0;
    DWG_OUTPUT_VERSION = 23;
  }
};

TEST_F(CmdLineTest, EvalParamRules) {
  // The words of one command line and the values expected from it. The kit flag is compared as
  // zero or non-zero, the other numbers exactly.
  struct Case {
    std::vector<const char*> words;
    std::string richtung, prefix, stufe;
    int anz_richtung, anz_datei, usage, version, toolkit;
  };
  // Some near misses are meant to differ: "-verbose" is a version request but "-vdais" is a level,
  // "-?" asks for usage and version but "-help" for usage alone, and "-dxfin" sets the kit flag
  // while "-dxf12in" does not. Of two levels the later one stays. An unknown option is not counted
  // as a file name, and all five names after it are.
  const Case cases[] = {
      {{"-v"}, "", "", "", 0, 0, 0, 1, 0},
      {{"-version"}, "", "", "", 0, 0, 0, 1, 0},
      {{"-verbose"}, "", "", "", 0, 0, 0, 1, 0},
      {{"-?"}, "", "", "", 0, 0, 1, 1, 0},
      {{"-help"}, "", "", "", 0, 0, 1, 0, 0},
      {{"-pre", "a", "b", "c"}, "IPRE", "igesout_", "", 1, 3, 0, 0, 0},
      {{"-post"}, "IPST", "igesin_", "", 1, 0, 0, 0, 0},
      {{"-dxf12in"}, "DXFI", "dxfin_", "", 1, 0, 0, 0, 0},
      {{"-dxfin"}, "DXFI", "dxfin_", "", 1, 0, 0, 0, 1},
      {{"-dxf12out"}, "DXFO", "dxfout_", "", 1, 0, 0, 0, 0},
      {{"-dwgin"}, "DWGI", "dwgin_", "", 1, 0, 0, 0, 1},
      // A later direction replaces an earlier one, kit flag included.
      {{"-dwgout", "-igesin"}, "IPST", "igesin_", "", 2, 0, 0, 0, 0},
      {{"-igesin", "-dxfout"}, "DXFO", "dxfout_", "", 2, 0, 0, 0, 1},
      {{"-g1b2"}, "", "", "g1b2", 0, 0, 0, 0, 0},
      {{"-g1xyz", "-plus"}, "", "", "plus", 0, 0, 0, 0, 0},
      {{"-vdais"}, "", "", "vdais", 0, 0, 0, 0, 0},
      {{"-stat", "-g1zz"}, "", "", "g1zz", 0, 0, 0, 0, 0},
      {{"-unknown", "a", "b", "c", "d", "e"}, "", "", "", 0, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Without the reset a row would see the kit flag of the row before it: "-igesin -dxfout" sets
    // it and the next row, "-g1b2", expects 0.
    RUN.reset();
    KOMM_PARM p = eval(c.words);
    std::string w = c.words[0];
    EXPECT_EQ(p.richtung, c.richtung) << w;
    EXPECT_EQ(p.prot_prfx, c.prefix) << w;
    EXPECT_EQ(p.stufe, c.stufe) << w;
    EXPECT_EQ(p.anz_richtung, c.anz_richtung) << w;
    EXPECT_EQ(p.anz_datei, c.anz_datei) << w;
    EXPECT_EQ(p.usage, c.usage) << w;
    EXPECT_EQ(p.version, c.version) << w;
    EXPECT_EQ(TOOLKIT_MODE != 0, c.toolkit != 0) << w;
  }
  // The values of -lang and -brxv are taken out of the words, so the names keep their order across
  // options: y.exp is the second name although it follows "deutsch".
  KOMM_PARM p = eval({"-igesout", "x.igs", "-lang", "deutsch", "y.exp", "-brxv", "V7", "z.cfg", "extra"});
  EXPECT_EQ(p.datei[0], "x.igs");
  EXPECT_EQ(p.datei[1], "y.exp");
  EXPECT_EQ(p.datei[2], "z.cfg");
  EXPECT_EQ(p.sprache, "deutsch");
  EXPECT_EQ(p.brxv, "V7");
}

TEST_F(CmdLineTest, OptionsWithValuesAndModes) {
  KOMM_PARM p = eval({"-lang"});  // no value: unset
  EXPECT_EQ(p.sprache, "");
  p = eval({"-lang", "english", "-lang", "deutsch"});
  EXPECT_EQ(p.sprache, "deutsch");
  // The scale set here must survive the next two calls: a value that is no number and a missing
  // value both leave 2.5 in place.
  eval({"-scale", "2.5"});
  EXPECT_DOUBLE_EQ(IGES_SCAL_FAKT, 2.5);
  eval({"-scale", "abc"});
  EXPECT_DOUBLE_EQ(IGES_SCAL_FAKT, 2.5);
  eval({"-scale"});
  EXPECT_DOUBLE_EQ(IGES_SCAL_FAKT, 2.5);
  // The EDX modes count how often the word was given: one -edxin gives 1, two -edxout give 2.
  eval({"-edxin", "-edxout", "-edxout"});
  EXPECT_EQ(EDX_INPUT_MODE, 1);
  EXPECT_EQ(EDX_OUTPUT_MODE, 2);
  // The first call moves the output type from its start value 0 to 1, so that the second one has
  // something to set back.
  eval({"-dxfout"});
  EXPECT_EQ(DWG_OUTPUT_TYPE, 1);
  eval({"-dwgout"});
  EXPECT_EQ(DWG_OUTPUT_TYPE, 0);
}

TEST_F(CmdLineTest, AcadReleaseTable) {
  struct Case {
    const char* word;
    int code;  // expected release after the word, starting from 23
  };
  // The last four rows name no known release and must leave the start value 23. The word has to
  // match as a whole: "-acad2013" gives 31, "-acad2013x" changes nothing.
  const Case cases[] = {
      {"-acad25", 9},    {"-acad26", 10},   {"-acad9", 11},    {"-acad10", 13},   {"-acad11", 16},
      {"-acad12", 16},   {"-acad13", 19},   {"-acad14", 21},   {"-acad2000", 23}, {"-acad2004", 25},
      {"-acad2005", 25}, {"-acad2006", 25}, {"-acad2007", 27}, {"-acad2008", 27}, {"-acad2009", 27},
      {"-acad2010", 29}, {"-acad2011", 29}, {"-acad2012", 29}, {"-acad2013", 31}, {"-acad2014", 31},
      {"-acad2003", 23}, {"-acad", 23},     {"-acad2013x", 23}, {"-acad 14", 23},
  };
  for (const Case& c : cases) {
    // The release is set back for each row; otherwise "-acad2003" would show the 31 left by
    // "-acad2014".
    DWG_OUTPUT_VERSION = 23;
    eval({c.word});
    EXPECT_EQ(DWG_OUTPUT_VERSION, c.code) << c.word;
  }
}

TEST(CmdLine, ExitCodeMapping) {
  // Results from 0 up pass unchanged, negative ones become 10 minus the result: -1 gives 11 and
  // -193 gives 203. The codes for failures thus start above 10 and these still fit into an exit
  // status of 8 bits.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {17, 17}, {-1, 11}, {-6, 16}, {-11, 21},
                                       {-16, 26}, {-21, 31}, {-29, 39}, {-193, 203}};
  for (auto [result, code] : cases) EXPECT_EQ(stt_exit_code(result), code) << result;
}

TEST_F(CmdLineTest, PromptingCombinesWithTheCommandLine) {
  // Invalid answers are asked again; the answers follow the words.
  KOMM_PARM p = eval({"-dia", "-lang", "english"}, "foo\n-igesin\n-x\n-g1b2\nin.igs\nout.qxl\nrun.cfg\n");
  // "foo" is refused as a direction and "-x" as a level, and each refusal uses up one line of the
  // answers. The three lines left over are the file names.
  EXPECT_EQ(p.richtung, "IPST");
  EXPECT_EQ(p.stufe, "g1b2");
  EXPECT_EQ(p.anz_datei, 3);
  EXPECT_EQ(p.datei[0], "in.igs");
  EXPECT_EQ(p.datei[2], "run.cfg");

  // Quitting leaves the command line as it was.
  p = eval({"-dia", "-igesin", "a", "b", "c"}, "q\n");
  EXPECT_EQ(p.richtung, "IPST");
  EXPECT_EQ(p.anz_datei, 3);
  // Only one of the file names arrives before the input ends. This counts like quitting: the
  // direction already answered is dropped too.
  p = eval({"-dia"}, "-dxf12in\nx.dxf\n");  // the input ends mid-way
  EXPECT_EQ(p.anz_richtung, 0);
}

// Calls the prompting directly to see its texts and the words it collects. For -dxfout four
// answers are enough, because the question for the efficiency level is not asked.
TEST(CmdLine, PromptTextsByDirection) {
  std::string answers = "-dxfout\na.dxf\nb.exp\nc.cfg\n";
  std::FILE* in = ::fmemopen(answers.data(), answers.size(), "r");
  int count = 0;
  std::vector<std::string> words;
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_param("", count, words, in), 0);
  std::string out = testing::internal::GetCapturedStdout();
  std::fclose(in);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(words, (std::vector<std::string>{"-dxfout", "a.dxf", "b.exp", "c.cfg"}));
  // The positions in the output give the order of the questions, which must match the order of the
  // answers.
  auto dxf = out.find("-> name of DXF-file needed");
  auto input = out.find("-> name of Input-file needed");
  auto config = out.find("-> name of config-file needed");
  EXPECT_LT(dxf, input);
  EXPECT_LT(input, config);
  EXPECT_EQ(out.find("efficiency"), std::string::npos);

  // The string is changed only after the first stream is closed, since fmemopen reads from the
  // string's own buffer.
  answers = "-dwgin\nx\ny\nz\n";
  in = ::fmemopen(answers.data(), answers.size(), "r");
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_param("deutsch", count, words, in), 0);
  out = testing::internal::GetCapturedStdout();
  std::fclose(in);
  EXPECT_NE(out.find("-> Bitte den DWG-Dateinamen angeben\n   (vollstaendigen Pfadnamen angeben) : "),
            std::string::npos);
  EXPECT_NE(out.find("-> Bitte den QXL-Ausgabedateinamen angeben"), std::string::npos);
}

TEST(BuildInfo, ProductFieldAndBuildDate) {
  EXPECT_STREQ(SYST_NAME, "Data Translator (LINUX)");
  // The input has the form of __DATE__, where a day below 10 is padded with a blank: "Dec  1 2026"
  // becomes "01.12.2026". An unknown month gives 00 and no failure.
  char buf[20];
  EXPECT_STREQ(buildtime_from("Feb 22 2016", buf, sizeof buf), "22.02.2016");
  EXPECT_STREQ(buildtime_from("Dec  1 2026", buf, sizeof buf), "01.12.2026");
  EXPECT_STREQ(buildtime_from("Foo  1 2026", buf, sizeof buf), "01.00.2026");
  const std::string date = VERS_DATE;
  // The length is asserted first, because the loop below indexes into the string.
  ASSERT_EQ(date.size(), 10u);
  for (std::size_t i : {2u, 5u}) EXPECT_EQ(date[i], '.');
}

// The program itself: texts and exit codes.
TEST(Program, VersionUsageAndMissingArguments) {
  // The expected lines take their date from VERS_DATE, so no build date is written into the test.
  const std::string date = VERS_DATE;
  auto r = run(trelvin() + " -v");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, "-> Data Translator (LINUX) V2015.2, build date : " + date + "\n");
  r = run(trelvin() + " -lang deutsch -version");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, "-> Data Translator (LINUX) V2015.2, Datum : " + date + "\n");

  r = run(trelvin() + " -v -lang");  // no value: the texts stay English
  EXPECT_EQ(r.output, "-> Data Translator (LINUX) V2015.2, build date : " + date + "\n");

  // The quotes keep the shell from treating the question mark as a file name pattern.
  r = run(trelvin() + " '-?'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output.find("-> Data Translator (LINUX) V2015.2, build date"), 0u);
  EXPECT_NE(r.output.find("\n-> how to use 'Data Translator (LINUX) V2015.2'\n"
                          "   trelvin [-igesout(pre) ] [-g1b1] [<IGES-file>] [<inpfile> ] <config-file>\n"
                          "           [-igesin (post)] [-g1b2] [<DXF-file> ] [<QXL-file>]\n"),
            std::string::npos);
  EXPECT_NE(r.output.find("           [-help         ]\n"), std::string::npos);

  r = run(trelvin());
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.output.find(" doesn't know what to do,\n   you had to specify -igesin"), std::string::npos);
  EXPECT_NE(r.output.find("-> how to use"), std::string::npos);
  // A level and a mode do not replace a direction, so this ends with 3 as the empty command line
  // does.
  r = run(trelvin() + " -lang deutsch -g1 -stat");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.output.find(" weiss nicht was zu tun ist,\n"), std::string::npos);
  EXPECT_NE(r.output.find("-> Kommandozeilenparameter fuer"), std::string::npos);

  // Two of the three names are given, so the command line is incomplete and the usage request
  // counts: code 1. The same line without -help ends with 2 further down.
  r = run(trelvin() + " -igesin a.igs b.qxl -help");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output.find("-> how to use"), 0u);
  // A complete command line runs the translation; the usage request is not acted on.
  auto scratch = testsupport::scratch_dir("fullline");
  r = run("cd '" + scratch.string() + "' && " + trelvin() + " -igesin a.igs b.qxl c.cfg -help");
  EXPECT_EQ(r.output.find("how to use"), std::string::npos);
  EXPECT_NE(r.code, 1);
  std::filesystem::remove_all(scratch);
  r = run(trelvin() + " -igesin a.igs b.qxl");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find(" doesn't see all necessary filenames,\n"
                          "   please check your command line for missing filenames,\n"
                          "   or write trelvin -dia on the command line !!\n"),
            std::string::npos);
}

TEST(Program, SurplusFileNamesAreAUsageError) {
  // One name too many (a batch typed as for two inputs) would make the
  // second input the output and the output the configuration.
  auto scratch = testsupport::scratch_dir("surplus");
  // The two files exist beforehand. In each line below b.igs stands second, the place of the
  // output file for -igesin and -dwgin, so its unchanged content shows that no translation wrote
  // to it.
  drivertest::write_file(scratch / "b.igs", "second input");
  drivertest::write_file(scratch / "run.cfg", "TR_LANG english\n");
  for (const char* line : {"-igesin a.igs b.igs x.qxl run.cfg", "-dxfout out.dxf b.igs x run.cfg",
                           "-lang deutsch -dwgin a b.igs c d e"}) {
    SCOPED_TRACE(line);
    auto r = run("cd '" + scratch.string() + "' && " + trelvin() + " " + line);
    EXPECT_EQ(r.code, 2);
    const bool de = std::string(line).find("deutsch") != std::string::npos;
    EXPECT_NE(r.output.find(de ? " kennt mehr Dateinamen als benoetigt,\n" : " sees more filenames than it needs,\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(de ? "-> Kommandozeilenparameter fuer" : "-> how to use"), std::string::npos);
    EXPECT_EQ(drivertest::read_file(scratch / "b.igs"), "second input");
    EXPECT_FALSE(std::filesystem::exists(scratch / "x.qxl"));
  }
  // Surplus names with a version request: the version only.
  EXPECT_EQ(run(trelvin() + " -igesin a b c d -v").code, 1);
  std::filesystem::remove_all(scratch);
}

TEST(Program, KitDirectionsPassKitStartUp) {
  for (const char* dir : {"-dwgin", "-dwgout", "-dxfin", "-dxfout"}) {
    auto scratch = testsupport::scratch_dir("kitstart");
    // The test creates none of the files a, b and c, so success is not expected. What counts is
    // that the run does not end with 9 and that its output does not name the toolkit.
    auto r = run("cd '" + scratch.string() + "' && " + trelvin() + " " + dir + " a b c -v");
    EXPECT_NE(r.code, 9) << dir;
    EXPECT_NE(r.code, 0) << dir;
    EXPECT_EQ(r.output.find("OpenDWG-Toolkit"), std::string::npos) << dir;
    std::filesystem::remove_all(scratch);
  }
}

TEST(Program, PromptingUnattended) {
  auto r = run("printf 'foo\\nq\\n' | " + trelvin() + " -dia");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.output.find("-> invalid input, retry !!"), std::string::npos);
  // Input that ends at once must lead to the same code as quitting with q, and not to endless
  // asking.
  r = run(trelvin() + " -dia </dev/null");
  EXPECT_EQ(r.code, 3);
}

TEST(CmdLine, ProgramDirectory) {
  // The directory keeps its trailing slash and a relative path stays relative. Backslashes become
  // slashes and the drive letter is raised to upper case.
  EXPECT_EQ(stt_program_directory("./bin/trelvin"), "./bin/");
  EXPECT_EQ(stt_program_directory("c:\\inst\\trelvin.exe"), "C:/inst/");
  // Started through PATH: the directory of the running executable.
  auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(stt_program_directory("trelvin"), self);
}
