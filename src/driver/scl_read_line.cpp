// The comment-aware line reader that every configuration and table reader
// uses: one logical line per call, "/*" ... "*/" comments removed.
#include <cstring>
#include <vector>

#include "driver/scl.h"
#include "driver/trc_hooks.h"

char* scl510_read_line(std::FILE* fp, char* buffer, int size) {
  TrcScope trc("scl510");
  if (!fp || !buffer || size < 1) return nullptr;
  buffer[0] = '\0';
  if (size < 2) return nullptr;  // no room for a single character
  int write = 0;
  bool in_comment = false;
  bool delivered = false;
  for (;;) {
    int room = size - write;
    if (room < 2) {
      // The buffer is full: hand out what was collected rather than read on.
      buffer[write] = '\0';
      return delivered ? buffer : nullptr;
    }
    char* line = buffer + write;
    if (!std::fgets(line, room, fp)) {
      buffer[write] = '\0';
      return nullptr;
    }
    std::size_t len = std::strlen(line);
    if (len > 1 && line[len - 2] == '\r') {
      len -= 2;
    } else if (len > 0 && line[len - 1] == '\n') {
      len -= 1;
    }
    line[len] = '\0';
    for (std::size_t r = 0; r < len; ++r) {
      if (!in_comment) {
        if (line[r] == '/' && r + 1 < len && line[r + 1] == '*') {
          in_comment = true;
          ++r;
        } else {
          buffer[write++] = line[r];
          delivered = true;
        }
      } else if (line[r] == '*' && r + 1 < len && line[r + 1] == '/') {
        in_comment = false;
        ++r;
      }
    }
    buffer[write] = '\0';
    if (!in_comment && delivered) return buffer;
  }
}

bool scl510_read_line(std::FILE* fp, std::string& line, int size) {
  std::vector<char> buf(static_cast<std::size_t>(size > 1 ? size : 2));
  char* got = scl510_read_line(fp, buf.data(), static_cast<int>(buf.size()));
  line.assign(buf.data());
  return got != nullptr;
}
