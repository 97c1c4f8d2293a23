// Colour and attribute texts, attribute statements, progress lines, the
// marking of curve members written as lines, the quoting of exchange-file
// texts, and the well-formedness check itself.
#include <string>

#include "driver/zti_assign.h"
#include "qxl/ses_attr.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_status.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

using QxlAttr = QxlTest;

// SetUp leaves IGES_NAME_PROT at 0, and that alone keeps the first list empty and the first
// statement unwritten. Once it is 1, row 1 gives type 110, level 0, then seq1 and parm_ptr.
TEST_F(QxlAttr, AttributeTextsAndStatements) {
  tabelle({0});
  DIRC_ENTR& d = IGES_ELEM_LIST[1].dirc_entr;
  d.seq1 = 17;
  d.parm_ptr = 9;
  glob_qxl.open_memory();
  EXPECT_EQ(ses900_hole_attr_text(1, nullptr), "{}");
  ses900_write_attrib(glob_qxl, 4, 1, nullptr);
  EXPECT_EQ(glob_qxl.text(), "");

  IGES_NAME_PROT = 1;
  // Row 0 stands for no entity: its list stays empty even with the switch on.
  EXPECT_EQ(ses900_hole_attr_text(0, nullptr), "{}");
  EXPECT_EQ(ses900_hole_attr_text(1, nullptr), "{\"-\",110,0,17,9}");
  ses900_write_attrib(glob_qxl, 4, 1, "V\"1");
  // In DWG mode the list shrinks to name and seq1, yet the statement for E5 keeps the long
  // set_igesinfo form; DXF mode turns the one for E6 into set_dxfinfo.
  SYST_MODE = MODE_INBOUND | MODE_DWG;
  EXPECT_EQ(ses900_hole_attr_text(1, nullptr), "{\"-\",17}");
  ses900_write_attrib(glob_qxl, 5, 1, nullptr);
  SYST_MODE = MODE_INBOUND | MODE_DXF;
  ses900_write_attrib(glob_qxl, 6, 1, nullptr);
  EXPECT_EQ(glob_qxl.text(),
            "set_igesinfo(E4,\"V\\\"1\",110,0,17,9)\n"
            "set_igesinfo(E5,\"-\",110,0,17,9)\n"
            "set_dxfinfo(E6,\"-\",17)\n");
}

TEST_F(QxlAttr, ColourTexts) {
  // The hook table is global, so the earlier hook is kept here and put back below. The EXPECT
  // checks between do not leave the test on failure, so the restoring line is reached.
  auto saved = ZTI_HOOKS.hole_color_defn;
  ZTI_HOOKS.hole_color_defn = [](long, double rgb[3], long* numm) {
    // Percentages, scaled to 0..255 and cut, not rounded: 50 gives 127.5 and is written as 127.
    rgb[0] = 100, rgb[1] = 50, rgb[2] = 0;
    *numm = 7;
    return 0;
  };
  EXPECT_EQ(ses870_hole_farb_text(-5), "{255,127,0}");
  // At this low version the number the hook stored in numm is written instead of the three shares.
  IGES_BRX_VERSION = 1;
  EXPECT_EQ(ses870_hole_farb_text(-5), "{7}");
  ZTI_HOOKS.hole_color_defn = saved;
  TOOLKIT_MODE = 1;
  EXPECT_EQ(ses870_hole_farb_text(5), "{5}");
  EXPECT_EQ(ses870_hole_farb_text(-5), "{0}");
}

TEST_F(QxlAttr, ProgressLines) {
  glob_qxl.open_memory();
  qxl_statement_written = 2;
  ses905_write_status(10);
  ses905_write_status(10);  // the same percentage: nothing
  ses905_write_status(20);  // nothing written since: only remembered
  EXPECT_EQ(last_prozent, 20);
  qxl_statement_written = 1;
  // 20 equals the remembered value, so no line appears, and the written mark must survive this
  // call, or the 30 that follows would be dropped too.
  ses905_write_status(20);
  ses905_write_status(30);
  // Rows added during the conversion lower the share: the display keeps 30.
  qxl_statement_written = 1;
  ses905_write_status(25);
  EXPECT_EQ(last_prozent, 30);
  EXPECT_EQ(glob_qxl.text(), "show_status_percent (10)\nshow_status_percent (30)\n");
  IGES_BRX_VERSION = 1;
  qxl_statement_written = 1;
  // At version 1 the call neither writes nor remembers: last_prozent stays 30.
  ses905_write_status(40);
  EXPECT_EQ(last_prozent, 30);
}

