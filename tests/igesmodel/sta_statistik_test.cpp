/*
 * Follows the element statistics from counting to printing: totals, the sorted list of types and
 * forms, names from an entity name file, and printed blocks compared character by character. The
 * statistic st_ is filled either from the element table or entry by entry through
 * sta155_insert_element, and TearDown frees it. Printers write into a temporary file that Capture
 * reads back. What they print depends on SYST_MODE and on the message texts loaded before, both
 * global, so a test sets them before it prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/zti_assign.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/sta_dump.h"
#include "igesmodel/sta_parm_indx.h"
#include "igesmodel/sta_report.h"
#include "igesmodel/sta_statistik.h"
#include "ldv_fixture.h"
#include "test_support.h"

namespace {

// Everything a FILE* received.
class Capture {
 public:
  Capture() : f_(std::tmpfile()) {}
  ~Capture() { std::fclose(f_); }
  std::FILE* file() { return f_; }
  std::string text() {
    // C requires a flush or a repositioning between writing and reading on one stream; the rewind
    // also brings the reading back to the start.
    std::fflush(f_);
    std::rewind(f_);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f_)) > 0) out.append(buf, n);
    return out;
  }

 private:
  std::FILE* f_;
};

class StaTest : public LdvTest {
 protected:
  void SetUp() override {
    LdvTest::SetUp();
    dir_ = testsupport::scratch_dir("sta");
  }
  void TearDown() override {
    // The statistic, the texts and the directory go first, then the base class takes down its own
    // part, the reverse of SetUp.
    sta154_free_statistik(&st_);
    mfa900_free_text();
    std::filesystem::remove_all(dir_);
    LdvTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  iges_statistic st_;
  std::filesystem::path dir_;
};

TEST_F(StaTest, CountsByStatusLevelAndType) {
  tabelle({110, 100, 110, 124, 402, 126});
  // 'd', 'c' and 'o' count as done, giving 3, and 'c' counts once more as replaced. 'i' is
  // ignored; 'e' and 'w' both count as failed.
  const char status[] = {'d', 'c', 'o', 'i', 'e', 'w'};
  for (int r = 1; r <= 6; ++r) IGES_ELEM_LIST[r].status = status[r - 1];
  IGES_ELEM_LIST[1].lstf_bits = 0x4;
  // A row with several bits counts once, under the level of 0x4. Rows 1, 2 and 4 make 3 for G1,
  // rows 3 and 5 make 2 for PLUS, and row 6 has no level, together the 6 rows.
  IGES_ELEM_LIST[2].lstf_bits = 0x4 | 0x8;
  IGES_ELEM_LIST[3].lstf_bits = 0x10;
  IGES_ELEM_LIST[5].lstf_bits = 0x1000;
  // The first two digits are the blank status, so 01 marks row 1 as blanked.
  std::snprintf(IGES_ELEM_LIST[1].dirc_entr.status, 10, "01000000");
  // A missing name file brings message 155 but does not stop the counting.
  sta151_elem_statistik(&st_, (dir_ / "missing").c_str());
  EXPECT_EQ(meldungen, std::vector<int>{155});
  EXPECT_EQ(st_.elem_anzl, 6);
  EXPECT_EQ(st_.erld_anzl, 3);
  EXPECT_EQ(st_.ersz_anzl, 1);
  EXPECT_EQ(st_.ignr_anzl, 1);
  EXPECT_EQ(st_.fehl_anzl, 2);
  EXPECT_EQ(st_.trmt_anzl, 1);
  EXPECT_EQ(st_.blnk_anzl, 1);
  EXPECT_EQ(IGES_ELEM_LIST[4].lstf_bits, 0x4);  // computed for the ignored row
  EXPECT_EQ(st_.g1_anzl, 3);
  EXPECT_EQ(st_.plus_anzl, 2);
  EXPECT_EQ(st_.ohne_anzl, 1);

  std::vector<std::pair<int, int>> types;
  for (const ELEM_BAUM* e = sta160_erst_elem(st_.elem_baum); e; e = e->rechts) types.push_back({e->type, e->anzl});
  EXPECT_EQ(types, (std::vector<std::pair<int, int>>{{100, 1}, {110, 2}, {124, 1}, {126, 1}, {402, 1}}));

  iges_statistic sum;
  sta101_add_statistik(&sum, &st_);
  // Adding twice doubles the totals, 6 to 12. The matrix count and the type list are not carried
  // over, so sum has no list to free.
  sta101_add_statistik(&sum, &st_);
  EXPECT_EQ(sum.elem_anzl, 12);
  EXPECT_EQ(sum.trmt_anzl, 0);
  EXPECT_EQ(sum.elem_baum, nullptr);
}

TEST_F(StaTest, TypeListInAnyEntryOrder) {
  for (int t : {402, 110, 100, 116, 110, 402, 100}) sta155_insert_element(&st_, t, t == 402 ? 7 : 0, 0, 'd', '0', 1);
  sta155_insert_element(&st_, 402, 1, 0, 'i', '0', 1);
  sta155_insert_element(&st_, 402, 3, 0, 'c', '0', 1);
  std::vector<int> types;
  // The list may be entered at any node, so sta160_erst_elem first goes back to its lowest type;
  // rechts then leads upwards.
  for (const ELEM_BAUM* e = sta160_erst_elem(st_.elem_baum); e; e = e->rechts) types.push_back(e->type);
  EXPECT_EQ(types, (std::vector<int>{100, 110, 116, 402}));
  const ELEM_BAUM* grp = st_.elem_baum;
  while (grp->type != 402) grp = grp->rechts ? grp->rechts : grp->links;
  std::vector<std::pair<int, int>> forms;
  for (const FORM_BAUM* f = sta161_erst_form(grp->form_baum); f; f = f->rechts) forms.push_back({f->form, f->anzl});
  // Form 7 was entered first and twice, yet it stands last with the count 2.
  EXPECT_EQ(forms, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {7, 2}}));
  EXPECT_EQ(grp->erld, 3);
  EXPECT_EQ(grp->ersz, 1);
  EXPECT_EQ(grp->ignr, 1);
}

TEST_F(StaTest, NamesFromTheEntityNameFile) {
  for (auto [t, f] : {std::pair{100, 0}, {110, 0}, {110, 1}, {126, 2}, {126, 4}, {404, 0}})
    sta155_insert_element(&st_, t, f, 0, 'd', '0', 1);
  // An entry runs to the dollar sign, over line ends too, and holds the type, its name, then pairs
  // of form and form name. The blank inside "1 00" is dropped and still gives 100, whereas blanks
  // around a form name are kept. Types 105 and 402 have no element here and add nothing.
  const std::string file = write("entity_tab",
                                 "/* names */\n"
                                 "1 00,Circular Arc,0,Arc Form$\n"
                                 "105,Unused$\n"
                                 "110,Line$\n"
                                 "126,Rational B-Spline Curve,0,Plain,\n"
                                 "2, Circular Arc ,3,Elliptic,4,Parabolic$\n"
                                 "402,Group,1,Association$\n");
  EXPECT_EQ(sta600_hole_iges_namen(&st_, file.c_str()), 0);
  std::vector<std::string> names;
  for (const ELEM_BAUM* e = sta160_erst_elem(st_.elem_baum); e; e = e->rechts) {
    names.push_back(e->name);
    for (const FORM_BAUM* f = sta161_erst_form(e->form_baum); f; f = f->rechts) names.push_back("/" + f->name);
  }
  // Names the file does not give stay empty: both forms of 110, and type 404 with its form.
  EXPECT_EQ(names, (std::vector<std::string>{"Circular Arc", "/Arc Form", "Line", "/", "/",
                                             "Rational B-Spline Curve", "/ Circular Arc ", "/Parabolic", "", "/"}));
}

