/*
 * Splits DXF data, ASCII or binary, into groups of a code and a value, and writes such groups in
 * either form. The code alone decides how a value is stored, and reader and writer share that
 * table, so their binary sizes agree. The reader settles the form once at construction, then
 * yields one group per call until the data ends or a first error stops it. Values stay text or a
 * double until a caller asks for a number; integers that do not fit are reported back to the
 * reader they came from. The writer appends to a string owned by its caller.
 */
#include "kit/dxf_groups.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "driver/text_number.h"

namespace kit {

// Codes in the gaps, such as 100, 330 or 1000, fall through to String. In binary files the type
// fixes how many bytes are consumed, so one wrong range here would put the reader out of step for
// all groups after it.
GroupType groupType(int code) {
  if (code >= 0 && code <= 9) return GroupType::String;
  if (code >= 10 && code <= 59) return GroupType::Real;
  if (code >= 60 && code <= 79) return GroupType::Int16;
  if (code >= 90 && code <= 99) return GroupType::Int32;
  if (code >= 110 && code <= 149) return GroupType::Real;
  if (code >= 160 && code <= 169) return GroupType::Int64;
  if (code >= 170 && code <= 179) return GroupType::Int16;
  if (code >= 210 && code <= 239) return GroupType::Real;
  if (code >= 270 && code <= 289) return GroupType::Int16;
  if (code >= 290 && code <= 299) return GroupType::Bool;
  if (code >= 310 && code <= 319) return GroupType::Binary;
  if (code >= 370 && code <= 389) return GroupType::Int16;
  if (code >= 400 && code <= 409) return GroupType::Int16;
  if (code >= 420 && code <= 429) return GroupType::Int32;
  if (code >= 440 && code <= 459) return GroupType::Int32;
  if (code >= 460 && code <= 469) return GroupType::Real;
  if (code == 1004) return GroupType::Binary;
  if (code >= 1010 && code <= 1059) return GroupType::Real;
  if (code >= 1060 && code <= 1070) return GroupType::Int16;
  if (code == 1071) return GroupType::Int32;
  return GroupType::String;
}

namespace {

// Cuts the end only; leading spaces of a name remain.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Numbers are often padded on the left to fill a column, and from_chars does not skip spaces.
std::string_view numText(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return trimmed(s);
}

}  // namespace

std::string_view Group::value() const { return trimmed(text); }

// Gives binary groups the text an ASCII file might hold: 3 in group 70 becomes "3", while codes of
// real type keep the shortest form that reads back to the same double.
std::string Group::asText() const {
  if (!numeric) return std::string(text);
  char buf[40];
  std::to_chars_result r;
  // A 64-bit value beyond the exact range of a double stays a real.
  const NumberRead<long long> whole = real_to_int<long long>(number, 0);
  if (groupType(code) == GroupType::Real || !whole.ok())
    r = std::to_chars(buf, buf + sizeof buf, number);
  else
    r = std::to_chars(buf, buf + sizeof buf, whole.value);
  return std::string(buf, r.ptr);
}

// Never fails: text that is no number, or one too large for a double, gives 0. Characters after
// the number are ignored, so "12abc" reads as 12.
double Group::real() const {
  if (numeric) return number;
  std::string_view s = numText(text);
  // from_chars accepts a minus sign but no plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc()) return 0.0;
  return v;
}

// The range comes from the group code, not from the caller. 70000 is fine in group 90, which has
// 32 bits, but gives the fallback in group 70, which has 16.
long long Group::integer(long long fallback) const {
  NumberRead<long long> r = numeric ? real_to_int<long long>(number, fallback) : text_to_int<long long>(text, fallback);
  if (r.ok()) {
    const GroupType t = groupType(code);
    // The 32-bit range is the starting point and also holds for codes of string or real type.
    long long low = std::numeric_limits<std::int32_t>::lowest(), high = std::numeric_limits<std::int32_t>::max();
    if (t == GroupType::Int16 || t == GroupType::Bool)
      low = std::numeric_limits<std::int16_t>::lowest(), high = std::numeric_limits<std::int16_t>::max();
    else if (t == GroupType::Int64)
      low = std::numeric_limits<long long>::lowest(), high = std::numeric_limits<long long>::max();
    if (r.value < low || r.value > high) r = {fallback, NumberFault::out_of_range};
  }
  // An empty value takes the fallback silently. Groups without a source, not handed out by a
  // reader, have nobody to report to.
  if (!r.ok() && r.fault != NumberFault::empty && source) source->numberFault(*this);
  return r.value;
}

// Each fault is counted, but only the first 20 leave a note and a quoted text is cut at 40
// characters, so a badly damaged file cannot fill memory with messages.
void GroupReader::numberFault(const Group& g) const {
  constexpr std::size_t kNotesKept = 20;
  if (numberFaultCount_++ >= kNotesKept) return;
  std::string value = g.numeric ? std::to_string(g.number) : std::string(g.text.substr(0, 40));
  numberFaults_.push_back((binary_ ? "byte " : "line ") + std::to_string(g.at) + ": group " + std::to_string(g.code) +
                          " \"" + value + "\" is no integer of its range; the default is used");
}

// Handles are hexadecimal without a prefix: "1F" is 31. Text that cannot be read, or is too large
// for a handle, gives 0.
Handle Group::handle() const {
  std::string_view s = numText(text);
  Handle v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return r.ec == std::errc() ? v : 0;
}

// Data without the binary sentinel is taken as ASCII, where a UTF-8 byte-order mark has to be
// stepped over or the first group code would not parse.
GroupReader::GroupReader(std::string_view data) : data_(data) {
  if (data_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
    binary_ = true;
    pos_ = kBinarySentinel.size();
    // The first group is 0/SECTION: a zero byte after a zero byte means
    // two-byte codes.
    wideCodes_ = pos_ + 1 < data_.size() && data_[pos_] == 0 && data_[pos_ + 1] == 0;
  } else if (data_.size() >= 3 && static_cast<unsigned char>(data_[0]) == 0xEF &&
             static_cast<unsigned char>(data_[1]) == 0xBB && static_cast<unsigned char>(data_[2]) == 0xBF) {
    pos_ = 3;  // byte-order mark
  }
}

// Keeps the first message only, as later ones would be consequences of it. Returning false lets
// callers report and leave in one statement.
bool GroupReader::fail(std::string msg) {
  if (error_.empty()) error_ = std::move(msg);
  return false;
}

// A pushed-back group is handed out again before anything else, even after an error. Otherwise an
// error is final: the position can no longer be relied on, so no further group is read.
bool GroupReader::next(Group& g) {
  if (pushed_) {
    pushed_ = false;
    g = last_;
    return true;
  }
  if (!error_.empty()) return false;
  bool ok = binary_ ? nextBinary(g) : nextAscii(g);
  if (ok) {
    // Position and source are set here for both forms. The source is a plain pointer, so the
    // reader must stay alive and in place while integer() may be called on its groups.
    g.at = where();
    g.source = this;
    last_ = g;
  }
  return ok;
}

bool GroupReader::nextAscii(Group& g) {
  // Takes one line without its LF or CRLF. The last line may lack a line end, and only a position
  // at the end of the data counts as no line.
  auto lineAt = [&](std::string_view& out) -> bool {
    if (pos_ >= data_.size()) return false;
    const char* start = data_.data() + pos_;
    const void* nl = std::memchr(start, '\n', data_.size() - pos_);
    std::size_t len = nl ? static_cast<const char*>(nl) - start : data_.size() - pos_;
    out = std::string_view(start, len);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos_ += len + (nl ? 1 : 0);
    ++line_;
    return true;
  };
  std::string_view codeLine;
  // Blank lines between groups are tolerated at the very end only.
  if (!lineAt(codeLine)) return false;
  groupStart_ = line_;
  std::string_view c = numText(codeLine);
  // An empty last line is a normal end, not an error.
  if (c.empty() && pos_ >= data_.size()) return false;
  int code = 0;
  auto r = std::from_chars(c.data(), c.data() + c.size(), code);
  // The whole line must be a number, so "10x" is refused. This catches a stream that has slipped
  // by one line, where values would be taken for codes.
  if (r.ec != std::errc() || r.ptr != c.data() + c.size())
    return fail("line " + std::to_string(line_) + ": group code expected, found \"" +
                std::string(codeLine.substr(0, 40)) + "\"");
  std::string_view value;
  if (!lineAt(value)) return fail("line " + std::to_string(line_) + ": file ends inside a group");
  // The value keeps its spaces; whoever needs a trimmed form asks for it through value() or the
  // number methods.
  g.code = code;
  g.text = value;
  g.numeric = false;
  g.number = 0.0;
  return true;
}

bool GroupReader::nextBinary(Group& g) {
  groupStart_ = pos_;
  auto need = [&](std::size_t n) { return pos_ + n <= data_.size(); };
  if (pos_ >= data_.size()) return false;
  int code;
  if (wideCodes_) {
    if (!need(2)) return fail("byte " + std::to_string(pos_) + ": file ends inside a group code");
    code = static_cast<unsigned char>(data_[pos_]) | (static_cast<unsigned char>(data_[pos_ + 1]) << 8);
    // Two-byte codes are signed: FF FF is 65535 and becomes -1.
    if (code >= 0x8000) code -= 0x10000;
    pos_ += 2;
  } else {
    code = static_cast<unsigned char>(data_[pos_++]);
    // In the one-byte form 255 announces a two-byte code. Group 1001 is stored as FF E9 03.
    if (code == 255) {
      if (!need(2)) return fail("byte " + std::to_string(pos_) + ": file ends inside a group code");
      code = static_cast<unsigned char>(data_[pos_]) | (static_cast<unsigned char>(data_[pos_ + 1]) << 8);
      pos_ += 2;
    }
  }
  g.code = code;
  g.text = {};
  g.numeric = true;
  g.number = 0.0;
  // Puts the lowest byte first whatever the byte order of the machine: 2C 01 gives 300. It does
  // not check the length, so need() has to come before each call.
  auto little = [&](int n) -> std::uint64_t {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data_[pos_ + i]);
    pos_ += n;
    return v;
  };
  const std::string ends = "byte " + std::to_string(groupStart_) + ": file ends inside the value of group " +
                           std::to_string(code);
  switch (groupType(code)) {
    case GroupType::String: {
      // The text ends at a zero byte and is only viewed, not copied. If none is left, the group is
      // cut off and reading fails.
      const void* z = std::memchr(data_.data() + pos_, 0, data_.size() - pos_);
      if (!z) return fail(ends);
      std::size_t len = static_cast<const char*>(z) - (data_.data() + pos_);
      g.text = data_.substr(pos_, len);
      g.numeric = false;
      pos_ += len + 1;
      break;
    }
    case GroupType::Real: {
      if (!need(8)) return fail(ends);
      std::uint64_t bits = little(8);
      std::memcpy(&g.number, &bits, 8);
      break;
    }
    case GroupType::Int16:
      if (!need(2)) return fail(ends);
      // The narrow cast restores the sign: FF FF becomes -1 instead of 65535. The 32-bit and
      // 64-bit cases work the same way.
      g.number = static_cast<std::int16_t>(little(2));
      break;
    case GroupType::Int32:
      if (!need(4)) return fail(ends);
      g.number = static_cast<std::int32_t>(little(4));
      break;
    case GroupType::Int64:
      if (!need(8)) return fail(ends);
      // A double holds whole numbers exactly only up to 2^53, so larger 64-bit values may be
      // rounded here.
      g.number = static_cast<double>(static_cast<std::int64_t>(little(8)));
      break;
    case GroupType::Bool:
      if (!need(1)) return fail(ends);
      g.number = static_cast<unsigned char>(data_[pos_++]);
      break;
    // One length byte, then the data. It is turned into hex digits, so callers see the same text
    // as in an ASCII file.
    case GroupType::Binary: {
      if (!need(1)) return fail(ends);
      std::size_t len = static_cast<unsigned char>(data_[pos_++]);
      if (!need(len)) return fail(ends);
      static const char* hex = "0123456789ABCDEF";
      std::string s;
      for (std::size_t i = 0; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(data_[pos_ + i]);
        s += hex[b >> 4];
        s += hex[b & 15];
      }
      pos_ += len;
      // The group only views its text, so the string must live on in the reader, and the container
      // must not move strings that earlier groups still refer to.
      scratch_.push_back(std::move(s));
      g.text = scratch_.back();
      g.numeric = false;
      break;
    }
  }
  return true;
}

