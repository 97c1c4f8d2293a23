/*
 * Exercises the records behind dimension entities: a record whose kind decides which part it owns,
 * plus the text and terminator lists that hang from it. Each test fills a record through its
 * setters, then copies, resets or re-initialises it and looks at what survived. Several fields are
 * left out of a copy or an init on purpose, so the expectations pin those exceptions as much as
 * the values carried over. The kind has to be stored before the part is made, because allocation
 * goes by it.
 */
#include <gtest/gtest.h>

#include "igesmodel/igs_strc_mass.h"

TEST(DimensionRecords, CopyByKind) {
  IGES_MASS lin;
  lin.kind = 216;
  lin.new_part();
  IGES_ABMA* a = lin.abma();
  ASSERT_NE(a, nullptr);
  a->p1 = PUNKT(1, 0, 0), a->p2 = PUNKT(5, 0, 0), a->mp = PUNKT(3, 2, 0), a->angle = 0.25, a->aligned = 1;
  IGES_MASS c;
  c.copy(&lin);
  ASSERT_NE(c.abma(), nullptr);
  // A different address with equal values below shows that the copy owns a part of its own, so
  // either record can be released alone.
  EXPECT_NE(c.abma(), a);
  EXPECT_EQ(c.abma()->p2.x, 5);
  EXPECT_EQ(c.abma()->mp.y, 2);
  EXPECT_EQ(c.abma()->angle, 0.25);
  EXPECT_EQ(c.abma()->aligned, 1);

  // Kind 444 owns no part, whatever the source holds.
  IGES_MASS c444;
  c444.copy(444, &lin);
  EXPECT_EQ(lin.kind, 444);  // the kind is stored into the source too
  EXPECT_EQ(c444.kind, 444);
  EXPECT_EQ(c444.part, nullptr);

  IGES_MASS none;
  none.kind = 0;
  none.new_part();
  EXPECT_EQ(none.part, nullptr);
}

TEST(DimensionRecords, ResetReleasesEverything) {
  IGES_MASS m;
  m.kind = 222;
  m.new_part();
  m.text = "R5";
  m.parts.resize(3);
  m.parts[0].recd = igs_neu_recd(212, 0);
  m.geom.resize(2);
  m.geom[1].trmt = std::make_unique<IGES_TRMT>();
  m.texts.set_value_text("5", 2.5);
  m.terms.append("_DOT", 0, 1);
  m.zusa_ptr = {1, 2};
  m.reset();
  EXPECT_EQ(m.part, nullptr);
  EXPECT_EQ(m.part_anzl(), 0);
  EXPECT_EQ(m.geom_anzl(), 0);
  EXPECT_TRUE(m.text.empty());
  EXPECT_FALSE(m.texts.value_text);
  EXPECT_EQ(m.terms.count(), 0);
  EXPECT_EQ(m.zusa_anzl(), 0);
}

TEST(DimensionRecords, AngularFifthPointAndDimCol) {
  IGES_WIMA w;
  w.pnkt5 = PUNKT(7, 7, 7), w.vert = PUNKT(1, 1, 1), w.rads = 3;
  // init clears vert and rads but leaves pnkt5 standing, and the copy further down skips it too: w
  // still has 7 although src holds 9.
  w.init();
  EXPECT_EQ(w.pnkt5.x, 7);
  EXPECT_EQ(w.vert.x, 0);
  EXPECT_EQ(w.rads, 0);
  IGES_WIMA src;
  src.pnkt5 = PUNKT(9, 9, 9);
  w.copy(&src);
  EXPECT_EQ(w.pnkt5.x, 7);

  DimCol dc;
  EXPECT_EQ(dc.iges_colour, 0);
  EXPECT_EQ(dc.coldef_index, -1);

  std::string line = "text\r\n\n";
  // The line ends are cut from the argument itself as well as from the result, so the caller's
  // string changes.
  EXPECT_EQ(dup_line_no_nl(line), "text");
  EXPECT_EQ(line, "text");
}

