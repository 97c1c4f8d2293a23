// Every record class: a filled record copied through the type table must
// compare equal field by field (the fields its copy carries), in new
// storage, and without the additional pointers.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "igesmodel/igs_strc.h"

namespace {

// Must stand before seq: the vector types live in the global namespace, so lookup by argument
// would not find an operator declared in this one, and seq finds it because it is already visible
// at its definition.
std::ostream& operator<<(std::ostream& o, const VEKTOR& v) {
  return o << '(' << v.x << ',' << v.y << ',' << v.z << ')';
}
// The size goes in front, so an empty list still leaves a trace; two points print as
// [2:(1,2,0),(3,4,0),].
template <class C>
void seq(std::ostream& o, const C& c) {
  o << '[' << c.size() << ':';
  for (const auto& e : c) o << e << ',';
  o << ']';
}
// Leaves out layer_aux, which a copy does not carry; the test checks it apart. The int casts print
// the status as numbers even if its fields have a character type.
void dump_attr(std::ostream& o, const VELM_ATTR& a) {
  o << "attr" << a.line_form << ',' << a.line_form_aux << ',' << a.style_name << ',' << a.level << ','
    << a.level_aux << ',' << a.line_dick << ',' << a.line_dick_aux << ',' << a.farb_numm << ','
    << a.LayerName << ',' << int(a.status.blank) << int(a.status.subordinate) << int(a.status.use)
    << int(a.status.hierarchy) << ',' << a.scale << ';';
}
void dump_font(std::ostream& o, const IGES_FONT& f) {
  o << "font" << f.number << f.kind << f.style_name << '|' << f.Font << '|' << f.font_file << f.size1
    << f.size2 << f.size3 << ';';
}
void dump_mat(std::ostream& o, const MATRIX& m) {
  o << "mat" << m.ident << ',' << m.r11 << m.r12 << m.r13 << m.r21 << m.r22 << m.r23 << m.r31 << m.r32
    << m.r33 << m.t1 << m.t2 << m.t3 << ';';
}
void dump_string(std::ostream& o, const IGES_STRING& s) {
  o << "str" << s.int1 << s.char_anzl << s.rahm_dick << s.rahm_hoeh << s.char_brei << s.font_code;
  dump_font(o, s.Font);
  o << s.slant << s.roti_wnkl << s.spacing << s.mirror << s.vertical << s.flag << s.ctrl_codes
    << s.width_flag << s.base << s.string << ';';
}
void dump_text(std::ostream& o, const IGES_TEXT& t) {
  o << "text" << t.real1 << t.int1 << t.strings.size();
  for (const auto& s : t.strings) dump_string(o, s);
  dump_attr(o, t.attr);
}
void dump_soehne(std::ostream& o, const ELEM_SOEHNE& c) {
  o << "soehne" << c.index << c.de_ptr << c.type << c.form << c.skip << c.numm.size();
  for (int n : c.numm) o << n << ',';
}
// Follows the chain from first through next and prints count beside it, so a copy whose count and
// chain disagree shows up as a difference.
void dump_attrs(std::ostream& o, const ATTR_LIST& l) {
  o << "attrs" << l.count;
  for (const ATTR_DEFN* e = l.first.get(); e; e = e->next.get())
    o << '[' << e->number << e->kind << e->tag << e->prompt << e->posi << e->wert_text << e->dflt_text
      << e->height << ']';
}

// set() comes first so that it cannot undo the values given below. layer_aux gets 5 although
// dump_attr ignores it: the test wants to find 0 in the copy.
void fill_attr(VELM_ATTR& a) {
  a.set();
  a.line_form = 2, a.level = 7, a.level_aux = 1, a.line_dick = 3, a.farb_numm = -19;
  a.LayerName = "WALLS", a.style_name = "Standard", a.layer_aux = 5;
  a.status.set(1, 2, 3, 1);
}
// Writes the fields directly, so the length has to be kept right by hand: char_anzl is 3, which
// fits the three-letter text that fill_text passes.
void fill_string(IGES_STRING& s, const char* text) {
  s.string = text, s.char_anzl = 3, s.rahm_dick = 4, s.rahm_hoeh = 2.5, s.char_brei = 1.5;
  s.font_code = 1, s.slant = 1.2, s.roti_wnkl = 0.5, s.spacing = 1, s.mirror = 2, s.flag = 5;
  s.base = PUNKT(1, 2, 3);
  s.Font.set("Std", "txt.shx", 1, 2, 3, 4);
}
// The first string is overwritten by fill_string, so abc ends up as xyz with frame, mirror and
// font values of its own; the second stays as add_string made it. With two different strings, a
// copy that loses or swaps one does not compare equal.
void fill_text(IGES_TEXT& t) {
  t.real1 = 2, t.int1 = 3;
  t.add_string("abc", "iso", PUNKT(1, 1, 0), 2.5, 0.1, 1.5, 1.0, 5);
  fill_string(t.strings[0], "xyz");
  t.add_string("de", "", PUNKT(2, 1, 0), 2.5, 0.1, 1.5, 1.0, 1);
  fill_attr(t.attr);
}
// child(3) gives index 3, de_ptr 5 and numm {3,4}. The callers pass different numbers for
// different lists, so a copy that mixes up two lists does not compare equal.
ELEM_SOEHNE child(int idx) {
  ELEM_SOEHNE c;
  c.index = idx, c.de_ptr = 2 * idx - 1, c.type = 110, c.skip = 1;
  c.numm = {idx, idx + 1};
  return c;
}

// Fills every field of the record; returns the dump of what copy carries.
std::string fill_and_dump(int type, int form, IGES_RECORD* r, bool fill) {
  // The same code serves source and copy: with fill true it sets the values before printing, with
  // fill false it prints what it finds. The branch follows from the class of the record, not from
  // type and form. IGES_KONTUR and IGES_UNKNOWN have no branch of their own. A field added to a
  // record is covered once it is both filled and printed in its branch.
  std::ostringstream o;
  if (auto* a = r->attr_ptr()) {
    if (fill) fill_attr(*a);
    dump_attr(o, *a);
  }
  // The additional pointers are filled but not printed, since copy has to leave them behind; the
  // test checks that zusa_anzl is 0.
  if (auto* e = dynamic_cast<IGES_ENTY*>(r); e && fill) e->zusa_ptr = {11, 13};
  if (auto* k = igs_recd_as<IGES_KRBG>(r)) {
    if (fill) {
      // Both ends lie 3 from the centre, which fits radius_wert. That field is not printed, in
      // line with KREISBOGEN::cp, which leaves the target's radius_wert alone.
      k->krbg.mitt = PUNKT(1, 2, 3), k->krbg.anfg = PUNKT(4, 2, 3), k->krbg.ende = PUNKT(1, 5, 3);
      k->krbg.radius_wert = 3, k->krbg2.anfg = PUNKT(9, 9, 9), k->zt = 3;
    }
    o << k->krbg.mitt << k->krbg.anfg << k->krbg.ende << k->krbg2.mitt << k->krbg2.anfg << k->krbg2.ende
      << k->zt;
  } else if (auto* e = igs_recd_as<IGES_ELBG>(r)) {
    if (fill) {
      e->elbg.mitt = PUNKT(1, 1, 0), e->elbg.h_achse = 4, e->elbg.n_achse = 2, e->elbg.winkel = 0.3;
      e->A = 1, e->B = 2, e->C = 3, e->D = 4, e->E = 5, e->F = 6, e->zt = 7;
      e->anfg = PUNKT(5, 1, 0), e->ende = PUNKT(1, 3, 0), e->pnkt3 = PUNKT(8, 8, 8);
    }
    o << e->elbg.mitt << e->elbg.h_achse << e->elbg.n_achse << e->elbg.winkel << e->A << e->B << e->C
      << e->D << e->E << e->F << e->zt << e->anfg << e->ende;
  } else if (auto* c = igs_recd_as<IGES_COPD>(r)) {
    if (fill) c->ip = 2, c->pnkt = {PUNKT(1, 2, 0), PUNKT(3, 4, 0)}, c->wert = {0.5, 0.25};
    o << c->ip;
    seq(o, c->pnkt);
    seq(o, c->wert);
  } else if (auto* p = igs_recd_as<IGES_PLANE>(r)) {
    if (fill) p->A = 1, p->B = 2, p->C = 3, p->D = 4, p->pnkt = PUNKT(5, 6, 7), p->size = 8;
    o << p->A << p->B << p->C << p->D << p->pnkt << p->size;
  } else if (auto* l = igs_recd_as<IGES_LINE>(r)) {
    if (fill) l->line.anfg = PUNKT(1, 2, 3), l->line.ende = PUNKT(4, 5, 6);
    o << l->line.anfg << l->line.ende;
  } else if (auto* s = igs_recd_as<IGES_SPLI>(r)) {
    if (fill) {
      // One segment of degree 3 needs two break points and four coefficients per axis. Entry 11
      // alone stands for the whole of end_data.
      s->ctype = 3, s->h_grad = 3, s->ndim = 2, s->periodic = 1, s->n_segm = 1;
      s->anfg = PUNKT(0, 0, 0), s->ende = PUNKT(1, 1, 0), s->t_break = {0, 1};
      s->x_koef = {0, 1, 0, 0}, s->y_koef = {0, 0, 1, 0}, s->z_koef = {0, 0, 0, 0};
      s->end_data[11] = 9;
    }
    o << s->ctype << s->h_grad << s->ndim << s->periodic << s->n_segm << s->anfg << s->ende
      << s->end_data[11];
    seq(o, s->t_break);
    seq(o, s->x_koef);
    seq(o, s->y_koef);
    seq(o, s->z_koef);
  } else if (auto* pk = igs_recd_as<IGES_PNKT>(r)) {
    if (fill) pk->pnkt = PUNKT(1, 2, 3);
    o << pk->pnkt;
  } else if (auto* t = igs_recd_as<IGES_TRMT>(r)) {
    if (fill) t->r11 = 1, t->r12 = 2, t->r33 = 3, t->t2 = 4, t->int1 = 5;
    dump_mat(o, *t);
    o << t->int1;
  } else if (auto* f = igs_recd_as<IGES_FLASH>(r)) {
    if (fill) f->pnkt = PUNKT(1, 2, 3), f->real1 = 4, f->real2 = 5, f->real3 = 6;
    o << f->pnkt << f->real1 << f->real2 << f->real3;
  } else if (auto* b = igs_recd_as<IGES_BSPL>(r)) {
    if (fill) {
      // K = 1 and M = 1 ask for K + 1 = 2 control points and weights, and for K + M + 2 = 4 knots.
      b->K = 1, b->M = 1, b->prop1 = 1, b->prop3 = 1, b->knots = {0, 0, 1, 1}, b->weights = {1, 1};
      b->ctrl = {PUNKT(0, 0, 0), PUNKT(2, 1, 0)}, b->v0 = 0, b->v1 = 1, b->normal = PUNKT(0, 0, 1);
    }
    o << b->K << b->M << b->prop1 << b->prop2 << b->prop3 << b->prop4 << b->v0 << b->v1 << b->normal;
    seq(o, b->knots);
    seq(o, b->weights);
    seq(o, b->ctrl);
  } else if (auto* m = igs_recd_as<IGES_MASS>(r)) {
    if (fill) {
      m->pnkt = PUNKT(1, 1, 0), m->style_index = 2, m->text = "<>", m->kind = 216;
      // new_part has to come before abma() is used, which may be null while the record has no
      // part; the dump tests for that because a fresh record goes through it as well.
      m->new_part();
      m->abma()->p1 = PUNKT(0, 0, 0), m->abma()->p2 = PUNKT(10, 0, 0), m->abma()->angle = 0.5;
      m->abma()->aligned = 1;
      m->texts.set_value_text("12.5", 3.5);
      m->texts.set_symbol("diam");
      m->terms.append("_CLOSED", 0, 3);
      m->offs_flag = 1, m->offs_pnkt = PUNKT(2, 2, 0), m->short2 = 3, m->real1 = 4;
      m->parts.push_back(child(3));
      m->geom.push_back(child(4));
      m->geom_found = 1, m->block_name = "*D12", m->kit_id = 77;
    }
    o << m->pnkt << m->style_index << m->text << m->kind << m->offs_flag << m->offs_pnkt << m->short2
      << m->real1 << m->geom_found << m->block_name << m->kit_id;
    if (m->abma()) o << m->abma()->p1 << m->abma()->p2 << m->abma()->angle << m->abma()->aligned;
    // A dash stands for an absent value, which keeps it apart from an empty text. In terms, names,
    // kinds and colours run in parallel under one index.
    o << m->texts.value_text.value_or("-") << m->texts.symbol.value_or("-") << m->texts.value_height;
    for (size_t i = 0; i < m->terms.names.size(); ++i)
      o << m->terms.names[i].value_or("-") << m->terms.kinds[i] << m->terms.colours[i];
    for (const auto& c : m->parts) dump_soehne(o, c);
    for (const auto& c : m->geom) dump_soehne(o, c);
  } else if (auto* g = igs_recd_as<IGES_GLAB>(r)) {
    if (fill) {
      g->notes.resize(1);
      fill_text(g->notes[0]);
      g->leaders.push_back(child(5));
      g->p1 = PUNKT(1, 0, 0), g->p3 = PUNKT(0, 0, 3);
    }
    for (const auto& t : g->notes) dump_text(o, t);
    for (const auto& c : g->leaders) dump_soehne(o, c);
    o << g->p1 << g->p2 << g->p3;
  } else if (auto* tx = igs_recd_as<IGES_TEXT>(r)) {
    if (fill) fill_text(*tx);
    dump_text(o, *tx);
  } else if (auto* ms = igs_recd_as<IGES_MSPF>(r)) {
    if (fill) {
      ms->pfeil_hoeh = 1, ms->pfeil_brei = 0.5, ms->zt = 2, ms->pfeil = PUNKT(3, 3, 0);
      ms->pnkt = {PUNKT(4, 4, 0), PUNKT(5, 4, 0)};
    }
    o << ms->pfeil_hoeh << ms->pfeil_brei << ms->zt << ms->pfeil;
    seq(o, ms->pnkt);
  } else if (auto* sy = igs_recd_as<IGES_SYMBOL>(r)) {
    if (fill) {
      sy->name = "SYM1";
      sy->notes.resize(1);
      fill_text(sy->notes[0]);
      sy->children.push_back(child(6));
      sy->int1 = 1, sy->int2 = 2, sy->p2 = PUNKT(2, 2, 2);
    }
    o << sy->name << sy->int1 << sy->int2 << sy->p1 << sy->p2 << sy->p3;
    for (const auto& t : sy->notes) dump_text(o, t);
    for (const auto& c : sy->children) dump_soehne(o, c);
  } else if (auto* fl = igs_recd_as<IGES_FLAECHE>(r)) {
    if (fill) {
      fl->int1 = 1, fl->pattern = 31, fl->srff_pnkt = PUNKT(1, 1, 0), fl->abst = 2, fl->wnkl = 0.7;
      fl->pattern_name = "ANSI31", fl->kit_id = 99;
    }
    o << fl->int1 << fl->pattern << fl->srff_pnkt << fl->abst << fl->wnkl << fl->pattern_name << fl->kit_id;
  } else if (auto* sb = igs_recd_as<IGES_SBFG>(r)) {
    if (fill) {
      sb->depth = 1, sb->pnkt = PUNKT(1, 2, 0), sb->inst.mirr = 1, sb->inst.rotation = 0.5;
      sb->int1 = 3, sb->rotation = 0.5, sb->scale = 2, sb->other_name = "B", sb->name = "BLOCK";
      // The attribute definition has to reach the copy. In the source it also outlives reset, so
      // the test clears it by hand.
      sb->attr_list.add_attdef("TAG", "Prompt", "dflt", ATTR_PLACEMENT{});
      sb->kit_id = 55;
    }
    o << sb->depth << sb->pnkt << sb->inst.mirr << sb->inst.rotation << sb->int1 << sb->rotation
      << sb->scale << sb->other_name << sb->name << sb->kit_id;
    dump_attrs(o, sb->attr_list);
  } else if (auto* co = igs_recd_as<IGES_COLOR>(r)) {
    if (fill) co->red = 10, co->green = 20, co->blue = 30, co->name = "ORANGE", co->numm = 8;
    o << co->red << co->green << co->blue << co->name << co->numm;
  } else if (auto* d = igs_recd_as<IGES_DRAW>(r)) {
    if (fill) d->view_orig = {PUNKT(1, 1, 0), PUNKT(2, 2, 0)};
    seq(o, d->view_orig);
  } else if (auto* pr = igs_recd_as<IGES_PROP>(r)) {
    if (fill) pr->anzl = 2, pr->wert = "value";
    o << pr->anzl << pr->wert;
  } else if (auto* v = igs_recd_as<IGES_VIEW>(r)) {
    if (fill) {
      // p1 and trmt are owned through pointers while p2 stays null, so both a set and an unset
      // pointer pass through copy. The dump prints the contents, as the addresses have to differ.
      v->numm = 3, v->name = "TOP", v->scale = 0.5, v->p1 = std::make_unique<PUNKT>(1, 2, 3);
      v->trmt = std::make_unique<IGES_TRMT>();
      v->trmt->r11 = 1, v->trmt->t1 = 5;
    }
    o << v->numm << v->name << v->scale;
    if (v->p1) o << *v->p1;
    if (v->p2) o << *v->p2;
    if (v->trmt) dump_mat(o, *v->trmt);
  } else if (auto* lr = igs_recd_as<LayerRow>(r)) {
    if (fill) lr->name = "L1", lr->colour.read("3 255 0 0 red");
    o << lr->name << lr->colour.numm << lr->colour.red << lr->colour.name;
  }
  (void)type, (void)form;
  return o.str();
}

// reset() of the record's own class.
template <class... T>
bool reset_as(IGES_RECORD* r) {
  // Tries the classes from left to right and stops at the first cast that succeeds. A cast to a
  // base class succeeds too, so in the list a derived class has to stand before its base. Without
  // a match the result is false.
  return ((dynamic_cast<T*>(r) ? (dynamic_cast<T*>(r)->reset(), true) : false) || ...);
}
void reset_record(IGES_RECORD* r) {
  // IGES_TRMT is reset by ig_reset and so does not go through reset_as, which calls reset().
  if (auto* t = dynamic_cast<IGES_TRMT*>(r)) {
    t->ig_reset();
    return;
  }
  const bool done = reset_as<IGES_KRBG, IGES_KONTUR, IGES_ELBG, IGES_COPD, IGES_PLANE, IGES_LINE, IGES_SPLI,
                             IGES_PNKT, IGES_UNKNOWN, IGES_FLASH, IGES_BSPL, IGES_MASS, IGES_GLAB, IGES_TEXT,
                             IGES_MSPF, IGES_SYMBOL, IGES_FLAECHE, IGES_SBFG, IGES_COLOR, IGES_DRAW, IGES_PROP,
                             IGES_VIEW, LayerRow>(r);
  // Fails for a class that is missing from the list. ASSERT_TRUE leaves this function, not the
  // test that called it.
  ASSERT_TRUE(done);
}

struct TypeCase {
  int type, form;
};

}  // namespace

