/*
 * Prints rows of the entity table as indented text for diagnosis. igesList makes one Dump per call
 * and hands it the rows from 1 upwards; zeile prints a row and then calls itself for the sons,
 * while ebene_ holds the depth that prefix turns into a marker. The caller's flags reach the top
 * rows only, because sons are passed 64, which contains neither bit 1 nor bit 8. Marks on the rows
 * of the current path stop a cycle of links.
 */
#include "igesmodel/sta_dump.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "igesmodel/ldv_table.h"

namespace {

constexpr double GRAD = 180.0 / 3.14159265358979323846;

// Several types share a label, so the type number printed beside it is what tells them apart: 202
// and 222 both give IGES_MASS.
const char* label(int type) {
  switch (type) {
    case 100: return "IGES_KRBG";
    case 102: return "IGES_TYPE_COMP_CURV";
    case 104: return "IGES_ELBG";
    case 110: return "IGES_LINE";
    case 112: return "IGES_SPLI";
    case 202: case 206: case 216: case 218: case 222: return "IGES_MASS";
    case 212: return "IGES_TEXT";
    case 230: return "IGES_TYPE_FLCH";
    default: return "UNIMPLEMENTED";
  }
}

class Dump {
 public:
  // One mark per possible row, sized once here, so the table must not grow while a Dump is in use.
  explicit Dump(std::ostream& out) : out_(out), besucht_(static_cast<std::size_t>(IGES_ELEM_LIST.kapazitaet()), 0) {}

  void zeile(int row, int flags) {
    // The validity test has to come first, because the row number then indexes the marks.
    if (!ldv010_zeile_gueltig(row) || besucht_[row]) return;  // links may form a cycle
    besucht_[row] = 1;
    IGES_LIST& z = IGES_ELEM_LIST[row];
    // A row of type 116 prints no line of its own, but its sons are still walked one level deeper.
    if (z.iges_type != 116) {
      out_ << prefix() << row << ' ' << label(z.iges_type) << ' ' << "iges_type" << ' ' << z.iges_type << " "
           << "\n";
      // The setting stays on the stream, so the doubles written below show three significant
      // digits, as p does for points: 1234.5 becomes 1.23e+03.
      out_.precision(3);
      if ((flags & 8) && z.elem && z.elem->attr_ptr()) attribute(*z.elem->attr_ptr());
      if ((flags & 1) && z.elem) details(z);
    }
    if (z.sohn_list) {
      ++ebene_;
      for (sohn_knot* s = z.sohn_list; s; s = s->next)
        if (s->sohn > 0) zeile(s->sohn, 64);
      --ebene_;
    }
    // Clearing the mark on the way out limits it to the current path: a row shared by two fathers
    // is printed under both, and only a row met again below itself is cut off.
    besucht_[row] = 0;
  }
  int ebene_ = 1;

