/*
 * Keeps a drawing's header variables as typed values under their "$NAME", beside a constant table
 * of the variables known in advance. Setters create an entry or change its kind; getters go
 * through find and use the caller's fallback only when the name is absent. fillDefaults closes the
 * gaps: it walks the table and turns each row's default text into a value of the row's kind. Names
 * outside the table can be stored and read just the same.
 */
#include "kit/header.h"

#include <charconv>
#include <cstdlib>

#include "driver/text_number.h"

namespace kit {
namespace {

using K = HeaderKind;
using R = Release;

// Each default must parse under the kind of its row, since defaultValue picks the parser by kind
// alone: a point is numbers parted by blanks, an Int plain digits. A row added here is also filled
// in by fillDefaults.
const std::vector<HeaderVarInfo> kHeaderVars = {
    {"$ACADVER", K::Text, 1, "AC1015", "AC1015", R::R2_5},
    {"$DWGCODEPAGE", K::Text, 3, "ANSI_1252", "ANSI_1252", R::R12},
    {"$INSBASE", K::Point3, 10, "0 0 0", "0 0 0", R::R2_5},
    {"$EXTMIN", K::Point3, 10, "0 0 0", "0 0 0", R::R2_5},
    {"$EXTMAX", K::Point3, 10, "420 297 0", "12 9 0", R::R2_5},
    {"$LIMMIN", K::Point2, 10, "0 0", "0 0", R::R2_5},
    {"$LIMMAX", K::Point2, 10, "420 297", "12 9", R::R2_5},
    {"$ORTHOMODE", K::Int, 70, "0", "0", R::R2_5},
    {"$LTSCALE", K::Real, 40, "1", "1", R::R2_5},
    {"$TEXTSIZE", K::Real, 40, "2.5", "0.2", R::R2_5},
    {"$TEXTSTYLE", K::Text, 7, "Standard", "Standard", R::R2_5},
    {"$CLAYER", K::Text, 8, "0", "0", R::R2_5},
    {"$CELTYPE", K::Text, 6, "ByLayer", "ByLayer", R::R9},
    {"$CECOLOR", K::Int, 62, "256", "256", R::R9},
    {"$DIMSCALE", K::Real, 40, "1", "1", R::R2_5},
    {"$DIMASZ", K::Real, 40, "2.5", "0.18", R::R2_5},
    {"$DIMEXO", K::Real, 40, "0.625", "0.0625", R::R2_5},
    {"$DIMDLI", K::Real, 40, "3.75", "0.38", R::R2_5},
    {"$DIMEXE", K::Real, 40, "1.25", "0.18", R::R2_5},
    {"$DIMTXT", K::Real, 40, "2.5", "0.18", R::R2_5},
    {"$DIMCEN", K::Real, 40, "2.5", "0.09", R::R2_5},
    {"$DIMTVP", K::Real, 40, "0", "0", R::R2_5},
    {"$DIMTIH", K::Int, 70, "0", "1", R::R2_5},
    {"$DIMTOH", K::Int, 70, "0", "1", R::R2_5},
    {"$DIMTAD", K::Int, 70, "1", "0", R::R2_5},
    {"$DIMGAP", K::Real, 40, "0.625", "0.09", R::R12},
    {"$DIMCLRD", K::Int, 70, "0", "0", R::R12},
    {"$DIMCLRE", K::Int, 70, "0", "0", R::R12},
    {"$DIMCLRT", K::Int, 70, "0", "0", R::R12},
    {"$DIMLFAC", K::Real, 40, "1", "1", R::R2_5},
    {"$DIMSTYLE", K::Text, 2, "Standard", "Standard", R::R12},
    {"$DIMDEC", K::Int, 70, "2", "4", R::R13},
    {"$DIMTXSTY", K::Text, 7, "Standard", "Standard", R::R13},
    {"$LUNITS", K::Int, 70, "2", "2", R::R2_5},
    {"$LUPREC", K::Int, 70, "4", "4", R::R2_5},
    {"$AUNITS", K::Int, 70, "0", "0", R::R2_5},
    {"$AUPREC", K::Int, 70, "0", "0", R::R2_5},
    {"$TILEMODE", K::Int, 70, "1", "1", R::R12},
    {"$MEASUREMENT", K::Int, 70, "1", "0", R::R14},
    {"$INSUNITS", K::Int, 70, "4", "1", R::R2000},
    {"$PSLTSCALE", K::Int, 70, "1", "1", R::R12},
    {"$HANDSEED", K::Handle, 5, "20000", "20000", R::R13},
};

// Coordinates that the text lacks stay 0, so "12 9" gives (12, 9, 0) and one parser serves both
// point kinds.
Vec3 parsePoint(std::string_view text) {
  Vec3 p;
  double* out[3] = {&p.x, &p.y, &p.z};
  const char* s = text.data();
  const char* e = s + text.size();
  for (int i = 0; i < 3 && s < e; ++i) {
    while (s < e && *s == ' ') ++s;
    // from_chars skips no blanks itself, hence the loop before it. On text that is no number it
    // leaves the coordinate at 0 and the pointer where it was; the count of three still ends the
    // loop.
    auto r = std::from_chars(s, e, *out[i]);
    s = r.ptr;
  }
  return p;
}

HeaderValue defaultValue(const HeaderVarInfo& info, bool metric) {
  HeaderValue v;
  v.kind = info.kind;
  std::string_view text = metric ? info.metricDefault : info.imperialDefault;
  switch (info.kind) {
    case K::Text:
    case K::Handle: v.text = std::string(text); break;
    case K::Real: v.real = std::strtod(std::string(text).c_str(), nullptr); break;
    case K::Int: v.integer = std::atoi(std::string(text).c_str()); break;
    case K::Point2:
    case K::Point3: v.point = parsePoint(text); break;
  }
  return v;
}

}  // namespace

const std::vector<HeaderVarInfo>& headerVarTable() { return kHeaderVars; }

// The match is exact, dollar and case included. The pointer leads into the constant table, so
// callers may keep it.
const HeaderVarInfo* findHeaderVar(std::string_view name) {
  for (const auto& v : kHeaderVars)
    if (v.name == name) return &v;
  return nullptr;
}

// The pointer stays good while other variables are added, as a rehash does not move map elements;
// clear() ends it.
const HeaderValue* HeaderVars::find(std::string_view name) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? nullptr : &it->second;
}