TEST_F(StaTest, LongNamesBreakAfterBlankDashOrSlash) {
  Capture cap;
  // The column is 25 wide. The name has 28 characters and breaks after the blank at place 24; that
  // part is printed at once, and the rest comes back indented by one blank and padded to 25.
  EXPECT_EQ(sta520_namen_spalte(cap.file(), "Rational B-Spline Curve Form"), " Form" + std::string(20, ' '));
  EXPECT_EQ(cap.text(), "Rational B-Spline Curve \n");
  Capture cap2;
  // Without a place to break, the cut falls hard at 25 and the remaining 5 characters get no
  // indent.
  EXPECT_EQ(sta520_namen_spalte(cap2.file(), std::string(30, 'x')), "xxxxx" + std::string(20, ' '));
  EXPECT_EQ(cap2.text(), std::string(25, 'x') + "\n");
  Capture cap3;
  EXPECT_EQ(sta520_namen_spalte(cap3.file(), "Line"), "Line" + std::string(21, ' '));
  EXPECT_EQ(cap3.text(), "");
}

TEST_F(StaTest, SeparatorLengthAndPathTexts) {
  Capture iges, dxf;
  SYST_MODE = MODE_INBOUND;
  sta001_prnt_zeil(iges.file(), '*');
  SYST_MODE = MODE_INBOUND | MODE_DXF;
  sta001_prnt_zeil(dxf.file(), '*');
  EXPECT_EQ(iges.text(), std::string(79, '*') + "\n");
  EXPECT_EQ(dxf.text(), std::string(62, '*') + "\n");

  // Slashes turn into backslashes. A doubled backslash shrinks to one except at the start, where
  // it names a server; doubled slashes stay two characters.
  const std::pair<std::string, std::string> paths[] = {
      {"c:/a/b", "c:\\a\\b"}, {"a\\\\b", "a\\b"}, {"\\\\srv\\x", "\\\\srv\\x"}, {"a//b", "a\\\\b"}, {"//x", "\\\\x"}};
  for (const auto& [in, want] : paths) {
    // The conversion works in place, so it gets a copy that may be written to.
    std::string buf = in;
    EXPECT_STREQ(change_dosunix_path(buf.data()), want.c_str()) << in;
  }
  // Each pair becomes one backslash: two become one, four become two.
  std::string u = "a\\\\b\\\\\\\\c";
  EXPECT_STREQ(unescape_backslash(u.data()), "a\\b\\\\c");

  // For the Global section the type and pointer passed in are replaced by 0 and 1; the Parameter
  // section below keeps 110 and 33.
  sta800_strt_parm_indx(110, 33, 'G');
  EXPECT_EQ(SECT_MELD_STRC.sect, "GLOBAL");
  EXPECT_EQ(SECT_MELD_STRC.type, 0);
  EXPECT_EQ(SECT_MELD_STRC.poin, 1);
  sta800_strt_parm_indx(110, 33, 'P');
  sta820_addi_parm_indx();
  sta820_addi_parm_indx();
  EXPECT_EQ(SECT_MELD_STRC.sect, "PARAMETER");
  EXPECT_EQ(SECT_MELD_STRC.type, 110);
  EXPECT_EQ(SECT_MELD_STRC.poin, 33);
  EXPECT_EQ(SECT_MELD_STRC.wert, 2);
  // An unknown section letter gives the name NO.
  sta800_strt_parm_indx(1, 2, 'x');
  EXPECT_EQ(SECT_MELD_STRC.sect, "NO");
}

