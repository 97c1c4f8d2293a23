/*
 * Registers functions on their first scope, decides by a command language which of them are
 * traced, and writes their entry and leaving lines. Everything hangs on one shared TrcState:
 * commands run through trcExecute change its pattern table, threshold and switches, while trcScope
 * links descriptors into its list and reads the marks. The table is not consulted per call; decide
 * turns it into the traced mark when a function registers, at the end of trcInit, on a changed
 * threshold and on "select traced". A trace command alone therefore leaves the marks of registered
 * functions as they were.
 */
#include "driver/trc_facility.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/regexp.h"

namespace {

constexpr int kTableSize = 30;
constexpr long kNoPriority = 110110;
constexpr int kIndentStep = 3;
constexpr int kIndentLimit = 77;  // deepened only while shorter than this
constexpr int kSourceNesting = 16;
constexpr const char* kDisplayWords[] = {"all", "nothing", "values"};
constexpr const char* kListWords[] = {"status", "functions", "traced", "untraced"};
constexpr const char* kSelectWords[] = {"all", "nothing", "traced"};

void default_sink(const char* line) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

// Owns its compiled expression, so an entry can be moved into the table but not copied.
struct TraceEntry {
  std::string pattern;
  std::unique_ptr<rgx::trc_Regexp> expression;
  bool on = false;
  long priority = kNoPriority;
  bool has_priority = false;
};

// The end of the registration list; never listed.
trcFunction hook_function("hook");

// The list is empty when head points at hook_function. That end marker gives even the last
// registered function a non-null next, so a null next can mean "not registered".
struct TrcState {
  bool initialised = false;
  bool output = true;
  int display = 1;  // index into kDisplayWords
  long threshold = -1;
  trcFunction* head = &hook_function;
  int registered = 0;
  std::vector<trcFunction*> sorted;  // snapshot, rebuilt when registered changes
  int depth = 0;
  int source_nesting = 0;
  std::vector<TraceEntry> table;
  trcSinkFn sinks[3] = {default_sink, default_sink, default_sink};
};

// Built on first use, so a scope that runs during static initialisation of another file finds it
// ready.
TrcState& state() {
  static TrcState s;
  return s;
}

void put_line(const std::string& line) { state().sinks[trcMessage](line.c_str()); }

void trace_error(const std::string& message) { put_line("|||| trc error : " + message + "\n"); }

// (3 x depth - 1) dots and a blank; empty at depth 0; at most 77 dots.
std::string indentation() {
  // Depth 2 gives length 6, five dots and a blank. At depth 26 the length reaches 78 and the loop
  // stops, so deeper calls share that indentation.
  int depth = state().depth;
  int length = 0;
  for (int d = 0; d < depth && length < kIndentLimit; ++d) length += kIndentStep;
  return length == 0 ? std::string() : std::string(static_cast<size_t>(length - 1), '.') + ' ';
}

void write_call_line(const char* mark, const trcFunction& f) {
  put_line(indentation() + mark + (f.name ? f.name : "") + "\t" + (f.text ? f.text : "") + "\n");
}

// An empty word would match every name; the callers pass words split at blanks, which are never
// empty.
bool is_prefix(const std::string& word, const char* name) {
  return word.size() <= std::strlen(name) && std::strncmp(name, word.c_str(), word.size()) == 0;
}

// The first match wins, so "t" for list means traced. The result is the position in the array, and
// the commands test it as a number: reordering a word list changes what they do.
template <size_t N>
int word_index(const std::string& word, const char* const (&words)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (is_prefix(word, words[i])) return static_cast<int>(i);
  return -1;
}

// fn must leave next alone, because the loop reads it after the call.
template <class Fn>
void for_each_registered(Fn fn) {
  for (trcFunction* f = state().head; f != &hook_function && f != nullptr; f = f->next) fn(*f);
}

// A priority below the threshold switches the function off whatever the table says: threshold 5
// silences priority 3. The initial threshold of -1 lets all priorities through, as they are
// unsigned.
void decide(trcFunction& f) {
  TrcState& s = state();
  if (static_cast<long>(f.priority) < s.threshold) {
    f.traced = 0;
    return;
  }
  bool on = false;
  // The last matching entry wins, so "trace + .*" followed by "trace - foo" traces what foo does
  // not match. Without a match the function stays off.
  for (TraceEntry& entry : s.table)
    if (rgx::regexec(entry.expression.get(), f.name ? f.name : "")) on = entry.on;
  f.traced = on ? 1 : 0;
}

void decide_all() { for_each_registered(decide); }

int cmd_display(int argc, const std::string* argv) {
  if (argc < 1) {
    trace_error("specifier missing for display command");
    return 1;
  }
  int which = word_index(argv[0], kDisplayWords);
  if (which < 0) {
    trace_error("Unknown specifier for display command: " + argv[0]);
    return 2;
  }
  TrcState& s = state();
  s.display = which;
  // Both "nothing" and "values" stop the output, but "nothing" also clears the marks. A later
  // "display all" then shows no registered function until the marks are set again, for instance by
  // "select traced".
  s.output = which == 0;
  if (which == 1) for_each_registered([](trcFunction& f) { f.traced = 0; });
  return 0;
}

void list_status() {
  TrcState& s = state();
  put_line("\n");
  put_line("//\tlist status\n");
  put_line(std::string("display\t") + kDisplayWords[s.display] + "\n");
  put_line("prio\t" + std::to_string(s.threshold) + "\n");
  for (const TraceEntry& entry : s.table) {
    std::string line = std::string("trace ") + (entry.on ? "+" : "-") + "\t" + entry.pattern;
    if (entry.has_priority) line += "\t" + std::to_string(entry.priority);
    put_line(line + "\n");
  }
  put_line("//\tlist status end\n\n");
}

// which is an index into kListWords from 1 to 3; it also picks the title.
void list_functions(int which) {
  TrcState& s = state();
  // Comparing sizes is enough to notice a stale snapshot: between resets the list only grows, and
  // trcReset discards the snapshot with the rest of the state.
  if (static_cast<int>(s.sorted.size()) != s.registered) {
    s.sorted.clear();
    for_each_registered([&s](trcFunction& f) { s.sorted.push_back(&f); });
    std::stable_sort(s.sorted.begin(), s.sorted.end(), [](const trcFunction* a, const trcFunction* b) {
      return std::strcmp(a->name ? a->name : "", b->name ? b->name : "") < 0;
    });
  }
  static constexpr const char* kTitles[] = {"", "list all functions", "list traced", "list untraced"};
  put_line("\n");
  put_line(std::string("//\t") + kTitles[which] + "\n");
  for (const trcFunction* f : s.sorted) {
    if ((which == 2 && !f->traced) || (which == 3 && f->traced)) continue;
    put_line(std::string(f->traced ? "+" : "-") + " " + std::to_string(f->priority) + " " + (f->name ? f->name : "") +
             "\t" + (f->text ? f->text : "") + "\n");
  }
}

int cmd_list(int argc, const std::string* argv) {
  if (argc < 1) {
    trace_error("specifier missing for list command");
    return 1;
  }
  int which = word_index(argv[0], kListWords);
  if (which < 0) {
    trace_error("Unknown specifier for list command: " + argv[0]);
    return 2;
  }
  if (which == 0)
    list_status();
  else
    list_functions(which);
  return 0;
}

int cmd_priority(int argc, const std::string* argv) {
  if (argc < 1) {
    trace_error("priority missing for priority command");
    return -1;
  }
  long value = std::strtol(argv[0].c_str(), nullptr, 10);
  // Repeating the current value decides nothing anew, so marks set by "select all" survive it.
  if (value != state().threshold) {
    state().threshold = value;
    decide_all();
  }
  return 0;
}

int cmd_select(int argc, const std::string* argv) {
  if (argc < 1) {
    trace_error("specifier missing for select command");
    return 1;
  }
  int which = word_index(argv[0], kSelectWords);
  if (which < 0) {
    trace_error("Unknown specifier for select command: " + argv[0]);
    return 2;
  }
  // "all" and "nothing" write the marks directly and bypass the table and the threshold. They hold
  // until decide runs for the function again.
  if (which == 2)
    decide_all();
  else
    for_each_registered([which](trcFunction& f) { f.traced = which == 0 ? 1 : 0; });
  return 0;
}

int cmd_source(int argc, const std::string* argv) {
  if (argc < 1) {
    trace_error("filename missing for source command");
    return -1;
  }
  TrcState& s = state();
  // Stops a command file that sources itself, directly or through others, from recursing without
  // end.
  if (s.source_nesting >= kSourceNesting) {
    trace_error("File " + argv[0] + " sourced too deeply");
    return -1;
  }
  std::ifstream file(argv[0]);
  if (!file) {
    trace_error("File " + argv[0] + " could not be opened ");
    return 0;
  }
  ++s.source_nesting;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Blank lines are dropped here because trcExecute would report them as scan errors.
    if (start == std::string::npos) continue;
    if (line[start] == '#' || line.compare(start, 2, "//") == 0) continue;
    trcExecute(line.c_str() + start);
  }
  --s.source_nesting;
  return 0;
}

