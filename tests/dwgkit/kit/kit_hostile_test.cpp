// Hostile values in the kit's DXF reader: records sharing a handle, records
// without groups or names, integers at the limits of their groups, reals
// and NaN in integer groups. Each is read with a note and a sound default;
// the drawing writes and reads back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/kit.h"
#include "kit/dxf_groups.h"

namespace {

using namespace kit;

std::string drawing(const std::string& tables, const std::string& entities = "") {
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n";
  s += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
  s += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  return s;
}

std::string table(const std::string& name, const std::string& records) {
  return "0\nTABLE\n2\n" + name + "\n70\n1\n" + records + "0\nENDTAB\n";
}

int notesWith(const Status& st, const std::string& text) {
  return static_cast<int>(std::count_if(st.notes.begin(), st.notes.end(),
                                        [&](const std::string& n) { return n.find(text) != std::string::npos; }));
}

// Reads, writes as DXF of the same release and reads again.
std::unique_ptr<Database> reread(Database& db) {
  std::string out;
  EXPECT_TRUE(writeData(db, FileType::Dxf, db.release, out).ok);
  std::unique_ptr<Database> again;
  EXPECT_TRUE(readData(out, again).ok);
  return again;
}

TEST(KitHostile, RecordsSharingAHandle) {
  const std::string dims = table("DIMSTYLE", "0\nDIMSTYLE\n105\n1A\n2\nFIRST\n0\nDIMSTYLE\n105\n1A\n2\nSECOND\n"
                                             "0\nDIMSTYLE\n105\n1A\n2\nTHIRD\n");
  const std::string layers = table("LAYER", "0\nLAYER\n5\n1A\n2\nL1\n0\nLAYER\n5\n1B\n2\nL2\n");
  for (const std::string& tables : {dims, layers + dims}) {
    std::unique_ptr<Database> db;
    Status st = readData(drawing(tables), db);
    ASSERT_TRUE(st.ok) << st.message;
    const DimStyleRecord* a = db->dimStyles().find("FIRST");
    const DimStyleRecord* b = db->dimStyles().find("SECOND");
    const DimStyleRecord* c = db->dimStyles().find("THIRD");
    ASSERT_TRUE(a && b && c);
    // The first keeps its handle unless a record before it had it; no two
    // records share one.
    EXPECT_NE(a->handle, b->handle);
    EXPECT_NE(b->handle, c->handle);
    EXPECT_NE(a->handle, c->handle);
    EXPECT_EQ(db->open(ObjectId{b->handle}), b);
    EXPECT_EQ(notesWith(st, "handle 1A used by more than one record"), 1);  // reported once
  }
}

TEST(KitHostile, RecordsWithoutGroupsOrNames) {
  struct Case {
    std::string tables;
    const char* note;
  };
  const Case cases[] = {
      {table("DIMSTYLE", "0\nDIMSTYLE\n"), "dimension style without a name"},
      {table("DIMSTYLE", "0\nDIMSTYLE\n0\nDIMSTYLE\n"), "dimension style without a name"},
      {table("LAYER", "0\nLAYER\n62\n3\n"), "layer without a name"},
      {table("LTYPE", "0\nLTYPE\n5\n30\n"), "line type without a name"},
      {table("STYLE", "0\nSTYLE\n3\nx.shx\n"), "text style without a name"},
      {table("APPID", "0\nAPPID\n"), "application id without a name"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Database> db;
    Status st = readData(drawing(c.tables), db);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_GE(notesWith(st, c.note), 1) << c.note;
    ASSERT_TRUE(reread(*db)) << c.note;
  }
  // A shape-file style has no name of its own: it is still left out.
  std::unique_ptr<Database> db;
  Status st = readData(drawing(table("STYLE", "0\nSTYLE\n70\n1\n3\nltypeshp.shx\n")), db);
  ASSERT_TRUE(st.ok);
  EXPECT_EQ(notesWith(st, "without a name"), 0);
}

TEST(KitHostile, IntegerGroupsBeyondTheirRange) {
  struct Case {
    std::string tables;
    std::string entities;
    int layerColour;   // of layer "L", -1: not checked
    int entityColour;  // of the first entity, -1: not checked
  };
  const std::string line = "0\nLINE\n8\nL\n10\n0\n20\n0\n11\n1\n21\n1\n";
  const Case cases[] = {
      {table("LAYER", "0\nLAYER\n2\nL\n62\n-2147483648\n"), "", 7, -1},
      {table("LAYER", "0\nLAYER\n2\nL\n62\n-32768\n"), "", 32768, -1},
      {table("LAYER", "0\nLAYER\n2\nL\n62\nnan\n"), "", 7, -1},
      {"", line + "62\n1e300\n", -1, kColorByLayer},
      {"", line + "62\n2.5\n", -1, kColorByLayer},
      {"", line + "62\n99999999999999999999\n", -1, kColorByLayer},
      {"", "0\nMTEXT\n8\nL\n10\n0\n20\n0\n40\n2.5\n71\n-2147483648\n1\ntext\n", -1, kColorByLayer},
      {"", "0\nMTEXT\n8\nL\n10\n0\n20\n0\n40\n2.5\n71\n-32768\n1\ntext\n", -1, kColorByLayer},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Database> db;
    Status st = readData(drawing(c.tables, c.entities), db);
    ASSERT_TRUE(st.ok) << st.message;
    if (c.layerColour >= 0) {
      ASSERT_TRUE(db->layers().find("L"));
      EXPECT_EQ(db->layers().find("L")->color, c.layerColour) << c.tables;
    }
    if (c.entityColour >= 0) {
      ASSERT_FALSE(db->modelSpace()->entities.empty());
      EXPECT_EQ(db->modelSpace()->entities.front()->color, c.entityColour) << c.entities;
    }
    const bool fault = c.tables.find("32768") == std::string::npos && c.entities.find("-32768") == std::string::npos;
    EXPECT_EQ(notesWith(st, "is no integer of its range") > 0, fault) << c.tables << c.entities;
    // Every release writes the drawing, release 12 turning MTEXT into texts.
    for (Release r : {Release::R12, Release::R2000}) {
      std::string out;
      EXPECT_TRUE(writeData(*db, FileType::Dxf, r, out).ok);
    }
  }
}

TEST(KitHostile, BinaryIntegerGroupsBeyondTheirRange) {
  // A real group asked for an integer, and a 64-bit group beyond a double's
  // exact range: read without undefined behaviour.
  std::string data(kBinarySentinel);
  auto code = [&](int c) { data += static_cast<char>(c & 0xFF), data += static_cast<char>((c >> 8) & 0xFF); };
  auto str = [&](int c, const std::string& v) { code(c), data += v, data += '\0'; };
  str(0, "SECTION"), str(2, "ENTITIES"), str(0, "LINE"), str(8, "0");
  code(160);
  data += std::string(7, '\xff') + '\x7f';
  str(0, "ENDSEC"), str(0, "SECTION"), str(2, "OBJECTS"), str(0, "XRECORD"), str(5, "1F"), str(100, "AcDbXrecord");
  code(160);
  data += std::string(7, '\xff') + '\x7f';
  code(40);
  data += std::string(7, '\xff') + '\x7f';  // NaN
  str(0, "ENDSEC"), str(0, "EOF");
  std::unique_ptr<Database> db;
  ASSERT_TRUE(readData(data, db).ok);
  std::string out;
  EXPECT_TRUE(writeData(*db, FileType::Dxf, Release::R2000, out).ok);
}

TEST(KitHostile, DimensionStyleKeepsItsTextStyleThroughARewrite) {
  // The style's handle was taken by a layer first: the style gets a new
  // handle and the dimension style still names the style, also in the copy.
  const std::string tables = table("LAYER", "0\nLAYER\n5\n40\n2\nL\n") +
                             table("STYLE", "0\nSTYLE\n5\n40\n2\nNARROW\n3\nromans.shx\n") +
                             table("DIMSTYLE", "0\nDIMSTYLE\n105\n41\n2\nDS\n340\n40\n");
  std::unique_ptr<Database> db;
  Status st = readData(drawing(tables), db);
  ASSERT_TRUE(st.ok) << st.message;
  ASSERT_TRUE(db->dimStyles().find("DS"));
  EXPECT_EQ(db->dimStyles().find("DS")->textStyle, "NARROW");
  auto again = reread(*db);
  ASSERT_TRUE(again && again->dimStyles().find("DS"));
  EXPECT_EQ(again->dimStyles().find("DS")->textStyle, "NARROW");
  // A reference that names no style is reported, not silently replaced.
  st = readData(drawing(table("DIMSTYLE", "0\nDIMSTYLE\n105\n41\n2\nDS\n340\n77\n")), db);
  ASSERT_TRUE(st.ok);
  EXPECT_EQ(notesWith(st, "text style 77 not found"), 1);
}

}  // namespace
