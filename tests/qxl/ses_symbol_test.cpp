// Labels, form symbols, user symbols and unknown entities as QXL
// statements: the symbol comment of a label with its three points and its
// height after the view scale, the title and fields of a form symbol, the
// placed user symbol (turned, scaled, mirrored, inside a definition) and
// the groups of entities kept as plain geometry.
#include <string>
#include <vector>

#include "qxl/conversion_state.h"
#include "qxl/ses_symbol.h"
#include "qxl_check.h"
#include "qxl_fixture.h"

namespace {

// Fills label, symbol and instance records, passes them to their writers and looks for the
// expected statement in the session's text. A writer given member ids for a row kept as geometry
// makes a named group and returns -88; otherwise it writes points first and then the symbol, whose
// number therefore follows theirs. Loops over several cases reset the globals and start a new
// session each time, so that numbering and text begin afresh.
class QxlSymbol : public QxlTest {
 protected:
  void SetUp() override {
    QxlTest::SetUp();
    tabelle({0, 0, 0, 0});
    sitzung();
  }
  // View, sender kind and library directory are globals that would carry over into the next test.
  void TearDown() override {
    VIEW_INDEX = 0;
    IGES_SPEZ_ART = spez_;
    DTEI_NAME_STRC.ubbl_verz.clear();
    QxlTest::TearDown();
  }
  std::string text() {
    const std::string t = glob_qxl.text();
    // vorher_ lets a test define elements it refers to but never writes, such as E100.
    EXPECT_EQ(qxltest::faults_text("C0=DTGetWorld ()\nMZ=1\nDZ=1\nZ0=1\nZ=1\nLY0=1\nTEXTFONT=1\n"
                                   "E1=DTCreatePointOrigin(C0,\"\")\n" + vorher_ + t),
              "")
        << t;
    return t;
  }
  // The three points differ, so they take E2 to E4 and the symbol itself becomes E5.
  static IGES_GLAB label(const char* text, double hoehe) {
    IGES_GLAB l;
    l.notes.resize(1);
    l.notes[0].add_string(text, nullptr, PUNKT(0, 0, 0), hoehe, 0.0, 0.0, 1.0, 1);
    l.p1 = PUNKT(1, 1, 0);
    l.p2 = PUNKT(4, 1, 0);
    l.p3 = PUNKT(4, 5, 0);
    return l;
  }
  // Row 4 becomes a view of the scale, the current view.
  void view(double scale) {
    // The type is set both in the row and in its directory entry; the table then owns the view.
    IGES_LIST& z = IGES_ELEM_LIST[4];
    z.iges_type = z.dirc_entr.type = 410;
    auto v = std::make_unique<IGES_VIEW>();
    v->scale = scale;
    z.elem = std::move(v);
    VIEW_INDEX = 4;
  }
  std::string vorher_;
  ElemIds ids{2};
  // Read when the fixture is constructed, before a test can change the global.
  int spez_ = IGES_SPEZ_ART;
};

TEST_F(QxlSymbol, LabelBecomesASymbolComment) {
  IGES_GLAB l = label("A1", 5);
  EXPECT_EQ(ses465_ezge_gen_labl(2, &l, nullptr, nullptr, 0, &ids), 0);
  const std::string t = text();
  EXPECT_NE(t.find("E5=DTCreateSymbolComment(TEXTFONT,0,1,5,\"triangle\",0,\"A1\",E2,0,E3,E4,{0,0,0},0,{0},{})\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(ids.ids, (std::vector<long>{5}));

  // In a view of scale 2 the height doubles, except for proren senders.
  struct Fall {
    int spez;
    const char* hoehe;
  };
  // A height of 5 at scale 2 gives 10 for sender 0 and stays 5 for sender 7.
  for (const Fall f : {Fall{0, ",10,\"triangle\""}, Fall{7, ",5,\"triangle\""}}) {
    dosinit_globals_ses_allg();
    sitzung();
    // Comes after the reset and the session start, so that the view is in force for the label
    // written next.
    view(2);
    IGES_SPEZ_ART = f.spez;
    IGES_GLAB m = label("A1", 5);
    ElemIds eigene(2);
    EXPECT_EQ(ses465_ezge_gen_labl(2, &m, nullptr, nullptr, 0, &eigene), 0);
    EXPECT_NE(text().find(f.hoehe), std::string::npos) << f.spez;
  }
}

TEST_F(QxlSymbol, StructuresKeptAsGeometryBecomeNamedGroups) {
  vorher_ = "E100=1\nE101=1\n";
  const std::vector<long> m{100, 101};
  // This type sends the label down the group path; with members but without it there would be no
  // reason to expect -88.
  IGES_ELEM_LIST[2].ersz_type = 402;
  IGES_GLAB l = label("A1", 5);
  EXPECT_EQ(ses465_ezge_gen_labl(2, &l, nullptr, m.data(), 2, &ids), -88);
  IGES_ELEM_LIST[3].ersz_type = 402;
  IGES_SYMBOL s;
  EXPECT_EQ(ses650_ezge_gen_symb(3, &s, nullptr, m.data(), 2, &ids), -88);
  IGES_ELEM_LIST[1].iges_type = 118;
  IGES_UNKNOWN u;
  EXPECT_EQ(ses499_ezge_unknown(1, &u, nullptr, m.data(), 2, &ids), -88);
  const std::string t = text();
  // Each name ends in the row number: row 2 gives Label2, row 3 Symbol3. An unknown entity also
  // names its type, here 118.
  for (const char* name : {"\"Label2\"", "\"Symbol3\"", "\"Unknown(118)1\""})
    EXPECT_NE(t.find(std::string("=DTCreateGroup (") + name), std::string::npos) << name << t;
  // The label and symbol rows were given this type by the test; for the unknown entity the writer
  // sets type and form itself.
  EXPECT_EQ(IGES_ELEM_LIST[1].ersz_type, 402);
  EXPECT_EQ(IGES_ELEM_LIST[1].ersz_form, 7);
  // Without members nothing is written.
  EXPECT_EQ(ses499_ezge_unknown(1, &u, nullptr, nullptr, 0, &ids), -1);
}

TEST_F(QxlSymbol, FormSymbolTitleAndFields) {
  struct Fall {
    std::vector<std::string> strings;
    std::vector<int> codes;
    bool ug;
    std::string titel;
    std::vector<std::string> felder;
  };
  // Without codes the first two strings are skipped, those before the first bar are joined to the
  // title, and each bar opens a field. Two bars in a row keep an empty field, and no bar at all
  // still gives one. With codes no bars are needed: T1 and T2 form the title, F1 and F2 a field
  // each.
  const Fall faelle[] = {
      {{"s0", "s1", "NAME", "|", "X", "|", "Y"}, {}, false, "NAME", {"X", "Y"}},
      {{"s0", "s1", "NA", "ME"}, {}, false, "NAME", {""}},
      {{"s0", "s1", "A", "|", "X", "Z", "|", "|", "Y"}, {}, false, "A", {"XZ", "", "Y"}},
      {{"u", "T1", "T2", "F1", "F2"}, {1003, 1, 2, 2, 1}, true, "T1T2", {"F1", "F2"}},
      {{"u"}, {1003}, true, "", {""}},
  };
  for (const Fall& f : faelle) {
    const FormTexts t = ses651_form_texte(f.strings, f.codes, f.ug);
    EXPECT_EQ(t.title, f.titel);
    EXPECT_EQ(t.fields, f.felder);
  }
  IGES_SYMBOL s;
  s.name = "straight";
  s.notes.resize(1);
  // The first two strings are skipped and the quote in the title must come out escaped. The height
  // 2 is written as 2.66.
  for (const char* x : {"u", "", "T\"1", "|", "X"}) s.notes[0].add_string(x, nullptr, PUNKT(), 2.0, 0, 0, 1, 1);
  // Both points coincide, so E2 serves twice and the form symbol is E3.
  s.p1 = s.p2 = PUNKT(5, 0, 0);
  EXPECT_EQ(ses650_ezge_gen_symb(2, &s, nullptr, nullptr, 0, &ids), 0);
  EXPECT_NE(text().find("E3 = DTCreateSymbolForm (TEXTFONT,0,1,2.66,\"straight\",\"T\\\"1\",{\"X\" },E2,E2,{0,0,0},0,{0},{} )\n"),
            std::string::npos)
      << glob_qxl.text();
}

TEST_F(QxlSymbol, UserSymbols) {
  struct Fall {
    double rotation;
    int mirror;
    long inside;  // a definition row above the instance, 0 none
    std::string erwartet;
  };
  const double pi = 3.14159265358979;
  // Half of pi becomes 90 degrees, negated when mirrored. The mirrored symbol is placed as E3,
  // reflected about the line E4 into E5, and both are then deleted. Inside a definition the name
  // stands without the library directory.
  const Fall faelle[] = {
      {pi / 2, 0, 0,
       "P0=DTCreateAngleAbsolute(90,\"\")\nP1=DTCreateLengthAbsolute(2,\"\")\n"
       "E3=user_symbol(\"lib/BOLT\",E2,P0,P1,Z0,length_qotient(DZ,10))\n"},
      {pi / 2, 1, 0,
       "P0=DTCreateAngleAbsolute(-90,\"\")\nP1=DTCreateLengthAbsolute(2,\"\")\n"
       "E3=user_symbol(\"lib/BOLT\",E2,P0,P1,Z0,length_qotient(DZ,10))\n"
       "E4=line_pointalfalength(,,\"not_limited\",E2,P0,100.0,\"beginv\")\n"
       "E5=user_mirror(E4,E3)\ndelete({E4,E3})\n"},
      {0, 0, 3,
       "P0=DTCreateAngleAbsolute(0,\"\")\nP1=DTCreateLengthAbsolute(2,\"\")\n"
       "E3=user_symbol(\"BOLT\",E2,P0,P1,Z0,length_qotient(DZ,10))\n"},
  };
  DTEI_NAME_STRC.ubbl_verz = "lib";
  for (const Fall& f : faelle) {
    dosinit_globals_ses_allg();
    sitzung();
    tabelle({0, 0, 0});
    if (f.inside) {
      IGES_ELEM_LIST[f.inside].iges_type = 308;
      // Makes row 2, the row of the instance, a child of the definition.
      ldv848_write_sohn_sort(static_cast<int>(f.inside), 2);
    }
    IGES_SBFG s;
    s.name = "BOLT";
    s.pnkt = PUNKT(10, 20, 0);
    s.rotation = f.rotation;
    s.scale = 2;
    s.int1 = f.mirror;
    ElemIds eigene(2);
    EXPECT_EQ(ses640_lade_utbi(2, &s, nullptr, &eigene), 0);
    const std::string t = text();
    EXPECT_NE(t.find(f.erwartet), std::string::npos) << t;
    // For a mirrored symbol the recorded id must be the reflected copy, since E3 no longer exists.
    EXPECT_EQ(eigene.ids, (std::vector<long>{f.mirror ? 5L : 3L}));
  }
  // No name: nothing.
  IGES_SBFG leer;
  // A missing name counts as success; ids is still empty here because the loop used lists of its
  // own.
  EXPECT_EQ(ses640_lade_utbi(2, &leer, nullptr, &ids), 0);
  EXPECT_EQ(ids.count(), 0);
}

}  // namespace