// The date of the Global section, in its form of two-digit and of
// four-digit years, is printed as day, month, year and time.
TEST_F(StaTest, GlobalDatesShowDayMonthYearAndTime) {
  // The digits run year, month, day: 261217 is 17.12.26, and the century appears only if the input
  // has it.
  const std::pair<std::string, std::string> dates[] = {{"261217.101500", " 17.12.26 10:15:00\n"},
                                                       {"20261217.101500", " 17.12.2026 10:15:00\n"}};
  for (const auto& [raw, shown] : dates) {
    Capture out;
    IGES_GLOB g;
    g.date_time = raw;
    sta511_prnt_glob_sect(out.file(), &g);
    EXPECT_NE(out.text().find(shown), std::string::npos) << raw << "\n" << out.text();
  }
}

TEST_F(StaTest, GoldenElementStatistics) {
  // Each line is a message number and its text. The level name fills &t and the two blanks behind
  // it, so G1 and PLUS both end at the same colon.
  mfa001_lade_fehl_dtei(write("dt_xx.msg",
                              "49 View \n62 Elements:\n63 Done:\n64 Failed:\n65 Outside VDA-IS:\n67 Matrices:\n"
                              "68 Level &t  :\n69 Blanked:\n70 Entities\n72 Name Level Type Form\n75 Ignored:\n")
                            .c_str());
  SYST_MODE = MODE_INBOUND;
  Capture empty;
  // With no view name the View heading is left out, and an empty statistic prints a single notice
  // instead of the table.
  sta515_print_elementstatistik(empty.file(), nullptr, &st_);
  EXPECT_EQ(empty.text(), "\n\n\n\n\n\nEntities = 0 !!!\n\n" + std::string(79, '*') + "\n");

  sta155_insert_element(&st_, 110, 0, 0x4, 'd', '0', 1);
  sta155_insert_element(&st_, 110, 0, 0x4, 'i', '1', 2);
  sta155_insert_element(&st_, 402, 7, 0x4, 'd', '0', 3);
  sta155_insert_element(&st_, 402, 13, 0x10, 'e', '0', 4);
  for (ELEM_BAUM* e = sta160_erst_elem(st_.elem_baum); e; e = e->rechts) {
    e->name = e->type == 110 ? "Line" : "Group";
    if (e->type == 110) e->form_baum->name = "Segment";
  }
  Capture cap;
  sta515_print_elementstatistik(cap.file(), "1", &st_);
  const std::string dash(79, '-');
  // Totals of zero, such as Matrices, get no line. Type 110 has one form, so type and form share a
  // line and their names are joined by a slash. Type 402 has two forms and gets a line of sums,
  // then one line per form. The last five columns are count, done, replaced, ignored and failed.
  const std::string want =
      "\nView 1\n======\n\n\n\n"
      "Elements:       4\nDone:       2\nIgnored:       1\nFailed:       1\n\n\n"
      "Level G1  :       3\nLevel PLUS:       1\nBlanked:       1\n"
      "\nEntities\n========\n\nName Level Type Form\n" + dash + "\n" +
      "Line/Segment               G1    110     0  :     2      1      0      1      0\n" + dash + "\n" +
      "Group                            402        :     2      1      0      0      1\n" +
      "                           G1            7  :     1      1      0      0      0\n" +
      "                           PLUS         13  :     1      0      0      0      1\n" + dash + "\n" +
      "\n" + std::string(79, '*') + "\n";
  EXPECT_EQ(cap.text(), want);
}

