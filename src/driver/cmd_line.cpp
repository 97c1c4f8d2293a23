/*
 * Turns the command line into one conversion run and its result into the exit code. trelvin_main
 * has eval_param collect the words in a KOMM_PARM; with -dia the answers to prompts are evaluated
 * into the same structure. Some options bypass it and write globals at once, such as TOOLKIT_MODE,
 * the output type and release, and the scale factor. A direction together with exactly three file
 * names fills the global file names, initialises the drawing kit if the direction needs it, and
 * calls start. Other combinations end in version, usage or error text.
 */
#include "driver/cmd_line.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/build_info.h"
#include "driver/globals.h"
#include "driver/path_name.h"
#include "driver/stt_start.h"
#include "driver/trc_hooks.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_kit_init.h"
#include "dwgkit/dwg_msg.h"
#include "igesmodel/fon_tables.h"
#include "outbound/hse_reader.h"
#include "qxl/ses_globals.h"

// References to the storage DwgBase hands out, bound during static initialisation: a write through
// them changes DwgBase's own values, not a copy.
int& DWG_OUTPUT_TYPE = DwgBase::outputType();
int& DWG_OUTPUT_VERSION = DwgBase::outputVersion();

void set_dwg_output_type(int type) { DwgBase::outputType() = type; }
void set_dwg_output_version(int version) { DwgBase::outputVersion() = version; }