// ---------------------------------------------------------------- writer

GroupWriter::GroupWriter(std::string& out, bool binary, Release release, CodePage codePage)
    : out_(out), binary_(binary), wideCodes_(atLeast(release, Release::R14)), release_(release), codePage_(codePage) {
  // The sentinel has to be the very first output, so it is written at construction, before any
  // group.
  if (binary_) out_.append(kBinarySentinel);
}

void GroupWriter::codeOut(int code) {
  if (binary_) {
    if (wideCodes_) {
      out_ += static_cast<char>(code & 0xFF);
      // Low byte first, as nextBinary reads it.
      out_ += static_cast<char>((code >> 8) & 0xFF);
    } else if (code >= 255) {
      // 255 itself needs the long form too, since that byte alone is the mark for it.
      out_ += static_cast<char>(255);
      out_ += static_cast<char>(code & 0xFF);
      out_ += static_cast<char>((code >> 8) & 0xFF);
    } else {
      out_ += static_cast<char>(code);
    }
    return;
  }
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, code);
  std::size_t len = r.ptr - buf;
  // Codes right-aligned in three columns, as most writers do.
  if (len < 3) out_.append(3 - len, ' ');
  out_.append(buf, len);
  out_ += '\n';
}

void GroupWriter::str(int code, std::string_view value) {
  codeOut(code);
  // ASCII output keeps the hex digits as they are; binary output packs each pair into a byte, so
  // "1F" becomes 31. The length is a single byte, which limits a group to 255 bytes, or 510
  // digits.
  if (binary_ && groupType(code) == GroupType::Binary) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
      auto hv = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
      bytes += static_cast<char>(hv(value[i]) * 16 + hv(value[i + 1]));
    }
    out_ += static_cast<char>(bytes.size() & 0xFF);
    out_ += bytes.substr(0, 255);
    return;
  }
  if (binary_ && groupType(code) != GroupType::String) {
    // A numeric group handed over as text.
    Group g;
    g.text = value;
    // The code is already out, and real() and integer() write their own, so it is taken back
    // first. The count repeats the three cases of codeOut and must change with them.
    out_.resize(out_.size() - (wideCodes_ ? 2 : (code >= 255 ? 3 : 1)));
    if (groupType(code) == GroupType::Real)
      real(code, g.real());
    else
      integer(code, g.integer());
    return;
  }
  out_.append(value);
  // The terminator is the only thing that ends the value, so the text must not contain a zero byte
  // in binary form or a line feed in ASCII form.
  out_ += binary_ ? '\0' : '\n';
}

