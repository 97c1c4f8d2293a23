/*
 * Covers two linked lists: attributes with a name, a number and typed values, and layers with an
 * active flag. Attributes are numbered from 1 in the order they are added, and lookups go by exact
 * name. The layer list has no separate head: its first node holds the first layer, so an empty
 * list is a node not yet in use.
 */
#include <gtest/gtest.h>

#include "igesmodel/igs_strc_attr.h"
#include "igesmodel/layer_list.h"

TEST(AttrList, UniqueNameAndNumbering) {
  ATTR_LIST l;
  ATTR_PLACEMENT pl;
  EXPECT_EQ(l.add_attdef("A", "prompt", "x", pl), 1);
  EXPECT_EQ(l.add_int("A2", "", 4, pl), 2);
  EXPECT_EQ(l.add_real("R", "", 1.5, pl), 3);
  testing::internal::CaptureStdout();
  // Both A and A2 are taken, so A3 comes back. The change is also printed, hence the capture of
  // standard output.
  EXPECT_EQ(l.unique_name("A"), "A3");
  EXPECT_EQ(l.unique_name("B"), "B");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "-> ATTDEF / ATTRIB not unique, name changed to A3 !\n");
  EXPECT_EQ(l.lookup("a"), nullptr);  // case-sensitive

  ATTR_LIST c;
  c.copy(&l);
  EXPECT_EQ(c.count, 3);
  int n = 0;
  // Walks the copied chain itself, since a right count alone would not show that the entries are
  // linked and numbered in order.
  for (const ATTR_DEFN* e = c.first.get(); e; e = e->next.get()) EXPECT_EQ(e->number, ++n);
  EXPECT_EQ(c.lookup("A2")->dflt_int, 4);
  EXPECT_EQ(c.lookup("R")->dflt_real, 1.5);
  EXPECT_EQ(c.add_int("N", "", 0, pl), 4);  // appending after a copy continues
}

TEST(AttrList, CopiedEntryDropsFourthRealFlagAndFont) {
  ATTR_LIST l;
  ATTR_PLACEMENT pl;
  pl.real2 = 2, pl.real4 = 4, pl.flag = 1, pl.just = 3;
  IGES_FONT f;
  f.Font = "isocp";
  // Blanks at the end of the value are cut, but a value of blanks only keeps one of them, as entry
  // B shows.
  l.add_attrib("T", "val   ", &f, pl);
  const ATTR_DEFN* src = l.first.get();
  EXPECT_EQ(src->wert_text, "val");
  EXPECT_EQ(src->font.Font, "isocp");
  EXPECT_EQ(src->real4, 4);
  ATTR_DEFN d;
  // Copying a single entry is not a full clone: real4, flag and font return to their defaults,
  // while real2, just and the text are taken over.
  d.copy(src);
  EXPECT_EQ(d.real4, 0);
  EXPECT_EQ(d.flag, 0);
  EXPECT_TRUE(d.font.Font.empty());
  EXPECT_EQ(d.just, 3);
  EXPECT_EQ(d.real2, 2);
  EXPECT_EQ(d.wert_text, "val");

  l.add_attrib("B", "   ", &f, pl);
  EXPECT_EQ(l.lookup("B")->wert_text, " ");
  // add_int stores the placement's second real as 0.
  l.add_int("I", "", 1, pl);
  EXPECT_EQ(l.lookup("I")->real2, 0);
}

TEST(AttrList, SetValues) {
  ATTR_LIST l;
  ATTR_PLACEMENT pl;
  pl.just = 5, pl.flag = 1;
  // The result tells the two cases apart: 0 when the name was new and has been appended, otherwise
  // the number of the entry changed.
  EXPECT_EQ(l.set_attrib("NEW", "p", "v1", pl), 0);  // appended
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.lookup("NEW")->just, 5);
  EXPECT_EQ(l.set_attrib("NEW", "p", "v2", pl), 1);
  EXPECT_EQ(l.lookup("NEW")->wert_text, "v2");
  // Changing an existing entry resets just to 0, although the placement passed in still says 5.
  EXPECT_EQ(l.lookup("NEW")->just, 0);
  l.add_int("I", "", 1, pl);
  EXPECT_EQ(l.set_int("I", 9), 2);
  EXPECT_EQ(l.lookup("I")->wert_int, 9);
  // Unlike set_attrib, the numeric setters do not append an unknown name.
  EXPECT_EQ(l.set_int("nope", 9), 0);
  EXPECT_EQ(l.set_real("nope", 9), 0);
  l.reset();
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.first, nullptr);
  EXPECT_EQ(l.add_int("X", "", 1, pl), 1);
}

TEST(AttrList, LongListReleasesWithoutRecursion) {
  ATTR_LIST l;
  // Each entry owns the next. Destroying the chain from its first entry would nest one destructor
  // call per entry and could exhaust the stack at this length, so reset has to release them one by
  // one.
  for (int i = 0; i < 200000; ++i) l.new_entry();
  EXPECT_EQ(l.first->next->number, 2);
  l.reset();
  EXPECT_EQ(l.first, nullptr);
}

TEST(LayerList, AddFindActivate) {
  LAYER_LIST head;
  EXPECT_EQ(head.add_full("A", 5, 7, 0, 0), 1);
  EXPECT_EQ(*head.name, "A");  // the head holds the first layer
  EXPECT_EQ(head.add_full("B", 9, 1, 2, 0), 2);
  // The name exists, so its position 1 is returned and the new values are dropped: row stays 5 and
  // colour 7.
  EXPECT_EQ(head.add_full("A", 6, 8, 1, 1), 1);
  int act = -1, row = -1;
  EXPECT_EQ(head.find_node("A", &act, &row), 1);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(head.colour, 7);
  act = 42;
  // On a miss row is set to 0 but act is left alone, so callers must look at the result before
  // using act.
  EXPECT_EQ(head.find_node("C", &act, &row), 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(act, 42);
  EXPECT_EQ(head.find("b", &act), 0);  // exact comparison

  EXPECT_EQ(head.set_active("B"), 2);
  head.find("A", &act);
  EXPECT_EQ(act, 0);
  head.find("B", &act);
  EXPECT_EQ(act, 1);
  // An unknown name still clears the flag of the layer that was active, leaving none active.
  EXPECT_EQ(head.set_active("Z"), 0);
  head.find("B", &act);
  EXPECT_EQ(act, 0);

  EXPECT_EQ(head.add("C", 0), 3);
  // Added without a colour, the layer gets -1.
  EXPECT_EQ(head.next->next->colour, -1);
  head.reset();
  EXPECT_EQ(head.find("A", &act), 0);
  // After a reset the head node is free again and takes the next layer as position 1.
  EXPECT_EQ(head.add_full("Z", 1, 1, 0, 0), 1);

  LAYER_LIST copy;
  copy.copy_node(&head);
  EXPECT_EQ(*copy.name, "Z");
  EXPECT_EQ(copy.number, 1);
}