namespace {

// Releases are compared as whole text, so several names may share a code ("2004", "2005" and
// "2006" all give 25), while a name outside the table has none.
struct AcadRelease {
  std::string_view version;
  int code;
};
// "-acad<ver>": the kit's own release numbers.
constexpr AcadRelease kAcadTable[] = {
    {"25", 9},     {"26", 10},    {"9", 11},     {"10", 13},    {"11", 16},    {"12", 16},
    {"13", 19},    {"14", 21},    {"2000", 23},  {"2004", 25},  {"2005", 25},  {"2006", 25},
    {"2007", 27},  {"2008", 27},  {"2009", 27},  {"2010", 29},  {"2011", 29},  {"2012", 29},
    {"2013", 31},  {"2014", 31},
};

// Two options may share a code and prefix and differ in the kit flag alone: -dxf12in and -dxfin
// are both DXFI, and TOOLKIT_MODE tells them apart later.
struct Direction {
  std::string_view option;
  const char* code;
  const char* prefix;
  bool kit;
  int output_type;  // kit output type it sets, -1 none
};
constexpr Direction kDirections[] = {
    {"-igesout", "IPRE", "igesout_", false, -1}, {"-pre", "IPRE", "igesout_", false, -1},
    {"-igesin", "IPST", "igesin_", false, -1},   {"-post", "IPST", "igesin_", false, -1},
    {"-dxf12in", "DXFI", "dxfin_", false, -1},   {"-dxfin", "DXFI", "dxfin_", true, -1},
    {"-dxf12out", "DXFO", "dxfout_", false, -1}, {"-dxfout", "DXFO", "dxfout_", true, 1},
    {"-dwgin", "DWGI", "dwgin_", true, -1},      {"-dwgout", "DWGO", "dwgout_", true, 0},
};

bool begins(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

bool german(const std::string& language) { return language == "deutsch"; }

// Evaluates one list of words; prompting is only counted here.
void eval_words(int first, int count, const char* const* words, KOMM_PARM& p) {
  // Works through the words from left to right, adding to what p already holds, so a second call
  // continues the counts of the first. Unknown words that begin with '-' are passed over silently.
  for (int i = first; i < count; ++i) {
    if (!words[i]) continue;
    std::string_view w = words[i];
    // "-v" is compared whole because a prefix test would also catch "-vdais", which is a level.
    if (begins(w, "-ver") || w == "-v") {
      p.version = 1;
      continue;
    }
    if (w == "-help") {
      p.usage = 1;
      continue;
    }
    if (w == "-?") {
      p.version = 1;
      p.usage = 1;
      continue;
    }
    if (begins(w, "-dia")) {
      ++p.dia;
      continue;
    }
    const Direction* dir = nullptr;
    for (const Direction& d : kDirections)
      if (w == d.option) dir = &d;
    if (dir) {
      // A later direction replaces an earlier one completely.
      p.richtung = dir->code;
      p.prot_prfx = dir->prefix;
      ++p.anz_richtung;
      TOOLKIT_MODE = dir->kit ? 1 : 0;
      if (dir->output_type >= 0) set_dwg_output_type(dir->output_type);
      RUN_CHOICES.direction_type = dir->output_type;
      continue;
    }
    // Chooses no direction: -edxin without one of the kDirections options still ends with exit
    // code 3.
    if (w == "-edxin") {
      ++EDX_INPUT_MODE;
      continue;
    }
    if (w == "-edxout") {
      ++EDX_OUTPUT_MODE;
      continue;
    }
    // At least one character must follow "-acad". "-acad2004" looks up "2004" and sets 25;
    // "-acad3000" finds nothing, leaves the output version alone and is kept as rejected text.
    if (begins(w, "-acad") && w.size() >= 6) {
      int code = acad_release_code(words[i] + 5);
      if (code >= 0) set_dwg_output_version(code);
      // Remembered for the protocol: the release written is not the one asked for.
      if (code >= 0) RUN_CHOICES.acad_release = code;
      else RUN_CHOICES.acad_rejected = std::string(w);
      continue;
    }
    // The level is stored without its dash, "-g1b1" as "g1b1"; the last one given wins.
    if (begins(w, "-g1") || w == "-vdais" || w == "-plus" || w == "-stat") {
      p.stufe = std::string(w.substr(1));
      continue;
    }
    if (w == "-lang" || w == "-brxv" || w == "-scale") {
      // Without a following word the option is ignored. Otherwise that word is consumed as the
      // value, even if it begins with '-', and so is not counted as a file name.
      if (i + 1 >= count || !words[i + 1]) continue;
      const char* value = words[++i];
      if (w == "-lang") {
        p.sprache = value;
      } else if (w == "-brxv") {
        p.brxv = value;
      } else {
        char* end = nullptr;
        double v = std::strtod(value, &end);
        // end == value means that no number was found, and the factor keeps its old value; text
        // after a number is ignored, so "2.5x" gives 2.5.
        if (end != value) IGES_SCAL_FAKT = v;
      }
      continue;
    }
    // An empty word counts as a file name too, which keeps the names after it in their positions.
    // Names beyond the third are counted but not stored, so that trelvin_main can refuse them
    // without writing past the third slot.
    if (w.empty() || w[0] != '-') {
      if (p.anz_datei < 3) p.datei[p.anz_datei] = std::string(w);
      ++p.anz_datei;
    }
  }
}

// One answer line, at most 255 characters; false at the end of the input.
bool read_answer(std::FILE* in, std::string& answer) {
  answer.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Characters beyond 255 are read and dropped; left in the stream they would answer the next
    // question.
    if (answer.size() < 255) answer.push_back(static_cast<char>(c));
  }
  // An empty line is a valid empty answer, and a last line without a newline still counts; false
  // means that nothing at all could be read.
  if (!any) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

void say(const char* text) {
  std::fputs(text, stdout);
  // The prompts end without a newline, so they need the flush to appear before the program waits
  // for input.
  std::fflush(stdout);
}

}  // namespace

int acad_release_code(const char* version) {
  std::string_view v = version ? version : "";
  for (const AcadRelease& r : kAcadTable)
    if (r.version == v) return r.code;
  return -1;
}

// Asks for the words of a command line in the order eval_words expects. Success returns 0 with
// five words for IGES (function, level, three files) or four otherwise. On -1 count is still 0,
// though words may already hold some answers.
int read_param(const std::string& language, int& count, std::vector<std::string>& words, std::FILE* in) {
  TrcScope trc("read_param");
  const bool de = german(language);
  const char* retry = de ? "\n\n-> unzulaessige Eingabe !!\n\n" : "\n\n-> invalid input, retry !!\n\n";
  const char* path_line = de ? "   (vollstaendigen Pfadnamen angeben) : " : "   (use full pathname)    : ";
  words.clear();
  count = 0;
  std::string answer;

  // Function.
  for (;;) {
    say(de ? "-> Bitte die Funktion eingeben\n"
             "   (-igesin/-igesout/-dxf12in/-dxfin/-dxfout/-dwgin/-dwgout/q(=Ende))  : "
           : "-> function needed\n"
             "   (-igesin/-igesout/-dxf12in/-dxfin/-dxfout/-dwgout/-dwgin/-dwgout/q(=quit))  : ");
    // "q" ends the dialogue at this question only; later it is an invalid level or an ordinary
    // file name.
    if (!read_answer(in, answer) || answer == "q") return -1;
    if (answer == "-igesin" || answer == "-igesout" || answer == "-dxf12in" || answer == "-dxfout" ||
        answer == "-dwgout" || answer == "-dwgin" || answer == "-dxfin")
      break;
    say(retry);
  }
  const std::string function = answer;
  words.push_back(function);
  const bool iges = function == "-igesin" || function == "-igesout";
  const bool dwg = function == "-dwgin" || function == "-dwgout";
  const bool inbound = function == "-igesin" || function == "-dxf12in" || function == "-dxfin" || function == "-dwgin";

  // Efficiency, IGES only.
  if (iges) {
    for (;;) {
      say(de ? "-> Bitte die Leistungsstufe angeben\n" : "-> efficiency needed\n");
      say("   (-g1/-g1b1/-g1b2/-plus/-vdais)     : ");
      if (!read_answer(in, answer)) return -1;
      if (begins(answer, "-g1") || answer == "-plus" || answer == "-vdais" || answer == "-stat") break;
      say(retry);
    }
    words.push_back(answer);
  }

  // Exchange file, target-side file, configuration file.
  const char* exchange = iges  ? (de ? "-> Bitte den IGES-Dateinamen angeben\n" : "-> name of IGES-file needed\n")
                         : dwg ? (de ? "-> Bitte den DWG-Dateinamen angeben\n" : "-> name of DWG-file needed\n")
                               : (de ? "-> Bitte den DXF-Dateinamen angeben\n" : "-> name of DXF-file needed\n");
  const char* target = inbound ? (de ? "-> Bitte den QXL-Ausgabedateinamen angeben\n" : "-> name of QXL-file needed\n")
                               : (de ? "-> Bitte den Namen der Inputdatei angeben\n" : "-> name of Input-file needed\n");
  const char* config =
      de ? "-> Bitte den Namen der Konfigurationsdatei angeben\n" : "-> name of config-file needed\n";
  // The order fixes the roles, since eval_words numbers file names by position. Answers are not
  // checked here: one beginning with '-' would later be evaluated as an option.
  for (const char* question : {exchange, target, config}) {
    say(question);
    say(path_line);
    if (!read_answer(in, answer)) return -1;
    words.push_back(answer);
  }
  count = static_cast<int>(words.size());
  return 0;
}

void eval_param(int first, int count, const char* const* words, KOMM_PARM& p, std::FILE* in) {
  TrcScope trc("eval_param");
  // The whole command line is evaluated before any prompt, so -lang sets the language of the
  // questions wherever it stands.
  eval_words(first, count, words, p);
  // However often -dia was given, the questions are asked once. File names of both sources add up:
  // one on the command line plus three answers makes four, which trelvin_main refuses. A dialogue
  // broken off leaves p as the command line set it.
  if (p.dia > 0) {
    int n = 0;
    std::vector<std::string> answers;
    if (read_param(p.sprache, n, answers, in) == 0) {
      // These pointers borrow the strings in answers, which must stay unchanged until eval_words
      // returns.
      std::vector<const char*> list;
      for (const std::string& a : answers) list.push_back(a.c_str());
      eval_words(0, static_cast<int>(list.size()), list.data(), p);
    }
  }
}

void print_usage(const char* program, const std::string& language) {
  std::string_view path = program ? program : "";
  std::size_t sep = path.find_last_of("/\\");
  std::string name(sep == std::string_view::npos ? path : path.substr(sep + 1));
  if (name.size() > 49) name.resize(49);
  // Blanks as wide as the program name line the further option rows up under the first one.
  const std::string pad(name.size(), ' ');
  std::printf(german(language) ? "-> Kommandozeilenparameter fuer '%s V%s'\n" : "-> how to use '%s V%s'\n", SYST_NAME,
              PROZ_VERS);
  std::printf("   %s [-igesout(pre) ] [-g1b1] [<IGES-file>] [<inpfile> ] <config-file>\n", name.c_str());
  static const char* const lines[] = {
      "    [-igesin (post)] [-g1b2] [<DXF-file> ] [<QXL-file>]\n",
      "    [-dxfin        ] [-plus]\n",
      "    [-dxf12in      ] [-plus]\n",
      "    [-dwgin        ] [-plus] [<DWG-file>] [<QXL-file>]\n",
      "    [-dwgout       ] [-acad<ver>] [<DWG-file>] [<inpfile>]\n",
      "    [-dxfout       ] [-acad<ver>] [<DXF-file>] [<inpfile>]\n",
      "    [-version      ]\n",
      "    [-help         ]\n",
  };
  for (const char* l : lines) std::printf("%s%s", pad.c_str(), l);
}

void print_version(const std::string& language) {
  std::printf(german(language) ? "-> %s V%s, Datum : %s\n" : "-> %s V%s, build date : %s\n", SYST_NAME, PROZ_VERS,
              VERS_DATE);
}

// Maps negative results to positive codes above 10: -1 becomes 11, -5 becomes 15. Zero and
// positive results pass unchanged.
int stt_exit_code(int result) { return result < 0 ? 10 - result : result; }

namespace {

}  // namespace

std::string stt_program_directory(const char* argv0) {
  std::string prog = argv0 ? argv0 : "";
  PathName pn;
  pn.setFile(prog);
  std::string dir = pn.hasPath() ? pn.path() : std::string("./");
  // A name without a slash was typically found through PATH and says nothing about its folder, so
  // the running executable's link is asked; if that fails, the earlier value of dir stays.
  if (prog.find('/') == std::string::npos) {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
      // readlink writes no terminating NUL, so the length has to come from n.
      std::string exe(buf.data(), static_cast<std::size_t>(n));
      PathName self;
      self.setFile(exe);
      if (self.hasPath()) dir = self.path();
    }
  }
  return dir;
}