int cmd_trace(int argc, const std::string* argv) {
  if (argc != 2 && argc != 3) {
    trace_error("not 2 or 3 args for trace command");
    return -1;
  }
  TrcState& s = state();
  if (static_cast<int>(s.table.size()) >= kTableSize) {
    trace_error("regular expression buffer overflow");
    return -1;
  }
  TraceEntry entry;
  // Compiled before the entry is stored, so the table never holds a null expression and decide can
  // pass it on unchecked.
  entry.expression = rgx::regcomp(argv[1].c_str());
  if (!entry.expression) {
    trace_error("inproper regular expression in trace command");
    return -1;
  }
  entry.pattern = argv[1];
  // The sign is a word of its own; a first word that does not begin with '-' switches tracing on.
  entry.on = argv[0][0] != '-';
  if (argc == 3) {
    entry.priority = std::strtol(argv[2].c_str(), nullptr, 10);
    entry.has_priority = true;
  }
  s.table.push_back(std::move(entry));
  return 0;
}

struct Command {
  const char* name;
  const char* syntax;
  int (*run)(int argc, const std::string* argv);
};
// Searched in this order by prefix, so "s" runs select and source needs at least "so".
constexpr Command kCommands[] = {
    {"display", "[ all | nothing | values ]", cmd_display},
    {"list", "[ status | functions | traced | untraced ]", cmd_list},
    {"priority", "<number>", cmd_priority},
    {"select", "[ all | nothing | traced ]", cmd_select},
    {"source", "<filename>", cmd_source},
    {"trace", "[+|-] <regex> <newPrio>", cmd_trace},
};

}  // namespace

