/*
 * Reads and writes drawings through a list of codecs held in one process-wide state, which the
 * first read or write starts if the caller has not. A read asks the codecs in list order whether
 * they recognise the first bytes, and the first that does decides the outcome. readFile brings the
 * whole file into memory and hands it to readData; writeFile has writeData build the whole output
 * before it opens the target. Exceptions thrown by a codec are turned into a failed Status.
 */
#include "kit/kit.h"

#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>

#include "kit/dwg_file.h"
#include "kit/dxf_groups.h"
#include "kit/dxf_reader.h"
#include "kit/dxf_writer.h"

namespace kit {
namespace {

class DxfCodec : public Codec {
 public:
  std::string_view name() const override { return "DXF"; }
  bool recognises(std::string_view head) const override {
    // A head shorter than the sentinel simply compares unequal and falls through to the ASCII
    // test.
    if (head.substr(0, kBinarySentinel.size()) == kBinarySentinel) return true;
    // ASCII: the first non-blank characters are a group code.
    for (char c : head) {
      // The last three bytes are the UTF-8 byte order mark. "  0" passes at its digit, while
      // "AC1015" stops at the "A" and is left to the codecs that follow.
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xEF' || c == '\xBB' || c == '\xBF') continue;
      return c >= '0' && c <= '9';
    }
    return false;
  }
  bool writes(FileType type) const override { return type == FileType::Dxf || type == FileType::DxfBinary; }
  Status read(std::string_view data, Database& db) override { return dxf::readDxf(data, db); }
  Status write(const Database& db, FileType type, Release release, std::string& out) override {
    return dxf::writeDxf(db, release, type == FileType::DxfBinary, out);
  }
};

// The order of codecs is the order in which they are asked. The transparent comparison lets
// loadModule look up a string_view without building a string.
struct KitState {
  bool started = false;
  std::vector<std::unique_ptr<Codec>> codecs;
  std::set<std::string, std::less<>> modules;
};

// Built on first use, so codecs may be registered before startUp. Changes to it take no lock;
// callers must not start, stop or register while another thread uses the kit.
KitState& state() {
  static KitState s;
  return s;
}

// Serves only the message of readData when no codec took the data. The six bytes demanded are
// those the message quotes.
bool looksLikeDwg(std::string_view head) {
  return head.size() >= 6 && head.substr(0, 2) == "AC" && (head.substr(2, 2) == "10" || head.substr(2, 2) == "1.");
}

}  // namespace

Status startUp() {
  KitState& s = state();
  if (!s.started) {
    // The built-in codecs go to the front, DXF first and DWG second, ahead of any that a caller
    // registered before start-up.
    s.codecs.insert(s.codecs.begin(), std::make_unique<DxfCodec>());
    s.codecs.insert(s.codecs.begin() + 1, dwg::makeDwgCodec());
    s.started = true;
  }
  return {};
}

// Codecs and modules registered by callers go too and must be registered again after a new start.
void shutDown() {
  KitState& s = state();
  s.codecs.clear();
  s.modules.clear();
  s.started = false;
}

bool isStarted() { return state().started; }

void registerCodec(std::unique_ptr<Codec> codec) {
  // A null codec is ignored, so the loops over the list need no check. Added at the end, a codec
  // sees only data that those before it declined.
  if (codec) state().codecs.push_back(std::move(codec));
}

void registerModule(std::string_view name) { state().modules.insert(std::string(name)); }

bool loadModule(std::string_view name) { return state().modules.count(name) != 0; }

// db is replaced only on success; after a failure the caller still holds what it had.
Status readData(std::string_view data, std::unique_ptr<Database>& db, const ReadScope& scope) {
  try {
    if (!isStarted()) startUp();
    if (data.empty()) return Status::failure("empty file");
    std::string_view head = data.substr(0, 64);
    for (const auto& c : state().codecs) {
      if (!c->recognises(head)) continue;
      auto fresh = std::make_unique<Database>();
      // The scope must be in place before the codec runs, since read gets no other word of what to
      // leave out.
      fresh->readScope = scope;
      Status st = c->read(data, *fresh);
      if (st) db = std::move(fresh);
      return st;
    }
    if (looksLikeDwg(head)) return Status::failure("DWG file (" + std::string(data.substr(0, 6)) + "): no DWG reader available");
    return Status::failure("neither a DWG nor a DXF file");
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first.
    return Status::failure("out of memory while reading");
  } catch (const std::exception& e) {
    return Status::failure(std::string("reading failed: ") + e.what());
  }
}

namespace {

// A file's bytes in one block mapped on its own and marked for huge pages
// (a hint: without them it works the same), read at once: no string grown
// piece by piece, a few page faults instead of one per 4 KB.
class FileBlock {
 public:
  // The size must not be zero, which mmap refuses. A failed mapping does not throw but leaves
  // data() null for the caller to test.
  explicit FileBlock(std::size_t size) : size_(size) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    data_ = static_cast<char*>(p);
#ifdef MADV_HUGEPAGE
    ::madvise(p, size, MADV_HUGEPAGE);
#endif
  }
  ~FileBlock() {
    if (data_) ::munmap(data_, size_);
  }
  // A copy would unmap the same block twice.
  FileBlock(const FileBlock&) = delete;
  FileBlock& operator=(const FileBlock&) = delete;
  char* data() const { return data_; }

