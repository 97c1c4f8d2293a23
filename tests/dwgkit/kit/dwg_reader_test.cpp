// The DWG reader on real files: the shared sample drawing of R14 to 2018
// against its DXF twin read by the DXF reader (entities per type, blocks,
// layers), and the single-entity files against the originating program's
// property dumps (handles and values). Skipped without the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <cctype>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "test_support.h"

namespace {

using namespace kit;

using Counts = std::map<std::string, int>;

Counts countsOf(const BlockRecord& b) {
  Counts c;
  for (const auto& e : b.entities) {
    std::string name(dxfName(e->kind()));
    if (auto* g = dynamic_cast<const GenericEntity*>(e.get())) name = g->name;
    ++c[name];
  }
  return c;
}

// Named blocks by upper-case name; anonymous ones (numbered differently by
// each writer) by prefix, as a sorted list of their counts.
std::map<std::string, std::vector<Counts>> blocksOf(const Database& db) {
  std::map<std::string, std::vector<Counts>> out;
  for (const auto& b : db.blocks()) {
    if (b->isLayout()) continue;
    std::string key = b->isAnonymous() ? b->name.substr(0, 2) : upperName(b->name);
    out[key].push_back(countsOf(*b));
  }
  for (auto& [k, v] : out) std::sort(v.begin(), v.end());
  return out;
}

std::unique_ptr<Database> load(const std::string& path, Status* status = nullptr) {
  std::unique_ptr<Database> db;
  Status st = readFile(path, db);
  EXPECT_TRUE(st.ok) << path << ": " << st.message;
  if (status) *status = st;
  return db;
}

TEST(DwgReader, SampleDrawingMatchesItsDxfTwin) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir();
  // Each drawing beside the DXF twin of its release (or the nearest one
  // older; the later files lack two layers of the earlier ones).
  const std::pair<const char*, const char*> cases[] = {
      {"dwg/2000/acs_sample.dwg", "AC1015"}, {"dwg/r14/acs_sample.dwg", "AC1015"}, {"dwg/2004/acs_sample.dwg", "AC1018"},
      {"dwg/2007/acs_sample.dwg", "AC1018"}, {"dwg/2010/acs_sample.dwg", "AC1024"}, {"dwg/2013/acs_sample.dwg", "AC1024"},
      {"dwg/2018/acs_sample.dwg", "AC1032"}};
  for (const auto& [rel, twinVersion] : cases) {
    SCOPED_TRACE(rel);
    auto dxf = load((dir / ("dxf/later/acs_sample_" + std::string(twinVersion) + ".dxf")).string());
    ASSERT_TRUE(dxf);
    Status st;
    auto dwg = load((dir / rel).string(), &st);
    ASSERT_TRUE(dwg);
    // Every object of a kind the kit keeps is read in full.
    for (const auto& note : st.notes) {
      EXPECT_EQ(note.find("damaged"), std::string::npos) << note;
      EXPECT_EQ(note.find("cut short"), std::string::npos) << note;
    }
    // Every kind the DXF twin has is there in the same number, or is
    // reported as skipped.
    Counts ours = countsOf(*dwg->modelSpace()), theirs = countsOf(*dxf->modelSpace());
    for (const auto& [kind, n] : theirs) {
      if (ours.count(kind)) {
        EXPECT_EQ(ours[kind], n) << kind;
        continue;
      }
      bool noted = false;
      for (const auto& note : st.notes) noted = noted || note.find(" " + kind + " skipped") != std::string::npos;
      EXPECT_TRUE(noted) << kind << " neither read nor reported";
    }
    for (const auto& [kind, n] : ours) EXPECT_TRUE(theirs.count(kind)) << kind;
    EXPECT_EQ(blocksOf(*dwg), blocksOf(*dxf));
    std::vector<std::string> a, b;
    for (const auto& l : dwg->layers()) a.push_back(upperName(l->name));
    for (const auto& l : dxf->layers()) b.push_back(upperName(l->name));
    // R14 writes names the 2000 ones had to change ("0 @ 1" became "0___1").
    if (std::string(rel).find("r14") == std::string::npos) {
      EXPECT_EQ(a, b);
    }
    EXPECT_EQ(a.size(), b.size());
    for (const char* name : {"Layer_Off", "Layer_Freeze", "Layer_Lock", "Layer_NoPlot", "Layer_Lt_dash", "Layer_lw_035"}) {
      const LayerRecord* ours = dwg->layers().find(name);
      const LayerRecord* twin = dxf->layers().find(name);
      ASSERT_TRUE(ours && twin) << name;
      EXPECT_EQ(ours->off, twin->off) << name;
      EXPECT_EQ(ours->flags & 7, twin->flags & 7) << name;
      EXPECT_EQ(ours->color, twin->color) << name;
      EXPECT_EQ(upperName(ours->linetype), upperName(twin->linetype)) << name;
      if (std::string(rel).find("r14") == std::string::npos) {
        EXPECT_EQ(ours->plot, twin->plot) << name;
        EXPECT_EQ(ours->lineweight, twin->lineweight) << name;
      }
    }
    std::vector<std::string> lt, ltTwin;
    for (const auto& l : dwg->linetypes()) lt.push_back(upperName(l->name));
    for (const auto& l : dxf->linetypes()) ltTwin.push_back(upperName(l->name));
    EXPECT_EQ(lt, ltTwin);
  }
}