trcScope::trcScope(trcFunction& function) : function_(&function) {
  TrcState& s = state();
  // Must come before registration, so that decide finds the table and threshold the start commands
  // have set.
  if (!s.initialised) trcInit();
  if (function.next == nullptr && &function != &hook_function) {
    function.next = s.head;
    s.head = &function;
    ++s.registered;
    decide(function);
  }
  // The entry line is written before depth rises and the leaving line after it falls, which gives
  // both the same indentation.
  if (s.output && function.traced) {
    write_call_line(">> ", function);
    ++function.count;
  }
  // Untraced scopes count too, so a traced function two levels below another is indented by two
  // steps.
  ++s.depth;
}

trcScope::~trcScope() {
  TrcState& s = state();
  // trcInit and trcReset set depth to 0 even while scopes are open; the test keeps their
  // destructors from driving it negative.
  if (s.depth > 0) --s.depth;
  if (s.output && function_->traced) write_call_line("<< ", *function_);
}

void trcSetSink(int type, trcSinkFn sink) {
  // Guards the index into sinks. A null sink for a valid type brings back the default one.
  if (type < trcTrace || type > trcError) {
    std::fputs("trcSetSink: assertion failed: type >= trace && type <= trcError\n", stderr);
    return;
  }
  state().sinks[type] = sink ? sink : default_sink;
}

void trcInit() {
  TrcState& s = state();
  s.depth = 0;
  std::string line;
  // The variable takes precedence over the file, and the file over the default that switches
  // everything off. A variable set to an empty text runs no command.
  if (const char* env = std::getenv("trc")) {
    line = env;
  } else if (std::ifstream("trcCommand.txt").good()) {
    line = "source trcCommand.txt";
  } else {
    line = "trace - .*";
  }
  if (!line.empty()) trcExecute(line.c_str());
  s.initialised = true;
  // Covers functions registered before a repeated call; at the first scope the list is still
  // empty.
  decide_all();
}

int trcExecute(const char* line) {
  std::istringstream in(line ? line : "");
  // Holds the command and up to three arguments. Further words are ignored, and a pattern cannot
  // contain a blank.
  std::string words[4];
  int count = 0;
  while (count < 4 && in >> words[count]) ++count;
  if (count == 0) {
    trace_error(std::string("Scan error for command string: ") + (line ? line : ""));
    return -2;
  }
  for (const Command& command : kCommands)
    if (is_prefix(words[0], command.name)) return command.run(count - 1, words + 1);
  trace_error("Command " + words[0] + " not defined");
  return -1;
}

void trcReset() {
  TrcState& s = state();
  for (trcFunction* f = s.head; f != &hook_function && f != nullptr;) {
    // Saved first, because clearing next is what lets the function register again at its next
    // scope.
    trcFunction* next = f->next;
    f->next = nullptr;
    f->traced = 0;
    f->count = 0;
    f = next;
  }
  // Also frees the compiled expressions, restores the default sinks and clears initialised.
  s = TrcState{};
}
