// The export-file reader: header records, the record scan, the parameter
// primitives, the element-id index and the level list.
#include <gtest/gtest.h>

#include "driver/stt_switches.h"
#include "hse_fixture.h"
#include "igesmodel/igs_strc_glob.h"

namespace {

using namespace hsetest;

// Keeps IGES_SPEZ_ART from leaking between tests: the header reader writes this global, so each
// test starts with 0 and the earlier value is put back at the end. A case stores its text with
// datei(), then either lets hse100_init_hole_velm_elem() read header and index and walks the
// records with hse110_hole_next_velm_elem(), or opens the file itself and calls the parameter
// primitives. Results are read back from globals, so every step depends on the ones before it.
class ReaderTest : public HseTest {
 protected:
  void SetUp() override {
    HseTest::SetUp();
    saved_spez_ = IGES_SPEZ_ART;
    IGES_SPEZ_ART = 0;
  }
  void TearDown() override {
    IGES_SPEZ_ART = saved_spez_;
    HseTest::TearDown();
  }
  int header(const std::string& text) {
    datei(text);
    // Cleared after the file is stored and before the reader runs, so that meldungen holds the
    // messages of this one header read.
    meldungen.clear();
    return hse100_init_hole_velm_elem();
  }
  int saved_spez_ = 0;
};

// One row of the header table. Rows with a result other than 0 are compared by result and
// meldungen alone; the globals are checked after a successful read.
struct KopfFall {
  const char* name;
  std::string text;
  int result;
  int vers;
  int spez;
  long elli;
  VEKTOR ref;
  // The list is sized by the z values found, not by the declared count: "fewer z values than
  // declared" announces 3, holds 10 and 20, and ends with 2 slots and 2 stored, plus message 1000.
  int slots, stored;  // -1: no level list
  std::vector<int> meldungen;
};

TEST_F(ReaderTest, HeaderRecords) {
  // Minimum corner -10/-20, maximum corner 100/50, then the count 2 and the z values 0.0 and 5.0.
  const std::string gen2 = "@general 1\n#-10\n#-20\n#100\n#50\n#2\n#0.0\n#5.0\n";
  const KopfFall faelle[] = {
      {"plain", gen2, 0, 0, 0, 0, {}, 2, 2, {}},
      {"version and system", "@fileversion 0\n#1\n#V1\n#Tarquel2\n" + gen2, 0, 1, 4, 0, {}, 2, 2, {}},
      {"system name compared by case", "@fileversion 0\n#1\n#V1\n#tarquel\n" + gen2, 0, 1, 0, 0, {}, 2, 2, {}},
      {"version after general has no effect", gen2 + "@fileversion 0\n#1\n#V1\n#X\n", 0, 0, 0, 0, {}, 2, 2, {}},
      {"ellipse version", "@elemversion 0\n#ellips 2\n" + gen2, 0, 0, 0, 2, {}, 2, 2, {}},
      {"other element version word", "@elemversion 0\n#spline 2\n" + gen2, 0, 0, 0, 0, {}, 2, 2, {}},
      {"reference after general", gen2 + "@reference 0\n#100\n#50\n#1\n", 0, 0, 0, 0, {100, 50, 1}, 2, 2, {}},
      {"reference elsewhere ignored", gen2 + line(1, 0, 0, 1, 1) + "@reference 0\n#100\n#50\n#1\n", 0, 0, 0, 0, {},
       2, 2, {}},
      {"records before general", line(1, 0, 0, 1, 1) + gen2, 0, 0, 0, 0, {}, 2, 2, {}},
      {"fewer z values than declared", "@general 1\n#0\n#0\n#1\n#1\n#3\n#10\n#20\n" + line(1, 0, 0, 1, 1), 0, 0, 0, 0,
       {}, 2, 2, {1000}},
      {"z values cut by the end of the file", "@general 1\n#0\n#0\n#1\n#1\n#3\n#10\n", 0, 0, 0, 0, {}, 1, 1, {1000}},
      {"huge z count", "@general 1\n#0\n#0\n#1\n#1\n#2000000000\n#10\n@line 1\n", 0, 0, 0, 0, {}, 1, 1,
       {1000}},
      {"no z values", "@general 1\n#0\n#0\n#1\n#1\n#0\n", 0, 0, 0, 0, {}, 0, 0, {1020}},
      {"no general record", line(1, 0, 0, 1, 1), -1, 0, 0, 0, {}, -1, 0, {7201}},
      {"empty file", "", -1, 0, 0, 0, {}, -1, 0, {7201}},
      {"general ends early", "@general 1\n#0\n#0\n#1\n@line 1\n", -1, 0, 0, 0, {}, -1, 0, {1000, 7201}},
      {"unreadable extent", "@general 1\n#0\n#abc\n#1\n#1\n#0\n", -1, 0, 0, 0, {}, -1, 0, {7201}},
      {"unreadable z value", "@general 1\n#0\n#0\n#1\n#1\n#1\n#zz\n", -1, 0, 0, 0, {}, 2, 0, {7201}},
      {"CR LF", "@fileversion 0\r\n#1\r\n#V1\r\n#Tarquel\r\n@general 1\r\n#-10\r\n#-20\r\n#100\r\n#50\r\n#2\r\n#0.0\r\n#5.0\r\n",
       0, 1, 4, 0, {}, 2, 2, {}},
      {"no final line end", "@general 1\n#-10\n#-20\n#100\n#50\n#1\n#0.0", 0, 0, 0, 0, {}, 1, 1, {}},
  };
  for (const KopfFall& f : faelle) {
    SCOPED_TRACE(f.name);
    // SetUp runs once for the whole table. Without this reset the 4 from "version and system"
    // could still stand when the next row expects 0.
    IGES_SPEZ_ART = 0;
    EXPECT_EQ(header(f.text), f.result);
    EXPECT_EQ(meldungen, f.meldungen);
    if (f.result != 0) continue;
    EXPECT_EQ(glob_idat_vers, f.vers);
    EXPECT_EQ(IGES_SPEZ_ART, f.spez);
    EXPECT_EQ(glob_elli_vers, f.elli);
    EXPECT_EQ(hse101_hole_ref_world().x, f.ref.x);
    EXPECT_EQ(hse101_hole_ref_world().y, f.ref.y);
    EXPECT_EQ(hse101_hole_ref_world().z, f.ref.z);
    // The length counts every byte, including the carriage returns of the "CR LF" row.
    EXPECT_EQ(glob_idat_datl, static_cast<long>(f.text.size()));
    // The header pass must leave the file at its start, because the record scan that follows also
    // delivers records standing before @general.
    EXPECT_EQ(inp_all.tell(), 0);
    ASSERT_NE(pglob_z_array(), nullptr);
    EXPECT_EQ(pglob_z_array()->slots(), f.slots);
    EXPECT_EQ(pglob_z_array()->stored(), f.stored);
  }
  // Extents and the largest coordinate into the Global section.
  ASSERT_EQ(header(gen2), 0);
  EXPECT_EQ(IGES_GLOB_STRC.ext_min_x, -10);
  EXPECT_EQ(IGES_GLOB_STRC.ext_min_y, -20);
  EXPECT_EQ(IGES_GLOB_STRC.ext_max_x, 100);
  EXPECT_EQ(IGES_GLOB_STRC.ext_max_y, 50);
  EXPECT_EQ(IGES_GLOB_STRC.max_coord, 100);
}

TEST_F(ReaderTest, RecordScan) {
  // Records before the header are scanned too; unknown keywords and ids
  // that are no numbers make no index entry.
  const std::string f = line(4, 0, 0, 1, 1) + kopf() + "@bogus 5\n#1\n" + line(0, 0, 0, 1, 1) +
                        "@line abc\n#visible\n" + "@userdef 9\n" +  // a definition without any parameter
                        "@userref 10\n#a\n#b\n#sym\n#x\n" + "@text 11\n#visible\n#1\n";
  datei(f);
  ASSERT_EQ(hse100_init_hole_velm_elem(), 0);
  std::vector<std::pair<int, int>> gelesen;
  std::vector<std::string> namen;
  int posi = 0, type = 0;
  for (;;) {
    // Declared inside the loop so that the name "sym" of the userref cannot carry over to the text
    // record after it, which has none.
    VELM_SYMB_DATN s;
    // Any nonzero return ends the loop, so a read error shows up as a list that is too short.
    if (hse110_hole_next_velm_elem(&posi, &type, &s) != 0) break;
    gelesen.emplace_back(posi, type);
    namen.push_back(s.name_anzl ? s.name : "-");
  }
  const std::vector<std::pair<int, int>> soll = {
      {posi_of(f, "line 4"), 110},    {posi_of(f, "general 1"), 0},   {posi_of(f, "bogus 5"), 0},
      {posi_of(f, "line 0"), 110},    {posi_of(f, "line abc"), 110},  {posi_of(f, "userdef 9"), 308},
      {posi_of(f, "userref 10"), 408}, {posi_of(f, "text 11"), 212}};
  EXPECT_EQ(gelesen, soll);
  // The definition without parameters names nothing and hides nothing.
  EXPECT_EQ(namen, (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "sym", "-"}));
  // A search answers 0 for an id without an entry. The 5 is missing because its keyword is
  // unknown, not because of the number.
  EXPECT_EQ(glob_id_array.search("4"), posi_of(f, "line 4"));
  EXPECT_EQ(glob_id_array.search("5"), 0);
  EXPECT_EQ(glob_id_array.search("0"), 0);
  EXPECT_EQ(glob_id_array.search("abc"), 0);
  EXPECT_EQ(glob_id_array.search("9"), posi_of(f, "userdef 9"));
  // A further call after the end answers -99, here without a structure for the symbol data.
  EXPECT_EQ(hse110_hole_next_velm_elem(&posi, &type, nullptr), -99);
}