TEST_F(QxlAttr, MembersOfCurvesWrittenAsLines) {
  tabelle({0, 0, 0, 0});
  IGES_ELEM_LIST[1].iges_type = 102;
  IGES_ELEM_LIST[2].iges_type = 112;
  IGES_ELEM_LIST[3].iges_type = 104;
  IGES_ELEM_LIST[4].iges_type = 230;
  // The first argument is the parent row, the second its member. Under the composite curve the
  // spline (112) is marked to become a line (110), while the conic (104) stays as it is.
  ses900_unzl_elem(1, 2);
  ses900_unzl_elem(1, 3);
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_type, 110);
  EXPECT_EQ(IGES_ELEM_LIST[3].ersz_type, 0);
  IGES_BRX_VERSION = 1;
  ses900_unzl_elem(4, 3);
  EXPECT_EQ(IGES_ELEM_LIST[3].ersz_type, 110);
  // Clears the mark left by the first call, so that the check below sees only what the conic
  // parent does.
  IGES_ELEM_LIST[2].ersz_type = 0;
  ses900_unzl_elem(3, 2);  // a conic is no parent of lines
  EXPECT_EQ(IGES_ELEM_LIST[2].ersz_type, 0);
}

// Quote and backslash get a backslash, @ is doubled, and line ends, $ and non-ASCII bytes become @
// with three decimal digits, so 0xC3 gives @195. A raw line end would let the rest of the text
// stand as a statement of its own.
TEST(QxlQuote, NoTextEndsItsString) {
  const std::pair<const char*, const char*> faelle[] = {
      {"VIEW.1", "\"VIEW.1\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\", "\"a\\\\\""},
      {"x\n)\nE9=delete(top)", "\"x@010)@010E9=delete(top)\""},
      {"$HOME", "\"@036HOME\""},
      {"a@b", "\"a@@b\""},
      {"\xc3\xa4", "\"@195@164\""},
  };
  for (auto [in, out] : faelle) {
    EXPECT_EQ(qxl_quoted(in), out) << in;
    // The quoted text must also pass the checker as part of a whole statement.
    EXPECT_EQ(qxltest::faults_text("N=" + qxl_quoted(in) + "\n"), "") << in;
  }
}

// Each pair holds a text and a piece of the fault expected, empty for none. Falling progress (50,
// then 40) is accepted, 101 is not; a statement with open brackets runs on over the line end, so
// E1 inside the group is still found.
TEST(QxlCheck, FindsTheFaultsItIsMeantFor) {
  const std::pair<const char*, const char*> faelle[] = {
      {"C0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\nE2=E1\n", ""},
      {"E2=DTCreatePointSameY(E1,1,0,{0},{})\n", "E1 used before"},
      {"C0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\nE2=E1\nE2=E1\n", "E2 defined twice"},
      {"x=f(\"a)\n", "string not closed"},
      {"x=f(a))\n", "closing bracket"},
      {"x=f(a\n", "statement not closed"},
      {"input_new(true,\"a\")\n", "input_new without output_save"},
      {"DTEndGroup(\"a\")\n", "DTEndGroup without"},
      {"show_status_percent (50)\nshow_status_percent (40)\n", ""},
      {"show_status_percent (101)\n", "progress out of range"},
      {"x=1", "without a line end"},
      {"E5=DTCreateGroup (\"g\", {\nE1 E2 }, 0,{0},{})\n", "E1 used before"},
  };
  for (auto [text, fehler] : faelle) {
    const std::string f = qxltest::faults_text(text);
    if (*fehler == 0)
      EXPECT_EQ(f, "") << text;
    else
      EXPECT_NE(f.find(fehler), std::string::npos) << text << " -> " << f;
  }
  // Each model numbers its own elements.
  EXPECT_EQ(qxltest::faults_text("IGES_NAME = top.filename\nC0=DTGetWorld ()\nE1=DTCreatePointOrigin(C0,\"\")\ninput_new(true,\"s\")\n"
                                 "E1=DTCreatePointOrigin(C0,\"\")\noutput_save(\"s\")\nmodel_create(IGES_NAME)\n"
                                 "E1=DTCreatePointOrigin(C0,\"\")\n"),
            "");
}

}  // namespace