TEST(RecordCopy, EveryRecordTypeSurvivesADeepCompare) {
  // The form matters where the type alone does not decide: 402 is tried with forms 13 and 7, while
  // form 3 gives no record, as the TypeTable test shows.
  const TypeCase cases[] = {{100, 0}, {102, 0}, {104, 0}, {106, 1}, {108, 0}, {110, 0}, {112, 0},
                            {116, 0}, {118, 0}, {124, 0}, {125, 0}, {126, 0}, {216, 0}, {402, 13},
                            {210, 0}, {212, 0}, {6050, 0}, {214, 0}, {228, 0}, {230, 0}, {308, 0},
                            {402, 7}, {314, 0}, {404, 0}, {406, 0}, {410, 0}, {8888, 0}, {999, 0}};
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " form " << c.form);
    auto src = igs_neu_recd(c.type, c.form);
    auto dst = igs_neu_recd(c.type, c.form);
    ASSERT_TRUE(src && dst);
    EXPECT_TRUE(igs_hat_recd(c.type, c.form, false));
    const std::string want = fill_and_dump(c.type, c.form, src.get(), true);
    ASSERT_EQ(igs_copy_recd(c.type, c.form, dst.get(), src.get()), 0);
    EXPECT_EQ(fill_and_dump(c.type, c.form, dst.get(), false), want);
    if (auto* a = dst->attr_ptr()) {
      EXPECT_EQ(a->layer_aux, 0);
      EXPECT_EQ(a->LayerName, "WALLS");
      // Equal text at different addresses shows that the copy has its own string storage.
      EXPECT_NE(a->LayerName.data(), src->attr_ptr()->LayerName.data());
    }
    if (auto* e = dynamic_cast<IGES_ENTY*>(dst.get())) {
      EXPECT_EQ(e->zusa_anzl(), 0);
    }
    // reset gives back a fresh record, except what init leaves alone: a
    // subfigure's attribute list, the kit ids, the conic's end points, the
    // spline's end data, a layer row's colour and attributes.
    reset_record(src.get());
    auto fresh = igs_neu_recd(c.type, c.form);
    if (auto* sb = igs_recd_as<IGES_SBFG>(src.get())) {
      // Checks that reset kept the list, then clears by hand what reset keeps, so that the
      // comparison with a fresh record below covers the rest.
      EXPECT_EQ(sb->attr_list.count, 1);
      sb->attr_list.reset();
      sb->kit_id = 0;
    }
    if (auto* fl = igs_recd_as<IGES_FLAECHE>(src.get())) {
      EXPECT_EQ(fl->kit_id, 99u);
      fl->kit_id = 0;
    }
    if (auto* m = igs_recd_as<IGES_MASS>(src.get())) m->kit_id = 0;
    if (auto* el = igs_recd_as<IGES_ELBG>(src.get())) el->anfg = el->ende = PUNKT();
    if (auto* sp = igs_recd_as<IGES_SPLI>(src.get())) sp->end_data[11] = 0;
    if (auto* lr = igs_recd_as<LayerRow>(src.get())) {
      // reset clears the name; colour and attributes are set back here because the dump prints
      // them.
      EXPECT_TRUE(lr->name.empty());
      lr->colour.init();
      lr->attr.init();
    }
    if (auto* e = dynamic_cast<IGES_ENTY*>(src.get())) {
      EXPECT_EQ(e->zusa_anzl(), 0);
    }
    EXPECT_EQ(fill_and_dump(c.type, c.form, src.get(), false),
              fill_and_dump(c.type, c.form, fresh.get(), false));
  }
}

