// The dimension and leader builders of the drawing writer: the dimension
// text composed for the release, the five dimension kinds over the block
// that draws them, leaders and their solid arrowheads.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_msg.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_mass.h"
#include "kit/database.h"

namespace DwgOut {
namespace {

constexpr std::size_t kMaxDimensionText = 255;

// An absent text and an empty one count alike, so the branches below need no separate null test.
bool has(const IGES_MASS_TEXT::Text& t) { return t.has_value() && !t->empty(); }

bool is(const IGES_MASS_TEXT::Text& t, const char* word) { return t.has_value() && *t == word; }

// The height as "%f;" (a height that is no number counts as 0).
std::string height(double h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f;", std::isfinite(h) ? h : 0.0);
  return buf;
}

kit::Vec3 vec(const PUNKT& p) { return {p.x, p.y, p.z}; }

// Compares x and y within the system tolerance and ignores z.
bool sameXY(const PUNKT& a, const PUNKT& b) {
  return std::fabs(a.x - b.x) < ALLG_SYST_EPSL && std::fabs(a.y - b.y) < ALLG_SYST_EPSL;
}

// The point on the dimension arc halfway between the directions to two
// points, seen from the vertex.
kit::Vec3 arcPoint(const IGES_WIMA& w) {
  // Directions of 20 and 80 degrees give the point at 50 degrees, at the distance rads from the
  // vertex and at the vertex's z.
  const double a1 = dimensionAngle(w.vert, w.mp);
  const double a2 = dimensionAngle(w.vert, w.pnkt5);
  const double m = a1 + (a2 - a1) / 2.0;
  return {w.vert.x + w.rads * std::cos(m), w.vert.y + w.rads * std::sin(m), w.vert.z};
}

}  // namespace

// Works on a copy, so the value text keeps its comma: "12,5" is stored as 12.5 in mess_wert.
// strtod stops at the first character that does not fit, so "12,5 mm" gives 12.5 as well, and a
// text without a leading number gives 0 but still returns 1.
int parseNumber(IGES_MASS_TEXT& t) {
  if (!has(t.value_text)) return 0;
  t.work = *t.value_text;
  for (char& c : t.work)
    if (c == ',') c = '.';
  const double v = std::strtod(t.work.c_str(), nullptr);
  t.mess_wert = std::isfinite(v) ? v : 0.0;
  return 1;
}

// Builds the text from left to right: prefix, symbol, opening bracket, value with its tolerance,
// suffix, closing bracket. Where the value text already begins with the sign or bracket, the
// record's word is emptied instead, so that the mark does not appear twice.
std::string makeDimensionText(IGES_MASS_TEXT& t) {
  std::string out;
  if (has(t.pre_text)) out += *t.pre_text;
  const bool value = has(t.value_text);
  // Taken as unsigned because codes such as 0xD8 would compare as negative numbers where char is
  // signed.
  const unsigned char first = value ? static_cast<unsigned char>((*t.value_text)[0]) : 0;
  const auto startsWith = [&](const char* s) { return value && t.value_text->rfind(s, 0) == 0; };
  // Value "20" becomes "%%c20"; value "%%c20" stays as it is and the symbol is emptied.
  if (is(t.symbol, "diam")) {
    if (value && (first == 29 || first == 0xD8 || first == 0xF8 || startsWith("%%c")))
      t.symbol = std::string();
    else
      out += "%%c";
  } else if (is(t.symbol, "square")) {
    if (value && (first == 24 || first == 0xA4 || first == 0xE0))
      t.symbol = std::string();
    else
      out += static_cast<char>(0xB2);
  } else if (is(t.symbol, "almost")) {
    if (value && (first == 25 || first == '~'))
      t.symbol = std::string();
    else
      out += "~";
  }
  // Emptying the measure kind also suppresses the closing bracket at the end: for "meas_aux", "20"
  // becomes "(20)", and "(20)" is left alone.
  if (is(t.meas_kind, "meas_raw")) {
    if (value && first == '[')
      t.meas_kind = std::string();
    else
      out += "[";
  } else if (is(t.meas_kind, "meas_aux")) {
    if (value && first == '(')
      t.meas_kind = std::string();
    else
      out += "(";
  }
  // parseNumber is called for its side effect too, since it fills mess_wert. Without a value text,
  // "<>" stands in, which CAD programs replace by the measured value.
  const std::string v = parseNumber(t) ? *t.value_text : std::string("<>");
  // From code 19 on, the text may carry inline formatting codes for alignment, height and
  // stacking; older releases get plain characters.
  const bool r13 = DwgBase::outputVersion() >= 19;
  if (t.text_anzl == 0) {
    out += v;
  } else if (has(t.sym_text)) {
    if (r13)
      out += "\\A1;" + v + "\\H" + height(t.sym_height) + "%%p" + *t.sym_text;
    else
      out += v + "%%p" + *t.sym_text;
  } else if (has(t.upper_text) || has(t.lower_text)) {
    // With value 20, deviations +0.1 and -0.2 and height 2.5 the result is
    // "\A1;20\H2.500000;\S+0.1^-0.2" from R13 on and "20 +0.1/-0.2" before. A symmetric tolerance,
    // tested earlier, takes precedence over these, and these over a fit text.
    const std::string up = has(t.upper_text) ? *t.upper_text : "";
    const std::string low = has(t.lower_text) ? *t.lower_text : "";
    if (r13)
      out += "\\A1;" + v + "\\H" + height(t.dev_height) + "\\S" + up + "^" + low;
    else
      out += v + " " + up + "/" + low;
  } else if (has(t.fit_text)) {
    if (r13)
      out += v + "\\H" + height(t.fit_height) + *t.fit_text;
    else
      out += v + *t.fit_text;
  }
  if (has(t.post_text)) out += *t.post_text;
  if (is(t.meas_kind, "meas_raw")) out += "]";
  if (is(t.meas_kind, "meas_aux")) out += ")";
  // The limit applies to the finished text, prefix and brackets included.
  if (out.size() > kMaxDimensionText) {
    out.resize(kMaxDimensionText);
    dwgMsg("DwgOut::makeDimensionText_1", "Dimension text cut to 255 characters: ") << out;
    dwgMsgFlush(kMsgWarning, kNumCut);
  }
  return out;
}

double dimensionAngle(const PUNKT& origin, const PUNKT& p) {
  const double dx = p.x - origin.x, dy = p.y - origin.y;
  // Coincident points give 0. Results lie between -pi and pi and are not shifted to positive
  // angles.
  if (dx == 0.0) return dy > 0.0 ? DwgBase::kHalfPi : dy < 0.0 ? -DwgBase::kHalfPi : 0.0;
  return std::atan2(dy, dx);
}

int createDimension(IGES_MASS& dim, IGES_SBFG& block) {
  const short mode = dimensionMode();
  if (mode == 1) {
    createInsert(block);
    return -88;
  }
  if (mode != 0) return -99;
  kit::Database* db = database();
  if (!db) return -1;
  // The kind sits in the low three bits; a code of 34 is handled as kind 2, and the higher bits
  // play no part here.
  const int code = dim.code & 7;
  std::unique_ptr<kit::Dimension> e;
  switch (code) {
    case 1:
      if (const IGES_ABMA* a = dim.abma()) {
        e = std::make_unique<kit::Dimension>(0);
        e->p13 = vec(a->p1);
        e->p14 = vec(a->p2);
        e->defPoint = vec(a->mp);
        double r = a->angle * kit::kPi / 180.0;
        // Angles strictly between 90 and 270 degrees are turned back by half a turn, which keeps
        // the direction of the line: 120 becomes -60 and 200 becomes 20, while 90 and 270 stay.
        if (r > DwgBase::kHalfPi && r < 3.0 * DwgBase::kHalfPi) r -= kit::kPi;
        e->rotation = r;
      }
      break;
    case 2:
      if (const IGES_DUMA* d = dim.duma()) {
        e = std::make_unique<kit::Dimension>(3);
        e->p15 = vec(d->p1);
        e->defPoint = vec(d->p2);
      }
      break;
    case 3:
      if (const IGES_RAMA* r = dim.rama()) {
        e = std::make_unique<kit::Dimension>(4);
        e->p15 = vec(r->pick);
        e->defPoint = vec(r->mitt);
      }
      break;
    case 4:
      if (const IGES_WIMA* w = dim.wima()) {
        e = std::make_unique<kit::Dimension>(5);
        e->p13 = vec(w->ba);
        e->p14 = vec(w->be);
        e->p15 = vec(w->vert);
        // Here the point on the arc is the definition point; in case 6 it goes to p16, because the
        // definition point is taken by the end of the second leg.
        e->defPoint = arcPoint(*w);
      }
      break;
    case 5:
      // Arc lengths have no dimension entity here.
      return -1;
    case 6:
      if (const IGES_WIMA* w = dim.wima()) {
        // Two distinct legs need three different points, so the record is refused before an entity
        // is made, and without a message.
        if (sameXY(w->vert, w->ba) || sameXY(w->vert, w->be) || sameXY(w->ba, w->be)) return -1;
        e = std::make_unique<kit::Dimension>(2);
        // The vertex is entered twice because both legs start there: p13 to p14 and p15 to
        // defPoint.
        e->p13 = vec(w->vert);
        e->p14 = vec(w->ba);
        e->p15 = vec(w->vert);
        e->defPoint = vec(w->be);
        e->p16 = arcPoint(*w);
      }
      break;
    default: break;
  }
  if (!e) {
    // A measure code of no kind, or a kind without its points.
    dwgMsg("DwgOut::createDimension_1", "Dimension of an unknown kind not written: ") << dim.code;
    dwgMsgFlush(kMsgWarning, kNumNotWritten);
    return -1;
  }
  // Taken before the move into the database; it stays valid afterwards because the entity itself
  // does not move.
  kit::Dimension& d = *e;
  // Must come before SetDimStyle, which receives the whole record: composing the text fills
  // mess_wert and may empty the symbol and measure-kind words.
  d.text = makeDimensionText(dim.texts);
  d.textPoint = {dim.texts.text_posi.x, dim.texts.text_posi.y, 0.0};
  d.typeFlags |= 128;  // the text stays where it was placed
  if (const auto* rec = db->openAs<kit::BlockRecord>(kit::ObjectId{block.kit_id})) d.block = rec->name;
  if (db->appendEntity(currentBlock(), std::move(e)).isNull()) return -1;
  // Attributes and style are applied only once the database has accepted the entity.
  dwgGraphAttr().SetAttributes(&dim.attr, *db, d, 1, 2);
  dwgGraphAttr().SetDimStyle(d, *db, &dim);
  return 0;
}

int createLeader(IGES_MSPF& leader) {
  const short mode = leaderMode();
  if (mode == 1) {
    // A leader too short for its solid arrowhead leaves nothing: a failure,
    // not a substitute.
    return createLeaderLines(leader) == 0 ? -88 : -1;
  }
  if (mode != 0) return -99;
  kit::Database* db = database();
  // A leader needs its arrowhead and at least one more vertex.
  if (!db || leader.pnkt.empty()) return -1;
  auto e = std::make_unique<kit::Leader>();
  kit::Leader& l = *e;
  if (db->appendEntity(currentBlock(), std::move(e)).isNull()) return -1;
  applyAttributes(&leader.attr, *db, l);
  // The arrow point goes first and the tail points follow in their order, so a leader with one
  // tail point has two vertices.
  l.vertices.push_back(vec(leader.pfeil));
  for (const PUNKT& p : leader.pnkt) l.vertices.push_back(vec(p));
  return 0;
}

int createLeaderLines(IGES_MSPF& leader) {
  // Checked before the append, so a leader that is too short leaves nothing in the drawing, and
  // the indices 0 to 2 below are valid.
  if (leader.pnkt.size() < 3) return -1;
  kit::Database* db = database();
  if (!db) return -1;
  auto e = std::make_unique<kit::Solid>();
  kit::Solid& s = *e;
  if (db->appendEntity(currentBlock(), std::move(e)).isNull()) return -1;
  applyAttributes(&leader.attr, *db, s);
  for (int i = 0; i < 3; ++i) s.corners[i] = vec(leader.pnkt[i]);
  // With exactly three tail points the last corner repeats the third and the solid becomes a
  // triangle; from four on, the fourth point is used.
  s.corners[3] = vec(leader.pnkt[leader.pnkt.size() == 3 ? 2 : 3]);
  return 0;
}

}  // namespace DwgOut
