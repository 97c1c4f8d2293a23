// TextFileReader: reads one text file whole, turns every line feed after the
// first byte into CR LF, ends the data with two NUL bytes, and hands out
// physical lines or logical lines (lines starting with "#" or "//" skipped,
// "/*" ... "*/" comments removed, also across lines). Base of the element-
// file reader, which works on the loaded buffer directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TextFileReader {
 public:
  explicit TextFileReader(const char* file_name = nullptr);
  virtual ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Sets the file and resets the reader; 0 when the file's status could be
  // read, -1 when it could not or no name was given.
  int init(const char* file_name);
  // Reads the file once and converts its line ends; 0, or -1 when it cannot
  // be opened (or is too large to hold).
  int load();
  int toCrLf();

  // Next physical line (CR dropped, LF consumed); bytes stored, -1 at the end
  // or when the file cannot be loaded. A line longer than the destination is
  // handed out in pieces by the following calls.
  int readLine(char* destination, int size);
  // Next logical line; characters stored, 0 at the end, -1 when the file
  // cannot be loaded.
  int readLogicalLine(char* destination, int size);

  int seek(int position);
  void mark() { mark_ = position_; }
  int markPosition() const { return mark_; }
  void rewindToMark() { position_ = mark_; }
  void rewind() { position_ = mark_ = 0; }

  const char* name() const { return named_ ? name_.c_str() : nullptr; }
  bool exists() const { return exists_; }
  int size() const { return size_; }
  int length() const { return length_; }
  int position() const { return position_; }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }

 protected:
  std::string name_;
  int size_ = 0;      // bytes read from the file, before the conversion
  int length_ = 0;    // bytes held, the two closing NULs included
  std::unique_ptr<char[]> data_;
  bool named_ = false;
  bool open_ = false;
  bool exists_ = false;
  bool in_comment_ = false;
  char delimiter_[3] = "/*";
  int capacity_ = 0;
  int position_ = 0;
  int mark_ = 0;
  // A logical line was cut at the destination's size: its rest is not at
  // the start of a physical line.
  bool mid_line_ = false;
};

// A growable list of readers (grows by 25 slots).
class TextFileReaderList {
 public:
  TextFileReaderList() = default;
  // Room for one more reader; the capacity, 0 when memory runs out.
  int reserve();
  int add(const char* file_name);  // always 0
  int count() const { return static_cast<int>(readers_.size()); }
  TextFileReader* at(int i) { return readers_.at(static_cast<size_t>(i)).get(); }

 private:
  std::vector<std::unique_ptr<TextFileReader>> readers_;
  int capacity_ = 0;
};
