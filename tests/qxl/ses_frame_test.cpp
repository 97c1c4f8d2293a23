// The QXL file frame: header variants, unit, session defaults, layer table,
// closing, and the end of the output when the file cannot be written.
#include <string>

#include "qxl/ses_frame.h"
#include "qxl/ses_punkt.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

// Runs the whole output path for a test: switches are plain globals, so a test sets them first and
// then calls datei(). A test that writes a second file calls dosinit_globals_ses_allg() in
// between, because element numbers and session state would otherwise carry over.
class QxlFrame : public QxlTest {
 protected:
  // Header and closing of a run with the current switches.
  std::string datei() {
    // The three calls have a fixed order: the first opens the target and writes the header, the
    // second adds the closing lines, the third ends the output. Only then is the file read back
    // and checked for malformed statements.
    EXPECT_EQ(ses721_init_iges_ebne_numm(), 0);
    EXPECT_EQ(ses820_bild_drst(), 0);
    EXPECT_EQ(ses999_end_ausg(), 0);
    const std::string t = lies(ZIEL_DATEI_NAME);
    EXPECT_EQ(qxltest::faults_text(t), "");
    return t;
  }
};

TEST_F(QxlFrame, HeaderVariants) {
  struct Fall {
    int brx, ubis, ginf, mode;
    std::vector<std::string> lines;   // present, in this order
    std::vector<std::string> absent;
  };
  // Each row varies several switches at once. With ginf 1 an attribute is created and then set in
  // two statements, with ginf 2 the value goes straight into create_attrib, and with ginf 0 the
  // group functions are absent. The mode supplies the iges, dxf or dwg prefix of names.
  const Fall faelle[] = {
      {1, 0, 1, 0,
       {"DTSetBRXVersion (4)", "AKT_UNIT=\"MM\"", "file \"iges_qxl.err\" error_output",
        "function user_mirror(line,user)", "  ret = group_abs (user.filename,group)",
        "function SetGroupInfo ( id, refx, refy )", "  create_attrib(id,\"IGES_REFX\")",
        "  set_attrib(id,\"IGES_REFX\",refx)", "  create_attrib(id,\"IGES_REFY\")", "  set_attrib(id,\"IGES_REFY\",refy)",
        "end", "DTRestoreSystemDefaults()"},
       {"show_status_percent (0)", "show_status_percent (100)", "prompt (\" \")"}},
      {99, 2, 0, MODE_DXF,
       {"file \"dxf_qxl.err\" error_output", "prompt (\"(DXF)  out.qxl\")", "show_status_percent (0)",
        "MZ=DTCreateLengthAbsolute(0,\"dxf_mz\")", "show_status_percent (100)", "prompt (\" \")"},
       {"DTSetBRXVersion (4)", "function user_mirror(line,user)", "function SetGroupInfo ( id, refx, refy )"}},
      {9999, 1, 2, MODE_DWG,
       {"file \"dwg_qxl.err\" error_output", "  ret = group_create (group,user.filename)",
        "  create_attrib(id,\"DWG_REFX\",refx)", "  create_attrib(id,\"DWG_REFY\",refy)", "prompt (\"(DWG)  out.qxl\")"},
       {"  set_attrib(id,\"DWG_REFX\",refx)"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.brx);
    IGES_BRX_VERSION = f.brx;
    IGES_UBIS_ART = f.ubis;
    IGES_GINF_PROT = f.ginf;
    SYST_MODE = MODE_INBOUND | f.mode;
    // The switches set above have to survive this reset, since the expected lines depend on them.
    dosinit_globals_ses_allg();
    const std::string t = datei();
    EXPECT_EQ(t.rfind("/* created by ", 0), 0u);
    std::size_t pos = 0;
    for (const std::string& l : f.lines) {
      // The newline put in front lets the first line match as a whole line too. The search resumes
      // at the newline before the last hit, so the newline shared by two adjacent lines stays
      // usable; a missing line leaves pos alone and the later ones are still checked.
      const std::size_t p = ("\n" + t).find("\n" + l + "\n", pos);
      EXPECT_NE(p, std::string::npos) << l;
      if (p != std::string::npos) pos = p;
    }
    for (const std::string& l : f.absent) EXPECT_FALSE(hat(t, l)) << l;
  }
}

TEST_F(QxlFrame, UnitOfTheDrawing) {
  struct Fall {
    int art, flag;
    const char* name;
    double faktor;
    const char* line;  // null: no unit line, warning 461
  };
  const char* inch = "if program.unit = \"mm\" then IGES_UNIT = true drawing_inch_mm(false) end";
  const char* mm = "if program.unit = \"inch\" then IGES_UNIT = false drawing_inch_mm(true) end";
  // Art 1 and 2 force inch and mm whatever the file says: {1, 2, "MM"} still gives 25.4. Art 0
  // follows the flag, where 1 is inch, 2 is mm and 3 goes by the name, in capitals only, so "in"
  // is unknown. Unknown units keep the factor 1.0 and raise the warning.
  const Fall faelle[] = {{1, 2, "MM", 25.4, inch}, {2, 1, "INCH", 1.0, mm},   {0, 1, "", 25.4, inch},
                         {0, 2, "", 1.0, mm},      {0, 3, "IN", 25.4, inch}, {0, 3, "MM", 1.0, mm},
                         {0, 3, "in", 1.0, nullptr}, {0, 4, "FT", 1.0, nullptr}, {7, 2, "MM", 1.0, nullptr}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.art) + " " + std::to_string(f.flag) + " " + f.name);
    dosinit_globals_ses_allg();
    // Without this a warning 461 from an earlier row would count for the next one.
    meldungen.clear();
    IGES_UNIT_ART = f.art;
    IGES_GLOB_STRC.unit_flag = f.flag;
    IGES_GLOB_STRC.unit_name = f.name;
    ASSERT_EQ(ses721_init_iges_ebne_numm(), 0);
    EXPECT_DOUBLE_EQ(glob_unit_faktor, f.faktor);
    ses820_bild_drst();
    // ses999_end_ausg() is not called here, so the unit line has to be in the file once the
    // closing lines are written.
    const std::string t = lies(ZIEL_DATEI_NAME);
    EXPECT_EQ(gemeldet(461), f.line == nullptr);
    EXPECT_EQ(hat(t, inch) || hat(t, mm), f.line != nullptr);
    if (f.line) {
      EXPECT_TRUE(hat(t, f.line));
    }
  }
}

