// Fields that came or went with a DWG release, in their places among their
// neighbours as the published layout has them (through the object dump),
// and the same fields read from the originating program's files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/dwg_objects.h"
#include "kit/dwg_r2004_container.h"
#include "kit/dwg_r2007_container.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

using namespace kit;

template <class T, class... Extra>
std::string dumpOf(T& obj, Release r, int type, Extra&... extra) {
  dwg::ObjectDump dump(r);
  dump.frame().type = type;
  dwg::fields(dump, obj, extra...);
  return dump.text();
}

// A 2-D vertex has an id before its tangent direction from 2010 on; a
// leader's data ends with its arrowhead flag from 2010 on (the sample's
// leaders of 2010 and later have bits for no more); a layout counts its
// viewports from 2004 on and names its plot view (2004 on) and visual
// style (2007 on) before its block record.
TEST(DwgReleaseFields, StandInTheirPlaces) {
  Vertex v;
  v.bulge = 0.5;
  v.tangent = 1.25;
  Leader leader;
  leader.vertices = {{0, 0, 0}, {5, 5, 0}};
  leader.horizontalDirection = {1, 0, 0};
  leader.textHeight = 2.5;
  Layout layout;
  Handle block = 0x1F;
  struct Case {
    Release r;
    const char* vertex;
    const char* leader;
    const char* layout;
  };
  const Case cases[] = {
      {Release::R14, "BD 0.5\nBD 1.25\n", "BD 0.089999999999999997\nBD 2.5\nBD 0\nB 1\nB 1\nBS 0\n",
       "TV -- handles\nH 4.0\nH 3.0\nH 4.31\n"},
      {Release::R2000, "BD 0.5\nBD 1.25\n", "3BD 0 0 0\nBD 2.5\nBD 0\nB 1\nB 1\nBS 0\nB 0\nB 0\nTV -- handles\n",
       "TV -- handles\nH 4.0\nH 3.0\nH 4.31\n"},
      {Release::R2004, "BD 0.5\nBD 1.25\n", "3BD 0 0 0\nBD 2.5\nBD 0\nB 1\nB 1\nBS 0\nB 0\nB 0\nTV -- handles\n",
       "BL 0\nTV -- handles\nH 4.0\nH 5.0\nH 4.31\n"},
      {Release::R2007, "BD 0.5\nBD 1.25\n", "3BD 0 0 0\nBD 2.5\nBD 0\nB 1\nB 1\nBS 0\nB 0\nB 0\nTV -- handles\n",
       "BL 0\nTV -- handles\nH 4.0\nH 5.0\nH 4.0\nH 4.31\n"},
      {Release::R2010, "BD 0.5\nBL 0\nBD 1.25\n", "3BD 0 0 0\nBD 2.5\nBD 0\nB 1\nB 1\nTV -- handles\n",
       "BL 0\nTV -- handles\nH 4.0\nH 5.0\nH 4.0\nH 4.31\n"},
      {Release::R2013, "BD 0.5\nBL 0\nBD 1.25\n", "3BD 0 0 0\nBD 2.5\nBD 0\nB 1\nB 1\nTV -- handles\n",
       "BL 0\nTV -- handles\nH 4.0\nH 5.0\nH 4.0\nH 4.31\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(releaseName(c.r));
    const std::string vertex = dumpOf(v, c.r, dwg::kVertex2d);
    EXPECT_NE(vertex.find(c.vertex), std::string::npos) << vertex;
    const std::string lead = dumpOf(leader, c.r, dwg::kLeader);
    EXPECT_NE(lead.find(c.leader), std::string::npos) << lead;
    const std::string lay = dumpOf(layout, c.r, dwg::kLayoutFixed, block);
    EXPECT_NE(lay.find(c.layout), std::string::npos) << lay;
  }
}

// Every layout of the originating program's files of 2004 and later is
// linked to the block record that names it as its layout; the multiline
// style "Standard" the multilines name is there (the kit keeps no style
// objects of DWG files: the default one takes the file's place, and no
// entry names an object left behind, as R14's "STANDARD" would).
TEST(DwgReleaseFields, SampleLayoutsAndMultilineStyleResolve) {
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* release : {"r14", "2000", "2004", "2007", "2010", "2013", "2018"}) {
    SCOPED_TRACE(release);
    std::unique_ptr<Database> db;
    ASSERT_TRUE(readFile((testsupport::samples_dir() / "dwg" / release / "acs_sample.dwg").string(), db).ok);
    int linked = 0;
    for (const auto& b : db->blocks()) {
      if (!b->isLayout()) continue;
      const Layout* l = db->layoutOf(*b);
      ASSERT_NE(l, nullptr) << b->name;
      EXPECT_EQ(l->blockRecord, b->handle) << b->name;
      ++linked;
    }
    EXPECT_GE(linked, 2);
    const Dictionary* styles = db->namedDictionary("ACAD_MLINESTYLE");
    ASSERT_NE(styles, nullptr);
    auto* standard = db->openAs<PlainObject>(ObjectId{styles->find("Standard")});
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->name, "MLINESTYLE");
    for (const auto& entry : styles->entries) EXPECT_NE(db->open(entry.value), nullptr) << entry.name;
  }
}

