/*
 * Holds a whole text file in memory and hands it out line by line. Setting a name only checks the
 * file's status; the first read loads the file and normalises its line ends. Both line readers
 * then move the same position through the buffer, so calls to them can be mixed.
 */
#include "driver/text_file_reader.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

TextFileReader::TextFileReader(const char* file_name) { init(file_name); }

TextFileReader::~TextFileReader() = default;

int TextFileReader::init(const char* file_name) {
  data_.reset();
  size_ = length_ = capacity_ = position_ = mark_ = 0;
  open_ = in_comment_ = mid_line_ = false;
  std::memcpy(delimiter_, "/*", 3);
  named_ = file_name != nullptr;
  name_ = named_ ? file_name : "";
  struct stat status {};
  exists_ = named_ && ::stat(file_name, &status) == 0;
  return exists_ ? 0 : -1;
}

int TextFileReader::load() {
  std::unique_ptr<std::FILE, FileCloser> file(named_ ? std::fopen(name_.c_str(), "r") : nullptr);
  if (!file) {
    exists_ = false;
    return -1;
  }
  open_ = true;
  long end = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) end = std::ftell(file.get());
  std::rewind(file.get());
  // The converted buffer needs twice the size plus two bytes in an int.
  if (end < 0 || end > (INT_MAX - 2) / 2) {
    open_ = false;
    return -1;
  }
  int size = static_cast<int>(end);
  capacity_ = size + 1;
  data_ = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
  // In text mode fewer bytes may arrive than the file size, so the length is the count actually
  // read.
  length_ = static_cast<int>(std::fread(data_.get(), 1, static_cast<size_t>(size), file.get()));
  file.reset();
  open_ = false;
  return toCrLf();
}

// Twice the input plus two bytes covers the worst case, a file of line feeds only. "a LF b" gives
// size_ 3 and length_ 6: a, CR, LF, b and two NULs.
int TextFileReader::toCrLf() {
  const char* in = data_.get();
  int n = in ? length_ : 0;
  size_ = n;
  capacity_ = 2 * n;
  auto out = std::make_unique<char[]>(static_cast<size_t>(2 * n + 2));
  int w = 0;
  for (int i = 0; i < n; ++i) {
    if (in[i] == '\n' && i > 0) {
      out[w++] = '\r';
      out[w++] = '\n';
      if (i + 1 < n && in[i + 1] == '\r') ++i;  // LF CR becomes CR LF
    } else {
      out[w++] = in[i];
    }
  }
  out[w++] = '\0';
  out[w++] = '\0';
  data_ = std::move(out);
  length_ = w;
  return 0;
}

int TextFileReader::readLine(char* destination, int size) {
  if (destination == nullptr || size < 2) return -1;
  if (!data_ && load() != 0) return -1;
  // Remembers where this line starts, so that rewindToMark can deliver it again.
  mark_ = position_;
  int stored = 0;
  while (position_ < length_ && stored < size - 1) {
    char c = data_[position_];
    // An empty line returns 0, unlike the end of the data. With size 4, "abcdef" comes as "abc",
    // "def" and then 0 for its line end.
    if (c == '\n') {
      ++position_;
      destination[stored] = '\0';
      return stored;
    }
    ++position_;
    if (c != '\r') destination[stored++] = c;
  }
  destination[stored] = '\0';
  if (stored == 0 && position_ >= length_) return -1;
  return stored;
}

int TextFileReader::readLogicalLine(char* destination, int size) {
  if (destination == nullptr || size < 2) return -1;
  if (!data_ && load() != 0) return -1;
  const char* d = data_.get();
  for (;;) {
    destination[0] = '\0';
    if (position_ >= length_) return 0;
    // "#" and "//" count only at the start of a physical line, not inside a block comment and not
    // in the rest of a line that was cut.
    if (!in_comment_ && !mid_line_ &&
        (d[position_] == '#' || (d[position_] == '/' && position_ + 1 < length_ && d[position_ + 1] == '/'))) {
      while (position_ < length_ && d[position_] != '\n') ++position_;
      if (position_ < length_) ++position_;
      continue;
    }
    mid_line_ = false;
    int stored = 0;
    while (position_ < length_) {
      // Tested before a character is consumed, so the next call continues without a loss.
      if (stored == size - 1) {
        mid_line_ = true;
        break;
      }
      if (position_ + 1 < length_ && d[position_] == delimiter_[0] && d[position_ + 1] == delimiter_[1]) {
        position_ += 2;
        in_comment_ = !in_comment_;
        std::memcpy(delimiter_, in_comment_ ? "*/" : "/*", 3);
        continue;
      }
      char c = d[position_++];
      if (c == '\r') continue;
      if (c == '\n') {
        // A line feed inside a comment does not end the line, so the text before and after a
        // multi-line comment is joined.
        if (in_comment_) continue;
        break;
      }
      if (!in_comment_) destination[stored++] = c;
    }
    destination[stored] = '\0';
    // Lines left empty are passed over by looping, which keeps 0 free to mean the end.
    if (stored > 0) return stored;
  }
}

// A position past the end is accepted; the readers then report the end. The old position becomes
// the mark, so rewindToMark undoes the jump.
int TextFileReader::seek(int position) {
  mark_ = position_;
  if (position < 0) position = 0;
  position_ = position;
  return 0;
}

// Capacity grows 25, 50, 75, and only when the list is full.
int TextFileReaderList::reserve() {
  try {
    if (capacity_ == 0) {
      readers_.reserve(25);
      capacity_ = 25;
    } else if (count() >= capacity_) {
      readers_.reserve(static_cast<size_t>(capacity_) + 25);
      capacity_ += 25;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return capacity_;
}

// The result is 0 even when memory runs out and nothing was added; only count() shows whether the
// list grew.
int TextFileReaderList::add(const char* file_name) {
  if (reserve() == 0) return 0;
  try {
    readers_.push_back(std::make_unique<TextFileReader>(file_name));
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