TEST_F(QxlFrame, SessionDefaultsAndModelScale) {
  // Without a scale the origin is E1 and the first element E2.
  std::string t = datei();
  for (const char* l : {"C0=DTGetWorld ()", "// Benoetigte (verwendete) Systemeinstellungen ermitteln",
                        "TEXTFONT=DTGetDefaultFont()", "DTSetSessionDefaults()",
                        "BLNK=DTCreateLayer(\"255\", \"inactive\", {0})", "Z=DTCreateLengthAbsolute(0,\"\")",
                        "MZ=DTCreateLengthAbsolute(0,\"iges_mz\")", "DZ=DTCreateLengthAbsolute(1,\"iges_dz\")",
                        "E1=DTCreatePointOrigin(C0,\"iges_origin\")"})
    EXPECT_TRUE(hat(t, l)) << l;
  // The counter holds the next free number, and E1 is already taken by the origin.
  EXPECT_EQ(glob_elem_id, 2);

  // Scale 2: a scaled world, its origin E2, the first element E3.
  dosinit_globals_ses_allg();
  IGES_GLOB_STRC.model_scale = 2.0;
  // With these two switches the blank layer is expected under the name "blanked" instead of "255",
  // and the TEXTFONT line disappears.
  IGES_TEXT_ART = 3;
  IGES_LAYR_ART = 1;
  ASSERT_EQ(ses721_init_iges_ebne_numm(), 0);
  const VEKTOR p{10, 0, 0};
  // The point has to be created between header and closing, while the output is open. Its x stays
  // 10 in the expected statement, not 20, because the scale sits in the world C0.
  EXPECT_EQ(ses1000_create_point(nullptr, &p), 3);
  ses820_bild_drst();
  t = lies(ZIEL_DATEI_NAME);
  EXPECT_TRUE(hat(t, "C0=DTCreateWorldFirstRota(E1,0.0,2)"));
  EXPECT_TRUE(hat(t, "E2=DTCreatePointOrigin(C0,\"\")"));
  EXPECT_TRUE(hat(t, "E3=DTCreatePointSameY(E2,10,0,{0},{})"));
  EXPECT_TRUE(hat(t, "BLNK=DTCreateLayer(\"blanked\", \"inactive\", {0})"));
  EXPECT_FALSE(hat(t, "TEXTFONT=DTGetDefaultFont()"));
  EXPECT_EQ(qxltest::faults_text(t), "");

  // A scale within the tolerance of 1 opens no world.
  dosinit_globals_ses_allg();
  IGES_GLOB_STRC.model_scale = 1.00005;
  t = datei();
  EXPECT_EQ(t.find("DTCreateWorldFirstRota"), std::string::npos);
}

