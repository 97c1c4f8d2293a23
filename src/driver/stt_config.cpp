/*
 * Settles the settings of a run: directories, file names and conversion switches.
 * stt500_hole_config_daten sets defaults, finds and reads the configuration file, whose lines
 * config_line sorts into directory fields, EING_PARM slots or a ReadState, then checks the
 * directories and names the files. After that stt502_setz_schalter turns the slot texts into the
 * global switches, mostly through word tables. The order matters: the message file can be named
 * only once its directory and the language are known. Results go to the caller's two structures
 * and to globals.
 */
#include "driver/stt_config.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "driver/cmd_line.h"
#include "driver/globals.h"
#include "driver/path_name.h"
#include "driver/scl.h"
#include "driver/mfa_meld.h"
#include "driver/output_files.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"

// The switches from here to IGES_BRX_VERSION are assigned again by stt501_setz_schalter_default at
// each configuration read, so a default changed here has to be changed there as well.
int IGES_SPLI_ART = 1;
int IGES_MASS_ART = 1;
int IGES_MSPF_ART = 0;
int IGES_GRAF_ART = 0;
int IGES_UBIS_ART = 0;
int IGES_TEXT_ART = 0;
int IGES_VIEW_ART = -1;
long IGES_VIEW_NUM = 0;
int IGES_TIME_PROT = 0;
int IGES_TIME_CAD = 0;
int IGES_NAME_PROT = 0;
int IGES_GINF_PROT = 0;
int IGES_DATP_PROT = 1;
int IGES_STAT_PROT = 1;
int IGES_BLAN_ART = 1;
int IGES_UNIT_ART = 0;
int IGES_GRUP_ART = 1;
int IGES_SIST_ART = 1;
int IGES_INBI_ART = 0;
int IGES_LAYR_ART = 0;
int IGES_SPEZ_ART = 99;
int IGES_WORLD_ART = 1;
int IGES_POINT_ART = 1;
int IGES_KRBG_ART = 0;
int IGES_ELLI_ART = 0;
int IGES_BRX_VERSION = 9999;
// Stays 0.0 until a _WTXT or _WTEXT value from 0.1 to 2.9 is read.
double IGES_WTXT_FAKT = 0.0;

// Part of the temp-file and protocol names; step 7 of stt500_hole_config_daten raises it until a
// protocol name can be used.
int PROZ_LAUF_ANZL = 0;
StrList SPEZ_FONT_LIST;
KitConfigHooks KIT_CONFIG_HOOKS;


