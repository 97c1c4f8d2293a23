// The program's own small regular expressions: a compiler that turns a
// pattern into a byte program and a backtracking matcher (leftmost
// alternative first, greedy repetitions) that reports where the match and
// each of up to nine groups begin and end.
//
// Syntax: branches separated by "|"; pieces are atoms optionally followed by
// "*", "+" or "?"; atoms are "(" expression ")", ".", "^", "$", a backslash
// and one character, a bracket class ("[...]", "[^...]" with ranges) or a
// run of ordinary characters. Characters compare as bytes.
//
// Two builds share the engine:
//   igs_RegComp / igs_RegExec / igs_RegError: 50 pointer pairs, the "^"
//     position given by the caller, errors kept in igs_RegexpError;
//   regcomp / regexec / regerror: 10 pointer pairs, "^" at the start of the
//     text, errors printed as "regerror: %s\n" on standard error.
// Everything lives in the namespace rgx so nothing clashes with <regex.h>.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rgx {

// A compiled expression with room for n (start, end) pointer pairs.
template <int N>
struct BasicRegexp {
  static constexpr int kPointers = N;
  const char* startp[N] = {};  // 0: the whole match; n: group n; null: no part
  const char* endp[N] = {};    // just behind the match or group
  char first = '\0';           // when not NUL, every match starts with it
  char anchored = 0;           // 1 when the only alternative starts with "^"
  int must_offset = -1;        // offset of a literal every match holds, or -1
  int must_length = 0;
  std::vector<unsigned char> program;  // starts with the check byte 156

  const char* must() const {
    return must_offset < 0 ? nullptr : reinterpret_cast<const char*>(program.data() + must_offset);
  }
};

using igs_Regexp = BasicRegexp<50>;
using trc_Regexp = BasicRegexp<10>;

// First build (dimension texts).
extern std::string igs_RegexpError;  // the last error message
std::unique_ptr<igs_Regexp> igs_RegComp(const char* pattern);
int igs_RegExec(igs_Regexp* expression, const char* text, const char* bol);
void igs_RegError(const char* message);

// Second build (tracing).
std::unique_ptr<trc_Regexp> regcomp(const char* pattern);
int regexec(trc_Regexp* expression, const char* text);
void regerror(const char* message);

}  // namespace rgx