TEST_F(QxlFrame, LayerTableOfTheLevels) {
  tabelle({5, 0, 12, 5});
  std::string t = datei();
  // Levels come out sorted and once each, so 5, 0, 12, 5 gives three rows. The factor is the
  // negated level: level 5 lies at MZ - 5 * DZ. Matching one joined string also proves that
  // nothing stands between the rows.
  const std::string z = "Z0=DTCreateLengthSum(MZ,DTCreateLengthProd(0,DZ,\"\"),\"\")\n"
                        "Z5=DTCreateLengthSum(MZ,DTCreateLengthProd(-5,DZ,\"\"),\"\")\n"
                        "Z12=DTCreateLengthSum(MZ,DTCreateLengthProd(-12,DZ,\"\"),\"\")\n";
  EXPECT_NE(t.find(z), std::string::npos) << t;

  // The level table filled by tabelle() outlives this reset; the same three levels are expected
  // again, now as layers.
  dosinit_globals_ses_allg();
  IGES_LAYR_ART = 1;
  t = datei();
  EXPECT_NE(t.find("LY0=DTCreateLayer(\"iges_level0\", \"inactive\",{0})\n"
                   "LY5=DTCreateLayer(\"iges_level5\", \"inactive\",{0})\n"
                   "LY12=DTCreateLayer(\"iges_level12\", \"inactive\",{0})\n"),
            std::string::npos);
  EXPECT_EQ(t.find("edit(LY0"), std::string::npos);

  // The first row's negative level is the root; later ones become 0.
  tabelle({-1, -3, 2});
  dosinit_globals_ses_allg();
  IGES_LAYR_ART = 0;
  // Level -1 is written as Z_1, the minus sign turned into an underscore, and its negated factor
  // is 1. Level -3 becomes 0 and so yields the Z0 row.
  t = datei();
  EXPECT_NE(t.find("Z_1=DTCreateLengthSum(MZ,DTCreateLengthProd(1,DZ,\"\"),\"\")\n"
                   "Z0=DTCreateLengthSum(MZ,DTCreateLengthProd(0,DZ,\"\"),\"\")\n"
                   "Z2="),
            std::string::npos)
      << t;
}

TEST_F(QxlFrame, ClosingOfKitLayers) {
  TOOLKIT_MODE = 1;
  IGES_LAYR_ART = 1;
  // The fourth argument decides the status: 2 for Layer1 is written as 0, while 0 for the others
  // is written as 1.
  for (int i = 0; i < 30; ++i) glob_layer_list.add_full(("Layer" + std::to_string(i)).c_str(), 0, 1, i == 1 ? 2 : 0, 0);
  const std::string t = datei();
  const std::size_t a = t.find("DTSetLayerStatus ( { {\"Layer0\",1},{\"Layer1\",0},");
  ASSERT_NE(a, std::string::npos) << t;
  // Width 21, then name length + 8 per entry: the line ends after the
  // entry that first passes 80 (the fifth).
  const std::size_t e = t.find('\n', a);
  // Each entry here counts 6 + 8 = 14, so the width is 21 + 4 * 14 = 77 after Layer3 and 91 after
  // Layer4. The entry is 12 characters long, and the newline follows it directly, without a comma.
  EXPECT_EQ(t.substr(e - 12, 13), "{\"Layer4\",1}\n");
  EXPECT_NE(t.find("{\"Layer29\",1}})\nedit(top,,\"active\",)\n"), std::string::npos);
}

