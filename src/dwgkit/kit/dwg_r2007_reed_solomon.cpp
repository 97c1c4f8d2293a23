/*
 * Encodes and mends 255-byte Reed-Solomon blocks over GF(256). The constructor fills power and log
 * tables, derives the generator polynomial and tabulates its products; after that the two shared
 * code objects are only read. encode cuts the data into blocks of k bytes, fills up the last one
 * and gets each block's parity from encodeBlock by polynomial division. decode gathers each block
 * back from either layout, lets decodeBlock correct it in place, and goes on past a block that
 * cannot be mended, so the remaining blocks still reach out.
 */
#include "kit/dwg_r2007_reed_solomon.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit::dwg {

const ReedSolomon& ReedSolomon::systemPages() {
  static const ReedSolomon code(239, 0x169);
  return code;
}

const ReedSolomon& ReedSolomon::dataPages() {
  static const ReedSolomon code(251, 0x11D);
  return code;
}

ReedSolomon::ReedSolomon(std::size_t k, unsigned poly) : k_(k) {
  unsigned x = 1;
  for (int i = 0; i < 255; ++i) {
    exp_[i] = static_cast<std::uint8_t>(x);
    log_[x] = i;
    x <<= 1;
    // poly includes its x^8 term, so the xor also clears bit 8: with 0x169, 0x80 is followed by
    // 0x100 ^ 0x169 = 0x69. It must be primitive, or x would repeat early and leave gaps in log_.
    // log_[0] stays 0 without being a logarithm, so zero operands need their own test.
    if (x & 0x100) x ^= poly;
  }
  // The repeated powers let mul add two logs, at most 508, without reducing modulo 255.
  for (int i = 255; i < 512; ++i) exp_[i] = exp_[i - 255];
  // gen = prod (x - alpha^-i), i = 1 .. n - k; gen_[0] is the x^(n-k) term.
  const std::size_t parity = kBlock - k_;
  std::vector<std::uint8_t> g{1};
  for (std::size_t i = 1; i <= parity; ++i) {
    std::uint8_t root = exp_[(255 - i) % 255];
    std::vector<std::uint8_t> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= mul(g[j], root);
    }
    g = std::move(next);
  }
  std::copy(g.begin(), g.end(), gen_.begin());
  for (std::size_t i = 0; i < parity; ++i)
    for (unsigned v = 0; v < 256; ++v) {
      byRoot_[i][v] = mul(static_cast<std::uint8_t>(v), exp_[i + 1]);
      byGen_[i][v] = mul(static_cast<std::uint8_t>(v), gen_[i + 1]);
    }
}

void ReedSolomon::encodeBlock(const std::uint8_t* data, std::uint8_t* parity) const {
  const std::size_t np = kBlock - k_;
  std::uint8_t rem[16] = {};
  for (std::size_t j = 0; j < k_; ++j) {
    // One step of long division with data[0] as the highest term, which is why the generator has
    // the inverse roots. Its leading 1 cancels coef, so byGen_ starts at gen_[1].
    std::uint8_t coef = data[j] ^ rem[0];
    std::memmove(rem, rem + 1, np - 1);
    rem[np - 1] = 0;
    for (std::size_t i = 0; i < np; ++i) rem[i] ^= byGen_[i][coef];
  }
  std::memcpy(parity, rem, np);
}