namespace {

// Turns "not given" into the null pointer passed to start. The result points into s, which must
// outlive its use.
const char* given(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

void free_neighbour_globals() {
  dosfree_globals_font();
  dosfree_globals_hse_allg();
  dosfree_globals_ses_allg();
}

}  // namespace

int trelvin_main(int argc, char** argv, bool& end_at_once) {
  end_at_once = false;
  // Keeps '.' as the decimal point for the strtod that reads -scale.
  std::setlocale(LC_ALL, "C");
  dosinit_globals_font();
  dosinit_globals_hse_allg();
  dosinit_globals_ses_allg();

  KOMM_PARM p;
  eval_param(1, argc, argv, p);
  // Set only when given, so that an absent option does not overwrite the parameter with an empty
  // text.
  if (!p.sprache.empty()) EING_PARM_STRC.set(EP_LANG, p.sprache);
  if (!p.brxv.empty()) EING_PARM_STRC.set(EP_BRXV, p.brxv);
  const bool de = german(p.sprache);
  const char* program = argc > 0 && argv[0] ? argv[0] : "trelvin";

  // Tested before version and usage: a complete request runs even if -help is among the words.
  if (p.anz_richtung > 0 && p.anz_datei == 3) {
    DTEI_NAME& dn = DTEI_NAME_STRC;
    dn.prot_prfx = p.prot_prfx;
    dn.prot_extn = ".pro";
    dn.bild_extn = ".top";
    // Roles go by position, not by data flow: the exchange file comes first even for -igesout,
    // where it is the output.
    dn.conf.name = p.datei[2];
    AUST_DATEI_NAME = p.datei[0];
    ZIEL_DATEI_NAME = p.datei[1];
    dn.prog_verz = stt_program_directory(program);
    end_at_once = true;
    if (TOOLKIT_MODE) {
      // The kit's messages become numbered messages of the run.
      dwgMsgConnect();
      const bool out = p.richtung == "DXFO" || p.richtung == "DWGO";
      // Needs prog_verz, set above, and must succeed before start runs; a failure ends with code
      // 9.
      int r = out ? DwgOut::init(dn.prog_verz.c_str()) : DwgIn::init(dn.prog_verz.c_str());
      if (r != 0) {
        std::printf("%s", de ? "-> Fehler beim Initialisieren des OpenDWG-Toolkit's !\n"
                             : "-> OpenDWG-Toolkit error !\n");
        std::printf("%s", de ? "   M\xf6glicherweise wurde die Datei ADINIT.DAT nicht gefunden !!!\n\n"
                             : "   file ADINIT.DAT not found !!!\n\n");
        free_neighbour_globals();
        return 9;
      }
    }
    int result = start(p.richtung.c_str(), given(p.stufe), nullptr, nullptr, nullptr, nullptr, p.datei[0].c_str(),
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    free_neighbour_globals();
    return stt_exit_code(result);
  }

  if (p.version || p.usage) {
    if (p.version) print_version(p.sprache);
    if (p.usage) print_usage(program, p.sprache);
    return 1;
  }
  // More file names than a direction takes would shift them into other
  // roles (the second input becoming the output): refused like too few.
  if (p.anz_richtung > 0 && p.anz_datei > 3) {
    std::printf(de ? "-> %s kennt mehr Dateinamen als benoetigt,\n" : "-> %s sees more filenames than it needs,\n",
                program);
    std::printf("%s", de ? "   bitte geben Sie nur die Austauschdatei, die QXL- oder Inputdatei und die\n"
                           "   Konfigurationsdatei an !!\n\n"
                         : "   please give only the exchange file, the QXL or input file and the config file !!\n\n");
    print_usage(program, p.sprache);
    return 2;
  }
  // Three names have run and more were refused above, so zero to two names arrive here.
  if (p.anz_richtung > 0) {
    std::printf(de ? "-> %s kennt nicht alle benoetigten Dateinamen,\n" : "-> %s doesn't see all necessary filenames,\n",
                program);
    std::printf("%s", de ? "   bitte pruefen Sie Ihren Kommandozeile auf fehlende Dateienamen,\n"
                         : "   please check your command line for missing filenames,\n");
    std::printf("%s", de ? "   oder geben Sie trelvin -dia ein !!\n\n" : "   or write trelvin -dia on the command line !!\n\n");
    print_usage(program, p.sprache);
    return 2;
  }
  // No direction was given, whatever the number of file names.
  std::printf(de ? "-> %s weiss nicht was zu tun ist,\n" : "-> %s doesn't know what to do,\n", program);
  std::printf("%s", de ? "   Sie muessen -igesin, -igesout, -dxf12in, -dxfin, -dxfout, -dwgin oder -dwgout angeben !!!\n\n"
                       : "   you had to specify -igesin, -igesout, -dxf12in, -dxfin, -dxfout, -dwgin or -dwgout !!!\n\n");
  print_usage(program, p.sprache);
  return 3;
}