TEST_F(QxlFrame, ExchangeFileTextsStayInsideTheirStrings) {
  IGES_GLOB_STRC.unit_flag = 3;
  // A raw quote would end the QXL string early and a raw newline would split the statement. The
  // quote gets a backslash, and the newline, code 10, becomes @010.
  IGES_GLOB_STRC.unit_name = "M\"M\n";
  IGES_UNIT_ART = 0;
  const std::string t = datei();
  EXPECT_TRUE(hat(t, "AKT_UNIT=\"M\\\"M@010\""));
}

TEST_F(QxlFrame, EdxoutNameAndPrompt) {
  EDX_OUTPUT_MODE = 1;
  // The name is given without an extension: the output lands in a.qxl, EDXFILENAME keeps the bare
  // path, and the prompt shows the file name with its extension but no directory.
  ZIEL_DATEI_NAME = (dir_ / "a").string();
  ASSERT_EQ(ses721_init_iges_ebne_numm(), 0);
  ses820_bild_drst();
  const std::string t = lies(dir_ / "a.qxl");
  EXPECT_TRUE(hat(t, "EDXFILENAME=\"" + (dir_ / "a").string() + "\""));
  EXPECT_TRUE(hat(t, "prompt (\"(IGES)  a.qxl\")"));
}

TEST_F(QxlFrame, FileThatCannotBeOpenedOrWritten) {
  ZIEL_DATEI_NAME = (dir_ / "no" / "such" / "out.qxl").string();
  EXPECT_EQ(ses721_init_iges_ebne_numm(), -7);
  // Ending the output after a failed open is allowed and reports no error.
  EXPECT_EQ(ses999_end_ausg(), 0);

  // A full disk: the end of the output fails with error 1031.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  dosinit_globals_ses_allg();
  // On Linux this device opens normally but refuses written data for lack of space, so the start
  // succeeds and the failure shows up when the output is ended.
  ZIEL_DATEI_NAME = "/dev/full";
  ASSERT_EQ(ses721_init_iges_ebne_numm(), 0);
  ses820_bild_drst();
  EXPECT_EQ(ses999_end_ausg(), -1);
  EXPECT_TRUE(gemeldet(1031));

  // Statistics-only runs end the output without closing lines.
  dosinit_globals_ses_allg();
  meldungen.clear();
  ZIEL_DATEI_NAME = (dir_ / "stat.qxl").string();
  ASSERT_EQ(ses721_init_iges_ebne_numm(), 0);
  // ses820_bild_drst() is left out on purpose: the header must reach the file and stay well-formed
  // without the closing statements.
  EXPECT_EQ(ses999_end_ausg(), 0);
  const std::string t = lies(ZIEL_DATEI_NAME);
  EXPECT_TRUE(hat(t, "show_status_percent (0)"));
  EXPECT_EQ(t.find("DTRestoreSystemDefaults"), std::string::npos);
  EXPECT_EQ(qxltest::faults_text(t), "");
}

TEST_F(QxlFrame, CommentsOfThePictureStepsAreLostWhileClosed) {
  IGES_TEST_ART = 2;
  // Both steps run before the output is opened. They still return 0, and their text is dropped
  // rather than kept for the file written afterwards.
  EXPECT_EQ(ses800_begn_bild("bild"), 0);
  EXPECT_EQ(ses850_lade_bild("bild"), 0);
  const std::string t = datei();
  EXPECT_EQ(t.find("ses800"), std::string::npos);
}

}  // namespace
