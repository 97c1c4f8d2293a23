// The run-time trace facility: an instrumented function creates a trcScope
// on entry; when the function is selected, an entry line ">> name" and a
// leaving line "<< name" are written, indented by the call depth. Which
// functions are traced is decided by a small command language read at the
// first scope, from the environment variable "trc" or, without it, from the
// command file "trcCommand.txt" in the current directory:
//   display [all|nothing|values]    list [status|functions|traced|untraced]
//   priority <number>               select [all|nothing|traced]
//   source <filename>               trace [+|-] <regex> [<priority>]
// Commands and their words may be abbreviated to any prefix. Lines go to an
// output function, by default the standard error stream.
#pragma once

#include <cstdint>

// One static descriptor per instrumented function.
struct trcFunction {
  const char* name;
  const char* text;             // additional text, printed after a tab
  trcFunction* next = nullptr;  // registration list; null until registered
  unsigned char traced = 0;
  unsigned char priority = 0;
  std::int32_t count = 0;  // entry lines written

  constexpr trcFunction(const char* function_name, const char* additional_text = "", unsigned char prio = 0)
      : name(function_name), text(additional_text), priority(prio) {}
};

class trcScope {
 public:
  explicit trcScope(trcFunction& function);
  ~trcScope();
  trcScope(const trcScope&) = delete;
  trcScope& operator=(const trcScope&) = delete;

 private:
  trcFunction* function_;
};

// Message types, one output function each; every line goes to the second.
enum trcMsgType : int { trcTrace = 0, trcMessage = 1, trcError = 2 };
using trcSinkFn = void (*)(const char* line);

void trcSetSink(int type, trcSinkFn sink);
void trcInit();
// Executes one command line: the command's result, -1 for an unknown
// command, -2 for a line without a word.
int trcExecute(const char* line);
// Ends the facility: unregisters every function and restores the start
// state (the next scope initialises it again).
void trcReset();
