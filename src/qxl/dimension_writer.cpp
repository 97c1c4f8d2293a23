/*
 * Gathers what a dimension statement needs from the dimension's children, settles its tolerance
 * texts and starts the output for its type. The two ses506 functions sort the children by type
 * into DimensionChildren as copies, so the children's own records are not moved; the DWG form can
 * also turn other entities into leaders. Both ses504 functions decide through tolerance_kind and
 * scale positions by glob_unit_faktor. ses505 combines the transformations, calls the builder for
 * the row's type and flags the rows used after success.
 */
#include "qxl/dimension_writer.h"

#include <cmath>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/fon_text.h"
#include "igesmodel/ldv_table.h"
#include "qxl/dimension_text_analysis.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_velm.h"

namespace {

bool row_exists(long row) { return row > 0 && row <= IGES_ELEM_ANZ; }

// The type in the row takes precedence; the one kept in the child entry counts when the index
// points to no row.
int type_of(const ELEM_SOEHNE& e) { return row_exists(e.index) ? IGES_ELEM_LIST[e.index].iges_type : e.type; }

// The record of a child: the entry's own, else the one in its row's slot.
template <class T>
const T* record_of(const ELEM_SOEHNE& e) {
  // The cast gives null when the record is of another class than the type number suggests, so
  // callers test the result. The pointer is not owned.
  if (const auto* r = dynamic_cast<const T*>(e.recd.get())) return r;
  if (row_exists(e.index)) return dynamic_cast<const T*>(IGES_ELEM_LIST[e.index].elem.get());
  return nullptr;
}

// M = m after the child's own transformation (either may be absent); the
// identity flag stands for none.
MATRIX child_matrix(const ELEM_SOEHNE& e, const IGES_TRMT* m) {
  MATRIX r;
  const IGES_TRMT* t = e.matrix();
  const MATRIX* eigen = t && !t->ident ? t : nullptr;
  const MATRIX* aussen = m && !m->ident ? m : nullptr;
  if (eigen && aussen)
    r.multi(aussen, eigen);
  else
    r.copy(eigen ? eigen : aussen);
  return r;
}

void move_leader(IGES_MSPF& l, const MATRIX& m) {
  l.pfeil.transform(&m);
  for (PUNKT& p : l.pnkt) p.transform(&m);
}

// Distance of a point from the line through the witness line's first and
// last point.
double distance_from_witness(const IGES_COPD& w, const PUNKT& p) {
  const PUNKT b = w.pnkt.front();
  const VEKTOR d = w.pnkt.back() - b;
  return p.dist_line(&b, &d);
}

bool parallel(const IGES_COPD& w, const VEKTOR& h) {
  const VEKTOR d = w.pnkt.back() - w.pnkt.front();
  return d.check_parallel(&h) != 0;
}

// Witness line 1 on the side of leader 1: lines parallel to the dimension
// line are dropped, then the lines are ordered by their distance from the
// arrowheads.
void order_witness_lines(DimensionChildren& c) {
  if (!c.leader1 || !c.leader2 || !c.witness1) return;
  const VEKTOR h = c.leader1->pfeil - c.leader2->pfeil;
  double d1 = 0.0, d2 = 0.0;
  // With two lines, both distances are taken from arrowhead 1, so the nearer line becomes witness
  // 1.
  if (c.witness2) {
    if (parallel(*c.witness1, h))
      c.witness1.reset();
    else
      d1 = distance_from_witness(*c.witness1, c.leader1->pfeil);
    if (parallel(*c.witness2, h))
      c.witness2.reset();
    else
      d2 = distance_from_witness(*c.witness2, c.leader1->pfeil);
  } else {
    if (parallel(*c.witness1, h)) {
      c.witness1.reset();
      return;
    }
    // A lone line is compared with both arrowheads: with these at x 0 and 100 and the line at x
    // 100, d1 is 100 and d2 is 0, so the swap moves it to witness2 and leaves witness1 null. Users
    // of the result must allow for that.
    d1 = distance_from_witness(*c.witness1, c.leader1->pfeil);
    d2 = distance_from_witness(*c.witness1, c.leader2->pfeil);
  }
  if (d2 < d1) std::swap(c.witness1, c.witness2);
}

void set_leader(DimensionChildren& c, std::unique_ptr<IGES_MSPF> l, long row) {
  if (!c.leader1) {
    c.leader1 = std::move(l);
    c.leader1_row = row;
  } else {
    c.leader2 = std::move(l);
    c.leader2_row = row;
  }
}

// The point is taken by value, so the stored one keeps its place and can be read again without
// adding the offset twice.
PUNKT offset_point(const IGES_MASS& dim, PUNKT p) {
  if (dim.offs_flag) p += dim.offs_pnkt;
  return p;
}

}  // namespace

