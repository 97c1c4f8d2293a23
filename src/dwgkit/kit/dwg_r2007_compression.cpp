#include "kit/dwg_r2007_compression.h"

#include <array>
#include <cstdint>
#include <vector>

#include "kit/dwg_r2004_bytes.h"

namespace kit::dwg {

namespace {

// A literal block of n bytes is copied as pieces taken from the stored
// bytes in a fixed order: {size, source} pairs, listed as they are written.
struct Piece {
  std::uint8_t size, from;
};
using Recipe = std::array<Piece, 6>;

// Pieces of 2 and 3 bytes are copied backwards; 8 is 4 [0] then 4 [4];
// 16 is 8 [8] then 8 [0].
constexpr Recipe kRecipes[33] = {
    {},
    {{{1, 0}}},
    {{{1, 1}, {1, 0}}},
    {{{1, 2}, {1, 1}, {1, 0}}},
    {{{4, 0}}},
    {{{1, 4}, {4, 0}}},
    {{{1, 5}, {4, 1}, {1, 0}}},
    {{{2, 5}, {4, 1}, {1, 0}}},
    {{{8, 0}}},
    {{{1, 8}, {8, 0}}},
    {{{1, 9}, {8, 1}, {1, 0}}},
    {{{2, 9}, {8, 1}, {1, 0}}},
    {{{4, 8}, {8, 0}}},
    {{{1, 12}, {4, 8}, {8, 0}}},
    {{{1, 13}, {4, 9}, {8, 1}, {1, 0}}},
    {{{2, 13}, {4, 9}, {8, 1}, {1, 0}}},
    {{{16, 0}}},
    {{{8, 9}, {1, 8}, {8, 0}}},
    {{{1, 17}, {16, 1}, {1, 0}}},
    {{{3, 16}, {16, 0}}},
    {{{4, 16}, {16, 0}}},
    {{{1, 20}, {4, 16}, {16, 0}}},
    {{{2, 20}, {4, 16}, {16, 0}}},
    {{{3, 20}, {4, 16}, {16, 0}}},
    {{{8, 16}, {16, 0}}},
    {{{8, 17}, {1, 16}, {16, 0}}},
    {{{1, 25}, {8, 17}, {1, 16}, {16, 0}}},
    {{{2, 25}, {8, 17}, {1, 16}, {16, 0}}},
    {{{4, 24}, {8, 16}, {16, 0}}},
    {{{1, 28}, {4, 24}, {8, 16}, {16, 0}}},
    {{{2, 28}, {4, 24}, {8, 16}, {16, 0}}},
    {{{1, 30}, {4, 26}, {8, 18}, {16, 2}, {2, 0}}},
    {{{16, 16}, {16, 0}}},
};

// Where byte i of a piece of `size` bytes starting at `from` comes from.
constexpr std::size_t pieceSource(std::size_t size, std::size_t from, std::size_t i) {
  switch (size) {
    case 2:
    case 3: return from + size - 1 - i;
    case 8: return i < 4 ? from + i : from + i;  // 4 [0], 4 [4]
    case 16: return i < 8 ? from + 8 + i : from + i - 8;
    default: return from + i;  // 1 and 4
  }
}

constexpr bool recipesCover() {
  for (std::size_t n = 1; n <= 32; ++n) {
    std::size_t total = 0;
    bool used[32] = {};
    for (const Piece& p : kRecipes[n])
      for (std::size_t i = 0; i < p.size; ++i) {
        std::size_t s = pieceSource(p.size, p.from, i);
        if (s >= n || used[s]) return false;
        used[s] = true;
        ++total;
      }
    if (total != n) return false;
  }
  return true;
}
static_assert(recipesCover(), "every literal recipe uses each stored byte once");

using Input = ByteCursor;

std::size_t literalLength(Input& in, std::uint8_t op) {
  std::size_t length = op + 8u;
  if (length == 0x17) {
    std::size_t n = in.next();
    length += n;
    if (n == 0xFF) {
      do {
        n = in.next();
        n |= std::size_t{in.next()} << 8;
        length += n;
        if (in.overrun || length > (std::size_t{1} << 31)) {
          in.overrun = true;
          return 0;
        }
      } while (n == 0xFFFF);
    }
  }
  return length;
}

// Reads a copy instruction: its distance back and its length; op becomes
// the byte whose low 3 bits tell whether literals follow.
void instruction(Input& in, std::uint8_t& op, std::size_t& offset, std::size_t& length) {
  switch (op >> 4) {
    case 0:
      length = (op & 0x0F) + 0x13u;
      offset = in.next();
      op = in.next();
      length += (op >> 3) & 0x10;
      offset += ((op & 0x78u) << 5) + 1;
      break;
    case 1:
      length = (op & 0x0F) + 3u;
      offset = in.next();
      op = in.next();
      offset += ((op & 0xF8u) << 5) + 1;
      break;
    case 2:
      offset = in.next();
      offset |= std::size_t{in.next()} << 8;
      length = op & 7u;
      if ((op & 8) == 0) {
        op = in.next();
        length += op & 0xF8u;
      } else {
        ++offset;
        length += std::size_t{in.next()} << 3;
        op = in.next();
        length += ((op & 0xF8u) << 8) + 0x100;
      }
      break;
    default:
      length = op >> 4;
      offset = op & 0x0Fu;
      op = in.next();
      offset += ((op & 0xF8u) << 1) + 1;
      break;
  }
}

}  // namespace

std::size_t literalSource(std::size_t n, std::size_t i) {
  std::size_t at = 0;
  for (const Piece& p : kRecipes[n]) {
    if (i < at + p.size) return pieceSource(p.size, p.from, i - at);
    at += p.size;
  }
  return i;
}

std::string r2007Decompress(std::string_view src, std::size_t expected, std::string& out) {
  out.assign(expected, '\0');
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  std::size_t produced = 0;
  Input in{reinterpret_cast<const std::uint8_t*>(src.data()), src.size()};

  std::size_t length = 0;
  std::uint8_t op = in.next();
  if ((op & 0xF0) == 0x20) {
    in.next();
    in.next();
    length = in.next() & 0x07;
  }
  while (in.pos < in.size && !in.overrun) {
    if (length == 0) length = literalLength(in, op);
    if (in.overrun) break;
    if (length > in.size - in.pos) return "packed data ends inside a literal run";
    if (length > expected - produced) return "packed data unpacks beyond the page size";
    // Literals come in blocks of 32, then one block of the rest.
    const std::uint8_t* from = in.p + in.pos;
    for (std::size_t done = 0; done < length;) {
      std::size_t n = std::min<std::size_t>(32, length - done);
      for (std::size_t i = 0; i < n; ++i) dst[produced + done + i] = from[done + literalSource(n, i)];
      done += n;
    }
    produced += length;
    in.pos += length;
    length = 0;
    if (in.pos >= in.size) break;

    op = in.next();
    std::size_t offset = 0;
    instruction(in, op, offset, length);
    for (;;) {
      if (in.overrun) return "packed data ends inside an opcode";
      if (offset > produced) return "packed data copies from before its start";
      if (length > expected - produced) return "packed data unpacks beyond the page size";
      for (std::size_t i = 0; i < length; ++i, ++produced) dst[produced] = dst[produced - offset];
      length = op & 7;
      if (length != 0 || in.pos >= in.size) break;
      op = in.next();
      if ((op >> 4) == 0) break;
      if ((op >> 4) == 0x0F) op &= 0x0F;
      instruction(in, op, offset, length);
    }
  }
  if (in.overrun) return "packed data ends inside an opcode";
  if (produced != expected) return "packed data unpacks to fewer bytes than the page size";
  return {};
}


namespace {

// Writes the opcodes of a packed stream. A copy's last byte carries the
// length (1 to 7) of the literal run after it, so a copy is written once
// that run is known.
class Packer {
 public:
  explicit Packer(std::string& out) : out_(out) {}