TEST_F(StaTest, RenumberedLevelsWithTheirSlots) {
  mfa001_lade_fehl_dtei(
      write("dt_xx.msg", "57 Levels\n58 Level Slot Count\n59 In use:\n60 No slot:\n61 None.\n").c_str());
  SYST_MODE = MODE_INBOUND;
  const std::string stars = std::string(79, '*') + "\n";
  zti721_init_iges_ebne_numm();
  zti720_hole_iges_ebne_numm(5);
  // The sign does not matter: 5 and -5 are one level in use. It keeps its number and is therefore
  // not listed.
  zti720_hole_iges_ebne_numm(-5);
  Capture kept;
  sta514_print_ebenen(kept.file());
  EXPECT_EQ(kept.text(), "\nLevels\n======\n\nNone.\n\nIn use:       1\n\n" + stars);

  // 300 takes slot 45 (300 modulo 255), so 45 moves on to the next free slot.
  zti720_hole_iges_ebne_numm(300);
  zti720_hole_iges_ebne_numm(45);
  // A second request returns to the slot already given and raises its count to 2, so 5, 300 and 45
  // make 3 levels in use.
  zti720_hole_iges_ebne_numm(45);
  // Set by hand here, this is the figure printed behind "No slot:".
  MAXM_EBNE_ANZL = 2;
  Capture moved;
  sta514_print_ebenen(moved.file());
  EXPECT_EQ(moved.text(),
            "\nLevels\n======\n\nLevel Slot Count\n"
            "       300        45          1\n"
            "        45        46          2\n"
            "\nIn use:       3\nNo slot:       2\n\n" +
                stars);
  // Clears the global level table again for the tests that follow.
  zti721_init_iges_ebne_numm();
}

}  // namespace

namespace {
TEST_F(StaTest, DumpOfRowsWithSonsOneLevelDeeper) {
  tabelle({402, 110, 116});
  verbinde(1, 2);
  verbinde(2, 1);  // a broken file: the dump still ends
  auto line = igs_neu_recd(110, 0);
  igs_recd_as<IGES_LINE>(line.get())->line.ende = PUNKT(1.5, 2, 0);
  line->attr_ptr()->farb_numm = 3;
  // The row takes over the record; rows 1 and 3 have none.
  IGES_ELEM_LIST[2].elem = std::move(line);
  std::ostringstream out;
  igesList(out, 9, 0, 3);
  // Each row lists its sons by headline alone, without going into their own sons, which is why the
  // links between 1 and 2 do not loop. A row without a record shows as UNIMPLEMENTED.
  EXPECT_EQ(out.str(),
            "\n>>> List of 3 items in igesList\n"
            ">>> 1 UNIMPLEMENTED iges_type 402 \n"
            ">>> +++ 2 IGES_LINE iges_type 110 \n"
            ">>> 2 IGES_LINE iges_type 110 \n"
            ">>>     line_form 0 line_dick 0 farb_numm 3 LayerName NULL\n"
            ">>>     anfg [0,0] ende [1.5,2]\n"
            ">>> +++ 1 UNIMPLEMENTED iges_type 402 \n");
}
}  // namespace
