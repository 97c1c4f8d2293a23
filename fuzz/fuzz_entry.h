// The entry of a fuzz harness. In a fuzz build TRELVIN_FUZZ_HARNESS makes
// the libFuzzer entry points of the harness; in the test program it
// enters the harness in a table, so that the regression files found by
// fuzzing are read again by every test run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

using FuzzInit = void (*)();
using FuzzOne = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzHarness {
  const char* name;
  FuzzInit init;
  FuzzOne one;
};

#ifdef TRELVIN_FUZZ_IN_TESTS
// The harnesses of the test program, in no particular order.
struct FuzzTable {
  FuzzHarness entries[16];
  int count = 0;
};
inline FuzzTable& fuzz_harnesses() {
  static FuzzTable table;
  return table;
}
struct FuzzRegistrar {
  explicit FuzzRegistrar(FuzzHarness h) {
    FuzzTable& t = fuzz_harnesses();
    if (t.count < 16) t.entries[t.count++] = h;
  }
};
#define TRELVIN_FUZZ_HARNESS(name, init, one) \
  static const ::fuzzsupport::FuzzRegistrar trelvin_fuzz_registrar_{::fuzzsupport::FuzzHarness{name, init, one}};
#else
#define TRELVIN_FUZZ_HARNESS(name, init, one)                                                   \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                          \
    init();                                                                                     \
    return 0;                                                                                   \
  }                                                                                             \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {           \
    return one(data, size);                                                                     \
  }
#endif

}  // namespace fuzzsupport