 private:
  char* data_ = nullptr;
  std::size_t size_;
};

// The rest of an open file appended to data.
bool appendRest(std::FILE* f, std::string& data) {
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread gives 0 at the end and on an error alike; ferror tells them apart.
  return !std::ferror(f);
}

}  // namespace

Status readFile(const std::string& path, std::unique_ptr<Database>& db, const ReadScope& scope) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Status::failure("cannot open " + path);
  // Stays -1 where the file cannot seek, as with a pipe. Such a file, and one that reports size 0,
  // is read in pieces instead.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    size = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) size = -1;
  }
  std::unique_ptr<FileBlock> block;
  std::string data;  // a file of unknown size, or one that grew while read
  // Only a view into block or data, so both must live until readData returns.
  std::string_view bytes;
  bool ok = true;
  try {
    if (size > 0) {
      block = std::make_unique<FileBlock>(static_cast<std::size_t>(size));
      if (!block->data()) throw std::bad_alloc();
      const std::size_t n = std::fread(block->data(), 1, static_cast<std::size_t>(size), f);
      ok = !std::ferror(f);
      // Covers the bytes really read, which are fewer than size if the file shrank meanwhile.
      bytes = std::string_view(block->data(), n);
      if (ok && n == static_cast<std::size_t>(size)) {
        // One byte more shows whether the file grew after it was measured. That byte is already
        // consumed, so it is appended before the rest.
        if (const int more = std::fgetc(f); more != EOF) {
          data.assign(bytes);
          data.push_back(static_cast<char>(more));
          // Released only after assign has copied the bytes out, because the view still points
          // into the block until it is set to data below.
          block.reset();
          ok = appendRest(f, data);
          bytes = data;
        }
        ok = ok && !std::ferror(f);
      }
    } else {
      ok = appendRest(f, data);
      bytes = data;
    }
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return Status::failure("out of memory while reading " + path);
  }
  std::fclose(f);
  if (!ok) return Status::failure("cannot read " + path);
  Status st = readData(bytes, db, scope);
  if (!st) st.message = path + ": " + st.message;
  return st;
}

std::unique_ptr<Database> createDatabase(bool metric) { return Database::createDefault(metric); }

Status writeData(Database& db, FileType type, Release release, std::string& out) {
  try {
    if (!isStarted()) startUp();
    // Tested before the standard contents are added, so an unknown release leaves the drawing
    // unchanged.
    if (acadVersion(release).empty()) return Status::failure("unknown release");
    db.ensureStandardContents();
    for (const auto& c : state().codecs)
      if (c->writes(type)) return c->write(db, type, release, out);
    return Status::failure(type == FileType::Dwg ? "no DWG writer available" : "no writer for this file type");
  } catch (const std::bad_alloc&) {
    return Status::failure("out of memory while writing");
  } catch (const std::exception& e) {
    return Status::failure(std::string("writing failed: ") + e.what());
  }
}

Status writeFile(Database& db, const std::string& path, FileType type, Release release) {
  std::string out;
  Status st = writeData(db, type, release, out);
  if (!st) return st;
  // Opening empties an existing file, which is why it waits until the output is complete: a failed
  // conversion leaves the old file alone.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return Status::failure("cannot create " + path);
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so that it runs even after a short write. It also flushes the buffer, so
  // its own failure counts as a failed write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return Status::failure("cannot write " + path);
  return st;
}

}  // namespace kit
