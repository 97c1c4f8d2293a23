/*
 * Turns each line of the parameter file into one handler call: ReadPara takes the first word with
 * firstWord, finds its row in kKeywords, cuts the line with splitLine, checks the argument count
 * and passes the arguments on. Every row except qimmsgcmd works on the one mapper that
 * dwgGraphAttr() returns, so the effects of the lines add up there and their order matters. A line
 * that fails is reported and the reading goes on with the next one. Message threshold and
 * catalogue are set before the file is opened, because opening it can already raise an error.
 * dwg001_verbinde_schritte has to run before the configuration step, which reaches ReadPara
 * through the hook.
 */
#include "dwgkit/dwg_out_para.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "driver/globals.h"
#include "driver/qim_msg.h"
#include "driver/qim_string.h"
#include "driver/run_records.h"
#include "driver/scl.h"
#include "driver/stt_config.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_out.h"
#include "dwgkit/dwg_in.h"
#include "dwgkit/dwg_msg.h"

namespace {

// Upper bound on the arguments handed to a handler, the keyword not counted. For kAnyCount rows it
// is also the limit above which a line is reported as too long.
constexpr int kMaxArguments = 25;
constexpr int kAnyCount = -1;
constexpr const char* kParaFile = "dwg_para.iga";
// The quotes belong to the set so that an unquoted word ends where a quoted piece begins, even
// without a blank between them.
constexpr const char* kSeparators = " \t\"'";

using Handler = int (*)(const char* keyword, int count, const qimString* args);

// The count is a minimum: ReadPara skips a line with fewer arguments, but still calls the handler
// when there are more.
struct Keyword {
  std::string_view name;
  int count;  // kAnyCount: every count
  Handler handler;
};

DwgGraphAttr& ga() { return dwgGraphAttr(); }

// Lambdas without captures convert to the plain function pointer of Handler and fetch the mapper
// only when called. The three line-style assignment rows share one handler, which tells them apart
// by the keyword text.
constexpr Keyword kKeywords[] = {
    {"dwg_colorassign", 2, [](const char* k, int n, const qimString* a) { return ga().handle_colAssign(k, n, a); }},
    {"dwgin_colorassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_colAssignDwgIn(k, n, a); }},
    {"dwgout_colorassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_colAssignDwgOut(k, n, a); }},
    {"dwg_fillcolorassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_fillcolAssign(k, n, a); }},
    {"dwgin_fillcolorassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_fillcolAssignDwgIn(k, n, a); }},
    {"dwgout_fillcolorassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_fillcolAssignDwgOut(k, n, a); }},
    {"dwg_colordefault", 1, [](const char* k, int n, const qimString* a) { return ga().handle_colDefault(k, n, a); }},
    {"dwgin_blockcolor", 1, [](const char* k, int n, const qimString* a) { return ga().handle_blockColor(k, n, a); }},
    {"dwg_layerassign", 2, [](const char* k, int n, const qimString* a) { return ga().handle_layerAssign(k, n, a); }},
    {"dwgout_layerdefault", 3,
     [](const char* k, int n, const qimString* a) { return ga().handle_layerDefine(k, n, a); }},
    {"dwgout_layerdefine", 3,
     [](const char* k, int n, const qimString* a) { return ga().handle_layerDefine(k, n, a); }},
    {"dwgout_linestylelayer", kAnyCount,
     [](const char* k, int n, const qimString* a) { return ga().handle_lineStyleLayer(k, n, a); }},
    {"dwg_linestyleassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_lineStyleAssign(k, n, a); }},
    {"dwgin_linestyleassign", 2,
     [](const char* k, int n, const qimString* a) { return ga().handle_lineStyleAssign(k, n, a); }},
    {"dwgout_linestyleassign", kAnyCount,
     [](const char* k, int n, const qimString* a) { return ga().handle_lineStyleAssign(k, n, a); }},
    {"dwgin_graphattrmode", 1, DwgOutPara::handle_graphAttr},
    {"dwgout_graphattrmode", 1, DwgOutPara::handle_graphAttr},
    {"qimmsgcmd", kAnyCount, qimmsgcmd},
};
static_assert(std::size(kKeywords) == 18);

// Guards the table at compile time: findKeyword lowers only the word it was given, so a name with
// a capital letter could never be found.
constexpr bool keywordsLowerCase() {
  for (const Keyword& k : kKeywords)
    for (char c : k.name)
      if (c >= 'A' && c <= 'Z') return false;
  return true;
}
static_assert(keywordsLowerCase(), "keywords are looked up lower-cased");

// Works on a copy, so the caller keeps the spelling of the file for its messages. Only A to Z are
// lowered, whatever the locale.
const Keyword* findKeyword(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Keyword& k : kKeywords)
    if (k.name == word) return &k;
  return nullptr;
}

std::string g_catalogue;

// Catalogue threshold of a message level.
int thresholdOf(int messageLevel) {
  // Level 0 and any level not listed give the note threshold.
  switch (messageLevel) {
    case -1: return kMsgFatal;
    case 1: return kMsgError;
    case 2: return kMsgWarning;
    default: return kMsgNote;
  }
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// The first word of a line (up to a blank or tab), "" when it is none to
// look up: no word, a comment word, or only line feeds.
std::string firstWord(const std::string& line) {
  std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = line.find_first_of(" \t", b);
  std::string word = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
  if (word.rfind("//", 0) == 0 || word.rfind('#', 0) == 0) return {};
  // For a word of nothing but line feeds the search returns npos, and the erase then empties the
  // word, which ReadPara skips.
  word.erase(0, word.find_first_not_of('\n'));
  return word;
}

}  // namespace

std::vector<std::string> DwgOutPara::splitLine(const std::string& line) {
  std::vector<std::string> pieces;
  const std::size_t quote = line.find_first_of("\"'");
  // The first quote decides the mode for the whole line. A line that begins with a quote is cut at
  // every separator, so its quoted parts do not keep their blanks.
  if (quote == std::string::npos || quote == 0) {
    // Words separated by blanks, tabs and quotes.
    std::size_t p = 0;
    // After the last word p is npos, and a search that starts there returns npos again, which ends
    // the loop.
    while ((p = line.find_first_not_of(kSeparators, p)) != std::string::npos) {
      std::size_t e = line.find_first_of(kSeparators, p);
      pieces.push_back(line.substr(p, e == std::string::npos ? std::string::npos : e - p));
      p = e;
    }
    return pieces;
  }
  // Quoted pieces keep their blanks.
  std::size_t p = line.find_first_not_of(" \t");
  while (p != std::string::npos && p < line.size()) {
    std::size_t next;
    if (isQuote(line[p])) {
      // Either quote character closes a piece, whichever one opened it; without a closing one the
      // piece runs to the end of the line. The line dwg_layerassign "A B" C gives three pieces:
      // dwg_layerassign, A B and C.
      std::size_t close = line.find_first_of("\"'", p + 1);
      pieces.push_back(line.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1));
      next = close == std::string::npos ? line.size() : close + 1;
    } else {
      std::size_t e = line.find_first_of(kSeparators, p);
      pieces.push_back(line.substr(p, e == std::string::npos ? std::string::npos : e - p));
      next = e == std::string::npos ? line.size() : e;
    }
    // A line feed is skipped here, so one after a closing quote adds no argument. An empty pair of
    // quotes was already stored as an empty piece and keeps its position among the arguments.
    p = line.find_first_not_of(" \t\n", next);
  }
  return pieces;
}

int DwgOutPara::ReadPara(const char* paraValue) {
  qimMsgSetLevel(thresholdOf(IGES_MESS_ART));

  std::string language = EING_PARM_STRC.text(EP_LANG);
  if (language.empty()) language = "german";
  qimString catalogue(DTEI_NAME_STRC.medi_verz.c_str());
  // Only the first two letters count: the fallback "german" leads to dwg_ge.msg.
  catalogue.appendPath(qimString(("dwg_" + language.substr(0, 2) + ".msg").c_str()));
  // Cleared before the load, so that a failed load does not leave the name from an earlier call.
  g_catalogue.clear();
  if (qimMsgLoadFile(catalogue.c_str()) == 0) g_catalogue = catalogue.c_str();

  std::string dir;
  if (paraValue) {
    std::string_view v(paraValue);
    dir = std::string(v.substr(0, v.find_first_of(kSeparators)));
  } else {
    dir = DTEI_NAME_STRC.zuor_verz;
  }
  qimString path(dir.c_str());
  path.appendPath(qimString(kParaFile));
  const char* pathText = path.c_str() ? path.c_str() : "";

  std::FILE* file = std::fopen(pathText, "r");
  if (!file) {
    dwgMsg("DwgOutPara::ReadPara_2_1", "Unable to open ") << pathText;
    dwgMsg("DwgOutPara::ReadPara_2_2", ". Using program defaults");
    dwgMsgFlush(kMsgError, kNumParaFile);
    return -1;
  }
  // A logical line can be as long as the file.
  long size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::rewind(file);
  // The two extra bytes keep the buffer usable when the size cannot be found: a failed seek or
  // ftell counts as 0 and gives 2 bytes, a file of 100 bytes gives 102.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 0) + 2);

  int result = 0;
  while (scl510_read_line(file, buffer.data(), static_cast<int>(buffer.size()))) {
    const std::string line(buffer.data());
    const std::string word = firstWord(line);
    if (word.empty()) continue;
    const Keyword* k = findKeyword(word);
    if (!k) {
      dwgMsg("DwgOutPara::ReadPara_3_1", "Unknown keyword ") << word;
      dwgMsg("DwgOutPara::ReadPara_3_2", ". line ignored");
      dwgMsgFlush(kMsgError, kNumParaFile);
      continue;
    }
    std::vector<std::string> pieces = splitLine(line);
    const std::string keyword = pieces.empty() ? word : pieces.front();
    int count = pieces.empty() ? 0 : static_cast<int>(pieces.size()) - 1;
    if (k->count != kAnyCount && count < k->count) {
      dwgMsg("DwgOutPara::ReadPara_4_1", "not enough tokens '") << count;
      dwgMsg("DwgOutPara::ReadPara_4_2", "' for key ") << keyword;
      dwgMsg("DwgOutPara::ReadPara_4_3", ". I need ") << k->count;
      dwgMsg("DwgOutPara::ReadPara_4_4", ". line ignored.");
      dwgMsgFlush(kMsgError, kNumParaFile);
      continue;
    }
    const int limit = k->count == kAnyCount ? kMaxArguments : k->count;
    if (count > limit) {
      dwgMsg("DwgOutPara::ReadPara_5_1", "too many tokens (") << count;
      dwgMsg("DwgOutPara::ReadPara_5_2", "' for key ") << keyword;
      dwgMsg("DwgOutPara::ReadPara_5_3", ". I need ") << limit;
      dwgMsg("DwgOutPara::ReadPara_5_4", ". unnecessary ones ignored");
      dwgMsgFlush(kMsgError, kNumParaFile);
      // Extra arguments up to kMaxArguments still reach the handler: a row that needs 2 and gets 4
      // is reported, then called with count 4. A handler must therefore pick its arguments by
      // index and not rely on an exact count.
      if (count > kMaxArguments) count = kMaxArguments;
    }
    std::vector<qimString> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) args.emplace_back(pieces[static_cast<std::size_t>(i)].c_str());
    // Overwritten by each call, so an earlier handler's -1 is lost when a later line succeeds.
    result = k->handler(keyword.c_str(), count, args.data());
  }
  std::fclose(file);
  return result;
}

int DwgOutPara::handle_graphAttr(const char* keyword, int count, const qimString* args) {
  const qimString value = count > 0 ? args[0] : qimString();
  // The dwgin and dwgout keywords both end here and set the same mode, so the last valid line
  // wins. The position of a name in kGraphAttrModeNames is the mode value.
  for (int mode = 0; mode < 2; ++mode) {
    if (qimStrEqualNoCase(value, qimString(kGraphAttrModeNames[mode]))) {
      dwgGraphAttr().graphAttrMode() = mode;
      return 0;
    }
  }
  dwgMsg("DwgOutPara::handle_graphAttr_1", "Invalid Argument ") << value;
  dwgMsg("DwgOutPara::handle_graphAttr_2", " for key ") << keyword;
  dwgMsgFlush(kMsgError, kNumParaFile);
  return -1;
}

const std::string& DwgOutPara::catalogueName() { return g_catalogue; }

void dwg001_verbinde_schritte() {
  // Both hooks are entered before the writer's and the reader's own steps are connected.
  KIT_CONFIG_HOOKS.read_para = DwgOutPara::ReadPara;
  KIT_CONFIG_HOOKS.catalogue_name = [] { return DwgOutPara::catalogueName(); };
  dwg002_verbinde_schreiber();
  DwgIn::dwg002_verbinde_schritte();
}
