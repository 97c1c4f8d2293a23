#include "kit/dwg_r2004_lz77.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/dwg_r2004_bytes.h"

namespace kit::dwg {

namespace {

using Input = ByteCursor;

// A run length: 0x01-0x0F stand for 4-0x12; 0x00 starts a sum of 0x0F plus
// bytes (0x00 adding 0xFF) up to the first non-zero byte, plus 3. A byte
// with a high nibble set means an empty run and is left for the opcode.
std::size_t literalLength(Input& in) {
  std::uint8_t b = in.peek();
  if (b & 0xF0) return 0;
  in.next();
  if (b != 0) return b + 3u;
  std::size_t total = 0x0F;
  for (;;) {
    std::uint8_t c = in.next();
    if (in.overrun) return 0;
    if (c != 0) return total + c + 3;
    total += 0xFF;
    if (total > (std::size_t{1} << 31)) {  // longer than any page
      in.overrun = true;
      return 0;
    }
  }
}

// A long count: a non-zero byte as it is, or 0xFF per 0x00 byte plus the
// first non-zero byte.
std::size_t longCount(Input& in) {
  std::uint8_t b = in.next();
  if (b != 0) return b;
  std::size_t total = 0xFF;
  for (;;) {
    std::uint8_t c = in.next();
    if (in.overrun) return 0;
    if (c != 0) return total + c;
    total += 0xFF;
    if (total > (std::size_t{1} << 31)) {
      in.overrun = true;
      return 0;
    }
  }
}

// Two bytes: the distance's low 6 bits above a 2-bit run count, then its
// next 8 bits.
void twoByteOffset(Input& in, std::size_t& offset, std::size_t& run) {
  std::uint8_t first = in.next();
  std::uint8_t second = in.next();
  offset = (first >> 2) | (std::size_t{second} << 6);
  run = first & 0x03;
}

}  // namespace

std::string lz77Decompress(std::string_view src, std::size_t capacity, std::string& out) {
  const std::size_t expected = capacity;
  out.assign(expected, '\0');
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  std::size_t produced = 0;
  Input in{reinterpret_cast<const std::uint8_t*>(src.data()), src.size()};

  auto copyLiterals = [&](std::size_t n) -> std::string {
    if (n > in.size - in.pos) return "packed data ends inside a literal run";
    if (n > expected - produced) return "packed data unpacks beyond the page size";
    std::memcpy(dst + produced, in.p + in.pos, n);
    in.pos += n;
    produced += n;
    return {};
  };

  std::size_t run = literalLength(in);
  if (in.overrun) return "packed data ends inside a length";
  if (std::string e = copyLiterals(run); !e.empty()) return e;
  for (;;) {
    if (in.pos >= in.size) return "packed data lacks its end mark";
    std::uint8_t op = in.next();
    if (op == 0x11) break;
    std::size_t count = 0, offset = 0;
    run = 0;
    if (op >= 0x40) {
      count = (op >> 4) - 1u;
      std::uint8_t op2 = in.next();
      offset = (std::size_t{op2} << 2) | ((op & 0x0C) >> 2);
      run = op & 0x03;
    } else if (op >= 0x21) {
      count = op - 0x1Eu;
      twoByteOffset(in, offset, run);
    } else if (op == 0x20) {
      count = longCount(in) + 0x21;
      twoByteOffset(in, offset, run);
    } else if (op >= 0x12) {
      count = (op & 0x0F) + 2u;
      twoByteOffset(in, offset, run);
      offset += 0x3FFF;
    } else if (op == 0x10) {
      count = longCount(in) + 9;
      twoByteOffset(in, offset, run);
      offset += 0x3FFF;
    } else {
      return "packed data holds an unknown opcode";
    }
    if (run == 0) run = literalLength(in);
    if (in.overrun) return "packed data ends inside an opcode";
    // The copy starts offset + 1 bytes back and may overlap what it writes.
    if (offset + 1 > produced) return "packed data copies from before its start";
    if (count > expected - produced) return "packed data unpacks beyond the page size";
    const std::uint8_t* from = dst + produced - offset - 1;
    std::uint8_t* to = dst + produced;
    if (offset + 1 >= count) {
      std::memcpy(to, from, count);
    } else {
      for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    }
    produced += count;
    if (std::string e = copyLiterals(run); !e.empty()) return e;
  }
  out.resize(produced);
  return {};
}

namespace {

class Packer {
 public:
  explicit Packer(std::string& out) : out_(out) {}

  void byte(unsigned b) { out_.push_back(static_cast<char>(b & 0xFF)); }

