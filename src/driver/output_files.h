// The files a run writes: whether two names are the same file, which files
// this run created, and writing an output so that a failure never harms what
// was there before. A failed run removes only a regular file it created
// itself; a directory, a device, the target of a link or a file the run
// found is never removed or cut.
#pragma once

#include <cstdio>
#include <string>

// The two names are one file: the same device and inode when both exist,
// else the same absolute path once links, "." and ".." are resolved.
bool same_file(const std::string& a, const std::string& b);

// Notes that this run created the named file (a regular file).
void note_created_file(const std::string& name);
// Removes the named file when it is the regular file this run created
// (the noted device and inode, not through a link); true when removed.
bool remove_created_file(const std::string& name);
// Forgets what was noted (the files of a run that has ended).
void forget_created_files();
// Removes every noted file that is still there, with only the calls a
// signal handler may make (a run stopped by a trap).
void remove_created_files_at_trap();

// One output of a run. A name that does not exist, or a file this run
// created, is written directly; an existing regular file (also behind a
// link) is written as a new file beside it that replaces it only when
// everything was written, so that a failure leaves it as it was; a device or
// pipe is written as it is; a directory, a link to nothing and a file the
// run may not write are refused.
// Every write shows in the stream's error indicator, and commit checks it
// and the close.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // An output neither committed nor abandoned is abandoned.
  ~OutputFile();

  // Opens the output ("w" or "wb"); false (errno set) when it cannot be.
  bool open(const std::string& name, const char* mode);
  std::FILE* stream() const { return fp_; }
  // Closes the output and puts it in place; false when a write, the close
  // or the replacement failed (the output is then abandoned).
  bool commit();
  // Closes the output and takes back what this run wrote: a file it created
  // is removed, a file it would have replaced stays as it was, a device is
  // left alone.
  void abandon();

 private:
  std::FILE* fp_ = nullptr;
  std::string name_;     // the output as named
  std::string written_;  // the file being written (a new file beside a replaced one)
  std::string target_;   // the file it replaces (empty: written in place)
};
