// The logical sections of a DWG drawing and the decoder and encoder of
// their contents, apart from the container that holds them.
//
// An R13 to 2000 file holds its sections at the places its section locators
// name; a 2004 and later file holds them in compressed pages. Either way the
// drawing is read from four logical sections, handed over as byte views:
//
//   header   "AcDb:Header": the 16-byte start sentinel, an RL byte size, the
//            header variables as bits, an RS CRC (seed 0xC0C1) over size and
//            data, the end sentinel. 2004 and later: the same framing.
//   classes  "AcDb:Classes": start sentinel, RL size, the class records as
//            bits, RS CRC, end sentinel. Object types of 500 and above name
//            the class (type - 500) of this list.
//   handles  "AcDb:Handles", the object map: pages of an RS size (big-endian,
//            counting itself, at most 2032), pairs of an MC handle increase
//            and a signed MC offset increase, and an RS CRC (big-endian);
//            a page of size 2 ends the map.
//   objects  "AcDb:AcDbObjects": the objects, each an MS size, its bits and
//            an RS CRC; the offsets of the object map count from the first
//            byte of this view (R13-2000: the whole file; 2004 and later: the
//            section's own data).
//
// decodeSections() reads the objects the map names: table records, blocks
// with their entities, dictionaries and layouts, into a database. Objects
// of a type the kit does not know are skipped by their size and counted in
// the notes. encodeSections() gives the same four sections for a release
// (objects written with their offsets from the start of the objects view;
// encodeObjectMap() adds the base at which the container places them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/database.h"
#include "kit/dwg_second_header.h"
#include "kit/object.h"
#include "kit/release.h"
#include "kit/status.h"

namespace kit::dwg {

// Start and end sentinels of the header, classes and second header.
extern const unsigned char kHeaderStart[16];
extern const unsigned char kHeaderEnd[16];
extern const unsigned char kClassesStart[16];
extern const unsigned char kClassesEnd[16];
extern const unsigned char kFileHeaderEnd[16];

struct DwgSections {
  Release release = Release::Unknown;
  int codepage = 30;  // ANSI_1252
  int measurement = -1;  // from the template section when the file has one
  int maintenance = 0;  // 2010 and 2013 above 3 (and 2018): sizes carry a high long
  std::string_view header;
  std::string_view classes;
  std::string_view handles;
  std::string_view objects;
  // R13 to 2000: the second file header when the file has a sound one; its
  // handles are checked against the header variables.
  const SecondHeader* second = nullptr;
};

// Reads the drawing of the sections into an empty database.
Status decodeSections(const DwgSections& sections, Database& db);

struct ObjectLocation {
  Handle handle = 0;
  std::uint32_t offset = 0;  // from the start of the objects view
};

struct EncodedSections {
  std::string header;
  std::string classes;
  std::string objects;
  std::vector<ObjectLocation> map;  // in increasing handle order
  std::vector<SecondHeaderHandle> keyHandles;  // R13 to 2000: for the second file header
  // Header values that the auxiliary header of paged releases repeats.
  std::uint64_t handseed = 0;
  std::int32_t tdcreate[2] = {0, 0};
  std::int32_t tdupdate[2] = {0, 0};
};

// Encodes the drawing for a release of R13 and later.
Status encodeSections(const Database& db, Release release, EncodedSections& out);
// The object map with every offset raised by base.
std::string encodeObjectMap(const std::vector<ObjectLocation>& map, std::uint32_t base);

}  // namespace kit::dwg
