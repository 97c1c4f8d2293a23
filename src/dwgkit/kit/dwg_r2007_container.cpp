#include "kit/dwg_r2007_container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "kit/dwg_r2004_bytes.h"
#include "kit/dwg_r2004_checksum.h"
#include "kit/dwg_r2007_compression.h"
#include "kit/dwg_r2007_reed_solomon.h"

namespace kit::dwg {

namespace {

constexpr std::size_t kPagesStart = 0x480;  // map offsets count from here
constexpr std::size_t kHeaderDataSize = 0x110;
constexpr std::uint64_t kMaxSectionSize = std::uint64_t{1} << 30;
constexpr std::uint64_t kMaxPage = 0x100000;

struct PageEntry {
  std::uint64_t address = 0;
  std::uint64_t size = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view file) : f_(file) {}

  Status run(DwgContainer& out) {
    if (f_.size() < kPagesStart) return fail("file shorter than its header");
    out.version = std::string(f_.substr(0, 6));
    if (out.version != "AC1021") return fail("not a 2007 DWG file (" + out.version + ")");
    out.head = std::string(f_.substr(0, 0x80));
    if (Status st = readFileHeader(); !st) return st;
    if (Status st = readPageMap(); !st) return st;
    if (Status st = readSectionMap(out); !st) return st;
    if (corrected_ != 0)
      out_notes_.push_back("DWG container: " + std::to_string(corrected_) + " damaged bytes mended by the error correction");
    return {};
  }

  std::vector<std::string> out_notes_;

 private:
  static Status fail(const std::string& what) { return Status::failure("DWG container: " + what); }

  Status rsDecode(const ReedSolomon& code, std::string_view coded, std::size_t n, bool interleaved,
                  std::string& data, const std::string& what) {
    std::size_t mended = 0;
    if (!code.decode(coded, n, interleaved, data, &mended))
      return fail(what + " damaged beyond its error correction");
    corrected_ += mended;
    return {};
  }

  // The header at 0x80: three interleaved system-code blocks holding
  // check values, then the (possibly packed) header data.
  Status readFileHeader() {
    std::string pre;
    if (Status st = rsDecode(ReedSolomon::systemPages(), f_.substr(0x80, 3 * 255), 3 * 239, true, pre, "file header");
        !st)
      return st;
    auto packed = static_cast<std::int32_t>(le32(pre.data() + 24));
    const std::size_t room = pre.size() - 32;
    if (packed > 0) {
      if (static_cast<std::size_t>(packed) > room) return fail("file header size out of range");
      if (std::string e = r2007Decompress(std::string_view(pre).substr(32, packed), kHeaderDataSize, hd_);
          !e.empty())
        return fail("file header: " + e);
    } else {
      std::size_t n = packed == INT32_MIN ? room + 1 : static_cast<std::size_t>(-static_cast<std::int64_t>(packed));
      if (n < kHeaderDataSize || n > room) return fail("file header size out of range");
      hd_.assign(pre, 32, kHeaderDataSize);
    }
    return {};
  }

  std::uint64_t field(std::size_t at) const { return le64(hd_.data() + at); }

  // A system page: its data (packed size rounded to 8) repeated `factor`
  // times, coded in interleaved system-code blocks.
  Status readSystemPage(std::uint64_t address, std::uint64_t packed, std::uint64_t unpacked, std::uint64_t factor,
                        std::string& data, const std::string& what) {
    if (packed == 0 || packed > kMaxPage || unpacked > kMaxPage || factor == 0 || factor > 64)
      return fail(what + " sizes out of range");
    const std::uint64_t pre = ((packed + 7) & ~std::uint64_t{7}) * factor;
    const ReedSolomon& code = ReedSolomon::systemPages();
    const std::uint64_t coded = code.codedSize(pre, true);
    if (address > f_.size() || coded > f_.size() - address) return fail(what + " beyond the end of the file");
    std::string decoded;
    if (Status st = rsDecode(code, f_.substr(address, coded), pre, true, decoded, what); !st) return st;
    std::string_view src = std::string_view(decoded).substr(0, packed);
    if (packed < unpacked) {
      if (std::string e = r2007Decompress(src, unpacked, data); !e.empty()) return fail(what + ": " + e);
    } else {
      data.assign(src.substr(0, unpacked));
    }
    return {};
  }