// "Name = value" and "Name (RO) = value" lines of a property dump.
std::map<std::string, std::string> properties(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 2 || line[0] != ';' || !std::isspace(static_cast<unsigned char>(line[1]))) continue;
    std::size_t begin = line.find_first_not_of(" \t", 1), end = begin;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    if (begin == std::string::npos || end == begin) continue;
    std::size_t rest = end;
    if (line.compare(rest, 5, " (RO)") == 0) rest += 5;
    if (line.compare(rest, 3, " = ") != 0) continue;
    out[line.substr(begin, end - begin)] = line.substr(rest + 3);
  }
  return out;
}

std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text.substr(text.find_first_not_of("( ")));
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

void expectNear(const std::vector<double>& want, const std::vector<double>& got, const std::string& what) {
  ASSERT_LE(want.size(), got.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], std::max(1e-4, std::fabs(want[i]) * 2e-5)) << what << " [" << i << "]";
}

std::vector<double> xyz(const Vec3& p) { return {p.x, p.y, p.z}; }

// The tables of the sample (ACAD_TABLE) are read in every release as the
// references of their blocks: placement, layer and the block's contents as
// in the DXF twin; its shape names the shape file of its style (a text
// style whose shape-file bit comes before the vertical one).
TEST(DwgReader, SampleTablesAndShapeMatchTheDxfTwin) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir();
  auto twin = load((dir / "dxf/later/acs_sample_AC1015.dxf").string());
  ASSERT_TRUE(twin);
  auto tablesOf = [](const Database& db) {
    std::vector<const kit::Table*> out;
    for (const auto& e : db.modelSpace()->entities)
      if (auto* t = dynamic_cast<const kit::Table*>(e.get())) out.push_back(t);
    return out;
  };
  const auto want = tablesOf(*twin);
  ASSERT_EQ(want.size(), 2u);
  for (const char* release : {"r14", "2000", "2004", "2007", "2010", "2013", "2018"}) {
    SCOPED_TRACE(release);
    auto db = load((dir / "dwg" / release / "acs_sample.dwg").string());
    ASSERT_TRUE(db);
    const auto got = tablesOf(*db);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(got[i]->isKindOf(EntityKind::BlockReference));
      expectNear(xyz(want[i]->position), xyz(got[i]->position), "position");
      EXPECT_EQ(got[i]->scale, want[i]->scale);
      EXPECT_EQ(got[i]->rotation, want[i]->rotation);
      EXPECT_EQ(upperName(got[i]->layer), upperName(want[i]->layer));
      // Anonymous blocks are numbered by each writer in its own way.
      EXPECT_EQ(got[i]->block.substr(0, 2), "*T");
      const BlockRecord* ours = db->blocks().find(got[i]->block);
      const BlockRecord* theirs = twin->blocks().find(want[i]->block);
      ASSERT_TRUE(ours && theirs);
      EXPECT_EQ(countsOf(*ours), countsOf(*theirs));
    }
    const Shape* shape = nullptr;
    for (const auto& e : db->modelSpace()->entities)
      if (auto* s = dynamic_cast<const Shape*>(e.get())) shape = s;
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->number, 1);
    EXPECT_NE(shape->style.find("test_shape.shx"), std::string::npos) << shape->style;
  }
}