TEST_F(ReaderTest, UserRefOfFileVersionOne) {
  // With file version 1 the symbol name is the fifth parameter of a userref; in RecordScan,
  // without a version record, it is the third. The version record has to precede @general to take
  // effect.
  const std::string f = "@fileversion 0\n#1\n#V\n#S\n" + kopf() + "@userref 3\n#Layer A\n#w\n#a\n#b\n#sym1\n";
  datei(f);
  ASSERT_EQ(hse100_init_hole_velm_elem(), 0);
  int posi = 0, type = 0;
  VELM_SYMB_DATN s;
  // Passes over the version and general records, which have type 0. The assertion inside ends the
  // test if the scan runs out, so the loop cannot spin.
  do {
    ASSERT_EQ(hse110_hole_next_velm_elem(&posi, &type, &s), 0);
  } while (type == 0);
  EXPECT_EQ(type, 408);
  EXPECT_EQ(s.name, "sym1");
}

TEST_F(ReaderTest, ParameterPrimitives) {
  // All reads below share one file position, each starting where the last one stopped. The calls
  // must therefore stay in the order of these parameters.
  datei("#1.5 2.5 3.5\n#5\n# 5\n#5 blue\n#12#13\n#14 #15\n#\n  7\n#abc\n#2147483648\n");
  // No header is read in this test, so it has to open the stored file itself.
  inp_all.oeffnen(ZIEL_DATEI_NAME);
  PUNKT p;
  // Only x and y are taken from the line: the 3.5 is dropped and z becomes 0.
  EXPECT_EQ(hse151_read_point_param(&p), 0);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, 2.5);
  EXPECT_EQ(p.z, 0.0);
  int farbe = -1;
  // A preset that the file does not contain, to tell a name left untouched from one that was
  // written.
  std::string name = "old";
  EXPECT_EQ(hse152_read_color_number(&farbe, &name), 0);
  EXPECT_EQ(farbe, 5);
  EXPECT_EQ(name, "old");
  farbe = -1;
  EXPECT_EQ(hse152_read_color_number(&farbe, &name), 0);  // a blank first: "%d %s", no name
  EXPECT_EQ(farbe, 5);
  EXPECT_EQ(name, "old");
  EXPECT_EQ(hse152_read_color_number(&farbe, &name), 0);
  EXPECT_EQ(name, "blue");
  // A "#" right after a value starts the next parameter; after a blank the
  // rest of the line is skipped.
  int v = 0;
  EXPECT_EQ(hse151_read_int_param(&v), 0);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(hse151_read_int_param(&v), 0);
  EXPECT_EQ(v, 13);
  // From "#14 #15" only 14 is delivered. The 15 goes with the skipped rest of the line, and the
  // next read meets the "#" standing alone.
  EXPECT_EQ(hse151_read_int_param(&v), 0);
  EXPECT_EQ(v, 14);
  // The value of a "#" alone stands on the next line.
  EXPECT_EQ(hse151_read_int_param(&v), 0);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(hse151_read_int_param(&v), -1);  // unreadable: 0, error state cleared
  EXPECT_EQ(v, 0);
  // The failed read must not leave the stream in error, or the reads after it would fail for that
  // reason instead of their own.
  EXPECT_TRUE(inp_all.good());
  EXPECT_EQ(hse151_read_int_param(&v), -1);  // beyond 32 bits
  // Both failures return -1 and only the variable differs: an unreadable value sets it to 0, the
  // end of the file leaves the 9.
  v = 9;
  EXPECT_EQ(hse151_read_int_param(&v), -1);  // end of the file: unchanged
  EXPECT_EQ(v, 9);
}