  Status readPageMap() {
    std::string map;
    const std::uint64_t offset = field(0x38);
    if (offset > f_.size()) return fail("page map beyond the end of the file");
    if (Status st = readSystemPage(kPagesStart + offset, field(0x50), field(0x58), field(0x18), map, "page map"); !st)
      return st;
    std::uint64_t at = kPagesStart;
    for (std::size_t pos = 0; map.size() - pos >= 16; pos += 16) {
      std::uint64_t size = le64(map.data() + pos);
      auto id = static_cast<std::int64_t>(le64(map.data() + pos + 8));
      if (size > f_.size()) return fail("page map sizes out of range");
      std::uint64_t key = id < 0 ? 0 - static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id);
      if (id > 0 && !pages_.emplace(key, PageEntry{at, size}).second) return fail("page map names a page twice");
      at += size;
    }
    return {};
  }

  const PageEntry* page(std::uint64_t id) const {
    auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : &it->second;
  }

  Status readSectionMap(DwgContainer& out) {
    const PageEntry* p = page(field(0xC0));
    if (!p) return fail("section map page missing from the page map");
    std::string map;
    if (Status st = readSystemPage(p->address, field(0xB0), field(0xC8), field(0xD8), map, "section map"); !st)
      return st;
    std::size_t pos = 0;
    while (map.size() - pos >= 64) {
      const char* d = map.data() + pos;
      DwgNamedSection s;
      const std::uint64_t size = le64(d), maxSize = le64(d + 8), encryption = le64(d + 16);
      s.hashCode = le64(d + 24);
      const std::uint64_t nameLength = le64(d + 32), encoding = le64(d + 48), pageCount = le64(d + 56);
      pos += 64;
      // The name in UTF-16, nameLength bytes with its terminating zero.
      if (nameLength > 256 || nameLength > map.size() - pos) return fail("section map ends inside a section name");
      for (std::size_t i = 0; i + 1 < nameLength; i += 2) {
        unsigned ch = static_cast<unsigned char>(map[pos + i]) | (static_cast<unsigned char>(map[pos + i + 1]) << 8);
        if (ch == 0) break;
        s.name.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
      }
      pos += nameLength;
      if (maxSize == 0 || maxSize > kMaxPage) return fail("section " + s.name + " page size out of range");
      if (encoding != 1 && encoding != 4) return fail("section " + s.name + " has an unknown page coding");
      if (pageCount > (map.size() - pos) / 56) return fail("section map ends inside a page list");
      if (size > kMaxSectionSize || size > (pageCount + 1) * maxSize || size > std::uint64_t{f_.size()} * 1024)
        return fail("section " + s.name + " size out of range");
      if (encryption == 1 && pageCount != 0) return fail("section " + s.name + " is encrypted (password-protected drawing)");
      s.pageSize = static_cast<std::uint32_t>(maxSize);
      s.encrypted = static_cast<std::uint32_t>(encryption);
      s.encoding = static_cast<std::uint32_t>(encoding);
      s.compressed = false;
      s.data.assign(static_cast<std::size_t>(size), '\0');
      for (std::uint64_t k = 0; k < pageCount; ++k, pos += 56) {
        const char* e = map.data() + pos;
        if (Status st = readDataPage(s, le64(e), le64(e + 16), le64(e + 24), le64(e + 32), le64(e + 40)); !st)
          return st;
      }
      if (s.name.empty() && s.data.empty()) continue;
      out.sections.push_back(std::move(s));
    }
    return {};
  }

