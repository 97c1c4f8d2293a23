#include "kit/record_names.h"

#include <cctype>
#include <unordered_set>

#include "kit/tables.h"

namespace kit {
namespace {

// The length of the character at i: a "\U+xxxx" escape of the internal
// form counts as one.
std::size_t characterLength(std::string_view s, std::size_t i) {
  if (s[i] != '\\' || i + 7 > s.size() || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return 1;
  for (std::size_t k = i + 3; k < i + 7; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return 1;
  return 7;
}

bool allowedBefore2000(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '-' || c == '_' || c >= 0x80;
}

// The first characters of a name, at most max bytes, not cutting an escape.
std::string cut(std::string_view s, std::size_t max) {
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t len = characterLength(s, end);
    if (end + len > max) break;
    end += len;
  }
  return std::string(s.substr(0, end));
}

}  // namespace

std::string nameForRelease(std::string_view name, Release r) {
  const bool restricted = !atLeast(r, Release::R2000);
  std::string out = cut(name, maxNameLength(r));
  if (!restricted) return out;
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t len = characterLength(out, i);
    if (len == 1) {
      const auto c = static_cast<unsigned char>(out[i]);
      // Latin-1 has the upper case of its small letters 0x20 below them
      // (but for the division sign among them).
      if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) out[i] = static_cast<char>(c - 0x20);
      else if (!allowedBefore2000(c) && !(i == 0 && c == '*')) out[i] = '_';
    }
    i += len;
  }
  return out;
}

std::vector<std::string> namesForRelease(const std::vector<std::string>& names, Release r) {
  std::unordered_set<std::string> used;
  for (const std::string& n : names) used.insert(upperName(n));
  const std::string mark = atLeast(r, Release::R2000) ? "~" : "_";
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& n : names) {
    std::string fitted = nameForRelease(n, r);
    // A name that changed only in case still has its own place.
    if (upperName(fitted) != upperName(n)) {
      const std::string base = fitted;
      for (int k = 1; used.count(upperName(fitted)); ++k) {
        const std::string suffix = mark + std::to_string(k);
        fitted = cut(base, maxNameLength(r) - suffix.size()) + suffix;
      }
      used.insert(upperName(fitted));
    }
    out.push_back(std::move(fitted));
  }
  return out;
}

}  // namespace kit