TEST_F(ReaderTest, MultiLineTextAndSubElements) {
  datei("#ab\ncd\nef\n#x\n#d_line\n#1\n#EOE\n#d_text\n");
  inp_all.oeffnen(ZIEL_DATEI_NAME);
  std::string t;
  // With 7 characters asked for, the result is the lines "ab" and "cd" with the line end between
  // them, 5 characters, and nothing of "ef".
  EXPECT_EQ(hse154_read_line(t, 7), 0);
  EXPECT_EQ(t, "ab\ncd");
  long posi = 0;
  std::string w;
  // The value is not compared; the read moves the file on towards the first sub-element.
  EXPECT_EQ(hse151_read_param(w), 0);
  EXPECT_EQ(hse140_read_next_velm_sub_type(&posi, w), 0);
  EXPECT_EQ(w, "d_line");
  // Skips the rest of d_line up to its #EOE. Without this call the parameter 1 would come next,
  // not d_text.
  EXPECT_EQ(hse145_ignore_next_velm_sub_type(), 0);
  EXPECT_EQ(hse140_read_next_velm_sub_type(&posi, w), 0);
  EXPECT_EQ(w, "d_text");
}

TEST_F(ReaderTest, LongValuesAreCut) {
  datei("#" + std::string(5000, 'x') + "\n");
  inp_all.oeffnen(ZIEL_DATEI_NAME);
  std::string t;
  // Cutting is no failure: the call still returns 0, and message 7204 is the sign that characters
  // were lost.
  EXPECT_EQ(hse151_read_line_param(t), 0);
  EXPECT_EQ(t.size(), HSE_ZEILE_MAX);
  EXPECT_EQ(meldungen, std::vector<int>{7204});
}

