#include "kit/dwg_r2004_container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "kit/dwg_r2004_bytes.h"
#include "kit/dwg_r2004_checksum.h"
#include "kit/dwg_r2004_lz77.h"

namespace kit::dwg {

const DwgNamedSection* DwgContainer::find(std::string_view name) const {
  for (const auto& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {

constexpr std::array<std::uint8_t, 0x100> makeMagic() {
  std::array<std::uint8_t, 0x100> m{};
  std::uint32_t seed = 1;
  for (auto& b : m) {
    seed = seed * 0x343FD + 0x269EC3;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  return m;
}
constexpr auto kMagic = makeMagic();
static_assert(kMagic[0] == 0x29 && kMagic[0x6B] == 0x02);

constexpr std::size_t kHeaderDataSize = 0x6C;
constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
constexpr std::uint32_t kPageMaskBase = 0x4164536B;
// No logical section of a drawing comes near this; larger figures are damage.
constexpr std::uint64_t kMaxSectionSize = std::uint64_t{1} << 30;
// Packed pages are 0x7400 bytes unpacked in every known file.
constexpr std::uint32_t kMaxPackedPage = 0x100000;

bool isFamilyVersion(std::string_view v) {
  return v == "AC1018" || v == "AC1024" || v == "AC1027" || v == "AC1032";
}

struct PageEntry {
  std::uint64_t address = 0;
  std::uint32_t size = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view file) : f_(file) {}

  Status run(DwgContainer& out) {
    if (f_.size() < 0x100) return fail("file shorter than its header");
    out.version = std::string(f_.substr(0, 6));
    if (!isFamilyVersion(out.version)) return fail("not a 2004-family DWG file (" + out.version + ")");
    out.head = std::string(f_.substr(0, 0x80));
    if (Status st = readHeaderData(); !st) return st;
    if (Status st = readPageMap(); !st) return st;
    if (Status st = readSectionMap(out); !st) return st;
    return {};
  }

 private:
  static Status fail(const std::string& what) { return Status::failure("DWG container: " + what); }

  Status readHeaderData() {
    hd_.assign(f_.data() + 0x80, kHeaderDataSize);
    for (std::size_t i = 0; i < kHeaderDataSize; ++i) hd_[i] = static_cast<char>(hd_[i] ^ kMagic[i]);
    if (std::memcmp(hd_.data(), "AcFssFcAJMB", 12) != 0) return fail("file header does not decrypt to its ID text");
    std::uint32_t stored = le32(hd_.data() + 0x68);
    std::string zeroed = hd_;
    setLe32(zeroed, 0x68, 0);
    if (crc32(0, bytePtr(zeroed), zeroed.size()) != stored) return fail("file header CRC does not match");
    return {};
  }

  // A system page: 0x14-byte header, then packed data; the checksum runs
  // over the header (checksum zeroed) and then over the packed data.
  Status readSystemPage(std::uint64_t address, std::uint32_t type, std::string& data) {
    if (address > f_.size() || f_.size() - address < 0x14) return fail("system page beyond the end of the file");
    const char* h = f_.data() + address;
    if (le32(h) != type) return fail("system page has the wrong type");
    std::uint32_t unpacked = le32(h + 4), packed = le32(h + 8), method = le32(h + 12), stored = le32(h + 16);
    if (packed > f_.size() - address - 0x14) return fail("system page data beyond the end of the file");
    if (unpacked > kMaxSectionSize || unpacked > (std::uint64_t{packed} + 16) * 256)
      return fail("system page size out of range");
    std::string head(h, 0x14);
    setLe32(head, 16, 0);
    std::uint32_t sum = pageChecksum(0, bytePtr(head), head.size());
    sum = pageChecksum(sum, reinterpret_cast<const std::uint8_t*>(h + 0x14), packed);
    if (sum != stored) return fail("system page checksum does not match");
    std::string_view src(h + 0x14, packed);
    if (method == 2) {
      if (std::string e = lz77Decompress(src, unpacked, data); !e.empty()) return fail("system page: " + e);
      if (data.size() != unpacked) return fail("system page unpacks to fewer bytes than its size");
    } else if (method == 1 && packed == unpacked) {
      data.assign(src);
    } else {
      return fail("system page has an unknown packing");
    }
    return {};
  }

  Status readPageMap() {
    std::uint64_t address = le64(hd_.data() + 0x54) + 0x100;
    std::string map;
    if (Status st = readSystemPage(address, kPageMapType, map); !st) return st;
    std::uint64_t at = 0x100;
    std::size_t pos = 0;
    while (map.size() - pos >= 8) {
      auto number = static_cast<std::int32_t>(le32(map.data() + pos));
      std::uint32_t size = le32(map.data() + pos + 4);
      pos += 8;
      if (number >= 0) {
        if (!pages_.emplace(number, PageEntry{at, size}).second) return fail("page map names a page twice");
      } else {
        // A gap: parent, left, right and a zero follow.
        if (map.size() - pos < 16) return fail("page map ends inside a gap entry");
        pos += 16;
      }
      at += size;
      if (at > (std::uint64_t{1} << 40)) return fail("page map sizes out of range");
    }
    return {};
  }

  const PageEntry* page(std::uint32_t number) const {
    auto it = pages_.find(static_cast<std::int32_t>(number));
    return it == pages_.end() ? nullptr : &it->second;
  }

  Status readSectionMap(DwgContainer& out) {
    const PageEntry* p = page(le32(hd_.data() + 0x5C));
    if (!p) return fail("section map page missing from the page map");
    std::string map;
    if (Status st = readSystemPage(p->address, kSectionMapType, map); !st) return st;
    if (map.size() < 20) return fail("section map shorter than its header");
    std::uint32_t count = le32(map.data());
    std::size_t pos = 20;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (map.size() - pos < 0x60) return fail("section map ends inside a section description");
      const char* d = map.data() + pos;
      DwgNamedSection s;
      std::uint64_t size = le64(d);
      std::uint32_t pageCount = le32(d + 8);
      s.pageSize = le32(d + 12);
      std::uint32_t packing = le32(d + 20);
      std::uint32_t id = le32(d + 24);
      s.encrypted = le32(d + 28);
      s.name.assign(d + 32, strnlen(d + 32, 64));
      pos += 0x60;
      if (packing != 1 && packing != 2) return fail("section " + s.name + " has an unknown packing");
      s.compressed = packing == 2;
      if (map.size() - pos < std::uint64_t{pageCount} * 16) return fail("section map ends inside a page list");
      if (size > kMaxSectionSize || size > (std::uint64_t{pageCount} + 1) * std::max<std::uint64_t>(s.pageSize, 1) ||
          size > std::uint64_t{f_.size()} * 1024)
        return fail("section " + s.name + " size out of range");
      if (s.compressed && s.pageSize > kMaxPackedPage) return fail("section " + s.name + " page size out of range");
      if (s.encrypted == 1 && pageCount != 0) return fail("section " + s.name + " is encrypted (password-protected drawing)");
      s.data.assign(static_cast<std::size_t>(size), '\0');
      for (std::uint32_t k = 0; k < pageCount; ++k, pos += 16) {
        const char* e = map.data() + pos;
        if (Status st = readDataPage(s, id, le32(e), le32(e + 4), le64(e + 8)); !st) return st;
      }
      if (s.name.empty() && s.data.empty()) continue;  // the nameless empty section
      out.sections.push_back(std::move(s));
    }
    return {};
  }

  Status readDataPage(DwgNamedSection& s, std::uint32_t id, std::uint32_t number, std::uint32_t packedSize,
                      std::uint64_t start) {
    const std::string where = "section " + s.name + " page " + std::to_string(number);
    const PageEntry* p = page(number);
    if (!p) return fail(where + " missing from the page map");
    if (p->address > f_.size() || f_.size() - p->address < 32) return fail(where + " beyond the end of the file");
    std::string h(f_.data() + p->address, 32);
    const std::uint32_t mask = kPageMaskBase ^ static_cast<std::uint32_t>(p->address);
    for (std::size_t i = 0; i < 32; i += 4) setLe32(h, i, le32(h.data() + i) ^ mask);
    // Type, section id, packed size, page size in the file, start offset
    // (64 bits), header checksum, data checksum.
    std::uint32_t packed = le32(h.data() + 8);
    std::uint64_t offset = le64(h.data() + 16);
    if (le32(h.data()) != kDataPageType || le32(h.data() + 4) != id) return fail(where + " has a wrong page header");
    if (packed != packedSize || packed > f_.size() - p->address - 32 || packed + 32u > p->size)
      return fail(where + " size out of range");
    if (offset != start || offset >= s.data.size()) return fail(where + " lies outside its section");
    const std::size_t room = std::min<std::uint64_t>(s.pageSize, s.data.size() - offset);
    const auto* data = reinterpret_cast<const std::uint8_t*>(f_.data() + p->address + 32);
    std::uint32_t dataSum = pageChecksum(0, data, packed);
    std::uint32_t headSum = le32(h.data() + 24);
    setLe32(h, 24, 0);
    if (dataSum != le32(h.data() + 28) || pageChecksum(dataSum, bytePtr(h), 32) != headSum)
      return fail(where + " checksum does not match");
    std::string_view src(reinterpret_cast<const char*>(data), packed);
    if (s.compressed) {
      std::string out;
      // Pages are packed whole: the last one may unpack past the section's end.
      if (std::string e = lz77Decompress(src, s.pageSize, out); !e.empty()) return fail(where + ": " + e);
      std::memcpy(s.data.data() + offset, out.data(), std::min(room, out.size()));
    } else {
      std::memcpy(s.data.data() + offset, src.data(), std::min<std::size_t>(room, packed));
    }
    return {};
  }

  std::string_view f_;
  std::string hd_;
  std::map<std::int32_t, PageEntry> pages_;
};

// The order of the sections in the file (their order in the section map
// differs); sections not named here go after AcDb:FileDepList.
int streamRank(std::string_view name) {
  static constexpr std::string_view kOrder[] = {
      "AcDb:SummaryInfo", "AcDb:Preview",      "AcDb:VBAProject", "AcDb:AppInfo",
      "AcDb:FileDepList", "",                  "AcDb:RevHistory", "AcDb:Security",
      "AcDb:AcDbObjects", "AcDb:ObjFreeSpace", "AcDb:Template",   "AcDb:Handles",
      "AcDb:Classes",     "AcDb:AuxHeader",    "AcDb:Header"};
  for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
    if (kOrder[i] == name) return i;
  return 5;
}

std::size_t align32(std::size_t n) { return (n + 0x1F) & ~std::size_t{0x1F}; }

// Pages laid out one after the other from 0x100, each on a 0x20 boundary
// with the XOR sequence as fill.
class Writer {
 public:
  Writer(const DwgContainer& c, std::string& out) : c_(c), out_(out) {}

  Status run() {
    if (!isFamilyVersion(c_.version)) return Status::failure("DWG container: cannot write release " + c_.version);
    out_.assign(0x100, '\0');
    // Section ids: the empty section 0, then descending in map order.
    const std::uint32_t count = static_cast<std::uint32_t>(c_.sections.size()) + 1;
    std::vector<std::size_t> order(c_.sections.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return streamRank(c_.sections[a].name) < streamRank(c_.sections[b].name);
    });
    pagesOf_.resize(c_.sections.size());
    for (std::size_t i : order)
      if (Status st = writeSection(c_.sections[i], count - 1 - static_cast<std::uint32_t>(i), pagesOf_[i]); !st)
        return st;
    const std::uint32_t dataPages = static_cast<std::uint32_t>(pageSizes_.size());
    const std::uint32_t sectionMapId = dataPages + 2, pageMapId = dataPages + 3;

    std::uint64_t sectionMapAt = out_.size();
    writeSystemPage(sectionMap(count), kSectionMapType);
    fill();
    std::uint32_t sectionMapSize = static_cast<std::uint32_t>(out_.size() - sectionMapAt);

    // The page map lists itself, so its size is fixed before it is packed:
    // it is stored as one literal run, whose length is known.
    std::string map;
    for (std::uint32_t k = 0; k < dataPages; ++k) {
      appendLe32(map, k + 1);
      appendLe32(map, pageSizes_[k]);
    }
    appendLe32(map, sectionMapId);
    appendLe32(map, sectionMapSize);
    appendLe32(map, pageMapId);
    appendLe32(map, 0);  // set below
    const std::uint64_t pageMapAt = out_.size();
    const std::size_t packedSize = lz77Store(map).size();
    const std::size_t pageMapSize = align32(0x28 + packedSize + kHeaderDataSize);
    setLe32(map, map.size() - 4, static_cast<std::uint32_t>(pageMapSize));
    writeSystemPage(map, kPageMapType);  // unfilled: the header copy follows
    const std::uint64_t secondHeaderAt = out_.size();

    std::string hd(kHeaderDataSize, '\0');
    std::memcpy(hd.data(), "AcFssFcAJMB", 12);
    setLe32(hd, 0x10, 0x6C);
    setLe32(hd, 0x14, 0x04);
    setLe32(hd, 0x24, 1);
    setLe32(hd, 0x28, pageMapId);
    setLe64(hd, 0x2C, pageMapAt + pageMapSize - 0x100);
    setLe64(hd, 0x34, secondHeaderAt);
    setLe32(hd, 0x40, dataPages + 2);
    setLe32(hd, 0x44, 0x20);
    setLe32(hd, 0x48, 0x80);
    setLe32(hd, 0x4C, 0x40);
    setLe32(hd, 0x50, pageMapId);
    setLe64(hd, 0x54, pageMapAt - 0x100);
    setLe32(hd, 0x5C, sectionMapId);
    setLe32(hd, 0x60, pageMapId);
    setLe32(hd, 0x68, crc32(0, bytePtr(hd), hd.size()));
    for (std::size_t i = 0; i < kHeaderDataSize; ++i) hd[i] = static_cast<char>(hd[i] ^ kMagic[i]);
    out_ += hd;
    out_.replace(0x80, kHeaderDataSize, hd);
    for (std::size_t i = 0x80 + kHeaderDataSize; i < 0x100; ++i) out_[i] = static_cast<char>(kMagic[i]);
    writeHead();
    return {};
  }

 private:
  struct PageRef {
    std::uint32_t number;
    std::uint32_t packed;
    std::uint64_t start;
    std::uint64_t address;
  };

  void fill() {
    for (std::size_t k = 0; out_.size() % 0x20 != 0; ++k) out_.push_back(static_cast<char>(kMagic[k]));
  }

  Status writeSection(const DwgNamedSection& s, std::uint32_t id, std::vector<PageRef>& pages) {
    if (s.name.size() >= 64) return Status::failure("DWG container: section name too long: " + s.name);
    if (s.data.size() > kMaxSectionSize) return Status::failure("DWG container: section " + s.name + " too large");
    const std::size_t pageSize = s.pageSize;
    if (pageSize < 4 || (s.compressed && pageSize > kMaxPackedPage))
      return Status::failure("DWG container: section " + s.name + " has an unusable page size");
    std::string page;
    for (std::size_t start = 0; start < s.data.size(); start += pageSize) {
      // Each page holds pageSize bytes, the last one filled up with zeros.
      page.assign(s.data, start, pageSize);
      page.resize(pageSize, '\0');
      std::string packed = s.compressed ? lz77Compress(page) : page;
      const std::uint64_t address = out_.size();
      std::string h(32, '\0');
      setLe32(h, 0, kDataPageType);
      setLe32(h, 4, id);
      setLe32(h, 8, static_cast<std::uint32_t>(packed.size()));
      setLe32(h, 12, static_cast<std::uint32_t>(align32(32 + packed.size())));
      setLe64(h, 16, start);
      const std::uint32_t dataSum = pageChecksum(0, bytePtr(packed), packed.size());
      setLe32(h, 28, dataSum);
      setLe32(h, 24, pageChecksum(dataSum, bytePtr(h), 32));
      const std::uint32_t mask = kPageMaskBase ^ static_cast<std::uint32_t>(address);
      for (std::size_t i = 0; i < 32; i += 4) setLe32(h, i, le32(h.data() + i) ^ mask);
      out_ += h;
      out_ += packed;
      fill();
      pageSizes_.push_back(static_cast<std::uint32_t>(out_.size() - address));
      pages.push_back({static_cast<std::uint32_t>(pageSizes_.size()), static_cast<std::uint32_t>(packed.size()),
                       start, address});
    }
    return {};
  }

  std::string sectionMap(std::uint32_t count) const {
    std::string m;
    for (std::uint32_t v : {count, 2u, 0x7400u, 0u, count}) appendLe32(m, v);
    auto describe = [&](const DwgNamedSection* s, std::uint32_t id, const std::vector<PageRef>* pages) {
      appendLe64(m, s ? s->data.size() : 0);
      appendLe32(m, pages ? static_cast<std::uint32_t>(pages->size()) : 0);
      appendLe32(m, s ? s->pageSize : 0x7400);
      appendLe32(m, 1);
      appendLe32(m, s && !s->compressed ? 1 : 2);
      appendLe32(m, id);
      appendLe32(m, s ? s->encrypted : 0);
      std::string name(64, '\0');
      if (s) name.replace(0, s->name.size(), s->name);
      m += name;
      if (pages)
        for (const PageRef& p : *pages) {
          appendLe32(m, p.number);
          appendLe32(m, p.packed);
          appendLe64(m, p.start);
        }
    };
    describe(nullptr, 0, nullptr);
    for (std::size_t i = 0; i < c_.sections.size(); ++i)
      describe(&c_.sections[i], count - 1 - static_cast<std::uint32_t>(i), &pagesOf_[i]);
    return m;
  }

  // The header, the data stored as one literal run (the maps are small,
  // and the page map's size must be known before it is packed) and the
  // header again with its sizes and checksum zeroed.
  void writeSystemPage(const std::string& data, std::uint32_t type) {
    std::string packed = lz77Store(data);
    std::string h(0x14, '\0');
    setLe32(h, 0, type);
    setLe32(h, 4, static_cast<std::uint32_t>(data.size()));
    setLe32(h, 8, static_cast<std::uint32_t>(packed.size()));
    setLe32(h, 12, 2);
    std::uint32_t sum = pageChecksum(0, bytePtr(h), h.size());
    setLe32(h, 16, pageChecksum(sum, bytePtr(packed), packed.size()));
    std::string tail(0x14, '\0');
    setLe32(tail, 0, type);
    setLe32(tail, 12, 2);
    out_ += h;
    out_ += packed;
    out_ += tail;
  }

  // The first 0x80 bytes, pointing 0x20 past the first page of a section.
  void writeHead() {
    auto address = [&](std::string_view name) -> std::uint32_t {
      for (std::size_t i = 0; i < c_.sections.size(); ++i)
        if (c_.sections[i].name == name && !pagesOf_[i].empty())
          return static_cast<std::uint32_t>(pagesOf_[i].front().address + 0x20);
      return 0;
    };
    out_.replace(0, 0x80,
                 fileHead(c_, address("AcDb:Preview"), address("AcDb:SummaryInfo"), address("AcDb:VBAProject"),
                          address("AcDb:AppInfo")));
  }

  const DwgContainer& c_;
  std::string& out_;
  std::vector<std::uint32_t> pageSizes_;  // of data pages 1, 2, ...
  std::vector<std::vector<PageRef>> pagesOf_;
};

}  // namespace

std::uint8_t headerMagic(std::size_t i) { return kMagic[i & 0xFF]; }

std::string fileHead(const DwgContainer& c, std::uint32_t preview, std::uint32_t summaryInfo, std::uint32_t vbaProject,
                     std::uint32_t appInfo) {
  std::string head = c.head.size() == 0x80 ? c.head : std::string(0x80, '\0');
  if (c.head.size() != 0x80) {
    head[0x0C] = 3;
    head[0x11] = 0x21;
    setLe32(head, 0x13, 30);  // code page ANSI_1252 and the zeros after it
  }
  head.replace(0, 6, c.version);
  setLe32(head, 0x0D, preview);
  setLe32(head, 0x20, summaryInfo);
  setLe32(head, 0x24, vbaProject);
  setLe32(head, 0x28, 0x80);
  setLe32(head, 0x2C, appInfo);
  return head;
}

Status readR2004Container(std::string_view file, DwgContainer& out) {
  out = DwgContainer{};
  Reader r(file);
  Status st = r.run(out);
  if (!st) out.sections.clear();
  return st;
}

Status writeR2004Container(const DwgContainer& c, std::string& out) {
  out.clear();
  Writer w(c, out);
  Status st = w.run();
  if (!st) out.clear();
  return st;
}

}  // namespace kit::dwg