// The sample drawing's leader path and 2-D polyline vertices read the same
// from every release as from 2000 (files of 2010 and later hold other
// values for a leader's annotation box).
TEST(DwgReleaseFields, SampleLeadersAndVerticesReadTheSameInEveryRelease) {
  TRELVIN_REQUIRE_SAMPLES();
  auto valuesOf = [](const char* release) {
    std::vector<std::string> out;
    std::unique_ptr<Database> db;
    Status st = readFile((testsupport::samples_dir() / "dwg" / release / "acs_sample.dwg").string(), db);
    EXPECT_TRUE(st.ok) << st.message;
    if (!db) return out;
    for (const auto& note : st.notes) EXPECT_EQ(note.find("damaged"), std::string::npos) << note;
    auto num = [](double v) { return std::to_string(v); };
    for (const auto& e : db->modelSpace()->entities) {
      if (auto* l = dynamic_cast<const Leader*>(e.get())) {
        std::string s = "LEADER";
        for (const Vec3& p : l->vertices) s += " " + num(p.x) + "," + num(p.y) + "," + num(p.z);
        out.push_back(s);
      }
      if (auto* pl = dynamic_cast<const Polyline*>(e.get()); pl && pl->kind() == EntityKind::Polyline2d)
        for (const auto& v : pl->vertices)
          out.push_back("VERTEX " + num(v->position.x) + "," + num(v->position.y) + " " + num(v->startWidth) + " " +
                        num(v->endWidth) + " " + num(v->bulge) + " " + num(v->tangent) + " " + std::to_string(v->flags));
    }
    return out;
  };
  const auto first = valuesOf("2000");
  ASSERT_FALSE(first.empty());
  for (const char* release : {"2004", "2007", "2010", "2013", "2018"}) EXPECT_EQ(valuesOf(release), first) << release;
}

// The classes section framed as the originating program frames it, in its
// files and in ours: from 2004 on eight zero bytes follow the end sentinel
// (a reader looks one byte beyond the check value); 2010 and 2013 files
// carry a maintenance release above 3 and so the size's high long (a
// reader takes the place of the class names from there in any 2010 file).
TEST(DwgReleaseFields, ClassesSectionIsFramedAsTheOriginatingProgramFramesIt) {
  auto check = [](const std::string& file, const std::string& what) {
    SCOPED_TRACE(what);
    dwg::DwgContainer c;
    ASSERT_TRUE(file.substr(0, 6) == "AC1021" ? dwg::readR2007Container(file, c) : dwg::readR2004Container(file, c));
    const dwg::DwgNamedSection* classes = c.find("AcDb:Classes");
    ASSERT_NE(classes, nullptr);
    const std::string& d = classes->data;
    ASSERT_GT(d.size(), 24u + 16 + 8);
    EXPECT_EQ(d.substr(d.size() - 8), std::string(8, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(d[d.size() - 24]), 0x72);  // the end sentinel's first byte
    if (file.substr(0, 6) == "AC1024" || file.substr(0, 6) == "AC1027") {
      EXPECT_GT(static_cast<unsigned char>(file[0x0B]), 3);
      EXPECT_EQ(d.substr(20, 4), std::string(4, '\0'));  // the high long
    }
  };
  auto db = createDatabase();
  for (Release r : {Release::R2004, Release::R2007, Release::R2010, Release::R2013}) {
    std::string data;
    ASSERT_TRUE(writeData(*db, FileType::Dwg, r, data).ok);
    check(data, std::string("written ") + std::string(releaseName(r)));
  }
  TRELVIN_REQUIRE_SAMPLES();
  for (const char* release : {"2004", "2007", "2010", "2013"}) {
    std::ifstream in(testsupport::samples_dir() / "dwg" / release / "acs_sample.dwg", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    check(ss.str(), std::string("sample ") + release);
  }
}

}  // namespace
