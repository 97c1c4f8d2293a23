// Labels, general symbols, entities of unsupported types and subfigures of
// IGES files translated into QXL files: form symbols or groups of the
// dependents, "Unknown(<type>)<row>" groups, subfigure definitions written
// once as model files and placed as user symbols, or dissolved into groups
// per instance, with safe and distinct file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../driver/driver_test_util.h"
#include "../igesio/iges_fixture.h"
#include "../qxl/qxl_check.h"
#include "inbound_run.h"
#include "test_support.h"

namespace {

using igestest::Entity;
using inboundtest::abhaengig;
using inboundtest::anzahl;
using inboundtest::Lauf;

Lauf igesin(const std::string& text, const std::string& extra = "-plus", const std::string& config = "") {
  return inboundtest::lauf("in.igs", text, "-igesin", "I_MESS 4\n" + config, extra);
}
const std::string PLATZIEREN = "I_USER neu\n";

bool gemeldet(const Lauf& l, int n) { return l.protokoll.find("(" + std::to_string(n) + ")") != std::string::npos; }

// A general symbol (DE 1) of one note (DE 3) in the font and text given,
// with a leader (DE 5) or beside a free line.
std::string symbol(const std::string& font, const std::string& text, int leaders) {
  std::string t = igestest::datei(
      {Entity{228, 0, leaders ? "3,0,1,5;" : "3,0,0;"},
       Entity{212, 0, "1," + std::to_string(text.size()) + ",5.,2.," + font + ",,0.,0,0,1.,1.,0.," +
                          std::to_string(text.size()) + "H" + text + ";"},
       leaders ? Entity{214, 1, "1,3.,1.,0.,0.,0.,5.,0.;"} : Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  for (int de : {3, 5}) t = abhaengig(t, de);
  return t;
}

TEST(SymbolRun, GeneralSymbolsBecomeFormSymbolsOrGroups) {
  struct Fall {
    std::string font, text, extra;
    int leaders;
    bool form;  // a form symbol, else a group of the dependents
  };
  const Fall faelle[] = {
      {"1003", "u", "-plus", 0, true},
      {"1003", "u", "-g1b1", 0, true},   // B1: the symbol is written, not lost with its note
      {"1001", "b", "-plus", 0, false},  // no symbol of that character
      {"1", "u", "-plus", 0, false},     // no symbol font
      {"1003", "u", "-plus", 1, false},  // a symbol with a leader
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.font + f.text + f.extra);
    const Lauf l = igesin(symbol(f.font, f.text, f.leaders), f.extra);
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    if (f.form) {
      EXPECT_NE(l.qxl.find(" = DTCreateSymbolForm (TEXTFONT,0,1,2.66,\"straight\",\"\",{\"\" },"), std::string::npos)
          << l.qxl;
      EXPECT_EQ(anzahl(l.qxl, "DTCreateText"), 0u);
    } else {
      EXPECT_NE(l.qxl.find("=DTCreateGroup (\"Symbol1\", {"), std::string::npos) << l.qxl;
      EXPECT_EQ(anzahl(l.qxl, "DTCreateText"), 1u);
    }
  }
}

TEST(SymbolRun, MedusaSymbolStandsBetweenItsCopiousDataPairs) {
  // The note starts at (1,1); the pairs (0,0)-(10,0) and (0,5)-(10,5):
  // the symbol stands at the midpoint of (0,0) and (10,0).
  std::string t = igestest::datei({Entity{228, 0, "3,1,5,0;"},
                                   Entity{212, 0, "1,1,5.,2.,1003,,0.,0,0,1.,1.,0.,1Hu;"},
                                   Entity{106, 1, "1,4,0.,0.,0.,10.,0.,0.,5.,10.,5.;"}});
  for (int de : {3, 5}) t = abhaengig(t, de);
  const Lauf l = igesin(t, "-plus", "I_SPEZ medusa\n");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("=DTCreatePointSameY(E1,5,0,{1},{})\n"), std::string::npos) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "DTCreateSymbolForm"), 1u);
}

