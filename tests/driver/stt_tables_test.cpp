/*
 * Checks the driver's three lookup functions against rows of input and expected answer: direction
 * code to mode word, efficiency text to level bits, and sender names to dialect number. The
 * functions are called directly, without hooks or global state. Results beyond the return value
 * come back through pointers, which the loops set up afresh for each row.
 */
#include "driver/stt_tables.h"

#include <gtest/gtest.h>

namespace {

// Case does not matter but the whole code must match, so "DWG" and "IPSTX" give -1. The kit
// changes DXFO from 0x400E to 0x4012: 0x10 takes the place of 0xC.
TEST(SttTables, DirectionCodeToModeWord) {
  struct Case {
    const char* code;
    int kit;
    int mode;
  };
  const Case cases[] = {
      {"IPST", 0, 0x1},       {"igesi", 0, 0x1},      {"IGESI", 0, 0x1},      {"IPRE", 0, 0x2},
      {"IGESO", 0, 0x2},      {"DXFI", 0, 0x4011},    {"DXFI", 1, 0x4011},    {"DXFO", 0, 0x400E},
      {"DXFO", 1, 0x4012},    {"dwgi", 1, 0x8011},    {"DWGO", 1, 0x8012},    {"DWG", 0, -1},
      {"", 0, -1},            {nullptr, 0, -1},       {"IPSTX", 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(stt010_mode_der_richtung(c.code, c.kit), c.mode) << (c.code ? c.code : "null");
}

// The view is input and output: PLUS turns -1 into 1 but keeps 0, while G1B2 turns 0 into 1.
// Unknown text such as G1X gives 0xC, or 0x10 with the kit.
TEST(SttTables, EfficiencyToLevelBits) {
  struct Case {
    const char* text;
    int kit;
    int view_before;
    int bits;
    int view_after;
    int vdais;
  };
  const Case cases[] = {
      {"", 0, -1, 0xC, -1, 0},     {"G1", 0, -1, 0x4, -1, 0},      {"G1B1", 0, -1, 0xC, -1, 0},
      {"G1B2", 0, 0, 0x8C, 1, 0},  {"PLUS", 0, -1, 0x10, 1, 0},    {"PLUS", 0, 0, 0x10, 0, 0},
      {"VDAIS", 0, -1, 0, -1, 1},  {"STAT", 0, -1, 0x200, -1, 0},  {"G1X", 0, -1, 0xC, -1, 0},
      {"G1X", 1, -1, 0x10, -1, 0},
  };
  for (const Case& c : cases) {
    int view = c.view_before, vdais = 0;
    EXPECT_EQ(stt011_effk_bits(c.text, c.kit, &view, &vdais), c.bits) << c.text;
    EXPECT_EQ(view, c.view_after) << c.text;
    EXPECT_EQ(vdais, c.vdais) << c.text;
  }
}

// The product name decides when the native one is not recognised, and field receives the name that
// did.
TEST(SttTables, SendingSystems) {
  struct Case {
    const char* native;
    const char* product;
    int dialect;
    const char* field;
  };
  const Case cases[] = {
      {"EUKLID 3.1", "", 31, "EUKLID 3.1"},
      {"EUCLID-IS", "", 3, "EUCLID-IS"},
      {"SDRC Master Series 1 Drafting V2", "", 1, "SDRC Master Series 1 Drafting V2"},
      {"Computervision, Inc., Medusa", "", 5, "Computervision, Inc., Medusa"},
      {"AutoCAD-12", "", 10, "AutoCAD-12"},
      {"Ashlar Vellum", "", 11, "Ashlar Vellum"},
      {"Other", "KONSYS DRAFT 2", 8, "KONSYS DRAFT 2"},
      {"euclid", "", 0, ""},  // case matters
      {"", "", 0, ""},
  };
  for (const Case& c : cases) {
    std::string field;
    EXPECT_EQ(stt012_erkenne_sender(c.native, c.product, &field), c.dialect) << c.native;
    EXPECT_EQ(field, c.field) << c.native;
  }
}

}  // namespace