void ses508_free_mass_soehne(DimensionChildren& c) { c = DimensionChildren{}; }

void ses506_hole_mass_soehne(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& out) {
  TrcScope trc("ses506");
  out = DimensionChildren{};
  for (ELEM_SOEHNE& e : dim->parts) {
    const MATRIX mm = child_matrix(e, m);
    switch (type_of(e)) {
      case 106: {
        const auto* w = record_of<IGES_COPD>(e);
        if (!w || w->anzl() < 3) break;
        auto k = std::make_unique<IGES_COPD>();
        k->copy(w);
        for (PUNKT& p : k->pnkt) p.transform(&mm);
        if (!out.witness1)
          out.witness1 = std::move(k);
        else
          out.witness2 = std::move(k);
        break;
      }
      case 212: {
        const auto* t = record_of<IGES_TEXT>(e);
        if (!t) break;
        auto k = std::make_unique<IGES_TEXT>();
        k->copy(t);
        for (IGES_STRING& s : k->strings) s.base.transform(&mm);
        out.text = std::move(k);
        out.text_row = e.index;
        break;
      }
      case 214: {
        const auto* l = record_of<IGES_MSPF>(e);
        if (!l) break;
        auto k = std::make_unique<IGES_MSPF>();
        k->copy(l);
        move_leader(*k, mm);
        set_leader(out, std::move(k), e.index);
        break;
      }
      default:
        // Clearing the index cuts the child from its row: type_of then falls back to the entry's
        // own type, and ses505, which flags the children's rows after success, passes it by.
        e.index = 0;
        break;
    }
  }
  // Runs after the loop because the children may come in any order and the comparison needs both
  // arrowheads.
  order_witness_lines(out);
}

int ses506_hole_mass_soehne_dwg(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& out, bool want_leaders) {
  TrcScope trc("ses506");
  out = DimensionChildren{};
  std::vector<LINIE> linien;
  for (ELEM_SOEHNE& e : dim->parts) {
    const MATRIX mm = child_matrix(e, m);
    switch (type_of(e)) {
      case 212:
        // dimension_note already joins the strings of all notes and adds the offset, so later note
        // children add nothing once it has given a text.
        if (!out.text) {
          out.text = dimension_note(*dim);
          if (out.text) {
            for (IGES_STRING& s : out.text->strings) s.base.transform(&mm);
            out.text_row = e.index;
          }
        }
        break;
      // Kept apart from the default case so that the child keeps its row index.
      case 100:
        break;
      case 106:
        if (want_leaders) {
          if (const auto* w = record_of<IGES_COPD>(e)) {
            // The line is recast as a leader with its last point as arrowhead. It gets the
            // dimension's offset instead of the child's matrix, and row 0 because no leader row
            // belongs to it.
            auto l = std::make_unique<IGES_MSPF>();
            for (const PUNKT& p : w->pnkt) l->pnkt.push_back(offset_point(*dim, p));
            if (!l->pnkt.empty()) l->pfeil = l->pnkt.back();
            l->attr.copy(&w->attr);
            set_leader(out, std::move(l), 0);
          }
        }
        break;
      case 110:
        if (const auto* l = record_of<IGES_LINE>(e)) {
          LINIE s = l->line;
          s.anfg = offset_point(*dim, s.anfg);
          s.ende = offset_point(*dim, s.ende);
          linien.push_back(s);
        }
        break;
      case 214:
        if (want_leaders) {
          if (const auto* l = record_of<IGES_MSPF>(e)) {
            auto k = std::make_unique<IGES_MSPF>();
            k->copy(l);
            move_leader(*k, mm);
            set_leader(out, std::move(k), e.index);
          }
        }
        break;
      case 408:
        if (want_leaders) {
          if (const auto* s = record_of<IGES_SBFG>(e)) {
            auto l = std::make_unique<IGES_MSPF>();
            l->pfeil = s->pnkt;
            l->attr.copy(&s->attr);
            set_leader(out, std::move(l), 0);
          }
        }
        break;
      default:
        e.index = 0;
        break;
    }
  }
  IGES_RAMA* r = dim->rama();
  // Example: the pick lies 10 from the centre, real1 is 10, and a line of length 28 has its ends
  // at 12 and 40. Half its length, 14, exceeds real1, so it counts: fern becomes 40 and nah stays
  // 10. As 10 < 40, the far end goes to pnkt3 and int1 becomes 2; as no end is nearer than the
  // pick, short1 becomes 1. An end at 5 would leave short1 alone.
  if (dim->kind == 222 && r && !linien.empty()) {
    const PUNKT c = r->mitt;
    const double v = r->pick.dist(&c);
    double fern = 0.0, nah = v;
    PUNKT fern_punkt;
    for (const LINIE& l : linien) {
      // Lines no longer than twice real1 are left out of both distances. If that drops all of
      // them, nah keeps the value v and short1 is still set.
      if (l.laenge2D() / 2 <= r->real1 + ALLG_SYST_EPSL) continue;
      for (const PUNKT& p : {l.anfg, l.ende}) {
        const double d = p.dist(&c);
        if (d > fern) {
          fern = d;
          fern_punkt = p;
        }
        if (d < nah) nah = d;
      }
    }
    if (v < fern) {
      r->pnkt3 = fern_punkt;
      r->int1 = 2;
    }
    if (v - ALLG_SYST_EPSL < nah) r->short1 = 1;
  }
  return static_cast<int>(linien.size());
}

