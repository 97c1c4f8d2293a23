// Messages of the kit adapter: built from catalogue texts (key and built-in
// English default) and values in the catalogue's message stream, then
// flushed with a level and a message number.
//
// In a translation run the kit's messages are numbered messages of the
// program: dwgMsgConnect hands every flushed message, with its number, the
// class and operation of its first key as module, and the drawing entity
// being converted as context, to the program's message layer, which counts
// it and writes it to the console and the protocol file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/qim_msg.h"

enum DwgMsgLevel : int { kMsgNote = 0, kMsgWarning = 1, kMsgError = 2, kMsgProgram = 3, kMsgFatal = 4, kMsgMore = 5 };

// The numbers of the kit's messages, one per kind of finding.
enum DwgMsgNumber : int {
  kNumNotConverted = 1135,    // reading: entities of a kind or class not converted (count per kind)
  kNumEntitySkipped = 1136,   // reading: one entity not converted (its data cannot be used)
  kNumBlockLoop = 1137,       // reading: a block references itself
  kNumConvertedInPart = 1138, // reading: dimensions or hatches converted in part
  kNumNotRead = 1139,         // reading: the drawing cannot be read or converted
  kNumNotWritten = 1140,      // writing: an element not written
  kNumCut = 1141,             // writing: a text or name cut to the length allowed
  kNumSave = 1142,            // writing: the file saved, converted for its release, or not written
  kNumLayer = 1143,           // layers: a definition repeated, a layer name missing
  kNumParaFile = 1144,        // the DWG parameter file: a line not taken as written
  kNumCatalogue = 1145,       // the kit's message catalogue and its commands
  kNumKitStart = 1146,        // the kit cannot start
};

// Appends the catalogue text of the key (else the default) to the message
// being built; further values follow with <<. The first key of a message
// names its module.
std::ostream& dwgMsg(const char* key, const char* defaultText);
// Ends the message being built and reports it with its level and number.
void dwgMsgFlush(DwgMsgLevel level, DwgMsgNumber number);
// Ends the message being built as a continuation of the previous one.
void dwgMsgMore();

// The drawing entity the reader converts: its handle and DXF kind name
// ("LINE"); messages flushed meanwhile name it in their context line. A
// scope sets it and restores the previous one (nested block contents).
class DwgMsgEntity {
 public:
  DwgMsgEntity(std::uint64_t handle, std::string_view kind);
  ~DwgMsgEntity();
  DwgMsgEntity(const DwgMsgEntity&) = delete;
  DwgMsgEntity& operator=(const DwgMsgEntity&) = delete;

 private:
  std::uint64_t previousHandle_;
  std::string_view previousKind_;
};

// The context line of a drawing entity, in the catalogue's language:
// "Drawing entity LINE, handle 1F3" (without a handle when it is 0).
std::string dwgMsgEntityText(std::uint64_t handle, std::string_view kind);

// Routes the kit's messages to the program's message layer (numbered, to
// console and protocol file) instead of the catalogue's default sink on the
// standard error stream, and lets the message layer name the drawing entity
// of a row in the context lines of kit runs.
void dwgMsgConnect();
