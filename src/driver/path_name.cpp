/*
 * Brings path strings into one slash-separated form, expands what stands at their front and asks
 * the file system what can be done with them. Most methods act on a working path held by pointer:
 * setName points it at the caller's string, setFile at an internal copy of the directory part, so
 * later changes through it reach the caller only in the first case. The directories and drive
 * substitutes have to be set before expand reads them. setProgramDir, homeDir and testDirectory
 * share one scratch buffer and overwrite each other's content.
 */
#include "driver/path_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
const std::string kEmpty;

bool stat_ok(const std::string& p, struct stat& st) { return !p.empty() && ::stat(p.c_str(), &st) == 0; }

std::string current_dir() {
  std::vector<char> buf(4096);
  if (!::getcwd(buf.data(), buf.size())) return "./";
  return buf.data();
}
}  // namespace

PathName::PathName() { init(); }
PathName::PathName(std::string* name) { init(name); }
PathName::~PathName() { release(); }

// Also drops the directories, the drive substitutes and the cached home directory, so they must be
// set again afterwards. A borrowed string is only let go, not changed.
void PathName::init(std::string* name) {
  work_ = nullptr;
  file_ = nullptr;
  home_.reset();
  prog_.reset();
  plus_.reset();
  caret_.reset();
  for (auto& d : drive_) d.reset();
  scan_ = 0;
  owned_ = false;
  drive_depth_ = prefix_depth_ = 0;
  own_.clear();
  work_buf_.clear();
  if (name) setName(*name);
}

void PathName::release() {
  home_.reset();
  prog_.reset();
  plus_.reset();
  caret_.reset();
  for (auto& d : drive_) d.reset();
  work_ = nullptr;
  file_ = nullptr;
  owned_ = false;
  std::string().swap(own_);
  scan_ = drive_depth_ = prefix_depth_ = 0;
}

bool PathName::isDrivePath(std::string_view n) {
  // The cast is needed because isalpha is undefined for a negative char, which a byte above 127
  // can be.
  return n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':';
}
bool PathName::isUncPath(std::string_view n) { return n.size() >= 2 && n[0] == '\\' && n[1] == '\\'; }
bool PathName::isPrefixed(std::string_view n) {
  return !n.empty() && (n[0] == '#' || n[0] == '+' || n[0] == '^' || n[0] == '~' || n[0] == '.');
}
bool PathName::isAbsolute(std::string_view n) { return isDrivePath(n) || isUncPath(n) || (!n.empty() && n[0] == '/'); }
bool PathName::hasDrive() const { return isDrivePath(path()); }
bool PathName::isUnc() const { return isUncPath(path()); }
bool PathName::hasPrefix() const { return isPrefixed(path()); }
bool PathName::isAbsolute() const { return isAbsolute(path()); }

void PathName::upperDrive(std::string& n) {
  if (isDrivePath(n)) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
}

void PathName::convertSeparators(std::string& n, char sep) {
  // Starting at 2 keeps the leading pair of backslashes, by which isUncPath knows the name:
  // "\\srv\x" becomes "\\srv/x".
  for (std::size_t i = isUncPath(n) ? 2 : 0; i < n.size(); ++i) {
    char& c = n[i];
    if (sep == '/') {
      if (c == '\\') c = '/';
    } else if (sep == '\\') {
      if (c == '/') c = '\\';
    } else if (c == '/' || c == '\\') {
      c = sep;
    }
  }
}

void PathName::toSlashes(std::string& n) { convertSeparators(n, '/'); }
void PathName::toBackslashes(std::string& n) { convertSeparators(n, '\\'); }

void PathName::appendSlash(std::string* name) {
  std::string* n = name ? name : work_;
  // An empty name has to stay empty, as a slash added to it would name the root directory.
  if (!n || n->empty()) return;
  toSlashes(*n);
  if (n->back() != '/') n->push_back('/');
}

const std::string& PathName::path() const { return work_ ? *work_ : kEmpty; }

// Keeps a pointer to the string, so the string must outlive its use here.
void PathName::setName(std::string& name) {
  work_ = &name;
  owned_ = false;
  upperDrive(name);
  toSlashes(name);
}

