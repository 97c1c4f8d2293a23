/*
 * Turns texts into the numbers that steer a run: a direction code into the mode word, an
 * efficiency text into bits that are ORed into it, and a sender's name into a dialect. The lookups
 * keep no state and work on constant tables or fixed comparisons.
 */
#include "driver/stt_tables.h"

#include <string_view>

namespace {

struct Direction {
  const char* code;
  int mode;
  int mode_with_kit;
};
// Only DXFO differs with the kit: 0x4012 instead of 0x400E.
constexpr Direction kDirections[] = {
    {"IPST", 0x1, 0x1},       {"IGESI", 0x1, 0x1},      {"IPRE", 0x2, 0x2},       {"IGESO", 0x2, 0x2},
    {"DXFI", 0x4011, 0x4011}, {"DXFO", 0x400E, 0x4012}, {"DWGI", 0x8011, 0x8011}, {"DWGO", 0x8012, 0x8012},
};

struct Sender {
  const char* begins;
  int dialect;
};
constexpr Sender kSenders[] = {
    {"SDRC Master Series 1 Drafting", 1}, {"PAFEC DOGS", 2}, {"EUCLID", 3}, {"EUKLID", 31},
    {"Tarquel", 4}, {"Computervision, Inc., Medusa", 5}, {"Unigraphics", 6}, {"PROREN", 7},
    {"KONSYS DRAFT", 8}, {"MCS Inc. ANVIL-5000", 9}, {"AutoCAD-12", 10}, {"Ashlar", 11},
};

// substr shortens the count to the text's length, so a text shorter than the prefix just compares
// unequal.
bool begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

int stt010_mode_der_richtung(const char* code, int toolkit_mode) {
  if (!code) return -1;
  std::string upper(code);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Direction& d : kDirections)
    if (upper == d.code) return toolkit_mode ? d.mode_with_kit : d.mode;
  return -1;
}

int stt011_effk_bits(const std::string& text, int toolkit_mode, int* view_art, int* vdais) {
  if (text.empty() || text == "G1B1") return 0x4 | 0x8;
  if (text == "G1") return 0x4;
  if (text == "G1B2") {
    *view_art = 1;
    return 0x4 | 0x8 | 0x80;
  }
  if (text == "PLUS") {
    if (*view_art == -1) *view_art = 1;
    return 0x10;
  }
  if (text == "VDAIS") {
    *vdais = 1;
    return 0;
  }
  if (text == "STAT") return 0x200;
  // An unknown text is not an error: it counts as G1B1 (0xC), or as 0x10 with the kit.
  return toolkit_mode ? 0x10 : 0x4 | 0x8;
}

int stt012_erkenne_sender(const std::string& native, const std::string& product, std::string* field) {
  for (const Sender& s : kSenders)
    if (begins(native, s.begins)) {
      *field = native;
      return s.dialect;
    }
  // The product text is tried only after the native one has failed, and only for this system.
  // Without a match *field stays untouched.
  if (begins(product, "KONSYS DRAFT")) {
    *field = product;
    return 8;
  }
  return 0;
}