  Status readDataPage(DwgNamedSection& s, std::uint64_t offset, std::uint64_t id, std::uint64_t unpacked,
                      std::uint64_t packed, std::uint64_t checksum) {
    const std::string where = "section " + s.name + " page " + std::to_string(id);
    const PageEntry* p = page(id);
    if (!p) return fail(where + " missing from the page map");
    // Unpacked pages may exceed the section's nominal page size.
    if (unpacked > kMaxPage || offset > s.data.size() || unpacked > s.data.size() - offset || packed == 0 ||
        packed > kMaxPage)
      return fail(where + " lies outside its section");
    const std::uint64_t pre = (packed + 7) & ~std::uint64_t{7};
    const ReedSolomon& code = ReedSolomon::dataPages();
    const bool interleaved = s.encoding == 4;
    const std::uint64_t coded = code.codedSize(pre, interleaved);
    if (coded > p->size || p->address > f_.size() || coded > f_.size() - p->address)
      return fail(where + " beyond the end of its page");
    std::string decoded;
    if (Status st = rsDecode(code, f_.substr(p->address, coded), pre, interleaved, decoded, where); !st) return st;
    std::string_view src = std::string_view(decoded).substr(0, packed);
    if (packed < unpacked) {
      std::string out;
      if (std::string e = r2007Decompress(src, unpacked, out); !e.empty()) return fail(where + ": " + e);
      std::memcpy(s.data.data() + offset, out.data(), out.size());
      s.compressed = true;
    } else {
      std::memcpy(s.data.data() + offset, src.data(), unpacked);
    }
    // The checksum covers what Reed-Solomon leaves unchecked (the fill of
    // a plain page's last block is not stored).
    if (r2007PageChecksum(0, reinterpret_cast<const std::uint8_t*>(s.data.data()) + offset, unpacked) != checksum)
      return fail(where + " checksum does not match");
    return {};
  }

  std::string_view f_;
  std::string hd_;
  std::map<std::uint64_t, PageEntry> pages_;
  std::size_t corrected_ = 0;
};

// How the 2007 layout stores the sections it knows.
struct SectionKind {
  std::string_view name;
  std::uint32_t hashCode;
  std::uint32_t pageSize;
  std::uint32_t encoding;
};
constexpr SectionKind kKinds[] = {
    {"AcDb:Security", 0x4A0204EA, 0xF800, 1},   {"AcDb:FileDepList", 0x6C4205CA, 0x100, 1},
    {"AcDb:VBAProject", 0x586E0544, 0xF800, 1}, {"AcDb:AppInfo", 0x3FA0043E, 0x300, 1},
    {"AcDb:Preview", 0x40AA0473, 0x400, 1},     {"AcDb:SummaryInfo", 0x717A060F, 0x80, 1},
    {"AcDb:RevHistory", 0x60A205B3, 0x1000, 4}, {"AcDb:AcDbObjects", 0x674C05A9, 0xF800, 4},
    {"AcDb:ObjFreeSpace", 0x77E2061F, 0xF800, 4}, {"AcDb:Template", 0x4A1404CE, 0x400, 4},
    {"AcDb:Handles", 0x3F6E0450, 0xF800, 4},    {"AcDb:Classes", 0x3F54045F, 0xF800, 4},
    {"AcDb:AuxHeader", 0x54F0050A, 0x800, 4},   {"AcDb:Header", 0x32B803D9, 0x800, 4},
};

constexpr std::uint64_t kRandomSeed = 0x5EED2007;

std::uint64_t align(std::uint64_t n, std::uint64_t to) { return (n + to - 1) / to * to; }

// Pages from 0x480: the data pages, then the section map and the page map
// (system pages), then the file header again. Data pages of sections coded
// 4 and the maps are packed.
class Writer {
 public:
  Writer(const DwgContainer& c, std::string& out) : c_(c), out_(out) {}