TEST(DwgReader, SingleEntityFilesMatchTheirPropertyDumps) {
  TRELVIN_REQUIRE_SAMPLES();
  int checked = 0;
  for (const char* release : {"2000", "2018"})
  for (const char* name : {"Arc", "Ellipse", "Line", "Point", "Polyline", "Spline", "Text", "circle"}) {
    SCOPED_TRACE(std::string(release) + " " + name);
    const auto dir = testsupport::samples_dir() / "dwg" / release;
    auto props = properties((dir / ("ldwg_" + std::string(name) + ".acad.txt")).string());
    auto db = load((dir / ("ldwg_" + std::string(name) + ".dwg")).string());
    ASSERT_TRUE(db);
    ASSERT_EQ(db->modelSpace()->entities.size(), 1u);
    const Entity& e = *db->modelSpace()->entities.front();
    std::string handle = props["Handle"];
    EXPECT_EQ(e.handle, std::stoull(handle.substr(1, handle.size() - 2), nullptr, 16));
    EXPECT_EQ("\"" + e.layer + "\"", props["Layer"]);
    const std::string kind = props["ObjectName"];
    auto num = [&](const char* p) { return numbers(props[p]); };
    if (kind == "\"AcDbLine\"") {
      auto& l = static_cast<const Line&>(e);
      expectNear(num("StartPoint"), xyz(l.start), "start");
      expectNear(num("EndPoint"), xyz(l.end), "end");
    } else if (kind == "\"AcDbArc\"") {
      auto& a = static_cast<const Arc&>(e);
      expectNear(num("Center"), xyz(a.center), "center");
      expectNear(num("Radius"), {a.radius}, "radius");
      expectNear(num("StartAngle"), {a.startAngle}, "start angle");
      expectNear(num("EndAngle"), {a.endAngle}, "end angle");
    } else if (kind == "\"AcDbCircle\"") {
      auto& c = static_cast<const Circle&>(e);
      expectNear(num("Center"), xyz(c.center), "center");
      expectNear(num("Radius"), {c.radius}, "radius");
    } else if (kind == "\"AcDbEllipse\"") {
      auto& el = static_cast<const Ellipse&>(e);
      expectNear(num("Center"), xyz(el.center), "center");
      expectNear(num("MajorAxis"), xyz(el.majorAxis), "major axis");
      expectNear(num("RadiusRatio"), {el.ratio}, "ratio");
      expectNear(num("EndParameter"), {el.endParam}, "end");
    } else if (kind == "\"AcDbPoint\"") {
      expectNear(num("Coordinates"), xyz(static_cast<const Point&>(e).position), "position");
    } else if (kind == "\"AcDbPolyline\"") {
      std::vector<double> got;
      for (const auto& v : static_cast<const LwPolyline&>(e).vertices) got.insert(got.end(), {v.x, v.y});
      expectNear(num("Coordinates"), got, "vertices");
    } else if (kind == "\"AcDbSpline\"") {
      auto& s = static_cast<const Spline&>(e);
      // A spline drawn through fit points keeps only those in the file.
      EXPECT_EQ(std::to_string(s.fitPoints.size()), props["NumberOfFitPoints"]);
      std::vector<double> fit;
      for (const auto& p : s.fitPoints) fit.insert(fit.end(), {p.x, p.y, p.z});
      expectNear(num("FitPoints"), fit, "fit points");
      EXPECT_EQ(std::to_string(s.degree), props["Degree2"]);
    } else if (kind == "\"AcDbMText\"") {
      auto& m = static_cast<const MText&>(e);
      expectNear(num("InsertionPoint"), xyz(m.location), "location");
      expectNear(num("Height"), {m.height}, "height");
      EXPECT_EQ("\"" + m.contents + "\"", props["TextString"]);
    } else {
      ADD_FAILURE() << "no check for " << kind;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 16);
}

// Leaders, viewports, tolerances, multilines and modeler entities of the
// sample drawing have
// the values of their DXF twins (found by handle): points and sizes, and
// for the kinds kept as groups every group the twin has, in its order.
std::map<Handle, const Entity*> byHandle(const Database& db) {
  std::map<Handle, const Entity*> out;
  for (const auto& b : db.blocks())
    for (const auto& e : b->entities) out[e->handle] = e.get();
  return out;
}

bool sameValue(const std::string& a, const std::string& b) {
  char* endA = nullptr;
  char* endB = nullptr;
  double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  if (*endA || *endB || a.empty() || b.empty()) return a == b;
  return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

TEST(DwgReader, SampleLeadersViewportsTolerancesAndMultilinesMatchTheTwin) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir();
  auto dxf = load((dir / "dxf/later/acs_sample_AC1015.dxf").string());
  auto dwg = load((dir / "dwg/2000/acs_sample.dwg").string());
  ASSERT_TRUE(dxf && dwg);
  auto ours = byHandle(*dwg);
  std::map<std::string, int> checked;
  for (const auto& [handle, twin] : byHandle(*dxf)) {
    const EntityKind k = twin->kind();
    if (k != EntityKind::Leader && k != EntityKind::Viewport && k != EntityKind::Tolerance && k != EntityKind::Mline &&
        k != EntityKind::Solid3d && k != EntityKind::Region)
      continue;
    SCOPED_TRACE(std::string(dxfName(k)) + " " + std::to_string(handle));
    auto it = ours.find(handle);
    ASSERT_NE(it, ours.end());
    const Entity& e = *it->second;
    ASSERT_EQ(e.kind(), k);
    EXPECT_EQ(e.layer, twin->layer);
    if (k == EntityKind::Leader) {
      auto& a = static_cast<const Leader&>(e);
      auto& b = static_cast<const Leader&>(*twin);
      // The DXF twin adds the start of the hook line before the last vertex.
      ASSERT_GE(a.vertices.size(), 2u);
      std::vector<Vec3> twinPath = b.vertices;
      if (twinPath.size() == a.vertices.size() + 1) twinPath.erase(twinPath.end() - 2);
      ASSERT_EQ(twinPath.size(), a.vertices.size());
      for (std::size_t i = 0; i < a.vertices.size(); ++i) expectNear(xyz(twinPath[i]), xyz(a.vertices[i]), "vertex");
      expectNear({b.textHeight, b.textWidth}, {a.textHeight, a.textWidth}, "annotation box");
      EXPECT_EQ(a.creation, b.creation);
      EXPECT_EQ(a.pathType, b.pathType);
      EXPECT_EQ(a.arrowhead, b.arrowhead);
      EXPECT_EQ(upperName(a.style), upperName(b.style));
    } else if (k == EntityKind::Viewport) {
      auto& a = static_cast<const Viewport&>(e);
      auto& b = static_cast<const Viewport&>(*twin);
      expectNear(xyz(b.center), xyz(a.center), "center");
      expectNear({b.width, b.height, b.viewHeight, b.viewCenter.x, b.viewCenter.y}, {a.width, a.height, a.viewHeight, a.viewCenter.x, a.viewCenter.y}, "view");
      expectNear(xyz(b.viewDirection), xyz(a.viewDirection), "direction");
      EXPECT_EQ(a.number, b.number);
      EXPECT_EQ(a.status == 0, b.status == 0);
    } else {
      auto& a = static_cast<const GenericEntity&>(e);
      auto& b = static_cast<const GenericEntity&>(*twin);
      // Every group of the twin in the same order among the groups of its
      // code; the style (an object the writer does not keep) aside.
      std::map<int, std::vector<std::string>> got, want;
      for (const auto& g : a.groups) got[g.code].push_back(g.value);
      for (const auto& g : b.groups)
        if (g.code != 2 && g.code != 340) want[g.code].push_back(g.value);
      for (const auto& [code, values] : want) {
        ASSERT_EQ(got[code].size(), values.size()) << "group " << code;
        for (std::size_t i = 0; i < values.size(); ++i) {
          // The modeler's second line names the program and the time of the save.
          if (code == 1 && i == 1 && (k == EntityKind::Solid3d || k == EntityKind::Region)) continue;
          EXPECT_TRUE(sameValue(got[code][i], values[i])) << "group " << code << ": " << got[code][i] << " != " << values[i];
        }
      }
    }
    ++checked[std::string(dxfName(k))];
  }
  EXPECT_EQ(checked, (std::map<std::string, int>{
                         {"3DSOLID", 2}, {"LEADER", 1}, {"MLINE", 3}, {"REGION", 1}, {"TOLERANCE", 3}, {"VIEWPORT", 6}}));
}

}  // namespace