TEST(SymbolRun, LabelsWithLeaders) {
  // A note "A1" (height 5, angle 0) and one leader from (1,1) over (4,1) to
  // (4,5): a symbol comment through the three points. With a second leader
  // the label is a group of the note and both leaders.
  const std::string note = "1,2,5.,5.,1,,0.,0,0,4.,5.,0.,2HA1;";
  const std::string leader = "2,3.,1.,0.,1.,1.,4.,1.,4.,5.;";
  std::string t = igestest::datei({Entity{210, 0, "3,1,5;"}, Entity{212, 0, note}, Entity{214, 1, leader}});
  for (int de : {3, 5}) t = abhaengig(t, de);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("E2=DTCreatePointRelative(E1,1,1,0,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("E3=DTCreatePointSameY(E2,3,0,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("E4=DTCreatePointSameX(E3,4,0,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("E5=DTCreateSymbolComment(TEXTFONT,0,1,5,\"triangle\",0,\"A1\",E2,0,E3,E4,{0,0,0},0,"),
            std::string::npos)
      << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "DTCreateText"), 0u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 0u);

  std::string z = igestest::datei(
      {Entity{210, 0, "3,2,5,7;"}, Entity{212, 0, note}, Entity{214, 1, leader}, Entity{214, 1, leader}});
  for (int de : {3, 5, 7}) z = abhaengig(z, de);
  const Lauf g = igesin(z);
  EXPECT_EQ(g.code, 0) << g.protokoll;
  EXPECT_EQ(qxltest::faults_text(g.qxl), "");
  EXPECT_NE(g.qxl.find("=DTCreateGroup (\"Label1\", {"), std::string::npos) << g.qxl;
  EXPECT_EQ(anzahl(g.qxl, "DTCreateText"), 1u);
  EXPECT_EQ(anzahl(g.qxl, "DTCreateSymbolComment"), 0u);
  EXPECT_FALSE(gemeldet(g, 791));
}

TEST(SymbolRun, LabelWithoutALeaderIsAGroupOfItsDependents) {
  std::string t = igestest::datei({Entity{210, 0, "3,1,5;"}, Entity{212, 0, "1,2,5.,2.,1,,0.,0,0,1.,1.,0.,2HA1;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  for (int de : {3, 5}) t = abhaengig(t, de);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_NE(l.qxl.find("=DTCreateGroup (\"Label1\", {"), std::string::npos) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "DTCreateText"), 1u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);
}

TEST(SymbolRun, UnsupportedEntitiesBecomeGroupsOfTheirDependents) {
  struct Fall {
    int type;
    std::string daten;
    int linien;
  };
  const Fall faelle[] = {{118, "3,5;", 2}, {122, "3,0.,0.,5.;", 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.type);
    std::string t = igestest::datei({Entity{f.type, 0, f.daten}, Entity{110, 0, "0.,0.,0.,1.,0.,0.;"},
                                     Entity{110, 0, "0.,1.,0.,1.,1.,0.;"}});
    for (int de : {3, 5}) t = abhaengig(t, de);
    const Lauf l = igesin(t);
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_NE(l.qxl.find("=DTCreateGroup (\"Unknown(" + std::to_string(f.type) + ")1\", {"), std::string::npos)
        << l.qxl;
    // Below PLUS the entity is refused with its number and not grouped.
    const Lauf g1 = igesin(t, "-g1");
    EXPECT_TRUE(gemeldet(g1, 510)) << g1.protokoll;
    EXPECT_EQ(anzahl(g1.qxl, "DTCreateGroup (\"Unknown"), 0u);
  }
}

// A definition named "PART A  " of one line (0,0)-(1,0), placed twice: at
// (10,20) with no scale given, and at (100,0) with scale 2.
std::string zwei_instanzen() {
  std::string t = igestest::datei({Entity{308, 0, "0,8HPART A  ,1,7;"}, Entity{408, 0, "1,10.,20.,0.;"},
                                   Entity{408, 0, "1,100.,0.,0.,2.;"}, Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  return abhaengig(t, 7);
}

TEST(SymbolRun, PlacedInstancesLoadOneSymbolFile) {
  const Lauf l = igesin(zwei_instanzen(), "-plus", PLATZIEREN);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  // The definition goes to its model file before the drawing's model.
  const std::size_t neu = l.qxl.find("input_new(true,\"PART_A\")\n");
  const std::size_t save = l.qxl.find("output_save(\"PART_A\")\n");
  const std::size_t model = l.qxl.find("model_create(IGES_NAME)\n");
  ASSERT_NE(neu, std::string::npos) << l.qxl;
  EXPECT_LT(neu, save);
  EXPECT_LT(save, model);
  EXPECT_EQ(anzahl(l.qxl, "input_new("), 1u);
  EXPECT_EQ(anzahl(l.qxl, "=user_symbol(\"PART_A\","), 2u) << l.qxl;
  EXPECT_NE(l.qxl.find("P1=DTCreateLengthAbsolute(2,\"\")\n"), std::string::npos);
  EXPECT_NE(l.qxl.find("P1=DTCreateLengthAbsolute(1,\"\")\n"), std::string::npos);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u);  // inside the model file only
  EXPECT_TRUE(gemeldet(l, 898));
}

TEST(SymbolRun, DissolvedInstancesCreateTheDefinitionOncePerInstance) {
  const Lauf l = igesin(zwei_instanzen());
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "input_new("), 0u);
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateGroup (\"PART_A\", {"), 2u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 2u);
  // The second copy runs from (100,0) to (102,0).
  EXPECT_NE(l.qxl.find("DTCreatePointSameY(E1,100,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find(",2,0,{1},{})"), std::string::npos) << l.qxl;
}