int ses533_hole_mass_font(const IGES_MASS* dim, std::string& font) {
  TrcScope trc("ses533");
  font.clear();
  int n = 0;
  for (const ELEM_SOEHNE& e : dim->parts) {
    if (type_of(e) != 212) continue;
    const auto* t = record_of<IGES_TEXT>(e);
    if (!t) continue;
    for (const IGES_STRING& s : t->strings) {
      // Strings count even without a font name and the last one read decides, so the font can be
      // empty although the count is above 0.
      ++n;
      font = s.Font.Font;
    }
  }
  return n;
}

namespace {

// The kinds of tolerance text: a fit wins, equal deviations and "+x"/"-x"
// become one symmetric text, other deviations stay as they are. false when
// none of the three is set.
enum class ToleranceKind { none, fit, symmetric, deviations };
ToleranceKind tolerance_kind(const std::string& fit, const std::string& upper, const std::string& lower,
                             std::string& sym) {
  if (fit.empty() && upper.empty() && lower.empty()) return ToleranceKind::none;
  if (!fit.empty()) return ToleranceKind::fit;
  if (upper == lower) {
    sym = upper;
    return ToleranceKind::symmetric;
  }
  if (!upper.empty() && !lower.empty() && upper[0] == '+' && lower[0] == '-' &&
      upper.compare(1, std::string::npos, lower, 1, std::string::npos) == 0) {
    // "+0.1" and "-0.1" give "@0310.1"; "+0.2" and "-0.1" differ behind the sign and stay
    // deviations, as does a single deviation without its partner.
    sym = "@031" + upper.substr(1);
    return ToleranceKind::symmetric;
  }
  return ToleranceKind::deviations;
}

}  // namespace

DimensionTolerances ses504_hole_masstlp(double& x, double& y, double& along, double& across, const std::string& fit,
                                        const std::string& upper, const std::string& lower,
                                        const std::string& symmetric) {
  TrcScope trc("ses504");
  DimensionTolerances t;
  const std::string f = fon150_str_erw(fit), o = fon150_str_erw(upper), u = fon150_str_erw(lower);
  const std::string s = fon150_str_erw(symmetric);
  std::string sym;
  switch (tolerance_kind(f, o, u, sym)) {
    case ToleranceKind::fit: t.fit = f; break;
    case ToleranceKind::symmetric: t.symmetric = sym; break;
    case ToleranceKind::deviations:
      t.lower = u;
      t.upper = o;
      break;
    case ToleranceKind::none: break;
  }
  // A given symmetric text is taken when the deviations yielded none; it can then stand beside a
  // fit or two deviations.
  if (t.symmetric.empty() && !s.empty()) t.symmetric = s;
  // The caller's variables are scaled in place, so a second call with them would scale them again.
  x *= glob_unit_faktor;
  y *= glob_unit_faktor;
  along *= glob_unit_faktor;
  across *= glob_unit_faktor;
  return t;
}