  Status run() {
    if (c_.version != "AC1021") return Status::failure("DWG container: cannot write release " + c_.version + " as 2007");
    out_.assign(kPagesStart, '\0');
    std::string sectionMap;
    for (const DwgNamedSection& s : c_.sections)
      if (Status st = writeSection(s, sectionMap); !st) return st;

    const std::uint64_t sectionMapId = ++lastId_;
    const std::uint64_t sectionMapAt = out_.size();
    std::uint64_t sectionFactor = 0;
    const std::string sectionStored = writeSystemPage(sectionMap, 0, sectionFactor);
    pageList_.push_back({out_.size() - sectionMapAt, sectionMapId});

    // The page map lists itself: its size is fixed by the number of pages
    // (packing only makes the data shorter).
    const std::uint64_t pageMapId = ++lastId_;
    const std::uint64_t pageMapAt = out_.size();
    const std::uint64_t pageMapSize = systemPageSize((pageList_.size() + 1) * 16);
    pageList_.push_back({pageMapSize, pageMapId});
    std::string pageMap;
    for (const auto& [size, id] : pageList_) {
      appendLe64(pageMap, size);
      appendLe64(pageMap, id);
    }
    std::uint64_t pageFactor = 0;
    const std::string pageStored = writeSystemPage(pageMap, pageMapSize, pageFactor);

    const std::uint64_t secondHeaderAt = out_.size();
    std::string hd(kHeaderDataSize, '\0');
    setLe64(hd, 0x00, 0x70);
    setLe64(hd, 0x08, secondHeaderAt + 0x400);
    setLe64(hd, 0x18, pageFactor);
    setLe64(hd, 0x28, pageMapAt - kPagesStart);
    setLe64(hd, 0x30, pageMapId);
    setLe64(hd, 0x38, pageMapAt - kPagesStart);
    setLe64(hd, 0x40, pageMapId);
    setLe64(hd, 0x48, secondHeaderAt - kPagesStart);
    setLe64(hd, 0x50, pageStored.size());
    setLe64(hd, 0x58, pageMap.size());
    setLe64(hd, 0x60, pageList_.size());
    setLe64(hd, 0x68, lastId_);
    setLe64(hd, 0x70, 0x20);
    setLe64(hd, 0x78, 0x40);
    setLe64(hd, 0x88, 0xF800);
    setLe64(hd, 0x90, 4);
    setLe64(hd, 0x98, 1);
    setLe64(hd, 0xA0, c_.sections.size() + 1);
    setLe64(hd, 0xB0, sectionStored.size());
    setLe64(hd, 0xB8, sectionMapId);
    setLe64(hd, 0xC0, sectionMapId);
    setLe64(hd, 0xC8, sectionMap.size());
    setLe64(hd, 0xD8, sectionFactor);
    setLe64(hd, 0xE8, 0x60100);
    // Check values: the maps' CRCs, of the data stored and unpacked, the
    // CRC seed 0 and its encoded forms, and the header's own CRC, taken
    // with its field zero.
    setLe64(hd, 0x10, mapCrc(pageStored));
    setLe64(hd, 0x80, mapCrc(pageMap));
    setLe64(hd, 0xA8, mapCrc(sectionMap));
    setLe64(hd, 0xD0, mapCrc(sectionStored));
    setLe64(hd, 0x20, encodedZero());
    setLe64(hd, 0xE0, encodedZero());
    setLe64(hd, 0xF0, 0);
    setLe64(hd, 0xF8, encodedZero());
    setLe64(hd, 0x100, kRandomSeed);
    setLe64(hd, 0x108, crc64Normal(crc64Seed2(0, hd.size()), bytePtr(hd), hd.size()));
    const std::string page = headerPage(hd);
    out_ += page;
    out_.replace(0x80, 0x400, page);
    writeHead();
    return {};
  }

 private:
  static const SectionKind* kindOf(std::string_view name) {
    for (const SectionKind& k : kKinds)
      if (k.name == name) return &k;
    return nullptr;
  }

