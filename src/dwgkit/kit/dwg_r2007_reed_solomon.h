// The Reed-Solomon codes of the 2007 DWG layout over GF(256): (255, 239)
// for system pages (8 byte errors corrected per block) and (255, 251) for
// data pages (2 per block). A block is its k data bytes followed by its
// n - k parity bytes; byte j is the coefficient of x^j and the code's
// roots are alpha^1 ... alpha^(n-k). Several blocks are either interleaved
// byte by byte (byte j of block b at j * blocks + b, padding included), or
// stored as all the data bytes followed by each block's parity in turn; then
// the last block's fill is not stored, and that block cannot be checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::dwg {

class ReedSolomon {
 public:
  static constexpr std::size_t kBlock = 255;

  // The two codes of the format.
  static const ReedSolomon& systemPages();  // k 239, x^8+x^6+x^5+x^3+1
  static const ReedSolomon& dataPages();    // k 251, x^8+x^4+x^3+x^2+1

  std::size_t dataSize() const { return k_; }

  // Writes the n - k parity bytes of the k bytes at data.
  void encodeBlock(const std::uint8_t* data, std::uint8_t* parity) const;
  // Corrects up to (n - k) / 2 wrong bytes of one block in place and
  // returns how many it mended (0 for a clean block, the common case, told
  // by its syndromes alone); -1 when the block has more errors than that.
  int decodeBlock(std::uint8_t* block) const;

  // The number of blocks for n data bytes.
  std::size_t blocksFor(std::size_t n) const { return (n + k_ - 1) / k_; }
  // The coded size of n data bytes.
  std::size_t codedSize(std::size_t n, bool interleaved) const {
    return interleaved ? blocksFor(n) * kBlock : n + blocksFor(n) * (kBlock - k_);
  }

  // Encodes the data (the last block filled with zeros).
  std::string encode(std::string_view data, bool interleaved) const;
  // Decodes codedSize(n) bytes into the n data bytes, correcting what can
  // be corrected; `corrected` counts the bytes mended. False when a block
  // has too many errors (out then holds the data bytes as they stand).
  bool decode(std::string_view coded, std::size_t n, bool interleaved, std::string& out,
              std::size_t* corrected = nullptr) const;

 private:
  ReedSolomon(std::size_t k, unsigned poly);
  std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
    return a == 0 || b == 0 ? 0 : exp_[log_[a] + log_[b]];
  }

  std::size_t k_;
  std::array<std::uint8_t, 512> exp_{};
  std::array<int, 256> log_{};
  // The generator with the roots alpha^-1 ... alpha^-(n-k), highest degree
  // first, which encodes the blocks read backwards.
  std::array<std::uint8_t, 17> gen_{};
  // Products by a fixed factor, one table of 256 per factor: by the roots
  // alpha^1 ... alpha^(n-k) (syndromes) and by the generator's
  // coefficients (encoding). They spare the logarithm per byte.
  std::array<std::array<std::uint8_t, 256>, 16> byRoot_{};
  std::array<std::array<std::uint8_t, 256>, 16> byGen_{};
};

}  // namespace kit::dwg