void ses504_setze_masstlp(VEKTOR& point, VEKTOR& text_position, IGES_MASS_TEXT* texts) {
  TrcScope trc("ses504");
  int font = texts->font.number != 0 ? texts->font.number : 1;
  // The record keeps its texts unescaped: its list builders escape them.
  const std::string f = texts->fit_text.value_or("");
  const std::string o = texts->upper_text.value_or("");
  const std::string u = texts->lower_text.value_or("");
  std::string sym;
  switch (tolerance_kind(f, o, u, sym)) {
    case ToleranceKind::fit: texts->set_fit_text(f.c_str(), texts->fit_height); break;
    case ToleranceKind::symmetric:
      // Both deviations are cleared so that the record does not hold them beside the symmetric
      // text that replaces them.
      texts->upper_text.reset();
      texts->lower_text.reset();
      texts->set_plusminus_text(sym.c_str(), texts->dev_height);
      break;
    case ToleranceKind::deviations: texts->set_deviations(o.c_str(), u.c_str(), texts->dev_height); break;
    case ToleranceKind::none: break;
  }
  // The texts before and after are converted together with a symmetric text that starts with "%%";
  // otherwise all three are left as they are.
  if (texts->sym_text && texts->sym_text->rfind("%%", 0) == 0) {
    fon130_text_um(*texts->sym_text, font);
    if (texts->pre_text) fon130_text_um(*texts->pre_text, font);
    if (texts->post_text) fon130_text_um(*texts->post_text, font);
  }
  point = point * glob_unit_faktor;
  text_position = text_position * glob_unit_faktor;
}

int ses505_ezge_velm_plus_mass(long row, IGES_MASS* dim, IGES_TRMT* context, IGES_TRMT* own, ElemIds* ids) {
  TrcScope trc("ses505");
  if (row < 0 || !dim || !row_exists(row)) return -1;
  IGES_TRMT t;
  t.MATRIX::copy(nullptr);
  if (own && !own->ident) t.MATRIX::copy(own);
  if (context && !context->ident) {
    MATRIX alt;
    // The product is written to t, so its old value is copied first. The dimension's own
    // transformation acts before the context's.
    alt.copy(&t);
    t.MATRIX::multi(context, &alt);
  }
  ses_set_element_layer(row, dim->attr);
  IGES_TRMT* m = t.ident ? nullptr : &t;
  int r = -1;
  switch (IGES_ELEM_LIST[row].iges_type) {
    case 202: r = ses540_ezge_velm_plus_wima(row, dim, m, ids); break;
    case 206: r = ses530_ezge_velm_plus_duma(row, dim, m, ids); break;
    case 216: r = ses510_ezge_velm_plus_abma(row, dim, m, ids); break;
    case 222: r = ses520_ezge_velm_plus_rama(row, dim, m, ids); break;
    default: r = -1; break;
  }
  // Ids are stored and flags set after a positive result alone, so a failed dimension leaves the
  // status of its rows unchanged here.
  if (r > 0) {
    ses1100_store_id(r, ids);
    if (TOOLKIT_MODE) {
      ldv701_setz_stat_flag(static_cast<int>(row), 'd');
    } else if (!dim->geom.empty() && !dim->geom_found && row_exists(dim->assoz_row)) {
      ldv701_setz_stat_flag(static_cast<int>(dim->assoz_row), 'd');
    }
    for (const ELEM_SOEHNE& e : dim->parts)
      if (row_exists(e.index)) ldv701_setz_stat_flag(e.index, 'd');
    return 0;
  }
  // -99 is handed on to the caller as a result of its own; 0 and other negative values become -1.
  return r == -99 ? -99 : -1;
}