void PathName::deriveDirectory() {
  owned_ = false;
  work_ = nullptr;
  std::string().swap(own_);
  if (!file_ || file_->empty()) return;
  std::size_t slash = file_->rfind('/');
  // "a/b.txt" gives "a/", and "b.txt" gives "./".
  own_ = slash == std::string::npos ? std::string("./") : file_->substr(0, slash + 1);
  scan_ = static_cast<int>(slash == std::string::npos ? 0 : slash);
  work_ = &own_;
  owned_ = true;
}

void PathName::setFile(std::string& name) {
  file_ = &name;
  upperDrive(name);
  toSlashes(name);
  deriveDirectory();
}

void PathName::nativeFile(std::string* name) {
  if (name) setFile(*name);
  // The pointer was taken from a non-const string in setFile, so the cast is valid. The working
  // path keeps its slashes.
  if (file_) toBackslashes(*const_cast<std::string*>(file_));
}

std::string PathName::normalisedDir(std::string name) {
  upperDrive(name);
  toSlashes(name);
  if (!name.empty() && name.back() != '/') name.push_back('/');
  return name;
}

// Expects the name of a file in the directory, or a directory ending in a separator, since
// everything after the last one is cut: "/opt/bin/prog" gives "/opt/bin/".
void PathName::setProgramDir(const std::string& name) {
  work_buf_ = name;
  upperDrive(work_buf_);
  toSlashes(work_buf_);
  std::size_t slash = work_buf_.rfind('/');
  if (slash == std::string::npos)
    work_buf_ = "./";
  else
    work_buf_.erase(slash + 1);
  appendSlash(&work_buf_);
  prog_ = work_buf_;
}

void PathName::setPlusDir(const std::string& name) { plus_ = normalisedDir(name); }
void PathName::setCaretDir(const std::string& name) { caret_ = normalisedDir(name); }

void PathName::setDriveSubstitute(char letter, const std::string& text) {
  int c = std::tolower(static_cast<unsigned char>(letter));
  if (c < 'a' || c > 'z') return;
  std::string t = text;
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  // An empty text still counts as a substitute and merely removes the drive: "C:/a" becomes "/a".
  drive_[static_cast<std::size_t>(c - 'a')] = t;
}

std::string PathName::programDir() const { return prog_ ? *prog_ : std::string("#"); }
// The fallback is looked up at each call, so the program directory may be set later than this one.
std::string PathName::plusDir() const { return plus_ ? *plus_ : programDir(); }
std::string PathName::caretDir() const { return caret_ ? *caret_ : programDir(); }

const std::string* PathName::driveSubstitute(char letter) const {
  int c = std::tolower(static_cast<unsigned char>(letter));
  if (c < 'a' || c > 'z') return nullptr;
  const auto& d = drive_[static_cast<std::size_t>(c - 'a')];
  return d ? &*d : nullptr;
}

const std::string& PathName::homeDir() {
  // The environment is read once; a later change to it shows only after init or release.
  if (home_) return *home_;
  const char* drive = std::getenv("HOMEDRIVE");
  const char* hpath = std::getenv("HOMEPATH");
  std::string h;
  if (!drive && !hpath) {
    const char* home = std::getenv("HOME");
    h = home ? home : ".";
  } else if (drive) {
    h = std::string(drive) + (hpath ? hpath : "");
  } else {
    h = hpath;
  }
  work_buf_ = h;
  appendSlash(&work_buf_);
  home_ = work_buf_;
  return *home_;
}

