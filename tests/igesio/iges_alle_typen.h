// A drawing with every entity type the IGES writers support, written
// through the writers into the open section files, with the values each
// parameter record must hold (shared by the round-trip test and the Open
// CASCADE check).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "igesio/igs_directory.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "igesmodel/igs_strc.h"

namespace igestest {

// One value of a parameter record: 'i' integer, 'r' real, 's' text; a
// pointer is an integer.
struct Wert {
  char art;
  // Integers and pointers are held here as well; a double represents 32-bit values exactly.
  double zahl;
  std::string text;
};
struct Geschrieben {
  int type;
  int form;
  // The entity's directory pointer as returned by the writer. Records written later refer to it.
  std::int32_t de;
  std::vector<Wert> werte;  // after the entity type, before the additional pointers
};

// Writes the entities in an order in which children precede their parents, because a parent record
// needs the directory pointers of its children. The list keeps the order of writing, so a reader's
// rows can be compared with it one by one.
class AlleTypen {
 public:
  std::vector<Geschrieben> liste;

  void schreibe() {
    // 116 point
    IGES_PNKT p;
    p.pnkt = PUNKT(1.25, -2.5, 0.0);
    // Values left at their default are expected too: here z = 0 and a closing pointer of 0.
    const auto de_p = ent(116, 0, [&] { return vds200_ezge_pnkt_satz(p); }, {r(1.25), r(-2.5), r(0), i(0)});
    // 110 lines
    IGES_LINE l;
    l.line.anfg = PUNKT(0, 0, 0);
    l.line.ende = PUNKT(100.5, 50.25, 0);
    const auto de_l1 = ent(110, 0, [&] { return vds240_ezge_line_satz(l); }, {r(0), r(0), r(0), r(100.5), r(50.25), r(0)});
    l.line.anfg = PUNKT(100.5, 50.25, 0);
    l.line.ende = PUNKT(200, 0, 0);
    const auto de_l2 = ent(110, 0, [&] { return vds240_ezge_line_satz(l); }, {r(100.5), r(50.25), r(0), r(200), r(0), r(0)});
    // 100 arc
    IGES_KRBG a;
    a.krbg.mitt = PUNKT(10, 10, 0);
    a.krbg.anfg = PUNKT(15, 10, 0);
    a.krbg.ende = PUNKT(10, 15, 0);
    // The common z comes first, then centre, start and end. The arc is a quarter circle of radius
    // 5, from (15,10) to (10,15).
    const auto de_a = ent(100, 0, [&] { return vds280_ezge_krbg_satz(a); }, {r(0), r(10), r(10), r(15), r(10), r(10), r(15)});
    // 104 ellipse x^2/4 + y^2 = 1
    IGES_ELBG e;
    // The coefficients belong to A x^2 + B xy + C y^2 + D x + E y + F = 0. The start (2,0)
    // satisfies it: 0.25 * 4 - 1 = 0.
    e.A = 0.25;
    e.C = 1.0;
    e.F = -1.0;
    e.anfg = PUNKT(2, 0, 0);
    e.ende = PUNKT(0, 1, 0);
    ent(104, 1, [&] { return vds320_ezge_elbg_satz(e); },
        {r(0.25), r(0), r(1), r(0), r(0), r(-1), r(0), r(2), r(0), r(0), r(1)});
    // 112 spline of one cubic segment
    IGES_SPLI s;
    s.ctype = 3;
    s.h_grad = 2;
    s.ndim = 2;
    s.n_segm = 1;
    s.t_break = {0.0, 1.0};
    // The four coefficients belong to rising powers, so the segment is x = u, y = u * u for u from
    // 0 to 1.
    s.x_koef = {0, 1, 0, 0};
    s.y_koef = {0, 0, 1, 0};
    for (int k = 0; k < 12; ++k) s.end_data[k] = 0.0;
    s.end_data[0] = 1.0;
    s.end_data[4] = 1.0;
    s.end_data[8] = 0.0;
    {
      std::vector<Wert> w = {i(3), i(2), i(2), i(1), r(0), r(1)};
      // No z coefficients were set, yet the record must hold four zeros for them: twelve values
      // per segment even for a flat curve.
      for (double v : {0., 1., 0., 0., 0., 0., 1., 0., 0., 0., 0., 0.}) w.push_back(r(v));
      for (double v : s.end_data) w.push_back(r(v));
      ent(112, 0, [&] { return vds330_ezge_spli_satz(s); }, w);
    }
    // 124 matrix
    IGES_TRMT t;
    // The record goes row by row with the translation as the fourth value of the row, which is why
    // 5 and -7.5 stand between the rotation values.
    t.r11 = t.r22 = t.r33 = 1.0;
    t.t1 = 5.0;
    t.t2 = -7.5;
    ent(124, 0, [&] { return vds360_ezge_trmt_satz(t); },
        {r(1), r(0), r(0), r(5), r(0), r(1), r(0), r(-7.5), r(0), r(0), r(1), r(0)});
    // 314 colour
    IGES_COLOR c;
    c.red = 100;
    c.green = 50;
    c.blue = 0;
    c.name = "ORANGE";
    ent(314, 0, [&] { return vds314_ezge_color_satz(c); }, {r(100), r(50), r(0), s_("ORANGE")});
    // 212 note with a long text
    IGES_TEXT n;
    n.strings.resize(1);
    IGES_STRING& st = n.strings[0];
    // The text contains both delimiters and exceeds one parameter line, so its length count alone
    // tells the reader where it ends, across the line break.
    st.string = "A NOTE, WITH; DELIMITERS AND A TEXT THAT IS LONGER THAN ONE PARAMETER LINE OF 64 COLUMNS";
    st.rahm_dick = 80.0;
    st.rahm_hoeh = 3.5;
    st.font_code = 1;
    st.base = PUNKT(20, 30, 0);
    // The text length is written as a count before the other values, and the text itself comes
    // last. The four zeros are fields left at their defaults.
    const auto de_n = ent(212, 0, [&] { return vds440_ezge_text_satz(n); },
                          {i(1), i(static_cast<long>(st.string.size())), r(80), r(3.5), i(1), r(0), r(0), i(0), i(0),
                           r(20), r(30), r(0), s_(st.string)});
    // 214 leaders
    IGES_MSPF m;
    m.pfeil_hoeh = 2.0;
    m.pfeil_brei = 1.0;
    m.pfeil = PUNKT(0, 0, 0);
    m.pnkt = {PUNKT(10, 10, 0)};
    const auto de_m1 = ent(214, 1, [&] { return vds520_ezge_mspf_satz(m); },
                           {i(1), r(2), r(1), r(0), r(0), r(0), r(10), r(10)});
    // The record is used again with a new tip and tail; the arrow sizes 2 and 1 remain from the
    // first leader.
    m.pfeil = PUNKT(200, 0, 0);
    m.pnkt = {PUNKT(150, 10, 0)};
    const auto de_m2 = ent(214, 1, [&] { return vds520_ezge_mspf_satz(m); },
                           {i(1), r(2), r(1), r(0), r(200), r(0), r(150), r(10)});
    // 210 general label: note and one leader
    IGES_GLAB g;
    // Builds a child list from directory pointers, with no other field set. The writers get a bare
    // pointer into it and a count, so the vector must live until the call returns.
    auto kinder = [](std::initializer_list<std::int32_t> de) {
      std::vector<ELEM_SOEHNE> k(de.size());
      std::size_t j = 0;
      for (auto d : de) k[j++].de_ptr = d;
      return k;
    };
    auto k210 = kinder({de_n, de_m1});
    // Of the two children the first is the note, which leaves a leader count of 2 - 1 = 1.
    ent(210, 0, [&] { return vds220_ezge_glab_satz(g, k210.data(), 2); }, {i(de_n), i(1), i(de_m1)});
    // 106 copious data (form 12 pairs) and witness lines (form 40)
    IGES_COPD cd;
    cd.pnkt = {PUNKT(0, 0, 0), PUNKT(1, 1, 0), PUNKT(2, 0, 0)};
    // The values are the kind of data, the number of points and one z for them all, followed by x
    // and y for each point.
    ent(106, 11, [&] { return vds710_ezge_copd_satz(cd); }, {i(1), i(3), r(0), r(0), r(0), r(1), r(1), r(2), r(0)});
    cd.pnkt = {PUNKT(0, -5, 0), PUNKT(0, -1, 0), PUNKT(0, 10, 0)};
    const auto de_w1 = ent(106, 40, [&] { return vds710_ezge_copd_satz(cd); },
                           {i(1), i(3), r(0), r(0), r(-5), r(0), r(-1), r(0), r(10)});
    cd.pnkt = {PUNKT(200, -5, 0), PUNKT(200, -1, 0), PUNKT(200, 10, 0)};
    const auto de_w2 = ent(106, 40, [&] { return vds710_ezge_copd_satz(cd); },
                           {i(1), i(3), r(0), r(200), r(-5), r(200), r(-1), r(200), r(10)});
    // 216 linear dimension
    IGES_MASS d;
    // The order carries the meaning: note, two leaders, two witness lines. The record repeats it
    // unchanged.
    d.parts = kinder({de_n, de_m1, de_m2, de_w1, de_w2});
    const auto de_d = ent(216, 0, [&] { return vds510_ezge_lima_satz(d); },
                          {i(de_n), i(de_m1), i(de_m2), i(de_w1), i(de_w2)});
    // 222 radius, 206 diameter, 202 angular dimensions
    IGES_MASS rd;
    rd.kind = 222;
    // The kind is set before new_part() is called, and the part must exist before rama() is
    // dereferenced.
    rd.new_part();
    rd.rama()->mitt = PUNKT(10, 10, 0);
    rd.parts = kinder({de_n, de_m1});
    ent(222, 0, [&] { return vds512_ezge_rama_satz(rd); }, {i(de_n), i(de_m1), r(10), r(10)});
    IGES_MASS dd;
    dd.kind = 206;
    dd.new_part();
    dd.duma()->mitt = PUNKT(10, 10, 0);
    dd.parts = kinder({de_n, de_m1, de_m2});
    ent(206, 0, [&] { return vds518_ezge_dima_satz(dd); }, {i(de_n), i(de_m1), i(de_m2), r(10), r(10)});
    IGES_MASS ad;
    ad.kind = 202;
    ad.new_part();
    ad.wima()->vert = PUNKT(0, 0, 0);
    ad.wima()->rads = 20.0;
    // The parts are given in the order of the linear dimension, but this record differs: witness
    // lines directly after the note, then vertex and radius, and the leaders last.
    ad.parts = kinder({de_n, de_m1, de_m2, de_w1, de_w2});
    ent(202, 0, [&] { return vds514_ezge_anma_satz(ad); },
        {i(de_n), i(de_w1), i(de_w2), r(0), r(0), r(20), i(de_m1), i(de_m2)});
    // 402 form 13: the dimension and the two lines
    IGES_MASS gd;
    // The first pointer is the dimension, the others its geometry, so the record starts with the
    // counts 1 and 2.
    gd.geom = kinder({de_d, de_l1, de_l2});
    ent(402, 13, [&] { return vds505_ezge_plus_mass_satz(gd); }, {i(1), i(2), i(de_d), i(de_l1), i(de_l2)});
    // 102 composite curve of the two lines
    IGES_KONTUR kc;
    // The first line ends at (100.5, 50.25), where the second begins, so together they form a
    // connected curve.
    auto k102 = kinder({de_l1, de_l2});
    const auto de_k = ent(102, 0, [&] { return vds700_ezge_kontur_satz(kc, k102.data(), 2); },
                          {i(2), i(de_l1), i(de_l2)});
    // 230 sectioned area bounded by the composite curve
    IGES_FLAECHE fl;
    fl.pattern = 1;
    fl.srff_pnkt = PUNKT(1, 2, 0);
    fl.abst = 2.5;
    fl.wnkl = 0.785;
    auto k230 = kinder({de_k});
    // The single child is the outer boundary, so the last value, the number of inner boundaries,
    // is 0.
    ent(230, 0, [&] { return vds410_ezge_flch_plus_satz(fl, k230.data(), 1); },
        {i(de_k), i(1), r(1), r(2), r(0), r(2.5), r(0.785), i(0)});
    // 406 property (form 15: name)
    IGES_PROP pr;
    pr.anzl = 1;
    // The trailing carriage return must not reach the file; the expected text lacks it.
    pr.wert = "PART NAME\r";
    ent(406, 15, [&] { return vds580_ezge_prop_satz(pr); }, {i(1), s_("PART NAME")});
    // 308 subfigure definition of the point and the arc, 408 instance
    IGES_SBFG sd;
    sd.depth = 0;
    sd.name = "SYMBOL";
    auto k308 = kinder({de_p, de_a});
    // The definition lists depth, name, number of members and their pointers. Its own directory
    // pointer is needed by the instance below.
    const auto de_sd = ent(308, 0, [&] { return vds690_ezge_sbfg_defn_satz(sd, k308.data(), 2); },
                           {i(0), s_("SYMBOL"), i(2), i(de_p), i(de_a)});
    IGES_SBFG si;
    si.pnkt = PUNKT(50, 60, 0);
    si.scale = 2.0;
    // The definition is passed as a pointer of its own, not as a child, and leads the record
    // before position and scale.
    ent(408, 0, [&] { return vds680_ezge_sing_sbfg_satz(si, de_sd); }, {i(de_sd), r(50), r(60), r(0), r(2)});
    // 402 form 7 group of the two lines
    IGES_SBFG gr;
    auto k402 = kinder({de_l1, de_l2});
    ent(402, 7, [&] { return vds600_ezge_grup_satz(gr, k402.data(), 2); }, {i(2), i(de_l1), i(de_l2)});
  }

 private:
  static Wert i(long v) { return {'i', static_cast<double>(v), {}}; }
  static Wert r(double v) { return {'r', v, {}}; }
  static Wert s_(const std::string& t) { return {'s', 0.0, t}; }

  // Fills a directory entry, lets the writer put out entity and parameters, and notes the expected
  // values with the pointer it returns. The lambdas capture their records by reference, which
  // suffices because they are used before the next record is changed.
  template <class F>
  std::int32_t ent(int type, int form, F schreib, std::vector<Wert> werte) {
    DIRC_ENTR e;
    e.set();
    e.type = type;
    e.form = form;
    // Matrix, colour, property and associativity entities draw nothing of their own and get line
    // font 0, the others font 1.
    e.line_font = (type == 124 || type == 314 || type == 406 || type == 402) ? 0 : 1;
    // Annotation entities and members of definitions are subordinate.
    if (type == 212 || type == 214 || (type == 106 && form == 40)) std::memcpy(e.status, "00010100", 8);
    const std::int32_t de = vds001_schreib_entity(&e, schreib);
    liste.push_back({type, form, de, std::move(werte)});
    return de;
  }
};

}  // namespace igestest
