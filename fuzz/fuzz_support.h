// Helpers of the fuzz harnesses: a scratch directory of the process and the
// input written into a file there, for readers that read from files.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzzsupport {

// The process's scratch directory (made once, emptied of nothing: each
// harness overwrites its own files).
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("trelvin_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Writes the input to a file of the scratch directory; its path.
inline std::string write_input(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (scratch() / name).string();
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp) {
    if (size) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
  }
  return path;
}

}  // namespace fuzzsupport
