#include "driver/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "driver/globals.h"

namespace {

std::vector<CreatedFile>& created() { return DTEI_NAME_STRC.created; }

// The absolute form of a name with links, "." and ".." resolved as far as
// the path exists.
std::filesystem::path resolved(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  return ec ? std::filesystem::path(name).lexically_normal() : p;
}

// The regular file (not a link) under the name that this run noted.
bool is_noted(const char* name, std::size_t* index) {
  struct stat st {};
  if (::lstat(name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::vector<CreatedFile>& list = created();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].dev == static_cast<unsigned long long>(st.st_dev) &&
        list[i].ino == static_cast<unsigned long long>(st.st_ino)) {
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

void forget_noted(dev_t dev, ino_t ino) {
  std::vector<CreatedFile>& list = created();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].dev == static_cast<unsigned long long>(dev) && list[i].ino == static_cast<unsigned long long>(ino)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Closes the stream; false when a write failed since it was opened (its
// error indicator) or the close failed.
bool close_stream(std::FILE*& fp) {
  const bool written = std::ferror(fp) == 0;
  const bool closed = std::fclose(fp) == 0;
  fp = nullptr;
  return written && closed;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return resolved(a) == resolved(b);
}

void note_created_file(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::size_t i = 0;
  if (is_noted(name.c_str(), &i)) {
    created()[i].name = name;
    return;
  }
  created().push_back(
      {name, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)});
}

bool remove_created_file(const std::string& name) {
  std::size_t i = 0;
  if (name.empty() || !is_noted(name.c_str(), &i)) return false;
  if (::unlink(name.c_str()) != 0) return false;
  created().erase(created().begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

void forget_created_files() { created().clear(); }

void remove_created_files_at_trap() {
  // lstat and unlink only; the list is read, never changed.
  for (const CreatedFile& f : created()) {
    struct stat st {};
    const char* name = f.name.c_str();
    if (::lstat(name, &st) == 0 && S_ISREG(st.st_mode) && f.dev == static_cast<unsigned long long>(st.st_dev) &&
        f.ino == static_cast<unsigned long long>(st.st_ino))
      ::unlink(name);
  }
}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& name, const char* mode) {
  abandon();
  if (name.empty()) {
    errno = ENOENT;
    return false;
  }
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    note_created_file(name);
    written_ = name;
  } else {
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
      errno = ENOENT;  // a link to nothing: nothing is made through it
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    // A file the run may not write is not replaced either.
    if (::access(name.c_str(), W_OK) != 0) return false;
    // A regular file the run found is replaced by a new file beside it,
    // with its owner and mode. Written in place instead: a device or pipe,
    // a file this run created, a file with further hard links, and a file
    // whose folder takes no new file.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && !is_noted(name.c_str(), nullptr)) {
      std::error_code ec;
      const std::filesystem::path real = std::filesystem::canonical(name, ec);
      if (!ec) {
        const std::string beside =
            (real.parent_path() / ("." + real.filename().string() + "." + std::to_string(::getpid()) + ".tmp"))
                .string();
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
          // The owner stays where the run may keep it (root).
          [[maybe_unused]] const int owner = ::fchown(fd, st.st_uid, st.st_gid);
          ::fchmod(fd, st.st_mode & 07777);
          note_created_file(beside);
          written_ = beside;
          target_ = real.string();
        }
      }
    }
    if (fd < 0) {
      fd = ::open(name.c_str(), O_WRONLY | (S_ISREG(st.st_mode) ? O_TRUNC : 0));
      if (fd < 0) return false;
      written_ = name;
    }
  }
  fp_ = ::fdopen(fd, mode);
  if (!fp_) {
    const int e = errno;
    ::close(fd);
    abandon();
    errno = e;
    return false;
  }
  return true;
}

bool OutputFile::commit() {
  if (!fp_) return false;
  struct stat st {};
  const bool known = ::fstat(::fileno(fp_), &st) == 0;
  bool ok = close_stream(fp_);
  if (ok && !target_.empty()) ok = ::rename(written_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    abandon();
    return false;
  }
  // Put in place: the output is the run's product now and stays.
  if (known) forget_noted(st.st_dev, st.st_ino);
  written_.clear();
  target_.clear();
  return true;
}

void OutputFile::abandon() {
  if (fp_) {
    std::fclose(fp_);
    fp_ = nullptr;
  }
  if (!written_.empty()) remove_created_file(written_);
  written_.clear();
  target_.clear();
}