 private:
  // Four characters per level, capped at the twenty available: level 2 gives ">>> +++ ", and from
  // level 5 on the marker no longer grows.
  std::string prefix() const {
    static const std::string zeichen = ">>> +++ --- === *** ";
    return zeichen.substr(0, std::min<std::size_t>(4 * ebene_, zeichen.size()));
  }
  std::ostream& detail() { return out_ << prefix() << "    "; }
  static std::string p(const PUNKT& q) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.3g,%.3g]", q.x, q.y);
    return buf;
  }
  void attribute(const VELM_ATTR& a) {
    detail() << "line_form " << a.line_form << " line_dick " << a.line_dick << " farb_numm " << a.farb_numm << " ";
    if (a.LayerName.empty())
      out_ << "LayerName NULL";
    else
      out_ << "LayerName " << a.LayerName;
    out_ << "\n";
  }
  // The first cast that yields a record picks the branch; a record of another kind prints no
  // detail line.
  void details(IGES_LIST& z) {
    IGES_RECORD* r = z.elem.get();
    if (auto* k = igs_recd_as<IGES_KRBG>(r)) {
      detail() << "mitt " << p(k->krbg.mitt) << " anfg " << p(k->krbg.anfg) << " ende " << p(k->krbg.ende) << "\n";
    } else if (auto* e = igs_recd_as<IGES_ELBG>(r)) {
      detail() << "mitt " << p(e->elbg.mitt) << " anfg " << p(e->elbg.anfg) << " ende " << p(e->elbg.ende) << "\n";
      detail() << "h_achse " << e->elbg.h_achse << " n_achse " << e->elbg.n_achse << " winkel " << e->elbg.winkel * GRAD
               << "\n";
    } else if (auto* l = igs_recd_as<IGES_LINE>(r)) {
      detail() << "anfg " << p(l->line.anfg) << " ende " << p(l->line.ende) << "\n";
    } else if (auto* s = igs_recd_as<IGES_SPLI>(r)) {
      detail() << "ctype " << s->ctype << " h_grad " << s->h_grad << " ndim " << s->ndim << " periodic " << s->periodic
               << "\n";
      detail() << "n_segm " << s->n_segm << " anfg " << p(s->anfg) << " ende " << p(s->ende) << "\n";
      // The shorter of the two coefficient lists sets the end, so lists of unequal length are not
      // overrun.
      for (std::size_t ik = 0; ik < s->x_koef.size() && ik < s->y_koef.size(); ++ik)
        detail() << "x_koef[" << ik << "] " << s->x_koef[ik] << " y_koef[" << ik << "] " << s->y_koef[ik] << "\n";
    } else if (auto* m = igs_recd_as<IGES_MASS>(r)) {
      mass(*m);
    } else if (auto* t = igs_recd_as<IGES_TEXT>(r)) {
      for (std::size_t i = 0; i < t->strings.size(); ++i) {
        const IGES_STRING& s = t->strings[i];
        detail() << i << " char_anzl " << s.char_anzl << " string " << s.string;
        if (!s.Font.Font.empty()) out_ << " Font.Font " << s.Font.Font;
        out_ << " base " << p(s.base) << " roti_wnkl " << s.roti_wnkl * GRAD << " rahm_hoeh " << s.rahm_hoeh
             << " rahm_dick " << s.rahm_dick << "\n";
      }
    } else if (auto* f = igs_recd_as<IGES_FLAECHE>(r)) {
      detail() << "srff_pnkt " << p(f->srff_pnkt) << " pattern " << f->pattern << " abst " << f->abst << " wnkl "
               << f->wnkl * GRAD << " abst " << f->abst << "\n";
    }
  }
  void mass(IGES_MASS& m) {
    if (auto* w = m.wima()) {
      detail() << "IGES_TYPE_ANMA " << "rads " << w->rads << " vert " << p(w->vert) << " ba " << p(w->ba) << " be "
               << p(w->be) << " mp " << p(w->mp) << "\n";
    } else if (auto* d = m.duma()) {
      detail() << "IGES_TYPE_DIMA " << "p1 " << p(d->p1) << " p2 " << p(d->p2) << " mitt " << p(d->mitt) << " angle "
               << d->angle * GRAD << " leader_length " << d->leader_length << "\n";
    } else if (auto* a = m.abma()) {
      detail() << "IGES_TYPE_LIMA " << "aligned " << a->aligned << " angle " << a->angle * GRAD << " p1 " << p(a->p1)
               << " p2 " << p(a->p2) << " mp " << p(a->mp) << "\n";
    } else if (auto* k = m.koma()) {
      detail() << "IGES_TYPE_KOMA " << "p1 " << p(k->p1) << " p2 " << p(k->p2) << " p3 " << p(k->p3) << "\n";
    } else if (auto* r = m.rama()) {
      detail() << "IGES_TYPE_RAMA " << "pick " << p(r->pick) << " mitt " << p(r->mitt) << " leader_length "
               << r->leader_length << "\n";
    }
  }

  std::ostream& out_;
  std::vector<char> besucht_;
};

}  // namespace

// The third parameter is ignored. The count goes into the heading and bounds the loop, which also
// ends at the first row number that is not valid, so fewer rows than announced may follow.
void igesList(std::ostream& out, int flags, int, int count) {
  // Empties the C buffer first, so that text printed earlier with printf comes out ahead of the
  // dump.
  std::fflush(stdout);
  Dump d(out);
  d.ebene_ = 1;
  out << "\n" << ">>> " << "List of " << count << " items in igesList" << "\n";
  for (int r = 1; r <= count && ldv010_zeile_gueltig(r); ++r) d.zeile(r, flags);
  out.flush();
}

void igesList(int flags, int rows, int count) { igesList(std::cout, flags, rows, count); }