TEST(IdIndex, Cases) {
  // One index is carried through the whole test, so each expectation depends on all insertions
  // above it.
  id_array a;
  // 17.3 before 17: the tree node takes the offset of 17.3 and keeps it.
  EXPECT_TRUE(a.insert("17.3", 100));
  EXPECT_TRUE(a.insert("17", 200));
  EXPECT_EQ(a.search("17"), 100);
  EXPECT_EQ(a.search("17.3"), 100);
  // 18.3.2 before 18.3: not stored.
  EXPECT_TRUE(a.insert("18", 300));
  // Here the parent 18.3 is missing and the insertion is refused, whereas 17.3 above was accepted
  // without its parent 17.
  EXPECT_FALSE(a.insert("18.3.2", 301));
  EXPECT_EQ(a.search("18.3.2"), 0);
  EXPECT_TRUE(a.insert("18.3", 302));
  EXPECT_TRUE(a.insert("18.3.2", 303));
  EXPECT_EQ(a.search("18.3.2"), 303);
  // Twice: the first registration is found.
  EXPECT_TRUE(a.insert("18", 399));
  EXPECT_EQ(a.search("18"), 300);
  EXPECT_TRUE(a.insert("18.3", 398));
  EXPECT_EQ(a.search("18.3"), 302);
  // Id endings and separators.
  EXPECT_EQ(a.search("17 "), 100);
  EXPECT_EQ(a.search("17\r"), 100);
  EXPECT_EQ(a.search("17\n"), 100);
  EXPECT_EQ(a.search("17,3"), 100);
  EXPECT_EQ(a.search("0"), 0);
  EXPECT_EQ(a.search("x17"), 0);
  EXPECT_FALSE(a.insert("0", 5));
  // Sons in ascending order of the second number.
  EXPECT_TRUE(a.insert("17.9", 109));
  EXPECT_TRUE(a.insert("17.1", 101));
  // inison() places the walk on a parent and son() hands out its direct sons one by one, then 0.
  // Entered as 17.3, 17.9, 17.1, they come back as 101, 100, 109.
  a.inison("17");
  EXPECT_EQ(a.son(), 101);
  EXPECT_EQ(a.son(), 100);
  EXPECT_EQ(a.son(), 109);
  EXPECT_EQ(a.son(), 0);
  a.inison("18.3");
  EXPECT_EQ(a.son(), 303);
  EXPECT_EQ(a.son(), 0);
  // An unknown parent gives an empty walk.
  a.inison("99");
  EXPECT_EQ(a.son(), 0);
  a.leeren();
  EXPECT_EQ(a.search("17"), 0);
}