namespace {

// Bits of ConfigKey::marks. kText lets a value run to the line end and protects a text already in
// the slot; kDir sends the value through normalise_dir.
constexpr unsigned kText = 1, kReplace = 2, kDir = 4;
constexpr int kMaxProtocolTries = 1000;
// One read takes at most 255 characters; what is left of a longer line arrives as the next line
// and is judged by its own beginning.
constexpr int kLineSize = 256;

// None stores the value in a slot or a directory field; the other kinds have a branch of their own
// in config_line.
enum class Handling { None, Type, Acad, Tarquel };

// One recognised key and where its value goes. The pointer to member lets a single table serve the
// different directory fields of DTEI_NAME.
struct ConfigKey {
  const char* key;
  int length;
  int slot;                        // EING_PARM slot, 0 for none
  std::string DTEI_NAME::*dir;     // directory keys
  unsigned marks;
  Handling handling;
};

// In the order in which keys are recognised.
constexpr ConfigKey kKeys[] = {
    {"_ZUOR", 5, 0, &DTEI_NAME::zuor_verz, kDir | kReplace, Handling::None},
    {"_MEDI", 5, 0, &DTEI_NAME::medi_verz, kDir, Handling::None},
    {"_QXLI", 5, 0, &DTEI_NAME::qxli_verz, kDir, Handling::None},
    {"_PARA", 5, 0, &DTEI_NAME::para_verz, kDir, Handling::None},
    {"_TYPE", 5, 0, nullptr, 0, Handling::Type},
    {"_ACAD", 5, 0, nullptr, 0, Handling::Acad},
    {"_PROT", 5, 0, &DTEI_NAME::prot_verz, kDir, Handling::None},
    {"_TEMP", 5, 0, &DTEI_NAME::temp_verz, kDir, Handling::None},
    {"_UBBL", 5, 0, &DTEI_NAME::ubbl_verz, kDir, Handling::None},
    {"_PATH", 5, 0, &DTEI_NAME::path_verz, kDir, Handling::None},
    {"_PFAD", 5, 0, &DTEI_NAME::path_verz, kDir, Handling::None},
    {"_SPLINE", 7, EP_SPLI, nullptr, 0, Handling::None},
    {"_SPLI", 5, EP_SPLI, nullptr, 0, Handling::None},
    {"_MASS", 5, EP_MASS, nullptr, 0, Handling::None},
    {"_GRAF", 5, EP_GRAF, nullptr, 0, Handling::None},
    {"_USER", 5, EP_USER, nullptr, 0, Handling::None},
    {"_TEXT", 5, EP_TEXT, nullptr, 0, Handling::None},
    {"_VIEW", 5, EP_VIEW, nullptr, 0, Handling::None},
    {"_VINR", 5, EP_VINR, nullptr, 0, Handling::None},
    {"_TIME", 5, EP_TIME, nullptr, 0, Handling::None},
    {"_TCAD", 5, EP_TCAD, nullptr, 0, Handling::None},
    {"_NAME", 5, EP_NAME, nullptr, 0, Handling::None},
    {"_GINF", 5, EP_GINF, nullptr, 0, Handling::None},
    {"_DATP", 5, EP_DATP, nullptr, 0, Handling::None},
    {"_STAT", 5, EP_STAT, nullptr, 0, Handling::None},
    {"_BLAN", 5, EP_BLAN, nullptr, 0, Handling::None},
    {"_UBIS", 5, EP_UBIS, nullptr, 0, Handling::None},
    {"_UNIT", 5, EP_UNIT, nullptr, 0, Handling::None},
    {"_MESS", 5, EP_MESS, nullptr, 0, Handling::None},
    {"_GRUP", 5, EP_GRUP, nullptr, 0, Handling::None},
    {"_TEST", 5, EP_TEST, nullptr, 0, Handling::None},
    {"_SIST", 5, EP_SIST, nullptr, 0, Handling::None},
    {"_INBI", 5, EP_INBI, nullptr, 0, Handling::None},
    {"_LAYR", 5, EP_LAYR, nullptr, 0, Handling::None},
    {"_SPEZ", 5, EP_SPEZ, nullptr, 0, Handling::None},
    {"_SPEC", 5, EP_SPEZ, nullptr, 0, Handling::None},
    {"_WORL", 5, EP_WORL, nullptr, 0, Handling::None},
    {"_WELT", 5, EP_WORL, nullptr, 0, Handling::None},
    {"_POIN", 5, EP_POIN, nullptr, 0, Handling::None},
    {"_PUNK", 5, EP_POIN, nullptr, 0, Handling::None},
    {"_KRBG", 5, EP_KRBG, nullptr, 0, Handling::None},
    {"_ARC", 4, EP_KRBG, nullptr, 0, Handling::None},
    {"_ELLI", 5, EP_ELLI, nullptr, 0, Handling::None},
    {"_BRXV", 5, EP_BRXV, nullptr, 0, Handling::None},
    {"_PREC", 5, EP_PREC, nullptr, 0, Handling::None},
    {"_WTEXT", 6, EP_WTXT, nullptr, 0, Handling::None},
    {"_WTXT", 5, EP_WTXT, nullptr, 0, Handling::None},
    {"_SCALE", 6, EP_SCALE, nullptr, 0, Handling::None},
    {"_Tarquel_Font", 13, 0, nullptr, 0, Handling::Tarquel},
    {"_STUF", 5, EP_STUF, nullptr, kReplace, Handling::None},
    {"_LANG", 5, EP_LANG, nullptr, kReplace, Handling::None},
    {"_FIRM", 5, EP_FIRM, nullptr, kText | kReplace, Handling::None},
    {"_ASPR", 5, EP_ASPR, nullptr, kText | kReplace, Handling::None},
    {"_TEL", 4, EP_TEL, nullptr, kText | kReplace, Handling::None},
    {"_ADRS", 5, EP_ADRS, nullptr, kText | kReplace, Handling::None},
    {"_PROJ", 5, EP_PROJ, nullptr, kText | kReplace, Handling::None},
    {"_PROK", 5, EP_PROK, nullptr, kText | kReplace, Handling::None},
    {"_VARI", 5, EP_VARI, nullptr, kText | kReplace, Handling::None},
    {"_VERT", 5, EP_VERT, nullptr, kText | kReplace, Handling::None},
    {"_GDAT", 5, EP_GDAT, nullptr, kText | kReplace, Handling::None},
    {"_AUTH", 5, EP_AUTH, nullptr, kText | kReplace, Handling::None},
    {"_EFA", 4, EP_EFA, nullptr, kText | kReplace, Handling::None},
    {"_ENA", 4, EP_ENA, nullptr, kText | kReplace, Handling::None},
};

// Runs at compile time. config_line compares just length characters: with too small a length the
// rest of the key would be read as the value, with too large a one the closing zero would be
// compared and the key missed.
constexpr bool keys_sound() {
  for (const ConfigKey& k : kKeys) {
    if (std::string_view(k.key).size() != static_cast<size_t>(k.length) || k.key[0] != '_') return false;
    if ((k.marks & kDir) && !k.dir) return false;
  }
  return true;
}
static_assert(keys_sound(), "every key's length is its text's length");

// Word tables of the switches (values compared after lower-casing).
struct Word {
  // Has to be in lower case, because the slot text is lower-cased before the comparison.
  const char* word;
  int value;
};
// One switch: the text of the slot is looked up in words, and the value found goes to target. A
// text that is not listed leaves the target unchanged.
struct SwitchRule {
  int slot;
  int* target;
  const Word* words;
  int count;
};

constexpr Word kTrueFalse[] = {{"false", 0}, {"nein", 0}, {"true", 1}, {"ja", 1}};
constexpr Word kGraf[] = {{"true", 1}, {"ja", 1}, {"false", 0}, {"nein", 0}};
constexpr Word kUser[] = {{"vorh", 0}, {"exist", 0}, {"neu", 1}, {"new", 1}, {"aufl", 2}, {"diss", 2}};
constexpr Word kView[] = {{"false", 0}, {"nein", 0}, {"true", 1}, {"ja", 1}, {"border", 2}, {"rand", 2}};
// Has no word for "off": any other text leaves the switch at its default, which is 0 for both
// rules using this table.
constexpr Word kJa[] = {{"true", 1}, {"ja", 1}};
constexpr Word kGinf[] = {{"true", 1}, {"ja", 1}, {"point", 2}, {"punkt", 2}};
constexpr Word kDatp[] = {{"true", 1}, {"ja", 1}, {"all", 2}, {"alle", 2}, {"false", 0}, {"nein", 0}};
constexpr Word kStat[] = {{"true", 1}, {"ja", 1}, {"yes", 1}, {"false", 0}, {"nein", 0}, {"no", 0}};
constexpr Word kUnit[] = {{"false", 0}, {"keine", 0}, {"inch", 1}, {"mm", 2}};
constexpr Word kMess[] = {{"norm", 4}, {"meld", 3}, {"warn", 2}, {"err", 1}, {"no", -1}};
constexpr Word kGrup[] = {{"false", 0}};
constexpr Word kTest[] = {{"false", 0}, {"nein", 0}, {"no", 0},      {"view", 1},     {"gruppe", 2},
                          {"group", 2}, {"mass", 4}, {"measure", 4}, {"test", 5},     {"time1", 10},
                          {"time2", 11}, {"all", 99}};
constexpr Word kSist[] = {{"false", 0}, {"no", 0}, {"nein", 0}, {"true", 1}, {"yes", 1}, {"ja", 1}};
constexpr Word kLayr[] = {{"false", 0}, {"no", 0},  {"nein", 0}, {"numm", 0},
                          {"true", 1},  {"yes", 1}, {"ja", 1},   {"orig", 1}};
constexpr Word kSpez[] = {{"auto", 99},        {"drafting", 1}, {"dogs", 2},    {"euclid", 3},
                          {"tarquel", 4},      {"medusa", 5},   {"unigraphics", 6}, {"proren", 7},
                          {"konsys-draft", 8}, {"autocad", 10}, {"nein", 0},    {"no", 0},
                          {"nc", 90},          {"vorstal", 90}};
constexpr Word kWorl[] = {{"ja", 1}, {"yes", 1}, {"true", 1}, {"nein", 0}, {"no", 0}, {"false", 0}};
constexpr Word kPoin[] = {{"length", 0}, {"laenge", 0}, {"pos", 1}};
constexpr Word kKrbg[] = {{"ppp", 0}, {"sce", 1}};
// The affirmative words give 0 here, which is also the default.
constexpr Word kElli[] = {{"yes", 0}, {"ja", 0}, {"true", 0}, {"poly", 1}};

// Takes the count from the array type, so a word added to a table is counted without further
// change.
template <size_t N>
constexpr int n_of(const Word (&)[N]) {
  return static_cast<int>(N);
}

// Switches decided by a word table alone, in the order of evaluation
// (_UBIS after _USER, so it wins).
const SwitchRule kRules[] = {
    {EP_SPLI, &IGES_SPLI_ART, kTrueFalse, n_of(kTrueFalse)},
    {EP_GRAF, &IGES_GRAF_ART, kGraf, n_of(kGraf)},
    {EP_USER, &IGES_UBIS_ART, kUser, n_of(kUser)},
    {EP_VIEW, &IGES_VIEW_ART, kView, n_of(kView)},
    {EP_TIME, &IGES_TIME_PROT, kJa, n_of(kJa)},
    {EP_NAME, &IGES_NAME_PROT, kJa, n_of(kJa)},
    {EP_GINF, &IGES_GINF_PROT, kGinf, n_of(kGinf)},
    {EP_DATP, &IGES_DATP_PROT, kDatp, n_of(kDatp)},
    {EP_STAT, &IGES_STAT_PROT, kStat, n_of(kStat)},
    {EP_UBIS, &IGES_UBIS_ART, kUser, n_of(kUser)},
    {EP_UNIT, &IGES_UNIT_ART, kUnit, n_of(kUnit)},
    {EP_MESS, &IGES_MESS_ART, kMess, n_of(kMess)},
    {EP_GRUP, &IGES_GRUP_ART, kGrup, n_of(kGrup)},
    {EP_TEST, &IGES_TEST_ART, kTest, n_of(kTest)},
    {EP_SIST, &IGES_SIST_ART, kSist, n_of(kSist)},
    {EP_INBI, &IGES_INBI_ART, kSist, n_of(kSist)},
    {EP_LAYR, &IGES_LAYR_ART, kLayr, n_of(kLayr)},
    {EP_SPEZ, &IGES_SPEZ_ART, kSpez, n_of(kSpez)},
    {EP_WORL, &IGES_WORLD_ART, kWorl, n_of(kWorl)},
    {EP_POIN, &IGES_POINT_ART, kPoin, n_of(kPoin)},
    {EP_KRBG, &IGES_KRBG_ART, kKrbg, n_of(kKrbg)},
    {EP_ELLI, &IGES_ELLI_ART, kElli, n_of(kElli)},
};

// A release as written in the configuration and the code passed to set_dwg_output_version.
// Releases can share a code: 2010, 2011 and 2012 all give 29.
struct AcadRelease {
  const char* text;
  int code;
};
constexpr AcadRelease kAcad[] = {
    {"2014", 31}, {"R2014", 31}, {"2013", 31}, {"R2013", 31}, {"2012", 29}, {"R2012", 29}, {"2011", 29},
    {"R2011", 29}, {"2010", 29}, {"R2010", 29}, {"2009", 27}, {"R2009", 27}, {"2008", 27}, {"R2008", 27},
    {"2007", 27}, {"R2007", 27}, {"2006", 25}, {"R2006", 25}, {"2005", 25}, {"R2005", 25}, {"2004", 25},
    {"R2004", 25}, {"2000", 23}, {"R2000", 23}, {"14", 21},     {"R14", 21},   {"13", 19},     {"R13", 19},
    {"12", 16},   {"R12", 16},   {"11", 16},   {"R11", 16},   {"10", 13},   {"R10", 13},   {"9", 11},
    {"R9", 11},   {"26", 10},    {"R26", 10},  {"25", 9},     {"R25", 9},
};

// The language of the run when none is given, or the given one has no
// message file.
constexpr const char* kDefaultLanguage = "deutsch";

// The message file of a language: "dt_" and its first two letters.
std::string message_file(const std::string& directory, const std::string& language) {
  // "deutsch" gives "dt_de.msg". A name shorter than two letters is used whole, so an empty
  // language gives "dt_.msg".
  return directory + "dt_" + language.substr(0, 2) + ".msg";
}

bool is_dxf() { return (SYST_MODE & 0x4000) != 0; }
bool is_dwg() { return (SYST_MODE & 0x8000) != 0; }
// Toolkit mode counts only together with one of the two format bits.
bool kit() { return TOOLKIT_MODE != 0 && (is_dxf() || is_dwg()); }

// True for whatever has a status, a directory included.
bool exists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// The files a run reads (the input and the configuration) and the one it
// writes (the exchange file outbound, the QXL file inbound).
struct RunFiles {
  // Can hold two spellings of the exchange file, as given and below the search directory, since
  // either may be the one opened.
  std::vector<std::string> inputs;
  std::string output;

