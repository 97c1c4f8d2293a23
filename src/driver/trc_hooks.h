// Entry and exit hooks every module function names with its trace code.
// They do nothing; TrcScope runs the exit hook on every return.
#pragma once

inline void trc100_anfg(const char* /*code*/) {}
inline void trc200_down(const char* /*code*/) {}

class TrcScope {
 public:
  explicit TrcScope(const char* code) : code_(code) { trc100_anfg(code_); }
  ~TrcScope() { trc200_down(code_); }
  TrcScope(const TrcScope&) = delete;
  TrcScope& operator=(const TrcScope&) = delete;

 private:
  const char* code_;
};
