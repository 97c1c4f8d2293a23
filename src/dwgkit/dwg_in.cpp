/*
 * Turns a CAD drawing into rows of the program's global element table. ReadFile loads the drawing,
 * then convertDrawing runs the same Walk twice: a counting pass that sizes the table, and a
 * converting pass that fills it. Both passes take the same branches in convert, so a change to
 * what an entity produces must also change the number it returns. Paper space is converted before
 * model space, because its main viewport creates the drawing that views and paper entities are
 * attached to. Layer rows come last, from the list the attribute mapper gathered during
 * conversion. Failure travels as the flag failed_ and as -1 results.
 */
#include "dwgkit/dwg_in.h"
#include "dwgkit/dwg_in_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_hooks.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_msg.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"
#include "igesmodel/sta_statistik.h"
#include "igesio/pov_resolve.h"
#include "kit/database.h"
#include "kit/kit.h"
#include "qxl/ses_globals.h"

namespace DwgIn {
namespace walk_detail {

using kit::EntityKind;

// Scale of the last view made from a viewport; kept for the whole process.
double g_viewportScale = 1.0;

// Not-a-number or infinite coordinates can come from the drawing and would spread into all later
// arithmetic, so callers test points with this before using them.
bool finite(const kit::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
PUNKT pt(const kit::Vec3& p) { return PUNKT(p.x, p.y, p.z); }

// Enters the link on both rows, so it can be followed either way. Table rows start at 1; a smaller
// index means there is no such row, and nothing is linked.
void linkChild(int parent, int child) {
  if (parent < 1 || child < 1) return;
  ldv846_spch_refz_datn(parent, child, 'f');
  ldv846_spch_refz_datn(child, parent, 'b');
}

// Takes the next free table row and fills what all rows share. It returns 0 when the table is
// full, and callers must test for that before indexing. Type and form are stored twice, in the row
// and in its directory entry, and have to agree.
int Walk::bareRow(int type, int form) {
  const int r = ldv125_get_next_free_index();
  if (r <= 0) {
    // The error is reported once, although the callers further out may still try for more rows
    // before they notice failed_.
    if (!failed_) mfa100_meld_fehl("DwgIn", 370, 2);
    failed_ = true;
    return 0;
  }
  // row() returns the record and not its index, so callers read the index here. They must copy it
  // before they make another row.
  lastRow_ = r;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  z.iges_type = type;
  z.form = form;
  if (current_) source(z, *current_);
  DIRC_ENTR& d = z.dirc_entr;
  d.set();
  d.type = d.type2 = type;
  d.form = form;
  return r;
}

// Gives the matrix that applies the unit scale to x and y and leaves z as it is, or null when the
// factor is 1 or the type takes none. Types 308 and 408 are among those exempt; they may get a
// matrix of their own in convertBlockDefinition and blockCell.
std::unique_ptr<IGES_TRMT> scaleMatrix(int type) {
  // Areas and contours are placed by their curves, which carry it themselves.
  if (std::fabs(IGES_SCAL_FAKT - 1.0) <= 1e-12 || type == 408 || type == 308 || type == 214 || type == 230 ||
      type == 102)
    return nullptr;
  auto m = std::make_unique<IGES_TRMT>();
  m->r11 = m->r22 = IGES_SCAL_FAKT;
  m->r33 = 1.0;
  return m;
}

// Children of the definition that stands for model space are not linked to it. modelSpace marks
// that parent in unlinkedParent_.
void Walk::linkNestedChild(int parent, int child) {
  if (parent != unlinkedParent_) linkChild(parent, child);
}

// Makes a row with a record of type T, takes the attributes from the entity and attaches the row
// to its parent. The returned pointer is owned by the table and stays valid for the caller to fill
// in; it is null when no row was free.
template <class T>
T* Walk::row(int type, int form, const kit::Entity& e, int parent) {
  const int r = bareRow(type, form);
  if (r == 0) return nullptr;
  IGES_LIST& z = IGES_ELEM_LIST[r];
  source(z, e);
  auto rec = std::make_unique<T>();
  T* p = rec.get();
  VELM_ATTR& a = *rec->attr_ptr();
  dwgGraphAttr().GetAttributes(db_, e, &a);
  // The subordinate mark is kept twice, here and as a character in the directory entry below, and
  // both must say the same.
  a.status.subordinate = parent > 0 ? 1 : 0;
  // By block: the colour of the definition the row is part of.
  if (a.farb_numm == -1 && parent > 0) {
    // The parent's colour was settled when its own row was made, so a colour passes down through
    // nested blocks: under a parent with colour 3, a by-block row gets 3 as well.
    if (IGES_RECORD* pr = IGES_ELEM_LIST[parent].elem.get())
      if (const VELM_ATTR* pa = pr->attr_ptr()) a.farb_numm = pa->farb_numm;
  }
  z.dirc_entr.status[2] = parent > 0 ? '1' : '0';
  z.elem = std::move(rec);
  if (auto m = scaleMatrix(type)) z.trmt = std::move(m);
  linkNestedChild(parent, r);
  // Every row of a top-level paper-space entity (all segments of a
  // polyline too) belongs to the drawing, not to the model views.
  if (paperSpaceFlag && parent == 0 && DRAW_ANZ > 0 && !LISTE_DRAW.empty()) linkChild(LISTE_DRAW[0].row, r);
  return p;
}

// The records the dimension and hatch converters make.
template IGES_MASS* Walk::row<IGES_MASS>(int, int, const kit::Entity&, int);
template IGES_SBFG* Walk::row<IGES_SBFG>(int, int, const kit::Entity&, int);
template IGES_FLAECHE* Walk::row<IGES_FLAECHE>(int, int, const kit::Entity&, int);
template IGES_KONTUR* Walk::row<IGES_KONTUR>(int, int, const kit::Entity&, int);
template IGES_ELBG* Walk::row<IGES_ELBG>(int, int, const kit::Entity&, int);

// Records which drawing entity a row came from, by kind and handle.
void source(IGES_LIST& z, const kit::Entity& e) {
  z.kit_art = static_cast<std::uint8_t>(e.kind());
  z.kit_handle = e.handle;
}

void Walk::ignored(int type, const kit::Entity&) { ignored(type); }

void Walk::ignored(int type) {
  // Counted in the converting pass alone, since the counting pass visits the same entities and
  // would double the statistics.
  if (!countOnly) sta155_insert_element(&STATISTIK, type, 0, 0x1000, 'i', 0, 0);
}

// Adds the entity to the statistics under the given number and hands its name to leftOut. Nothing
// here makes a row, so convert returns 0 for these kinds.
void Walk::ignoredKind(int type, std::string_view name) {
  if (countOnly) return;
  ignored(type);
  leftOut("DwgIn::ConvertEntities_3", "Entities without a Brannox element, not converted: ", std::string(name),
          kNumNotConverted);
}

void Walk::ignoredClass(const std::string& name) {
  if (countOnly) return;
  ignored(999);
  leftOut("DwgIn::ConvertEntities_2", "Entities of this class are ignored: ", name, kNumNotConverted);
}

void Walk::makeLineRow(const kit::Entity& e, const PUNKT& a, const PUNKT& b, int parent) {
  if (auto* l = row<IGES_LINE>(110, 0, e, parent)) {
    l->line.anfg = a;
    l->line.ende = b;
  }
}

// The arc lies in the plane, so all three points lose their z. Equal start and end points stand
// for a full circle.
void Walk::makeArcRow(const kit::Entity& e, const PUNKT& m, const PUNKT& a, const PUNKT& b, int parent) {
  if (auto* k = row<IGES_KRBG>(100, 0, e, parent)) {
    k->krbg.mitt = PUNKT(m.x, m.y, 0.0);
    k->krbg.anfg = PUNKT(a.x, a.y, 0.0);
    k->krbg.ende = PUNKT(b.x, b.y, 0.0);
  }
}

void Walk::makeConicRow(const kit::Entity& e, const ELLIPSENBOGEN& arc, int parent) {
  if (auto* r = row<IGES_ELBG>(104, 1, e, parent)) {
    ELLIPSENBOGEN& b = r->elbg;
    b.anfg = arc.anfg;
    b.ende = arc.ende;
    b.mitt = arc.mitt;
    b.h_achse = arc.h_achse;
    b.n_achse = arc.n_achse;
    b.winkel = arc.winkel;
  }
}

// Turns one polyline segment into a line or an arc. The bulge is the tangent of a quarter of the
// swept angle: 1 gives a half circle, 0.4142 a quarter circle. Segments that are practically
// straight, or for which no centre can be found, become lines, so a segment still yields one row.
void Walk::makeBulgeSegmentRow(const kit::Entity& e, const PUNKT& p1, double bulge, const PUNKT& p2, int parent) {
  const double angle = 4.0 * std::atan(bulge);
  if (std::fabs(angle) < ALLG_SYST_EPSL) return makeLineRow(e, p1, p2, parent);
  PUNKT a = p1, b = p2;
  double alpha = angle;
  // A negative bulge runs clockwise. Exchanging the ends gives the same curve counter-clockwise
  // with a positive angle.
  if (bulge < 0) {
    a = p2;
    b = p1;
    alpha = -angle;
  }
  const double chord = std::hypot(std::hypot(b.x - a.x, b.y - a.y), b.z - a.z);
  // The general formula divides by the sine of the angle, which is zero for a half circle, so that
  // case takes half the chord directly. For a quarter circle from (1,0) to (0,1) the chord is
  // 1.4142 and the radius comes out as 1.
  double radius = std::fabs(alpha - kit::kPi) < ALLG_SYST_EPSL
                      ? chord / 2
                      : std::fabs(std::sin((kit::kPi - std::fabs(angle)) / 2) * chord / std::sin(angle));
  PUNKT c1, c2;
  const int n = bulgeArcCentre(a, b, &c1, &c2, radius, chord);
  if (n == 0) return makeLineRow(e, p1, p2, parent);
  PUNKT m = c1;
  // Two circles of this radius pass through both ends. The right one is where the directions from
  // the ends to the centre differ by the swept angle. In the quarter circle above, c1 = (0,0)
  // gives 270 - 180 = 90 degrees and is kept; otherwise (1,1) would be taken.
  if (n == 2) {
    const double d1 = vectorAngle(c1.x - a.x, c1.y - a.y);
    double d2 = vectorAngle(c1.x - b.x, c1.y - b.y);
    if (d2 < d1) d2 += kit::kTwoPi;
    if (std::fabs((d2 - d1) - alpha) >= ALLG_SYST_EPSL) m = c2;
  }
  makeArcRow(e, m, a, b, parent);
}

void Walk::text(const kit::Text& t, int parent) {
  auto* rec = row<IGES_TEXT>(212, 0, t, parent);
  if (!rec) return;
  rec->strings.emplace_back();
  IGES_STRING& s = rec->strings.back();
  s.font_code = 1;
  s.string = t.text;
  s.char_anzl = static_cast<std::int32_t>(s.string.size());
  // An aligned text is placed by its alignment point, a plain left-aligned one by its position.
  // Horizontal modes outside 1 to 4 count as plain unless a vertical mode is set.
  const bool aligned = (t.horizontalMode >= 1 && t.horizontalMode <= 4) || t.verticalMode != 0;
  const kit::Vec3& p = aligned ? t.alignment : t.position;
  s.base = PUNKT(p.x, p.y, 0.0);
  s.roti_wnkl = t.rotation;
  s.flag = textJustification(t.horizontalMode, t.verticalMode);
  // The slant is measured from the baseline and the oblique angle from the upright, so upright
  // text has a slant of pi/2.
  s.slant = kit::kPi / 2 - t.oblique;
  s.spacing = t.widthFactor;
  double height = 0.0;
  scaleTextSize(t.height, textWidth(t), dimensionFlag > 0, &height, &s.rahm_dick);
  s.rahm_hoeh = s.char_brei = height;
  textFontName(t.style, &s.Font);
}

double textWidth(const kit::Text& t) {
  // An empty text has no extent to measure, so the width is 0 and the bounding points are not
  // asked for.
  if (t.text.empty()) return 0.0;
  const auto box = t.boundingPoints();
  return box[1].x - box[0].x;
}

void textFontName(const kit::TextStyleRecord* style, IGES_FONT* font) {
  // Without a style record the font is left as the caller had it.
  if (style) font->set(style->name.c_str(), style->fontFile.c_str(), 0, style->oblique, 0.0, style->widthFactor);
}

void Walk::textFontName(const std::string& style, IGES_FONT* font) const {
  walk_detail::textFontName(db_.textStyles().find(style), font);
}

// Makes one text row with a string per paragraph. The strings share the same location, angle and
// size; their order in the record is what tells the lines apart.
void Walk::mtext(const kit::MText& t, int parent) {
  auto* rec = row<IGES_TEXT>(212, 0, t, parent);
  if (!rec) return;
  const double angle = VEKTOR(t.direction.x, t.direction.y, 0.0).angle_x();
  const kit::TextStyleRecord* st = db_.textStyles().find(t.style);
  // Lines at the paragraph codes themselves: a "\n" in the text does not cut it.
  const std::string& all = t.contents;
  // The row has already been made at this point, so an empty text leaves a row without strings and
  // still agrees with the count of 1.
  if (all.empty()) return;
  double height = 0.0, width = 0.0;
  scaleTextSize(t.height, t.width, dimensionFlag > 0, &height, &width);
  for (std::size_t from = 0;;) {
    const std::size_t pos = all.find("\\P", from);
    std::string piece(all, from, pos == std::string::npos ? std::string::npos : pos - from);
    // An empty paragraph is kept as a blank so that the lines after it do not move up: "A\P\PB"
    // gives the three strings "A", " " and "B".
    if (piece.empty()) piece.assign(1, ' ');
    rec->add_string(piece.c_str(), "", PUNKT(t.location.x, t.location.y, t.location.z), height, angle,
                    kit::kPi / 2, 1.0, t.attachment);
    IGES_STRING& s = rec->strings.back();
    s.ctrl_codes += 1;
    s.rahm_dick = width;
    walk_detail::textFontName(st, &s.Font);
    if (pos == std::string::npos) break;
    // Steps over the two characters of the paragraph code. The last piece has no code after it and
    // ends the loop above.
    from = pos + 2;
  }
  if (rec->anzl() > 1) {
    // lastRow_ still names this text, because adding strings makes no rows. The form is changed in
    // both places where it is kept.
    IGES_ELEM_LIST[lastRow_].form = 6;
    IGES_ELEM_LIST[lastRow_].dirc_entr.form = 6;
  }
}

ATTR_PLACEMENT placement(const kit::Text& t, const kit::Vec3& p) {
  ATTR_PLACEMENT pl;
  pl.posi = PUNKT(p.x, p.y, p.z);
  pl.height = t.height;
  pl.width = t.widthFactor;
  pl.real3 = t.oblique;
  pl.real4 = t.rotation;
  pl.just = textJustification(t.horizontalMode, t.verticalMode);
  // The flag is 1 for an attribute that is visible and whose lowest flag bit is not set.
  pl.flag = t.visible && !(t.attributeFlags & 1) ? 1 : 0;
  return pl;
}

void Walk::convertAttributeDefinition(const kit::AttributeDefinition& a, int parent) {
  if (countOnly) return;
  sta155_insert_element(&STATISTIK, 6050, 0, 4, 'd', 0, 0);
  // A definition is kept only inside a block definition row, in that block's attribute list.
  // Elsewhere it is counted in the statistics and dropped. It makes no row in either case.
  if (parent < 1 || IGES_ELEM_LIST[parent].iges_type != 308) return;
  auto* s = igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[parent].elem.get());
  if (!s) return;
  // Tags may repeat within a block, so the list supplies a unique form of the tag before the entry
  // is added.
  const std::string tag = s->attr_list.unique_name(a.tag.c_str());
  s->attr_list.add_attdef(tag.c_str(), a.prompt.c_str(), a.text.c_str(), placement(a, a.position));
}

void Walk::convertAttribute(const kit::Attribute& a, int owner) {
  if (countOnly) return;
  sta155_insert_element(&STATISTIK, 6051, 0, 0x1000, 'd', 0, 0);
  // An attribute without an owning reference goes to the program-wide list.
  auto* s = owner > 0 ? igs_recd_as<IGES_SBFG>(IGES_ELEM_LIST[owner].elem.get()) : nullptr;
  ATTR_LIST& list = s ? s->attr_list : IGES_GLOB_STRC.attr_list;
  const bool aligned = a.horizontalMode != 0 || a.verticalMode != 0;
  // The alignment point supplies x and y, while the height above the plane still comes from the
  // position.
  const kit::Vec3 p = aligned ? kit::Vec3(a.alignment.x, a.alignment.y, a.position.z) : a.position;
  IGES_FONT font;
  textFontName(a.style, &font);
  const std::string tag = list.unique_name(a.tag.c_str());
  list.add_attrib(tag.c_str(), a.text.c_str(), &font, placement(a, p));
}

// Makes a row per segment, so four vertices give 3 rows when open and 4 when closed. Fewer than
// two vertices give none. The number is worked out before any row is made, which lets both passes
// share it.
std::int64_t Walk::convertPolyline(const kit::LwPolyline& pl, int parent) {
  const auto& v = pl.vertices;
  if (v.size() < 2) return 0;
  const std::int64_t n = static_cast<std::int64_t>(v.size()) - 1 + (pl.closed() ? 1 : 0);
  if (countOnly) return n;
  auto p = [&](std::size_t i) { return PUNKT(v[i].x, v[i].y, pl.elevation); };
  // A vertex's bulge belongs to the segment that starts there, so the closing segment below uses
  // the bulge of the last vertex.
  for (std::size_t i = 1; i < v.size() && !failed_; ++i) makeBulgeSegmentRow(pl, p(i - 1), v[i - 1].bulge, p(i), parent);
  if (pl.closed() && !failed_) makeBulgeSegmentRow(pl, p(v.size() - 1), v.back().bulge, p(0), parent);
  return n;
}

// Unlike the lightweight polyline, this becomes a single row holding the whole point list, and
// therefore counts as 1 whatever its number of vertices. Vertices with unusable coordinates are
// passed over.
void Walk::polyline2d(const kit::Polyline& pl, int parent) {
  auto* c = row<IGES_COPD>(106, 11, pl, parent);
  if (!c) return;
  POLY_PKT_LIST list;
  for (const auto& vx : pl.vertices) {
    if (!finite(vx->position)) continue;
    list.app_pnkt(pt(vx->position), vx->bulge);
    sta155_insert_element(&STATISTIK, 6055, 0, 0x1000, 'd', 0, 0);
  }
  // A closed polyline repeats its first point at the end, since the row stores points and no
  // closed flag.
  if (pl.closed() && list.count > 1) list.app_pnkt(list.pnkt[0], 0.0);
  c->ip = 2;
  // Copies as many points as count says, not the whole of the list's storage.
  c->pnkt.assign(list.pnkt.begin(), list.pnkt.begin() + list.count);
}

// Makes the definition row of a block and returns its index, or 0 when the table is full. The
// caller converts the contents with this index as their parent.
int Walk::convertBlockDefinition(const kit::BlockRecord& block, int parent) {
  auto* d = row<IGES_SBFG>(308, 0, block.begin, parent);
  if (!d) return 0;
  // Saved at once, because lastRow_ moves on as soon as the contents are converted.
  const int definition = lastRow_;
  d->name = d->other_name = block.name;
  d->pnkt = pt(block.origin);
  d->inst.base = pt(block.origin);
  // Shifts the contents so that the block's base point lies at zero: an origin of (10,5,0) gives a
  // translation of (-10,-5,0). A block based at zero needs no matrix.
  if (VEKTOR(d->pnkt).eucl_norm() > ALLG_SYST_EPSL) {
    auto m = std::make_unique<IGES_TRMT>();
    m->r11 = m->r22 = m->r33 = 1.0;
    m->t1 = -d->pnkt.x;
    m->t2 = -d->pnkt.y;
    m->t3 = -d->pnkt.z;
    IGES_ELEM_LIST[definition].trmt = std::move(m);
  }
  return definition;
}

bool finiteAll(std::initializer_list<double> v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

void Walk::viewport(const kit::Viewport& vp) {
  // Tested before any arithmetic, as one bad value would spoil the scale, the window and the
  // orientation alike. The counting pass still counts 1 for the viewport, so the table is at most
  // a row too large.
  if (!finiteAll({vp.center.x, vp.center.y, vp.width, vp.height, vp.viewCenter.x, vp.viewCenter.y, vp.viewHeight,
                  vp.viewDirection.x, vp.viewDirection.y, vp.viewDirection.z})) {
    dwgMsg("DwgIn::convertViewport_1", "Viewport with coordinates that are not numbers ignored");
    dwgMsgFlush(kMsgWarning, kNumEntitySkipped);
    ignored(410, vp);
    return;
  }
  if (vp.number == 1) {
    // The paper-space viewport: the drawing the views are entered in.
    const int r = bareRow(404, 0);
    if (r == 0) return;
    IGES_ELEM_LIST[r].elem = std::make_unique<IGES_DRAW>();
    // Starts the drawing list afresh with this one entry. Other viewports and top-level
    // paper-space rows are attached to its row from here on.
    LISTE_DRAW.assign(1, DRAW_LIST{});
    LISTE_DRAW[0].row = r;
    DRAW_ANZ = DRAW_GROESSE = 1;
    return;
  }
  const int r = bareRow(410, 0);
  if (r == 0) return;
  auto v = std::make_unique<IGES_VIEW>();
  v->numm = vp.number;
  // Paper size over model size: a viewport 200 high that shows 100 model units has scale 2. A view
  // height of zero gives infinity or not-a-number, and that falls back to 1.
  double s = vp.height / vp.viewHeight;
  if (!std::isfinite(s) || std::fabs(s) < ALLG_SYST_EPSL) s = 1.0;
  v->scale = g_viewportScale = s;
  const double w = vp.width, h = vp.height;
  const PUNKT paper(vp.center.x - w / 2, vp.center.y - h / 2, 0.0);
  // Orientation: columns X, Y and the view direction N.
  double len = 0;
  VEKTOR n = VEKTOR(vp.viewDirection.x, vp.viewDirection.y, vp.viewDirection.z).norm(&len);
  // A view direction without length says nothing, so the view looks along z.
  if (len <= ALLG_SYST_EPSL) n = VEKTOR(0, 0, 1);
  // When the direction is nearly along z, its x and y parts are too small to give a usable
  // horizontal axis, so the axis is built from z and x instead. Looking straight down, n = (0,0,1)
  // gives the x axis (1,0,0).
  VEKTOR ax = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? VEKTOR(n.z, 0, -n.x) : VEKTOR(n.y, -n.x, 0);
  ax.norm();
  VEKTOR ay;
  ay.vekt_prod(&n, &ax);
  ay.norm();
  auto m = std::make_unique<IGES_TRMT>();
  m->r11 = ax.x, m->r12 = ay.x, m->r13 = n.x;
  m->r21 = ax.y, m->r22 = ay.y, m->r23 = n.y;
  m->r31 = ax.z, m->r32 = ay.z, m->r33 = n.z;
  v->trmt = std::move(m);
  // The model window the viewport shows.
  const double x1 = vp.viewCenter.x - w / 2 / s, x2 = vp.viewCenter.x + w / 2 / s;
  const double y1 = vp.viewCenter.y - h / 2 / s, y2 = vp.viewCenter.y + h / 2 / s;
  v->p1 = std::make_unique<PUNKT>(x1, y1, 0.0);
  v->p2 = std::make_unique<PUNKT>(x2, y2, 0.0);
  IGES_ELEM_LIST[r].elem = std::move(v);
  if (DRAW_ANZ < 1 || LISTE_DRAW.empty()) return;  // no drawing: a view of its own
  DRAW_LIST& dl = LISTE_DRAW[0];
  // The origin is where model zero falls on paper, so a model point lands at origin plus scale
  // times coordinate. With the window 0 to 100, scale 2 and the paper centre at 150, the origin is
  // 50 and the right edge lands at 250.
  if (auto* d = igs_recd_as<IGES_DRAW>(IGES_ELEM_LIST[dl.row].elem.get()))
    d->view_orig.emplace_back(paper.x - x1 * s, paper.y - y1 * s, 0.0);
  VIEW_LIST entry;
  entry.row = r;
  dl.views.push_back(std::move(entry));
  dl.view_anzl = static_cast<std::int32_t>(dl.views.size());
}

std::int64_t Walk::convertBlockReference(const kit::BlockReference& ref, int parent) {
  // An array of references (MINSERT) places the block once per cell: columns
  // along the reference's rotated x axis, rows along its y axis, the spacing
  // unscaled. Every cell makes the same rows, so counting takes one cell.
  const kit::BlockRecord* block = db_.blocks().find(ref.block);
  const std::int64_t columns = std::max(ref.columns, 1), cellRows = std::max(ref.rows, 1);
  // A 2 by 2 array of a block with three lines counts as 4 * (1 + 1 + 3) = 20 rows: for each cell
  // the instance, the definition and the lines.
  if (countOnly) return columns * cellRows * blockCell(ref, block, ref.position, parent, true);
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  std::int64_t rows = 0;
  for (std::int64_t i = 0; i < cellRows; ++i)
    for (std::int64_t j = 0; j < columns; ++j) {
      const double dx = static_cast<double>(j) * ref.columnSpacing, dy = static_cast<double>(i) * ref.rowSpacing;
      kit::Vec3 at = ref.position;
      // Turns the cell's offset by the reference's rotation. At 90 degrees a column spacing of 10
      // moves the next cell by 10 along y.
      at.x += c * dx - s * dy;
      at.y += s * dx + c * dy;
      rows += blockCell(ref, block, at, parent, i == 0 && j == 0);
      if (failed_) return rows;
    }
  return rows;
}

std::int64_t Walk::blockCell(const kit::BlockReference& ref, const kit::BlockRecord* block, const kit::Vec3& position,
                             int parent, bool first) {
  // Starts with the instance row. The definition and the block's contents are added further down,
  // and a block that is unknown or not expanded leaves just this one.
  std::int64_t rows = 1;
  int instance = 0;
  if (!countOnly) {
    auto* s = row<IGES_SBFG>(408, 0, ref, parent);
    if (!s) return rows;
    instance = lastRow_;
    // As the DXF reader fills an instance: insertion point, rotation, and
    // the uniform scale (unequal scales in the row's transformation).
    s->name = s->other_name = ref.block;
    s->pnkt = pt(position);
    s->rotation = ref.rotation;
    s->inst.rotation = ref.rotation;
    s->inst.insert = VEKTOR(position.x, position.y, position.z);
    s->inst.scale = VEKTOR(ref.scale.x, ref.scale.y, ref.scale.z);
    const double eps = ALLG_SYST_EPSL;
    // Equal scales fit into the single scale field. The tolerance keeps rounding differences from
    // forcing a matrix.
    if (std::fabs(ref.scale.x - ref.scale.y) < eps && std::fabs(ref.scale.x - ref.scale.z) < eps) {
      s->scale = ref.scale.x;
    } else {
      s->depth = 1;
      auto m = std::make_unique<IGES_TRMT>();
      // A scale of practically zero is replaced by 1, since it would flatten the block and make
      // the matrix impossible to invert.
      m->r11 = std::fabs(ref.scale.x) < eps ? 1.0 : ref.scale.x;
      m->r22 = std::fabs(ref.scale.y) < eps ? 1.0 : ref.scale.y;
      m->r33 = std::fabs(ref.scale.z) < eps ? 1.0 : ref.scale.z;
      IGES_ELEM_LIST[instance].trmt = std::move(m);
    }
    // The attributes stand where the reference placed them: with the first cell.
    if (first)
      for (const auto& a : ref.attributes)
        if (a && (a->visible)) convertAttribute(*a, instance);
  }
  if (!block || notExpanded(*block)) return rows;
  int definition = 0;
  if (!countOnly) {
    // The definition is made anew for each placed cell and hangs under that instance; it is not
    // shared between references.
    definition = convertBlockDefinition(*block, instance);
    if (definition == 0) return rows;
  }
  rows += 1;
  // The block stays on this stack while its contents are converted, which is how notExpanded
  // recognises a block that contains itself. Push and pop, like the depth counter, must stay
  // paired on each path.
  open_.push_back(block);
  ++nestingDepth;
  rows += ConvertEntities(*block, definition);
  --nestingDepth;
  open_.pop_back();
  return rows;
}

bool Walk::notExpanded(const kit::BlockRecord& block) {
  // Noted even when the block is not expanded. generateItems gets this set from the counting pass,
  // so that model space is not released while a reference may still need its entities.
  placed_.insert(&block);
  bool loop = false;
  // If A holds B and B holds A, the stack is A, B when A turns up again, and the expansion stops
  // there. The decision does not depend on the pass, so both stop at the same place.
  for (const kit::BlockRecord* o : open_) loop |= o == &block;
  if (!loop && nestingDepth < kMaxNesting) return false;
  // Warns once per block name, however many references lead to it, and not while counting.
  if (!countOnly && reportedLoops_.insert(block.name).second) {
    if (loop)
      dwgMsg("DwgIn::convertBlockReference_1", "Block references itself, not expanded again: ") << block.name;
    else
      dwgMsg("DwgIn::convertBlockReference_2", "Blocks nested too deep, not expanded further: ") << block.name;
    dwgMsgFlush(kMsgWarning, loop ? kNumBlockLoop : kNumEntitySkipped);
  }
  return true;
}

std::int64_t Walk::entity(const kit::Entity& e, int parent) {
  // Hidden entities make no rows but are still counted, so the count can be higher than the rows
  // made.
  if (!countOnly && !e.visible) return 0;
  const bool make = !countOnly;
  // Messages and rows of this entity (and of a block's contents it places)
  // name it.
  const kit::Entity* outer = current_;
  current_ = &e;
  const auto* generic = e.kind() == EntityKind::Other ? dynamic_cast<const kit::GenericEntity*>(&e) : nullptr;
  const DwgMsgEntity named(e.handle, generic ? std::string_view(generic->name) : kit::dxfName(e.kind()));
  // Puts the outer entity back on leaving. After a nested entity, further rows and messages belong
  // again to the reference that placed it.
  struct Restore {
    const kit::Entity*& current;
    const kit::Entity* outer;
    ~Restore() { current = outer; }
  } restore{current_, outer};
  return convert(e, parent, make);
}

// Returns the number of rows the entity takes, and makes them when make is set. The return value
// must not depend on make, because the table is sized from the counting pass.
std::int64_t Walk::convert(const kit::Entity& e, int parent, bool make) {
  switch (e.kind()) {
    case EntityKind::Line: {
      const auto& l = static_cast<const kit::Line&>(e);
      // Tested in both passes, so that a line with unusable end points counts as 0 in each.
      if (!finite(l.start) || !finite(l.end)) {
        if (make) {
          dwgMsg("DwgIn::ConvertEntities_1", "Line end points not given, line ignored");
          dwgMsgFlush(kMsgWarning, kNumEntitySkipped);
          ignored(110, e);
        }
        return 0;
      }
      if (make) makeLineRow(e, pt(l.start), pt(l.end), parent);
      return 1;
    }
    case EntityKind::Arc: {
      const auto& a = static_cast<const kit::Arc&>(e);
      if (make) {
        kit::Vec3 s = a.startPoint(), t = a.endPoint();
        if (a.thickness != 0.0) std::swap(s, t);
        makeArcRow(e, pt(a.center), pt(s), pt(t), parent);
      }
      return 1;
    }
    case EntityKind::Circle: {
      const auto& c = static_cast<const kit::Circle&>(e);
      if (make) {
        // A full circle is stored as an arc that starts and ends at the same point, to the right
        // of the centre.
        const PUNKT s(c.center.x + c.radius, c.center.y, 0.0);
        makeArcRow(e, pt(c.center), s, s, parent);
      }
      return 1;
    }
    case EntityKind::Ellipse: {
      const auto& el = static_cast<const kit::Ellipse&>(e);
      if (make) {
        // Both half axes come from the projected major axis: (3,4) with ratio 0.5 gives lengths 5
        // and 2.5 at an angle of about 53 degrees.
        const VEKTOR axis(el.majorAxis.x, el.majorAxis.y, 0.0);  // its projection on the plane
        ELLIPSENBOGEN b;
        b.mitt = PUNKT(el.center.x, el.center.y, 0.0);
        b.winkel = axis.angle_x();
        b.h_achse = axis.eucl_norm();
        b.n_achse = el.ratio * b.h_achse;
        const kit::Vec3 s = el.pointAt(el.startParam), t = el.pointAt(el.endParam);
        b.anfg = PUNKT(s.x, s.y, 0.0);
        b.ende = PUNKT(t.x, t.y, 0.0);
        makeConicRow(e, b, parent);
      }
      return 1;
    }
    case EntityKind::Spline: {
      const auto& sp = static_cast<const kit::Spline&>(e);
      if (make) {
        if (auto* r = row<IGES_BSPL>(126, 0, e, parent)) {
          r->M = sp.degree;
          r->prop1 = (sp.flags & kit::Spline::Planar) ? 1 : 0;
          r->prop2 = sp.closed() ? 1 : 0;
          r->prop3 = sp.rational() ? 0 : 1;
          r->prop4 = sp.periodic() ? 1 : 0;
          const auto& pts = sp.fitPoints.empty() ? sp.controlPoints : sp.fitPoints;
          for (const auto& p : pts) r->ctrl.emplace_back(p.x, p.y, 0.0);
          r->weights.assign(sp.controlPoints.size(), 1.0);
          for (std::size_t i = 0; i < sp.weights.size() && i < r->weights.size(); ++i) r->weights[i] = sp.weights[i];
          // K is the index of the last point, so four points give 3.
          r->K = static_cast<std::int32_t>(r->ctrl.size()) - 1;
        }
      }
      return 1;
    }
    case EntityKind::AttributeDefinition:
      convertAttributeDefinition(static_cast<const kit::AttributeDefinition&>(e), parent);
      return 0;
    case EntityKind::Attribute:
      // Attributes of a block reference are converted in blockCell. One met on its own here has no
      // owner, hence the 0.
      convertAttribute(static_cast<const kit::Attribute&>(e), 0);
      return 0;
    case EntityKind::Text:
      if (make) text(static_cast<const kit::Text&>(e), parent);
      return 1;
    case EntityKind::MText:
      if (make) mtext(static_cast<const kit::MText&>(e), parent);
      return 1;
    case EntityKind::Point:
      // The number is the key under which the statistics count the kind. This and the similar
      // cases below make no row and return 0.
      ignoredKind(116, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Shape:
      ignoredKind(6052, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Trace:
      ignoredKind(6053, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Solid: {
      const auto& so = static_cast<const kit::Solid&>(e);
      if (make) {
        if (auto* c = row<IGES_COPD>(106, 63, e, parent)) {
          // A triangle is stored with its last corner repeated, so equal third and fourth corners
          // give three points.
          const int n = so.corners[3] == so.corners[2] ? 3 : 4;
          c->ip = 2;
          for (int i = 0; i < n; ++i) c->pnkt.push_back(pt(so.corners[i]));
        }
      }
      return 1;
    }
    case EntityKind::BlockReference:
      return convertBlockReference(static_cast<const kit::BlockReference&>(e), parent);
    case EntityKind::SequenceEnd:
      return 0;
    case EntityKind::Polyline2d:
      if (make) polyline2d(static_cast<const kit::Polyline&>(e), parent);
      return 1;
    case EntityKind::Polyline3d:
      ignoredKind(6056, "POLYLINE (3D)");
      return 0;
    case EntityKind::PolygonMesh:
      ignoredKind(6056, "POLYLINE (polygon mesh)");
      return 0;
    case EntityKind::PolyFaceMesh:
      ignoredKind(6056, "POLYLINE (polyface mesh)");
      return 0;
    case EntityKind::Face3d:
      ignoredKind(6000, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Solid3d:
      ignoredKind(6058, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Ray:
      ignoredKind(6059, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Xline:
      ignoredKind(6060, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Mline:
      ignoredKind(6061, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Body:
      ignoredKind(6062, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Region:
      ignoredKind(6063, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Tolerance:
      ignoredKind(6064, kit::dxfName(e.kind()));
      return 0;
    case EntityKind::Leader: {
      const auto& le = static_cast<const kit::Leader&>(e);
      if (make) {
        if (auto* m = row<IGES_MSPF>(214, 1, e, parent)) {
          for (const auto& v : le.vertices) m->pnkt.push_back(pt(v));
          // The arrow sits at the leader's first vertex. A leader without vertices keeps its row
          // and sets no arrow point.
          if (!le.vertices.empty()) m->pfeil = pt(le.vertices[0]);
        }
      }
      return 1;
    }
    case EntityKind::LwPolyline:
      return convertPolyline(static_cast<const kit::LwPolyline&>(e), parent);
    case EntityKind::Viewport:
      if (make) viewport(static_cast<const kit::Viewport&>(e));
      return 1;
    case EntityKind::Hatch:
      return convertHatch(static_cast<const kit::Hatch&>(e), parent);
    default:
      // The tests by base kind come after the exact kinds, for entities derived from a dimension
      // or a block reference that have no case of their own.
      if (e.isKindOf(EntityKind::Dimension)) return convertDimension(static_cast<const kit::Dimension&>(e), parent);
      // A table is the reference of the anonymous block that draws it.
      if (e.isKindOf(EntityKind::BlockReference)) return convertBlockReference(static_cast<const kit::BlockReference&>(e), parent);
      if (const auto* g = dynamic_cast<const kit::GenericEntity*>(&e); g && isDimensionClass(g->name)) {
        // Kept by the kit with its groups; group 2 names its block.
        std::string block;
        // Takes the first group 2 and stops. If there is none, the block name stays empty and is
        // passed on like that.
        for (const auto& grp : g->groups)
          if (grp.code == 2) {
            block = grp.value;
            break;
          }
        return dimensionGraphics(e, g->name, block, parent);
      }
      if (make) {
        const auto* g = dynamic_cast<const kit::GenericEntity*>(&e);
        ignoredClass(g ? g->name : std::string(kit::dxfName(e.kind())));
      }
      return 0;
  }
}

std::int64_t Walk::ConvertEntities(const kit::BlockRecord& block, int parent) {
  return convertBlock(block, parent, nullptr);
}

// Converts the entities of a block in stored order and returns their rows. With releaseFrom, an
// entity is freed as soon as it has been converted, which keeps the drawing and the table from
// both being held in full.
std::int64_t Walk::convertBlock(const kit::BlockRecord& block, int parent, kit::BlockRecord* releaseFrom) {
  std::int64_t rows = 0;
  for (std::size_t i = 0; i < block.entities.size(); ++i) {
    // Slots may be empty, so each is tested. The loop goes by index because the release needs the
    // position.
    const auto& e = block.entities[i];
    if (!e || e->erased) continue;
    rows += entity(*e, parent);
    if (releaseFrom) releasing_->releaseEntity(*releaseFrom, i);
    // The limit stops the walk early: ten levels of blocks with ten references each would expand
    // to 10^10 placements.
    if (failed_ || rows > limit_) {
      failed_ = true;
      return rows;
    }
  }
  // Entities of the file the kit read without keeping them (a DWG holds
  // kinds its reader does not decode): counted as the kinds they are.
  if (const auto it = skipped_.find(block.handle); it != skipped_.end() && !countOnly) {
    static const std::unordered_map<std::string, int> kIgnoredKinds = {
        {"SHAPE", 6052}, {"TRACE", 6053},  {"3DFACE", 6000}, {"3DSOLID", 6058}, {"RAY", 6059},
        {"XLINE", 6060}, {"MLINE", 6061},  {"BODY", 6062},   {"REGION", 6063},  {"TOLERANCE", 6064},
        {"HATCH", 6054}, {"DIMENSION", 6057}};
    for (const std::string* name : it->second) {
      if (const auto k = kIgnoredKinds.find(*name); k != kIgnoredKinds.end()) ignoredKind(k->second, *name);
      else ignoredClass(*name);
    }
  }
  return rows;
}

void Walk::paperSpace(const kit::BlockRecord& block) {
  // While the flag is set, row() links top-level rows to the drawing. It must be cleared again, or
  // model-space rows would be linked there too.
  paperSpaceFlag = true;
  ConvertEntities(block, 0);
  paperSpaceFlag = false;
}

bool isDimensionType(int type) {
  return type == 202 || type == 206 || type == 216 || type == 218 || type == 220 || type == 222;
}

// When no rows exist yet, the entities become top-level rows. When paper space has already made
// some, they go under a parent row, with unlinkedParent_ keeping them from being linked to it one
// by one.
void Walk::modelSpace(const kit::BlockRecord& block) {
  int parent = 0;
  if (const int last = IGES_ELEM_ANZ; last >= 1) {
    // After a dimension its rows go directly under the dimension's row.
    parent = isDimensionType(IGES_ELEM_LIST[last].iges_type) ? last : convertBlockDefinition(block, 0);
    // No row was free for the definition; bareRow has already reported this.
    if (parent == 0) return;
    unlinkedParent_ = parent;
  }
  kit::BlockRecord* releaseFrom = nullptr;
  // Entities are freed only if no reference placed this block during counting and the lookup by
  // name leads to this very block. Otherwise a later expansion could find its entities gone.
  if (releasing_ && !placedByCount_.count(&block))
    if (kit::BlockRecord* same = releasing_->blocks().find(block.name); same == &block) releaseFrom = same;
  convertBlock(block, parent, releaseFrom);
  // Reset so that children of other parents are linked again.
  unlinkedParent_ = 0;
}

bool sameName(const std::string& a, std::string_view b) {
  // Different lengths cannot match, which also keeps the index within both strings. Case is
  // ignored, as layout names can differ in it.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The layout blocks of the name, in block-table order.
std::vector<const kit::BlockRecord*> layouts(const kit::Database& db, std::string_view name) {
  std::vector<const kit::BlockRecord*> out;
  for (const auto& b : db.blocks())
    if (b && !b->erased && sameName(b->name, name)) out.push_back(b.get());
  return out;
}

// One layer row per layer met, in the order met; the QXL writer's layer
// list names each with its row.
int layerRows() {
  // Runs after the conversion, because the mapper's layer list is filled while entities are read.
  // It returns -1 when the table has no room for a layer row.
  glob_layer_list.reset();
  for (LAYER_LIST* k = &dwgGraphAttr().layerList(); k && k->name; k = k->next.get()) {
    const int r = ldv125_get_next_free_index();
    if (r <= 0) {
      mfa100_meld_fehl("DwgIn", 370, 2);
      return -1;
    }
    auto rec = std::make_unique<LayerRow>();
    rec->name = *k->name;
    rec->attr.farb_numm = k->colour;
    rec->attr.LayerName = *k->name;
    rec->attr.layer_aux = r;
    // Any state other than 0, whether off or one of the frozen ones, marks the layer as blanked.
    rec->attr.status.blank = k->state != 0 ? 1 : 0;
    IGES_LIST& z = IGES_ELEM_LIST[r];
    z.iges_type = 8888;
    z.form = 0;
    z.elem = std::move(rec);
    k->row = r;
    glob_layer_list.add_full(k->name->c_str(), r, k->colour, k->state, 0);
  }
  return 0;
}

}  // namespace walk_detail

using namespace walk_detail;

double viewportScale() { return g_viewportScale; }

bool scaleTextSize(double height, double width, bool inDimension, double* outHeight, double* outWidth) {
  double h = height * IGES_SCAL_FAKT, w = width * IGES_SCAL_FAKT;
  const bool scaled = inDimension && h > 10.0;
  // The height decides for both values, and it is tested after the unit scale. In a dimension,
  // with factor 1 and a viewport scale of 0.5, a text of 15 by 40 becomes 7.5 by 20, while one of
  // height 8 stays as it is.
  if (scaled) {
    h *= g_viewportScale;
    w *= g_viewportScale;
  }
  *outHeight = h;
  *outWidth = w;
  return scaled;
}

bool isDimensionClass(std::string_view name) { return name == "ARC_DIMENSION" || name == "LARGE_RADIAL_DIMENSION"; }

int textJustification(int h, int v) {
  static constexpr int grid[4][4] = {{7, 8, 9, 5}, {7, 8, 9, 8}, {4, 5, 6, 5}, {1, 2, 3, 2}};
  // Picks the column by horizontal mode and the row by vertical mode; values out of range count as
  // 0. Horizontal 2 with vertical 3 gives 3, and horizontal 4 with vertical 0 gives 5.
  const int col = h == 1 ? 1 : h == 2 ? 2 : (h == 3 || h == 4) ? 3 : 0;
  const int row = v >= 0 && v <= 3 ? v : 0;
  return grid[row][col];
}

// Gives the direction in the range from 0 up to 2 pi, so (-1,-1) is 5/4 pi and (1,-1) is 7/4 pi.
// makeBulgeSegmentRow relies on this range when it adds a full turn to the smaller angle.
double vectorAngle(double dx, double dy) {
  constexpr double pi = 3.141592653589793;
  if (dx == 0) return dy > 0 ? pi / 2 : 4.71238898038469;
  if (dy == 0) return dx > 0 ? 0.0 : pi;
  if (dx < 0) return dy > 0 ? pi - std::atan(dy / -dx) : pi + std::atan(dy / dx);
  return dy > 0 ? std::atan(dy / dx) : 2 * pi - std::atan(-dy / dx);
}

double pointAngle(const PUNKT& p1, const PUNKT& p2) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  // Unlike vectorAngle, this gives values between -pi and pi, and 0 for two equal points.
  return dx != 0 ? std::atan2(dy, dx) : dy > 0 ? kit::kPi / 2 : dy < 0 ? -kit::kPi / 2 : 0.0;
}

// Finds the centres of the circles of radius r through both points and returns how many there are.
// For (0,0), (6,0) and radius 5, half the chord over the radius is 0.6, which gives the centres
// (3,4) and (3,-4). c2 is set only when the result is 2.
int bulgeArcCentre(const PUNKT& p1, const PUNKT& p2, PUNKT* c1, PUNKT* c2, double r, double chord) {
  constexpr double e = 0.00001;
  if (chord < e || r < e || chord > 2 * r + e) return 0;
  const double l = chord / (2 * r);
  const double m = std::fabs(l);
  const double dir = pointAngle(p1, p2);
  // The chord is practically the diameter, so both centres fall together in its middle and one is
  // returned.
  if (std::fabs(m - 1) < e) {
    const double w = std::acos(l / m);
    *c1 = PUNKT(p1.x + r * std::cos(dir + w), p1.y + r * std::sin(dir + w), 0.0);
    return 1;
  }
  // For a small radius the tolerance in the first test can let a ratio above 1 through, and the
  // arc cosine has no value there.
  if (l > 1) return 0;
  const double w = std::acos(l);
  *c1 = PUNKT(p1.x + r * std::cos(dir + w), p1.y + r * std::sin(dir + w), 0.0);
  *c2 = PUNKT(p1.x + r * std::cos(dir - w), p1.y + r * std::sin(dir - w), 0.0);
  return 2;
}

namespace walk_detail {

// The counting pass; placed (when given) takes the blocks it expanded.
std::int64_t countItems(const kit::Database& db, std::unordered_set<const kit::BlockRecord*>* placed) {
  // The entities of the drawing as stored, every block once.
  std::int64_t stored = 0;
  for (const auto& b : db.blocks())
    if (b && !b->erased) stored += static_cast<std::int64_t>(b->entities.size());
  // The limit depends on how many entities the drawing stores, so a small file whose nested blocks
  // multiply without measure is refused, and kMaxRows caps large ones.
  const std::int64_t limit = std::min(kMaxRows, expansion_limit(stored));
  Walk w(db, true);
  w.limit(limit);
  std::int64_t total = 0;
  for (std::string_view name : {kit::kPaperSpace, kit::kModelSpace})
    for (const kit::BlockRecord* b : layouts(db, name)) total += w.ConvertEntities(*b, 0);
  if (placed) *placed = w.placed();
  // Each layout is checked during its own walk, and the sum is checked here. -1 means too large,
  // which callers must tell apart from 0 for an empty drawing.
  return w.failed() || total > limit ? -1 : total;
}

// The converting pass; with releasing (the drawing db is) model space is
// released as it is converted unless the counting pass placed it.
int generateItems(const kit::Database& db, kit::Database* releasing,
                  std::unordered_set<const kit::BlockRecord*> placed) {
  Walk w(db, false);
  if (releasing) w.releaseConverted(*releasing, std::move(placed));
  // Paper space goes first: its main viewport creates the drawing, and modelSpace chooses its
  // parent by whether rows exist already.
  for (const kit::BlockRecord* b : layouts(db, kit::kPaperSpace)) w.paperSpace(*b);
  for (const kit::BlockRecord* b : layouts(db, kit::kModelSpace))
    if (!w.failed()) w.modelSpace(*b);
  w.reportLeftOut();
  return w.failed() ? -1 : IGES_ELEM_ANZ;
}

// Counts, allocates, converts and adds the layer rows, in that order. Any step that fails leaves
// the result at -1, and 0 is set only at the very end.
int convertDrawing(const kit::Database& db, kit::Database* releasing, const std::string& name) {
  LISTE_DRAW.clear();
  DRAW_ANZ = DRAW_GROESSE = 0;
  int result = -1;
  std::unordered_set<const kit::BlockRecord*> placed;
  const std::int64_t count = countItems(db, &placed);
  std::printf("CountItems: %lld\n", static_cast<long long>(count));
  if (count < 0) {
    dwgMsg("DwgIn::ReadFile_3", "Drawing too large to convert: ") << name;
    dwgMsgFlush(kMsgError, kNumNotRead);
  } else if (count == 0) {
    dwgMsg("DwgIn::ReadFile_2", "No AC elements to convert in file ") << name;
    dwgMsgFlush(kMsgError, kNumNotRead);
  } else if (newTable(count) != 0) {
    mfa100_meld_fehl("DwgIn", 370, 2);
  } else {
    IGES_GLOB_STRC.model_scale = 1.0;
    // Emptied before the conversion, as attributes without an owning reference are collected in
    // this list.
    IGES_GLOB_STRC.attr_list.reset();
    const int used = generateItems(db, releasing, std::move(placed));
    std::printf("GenerateItems: %d\n", used - 1);
    if (used >= 0 && layerRows() == 0) {
      ldv201_set_stat_all('w');
      result = 0;
    }
  }
  if (result != 0) {
    // The list points at table rows, so after a failed conversion it must not keep entries for a
    // drawing that was not finished.
    LISTE_DRAW.clear();
    DRAW_ANZ = DRAW_GROESSE = 0;
  }
  return result;
}

}  // namespace walk_detail

std::int64_t CountItems(const kit::Database& db) { return countItems(db, nullptr); }

// Needs a table already set up by newTable. The drawing is passed as const and none of its
// entities are released.
int GenerateItems(const kit::Database& db) { return generateItems(db, nullptr, {}); }

int newTable(std::int64_t count) {
  // The count leaves out the layer rows and the definition row for model space, so 1000 rows are
  // added on top. A result other than 0 means the table could not be set up.
  if (const int r = ldv130_allc_lokl_datn_strc(static_cast<int>(count + 1000)); r != 0) return r;
  // The new table's rows start at 1, whatever the old one held.
  ldv060_vorb_ldst_vars();
  return 0;
}

kit::ReadScope conversionScope() {
  // ReadFile hands this scope to the kit. A converter that comes to need hatch pattern lines has
  // to turn them on here.
  kit::ReadScope scope;
  scope.hatchPatternLines = false;
  scope.entityGroups = false;
  return scope;
}

int ConvertDrawing(const kit::Database& db, const std::string& name) { return convertDrawing(db, nullptr, name); }

// Takes the drawing over, which allows entities to be freed during the conversion. The overload
// with a const reference leaves the caller's drawing whole.
int ConvertDrawing(std::unique_ptr<kit::Database> db, const std::string& name) {
  if (!db) return -1;
  return convertDrawing(*db, db.get(), name);
}

int ReadFile(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  int result = -1;
  std::unique_ptr<kit::Database> db;
  // Cleared here as well as in convertDrawing, because a file that cannot be read never gets that
  // far.
  LISTE_DRAW.clear();
  DRAW_ANZ = DRAW_GROESSE = 0;
  kit::startUp();
  const kit::Status st = kit::readFile(name, db, conversionScope());
  if (!st || !db) {
    // The kit's reason names the file itself.
    std::string reason = st.message;
    // Drops the leading file name, as the message already gives it: "a.dwg: not found" becomes
    // "not found".
    if (reason.rfind(name + ": ", 0) == 0) reason.erase(0, name.size() + 2);
    dwgMsg("DwgIn::ReadFile_1", "Cannot load AC file ") << name << ": " << reason;
    dwgMsgFlush(kMsgError, kNumNotRead);
    DwgBase::readFailed();
  } else {
    // Ownership moves into the call, so the drawing is destroyed before the kit is shut down
    // below.
    result = ConvertDrawing(std::move(db), name);
  }
  kit::shutDown();
  return result;
}

// Registers the reader in the hook table; callers reach ReadFile through that pointer, so this has
// to run before the first read.
void dwg002_verbinde_schritte() { STT_HOOKS.dwg_read_file = ReadFile; }

}  // namespace DwgIn