  Status writeSection(const DwgNamedSection& s, std::string& map) {
    if (s.data.size() > kMaxSectionSize) return Status::failure("DWG container: section " + s.name + " too large");
    const SectionKind* kind = kindOf(s.name);
    const std::uint64_t pageSize = kind ? kind->pageSize : std::clamp<std::uint64_t>(s.pageSize, 0x80, 0xF800);
    const std::uint32_t encoding = kind ? kind->encoding : (s.encoding == 1 ? 1 : 4);
    const std::uint64_t pages = (s.data.size() + pageSize - 1) / pageSize;
    const ReedSolomon& code = ReedSolomon::dataPages();
    std::string entries;
    std::uint64_t sectionSize = s.data.size();
    for (std::uint64_t k = 0; k < pages; ++k) {
      const std::uint64_t start = k * pageSize;
      std::string page = s.data.substr(start, pageSize);
      // Sections coded 4 are packed. Packing may leave a short page no
      // shorter (a page then is stored as it is, and some readers take the
      // stored bytes as they stand, without their error correction): the
      // last page of a section is then lengthened by zeros, which pack
      // well, as the common CAD program fills its pages.
      std::string data = encoding == 4 ? r2007Compress(page) : std::string();
      if (encoding == 4 && k + 1 == pages)
        for (std::size_t fill = 32; data.size() >= page.size() && fill <= 256; fill *= 2) {
          std::string longer = page + std::string(fill, '\0');
          data = r2007Compress(longer);
          if (data.size() < longer.size()) {
            sectionSize = start + longer.size();
            page = std::move(longer);
          }
        }
      if (data.empty() || data.size() >= page.size()) data = page;
      const std::uint64_t size = page.size(), packed = data.size();
      data.resize(align(packed, 8), '\0');
      std::string coded = code.encode(data, encoding == 4);
      coded.resize(align(coded.size(), 0x20), '\0');
      const std::uint64_t id = ++lastId_;
      out_ += coded;
      pageList_.push_back({coded.size(), id});
      // Offset, size in the file, id, unpacked and packed size, checksum
      // (of the unpacked data) and CRC (of the stored data).
      const std::uint64_t sum = r2007PageChecksum(0, bytePtr(page), size);
      const std::uint64_t crc = crc64Mirrored(crc64Seed1(0, packed), bytePtr(data), packed);
      for (std::uint64_t v : {start, std::uint64_t{coded.size()}, id, size, packed, sum, crc})
        appendLe64(entries, v);
    }
    appendLe64(map, sectionSize);
    appendLe64(map, pageSize);
    appendLe64(map, s.encrypted == 2 ? 2 : 0);
    appendLe64(map, kind ? kind->hashCode : s.hashCode);
    appendLe64(map, (s.name.size() + 1) * 2);
    appendLe64(map, 0);
    appendLe64(map, encoding);
    appendLe64(map, pages);
    for (char ch : s.name) {
      map.push_back(ch);
      map.push_back('\0');
    }
    map.append(2, '\0');
    map += entries;
    return {};
  }

  // The size of a system page for n bytes: room for the coded data at
  // least twice, at least 0x400, on a 0x20 boundary.
  static std::uint64_t systemPageSize(std::uint64_t n) {
    const std::uint64_t size = (align(n, 8) * 2 + 238) / 239 * 255;
    return size < 0x400 ? 0x400 : align(size, 0x20);
  }

  // Stores data packed (as it stands when packing gains nothing: some
  // readers unpack every system page), repeated as often as a page of
  // pageSize bytes (0: as many as the data needs) allows, at most 64
  // times; returns the data as stored.
  std::string writeSystemPage(const std::string& data, std::uint64_t pageSize, std::uint64_t& factor) {
    std::string stored = r2007Compress(data);
    if (stored.empty() || stored.size() >= data.size()) stored = data;
    if (pageSize == 0) pageSize = systemPageSize(stored.size());
    const std::uint64_t aligned = align(stored.size(), 8);
    factor = std::min<std::uint64_t>(pageSize / 255 * 239 / aligned, 64);
    std::string padded = stored;
    padded.resize(aligned, '\0');
    std::string repeated;
    for (std::uint64_t i = 0; i < factor; ++i) repeated += padded;
    std::string coded = ReedSolomon::systemPages().encode(repeated, true);
    coded.resize(pageSize, '\0');
    out_ += coded;
    return stored;
  }