int ReedSolomon::decodeBlock(std::uint8_t* c) const {
  const int np = static_cast<int>(kBlock - k_);
  // Syndromes S_r = c(alpha^r), r = 1 .. np, all taken in one pass.
  std::uint8_t s[16] = {};
  for (int j = static_cast<int>(kBlock) - 1; j >= 0; --j)
    for (int r = 0; r < np; ++r) s[r] = byRoot_[r][s[r]] ^ c[j];
  std::uint8_t any = 0;
  for (int r = 0; r < np; ++r) any |= s[r];
  if (any == 0) return 0;
  // Berlekamp-Massey: the error locator lambda(x), lambda[0] = 1.
  std::uint8_t lambda[17] = {1}, prev[17] = {1}, tmp[17];
  int errors = 0, shift = 1;
  std::uint8_t prevDisc = 1;
  // prev is the locator from before the last length change, prevDisc its discrepancy. A single
  // error e at byte j has the syndromes e * alpha^j, e * alpha^(2j) and so on; two steps then give
  // lambda = 1 + alpha^j x, whose root is alpha^-j.
  for (int n = 0; n < np; ++n) {
    std::uint8_t d = s[n];
    for (int i = 1; i <= errors; ++i) d ^= mul(lambda[i], s[n - i]);
    if (d == 0) {
      ++shift;
      continue;
    }
    const std::uint8_t factor = exp_[(log_[d] + 255 - log_[prevDisc]) % 255];
    std::memcpy(tmp, lambda, sizeof lambda);
    for (int i = 0; i + shift <= np; ++i) lambda[i + shift] ^= mul(factor, prev[i]);
    if (2 * errors <= n) {
      errors = n + 1 - errors;
      std::memcpy(prev, tmp, sizeof prev);
      prevDisc = d;
      shift = 1;
    } else {
      ++shift;
    }
  }
  if (errors == 0 || 2 * errors > np) return -1;
  // omega(x) = S(x) lambda(x) mod x^np, S(x) = sum S_(i+1) x^i.
  std::uint8_t omega[16] = {};
  for (int i = 0; i < np; ++i)
    for (int j = 0; j <= std::min(i, errors); ++j) omega[i] ^= mul(lambda[j], s[i - j]);
  // Chien search: an error at byte j when lambda(alpha^-j) = 0; Forney
  // gives its value omega(X^-1) / lambda'(X^-1).
  int found = 0, changed = 0;
  for (int j = 0; j < static_cast<int>(kBlock); ++j) {
    const int inv = (255 - j) % 255;  // log of alpha^-j
    std::uint8_t v = 0;
    for (int i = errors; i >= 0; --i) v = static_cast<std::uint8_t>(mul(v, exp_[inv]) ^ lambda[i]);
    if (v != 0) continue;
    std::uint8_t num = 0, den = 0;
    for (int i = np - 1; i >= 0; --i) num = static_cast<std::uint8_t>(mul(num, exp_[inv]) ^ omega[i]);
    // The formal derivative keeps the odd terms: lambda_(2m+1) x^(2m).
    for (int i = errors - ((errors % 2) == 0 ? 1 : 0); i >= 1; i -= 2)
      den = static_cast<std::uint8_t>(mul(den, mul(exp_[inv], exp_[inv])) ^ lambda[i]);
    if (den == 0) return -1;
    if (num != 0) {
      // For that single error omega is e * alpha^j and the derivative alpha^j, so the quotient is
      // e.
      c[j] ^= exp_[(log_[num] + 255 - log_[den]) % 255];
      ++changed;
    }
    ++found;
  }
  // A locator with fewer roots in the block than its degree means too many errors. Bytes of c may
  // already be altered by now, so the caller needs a copy to go back to.
  if (found != errors) return -1;
  // The mended block must be a code word.
  std::uint8_t check[16] = {};
  for (int j = static_cast<int>(kBlock) - 1; j >= 0; --j)
    for (int r = 0; r < np; ++r) check[r] = byRoot_[r][check[r]] ^ c[j];
  for (int r = 0; r < np; ++r)
    if (check[r] != 0) return -1;
  return changed;
}

std::string ReedSolomon::encode(std::string_view data, bool interleaved) const {
  const std::size_t blocks = blocksFor(data.size()), np = kBlock - k_;
  std::string out(codedSize(data.size(), interleaved), '\0');
  if (!interleaved) out.replace(0, data.size(), data);
  std::uint8_t block[kBlock];
  for (std::size_t b = 0; b < blocks; ++b) {
    std::memset(block, 0, sizeof block);
    std::memcpy(block, data.data() + b * k_, std::min(k_, data.size() - b * k_));
    encodeBlock(block, block + k_);
    if (interleaved) {
      for (std::size_t j = 0; j < kBlock; ++j) out[j * blocks + b] = static_cast<char>(block[j]);
    } else {
      std::memcpy(out.data() + data.size() + b * np, block + k_, np);
    }
  }
  return out;
}

bool ReedSolomon::decode(std::string_view coded, std::size_t n, bool interleaved, std::string& out,
                         std::size_t* corrected) const {
  const std::size_t blocks = blocksFor(n), np = kBlock - k_;
  out.assign(n, '\0');
  if (corrected) *corrected = 0;
  if (coded.size() < codedSize(n, interleaved)) return false;
  bool ok = true;
  std::uint8_t block[kBlock];
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t have = std::min(k_, n - b * k_);
    if (interleaved) {
      for (std::size_t j = 0; j < kBlock; ++j) block[j] = static_cast<std::uint8_t>(coded[j * blocks + b]);
    } else {
      std::memcpy(block, coded.data() + b * k_, have);
      std::memcpy(block + k_, coded.data() + n + b * np, np);
    }
    // A short last block that is not interleaved passes unchecked, as nothing valid was put
    // between have and k_: with n = 300 and k 251, the second block has 49 bytes.
    if (interleaved || have == k_) {
      std::uint8_t before[kBlock];
      std::memcpy(before, block, sizeof block);
      const int mended = decodeBlock(block);
      if (mended < 0) {
        ok = false;
        std::memcpy(block, before, sizeof block);
      } else if (corrected) {
        *corrected += static_cast<std::size_t>(mended);
      }
    }
    std::memcpy(out.data() + b * k_, block, have);
  }
  return ok;
}

}  // namespace kit::dwg