TEST(SymbolRun, NestedDissolvedInstancesMultiplyTheirScales) {
  // 408 (scale 3) -> 308 OUTER holding 408 at (1,0) scale 2 -> 308 INNER
  // holding the line (0,0)-(1,0): the line runs from (3,0) to (9,0).
  std::string t = igestest::datei({Entity{408, 0, "3,0.,0.,0.,3.;"}, Entity{308, 0, "1,5HOUTER,1,5;"},
                                   Entity{408, 0, "7,1.,0.,0.,2.;"}, Entity{308, 0, "0,5HINNER,1,9;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  for (int de : {5, 9}) t = abhaengig(t, de);
  const Lauf l = igesin(t);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "=DTCreateLine("), 1u) << l.qxl;
  EXPECT_NE(l.qxl.find("DTCreatePointSameY(E1,3,"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find(",6,0,{1},{})"), std::string::npos) << l.qxl;
  EXPECT_NE(l.qxl.find("=DTCreateGroup (\"INNER\", {"), std::string::npos);
  EXPECT_NE(l.qxl.find("=DTCreateGroup (\"OUTER\", {"), std::string::npos);
}

TEST(SymbolRun, DefinitionHoldingAnInstanceOfItself) {
  // 408 -> 308 SELF holding a line and a 408 of SELF: dissolved, the inner
  // instance is reported once and not followed; placed, SELF is made once.
  std::string t = igestest::datei({Entity{408, 0, "3,0.,0.,0.;"}, Entity{308, 0, "0,4HSELF,2,5,7;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}, Entity{408, 0, "3,5.,0.,0.;"}});
  for (int de : {5, 7}) t = abhaengig(t, de);
  const Lauf d = igesin(t);
  EXPECT_EQ(d.code, 0) << d.protokoll;
  EXPECT_EQ(qxltest::faults_text(d.qxl), "");
  EXPECT_TRUE(gemeldet(d, 7400)) << d.protokoll;
  const Lauf p = igesin(t, "-plus", PLATZIEREN);
  EXPECT_EQ(p.code, 0) << p.protokoll;
  EXPECT_EQ(qxltest::faults_text(p.qxl), "");
  EXPECT_EQ(anzahl(p.qxl, "input_new("), 1u);
}

TEST(SymbolRun, SubfigureNamesBecomeSafeDistinctFileNames) {
  // Definitions named A/B, A_B and ../x, each placed once.
  std::string t = igestest::datei({Entity{308, 0, "0,3HA/B,1,13;"}, Entity{308, 0, "0,3HA_B,1,15;"},
                                   Entity{308, 0, "0,4H../x,1,17;"}, Entity{408, 0, "1,0.,0.,0.;"},
                                   Entity{408, 0, "3,5.,0.,0.;"}, Entity{408, 0, "5,9.,0.,0.;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}, Entity{110, 0, "0.,1.,0.,1.,1.,0.;"},
                                   Entity{110, 0, "0.,2.,0.,1.,2.,0.;"}});
  for (int de : {13, 15, 17}) t = abhaengig(t, de);
  const Lauf l = igesin(t, "-plus", PLATZIEREN);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  for (const char* name : {"A_B", "A_B2", "___x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(anzahl(l.qxl, std::string("input_new(true,\"") + name + "\")\n"), 1u) << l.qxl;
    EXPECT_EQ(anzahl(l.qxl, std::string("=user_symbol(\"") + name + "\","), 1u);
  }
  EXPECT_EQ(anzahl(l.qxl, ".."), 0u);
  EXPECT_TRUE(gemeldet(l, 893));
  EXPECT_TRUE(gemeldet(l, 894));
}

TEST(SymbolRun, ElementFileGroupsOpenAndCloseUnderTheWrittenName) {
  // With -edxout a dissolved subfigure becomes a group of the element file;
  // a name that cannot be a file name is changed before the group opens.
  std::string t = igestest::datei({Entity{308, 0, "0,3HA/B,1,5;"}, Entity{408, 0, "1,0.,0.,0.;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  t = abhaengig(t, 5);
  const Lauf l = inboundtest::lauf("in.igs", t, "-igesin", "I_MESS 4\n", "-plus -edxout", "out");
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_EQ(anzahl(l.qxl, "DTStartGroup(\"A_B\")\n"), 1u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "DTEndGroup(\"A_B\")\n"), 1u) << l.qxl;
  EXPECT_EQ(anzahl(l.qxl, "A/B"), 0u);
}

TEST(SymbolRun, AFailedDefinitionEndsItsModelFile) {
  // The definition's only line is degenerate: nothing is made of it; its
  // model file is ended, the instance fails and the drawing goes on.
  std::string t = igestest::datei({Entity{308, 0, "0,4HBOLT,1,5;"}, Entity{408, 0, "1,0.,0.,0.;"},
                                   Entity{110, 0, "1.,1.,0.,1.,1.,0.;"}, Entity{110, 0, "0.,0.,0.,4.,0.,0.;"}});
  t = abhaengig(t, 5);
  const Lauf l = igesin(t, "-plus", PLATZIEREN);
  EXPECT_EQ(l.code, 0) << l.protokoll;
  EXPECT_EQ(qxltest::faults_text(l.qxl), "");
  EXPECT_TRUE(gemeldet(l, 231)) << l.protokoll;
  EXPECT_EQ(anzahl(l.qxl, "=user_symbol("), 0u);
  // The free line belongs to the drawing's model, after the model file.
  const std::size_t linie = l.qxl.find("=DTCreateLine(");
  ASSERT_NE(linie, std::string::npos);
  EXPECT_GT(linie, l.qxl.find("model_create(IGES_NAME)"));
}

TEST(SymbolRun, DefinitionsOfOneNameAndExistingSymbolFiles) {
  // Two definitions named BOLT, each placed once: the first is written and
  // used for both (error 897; dissolving: note 891).
  std::string t = igestest::datei({Entity{308, 0, "0,4HBOLT,1,9;"}, Entity{308, 0, "0,4HBOLT,1,11;"},
                                   Entity{408, 0, "1,0.,0.,0.;"}, Entity{408, 0, "3,5.,0.,0.;"},
                                   Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}, Entity{110, 0, "0.,1.,0.,1.,1.,0.;"}});
  for (int de : {9, 11}) t = abhaengig(t, de);
  const Lauf p = igesin(t, "-plus", PLATZIEREN);
  EXPECT_EQ(qxltest::faults_text(p.qxl), "");
  EXPECT_TRUE(gemeldet(p, 897));
  EXPECT_EQ(anzahl(p.qxl, "input_new("), 1u);
  EXPECT_EQ(anzahl(p.qxl, "=user_symbol(\"BOLT\","), 2u);
  const Lauf d = igesin(t);
  EXPECT_EQ(qxltest::faults_text(d.qxl), "");
  EXPECT_TRUE(gemeldet(d, 891));
  EXPECT_FALSE(gemeldet(d, 897));

  // With existing symbols used and BOLT.udo in the symbol directory, no
  // model file is written (note 892); the instances load that file.
  const auto verz = testsupport::scratch_dir("symbol_library");
  drivertest::write_file(verz / "BOLT.udo", "x");
  const Lauf v = igesin(t, "-plus", "I_USER vorh\nI_UBBL " + verz.string() + "\n");
  EXPECT_EQ(qxltest::faults_text(v.qxl), "");
  EXPECT_TRUE(gemeldet(v, 892)) << v.protokoll;
  EXPECT_EQ(anzahl(v.qxl, "input_new("), 0u);
  EXPECT_EQ(anzahl(v.qxl, "/BOLT\",E"), 2u) << v.qxl;
  std::filesystem::remove_all(verz);
}

TEST(SymbolRun, InstanceOfSomethingElseThanADefinition) {
  std::string t = igestest::datei({Entity{408, 0, "3,0.,0.,0.;"}, Entity{110, 0, "0.,0.,0.,1.,0.,0.;"}});
  for (const std::string& config : {std::string(), PLATZIEREN}) {
    const Lauf l = igesin(t, "-plus", config);
    EXPECT_EQ(l.code, 0) << l.protokoll;
    EXPECT_EQ(qxltest::faults_text(l.qxl), "");
    EXPECT_TRUE(gemeldet(l, 225)) << l.protokoll;
    EXPECT_EQ(anzahl(l.qxl, "user_symbol("), 0u);
  }
}

TEST(SymbolRun, SamplesOfSubfigures) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* name : {"408-000.igs", "f408x.igs", "ientity.igs"}) {
    for (const std::string& config : {std::string(), PLATZIEREN}) {
      SCOPED_TRACE(std::string(name) + " " + config);
      const Lauf l = igesin(drivertest::read_file(testsupport::samples_dir() / "iges" / name), "-plus", config);
      EXPECT_EQ(l.code, 0) << l.protokoll;
      EXPECT_EQ(qxltest::faults_text(l.qxl), "");
      if (std::string(name) == "ientity.igs") continue;
      if (config.empty())
        EXPECT_GE(anzahl(l.qxl, "=DTCreateGroup (\""), 1u);
      else
        EXPECT_EQ(anzahl(l.qxl, "input_new("), 1u);
    }
  }
}

}  // namespace