  // Runs of 4 or more bytes (shorter ones ride in the copy opcodes).
  void literalLength(std::size_t n) {
    if (n <= 0x12) {
      byte(static_cast<unsigned>(n - 3));
      return;
    }
    byte(0);
    std::size_t v = n - 3 - 0x0F;
    while (v > 0xFF) {
      byte(0);
      v -= 0xFF;
    }
    byte(static_cast<unsigned>(v));
  }

  void longCount(std::size_t v) {
    if (v <= 0xFF) {
      byte(static_cast<unsigned>(v));
      return;
    }
    byte(0);
    v -= 0xFF;
    while (v > 0xFF) {
      byte(0);
      v -= 0xFF;
    }
    byte(static_cast<unsigned>(v));
  }

  void twoByteOffset(std::size_t offset, unsigned run) {
    byte(static_cast<unsigned>(((offset & 0x3F) << 2) | run));
    byte(static_cast<unsigned>(offset >> 6));
  }

  // A copy of `count` bytes from `offset` + 1 back, followed by `run`
  // literal bytes (whose length comes after when 4 or more).
  void copy(std::size_t count, std::size_t offset, std::size_t run) {
    unsigned small = run <= 3 ? static_cast<unsigned>(run) : 0;
    if (count <= 14 && offset <= 0x3FF) {
      byte(static_cast<unsigned>(((count + 1) << 4) | ((offset & 3) << 2) | small));
      byte(static_cast<unsigned>(offset >> 2));
    } else {
      if (count <= 0x21) {
        byte(static_cast<unsigned>(count + 0x1E));
      } else {
        byte(0x20);
        longCount(count - 0x21);
      }
      twoByteOffset(offset, small);
    }
    if (run > 3) literalLength(run);
  }

 private:
  std::string& out_;
};

constexpr std::size_t kHashBits = 15;
// Copies reach at most 0x4000 bytes back. The far forms (0x10, 0x12-0x1F,
// up to 0x7FFF back) are read, as files from the common CAD program hold
// them, but not written: another widespread reader takes the ones this
// packer would make differently.
constexpr std::size_t kMaxDistance = 0x3FFF + 1;  // largest offset + 1
constexpr int kChainDepth = 16;

std::uint32_t hash3(const std::uint8_t* p) {
  std::uint32_t v = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::string lz77Store(std::string_view data) {
  std::string out;
  out.reserve(data.size() + data.size() / 255 + 8);
  Packer pack(out);
  if (!data.empty()) pack.literalLength(data.size());
  out.append(data);
  pack.byte(0x11);
  return out;
}

std::string lz77Compress(std::string_view text) {
  std::string out;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  out.reserve(n / 2 + 16);
  Packer pack(out);

  // Pending: the last copy, not written until the literal run after it is
  // known, since that run's length rides in the copy's opcode.
  bool haveCopy = false;
  std::size_t copyCount = 0, copyOffset = 0;
  std::size_t litStart = 0;  // start of the literals not yet written

  std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int32_t> prev(n, -1);
  auto insert = [&](std::size_t i) {
    if (i + 3 > n) return;
    std::uint32_t h = hash3(data + i);
    prev[i] = head[h];
    head[h] = static_cast<std::int32_t>(i);
  };

  auto flush = [&](std::size_t litEnd) {
    std::size_t run = litEnd - litStart;
    if (haveCopy) {
      pack.copy(copyCount, copyOffset, run);
    } else if (run != 0) {
      pack.literalLength(run);  // the leading run: 4 bytes or more
    }
    out.append(text.substr(litStart, run));
  };

  std::size_t i = 0;
  while (i < n) {
    std::size_t bestLen = 0, bestDist = 0;
    // No copy inside the first 4 bytes: the leading run must be empty or
    // at least 4 long, and it cannot be empty.
    if (i >= 4 && i + 3 <= n) {
      std::int32_t cand = head[hash3(data + i)];
      const std::size_t limit = n - i;
      for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[cand]) {
        std::size_t dist = i - static_cast<std::size_t>(cand);
        if (dist > kMaxDistance) break;
        std::size_t len = 0;
        while (len < limit && data[cand + len] == data[i + len]) ++len;
        if (len >= 3 && len > bestLen) {
          bestLen = len;
          bestDist = dist;
          if (len >= 258) break;
        }
      }
    }
    if (bestLen == 0) {
      insert(i);
      ++i;
      continue;
    }
    flush(i);
    haveCopy = true;
    copyCount = bestLen;
    copyOffset = bestDist - 1;
    for (std::size_t k = 0; k < bestLen; ++k) insert(i + k);
    i += bestLen;
    litStart = i;
  }
  flush(n);
  pack.byte(0x11);
  return out;
}

}  // namespace kit::dwg