// Attribute definitions carry fields by release (a lock flag from 2007, a
// version byte before the tag and another before the prompt from 2010):
// every release of the sample gives the definitions the 2004 file gives,
// and the flags its DXF twin names.
TEST(DwgReader, SampleAttributeDefinitionsAgreeAcrossReleases) {
  TRELVIN_REQUIRE_SAMPLES();
  const auto dir = testsupport::samples_dir() / "dwg";
  auto definitions = [&](const char* release) {
    std::map<std::string, std::string> out;
    auto db = load((dir / release / "acs_sample.dwg").string());
    if (!db) return out;
    for (const auto& b : db->blocks())
      for (const auto& e : b->entities)
        if (auto* d = dynamic_cast<const AttributeDefinition*>(e.get()); d && d->tag != "MULTI_LINE_ATT")
          out[d->tag] = std::to_string(d->attributeFlags) + " " + d->prompt + " " + d->text + " " +
                        std::to_string(d->position.x) + " " + std::to_string(d->height);
    return out;
  };
  const auto first = definitions("2004");
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first.at("CONSTANT_ATT").substr(0, 2), "2 ");
  EXPECT_EQ(first.at("VERIFY_ATT").substr(0, 16), "4 verify_prompt ");
  EXPECT_EQ(first.at("PRESET_ATT").substr(0, 18), "8 a preset prompt ");
  EXPECT_EQ(first.at("ATTINFO").substr(0, 16), "0 Enter number: ");
  for (const char* release : {"2007", "2010", "2013"}) EXPECT_EQ(definitions(release), first) << release;
}
