/*
 * Path and text helpers next to a set of process-wide settings. The line reader strips comments
 * from a stdio stream; PathName normalises, expands and tests a path. PathName keeps the pointer
 * given to setName and rewrites the characters behind it, so the caller's buffer has to stay alive
 * and leave room for what expand and appendSlash add.
 */
#include "driver/pending_frame.h"

#include <cstring>

int TOOLKIT_MODE = 0;
int EDX_INPUT_MODE = 0;
double IGES_SCAL_FAKT = 1.0;

char* scl510_read_line(FILE* stream, char* buffer, int size) {
  int write = 0;
  bool in_comment = false;
  bool delivered = false;
  for (;;) {
    if (size - write < 2) { buffer[write] = 0; return delivered ? buffer : nullptr; }
    if (!std::fgets(buffer + write, size - write, stream)) { buffer[write] = 0; return nullptr; }
    int len = static_cast<int>(std::strlen(buffer + write));
    char* line = buffer + write;
    if (len > 1 && line[len - 2] == '\r') line[len - 2] = 0;
    else if (len > 0 && line[len - 1] == '\n') line[len - 1] = 0;
    int read = write;
    // Compacts in place: write never gets ahead of read, so a kept character cannot overwrite one
    // still to be examined.
    while (buffer[read]) {
      if (!in_comment && buffer[read] == '/' && buffer[read + 1] == '*') { in_comment = true; read += 2; continue; }
      if (in_comment && buffer[read] == '*' && buffer[read + 1] == '/') { in_comment = false; read += 2; continue; }
      if (!in_comment) { buffer[write++] = buffer[read]; delivered = true; }
      ++read;
    }
    buffer[write] = 0;
    if (!in_comment && delivered) return buffer;
  }
}

void scl410_STR_upp_to_low(char* text) {
  for (; text && *text; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}
void scl420_STR_low_to_upp(char* text) {
  for (; text && *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}
// The dot is searched only behind the last separator, so dots in directory names do not count, and
// only the last extension goes: "a.d/part.v1.igs" gives "part.v1".
void scl490_STR_get_pth_nam(const char* path, std::string& destination) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  destination = base;
  auto dot = destination.rfind('.');
  if (dot != std::string::npos) destination.resize(dot);
}

DTEI_NAME DTEI_NAME_STRC;
EING_PARM EING_PARM_STRC;
std::string LEER_FEHL_MELD;
std::string ZIEL_DATEI_NAME;

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

void PathName::setName(char* name) {
  path_ = name;
  for (char* p = name; p && *p; ++p)
    if (*p == '\\') *p = '/';
}
void PathName::setProgramDir(const char* dir) { prog_ = dir ? dir : ""; }
bool PathName::hasPrefix() const {
  return path_ && (*path_ == '#' || *path_ == '~' || *path_ == '.' || *path_ == '+' || *path_ == '^');
}
int PathName::expand() {
  if (!hasPrefix()) return 0;
  std::string dir;
  if (*path_ == '.') {
    char cwd[512];
    dir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (dir.back() != '/') dir += '/';
  } else if (*path_ == '~') {
    const char* h = std::getenv("HOME");
    dir = h ? h : ".";
    if (dir.back() != '/') dir += '/';
  } else {
    // Joined as it stands, without the slash the other two branches add, so prog_ has to bring its
    // own.
    dir = prog_.empty() ? "#" : prog_;
  }
  // Skips the prefix and the character after it: with HOME=/home/u, "~/a.igs" becomes
  // "/home/u/a.igs".
  std::string rest = std::strlen(path_) > 2 ? path_ + 2 : "";
  std::string result = dir + rest;
  std::strcpy(path_, result.c_str());
  return 0;
}
void PathName::appendSlash(char* name) {
  char* p = name ? name : path_;
  if (!p || !*p) return;
  size_t n = std::strlen(p);
  if (p[n - 1] != '/') p[n] = '/', p[n + 1] = 0;
}
// Gives -1 when stat fails, -2 for a non-directory or an unreadable one, 1 when it is only
// readable, 2 when it is also writable.
int PathName::testDirectory(char* name) {
  if (name) setName(name);
  struct stat st;
  if (stat(path_, &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode) || access(path_, R_OK) != 0) return -2;
  return access(path_, W_OK) != 0 ? 1 : 2;
}
int PathName::testFile(char* name, int mode) {
  setName(name);
  if (access(name, F_OK) == 0) return access(name, mode == 2 ? W_OK : R_OK) == 0 ? 1 : 0;
  std::string dir = name;
  auto slash = dir.rfind('/');
  dir = slash == std::string::npos ? "./" : dir.substr(0, slash + 1);
  std::string d = dir;
  d.resize(d.size() + 2);
  int t = testDirectory(d.data());
  if (t < 0) return t;
  // Mode 2 creates the missing file here and leaves it behind, empty.
  FILE* f = std::fopen(name, mode == 2 ? "w" : "r");
  if (!f) return 0;
  std::fclose(f);
  return 2;
}
bool PathName::isAbsolute(const char* name) { return name && (name[0] == '/' || (name[0] && name[1] == ':')); }

int StrList::append(const char* text) {
  texts_.emplace_back(text ? text : "");
  return count();
}

void mfa000_hole_fehl_dtei() {}

int DWG_OUTPUT_TYPE = 0;
int DWG_OUTPUT_VERSION = 23;
void set_dwg_output_type(int type) { DWG_OUTPUT_TYPE = type; }
void set_dwg_output_version(int version) { DWG_OUTPUT_VERSION = version; }