TEST(IdIndex, RepeatedIdsKeepTheSubElementsThatFollowThem) {
  // A damaged file repeating the id 5: a look-up finds the first record,
  // a sub-element belongs to the latest registration of its parent, and the
  // sons of a record are those that followed it.
  id_array a;
  // The first element is spelled std::pair because auto takes the element type from it; the bare
  // braces then convert to that type.
  for (auto [id, offset] : {std::pair{"5", 100L}, {"5.1", 101L}, {"5.2", 102L}, {"5", 200L}, {"5.1", 201L}, {"5.1.1", 202L}})
    ASSERT_TRUE(a.insert(id, offset)) << id;
  EXPECT_EQ(a.search("5"), 100);
  EXPECT_EQ(a.search("5.1"), 101);
  // 5.1.1 hangs under the second 5.1, which hangs under the second 5. The look-up must reach it
  // there, although "5.1" alone answers with the first, 101.
  EXPECT_EQ(a.search("5.1.1"), 202);
  struct Fall {
    const char* id;
    // Chooses among repeated registrations of one id. With 0 or an offset that is not registered,
    // such as 999, the walk falls back to the first one.
    long satz;  // the record's offset; 0 none
    std::vector<long> soehne;
  };
  // "5.1" with 0 has no sons, since the fallback is the record at 101 and 5.1.1 belongs to the one
  // at 201.
  const Fall faelle[] = {{"5", 100, {101, 102}}, {"5", 200, {201}}, {"5", 0, {101, 102}}, {"5", 999, {101, 102}},
                         {"5.1", 201, {202}},     {"5.1", 101, {}},  {"5.1", 0, {}}};
  for (const Fall& f : faelle) {
    a.inison(f.id, f.satz);
    std::vector<long> soehne;
    for (long p = a.son(); p != 0; p = a.son()) soehne.push_back(p);
    EXPECT_EQ(soehne, f.soehne) << f.id << " " << f.satz;
  }
}

TEST(IdIndex, AscendingIdsStayFlat) {
  // One hundred thousand ascending ids, as an export file brings them.
  id_array a;
  // Ascending keys are the worst input for an unbalanced binary tree: it becomes a chain, and
  // these insertions would take about five billion steps in all.
  for (long i = 1; i <= 100000; ++i) ASSERT_TRUE(a.insert(std::to_string(i).c_str(), i * 3));
  EXPECT_EQ(a.search("77777"), 77777 * 3);
}

TEST(LevelList, Cases) {
  // Room for three values, matched within 0.0001; a fourth append is refused.
  z_array z(3, 0.0001);
  EXPECT_TRUE(z.append(10.0));
  EXPECT_TRUE(z.append(20.0));
  EXPECT_TRUE(z.append(30.0));
  EXPECT_FALSE(z.append(40.0));
  // Levels count down from the number of slots: the first value is level 3, the last level 1.
  EXPECT_EQ(z.get_akt(10.0), 3);
  EXPECT_EQ(z.get_akt(20.0), 2);
  EXPECT_EQ(z.get_akt(30.0), 1);
  EXPECT_EQ(z.get_akt(20.00005), 2);
  EXPECT_EQ(z.get_akt(20.0002), -1);
  EXPECT_EQ(z.get_akt(20.0 + 0.0000999), 2);
  // The earlier of two close values wins; unfilled slots never match.
  z_array nah(3, 0.5);
  nah.append(1.0);
  nah.append(1.2);
  // 1.1 lies 0.1 from both values, well within 0.5. The first is level 3 although just two slots
  // are filled, so the numbering follows the slots, not the stored values.
  EXPECT_EQ(nah.get_akt(1.1), 3);
  EXPECT_EQ(nah.get_akt(0.0), -1);
  // Collected elements come out level 3 first, then level 1.
  z.app_elem(1L, 11L);
  z.app_elem(3L, 31L);
  // Level 0 does not exist, so 99 is missing from both the count of 4 and the scan.
  z.app_elem(0L, 99L);
  z.app_elem(1L, 13L);
  EXPECT_EQ(z.app_elem(30.0, 15L), 3);
  EXPECT_EQ(z.app_elem(99.0, 15L), -1);
  EXPECT_EQ(z.get_anzahl_id(), 4);
  std::vector<long> scan;
  // 0 ends the scan, so it cannot serve as an element number. The empty level 2 is passed over
  // without ending it.
  for (long n = z.get_first_id(); n != 0; n = z.get_next_id()) scan.push_back(n);
  EXPECT_EQ(scan, (std::vector<long>{31, 11, 13, 15}));
  e_list l;
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(l.app_e_list(i), i);
  EXPECT_EQ(l.get_first(), 1);
  EXPECT_EQ(l.get_next(), 2);
}

}  // namespace