// Rewrites the path front by recursion until neither a substitute nor a prefix applies. The depth
// counters are members so that nested calls share them, and they end cycles.
int PathName::expand() {
  if (!work_) return 0;
  std::string& p = *work_;
  int result = 0;
  if (isDrivePath(p)) {
    ++drive_depth_;
    char old = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
    if (const std::string* sub = driveSubstitute(old)) {
      // With "/mnt/c" for C, "C:/a" becomes "/mnt/c/a".
      p = p.size() <= 2 ? *sub : *sub + p.substr(2);
      // A substitute on its own drive letter ends here; a cycle such as C to D to C runs into the
      // depth limit and gives 1.
      if (isDrivePath(p) && std::tolower(static_cast<unsigned char>(p[0])) != old && drive_depth_ <= 26) {
        if (expand() == 1) result = 1;
      }
    }
    if (drive_depth_ >= 26) result = 1;
    drive_depth_ = 0;
  }
  if (!isPrefixed(p)) return result;
  ++prefix_depth_;
  // Drops the prefix character and the separator after it: "#/lib" leaves "lib".
  std::string rest = p.size() > 2 ? p.substr(2) : std::string();
  std::string dir;
  switch (p[0]) {
    case '#': dir = programDir(); break;
    case '+': dir = plusDir(); break;
    case '^': dir = caretDir(); break;
    case '~': dir = homeDir(); break;
    default: {
      dir = current_dir();
      appendSlash(&dir);
      break;
    }
  }
  p = p[0] != '.' && p.size() <= 2 ? dir : dir + rest;
  // Without a program directory "#" expands to itself; the sixth nested call no longer recurses
  // and returns 1, which the outer calls pass on.
  if (prefix_depth_ <= 5) result = expand();
  if (result == 0 && (prefix_depth_ >= 5 || drive_depth_ >= 26)) result = 1;
  prefix_depth_ = 0;
  return result;
}

int PathName::testDirectory(std::string* name) {
  if (name) setName(*name);
  if (!work_) return -1;
  std::string& p = *work_;
  work_buf_ = p;
  struct stat st {};
  bool found = stat_ok(p, st);
  // stat fails on "/a/file/" when "file" is a regular file; the retry without the slash finds it,
  // so the result is -2 rather than -1.
  if (!found && p.size() > 1) found = stat_ok(p.substr(0, p.size() - 1), st);
  if (!found) {
    std::string back = work_buf_;
    toBackslashes(back);
    found = stat_ok(back, st);
    if (!found && back.size() > 1) found = stat_ok(back.substr(0, back.size() - 1), st);
  }
  p = work_buf_;
  if (!found) return -1;
  if (!S_ISDIR(st.st_mode)) return -2;
  // The entry that was found may be a shortened form; access is asked of it
  // through the status mode (the process may run as any user).
  std::string probe = p;
  if (::access(probe.c_str(), F_OK) != 0 && probe.size() > 1) probe.pop_back();
  if (::access(probe.c_str(), R_OK) != 0) return -2;
  if (::access(probe.c_str(), W_OK) != 0) return 1;
  return 2;
}

int PathName::testFile(std::string& name, int mode) {
  setFile(name);
  // The mode goes straight to access, where 2 and 4 are W_OK and R_OK. Returning here for an
  // existing file also keeps the "w" open below from emptying it.
  if (::access(name.c_str(), F_OK) == 0) return ::access(name.c_str(), mode) == 0 ? 1 : 0;
  if (work_) {
    int r = testDirectory();
    // A directory that is only readable (1) passes, and the open below decides.
    if (r == -1 || r == -2) return r;
  }
  const char* how = mode == 2 ? "w" : mode == 4 ? "r" : nullptr;
  if (!how) return 0;
  std::FILE* fp = std::fopen(name.c_str(), how);
  if (!fp) return 0;
  std::fclose(fp);
  return 2;
}

void PathName::parentDir() {
  if (!work_) return;
  appendSlash();
  // The first pass removes the trailing slash, the second the last component: "/a/b/" becomes
  // "/a/b", then "/a", and finally "/a/".
  for (int i = 0; i < 2; ++i) {
    std::size_t slash = work_->rfind('/');
    if (slash == std::string::npos) break;
    work_->erase(slash);
  }
  appendSlash();
}

void PathName::appendPath(const std::string& sub) {
  if (!work_) return;
  // An empty working path gets no slash, so the appended part alone becomes the path: "lib" gives
  // "lib/".
  appendSlash();
  work_->append(sub);
  appendSlash();
}