  // Step 7 asks this for each candidate name of the protocol.
  bool is_one(const std::string& name) const {
    if (same_file(name, output)) return true;
    for (const std::string& in : inputs)
      if (same_file(name, in)) return true;
    return false;
  }
  // Step 6 asks this before the output is first touched, while the input is still whole.
  bool output_is_input() const {
    for (const std::string& in : inputs)
      if (same_file(output, in)) return true;
    return false;
  }
};

// Needs the final exchange name, search directory and configuration name. Bit 0x2 marks an
// outbound run, which writes the exchange file and reads ZIEL_DATEI_NAME; otherwise the two change
// places.
RunFiles run_files(const DTEI_NAME& names) {
  RunFiles f;
  const std::string& exchange = names.iges.name;
  if (SYST_MODE & 0x2) {
    f.output = exchange;
    f.inputs.push_back(ZIEL_DATEI_NAME);
  } else {
    // The ending is added only in EDX_OUTPUT_MODE and to a name that is not empty: "teil" becomes
    // "teil.qxl".
    f.output = ZIEL_DATEI_NAME.empty() || !EDX_OUTPUT_MODE ? ZIEL_DATEI_NAME : ZIEL_DATEI_NAME + ".qxl";
    // The driver opens the exchange file in the search directory; the kit
    // reads it by the name as given.
    f.inputs.push_back(exchange);
    // With the search directory "in/" and the name "a.igs" the inputs are "a.igs" and "in/a.igs".
    if (!names.path_verz.empty() && !PathName::isAbsolute(exchange)) f.inputs.push_back(names.path_verz + exchange);
  }
  // Counting the configuration as an input keeps both the output and the protocol from overwriting
  // it.
  f.inputs.push_back(names.conf.name);
  return f;
}

// Changes the letters A to Z only, so the result does not depend on the locale and bytes of other
// characters stay as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Passes the text through the shared message structure and clears it, so that the next message
// does not show it again.
void warn(int number, const std::string& text) {
  FEHL_MELD_STRC.text = text;
  mfa110_meld_warn("stt500", number, 0);
  FEHL_MELD_STRC.clear();
}

// A directory value through PathName in a buffer of its own: normalised,
// a leading prefix expanded, a trailing "/" added.
std::string normalise_dir(PathName& pn, const std::string& value) {
  // PathName edits the string it was given, so the result is read from this copy and the caller's
  // value stays unchanged.
  std::string buf = value;
  pn.setName(buf);
  if (pn.hasPrefix()) pn.expand();
  pn.appendSlash();
  return buf;
}

// Returns a level of access: callers ask for at least 1 for the assignment and QXL directories,
// and at least 2 for the protocol and temp directories.
int test_dir(const std::string& dir) {
  std::string buf = dir;
  PathName pn;
  return pn.testDirectory(&buf);
}

// Values after the key: blanks and quotes skipped; up to the next blank, or
// for text keys to the line end; closing quotes (and for text keys blanks)
// dropped.
std::string value_after(const char* p, bool text) {
  while (*p == ' ' || *p == '"') ++p;
  std::string v;
  // For the rest of a line reading "a b" in quotes, a text key gets a b, with the blank kept,
  // while any other key stops at the blank and gets a.
  if (text) {
    v = p;
    while (!v.empty() && (v.back() == ' ' || v.back() == '"')) v.pop_back();
  } else {
    const char* end = std::strchr(p, ' ');
    v.assign(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
    while (!v.empty() && v.back() == '"') v.pop_back();
  }
  return v;
}

// Holds back the kit's file type and release until step 9, where they are compared with the
// command line's choice. Of several such lines the last one counts.
struct ReadState {
  std::string type;
  std::string acad;
  // Tells a line with an empty value, which is later rejected, from a line that was not there at
  // all.
  bool type_set = false;
  bool acad_set = false;
  // The lines as a user reads them ("DW_ACAD R2000"), for the messages.
  std::string type_line;
  std::string acad_line;
};

bool applies(const char* line) {
  if (std::strncmp(line, "TR", 2) == 0) return true;
  if (is_dxf()) return std::strncmp(line, "DX", 2) == 0;
  if (is_dwg()) return std::strncmp(line, "DW", 2) == 0;
  return line[0] == 'I';
}

// Sorts one line into its destination: the beginning decides whether it applies, the first
// underscore starts the key, and the table says where the value goes. Lines that do not apply or
// have no known key are passed over without a message.
void config_line(char* raw, EING_PARM* parm, DTEI_NAME* names, PathName& pn, ReadState& st) {
  char* line = raw;
  size_t len = std::strlen(line);
  if (len && line[len - 1] == '\n') line[len - 1] = 0;
  while (*line == ' ') ++line;
  if (!applies(line)) return;
  const char* under = std::strchr(line, '_');
  if (!under) return;
  // The first key that matches the beginning wins, so a longer key must stand before its shorter
  // form: with _SPLI ahead of _SPLINE, the value of a _SPLINE line would be "NE".
  for (const ConfigKey& k : kKeys) {
    if (std::strncmp(under, k.key, static_cast<size_t>(k.length)) != 0) continue;
    const char* after = under + k.length;
    if (k.handling == Handling::Tarquel) {
      while (*after == ' ' || *after == '\t') ++after;
      size_t n = std::strcspn(after, " \t");
      // The same value that the word "tarquel" has in kSpez. A listed word in the _SPEZ slot still
      // overrides it, because the switches are evaluated after all lines are read.
      IGES_SPEZ_ART = 4;
      SPEZ_FONT_LIST.append(std::string(after, n).c_str());
      return;
    }
    std::string value = value_after(after, (k.marks & kText) != 0);
    // Rebuilt from its parts, so extra blanks and quotes do not reach the message: "DW_ACAD
    // R2000" is shown with a single blank.
    const std::string shown = std::string(line, static_cast<size_t>(under - line)) + k.key + " " + value;
    if (k.handling == Handling::Type) {
      st.type = value, st.type_set = true, st.type_line = shown;
      return;
    }
    if (k.handling == Handling::Acad) {
      st.acad = value, st.acad_set = true, st.acad_line = shown;
      return;
    }
    // Text keys and _STUF keep what the slot already holds, be it from an earlier line or from
    // before the file was read. For the other slots and the directories the last line wins.
    if (k.slot && ((k.marks & kText) || k.slot == EP_STUF) && parm->has(k.slot)) return;
    if (k.marks & kDir) value = normalise_dir(pn, value);
    // An entry with neither directory nor slot does not get this far, since those entries have a
    // handling that returned above.
    if (k.dir) names->*(k.dir) = value;
    else parm->set(k.slot, value);
    return;
  }
}

// Returns 1 after writing the target, or 0 with the target untouched, which is how a default
// survives an unknown word.
int word_value(const std::string& v, const Word* words, int count, int* target) {
  for (int i = 0; i < count; ++i)
    if (v == words[i].word) return *target = words[i].value, 1;
  return 0;
}

}  // namespace

// Presets for DXF outside the toolkit. Compared with the general defaults set just before, only
// IGES_VIEW_ART and IGES_UNIT_ART change.
void stt510_dxf_vorb_config_daten() {
  IGES_MASS_ART = 1;
  IGES_VIEW_ART = 2;
  IGES_STAT_PROT = 1;
  IGES_UNIT_ART = 1;
}

// Reads SYST_MODE and TOOLKIT_MODE, so both must be settled before the call. It has to run before
// stt502_setz_schalter, which leaves a switch alone when its slot is empty.
void stt501_setz_schalter_default() {
  bool inbound = (SYST_MODE & 0x1) != 0;
  IGES_SPLI_ART = 1;
  IGES_MASS_ART = 1;
  IGES_MSPF_ART = 0;
  IGES_GRAF_ART = 0;
  // An inbound run starts with 2, the value that "aufl" and "diss" have in kUser.
  IGES_UBIS_ART = inbound ? 2 : 0;
  IGES_TEXT_ART = 0;
  IGES_VIEW_ART = -1;
  IGES_VIEW_NUM = 0;
  IGES_TIME_PROT = 0;
  IGES_TIME_CAD = 0;
  IGES_NAME_PROT = 0;
  IGES_GINF_PROT = 0;
  IGES_DATP_PROT = 1;
  IGES_STAT_PROT = 1;
  IGES_BLAN_ART = kit() ? 0 : 1;
  IGES_UNIT_ART = 0;
  IGES_MESS_ART = 4;
  IGES_GRUP_ART = 1;
  IGES_TEST_ART = 0;
  IGES_SIST_ART = 1;
  IGES_INBI_ART = 0;
  IGES_LAYR_ART = kit() ? 1 : 0;
  IGES_SPEZ_ART = 99;
  IGES_WORLD_ART = 1;
  IGES_POINT_ART = 1;
  IGES_KRBG_ART = 0;
  IGES_ELLI_ART = 0;
  IGES_BRX_VERSION = 9999;
  // Comes last, because the presets overwrite general defaults assigned above.
  if (is_dxf() && !TOOLKIT_MODE) stt510_dxf_vorb_config_daten();
}

// Turns the slot texts into switches on top of the defaults. The word tables come first, then the
// switches that need a number, a prefix or a rule of their own.
void stt502_setz_schalter(EING_PARM* parm) {
  TrcScope trc("stt500");
  // Besides returning the lower-cased text it writes it back, so whoever reads the slot later sees
  // it in lower case.
  auto value = [&](int slot) {
    std::string v = lower(parm->text(slot));
    parm->set(slot, v);
    return v;
  };
  for (const SwitchRule& r : kRules) {
    if (!parm->has(r.slot)) continue;
    word_value(value(r.slot), r.words, r.count, r.target);
  }
  if (parm->has(EP_MASS)) {
    std::string v = value(EP_MASS);
    // The affirmative words give 0 here and a text beginning with "ign" gives 2; any other text
    // leaves IGES_MASS_ART as it was.
    if (v == "true" || v == "ja" || v == "yes") IGES_MASS_ART = 0;
    else if (v.rfind("ign", 0) == 0) IGES_MASS_ART = 2;
    if (v == "din") IGES_MSPF_ART = 1;
  } else if (parm->text(EP_STUF) == "PLUS" || parm->text(EP_STUF) == "plus") {
    IGES_MASS_ART = 1;
  }
  if (IGES_MASS_ART != 0) IGES_MSPF_ART = 0;
  if (parm->has(EP_TEXT)) {
    std::string v = value(EP_TEXT);
    // Unlike the word tables, an unknown text does not keep the earlier value but gives 0.
    IGES_TEXT_ART = (v == "true" || v == "ja" || v == "yes") ? 1 : v.rfind("ign", 0) == 0 ? 3 : 0;
  }
  if (parm->has(EP_VINR)) {
    std::string v = value(EP_VINR);
    const NumberRead<int> n = text_to_int<int>(v, 0);
    // The two words are tested before the number, since they cannot be read as one and would
    // otherwise bring warning 860.
    if (v == "false" || v == "nein") IGES_VIEW_NUM = 0;
    else if (n.ok()) IGES_VIEW_NUM = n.value;
    else warn(860, v);
  }
  if (parm->has(EP_TCAD)) IGES_TIME_CAD = value(EP_TCAD) == "true" ? 1 : 0;
  // Any text other than "true" gives 0, which matters here because the default outside the kit is
  // 1.
  if (parm->has(EP_BLAN)) IGES_BLAN_ART = value(EP_BLAN) == "true" ? 1 : 0;
  // Set anew so that a repeated call does not keep the 1 or 99 of an earlier one; an unknown text
  // also ends at 9999.
  IGES_BRX_VERSION = 9999;
  if (parm->has(EP_BRXV)) {
    std::string v = value(EP_BRXV);
    if (v == "v3x" || v == "classic") IGES_BRX_VERSION = 1;
    else if (v == "latest") IGES_BRX_VERSION = 99;
  }
  if (parm->has(EP_WTXT)) {
    std::string v = value(EP_WTXT);
    char* end = nullptr;
    double f = std::strtod(v.c_str(), &end);
    // strtod leaves end at the start when it finds no number. "1.5" is taken, while "3.0" lies
    // outside the range and is passed over without a warning.
    if (end != v.c_str() && f >= 0.1 && f <= 2.9) IGES_WTXT_FAKT = f;
  }
  if (parm->has(EP_SCALE)) {
    std::string v = value(EP_SCALE);
    char* end = nullptr;
    double f = std::strtod(v.c_str(), &end);
    // strtod also accepts "inf" and "nan" and returns infinity on overflow; the finite test keeps
    // these out of the scale factor.
    if (end != v.c_str() && std::isfinite(f)) IGES_SCAL_FAKT = f;
    else warn(860, v);
  }
  // Called only for its side effect: the text in the slot becomes lower case.
  if (parm->has(EP_PREC)) value(EP_PREC);
}

// The caller supplies the program directory, the protocol's prefix and extension, the exchange
// name and language in parm and, if wanted, the configuration name. Returns 0 when the run can go
// on, 13 when no protocol name was found, 17 for an unreadable assignment or QXL directory, 36
// when memory ran out while reading, and 37 or 203 when the output is refused.
int stt500_hole_config_daten(EING_PARM* parm, DTEI_NAME* names) {
  TrcScope trc("stt500");
  // Step 1: defaults.
  names->enty.reset();
  // The configuration file is not reset with these, because its name may come from the caller and
  // step 2 searches only when it is empty.
  for (DTEI_DATEI* d : {&names->strt, &names->glob, &names->dirc, &names->parm, &names->term, &names->iges,
                        &names->prot})
    d->reset();
  for (std::string* s : {&names->medi_verz, &names->para_verz, &names->qxli_verz, &names->path_verz,
                         &names->ubbl_verz, &names->prot_verz, &names->temp_verz, &names->zuor_basis,
                         &names->zuor_verz})
    s->clear();
  stt501_setz_schalter_default();
  PathName pn;
  const std::string& prog = names->prog_verz;
  // Has to precede the reading of lines, as config_line normalises each directory value through
  // this same object.
  if (!prog.empty()) pn.setProgramDir(prog);

  // Step 2: finding the file.
  if (names->conf.name.empty()) {
    const char* own = (SYST_MODE & 0x2) ? "iges_pre.config" : "iges_post.config";
    for (const char* place : {"", "~/", "~/vindrel/iges/", "/vindrel/cad/iges/"}) {
      for (const char* file : {own, "iges.config"}) {
        std::string candidate = std::string(place) + file;
        // The first file found wins, since a name once set blocks all later candidates. In each
        // place the file for the run's direction is tried before iges.config.
        if (names->conf.name.empty() && exists(candidate)) names->conf.name = candidate;
      }
    }
  }

  // Step 3: reading lines.
  bool open_failed = false;
  ReadState st;
  if (!names->conf.name.empty()) {
    if (!names->conf.open("r")) {
      // Not fatal: the run goes on with the defaults, and the warning waits until the message file
      // is loaded.
      open_failed = true;
    } else {
      try {
        char line[kLineSize];
        while (scl510_read_line(names->conf.fp, line, kLineSize)) config_line(line, parm, names, pn, st);
      } catch (const std::bad_alloc&) {
        mfa100_meld_fehl("stt500", 370, 2);
        // The early return skips the normal close below, so the file is closed here.
        names->conf.close();
        return 36;
      }
      names->conf.close();
    }
  }

  // Step 4: directories.
  names->zuor_basis = (prog.empty() ? std::string("./") : prog) + "morvane/assign/";
  // Toolkit mode is asked first, so a DXF run of the toolkit uses "dwg/" too. Without a program
  // directory that gives "./morvane/assign/dwg/".
  const std::string zuor_default = names->zuor_basis + (TOOLKIT_MODE ? "dwg/" : is_dxf() ? "dxf/" : "iges/");
  std::string remembered;
  bool zuor_replaced = false;
  if (names->zuor_verz.empty()) {
    names->zuor_verz = zuor_default;
  } else if (test_dir(names->zuor_verz) < 1) {
    // Printed directly, because the message file is not yet loaded at this point.
    std::printf("No read access to %s !\n", names->zuor_verz.c_str());
    remembered = names->zuor_verz;
    zuor_replaced = true;
    names->zuor_verz = zuor_default;
    // The replacement is tested as well; without a readable assignment directory the run ends.
    if (test_dir(names->zuor_verz) < 1) {
      std::printf("FATAL\nNo read access to %s !\n-> Translation aborted.\n", names->zuor_verz.c_str());
      return 17;
    }
  }
  bool qxli_replaced = false;
  bool qxli_unset = names->qxli_verz.empty();
  if (qxli_unset) {
    if (!prog.empty()) names->qxli_verz = "#/morvane/qxl/";
  } else {
    std::string& q = names->qxli_verz;
    // A leading "#" stands for the program directory, with or without a slash after it: "#/x/" and
    // "#x/" both become the program directory followed by "x/".
    if (q[0] == '#') q = prog + q.substr(q.size() > 1 && q[1] == '/' ? 2 : 1);
    if (test_dir(q) < 1) {
      std::printf("No read access to %s !\n", q.c_str());
      remembered = q;
      qxli_replaced = true;
      q = prog + "morvane/zuor";
      // An unreadable replacement ends only an inbound run; otherwise the run goes on.
      if ((SYST_MODE & 0x1) && test_dir(q) < 1) {
        std::printf("FATAL\nNo read access to %s !\n-> Translation aborted.\n", q.c_str());
        return 17;
      }
    }
  }
  if (names->medi_verz.empty()) names->medi_verz = prog + "morvane/msc/";
  names->meld.name = message_file(names->medi_verz, parm->text(EP_LANG));
  // The switch is made only when the default language has a message file itself; otherwise the
  // language asked for is kept.
  if (!exists(names->meld.name) && parm->text(EP_LANG) != kDefaultLanguage &&
      exists(message_file(names->medi_verz, kDefaultLanguage))) {
    // A language without a message file would empty every message: the
    // default language is used, and the protocol says so (warning 1130).
    RUN_CHOICES.unknown_language = parm->text(EP_LANG);
    parm->set(EP_LANG, kDefaultLanguage);
    names->meld.name = message_file(names->medi_verz, kDefaultLanguage);
  }
  // Must follow the choice of language and directory. The warnings held back so far are given from
  // here on.
  mfa000_hole_fehl_dtei();
  if (open_failed) warn(115, names->conf.name);
  if (qxli_replaced || (qxli_unset && zuor_replaced)) warn(870, remembered);
  names->enty.name = names->medi_verz + "entity_tab";
  if (names->prot_verz.empty()) {
    names->prot_verz = "./";
  } else if (test_dir(names->prot_verz) < 2) {
    warn(870, names->prot_verz);
    names->prot_verz = "./";
  }
  // The kit gets no temp directory, just as step 5 gives it no temp-file names.
  if (!kit()) {
    if (names->temp_verz.empty()) {
      names->temp_verz = "./";
      warn(880, "");
    } else if (test_dir(names->temp_verz) < 2) {
      warn(870, names->temp_verz);
      names->temp_verz = "./";
    }
  }
  if (!names->ubbl_verz.empty()) {
    std::string slashes = names->ubbl_verz;
    // The access test uses the form with slashes and so comes before the conversion. "./" counts
    // as not set and is cleared without a warning.
    if (slashes == "./" || test_dir(slashes) < 2) {
      if (slashes != "./") warn(870, slashes);
      names->ubbl_verz.clear();
    } else {
      // Kept in the target system's form: backslash separators.
      std::string back;
      for (size_t i = 0; i < slashes.size(); ++i) {
        char c = slashes[i] == '/' ? '\\' : slashes[i];
        // Drops a separator that follows another one, so "a//b/" ends up with a single backslash
        // after a and one after b.
        if (c == '\\' && i > 0 && !back.empty() && back.back() == '\\') continue;
        back += c;
      }
      names->ubbl_verz = back;
    }
  }
  if (names->path_verz.empty()) {
    names->path_verz = "./";
  } else if ((SYST_MODE & 0x2) && test_dir(names->path_verz) < 2) {
    warn(157, names->path_verz);
    names->path_verz = "./";
    warn(158, names->path_verz);
  }

  // Step 5: temp-file names.
  if (!kit()) {
    // The same five files serve both formats under different names. With process number 4711,
    // counter 0 and the directory "./", glob is "./header4711_0.tmp" for DXF and
    // "./glob4711_0.tmp" otherwise. The process number keeps programs running side by side apart.
    const bool dxf = is_dxf();
    const char* forms[5] = {dxf ? "start" : "strt", dxf ? "header" : "glob", dxf ? "tables" : "dirc",
                            dxf ? "blocks" : "parm", dxf ? "entities" : "term"};
    DTEI_DATEI* files[5] = {&names->strt, &names->glob, &names->dirc, &names->parm, &names->term};
    for (int i = 0; i < 5; ++i)
      files[i]->name = names->temp_verz + forms[i] + std::to_string(::getpid()) + "_" +
                       std::to_string(PROZ_LAUF_ANZL) + ".tmp";
  }

  // Step 6: exchange file. Before anything is opened for writing, an
  // output that is the input or the configuration file is refused.
  names->iges.name = parm->text(EP_IGES);
  const RunFiles files = run_files(*names);
  if (files.output_is_input()) {
    FEHL_MELD_STRC.text = files.output;
    mfa100_meld_fehl("stt500", 1110, 8);
    FEHL_MELD_STRC.clear();
    return (SYST_MODE & 0x2) ? 203 : 37;
  }
  if ((SYST_MODE & 0x2) && !names->iges.name.empty()) {
    std::string buf = names->iges.name;
    PathName out;
    // Cleared first, so that an error left over from an earlier call is not taken for the reason
    // of this test's failure.
    errno = 0;
    int r = out.testFile(buf, 2);
    // Saved at once, before another call can change it.
    int e = errno;
    if (r == 2) note_created_file(names->iges.name);
    // Only these four causes, such as a missing right or a full disk, end the run here; after any
    // other failure it goes on.
    if (r < 1 && (e == EACCES || e == EBUSY || e == ENOSPC || e == EROFS)) {
      warn(156, names->iges.name);
      return 203;
    }
  }

  // Step 7: protocol file name.
  std::string base;
  scl490_STR_get_pth_nam(names->iges.name.c_str(), base);
  // Shortened before the prefix, counter and extension are added, so that those stay whole.
  if (base.size() > 103) base.resize(103);
  // Each name that cannot be used raises the counter and thereby changes the next one; after 1000
  // names the run gives up.
  for (int tries = 0;; ++tries) {
    if (tries == kMaxProtocolTries) {
      mfa100_meld_fehl("stt500", 120, 8);
      return 13;
    }
    // The file name is lower-cased but the directory is not: prefix "p_", base "Teil", counter 0
    // and extension ".prt" give "p_teil_0.prt".
    names->prot.name = names->prot_verz + lower(names->prot_prfx + base + "_" + std::to_string(PROZ_LAUF_ANZL) +
                                                names->prot_extn);
    // A protocol never replaces a file the run reads or writes.
    const bool free = !files.is_one(names->prot.name);
    // A name is taken when no such file exists, when the file is writable, or when it vanished
    // between the two tests, which access reports as ENOENT.
    if (free && (!exists(names->prot.name) || ::access(names->prot.name.c_str(), W_OK) == 0 || errno == ENOENT)) break;
    // The temp-file names were built in step 5 and keep the counter's earlier value.
    ++PROZ_LAUF_ANZL;
  }

  // Step 8: switches.
  stt502_setz_schalter(parm);

  // Step 9: kit settings. What replaces or misses the command line's choice
  // is remembered for the protocol (stt_report_choices).
  if (kit()) {
    RunChoices& choices = RUN_CHOICES;
    if (st.type_set) {
      std::string t = lower(st.type);
      int type = t == "dwg" ? 0 : t == "dxf" ? 1 : -1;
      if (type >= 0) set_dwg_output_type(type);
      if (type < 0) choices.config_rejected = st.type_line;
      else if (choices.direction_type >= 0 && type != choices.direction_type) choices.config_replaced = st.type_line;
    }
    if (st.acad_set) {
      int code = -1;
      for (const AcadRelease& a : kAcad)
        if (st.acad == a.text) code = a.code;
      if (code < 0) std::printf("ERROR: unsupported Autocad Version (%s), using default !\n", st.acad.c_str());
      else set_dwg_output_version(code);
      std::string& line = code < 0 ? choices.config_rejected : choices.config_replaced;
      if (code < 0 || (choices.acad_release >= 0 && code != choices.acad_release))
        line += (line.empty() ? "" : ", ") + st.acad_line;
    }
    // The hook is optional. It runs after the type and release are set and gets null when no
    // parameter directory was configured.
    if (KIT_CONFIG_HOOKS.read_para)
      KIT_CONFIG_HOOKS.read_para(names->para_verz.empty() ? nullptr : names->para_verz.c_str());
  }
  return 0;
}
