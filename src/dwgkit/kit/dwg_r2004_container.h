// The paged container of the DWG files of 2004, 2010, 2013 and 2018: the
// encrypted file header, the page map and section map (system pages), and
// the data pages (encrypted headers, packed data, checksums). Reading
// yields the file's logical sections by name (AcDb:Header, AcDb:Classes,
// AcDb:Handles, AcDb:AcDbObjects, ...); writing lays named sections out
// into a container that other readers accept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/status.h"

namespace kit::dwg {

// One logical section: its unpacked bytes and how it is stored.
struct DwgNamedSection {
  std::string name;  // "AcDb:Header", ...
  std::string data;
  std::uint32_t pageSize = 0x7400;  // largest unpacked page
  bool compressed = true;
  std::uint32_t encrypted = 0;  // 0 plain; 1 (password) is refused; 2 as some writers mark it
  // Used by the 2007 layout only.
  std::uint64_t hashCode = 0;
  std::uint32_t encoding = 4;  // 1 plain pages, 4 interleaved pages
};

// A file's logical sections, in the order of its section map.
struct DwgContainer {
  std::string version;  // "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"
  // The first 0x80 bytes as read (maintenance release, code page, writing
  // application...). Empty for a new file; the page addresses in it are
  // set by the writer.
  std::string head;
  std::vector<DwgNamedSection> sections;

  const DwgNamedSection* find(std::string_view name) const;
};

// The XOR sequence of the file header and of the fill between pages:
// byte i of the sequence (i below 0x100).
std::uint8_t headerMagic(std::size_t i);

// The first 0x80 bytes of a file written from c: those read (or defaults
// for a new file) with c.version and the given page addresses (0 when the
// section is absent).
std::string fileHead(const DwgContainer& c, std::uint32_t preview, std::uint32_t summaryInfo, std::uint32_t vbaProject,
                     std::uint32_t appInfo);

// Reads a 2004-family file (AC1018, AC1024, AC1027, AC1032) into its
// sections. Every length, address and page number from the file is checked
// before use; a checksum that does not match fails the read.
Status readR2004Container(std::string_view file, DwgContainer& out);

// Writes the sections as a 2004-family file of c.version.
Status writeR2004Container(const DwgContainer& c, std::string& out);

}  // namespace kit::dwg
