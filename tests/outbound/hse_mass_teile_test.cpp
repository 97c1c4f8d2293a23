// Parts of the "measure" dimension records: code tables, the dimension
// scale, the measure-box count, arrowheads, witness lines and leader
// points.
#include <gtest/gtest.h>

#include <algorithm>

#include "hse_fixture.h"
#include "outbound/hse_mass_teile.h"

namespace {

using namespace hsetest;

// Checks the building blocks of dimension conversion one by one: words turned into codes, the
// scale, box counts, arrowhead size and the point lists of leaders and witness lines. The early
// tests call them with plain values; the last one lets two readers take sub-records off the shared
// input inp_all in turn, so a call there starts where the one before stopped. The scale is shared
// state too, set by one call and applied by the next, and its test puts it back to the default.
TEST(MeasureCodes, TablesAndLookup) {
  struct Fall {
    std::span<const B_ZUOR> tabelle;
    const char* wort;
    int count;
    int result;
    std::uint32_t code;
  };
  // The count limits the search: arclength is found within 11 rows but not within 10, and a count
  // of 99 still finds its word. The table decides as well: outside_text is 1 in one and 0 in
  // another.
  const Fall faelle[] = {
      {MASS_ART_ZUOR, "chain", 11, 0, 32769},       {MASS_ART_ZUOR, "chain", 0, -1, 777},
      {MASS_ART_ZUOR, "arclength", 11, 0, 0x1005},  {MASS_ART_ZUOR, "arclength", 10, -1, 777},  // beyond the count
      {MASS_ART_ZUOR, "repet", 11, -1, 777},        {MASS_STAT_ZUOR, "Deleted", 2, -1, 777},    // case-sensitive
      {MASS_STAT_ZUOR, "deleted", 2, 0, 1},         {KETT_TPOS_ZUOR, "outside_text", 2, 0, 1},
      {MASS_TPOS_ZUOR, "outside_text", 2, 0, 0},    {MASS_NTXT_ZUOR, "fit", 4, 0, 0x40},
      {MASS_KURZ_ZUOR, "is_shortmeasure", 2, 0, 1}, {MASS_ART_ZUOR, "radiusofsect", 99, 0, 0xB},  // count above the rows
  };
  for (const Fall& f : faelle) {
    // A failed lookup leaves the caller's code alone, so 777 has to survive.
    std::uint32_t code = 777;
    EXPECT_EQ(hse501_get_code(f.wort, f.tabelle, f.count, &code), f.result) << f.wort;
    EXPECT_EQ(code, f.code) << f.wort;
  }
}

TEST(MeasureScale, FactorAndOffset) {
  struct Fall {
    PUNKT s1, s2, q1, q2;
    double fakt, ox, oy;
  };
  // The factor is the second length over the first, 20 / 10 = 2 and 10 / 5 = 2. Equal points have
  // no length to divide by and give factor 1 without offset.
  const Fall faelle[] = {{PUNKT(0, 0, 0), PUNKT(10, 0, 0), PUNKT(5, 5, 0), PUNKT(25, 5, 0), 2, 5, 5},
                         {PUNKT(0, 0, 0), PUNKT(0, 0, 0), PUNKT(5, 5, 0), PUNKT(25, 9, 0), 1, 0, 0},
                         {PUNKT(0, 0, 0), PUNKT(3, 4, 0), PUNKT(0, 0, 0), PUNKT(6, 8, 0), 2, 0, 0}};
  for (Fall f : faelle) {
    hse506_masstab(&f.s1, f.s2, &f.q1, f.q2, 0);
    EXPECT_DOUBLE_EQ(hse505_mass_skala().fakt, f.fakt);
    EXPECT_DOUBLE_EQ(hse505_mass_skala().offs_x, f.ox);
    EXPECT_DOUBLE_EQ(hse505_mass_skala().offs_y, f.oy);
  }
  PUNKT s1(0, 0, 0), q1(5, 5, 0);
  hse506_masstab(&s1, PUNKT(10, 0, 0), &q1, PUNKT(25, 5, 0), 0);
  PUNKT p(1, 1, 3), out;
  // A last argument of 1 applies the stored scale: 1 * 2 + 5 = 7. With a null target the first
  // point itself is changed.
  hse506_masstab(&p, p, &out, p, 1);
  EXPECT_EQ(out, PUNKT(7, 7, 0));
  hse506_masstab(&p, p, nullptr, p, 1);
  EXPECT_EQ(p, PUNKT(7, 7, 3));  // z unchanged
  hse505_mass_skala() = MASS_SKALA{};
}

TEST(MeasureBox, CountFromTheHeadWords) {
  const std::tuple<const char*, const char*, const char*, const char*, int> faelle[] = {
      {"meas_raw", "no_box", "not_translated", "x", 0},   {"theoretical", "box", "translated", "x", 6},
      {"box_contline", "box", "translated", "no_post", 6}, {"box_contline", "box", "translated", "post", 7},
      {"box_control", "no_box", "translated", "x", 5},     {"meas_theoretical", "no_", "not_", "", 4}};
  for (auto [art, box, trans, post, n] : faelle) {
    int count = -1;
    hse507_get_measure_box_elem(&count, art, box, trans, post);
    EXPECT_EQ(count, n) << art << " " << box << " " << trans << " " << post;
  }
}

TEST(MeasureParts, ArrowheadLeaderAndWitnessPoints) {
  // Triangle: base (8, 1), (8, -1), tip (10, 0).
  double h = 0, b = 0;
  PUNKT hinten;
  // The last point is taken as the tip; its distance to the base middle (8, 0) is 2, and the base
  // measures 1 + 1 = 2.
  ASSERT_EQ(hse515_pfeil_form({PUNKT(8, 1, 0), PUNKT(8, -1, 0), PUNKT(10, 0, 0)}, &h, &b, &hinten), 0);
  EXPECT_DOUBLE_EQ(h, 2);
  EXPECT_DOUBLE_EQ(b, 2);
  EXPECT_EQ(hinten, PUNKT(8, 0, 0));
  // Fewer than three points are refused, never read below the array.
  EXPECT_EQ(hse515_pfeil_form({PUNKT(8, 1, 0), PUNKT(10, 0, 0)}, &h, &b, &hinten), -1);
  EXPECT_EQ(hse515_pfeil_form({}, &h, &b, &hinten), -1);

  // Leader points: extension end, arrowhead back behind the first point,
  // or straight to the meeting point.
  const PUNKT q(0, 0, 0), verl(20, 0, 0), hinter(12, 0, 0), vor(8, 0, 0);
  struct Fall {
    PUNKT back;
    int gefunden, form, n;
    PUNKT zweiter;
  };
  // With form 2 the back at 12 lies farther from q than the first point at 10 and is put between;
  // the one at 8 is not.
  const Fall faelle[] = {{hinter, 1, 2, 3, verl}, {hinter, 0, 2, 3, hinter}, {vor, 0, 2, 2, q}, {hinter, 0, 9, 2, q}};
  for (const Fall& f : faelle) {
    PUNKT p[3] = {PUNKT(10, 0, 0), PUNKT(), PUNKT()};
    int n = 0;
    hse517_sort_pfpkt(verl, f.back, q, f.gefunden, f.form, p, &n);
    EXPECT_EQ(n, f.n);
    EXPECT_EQ(p[1], f.zweiter);
    EXPECT_EQ(p[n - 1], q);
  }

  // A witness line: the first segment is the gap.
  const PUNKT w[3] = {PUNKT(0, 0, 0), PUNKT(0, 5, 0), PUNKT(3, 5, 0)};
  IGES_COPD c;
  VELM_ATTR a;
  a.set();
  hse523_ezge_mshl_satz(1, 2, w, a, &c);
  // The repeated start gives a gap of length zero, and a further point adds two entries: 2 points
  // make 3 entries, 3 make 5.
  EXPECT_EQ(c.pnkt, (std::vector<PUNKT>{w[0], w[0], w[1]}));
  EXPECT_EQ(c.attr.status.subordinate, 1);
  hse523_ezge_mshl_satz(1, 3, w, a, &c);
  EXPECT_EQ(c.pnkt, (std::vector<PUNKT>{w[0], w[0], w[1], w[1], w[2]}));

  // A leader record needs an arrowhead point.
  IGES_MSPF m;
  IGES_COPD leer;
  EXPECT_EQ(hse522_ezge_mspf_satz(1, 1, leer, &m), -1);
  c.pnkt = {PUNKT(1, 1, 0), PUNKT(2, 2, 0), PUNKT(3, 3, 0)};
  ASSERT_EQ(hse522_ezge_mspf_satz(1.5, 0.5, c, &m), 0);
  EXPECT_EQ(m.pfeil, PUNKT(1, 1, 0));
  EXPECT_EQ(m.anzl(), 2);
}

class MeasureSubElements : public HseTest {};

std::string d_line(const char* id, double x1, double y1, double x2, double y2) {
  char b[256];
  std::snprintf(b, sizeof b, "#d_line %s\n#visible\n#1 0 0 0 a\n#%g\n#%g\n#%g\n#%g\n#1\n#0.29\n#EOE\n", id, x1, y1, x2, y2);
  return b;
}

TEST_F(MeasureSubElements, WitnessLinesAndArrowheads) {
  const std::string f = kopf() + "@measure 1\n" + d_line("1.1", 9, 9, 9, 12) + d_line("1.2", 0, 0, 0, 5) +
                        d_line("1.3", 0, 0, 0, 8) + d_line("1.4", 0, 0, 2, 8) +
                        "#d_triangle 1.5\n#visible\n#1 0 0 0 a\n#10\n#0\n#8\n#1\n#8\n#-1\n#1\n#0.29\n#EOE\n" +
                        "#d_polyline 1.6\n#visible\n#1 0 0 0 a\n#1\n#0.29\n#2\n#0\n#0\n#1\n#1\n#EOE\n";
  lies(f);
  // p() counts from the file's end, so the length less p() is the record's offset; its own line is
  // then skipped to stand on the first sub-record.
  inp_all.seek(glob_idat_datl - p("measure 1"));
  inp_all.skip_line();
  const PUNKT o(0, 0, 0);
  MSHL_PUNKTE w;
  // A line of another origin is put back and can be read again.
  EXPECT_EQ(hse516_hole_mhili(&o, &w), -99);
  EXPECT_EQ(w.anzahl, 0);
  EXPECT_EQ(hse516_hole_mhili(nullptr, &w), 0);
  EXPECT_EQ(w.anzahl, 2);
  w = MSHL_PUNKTE{};
  EXPECT_EQ(hse516_hole_mhili(&o, &w), 0);
  // The first line brought two points, this one adds its end (0, 8) alone.
  EXPECT_EQ(hse516_hole_mhili(&o, &w), 0);
  EXPECT_EQ(w.anzahl, 3);
  EXPECT_EQ(w.p[2], PUNKT(0, 8, 0));
  // A third entry does not fit the three points.
  meldungen.clear();
  EXPECT_EQ(hse516_hole_mhili(&o, &w), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
  EXPECT_EQ(w.anzahl, 3);

  IGES_COPD pf;
  double h = 0, b = 0;
  PUNKT hinten;
  int form = 0;
  ASSERT_EQ(hse515_hole_pfeil(&pf, &h, &b, &hinten, &form), 0);
  EXPECT_EQ(form, 2);
  EXPECT_DOUBLE_EQ(h, 2);
  // A polyline arrowhead of two points is refused.
  meldungen.clear();
  EXPECT_EQ(hse515_hole_pfeil(&pf, &h, &b, &hinten, &form), -1);
  EXPECT_EQ(meldungen, std::vector<int>{1000});
}

}  // namespace