  // The 0x400-byte header page: a checking sequence and its CRC, the CRC
  // of the stored header data, its size (negated: stored unpacked), the
  // data; that block repeated and coded in three interleaved blocks; the
  // check data at 0x3D8.
  std::string headerPage(const std::string& hd) {
    std::string block(32, '\0');
    const std::uint64_t key = random();
    std::string sequence;
    appendLe64(sequence, key);
    appendLe64(sequence, rotate(key, key));
    setLe64(block, 0, crc64Normal(crc64Seed1(0, sequence.size()), bytePtr(sequence), sequence.size()));
    setLe64(block, 8, key);
    setLe64(block, 16, crc64Normal(crc64Seed2(0, hd.size()), bytePtr(hd), hd.size()));
    setLe64(block, 24, static_cast<std::uint64_t>(-static_cast<std::int64_t>(hd.size())));
    block += hd;
    std::string pre;
    while (pre.size() + block.size() <= 3 * 239) pre += block;
    pre.resize(3 * 239, '\0');
    std::string page = ReedSolomon::systemPages().encode(pre, true);
    page.resize(0x3D8, '\0');
    // Two random values and two CRCs derived from them, then the CRC seed
    // (0) encoded.
    const std::uint64_t r1 = random(), r2 = random();
    std::uint64_t b[8];
    b[0] = rotate(r1, r2);
    b[1] = rotate(b[0], b[0]);
    b[2] = rotate(r2, b[1]);
    b[3] = rotate(b[2], b[2]);
    b[4] = rotate(r1, b[3]);
    b[5] = rotate(b[4], b[4]);
    b[6] = rotate(b[5], b[5]);
    b[7] = rotate(b[6], b[6]);
    const std::uint64_t normal = crc64Normal(~r2, bytesOf(b).data(), 64);
    std::uint64_t m[8];
    m[0] = rotate(r1, r2);
    m[1] = rotate(normal, m[0]);
    m[2] = rotate(r2, m[1]);
    m[3] = rotate(normal, m[2]);
    m[4] = rotate(r1, m[3]);
    m[5] = rotate(normal, m[4]);
    m[6] = rotate(r2, m[5]);
    m[7] = rotate(m[6], m[6]);
    const std::uint64_t mirrored = crc64Mirrored(~r1, bytesOf(m).data(), 64);
    for (std::uint64_t v : {normal, mirrored, r1, r2, encodedZero()}) appendLe64(page, v);
    return page;
  }

  static std::uint64_t mapCrc(const std::string& map) {
    return crc64Mirrored(crc64Seed1(0, map.size()), bytePtr(map), map.size());
  }

  // A 64-bit value rotated left by the low 5 bits of `by`.
  static std::uint64_t rotate(std::uint64_t v, std::uint64_t by) {
    const int s = static_cast<int>(by & 0x1F);
    return s == 0 ? v : (v << s) | (v >> (64 - s));
  }

  // The values in little-endian byte order.
  static std::array<std::uint8_t, 64> bytesOf(const std::uint64_t (&v)[8]) {
    std::array<std::uint8_t, 64> out{};
    for (int i = 0; i < 64; ++i) out[i] = static_cast<std::uint8_t>(v[i / 8] >> (8 * (i % 8)));
    return out;
  }

  // The check values take random numbers; a fixed seed keeps the files
  // reproducible.
  std::uint64_t random() {
    std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // The value 0 in the layout's encoding of 10 bits within 64: random bits
  // with the ten data bits clear.
  std::uint64_t encodedZero() {
    const std::uint64_t r = random();
    return (r & 0xDF7DF7DFull) | ((r >> 32 & 0xF7DF7DF7ull) << 32);
  }

  // The first 0x80 bytes, pointing at the first page of a section.
  void writeHead() {
    out_.replace(0, 0x80,
                 fileHead(c_, pageAddress("AcDb:Preview"), pageAddress("AcDb:SummaryInfo"),
                          pageAddress("AcDb:VBAProject"), pageAddress("AcDb:AppInfo")));
  }

  // The address of a section's first page, 0 when absent.
  std::uint32_t pageAddress(std::string_view name) const {
    std::uint64_t at = kPagesStart, id = 0;
    for (const DwgNamedSection& s : c_.sections) {
      const SectionKind* kind = kindOf(s.name);
      const std::uint64_t pageSize = kind ? kind->pageSize : std::clamp<std::uint64_t>(s.pageSize, 0x80, 0xF800);
      const std::uint64_t pages = (s.data.size() + pageSize - 1) / pageSize;
      if (s.name == name) return pages == 0 ? 0 : static_cast<std::uint32_t>(at);
      for (std::uint64_t k = 0; k < pages; ++k) at += pageList_[id++].first;
    }
    return 0;
  }

  const DwgContainer& c_;
  std::string& out_;
  std::uint64_t lastId_ = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pageList_;  // size, id in file order
  std::uint64_t random_ = kRandomSeed;
};

}  // namespace

Status readR2007Container(std::string_view file, DwgContainer& out) {
  out = DwgContainer{};
  Reader r(file);
  Status st = r.run(out);
  if (!st) {
    out.sections.clear();
    return st;
  }
  st.notes = r.out_notes_;
  return st;
}

Status writeR2007Container(const DwgContainer& c, std::string& out) {
  out.clear();
  Writer w(c, out);
  Status st = w.run();
  if (!st) out.clear();
  return st;
}

}  // namespace kit::dwg