TEST(DimensionRecords, TextSetters) {
  IGES_MASS_TEXT t;
  // The placeholder "<>" is stored as a present but empty text, which differs from no text at all.
  t.set_value_text("<>", 3.5);
  ASSERT_TRUE(t.value_text);
  EXPECT_EQ(*t.value_text, "");
  EXPECT_EQ(t.value_height, 3.5);
  // A null text leaves the whole setting alone, so the height stays 3.5 and the 9 is dropped.
  t.set_value_text(nullptr, 9);
  EXPECT_EQ(t.value_height, 3.5);

  t.add_pretext("M");
  t.add_pretext("M");
  EXPECT_EQ(*t.pre_text, "M");
  t.add_pretext("B");
  EXPECT_EQ(*t.pre_text, "MB");

  struct Case {
    const char* before;
    const char* text;
    int n;
    const char* after;
  };
  // The number is the count of blanks put before the new text. An absent text counts as empty, so
  // two blanks and T give "  T", while adding a T that is already there changes nothing.
  for (const Case& c : {Case{nullptr, "T", 2, "  T"}, Case{"T", "T", 0, "T"}, Case{"P", "T", 1, "P T"}}) {
    IGES_MASS_TEXT p;
    if (c.before) p.post_text = c.before;
    p.add_posttext(c.text, c.n);
    EXPECT_EQ(*p.post_text, c.after);
  }

  IGES_MASS_TEXT tol;
  tol.set_fit_text("H7", 1);
  tol.set_upper_text("+0.1", 1);
  tol.set_lower_text("-0.1", 1);
  tol.set_upper_text("", 1);  // empty: nothing, not counted
  tol.set_plusminus_text("0.05", 1.5);
  EXPECT_EQ(*tol.pre_text, "H7");
  EXPECT_EQ(*tol.post_text, "-0.1");
  EXPECT_FALSE(tol.fit_text);
  EXPECT_FALSE(tol.upper_text);
  EXPECT_FALSE(tol.lower_text);
  EXPECT_EQ(*tol.sym_text, "0.05");
  // Four setters had a non-empty text: fit, upper, lower and plus-minus. The count is 4 although
  // only three texts remain, since the post text ends up holding just the lower one.
  EXPECT_EQ(tol.get_anzl_text(), 4);

  // copy: absent stays absent; position and angle are not copied.
  IGES_MASS_TEXT dst;
  dst.text_posi = VEKTOR(1, 2, 3);
  dst.angle = 0.5;
  tol.text_posi = VEKTOR(9, 9, 9);
  tol.text_pnkt = VEKTOR(4, 4, 0);
  tol.font.Font = "isocp";
  dst.copy(&tol);
  EXPECT_EQ(dst.text_posi.x, 1);
  EXPECT_EQ(dst.angle, 0.5);
  EXPECT_EQ(dst.text_pnkt.x, 4);
  EXPECT_FALSE(dst.fit_text);
  EXPECT_EQ(*dst.pre_text, "H7");
  EXPECT_EQ(dst.font.Font, "isocp");
  dst.reset();
  EXPECT_EQ(dst.text_pnkt.x, 0);
  EXPECT_TRUE(dst.font.Font.empty());
  EXPECT_EQ(dst.get_anzl_text(), 0);
}

TEST(DimensionRecords, TerminatorList) {
  IGES_MASS_TERM t;
  t.arrow_size = 2.5, t.dflt_colour = 7;
  t.append(nullptr, 0, 0);
  t.append("_OPEN", 1, 3);
  // Colour positions start at 1 while the vectors start at 0, so position 1 lands in colours[0].
  t.set_colour(1, 4);
  t.set_colour(3, 5);  // missing entry: appended unnamed
  ASSERT_EQ(t.count(), 3);
  EXPECT_EQ(t.colours[0], 4);
  EXPECT_FALSE(t.names[2]);
  t.buffer = "{...}";
  IGES_MASS_TERM c;
  EXPECT_EQ(c.copy(&t), 0);
  EXPECT_EQ(c.count(), 3);
  EXPECT_EQ(*c.names[1], "_OPEN");
  EXPECT_FALSE(c.names[0]);
  EXPECT_EQ(c.arrow_size, 2.5);
  EXPECT_EQ(c.dflt_colour, 7);
  EXPECT_TRUE(c.buffer.empty());
}
