// The kit's entry points: start-up and shut-down, the file codecs (DXF
// built in; a DWG codec registers beside it), reading a drawing of either
// type told apart by its contents, creating a new drawing and writing one
// with a file type and a release. Every failure comes back as a Status.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/audit.h"
#include "kit/database.h"
#include "kit/release.h"
#include "kit/status.h"

namespace kit {

// A reader and writer of one file format.
class Codec {
 public:
  virtual ~Codec() = default;
  virtual std::string_view name() const = 0;
  // Whether the first bytes of a file are this format's.
  virtual bool recognises(std::string_view head) const = 0;
  virtual bool writes(FileType type) const = 0;
  virtual Status read(std::string_view data, Database& db) = 0;
  virtual Status write(const Database& db, FileType type, Release release, std::string& out) = 0;
};

// Start-up registers the built-in codecs; further modules are named ones
// that a caller may register and load. Starting twice is harmless.
Status startUp();
void shutDown();
bool isStarted();
void registerCodec(std::unique_ptr<Codec> codec);
void registerModule(std::string_view name);
// True when a module of that name was registered.
bool loadModule(std::string_view name);

// Reads a DWG or DXF file; on success db holds the drawing (without the
// parts scope leaves out).
Status readFile(const std::string& path, std::unique_ptr<Database>& db, const ReadScope& scope = {});
// Reads a drawing from memory.
Status readData(std::string_view data, std::unique_ptr<Database>& db, const ReadScope& scope = {});
// A new drawing with the standard contents and metric (or imperial) defaults.
std::unique_ptr<Database> createDatabase(bool metric = true);
// Writes the drawing; standard contents missing are added first.
Status writeFile(Database& db, const std::string& path, FileType type, Release release);
Status writeData(Database& db, FileType type, Release release, std::string& out);

}  // namespace kit
