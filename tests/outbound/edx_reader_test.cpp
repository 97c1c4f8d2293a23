// The element-file reader on small files: items, groups, segments, the
// group hierarchy, triples and the box; malformed files end with their
// numbered error and the line; the list that holds the elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../driver/driver_test_util.h"
#include "outbound/edx_reader.h"
#include "test_support.h"

namespace {

struct Gelesen {
  std::unique_ptr<EdxReader> reader;
  int result = 0;
};

Gelesen lies(const std::string& text) {
  const auto dir = testsupport::scratch_dir("edx_reader");
  drivertest::write_file(dir / "in.edx", text);
  Gelesen g{std::make_unique<EdxReader>(), 0};
  g.reader->init((dir / "in.edx").c_str());
  EXPECT_EQ(g.reader->load(), 0);
  g.result = g.reader->parse();
  return g;
}

void punkt_gleich(const PUNKT& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

template <class T>
const T& el(const Gelesen& g, int i) {
  return *static_cast<const T*>(g.reader->element(i));
}

TEST(EdxReader, PointsAndTheirTriples) {
  struct Fall {
    const char* text;
    double x, y, z;
  };
  const Fall faelle[] = {
      {"{.P(1,2,3)}", 1, 2, 3},
      {"{.P(1,,3)}", 1, 0, 3},
      {"{.P(1)}", 1, 0, 0},
      {"{.p((4,5,6))}", 4, 5, 6},
      {"{.(7,8,9,10)}", 7, 8, 9},
      {"{ . P ( 1 . 5 ,\r\n 2 , -3e1 ) }\n", 1.5, 2, -30},
      {"{.x(1,2,3).P(4,5,6)}", 4, 5, 6},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    const Gelesen g = lies(f.text);
    ASSERT_EQ(g.result, 0);
    ASSERT_EQ(g.reader->count(), 1);
    EXPECT_EQ(g.reader->list().type(0), EDX_PUNKT);
    punkt_gleich(el<EdxPoint>(g, 0).pnkt, f.x, f.y, f.z);
    punkt_gleich(g.reader->box_min(), f.x, f.y, f.z);
    punkt_gleich(g.reader->box_max(), f.x, f.y, f.z);
  }
  // A tab is kept: between the dot and the letter it breaks the element.
  EXPECT_EQ(lies("{.\tP(1,2,3)}").reader->count(), 0);
  // The unknown element is reported.
  const Gelesen u = lies("{.x(1,2,3).P(4,5,6)}");
  ASSERT_EQ(u.reader->warnungen().size(), 1u);
  EXPECT_EQ(u.reader->warnungen()[0].nummer, EDX_UNBEKANNT);
}

TEST(EdxReader, NamedGroupWithPointAndLine) {
  const Gelesen g = lies("{0:\"G1\"{.P(0,0,0)}{.L((5,5,0),(1,0,0))}}");
  ASSERT_EQ(g.result, 0);
  ASSERT_EQ(g.reader->count(), 3);
  EXPECT_EQ(g.reader->list().type(0), EDX_GRUPPE);
  EXPECT_EQ(el<EdxGroup>(g, 0).name, "G1");
  EXPECT_EQ(el<EdxGroup>(g, 0).kinder, (std::vector<int>{1, 2}));
  punkt_gleich(el<EdxLine>(g, 2).line.anfg, -5, 5, 0);
  punkt_gleich(el<EdxLine>(g, 2).line.ende, 15, 5, 0);
  // The line's ends belong to the drawing: they extend the box.
  punkt_gleich(g.reader->box_min(), -5, 0, 0);
  punkt_gleich(g.reader->box_max(), 15, 5, 0);
}

TEST(EdxReader, SegmentOfLineAndArc) {
  const Gelesen g = lies("{0:UT1024{(0,0,0)(10,0,0)(10,5,0)(0,0,1)(10,10,0)}{(1,19)}}");
  ASSERT_EQ(g.result, 0);
  ASSERT_EQ(g.reader->count(), 3);
  EXPECT_EQ(g.reader->list().type(0), EDX_SEGMENT);
  EXPECT_EQ(el<EdxSegment>(g, 0).kinder, (std::vector<int>{1, 2}));
  punkt_gleich(el<EdxLine>(g, 1).line.ende, 10, 0, 0);
  const EdxArc& a = el<EdxArc>(g, 2);
  punkt_gleich(a.bogen.anfg, 10, 0, 0);
  punkt_gleich(a.bogen.mitt, 10, 5, 0);
  punkt_gleich(a.bogen.ende, 10, 10, 0);
  punkt_gleich(a.normal, 0, 0, 1);
  // The arc's whole circle (centre 10,5, radius 5), not the normal.
  punkt_gleich(g.reader->box_min(), 0, 0, 0);
  punkt_gleich(g.reader->box_max(), 15, 10, 0);
}

TEST(EdxReader, ContainersListsAndHierarchy) {
  const Gelesen c = lies("{0:\"els2d\".P(1,1,0).C((0,0,0),(2,0,0))}");
  ASSERT_EQ(c.result, 0);
  ASSERT_EQ(c.reader->count(), 2);
  EXPECT_EQ(c.reader->list().type(1), EDX_KREIS);
  punkt_gleich(el<EdxCircle>(c, 1).radius, 2, 0, 0);
  punkt_gleich(c.reader->box_min(), -2, -2, 0);  // the circle's extent

  const Gelesen g = lies("{0:\"G\"{.P(1,0,0)}{.P(2,0,0)}{.P(3,0,0)}}");
  EXPECT_EQ(el<EdxGroup>(g, 0).kinder, (std::vector<int>{1, 2, 3}));

  const Gelesen h = lies(
      "{{0:\"A\"{.P(0,0,0)}}{0:\"B\"{.P(1,1,0)}}}\n{0:\"ELSgroup\"{(A,B,0)}{(\"B\",\"A\",0)}{(B,B,0)}{(X,A,0)}}");
  ASSERT_EQ(h.result, 0);
  EXPECT_EQ(el<EdxGroup>(h, 2).kinder, (std::vector<int>{3, 0}));
  EXPECT_EQ(el<EdxGroup>(h, 0).kinder, (std::vector<int>{1}));  // B under A and B under B are cut
  ASSERT_EQ(h.reader->warnungen().size(), 2u);
  EXPECT_EQ(h.reader->warnungen()[0].nummer, EDX_ZYKLUS);
  EXPECT_EQ(h.reader->warnungen()[0].zeile, 2);

  // A link that closes a longer ring is cut too; of two groups of one name
  // the first is meant.
  const Gelesen r = lies(
      "{0:\"A\"}{0:\"B\"}{0:\"C\"}{0:\"A\"}{0:\"ELSgroup\"{(A,B,0)}{(B,C,0)}{(C,A,0)}{(C,D,0)}}");
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(el<EdxGroup>(r, 1).kinder, (std::vector<int>{0}));
  EXPECT_EQ(el<EdxGroup>(r, 2).kinder, (std::vector<int>{1}));
  EXPECT_TRUE(el<EdxGroup>(r, 0).kinder.empty());
  EXPECT_TRUE(el<EdxGroup>(r, 3).kinder.empty());
  ASSERT_EQ(r.reader->warnungen().size(), 1u);
  EXPECT_EQ(r.reader->warnungen()[0].nummer, EDX_ZYKLUS);
}

TEST(EdxReader, MalformedFilesEndWithTheirErrorAndLine) {
  struct Fall {
    const char* text;
    int nummer;
    int zeile;
  };
  const Fall faelle[] = {
      {"{.P(1,2,3)}\n{.P(1,2,3)", EDX_KLAMMER_OFFEN, 2},
      {"{.P(1,2,3)}}\n", EDX_KLAMMER_ZU, 1},
      {"\n\n{0:\"G1{.P(0,0,0)}}", EDX_ANFZ_OFFEN, 3},
      {"{0:UT1024{(0,0,0)(1,0,0)}}", EDX_OHNE_CODES, 1},
      {"{0:UT1024{(0,0,0)(1,0,0)}{(1,x)}}", EDX_OHNE_CODES, 1},
      {"{0:UT1024{(0,0,0)}{(1)}}", EDX_TRIPEL, 1},
      {"{.P(1,abc,3)}", EDX_TRIPEL, 1},
      {"{.P(1,2,3}", EDX_TRIPEL, 1},
      {"{.P(nan,0,0)}", EDX_TRIPEL, 1},
      {"{.L((0,0,0))}", EDX_TRIPEL, 1},
      {"{\n.C((0,0,0),(1,0)}", EDX_TRIPEL, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    const Gelesen g = lies(f.text);
    EXPECT_EQ(g.result, -1);
    EXPECT_EQ(g.reader->fehler().nummer, f.nummer);
    EXPECT_EQ(g.reader->fehler().zeile, f.zeile);
  }
  // A value of 51 characters is read, one of 52 is not.
  const std::string v51 = "1" + std::string(50, '0');
  EXPECT_EQ(lies("{.P(" + v51 + ")}").result, 0);
  EXPECT_EQ(lies("{.P(" + v51 + "0)}").reader->fehler().nummer, EDX_TRIPEL);
  // Deep nesting ends with its error instead of exhausting the stack.
  EXPECT_EQ(lies(std::string(100000, '{') + std::string(100000, '}')).reader->fehler().nummer, EDX_ZU_TIEF);
  // Empty and item-less files read nothing.
  EXPECT_EQ(lies("").reader->count(), 0);
  EXPECT_EQ(lies("no braces").reader->count(), 0);
}

struct Zaehler : EdxTyped {
  int* tot;
  explicit Zaehler(int* t) : tot(t) {}
  ~Zaehler() override { ++*tot; }
};

TEST(TypedPtrList, GrowsKeepsOrderAndOwns) {
  int tot = 0;
  {
    TypedPtrList l;
    std::vector<EdxTyped*> zeiger;
    for (int i = 0; i < 10; ++i) {
      auto z = std::make_unique<Zaehler>(&tot);
      zeiger.push_back(z.get());
      EXPECT_EQ(l.add(std::move(z), i, 8), i + 1);
      EXPECT_EQ(l.capacity(), i < 9 ? 10 : 20);  // one slot always free
    }
    l.set_pos(0);
    EXPECT_EQ(l.type_at_pos(), 0);
    EXPECT_EQ(l.next(), zeiger[0]);
    std::unique_ptr<EdxTyped> genommen = l.take();
    EXPECT_EQ(genommen.get(), zeiger[1]);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(l.next(), zeiger[static_cast<std::size_t>(i)]);
    EXPECT_EQ(l.type_at_pos(), -1);
    EXPECT_EQ(l.next(), nullptr);
    EXPECT_EQ(l.take(), nullptr);
    genommen.reset();
    EXPECT_EQ(tot, 1);
  }
  EXPECT_EQ(tot, 10);
  TypedPtrList a;
  EXPECT_TRUE(a.alloc(5));
  EXPECT_EQ(a.capacity(), 5);
  EXPECT_EQ(a.count(), 0);
}

}  // namespace
