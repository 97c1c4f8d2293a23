// General notes of IGES files translated into QXL texts: the literal text
// of a simple note, counts of the file checked before use, notes dropped by
// their markers or by the text switch, and the font samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../driver/driver_test_util.h"
#include "../igesio/iges_fixture.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using igestest::Entity;
using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf igesin(const std::vector<Entity>& ents, const std::string& config = "I_MESS 4\n", const std::string& extra = "-plus") {
  return inboundtest::lauf("in.igs", igestest::datei(ents), "-igesin", config, extra);
}

TEST(TextRun, NotesBecomeTexts) {
  // A note ABC of height 3.5 at (10,10) (empty slant: upright); a note
  // whose count says 5 for the text "ABC" and whose ZS is 2; a note of no
  // strings; a note of one string whose text is missing against its count.
  const Lauf l = igesin({Entity{212, 0, "1,3,9.,3.5,1,,0.,0,0,10.,10.,0.,3HABC;"},
                         Entity{212, 0, "1,5,9.,3.5,1,,0.,0,0,20.,10.,2.,3HABC;"},
                         Entity{212, 0, "0;"},
                         Entity{212, 0, "1,3,9.,3.5,1,,0.,0,0,20.,10.,0.,0H;"}});
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("E2=DTCreatePointRelative(E1,10,10,0,{1},{})\n"
                       "E3=DTCreateTextAbsolute(TEXTFONT,0,1,\"mnone\",\"beginv\",\"ABC\",E2,3.5,9,0,{1},{})\n"),
            std::string::npos)
      << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateTextAbsolute("), 2u);
  EXPECT_NE(l.protokoll.find("(810)"), std::string::npos);
  EXPECT_NE(l.protokoll.find("(940)"), std::string::npos);
  EXPECT_EQ(l.protokoll.find("(791)"), std::string::npos);
}

TEST(TextRun, CountsOfTheFileAreCheckedFirst) {
  // A string count far beyond the record, a negative one, and a count of
  // two strings with only one in the record.
  const Lauf l = igesin({Entity{212, 0, "999999999,3,9.,3.5,1,,0.,0,0,10.,10.,0.,3HABC;"},
                         Entity{212, 0, "-4,3,9.,3.5,1,,0.,0,0,10.,10.,0.,3HABC;"},
                         Entity{212, 0, "2,3,9.,3.5,1,,0.,0,0,10.,10.,0.,3HABC;"},
                         Entity{212, 0, "1,2,9.,3.5,1,,0.,0,0,30.,10.,0.,2HOK;"}});
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.protokoll, "(7107)"), 2u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateText"), 1u);
  EXPECT_NE(l.qxl.find("\"OK\""), std::string::npos);
}

TEST(TextRun, NotesDroppedByMarkersLevelOrSwitch) {
  const std::vector<Entity> ents = {Entity{212, 0, "1,23,9.,3.5,1,,0.,0,0,10.,10.,0.,23HCO=1 NR=2 FLG=3 TEXT=ab;"},
                                    Entity{212, 0, "1,5,9.,3.5,1,,0.,0,0,10.,20.,0.,5HCO=NR;"}};
  const Lauf l = igesin(ents);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(l.qxl.find("TEXT=ab"), std::string::npos);  // four markers: not written
  EXPECT_NE(l.qxl.find("\"CO=NR\""), std::string::npos);
  const Lauf aus = igesin(ents, "I_MESS 4\nIGES_TEXT ignorieren\n");
  EXPECT_EQ(aus.code, 0) << aus.protokoll;
  EXPECT_EQ(anzahl(aus.qxl, "=DTCreateText"), 0u);
  EXPECT_EQ(qxltest::faults_text(aus.qxl), "");
  const Lauf g1 = igesin(ents, "I_MESS 4\n", "-g1");
  EXPECT_EQ(anzahl(g1.qxl, "=DTCreateText"), 0u);
}

TEST(TextRun, ANoteOfTwoViewsIsWrittenAlikeAndWarnsOnce) {
  // Two views of scale 1 and a note with a wrong count and a z value,
  // visible in both: fetched once per view, its warnings given once.
  const Lauf l = igesin({Entity{410, 0, "1,1.,0,0,0,0,0,0;"}, Entity{410, 0, "2,1.,0,0,0,0,0,0;"},
                         Entity{404, 0, "2,1,0.,0.,3,0.,0.,0;"},
                         Entity{212, 0, "1,5,9.,3.5,1,,0.,0,0,20.,10.,2.,3HABC;"}},
                        "I_MESS 4\nIGES_VIEW ja\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.protokoll, "(810)"), 1u) << l.protokoll;
  EXPECT_EQ(anzahl(l.protokoll, "(940)"), 1u) << l.protokoll;
  // The same text statement in both views.
  std::vector<std::string> texte;
  for (std::size_t a = l.qxl.find("=DTCreateTextAbsolute("); a != std::string::npos;
       a = l.qxl.find("=DTCreateTextAbsolute(", a + 1))
    texte.push_back(l.qxl.substr(a, l.qxl.find('\n', a) - a));
  ASSERT_EQ(texte.size(), 2u) << l.qxl;
  EXPECT_EQ(texte[0], texte[1]);
  EXPECT_NE(texte[0].find("\"ABC\""), std::string::npos);
}

TEST(TextRun, FontSamples) {
  TRELVIN_REQUIRE_SAMPLES();
  int geprueft = 0;
  for (const auto& e : fs::directory_iterator(testsupport::samples_dir() / "iges")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("font", 0) != 0 && name.rfind("fc6fonts", 0) != 0 && name != "cals1.igs") continue;
    SCOPED_TRACE(name);
    ++geprueft;
    const Lauf l = inboundtest::lauf("in.igs", drivertest::read_file(e.path()), "-igesin", "I_MESS 4\n", "-plus");
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_GT(anzahl(l.qxl, "=DTCreateText"), 0u);
  }
  EXPECT_GE(geprueft, 3);
}

}  // namespace