double HeaderVars::getReal(std::string_view name, double fallback) const {
  const HeaderValue* v = find(name);
  if (!v) return fallback;
  return v->kind == K::Int ? v->integer : v->real;
}

int HeaderVars::getInt(std::string_view name, int fallback) const {
  const HeaderValue* v = find(name);
  if (!v) return fallback;
  // A plain cast of a double beyond the range of int would be undefined, so the conversion goes
  // through real_to_int with the caller's fallback.
  return v->kind == K::Real ? real_to_int<int>(v->real, fallback).value : v->integer;
}

std::string HeaderVars::getText(std::string_view name, std::string_view fallback) const {
  const HeaderValue* v = find(name);
  return v ? v->text : std::string(fallback);
}

Vec3 HeaderVars::getPoint(std::string_view name, Vec3 fallback) const {
  const HeaderValue* v = find(name);
  return v ? v->point : fallback;
}

// Only the kind and the matching member change; a text or integer set earlier stays in the entry,
// so readers must go by kind.
void HeaderVars::setReal(std::string_view name, double v) {
  auto& h = values_[std::string(name)];
  h.kind = K::Real;
  h.real = v;
}

void HeaderVars::setInt(std::string_view name, int v) {
  auto& h = values_[std::string(name)];
  h.kind = K::Int;
  h.integer = v;
}

void HeaderVars::setText(std::string_view name, std::string_view v) {
  auto& h = values_[std::string(name)];
  // A handle variable such as $HANDSEED, once filled from the table, keeps its kind when its text
  // is replaced. A new entry starts as Text.
  if (h.kind != K::Handle) h.kind = K::Text;
  h.text = std::string(v);
}

void HeaderVars::setPoint(std::string_view name, Vec3 v, bool is3d) {
  auto& h = values_[std::string(name)];
  // The flag decides the kind only; z is stored for a 2D point too.
  h.kind = is3d ? K::Point3 : K::Point2;
  h.point = v;
}

// Values already present win, so this belongs after reading or setting. A second call with the
// other unit system changes nothing.
void HeaderVars::fillDefaults(bool metric) {
  for (const auto& info : kHeaderVars)
    if (!values_.count(std::string(info.name))) values_.emplace(std::string(info.name), defaultValue(info, metric));
}

}  // namespace kit
