// Header variables of a drawing: a typed value per "$NAME", with the
// variables the writers know described once in a table (group code,
// defaults, first and last release that has them).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/geom.h"
#include "kit/release.h"

namespace kit {

enum class HeaderKind { Text, Real, Int, Point2, Point3, Handle };

struct HeaderVarInfo {
  std::string_view name;  // with the dollar
  HeaderKind kind;
  int code;
  std::string_view metricDefault;  // as DXF text: "1", "0.0", "0.0 0.0 0.0"
  std::string_view imperialDefault;
  Release since;
};
// The variables written, in writing order.
const std::vector<HeaderVarInfo>& headerVarTable();
const HeaderVarInfo* findHeaderVar(std::string_view name);

struct HeaderValue {
  HeaderKind kind = HeaderKind::Text;
  std::string text;
  double real = 0.0;
  int integer = 0;
  Vec3 point;
};

class HeaderVars {
 public:
  bool has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  const HeaderValue* find(std::string_view name) const;
  double getReal(std::string_view name, double fallback = 0.0) const;
  int getInt(std::string_view name, int fallback = 0) const;
  std::string getText(std::string_view name, std::string_view fallback = {}) const;
  Vec3 getPoint(std::string_view name, Vec3 fallback = {}) const;
  void setReal(std::string_view name, double v);
  void setInt(std::string_view name, int v);
  void setText(std::string_view name, std::string_view v);
  void setPoint(std::string_view name, Vec3 v, bool is3d = true);
  // Fills every known variable that is missing with its default.
  void fillDefaults(bool metric);
  void clear() { values_.clear(); }

 private:
  std::unordered_map<std::string, HeaderValue> values_;
};

}  // namespace kit
