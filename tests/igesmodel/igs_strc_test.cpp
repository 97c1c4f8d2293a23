/*
 * Checks the basic entity records: attributes, directory entries, subfigure placement, fonts,
 * strings, polylines and colour tables. The tests fill a record by hand or by its setters, run one
 * operation and compare fields, often to hold down which fields a copy or reset leaves behind.
 * String tests depend on two separate values, the text and its character count, which may
 * disagree. Nested records and lists are compared by address as well as by value where ownership
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "driver/globals.h"
#include "igesmodel/igs_strc.h"

TEST(Records, VelmAttrCopySetAndAssignment) {
  VELM_ATTR a;
  EXPECT_EQ(a.scale, 0.0);
  // A fresh record has scale 0, and only set() makes it 1, so a record used without set() would
  // scale everything to nothing.
  a.set();
  EXPECT_EQ(a.scale, 1.0);
  a.level = 4, a.layer_aux = 5, a.LayerName = "L", a.style_name = "S", a.farb_numm = -7;
  STATUS st;
  st.set(1, 3, 2, 1);
  a.status = st;
  VELM_ATTR b;
  b.layer_aux = 9;
  b.copy(&a);
  // layer_aux is cleared in the target, not merely skipped: b held 9 before the copy and the
  // source held 5, yet the result is 0.
  EXPECT_EQ(b.layer_aux, 0);
  EXPECT_EQ(b.level, 4);
  EXPECT_EQ(b.farb_numm, -7);
  EXPECT_EQ(b.LayerName, "L");
  EXPECT_EQ(b.style_name, "S");
  EXPECT_EQ(b.status, st);
  b.copy(nullptr);  // nothing
  EXPECT_EQ(b.level, 4);
  VELM_ATTR c;
  c = a;  // assignment copies deeply, layer_aux not carried
  EXPECT_EQ(c.layer_aux, 0);
  EXPECT_EQ(c.LayerName, "L");
  VELM_ATTR d;
  d.set(st);
  EXPECT_EQ(d.scale, 1.0);
  EXPECT_EQ(d.status.subordinate, 3);
}

TEST(Records, DircEntrSetKeepsTheNumbers) {
  DIRC_ENTR d;
  d.type = 110, d.parm_ptr = 3, d.line_font = 1, d.level = 5, d.line_weight = 2, d.color = 4;
  d.view = 9, d.form = 1, d.struktur = 8;
  // Setting a label keeps the six numbers from type to color but zeroes view, form and struktur
  // and fills the status with eight zeros. Those three must therefore be assigned after this call.
  d.set("LINE0001");
  EXPECT_EQ(d.type, 110);
  EXPECT_EQ(d.parm_ptr, 3);
  EXPECT_EQ(d.line_font, 1);
  EXPECT_EQ(d.level, 5);
  EXPECT_EQ(d.line_weight, 2);
  EXPECT_EQ(d.color, 4);
  EXPECT_EQ(d.view, 0);
  EXPECT_EQ(d.form, 0);
  EXPECT_EQ(d.struktur, 0);
  EXPECT_STREQ(d.status, "00000000");
  EXPECT_STREQ(d.label, "LINE0001");
  // Label and status are fixed fields of eight characters. Longer input is cut, so the label
  // becomes "A_MUCH_L" and the ten status digits below lose their last two; a call without a label
  // fills in eight blanks.
  d.set("A_MUCH_LONGER_LABEL");
  EXPECT_STREQ(d.label, "A_MUCH_L");
  d.set();
  EXPECT_STREQ(d.label, "        ");
  d.set_status("0101000100");
  EXPECT_STREQ(d.status, "01010001");
}

TEST(Records, SubfigureInstanceTransformation) {
  SBFG_INST_DATN inst;
  IGES_TRMT t;
  // The result 1 reports that the transformation is the identity, and ident in the matrix says the
  // same. Any real change of position, size or direction gives 0.
  EXPECT_EQ(inst.ezge_trmt(&t), 1);
  EXPECT_EQ(t.ident, 1);
  inst.base = PUNKT(5, 5, 0);  // the base point plays no part
  EXPECT_EQ(inst.ezge_trmt(&t), 1);

  SBFG_INST_DATN m;
  m.scale = VEKTOR(-1, 1, 1);
  IGES_TRMT u;
  EXPECT_EQ(m.ezge_trmt(&u), 0);
  EXPECT_EQ(m.mirr, 2);
  EXPECT_EQ(u.ident, 0);
  // Mirroring in x also negates the z row. The determinant is then (-1)(1)(-1) = 1, so the matrix
  // stays a proper rotation, and the mirroring itself is reported through mirr.
  const double want[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  const double got[9] = {u.r11, u.r12, u.r13, u.r21, u.r22, u.r23, u.r31, u.r32, u.r33};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << i;

  SBFG_INST_DATN r;
  // The expected point shows that scaling acts after the rotation: (1,0) turns to (0,1), the y
  // factor 3 makes it (0,3), and the insertion point gives (10,23). Scaling first would give
  // (10,22).
  r.rotation = M_PI / 2, r.scale = VEKTOR(2, 3, 1), r.insert = VEKTOR(10, 20, 0);
  IGES_TRMT v;
  EXPECT_EQ(r.ezge_trmt(&v), 0);
  VEKTOR p(1, 0, 0);
  p.transform(&v);
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 23, 1e-9);
}

TEST(Records, FontSetRecognisesOnlyExactShx) {
  struct Case {
    const char* file;
    const char* font;
    const char* font_file;
    int kind;
  };
  // Only the endings ".shx" and ".SHX" count as a shape font; the mixed case ".Shx" stays an
  // ordinary name. A recognised file loses its ending in Font, keeps the full name in font_file
  // and gets kind 20.
  for (const Case& c : {Case{"romans.SHX", "romans", "romans.SHX", 20}, Case{"txt.shx", "txt", "txt.shx", 20},
                        Case{"arial.ttf", "arial.ttf", "", 0}, Case{"isocp.Shx", "isocp.Shx", "", 0}}) {
    IGES_FONT f;
    f.set("Style", c.file, 3, 1.5, 2.5, 3.5);
    EXPECT_EQ(f.Font, c.font) << c.file;
    EXPECT_EQ(f.font_file, c.font_file) << c.file;
    EXPECT_EQ(f.kind, c.kind) << c.file;
    EXPECT_EQ(f.size1, 1.5);
    // The second size handed to set is 2.5, yet size2 remains 0, while the first and third sizes
    // are stored.
    EXPECT_EQ(f.size2, 0.0);
    EXPECT_EQ(f.size3, 3.5);
    EXPECT_EQ(f.style_name, "Style");
  }
  IGES_FONT g;
  g.set_names("a", nullptr, "s");
  // A null argument means keep the present name, so two partial calls together fill all three.
  g.set_names(nullptr, "f.shx", nullptr);
  EXPECT_EQ(g.Font, "a");
  EXPECT_EQ(g.font_file, "f.shx");
  EXPECT_EQ(g.style_name, "s");
}

TEST(Records, CopyQuirks) {
  IGES_KRBG k;
  k.krbg.anfg = PUNKT(1, 0, 0), k.krbg.radius_wert = 1;
  IGES_KRBG kc;
  kc.copy(&k);
  // The start point is copied but radius_wert is not, so a copied arc shows 0 there until it is
  // set again.
  EXPECT_EQ(kc.krbg.radius_wert, 0.0);
  EXPECT_EQ(kc.krbg.anfg.x, 1.0);

  IGES_ELBG e;
  e.pnkt3 = PUNKT(3, 3, 3), e.anfg = PUNKT(1, 0, 0);
  IGES_ELBG ec;
  ec.copy(&e);
  // The same holds for pnkt3 of the ellipse arc: the end points travel, this one stays at the
  // origin.
  EXPECT_EQ(ec.pnkt3.x, 0.0);
  EXPECT_EQ(ec.anfg.x, 1.0);

  IGES_COLOR named, unnamed;
  named.name = "RED";
  IGES_COLOR c1, c2;
  c1.copy(&named);
  c2.copy(&unnamed);
  EXPECT_EQ(c1.name, "RED");
  EXPECT_TRUE(c2.name.empty());

  // A child copy fills only the transformation and record it already has.
  ELEM_SOEHNE src;
  src.index = 4, src.type = 110, src.numm = {7};
  src.trmt = std::make_unique<IGES_TRMT>();
  src.trmt->t1 = 5;
  src.recd = igs_neu_recd(110, 0);
  igs_recd_as<IGES_LINE>(src.recd.get())->line.ende = PUNKT(2, 2, 0);
  ELEM_SOEHNE bare;
  bare.copy(&src);
  EXPECT_EQ(bare.index, 4);
  EXPECT_EQ(bare.trmt, nullptr);
  EXPECT_EQ(bare.recd, nullptr);
  EXPECT_EQ(bare.numm, src.numm);
  ELEM_SOEHNE held;
  held.trmt = std::make_unique<IGES_TRMT>();
  held.recd = igs_neu_recd(110, 0);
  held.copy(&src);
  EXPECT_EQ(held.trmt->t1, 5);
  EXPECT_EQ(igs_recd_as<IGES_LINE>(held.recd.get())->line.ende.x, 2);

  // The member-wise assignment of a subfigure takes the attribute list and
  // the additional pointers along; the attributes go through copy.
  IGES_SBFG s;
  s.name = "B", s.zusa_ptr = {3}, s.attr.layer_aux = 2, s.attr.LayerName = "L";
  s.attr_list.add_int("N", "", 1, ATTR_PLACEMENT{});
  IGES_SBFG t;
  t = s;
  EXPECT_EQ(t.name, "B");
  EXPECT_EQ(t.zusa_ptr, s.zusa_ptr);
  EXPECT_EQ(t.attr_list.count, 1);
  // Different first nodes mean that the assignment built its own attribute list, so changing or
  // freeing one leaves the other whole.
  EXPECT_NE(t.attr_list.first.get(), s.attr_list.first.get());
  EXPECT_EQ(t.attr.layer_aux, 0);
  // reset keeps the attribute list, which goes with the record.
  s.reset();
  EXPECT_TRUE(s.name.empty());
  EXPECT_EQ(s.attr_list.count, 1);
  EXPECT_EQ(s.scale, 1.0);
}

TEST(Records, StripFormatCodes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\\A1;word\\Pnext", "wordPnext"},
      {"{\\LBraced} text", "Braced text"},
      {"\\S1^2;x", "12x"},
      {"\\S1/2;x", "1/2x"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"\\H2.5x;big\\W0.8;wide", "bigwide"},
      {"\\U+00B0deg", "deg"},
      {"a\\Xb", "aXb"},  // unknown code: the backslash goes, the character stays
      {"50\\%", "50%"},
      {"trail\\C1", "trail"},  // code without its semicolon: to the end
      {"\\A", ""},
  };
  // A code with a value is dropped up to its semicolon, so "\H2.5x;big" leaves "big". Stacked text
  // after \S is kept without its caret but with a slash, giving "12" and "1/2". A double quote
  // gains a backslash in front, and \U+ disappears together with its four hex digits.
  for (const Case& c : cases) {
    IGES_STRING s;
    s.string = c.in;
    s.char_anzl = static_cast<int>(std::strlen(c.in));
    s.ctrl_codes = 1;
    EXPECT_EQ(s.strip_format_codes(), c.out) << c.in;
  }
  IGES_STRING plain;
  plain.string = "\\A1;keep";
  EXPECT_EQ(plain.strip_format_codes(), "\\A1;keep");  // no control codes
  // The backslash before '#' and the byte 0xB1 both turn into 0xF1, and the '#' itself stays. The
  // character count is not set here, and the text is converted all the same.
  IGES_STRING num;
  num.string = "\\#x";
  num.string += static_cast<char>(0xB1);
  num.ctrl_codes = 1;
  EXPECT_EQ(num.strip_format_codes(), std::string("\xF1#x\xF1"));
  // The count may claim more than the text holds: only the text is read.
  IGES_STRING shortText;
  shortText.string = "ab\\";
  shortText.char_anzl = 1000;
  shortText.ctrl_codes = 1;
  EXPECT_EQ(shortText.strip_format_codes(), "ab");
}

TEST(Records, StripFormatCodesTakesFonts) {
  IGES_STRING s;
  // Font codes are removed from the text but remembered in the string's Font. A name ending in
  // .shx goes to font_file, the other name goes to Font up to its first bar, and the later code
  // does not clear what the earlier one stored.
  s.string = "\\Fromans.shx;A\\fArial|b1|i0;B";
  s.ctrl_codes = 1;
  s.char_anzl = static_cast<int>(s.string.size());
  EXPECT_EQ(s.strip_format_codes(), "AB");
  EXPECT_EQ(s.Font.font_file, "romans.shx");
  EXPECT_EQ(s.Font.Font, "Arial");
}

TEST(Records, StringQueries) {
  IGES_STRING s;
  s.string = "il", s.char_anzl = 2, s.char_brei = 2, s.spacing = 1;
  EXPECT_NEAR(s.get_laenge(), 1.66, 1e-12);
  // The computed length is also stored in the string as rahm_dick, so the query changes the
  // record.
  EXPECT_NEAR(s.rahm_dick, 1.66, 1e-12);

  IGES_STRING e;
  e.string = "abc";
  // The count decides before the text does: with no count, "abc" is empty and all blanks. Once the
  // count is 3 and the text is gone, the answer is 2, which tells this mismatch from the ordinary
  // empty string.
  EXPECT_EQ(e.is_empty(), 1);
  EXPECT_EQ(e.only_blanks(), 1);
  e.char_anzl = 3;
  EXPECT_EQ(e.is_empty(), 0);
  EXPECT_EQ(e.only_blanks(), 0);
  e.string.clear();
  EXPECT_EQ(e.is_empty(), 2);
  IGES_STRING b;
  b.string = " a  ", b.char_anzl = 4;
  // One leading and two trailing blanks make 3; the letter between them does not stop the
  // counting.
  EXPECT_EQ(b.anzl_blanks(), 3);
  b.string = "   ", b.char_anzl = 3;
  EXPECT_EQ(b.only_blanks(), 1);
}

TEST(Records, AddStringAndPolyline) {
  IGES_TEXT t;
  EXPECT_EQ(t.add_string("Hi", "isocp", PUNKT(1, 2, 0), 3.5, 0.25, 1.5, 1.0, 7), 0);
  EXPECT_EQ(t.add_string("x", "", PUNKT(), 2, 0, 0, 1, 1), 0);
  ASSERT_EQ(t.anzl(), 2);
  const IGES_STRING& s = t.strings[0];
  EXPECT_EQ(s.string, "Hi");
  EXPECT_EQ(s.char_anzl, 2);
  EXPECT_EQ(s.char_brei, 3.5);
  EXPECT_EQ(s.rahm_hoeh, 3.5);
  EXPECT_EQ(s.font_code, 1);
  EXPECT_EQ(s.flag, 7);
  EXPECT_EQ(s.Font.Font, "isocp");
  EXPECT_EQ(s.base.y, 2);
  // Character widths are fractions of the height: H takes 1.0 and i takes 0.33, so "Hi" at height
  // 3.5 is 3.5 * 1.33 = 4.655 wide.
  EXPECT_NEAR(s.rahm_dick, 3.5 * (1.0 + 0.33), 1e-12);
  EXPECT_TRUE(t.strings[1].Font.Font.empty());

  POLY_PKT_LIST p;
  // The result is the new number of points. Capacity goes 2, 4, 8 as one, three and five points
  // are reached.
  EXPECT_EQ(p.app_pnkt(PUNKT(0, 0, 0), 0.0), 1);
  EXPECT_EQ(p.capacity, 2);
  p.app_pnkt(PUNKT(1, 0, 0), 0.0);
  // No bulge array exists while every bulge is 0. The first nonzero one, at the third point,
  // creates it at full capacity with zeros for the earlier points, and from then on it grows along
  // with the points.
  EXPECT_TRUE(p.bulge.empty());
  EXPECT_EQ(p.app_pnkt(PUNKT(2, 0, 0), 0.5), 3);
  EXPECT_EQ(p.capacity, 4);
  ASSERT_EQ(p.bulge.size(), 4u);
  EXPECT_EQ(p.bulge[2], 0.5);
  EXPECT_EQ(p.bulge[0], 0.0);
  p.app_pnkt(PUNKT(3, 0, 0), 0.0);
  p.app_pnkt(PUNKT(4, 0, 0), 0.0);
  EXPECT_EQ(p.capacity, 8);
  EXPECT_EQ(p.bulge.size(), 8u);
  EXPECT_EQ(p.pnkt[4].x, 4);
}

TEST(Records, ColTabAndGlobal) {
  COL_TAB c;
  EXPECT_EQ(c.read("5 255 128 0 orange"), 0);
  EXPECT_EQ(c.numm, 5);
  EXPECT_EQ(c.green, 128);
  EXPECT_EQ(c.name, "orange");
  const std::string longname(300, 'n');
  c.read(("1 2 3 4 " + longname).c_str());
  // A name longer than the field is cut at 131 characters, here from 300.
  EXPECT_EQ(c.name.size(), 131u);

  IGES_GLOB g;
  EXPECT_EQ(g.model_scale, 1.0);
  g.attr_list.add_int("A", "", 1, ATTR_PLACEMENT{});
  g.file_name = "x.igs";
  g.init();
  EXPECT_TRUE(g.file_name.empty());
  EXPECT_EQ(g.attr_list.count, 1);  // init leaves the list alone
}
