// DXF group pairs: the tokenizer of ASCII and binary files and the writer
// that owns the layout of either form. Nothing else touches file bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kit/geom.h"
#include "kit/object.h"
#include "kit/release.h"
#include "kit/text_codec.h"

namespace kit {

enum class GroupType { String, Real, Int16, Int32, Int64, Bool, Binary };
GroupType groupType(int code);

inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class GroupReader;

// One group: the code and its value, as text for ASCII files, as a number
// for the numeric groups of binary ones.
struct Group {
  int code = 0;
  std::string_view text;
  double number = 0.0;
  bool numeric = false;
  std::size_t at = 0;                  // line or byte of the group, for notes
  const GroupReader* source = nullptr;  // told of values that are no integers

  double real() const;
  // The integer of the group, in the range of its type (16, 32 or 64 bits;
  // 32 for codes of other types). A value that holds none (a real, NaN,
  // a number out of range, text) gives the fallback and is told to the
  // reader it came from; an empty value gives the fallback silently.
  long long integer(long long fallback = 0) const;
  Handle handle() const;  // hexadecimal text
  bool is(int c, std::string_view v) const { return code == c && value() == v; }
  std::string_view value() const;  // text without trailing blanks and CR
  // The value as DXF text, for groups kept as they were read.
  std::string asText() const;
};

class GroupReader {
 public:
  // Reads from a buffer the caller keeps alive; binary when it starts with
  // the sentinel.
  explicit GroupReader(std::string_view data);
  bool binary() const { return binary_; }
  // The next group; false at the end of the data or on a fault (then
  // error() tells where).
  bool next(Group& g);
  // Puts the last group back (one level).
  void pushBack() { pushed_ = true; }
  const std::string& error() const { return error_; }
  // Values read as integers that held none: one note each, in order, and
  // how many there were in all.
  void numberFault(const Group& g) const;
  const std::vector<std::string>& numberFaults() const { return numberFaults_; }
  std::size_t numberFaultCount() const { return numberFaultCount_; }
  // Line (ASCII) or byte offset (binary) of the last group, for messages.
  std::size_t where() const { return binary_ ? groupStart_ : line_; }

 private:
  bool nextAscii(Group& g);
  bool nextBinary(Group& g);
  bool fail(std::string msg);

  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  std::size_t groupStart_ = 0;
  bool binary_ = false;
  bool wideCodes_ = true;
  bool pushed_ = false;
  Group last_;
  std::string error_;
  std::deque<std::string> scratch_;  // hex texts of binary chunks
  mutable std::vector<std::string> numberFaults_;
  mutable std::size_t numberFaultCount_ = 0;
};

class GroupWriter {
 public:
  GroupWriter(std::string& out, bool binary, Release release, CodePage codePage = CodePage::Ansi1252);
  void str(int code, std::string_view value);
  // A text or name in the kit's internal form, encoded for the release and
  // the drawing's code page.
  void text(int code, std::string_view internal) { str(code, encoded(internal)); }
  std::string encoded(std::string_view internal) const { return encodeText(internal, release_, codePage_); }
  void real(int code, double value);
  void integer(int code, long long value);
  void handle(int code, Handle h);
  void point(int code, const Vec3& p, bool withZ = true);
  Release release() const { return release_; }
  bool binary() const { return binary_; }

 private:
  void codeOut(int code);
  std::string& out_;
  bool binary_;
  bool wideCodes_;
  Release release_;
  CodePage codePage_;
};

}  // namespace kit
