/*
 * Composes a message in one fixed buffer and hands it to a replaceable sink, with its texts taken
 * from a catalogue file or from built-in defaults. Callers write to the stream, then flush with a
 * level; the flush applies the threshold, calls the sink and empties the buffer for the next
 * message. The loaded file stays in memory as one block cut into lines, and lookups return
 * pointers into it, so a load or a reset invalidates texts handed out before. Everything shares
 * one state object, created on first use.
 */
#include "driver/qim_msg.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/qim_string.h"

namespace {

// The message buffer: a fixed array that keeps room for the closing line end
// and NUL; characters beyond that are dropped, the stream stays usable.
class MessageBuffer : public std::streambuf {
 public:
  MessageBuffer() { rewind(); }
  // The put area ends two bytes early: 510 characters of text fit, and the line end and NUL then
  // take indexes 510 and 511.
  void rewind() { setp(text_, text_ + kQimMsgBufferSize - 2); }
  // The buffered text, NUL-terminated in place.
  char* terminate() {
    *pptr() = '\0';
    return text_;
  }
  // Appends the closing line end (always room for it) and the NUL.
  char* finish_line() {
    char* end = pptr();
    end[0] = '\n';
    end[1] = '\0';
    return text_;
  }

 protected:
  // Reports success without storing the character; an end-of-file result would set the stream's
  // bad bit and block later output.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }

 private:
  char text_[kQimMsgBufferSize] = {};
};

struct Catalogue {
  std::unique_ptr<char[]> text;
  // Pointers into text, so both have to be replaced or dropped together.
  std::vector<const char*> lines;
  // Texts whose end needed treatment, kept until the next load.
  std::unordered_set<std::string> treated;
  // Answers of the lookup by key (null where no line has the key), kept
  // until the next load: messages ask for the same few keys again and again.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
  };
  std::unordered_map<std::string, const char*, KeyHash, std::equal_to<>> found;

  void drop() {
    lines.clear();
    text.reset();
    treated.clear();
    found.clear();
  }
};

struct HeaderDef {
  const char* key;
  const char* text;
};
constexpr HeaderDef kHeaders[5] = {
    {"_HeaderMsgNote", "Note: "},           {"_HeaderMsgWarn", "Warning: "},
    {"_HeaderMsgApp", "Error: "},           {"_HeaderMsgProg", "Program Error: "},
    {"_HeaderMsgFatal", "Fatal Error: "},
};

struct MsgState {
  MessageBuffer buffer;
  // Declared after buffer because it is constructed with that buffer's address.
  std::ostream stream{&buffer};
  Catalogue catalogue;
  int threshold = 0;
  int last_level = 0;
  size_t last_header_length = 0;
  qimMsgSinkFn sink = qimMsgDefaultSink;
  bool headers = true;
};

MsgState& state() {
  static MsgState s;
  return s;
}

// The end treatment of a text: a closing carriage return is dropped and
// closing "~" become blanks (never the first character).
const char* treat_end(const char* text) {
  size_t n = std::strlen(text);
  if (n == 0 || (text[n - 1] != '\r' && text[n - 1] != '~')) return text;
  std::string t(text, n);
  if (t.back() == '\r') t.pop_back();
  // Stops before index 0, so "abc~~" becomes "abc" and two blanks, while a lone "~" stays.
  for (size_t i = t.size(); i > 1 && t[i - 1] == '~'; --i) t[i - 1] = ' ';
  // The set's nodes do not move when it grows, so the returned pointer holds until drop. Equal
  // results share one entry.
  return state().catalogue.treated.insert(std::move(t)).first->c_str();
}

const char* scan(const char* key) {
  size_t key_length = std::strlen(key);
  for (const char* line : state().catalogue.lines) {
    if (std::strncmp(line, key, key_length) != 0) continue;
    const char* p = line + key_length;
    while (*p == ' ' || *p == '\t') ++p;
    // The key counts only when nothing but blanks separates it from the dash, so key "ab_1" does
    // not match a line starting "ab_12 -". The text starts right behind the dash, leading blanks
    // included, and the first matching line wins.
    if (*p == '-') return p + 1;
  }
  return nullptr;
}

const char* lookup(const char* key) {
  if (key == nullptr) return nullptr;
  Catalogue& cat = state().catalogue;
  if (cat.lines.empty()) return nullptr;
  const std::string_view k(key);
  if (auto it = cat.found.find(k); it != cat.found.end()) return it->second;
  const char* text = scan(key);
  // A miss is stored as null too, which saves scanning all lines again for a key the file lacks.
  cat.found.emplace(std::string(k), text);
  return text;
}

// Takes the error number as an argument because the output calls made here may change errno. The
// old catalogue goes first, so the warning itself uses the built-in header.
void load_failed(const char* what, const char* path, int error) {
  state().catalogue.drop();
  qimMsgStream() << what << path << ". Using defaults (english) ";
  qimMsgFlush(1);
  qimMsgStream() << "System errno is " << error << ", the message for it is: " << std::strerror(error);
  qimMsgFlush(5);
}

}  // namespace