  void byte(std::size_t v) { out_.push_back(static_cast<char>(v & 0xFF)); }

  // A run of 8 bytes or more, where an opcode below 0x10 is read as a
  // literal length.
  void literalLength(std::size_t n) {
    if (n < 0x17) {
      byte(n - 8);
      return;
    }
    byte(0x0F);
    std::size_t rest = n - 0x17;
    if (rest < 0xFF) {
      byte(rest);
      return;
    }
    byte(0xFF);
    rest -= 0xFF;
    std::size_t chunk = 0;
    do {
      chunk = std::min<std::size_t>(rest, 0xFFFF);
      byte(chunk);
      byte(chunk >> 8);
      rest -= chunk;
    } while (chunk == 0xFFFF);
  }

  // The literal bytes in their stored order.
  void literals(const std::uint8_t* data, std::size_t n) {
    const std::size_t at = out_.size();
    out_.resize(at + n);
    auto* dst = reinterpret_cast<std::uint8_t*>(out_.data() + at);
    for (std::size_t done = 0; done < n;) {
      const std::size_t block = std::min<std::size_t>(32, n - done);
      for (std::size_t i = 0; i < block; ++i) dst[done + literalSource(block, i)] = data[done + i];
      done += block;
    }
  }

  // A copy of `length` bytes from `offset` back; `tail` (0 to 7) literals
  // follow it. The shortest form that holds the copy is chosen.
  void copy(std::size_t length, std::size_t offset, std::size_t tail) {
    const std::size_t o = offset - 1;
    if (length >= 3 && length <= 14 && o < 0x200) {
      byte((length << 4) | (o & 0x0F));
      byte(((o >> 4) << 3) | tail);
    } else if (length >= 3 && length <= 18 && o < 0x2000) {
      byte(0x10 | (length - 3));
      byte(o);
      byte(((o >> 8) << 3) | tail);
    } else if (length < 0x100) {
      byte(0x20 | (length & 7));
      byte(offset);
      byte(offset >> 8);
      byte((length & 0xF8) | tail);
    } else {
      const std::size_t r = length - 0x100;
      byte(0x28 | (r & 7));
      byte(o);
      byte(o >> 8);
      byte(r >> 3);
      byte(((r >> 11) << 3) | tail);
    }
  }