void GroupWriter::real(int code, double value) {
  codeOut(code);
  if (binary_) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i) out_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return;
  }
  // Minus zero compares equal to 0.0, so the assignment drops its sign. Binary output has returned
  // by now and keeps it.
  if (value == 0.0) value = 0.0;  // no "-0.0"
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::size_t len = r.ptr - buf;
  out_.append(buf, len);
  // Marks the value as a real: 5 is written "5.0", while "2.5" and "1e+20" stay. The test for 'n'
  // keeps "inf" and "nan" from getting a decimal part.
  if (!std::memchr(buf, '.', len) && !std::memchr(buf, 'e', len) && !std::memchr(buf, 'n', len)) out_ += ".0";
  out_ += '\n';
}

void GroupWriter::integer(int code, long long value) {
  codeOut(code);
  if (binary_) {
    // Two bytes suit the 16-bit codes; the switch changes this for other widths. Codes of real
    // type get a full double and text codes get decimal digits, because a reader goes by the code
    // when it decides what to consume.
    int bytes = 2;
    switch (groupType(code)) {
      case GroupType::Int32: bytes = 4; break;
      case GroupType::Int64: bytes = 8; break;
      case GroupType::Bool: bytes = 1; break;
      case GroupType::Real: {
        double d = static_cast<double>(value);
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) out_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return;
      }
      case GroupType::String:
      case GroupType::Binary: {
        out_ += std::to_string(value);
        out_ += '\0';
        return;
      }
      default: break;
    }
    auto u = static_cast<std::uint64_t>(value);
    // Writes the low bytes in two's complement, so -1 in group 70 is FF FF. Nothing checks the
    // width, so the value must fit the type of its code.
    for (int i = 0; i < bytes; ++i) out_ += static_cast<char>((u >> (8 * i)) & 0xFF);
    return;
  }
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  // Integers right-aligned in six columns.
  std::size_t len = r.ptr - buf;
  if (len < 6) out_.append(6 - len, ' ');
  out_.append(buf, len);
  out_ += '\n';
}

// Writes uppercase hex without leading zeros, so 31 becomes "1F". It goes out through str(), which
// suits handle codes because they count as strings in binary files too.
void GroupWriter::handle(int code, Handle h) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
  for (char* p = buf; p < r.ptr; ++p)
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  str(code, std::string_view(buf, r.ptr - buf));
}

// Uses the same spacing as FieldIn::point: code 11 gives groups 11, 21 and 31. Without z the last
// one is left out entirely, not written as 0.
void GroupWriter::point(int code, const Vec3& p, bool withZ) {
  real(code, p.x);
  real(code + 10, p.y);
  if (withZ) real(code + 20, p.z);
}

}  // namespace kit
