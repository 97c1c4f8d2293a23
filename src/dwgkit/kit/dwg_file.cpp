#include "kit/dwg_file.h"

#include <cstring>
#include <vector>

#include "kit/dwg_bits.h"
#include "kit/dwg_paged_extras.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"
#include "kit/dwg_second_header.h"
#include "kit/dwg_sections.h"

namespace kit::dwg {
namespace {

std::uint32_t le32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

Release releaseOf(std::string_view head) {
  if (head.size() < 6) return Release::Unknown;
  return releaseFromAcadVersion(head.substr(0, 6));
}

bool isR13To2000(Release r) { return r == Release::R13 || r == Release::R14 || r == Release::R2000; }
bool isPaged(Release r) {
  return r == Release::R2004 || r == Release::R2007 || r == Release::R2010 || r == Release::R2013 || r == Release::R2018;
}
bool isReadable(Release r) { return isR13To2000(r) || isPaged(r); }

// Finds the second header after the object map and checks it against the
// file header's locators; what disagrees goes to the notes, never fails
// the file. Its handles are checked against the header variables later.
// Gives where it lies, npos when there is no sound one.
std::size_t readSecondHeader(std::string_view data, Release release, const std::vector<SecondHeaderSection>& locators,
                             std::size_t mapEnd, SecondHeader& second, std::vector<std::string>& notes) {
  const std::string_view start(reinterpret_cast<const char*>(kSecondHeaderStart), 16);
  const std::size_t at = mapEnd <= data.size() ? data.find(start, mapEnd) : std::string_view::npos;
  if (at == std::string_view::npos) {
    notes.push_back("second file header missing");
    return at;
  }
  if (std::string problem = decodeSecondHeader(data, at, release, second); !problem.empty()) {
    notes.push_back("second file header: " + problem);
    return std::string_view::npos;
  }
  std::vector<std::string> found;
  if (second.address != at) found.push_back("address");
  if (second.version.compare(0, 6, data.substr(0, 6)) != 0) found.push_back("release");
  for (const SecondHeaderSection& s : second.sections) {
    if (s.number > 2 && s.address == 0 && s.size == 0) continue;  // written before that section
    bool same = false;
    for (const SecondHeaderSection& l : locators) same = same || l == s;
    if (!same) found.push_back("section " + std::to_string(s.number));
  }
  if (found.empty()) return at;
  std::string list;
  for (const std::string& f : found) list += (list.empty() ? "" : ", ") + f;
  notes.push_back("second file header disagrees with the file header: " + list);
  return at;
}

bool within(std::string_view data, const SecondHeaderSection& s) {
  return s.address <= data.size() && s.size <= data.size() - s.address;
}

// A file header whose CRC fails gives way to a sound second header (its
// CRC holds, it lies where it says) for the locators of sections 0 to 2.
void mendLocators(std::string_view data, const SecondHeader& second, std::size_t at,
                  std::vector<SecondHeaderSection>& locators, std::vector<std::string>& notes) {
  if (second.address != at) return;
  bool mended = false;
  for (const SecondHeaderSection& s : second.sections) {
    if (s.number > 2 || !within(data, s)) continue;
    for (SecondHeaderSection& l : locators)
      if (l.number == s.number && !(l == s)) {
        l = s;
        mended = true;
      }
  }
  if (mended) notes.push_back("sections located by the second file header");
}

// A 2004 and later file: the paged container gives the four logical sections.
Status readPaged(std::string_view data, Release release, Database& db) {
  DwgContainer c;
  Status st = release == Release::R2007 ? readR2007Container(data, c) : readR2004Container(data, c);
  if (!st) return st;
  DwgSections s;
  s.release = release;
  if (data.size() > 0x14) {
    s.maintenance = static_cast<unsigned char>(data[0x0B]);
    s.codepage = static_cast<unsigned char>(data[0x13]) | (static_cast<unsigned char>(data[0x14]) << 8);
  }
  static const char* const kNeeded[] = {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects"};
  std::string_view* const slots[] = {&s.header, &s.classes, &s.handles, &s.objects};
  for (int i = 0; i < 4; ++i) {
    const DwgNamedSection* n = c.find(kNeeded[i]);
    if (!n) return Status::failure(std::string("DWG file: section ") + kNeeded[i] + " missing");
    *slots[i] = n->data;
  }
  if (const DwgNamedSection* t = c.find("AcDb:Template"); t && t->data.size() >= 4) {
    std::size_t n = static_cast<unsigned char>(t->data[0]) | (static_cast<unsigned char>(t->data[1]) << 8);
    if (2 + n + 2 <= t->data.size())
      s.measurement = static_cast<unsigned char>(t->data[2 + n]) | (static_cast<unsigned char>(t->data[3 + n]) << 8);
  }
  Status out = decodeSections(s, db);
  if (out) {
    out.notes.insert(out.notes.begin(), st.notes.begin(), st.notes.end());
    db.release = s.release;
  }
  return out;
}

class DwgCodec : public Codec {
 public:
  std::string_view name() const override { return "DWG"; }
  bool recognises(std::string_view head) const override { return isReadable(releaseOf(head)); }
  bool writes(FileType type) const override { return type == FileType::Dwg; }
  Status read(std::string_view data, Database& db) override { return readDwg(data, db); }
  Status write(const Database& db, FileType, Release release, std::string& out) override {
    return writeDwg(db, release, out);
  }
};

}  // namespace

Status readDwg(std::string_view data, Database& db) {
  DwgSections s;
  s.release = releaseOf(data);
  if (isPaged(s.release)) return readPaged(data, s.release, db);
  if (!isR13To2000(s.release)) return Status::failure("DWG file: release not supported");
  if (data.size() < 0x19 + 2 + 16) return Status::failure("DWG file: file header truncated");
  s.codepage = static_cast<unsigned char>(data[0x13]) | (static_cast<unsigned char>(data[0x14]) << 8);
  std::uint32_t records = le32(data, 0x15);
  if (records < 3 || records > 16 || 0x19 + records * 9 + 2 > data.size())
    return Status::failure("DWG file: " + std::to_string(records) + " section locators");
  std::uint16_t crc = crc16(0, data.data(), 0x19 + records * 9);
  static const std::uint16_t kXor[] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461};
  std::uint16_t stored = static_cast<unsigned char>(data[0x19 + records * 9]) |
                         (static_cast<unsigned char>(data[0x1A + records * 9]) << 8);
  Status notes;
  const bool headerSound = records > 6 || (crc ^ kXor[records]) == stored;
  if (!headerSound) notes.notes.push_back("file header CRC does not match");
  std::vector<SecondHeaderSection> locators;
  std::size_t mapEnd = 0;
  for (std::uint32_t i = 0; i < records; ++i) {
    std::size_t at = 0x19 + i * 9;
    locators.push_back({static_cast<unsigned char>(data[at]), le32(data, at + 1), le32(data, at + 5)});
    if (locators.back().number == 2 && within(data, locators.back())) mapEnd = locators.back().address + locators.back().size;
  }
  SecondHeader second;
  // Behind a damaged file header the object map's end is not known either.
  const std::size_t secondAt = readSecondHeader(data, s.release, locators, headerSound ? mapEnd : 0, second, notes.notes);
  if (secondAt != std::string_view::npos) {
    s.second = &second;
    if (!headerSound) mendLocators(data, second, secondAt, locators, notes.notes);
  }
  for (const SecondHeaderSection& l : locators) {
    if (!within(data, l)) {
      if (l.number <= 2) return Status::failure("DWG file: section " + std::to_string(l.number) + " lies beyond the end of the file");
      continue;
    }
    std::string_view section = data.substr(l.address, l.size);
    switch (l.number) {
      case 0: s.header = section; break;
      case 1: s.classes = section; break;
      case 2: s.handles = section; break;
      case 4:
        if (section.size() >= 4) {
          std::size_t n = static_cast<unsigned char>(section[0]) | (static_cast<unsigned char>(section[1]) << 8);
          if (2 + n + 2 <= section.size())
            s.measurement = static_cast<unsigned char>(section[2 + n]) | (static_cast<unsigned char>(section[3 + n]) << 8);
        }
        break;
      default: break;
    }
  }
  s.objects = data;
  Status st = decodeSections(s, db);
  if (st) st.notes.insert(st.notes.begin(), notes.notes.begin(), notes.notes.end());
  if (st) db.release = s.release;
  return st;
}

namespace {

void putRL(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

namespace {

bool isWrittenPaged(Release r) {
  return r == Release::R2004 || r == Release::R2007 || r == Release::R2010 || r == Release::R2013;
}

// A 2004 to 2013 file: the logical sections in the paged container.
Status writePaged(const Database& db, Release release, std::string& out) {
  EncodedSections sec;
  Status st = encodeSections(db, release, sec);
  if (!st) return st;
  DwgContainer c;
  c.version = std::string(acadVersion(release));
  if (release == Release::R2010 || release == Release::R2013) {
    c.head = fileHead(c, 0, 0, 0, 0);
    // The maintenance releases of the files seen, of the file (0x0B) and of
    // the writing program (0x12): above 3, the sizes carry a high long.
    // Readers go by one or the other, so both are set; some look for the
    // class names of 2010 files as if the high long were always there.
    c.head[0x0B] = static_cast<char>(release == Release::R2010 ? 0xE2 : 0x7D);
    c.head[0x12] = static_cast<char>(0xFF);
  }
  auto add = [&c](const char* name, std::string data) {
    DwgNamedSection s;
    s.name = name;
    s.data = std::move(data);
    c.sections.push_back(std::move(s));
  };
  // The objects section begins with an RL of 0x0DCA; the map counts from
  // the section's start.
  std::string objects("\xCA\x0D\0\0", 4);
  objects += sec.objects;
  const int measurement = db.header().getInt("$MEASUREMENT", 1);
  add("AcDb:Header", std::move(sec.header));
  add("AcDb:Classes", std::move(sec.classes));
  add("AcDb:Handles", encodeObjectMap(sec.map, 4));
  add("AcDb:Template", std::string{0, 0, static_cast<char>(measurement & 0xFF), 0});
  add("AcDb:AcDbObjects", std::move(objects));
  // Readers look for the auxiliary header and the application description
  // as well, though they hold no drawing data.
  AuxHeaderValues aux;
  aux.version = c.version;
  aux.maintenance = c.head.empty() ? 0 : static_cast<unsigned char>(c.head[0x0B]);
  aux.handseed = sec.handseed;
  for (int i = 0; i < 2; ++i) {
    aux.tdcreate[i] = sec.tdcreate[i];
    aux.tdupdate[i] = sec.tdupdate[i];
  }
  add("AcDb:AuxHeader", auxHeaderSection(aux));
  add("AcDb:AppInfo", appInfoSection());
  c.sections.back().compressed = false;
  c.sections.back().pageSize = 0x300;
  Status written = release == Release::R2007 ? writeR2007Container(c, out) : writeR2004Container(c, out);
  if (!written) return written;
  return st;
}

}  // namespace

Status writeDwg(const Database& db, Release release, std::string& out) {
  if (isWrittenPaged(release)) {
    std::string file;
    Status st = writePaged(db, release, file);
    if (st) out += file;
    return st;
  }
  if (!isR13To2000(release))
    return Status::failure("DWG release " + std::string(releaseName(release)) + " not supported");
  EncodedSections sec;
  Status st = encodeSections(db, release, sec);
  if (!st) return st;
  // File header: version, zeros, image seeker, code page, five section
  // locators, CRC and sentinel. (No locator names the second header.)
  const int kRecords = 5;
  const std::size_t headerEnd = 0x19 + kRecords * 9 + 2 + 16;
  std::string f(headerEnd, '\0');
  std::memcpy(f.data(), acadVersion(release).data(), 6);
  f[0x0C] = 1;
  f[0x13] = 30;  // ANSI_1252
  putRL(f, 0x15, kRecords);
  const std::uint32_t headerAt = static_cast<std::uint32_t>(f.size());
  f += sec.header;
  const std::uint32_t classesAt = static_cast<std::uint32_t>(f.size());
  f += sec.classes;
  f.append(0x200, '\0');  // the padding of R13C3 and later files
  const std::uint32_t objectsAt = static_cast<std::uint32_t>(f.size());
  f += sec.objects;
  const std::uint32_t mapAt = static_cast<std::uint32_t>(f.size());
  f += encodeObjectMap(sec.map, objectsAt);
  const std::uint32_t mapSize = static_cast<std::uint32_t>(f.size()) - mapAt;
  // The section of unknown meaning that readers expect: 53 bytes.
  static const unsigned char kUnknown[45] = {0xA7, 0x62, 0x25, 0x00, 0xF6, 0xAF, 0x25, 0x02, 0x3B, 0x04, 0x00, 0x00,
                                             0x04, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  const std::uint32_t unknownAt = static_cast<std::uint32_t>(f.size());
  std::string unknown(8, '\0');
  putRL(unknown, 4, static_cast<std::uint32_t>(sec.map.size() + 3));
  unknown.append(reinterpret_cast<const char*>(kUnknown), sizeof kUnknown);
  putRL(unknown, 16, objectsAt);
  f += unknown;
  // The second header, as the originating program writes it: the template
  // section after it is not yet known there (0, 0).
  SecondHeader second;
  second.address = static_cast<std::uint32_t>(f.size());
  second.version = f.substr(0, 12);
  second.sections = {{0, headerAt, static_cast<std::uint32_t>(sec.header.size())},
                     {1, classesAt, static_cast<std::uint32_t>(sec.classes.size())},
                     {2, mapAt, mapSize},
                     {3, unknownAt, 53},
                     {4, 0, 0}};
  second.handles = std::move(sec.keyHandles);
  f += encodeSecondHeader(std::move(second), release);
  // The template section: no description, then MEASUREMENT.
  const std::uint32_t templateAt = static_cast<std::uint32_t>(f.size());
  const int measurement = db.header().getInt("$MEASUREMENT", 1);
  f += std::string{0, 0, static_cast<char>(measurement & 0xFF), 0};
  const std::uint32_t locators[kRecords][2] = {{headerAt, static_cast<std::uint32_t>(sec.header.size())},
                                               {classesAt, static_cast<std::uint32_t>(sec.classes.size())},
                                               {mapAt, mapSize},
                                               {unknownAt, 53},
                                               {templateAt, 4}};
  for (int i = 0; i < kRecords; ++i) {
    f[0x19 + i * 9] = static_cast<char>(i);
    putRL(f, 0x1A + i * 9, locators[i][0]);
    putRL(f, 0x1E + i * 9, locators[i][1]);
  }
  std::uint16_t crc = crc16(0, f.data(), 0x19 + kRecords * 9) ^ 0x3CC4;
  f[0x19 + kRecords * 9] = static_cast<char>(crc & 0xFF);
  f[0x1A + kRecords * 9] = static_cast<char>(crc >> 8);
  std::memcpy(f.data() + 0x19 + kRecords * 9 + 2, kFileHeaderEnd, 16);
  out += f;
  return st;
}

std::unique_ptr<Codec> makeDwgCodec() { return std::make_unique<DwgCodec>(); }

}  // namespace kit::dwg