int qimMsgLoadFile(const char* path) {
  if (path == nullptr) path = "";
  struct stat status {};
  if (::stat(path, &status) != 0) {
    int error = errno;
    load_failed("unable to obtain status of message file ", path, error);
    return error;
  }
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    int error = errno;
    load_failed("can not open ", path, error);
    return error;
  }
  size_t size = static_cast<size_t>(status.st_size > 0 ? status.st_size : 0);
  // Two extra bytes for the line end and NUL added behind the bytes read.
  auto text = std::make_unique<char[]>(size + 2);
  size_t got = std::fread(text.get(), 1, size, file);
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) {
    load_failed("can not open ", path, error);
    return error;
  }
  // Gives the last line an end even if the file has none: "a\nb" yields the lines "a" and "b". An
  // empty file yields one empty line, so lines is never empty after a successful load.
  text[got] = '\n';
  text[got + 1] = '\0';

  Catalogue& cat = state().catalogue;
  cat.drop();
  cat.text = std::move(text);
  char* start = cat.text.get();
  for (size_t i = 0; i <= got; ++i) {
    if (cat.text[i] != '\n') continue;
    cat.text[i] = '\0';
    cat.lines.push_back(start);
    start = cat.text.get() + i + 1;
  }
  return 0;
}

const char* qimMsgText(const char* key, const char* default_text) {
  const char* text = lookup(key);
  if (text == nullptr) text = default_text;
  return text ? treat_end(text) : "";
}

std::ostream& qimMsgStream() { return state().stream; }

void qimMsgFlush(int level) {
  MsgState& s = state();
  int effective = level;
  if (level == 5)
    effective = s.last_level;
  else
    s.last_level = level;
  if (effective >= s.threshold) s.sink(level, s.buffer.finish_line());
  // Runs for suppressed messages as well, or their text would lead the next one. The sink's text
  // lies in this buffer, so a sink that needs it later has to copy it.
  qimMsgRewind();
}

void qimMsgRewind() {
  state().stream.clear();
  state().buffer.rewind();
}

// Leaves last_level alone, so a later continuation still belongs to the last message flushed with
// a level.
void qimMsgFlushRaw() {
  MsgState& s = state();
  s.sink(6, s.buffer.terminate());
  qimMsgRewind();
}

const char* qimMsgBufferText() { return state().buffer.terminate(); }

void qimMsgListAll() {
  MsgState& s = state();
  if (s.catalogue.lines.empty()) {
    s.sink(6, "no internal messages present\n");
    return;
  }
  std::string line;
  for (const char* text : s.catalogue.lines) {
    line.assign(text);
    line += '\n';
    // Goes to the sink directly, so long lines are not cut and a half-composed message stays
    // intact.
    s.sink(6, line.c_str());
  }
}

void qimMsgSetLevel(int level) { state().threshold = level; }

void qimMsgDefaultSink(int level, const char* text) {
  MsgState& s = state();
  if (s.headers && level >= 0) {
    if (level <= 4) {
      const char* header = qimMsgText(kHeaders[level].key, kHeaders[level].text);
      // Kept for level 5 lines, which are indented by as many blanks: 9 after "Warning: ".
      s.last_header_length = std::strlen(header);
      std::fputs(header, stderr);
    } else if (level == 5) {
      for (size_t i = 0; i < s.last_header_length; ++i) std::fputc(' ', stderr);
    }
  }
  std::fputs(text ? text : "", stderr);
  std::fflush(stderr);
}

void qimMsgSetSink(qimMsgSinkFn sink) { state().sink = sink ? sink : qimMsgDefaultSink; }

int qimMsgCommand(int count, const char* const* arguments) {
  if (count < 1 || arguments == nullptr || arguments[0] == nullptr) {
    qimMsgStream() << qimMsgText("qimMsg_01", "mode missing for msg");
    qimMsgFlush(2);
    return 0;
  }
  const std::string mode = arguments[0];
  if (mode == "msgApp") {
    if (count > 1 && arguments[1] != nullptr) qimMsgStream() << arguments[1];
    qimMsgFlush(2);
  } else if (mode == "flush") {
    qimMsgFlushRaw();
  } else if (mode == "reset") {
    qimMsgRewind();
  } else if (mode == "all") {
    qimMsgListAll();
  } else {
    qimMsgStream() << qimMsgText("qimMsg_02", "invalid argument for msg: ") << mode;
    qimMsgFlush(2);
  }
  return 0;
}

int qimmsgcmd(const char* /*keyword*/, int count, const qimString* arguments) {
  const char* texts[2] = {nullptr, nullptr};
  for (int i = 0; i < 2 && i < count && arguments != nullptr; ++i)
    texts[i] = arguments[i].c_str() ? arguments[i].c_str() : "";
  qimMsgCommand(arguments ? count : 0, texts);
  return 1;
}

void qimMsgReset() {
  MsgState& s = state();
  s.catalogue.drop();
  qimMsgRewind();
  s.threshold = 0;
  s.last_level = 0;
  s.last_header_length = 0;
  s.sink = qimMsgDefaultSink;
  s.headers = true;
}