TEST(RecordCopy, TypeTable) {
  EXPECT_EQ(igs_neu_recd(402, 3), nullptr);
  EXPECT_EQ(igs_neu_recd(143, 0), nullptr);
  EXPECT_NE(igs_recd_as<IGES_SBFG>(igs_neu_recd(402, 15).get()), nullptr);
  EXPECT_NE(igs_recd_as<IGES_MASS>(igs_neu_recd(444, 0).get()), nullptr);
  EXPECT_TRUE(igs_hat_recd(124, 0, false));
  // These types have a record, but with the third argument true the table denies them; 110 is
  // accepted either way.
  for (int t : {124, 314, 404, 410, 444, 8888}) EXPECT_FALSE(igs_hat_recd(t, 0, true)) << t;
  EXPECT_TRUE(igs_hat_recd(110, 0, true));
  EXPECT_FALSE(igs_hat_recd(402, 3, true));
  IGES_LINE line;
  IGES_KRBG arc;
  EXPECT_EQ(igs_copy_recd(110, 0, &arc, &line), -1);  // classes differ
}

TEST(RecordCopy, ReleaseByType) {
  auto r = igs_neu_recd(110, 0);
  igs_frei_recd(110, 0, r);
  EXPECT_EQ(r, nullptr);
  // The owner still holds the record after both calls, because neither 143 nor 402 with form 3 has
  // an entry by which it could be released. The captured text holds the message for 143 alone, so
  // 402 with form 3 passes silently.
  auto odd = std::unique_ptr<IGES_RECORD>(new IGES_UNKNOWN);
  testing::internal::CaptureStdout();
  igs_frei_recd(143, 0, odd);
  igs_frei_recd(402, 3, odd);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n-> Unbekannter Typ (143) beim freigeben (igs_strc), bitte eintragen !!!\n\n");
  EXPECT_NE(odd, nullptr);  // left to its owner
}
