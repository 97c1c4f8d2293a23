// Path names: one form for every directory and file name (drive letter in
// upper case, "/" separators, a trailing "/" on directories), expansion of a
// leading prefix ("#" program directory, "+" and "^" two further directories
// that default to the program directory, "~" home directory, "." current
// directory) and tests whether a directory or file can be read, written or
// created. A PathName lives on the stack of its user; setName borrows the
// caller's string and changes it in place.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class PathName {
 public:
  PathName();
  explicit PathName(std::string* name);
  ~PathName();
  PathName(const PathName&) = delete;
  PathName& operator=(const PathName&) = delete;

  void init(std::string* name = nullptr);
  void release();

  // Tests on a name, and on the working path.
  static bool isDrivePath(std::string_view name);
  static bool isUncPath(std::string_view name);
  static bool isPrefixed(std::string_view name);
  static bool isAbsolute(std::string_view name);
  bool hasDrive() const;
  bool isUnc() const;
  bool hasPrefix() const;
  bool isAbsolute() const;

  // Normalisation in place.
  static void upperDrive(std::string& name);
  static void convertSeparators(std::string& name, char separator);
  static void toSlashes(std::string& name);
  static void toBackslashes(std::string& name);
  // Slashes and a trailing "/"; without a name on the working path. An empty
  // name stays empty.
  void appendSlash(std::string* name = nullptr);

  // The working path becomes the caller's string itself (normalised).
  void setName(std::string& name);
  // Normalises the caller's file name; the working path becomes an owned copy
  // of its directory ("./" when it has none, nothing for an empty name).
  void setFile(std::string& name);
  void nativeFile(std::string* name = nullptr);
  void setProgramDir(const std::string& name);
  void setPlusDir(const std::string& name);
  void setCaretDir(const std::string& name);
  void setDriveSubstitute(char letter, const std::string& text);

  std::string programDir() const;  // "#" when none is set
  std::string plusDir() const;
  std::string caretDir() const;
  const std::string* driveSubstitute(char letter) const;
  const std::string& homeDir();

  // Expands drive substitutes and leading prefixes of the working path in
  // place: 0, or 1 when a nesting limit was reached.
  int expand();
  // -1 does not exist, -2 not a readable directory, 1 readable only, 2
  // readable and writable. Without a name the working path is tested.
  int testDirectory(std::string* name = nullptr);
  // mode 2 (write) or 4 (read): 1/0 for an existing file with/without that
  // access; -1/-2 from the directory test; 2 when the file could be created
  // (mode 2, it stays on disk empty) or opened (mode 4); else 0.
  int testFile(std::string& name, int mode);

  void parentDir();
  void appendPath(const std::string& sub);

  // The working path ("" when there is none).
  const std::string& path() const;
  bool hasPath() const { return work_ != nullptr; }

 private:
  void deriveDirectory();
  static std::string normalisedDir(std::string name);

  std::string* work_ = nullptr;  // borrowed (setName) or own_ (setFile)
  const std::string* file_ = nullptr;
  std::optional<std::string> home_;
  std::optional<std::string> prog_;
  std::optional<std::string> plus_;
  std::optional<std::string> caret_;
  std::array<std::optional<std::string>, 26> drive_;
  int scan_ = 0;
  bool owned_ = false;
  int drive_depth_ = 0;
  int prefix_depth_ = 0;
  std::string own_;
  std::string work_buf_;
};