 private:
  std::string& out_;
};

constexpr std::size_t kHashBits = 15;
constexpr std::size_t kMaxOffset = 0xFFFF;
constexpr std::size_t kMaxLength = 0xFFFF;
constexpr std::size_t kMinLength = 5;
constexpr int kChainDepth = 16;

std::uint32_t hash4(const std::uint8_t* p) {
  return (le32(reinterpret_cast<const char*>(p)) * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::string r2007Compress(std::string_view text) {
  std::string out;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  out.reserve(n / 2 + 16);
  Packer pack(out);
  if (n < 8) {
    // The short form of a leading run: 0x20, two unused bytes, the length.
    if (n != 0) {
      pack.byte(0x20);
      pack.byte(0);
      pack.byte(0);
      pack.byte(n);
      pack.literals(data, n);
    }
    return out;
  }

  std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int32_t> prev(n, -1);
  auto insert = [&](std::size_t i) {
    if (i + 4 > n) return;
    const std::uint32_t h = hash4(data + i);
    prev[i] = head[h];
    head[h] = static_cast<std::int32_t>(i);
  };

  // The copy not yet written (its opcode holds the run after it).
  bool haveCopy = false;
  std::size_t copyLength = 0, copyOffset = 0;
  std::size_t litStart = 0;
  auto flush = [&](std::size_t litEnd) {
    const std::size_t run = litEnd - litStart;
    if (!haveCopy) {
      pack.literalLength(run);  // the leading run, 8 bytes or more
    } else if (run <= 7) {
      pack.copy(copyLength, copyOffset, run);
    } else {
      pack.copy(copyLength, copyOffset, 0);
      pack.literalLength(run);
    }
    pack.literals(data + litStart, run);
  };

  // The leading run holds at least 8 bytes.
  for (std::size_t i = 0; i < 8; ++i) insert(i);
  std::size_t i = 8;
  while (i < n) {
    std::size_t bestLen = 0, bestOffset = 0;
    if (i + 4 <= n) {
      const std::size_t limit = std::min(n - i, kMaxLength);
      std::int32_t cand = head[hash4(data + i)];
      for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[cand]) {
        const std::size_t offset = i - static_cast<std::size_t>(cand);
        if (offset > kMaxOffset) break;
        std::size_t len = 0;
        while (len < limit && data[cand + len] == data[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestOffset = offset;
          if (len >= 0x100) break;
        }
      }
    }
    // A copy in the two-byte form pays from 3 bytes on, the others from 5.
    const std::size_t worth = bestOffset <= 0x200 ? 3 : kMinLength;
    if (bestLen < worth) {
      insert(i);
      ++i;
      continue;
    }
    flush(i);
    haveCopy = true;
    copyLength = bestLen;
    copyOffset = bestOffset;
    for (std::size_t k = 0; k < bestLen; ++k) insert(i + k);
    i += bestLen;
    litStart = i;
  }
  if (!haveCopy || litStart < n) {
    flush(n);
  } else {
    pack.copy(copyLength, copyOffset, 0);
  }
  return out;
}

}  // namespace kit::dwg
