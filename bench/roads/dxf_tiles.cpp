/*
 * Enlarges a DXF drawing by repeating its entities on a square grid. The sample is held as a flat
 * list of code and value pairs; one pass finds the ENTITIES section and the highest handle, a
 * second measures the entities' extent and byte size, from which grid pitch and number of copies
 * follow. The pairs before the section are then written once, the entities once per copy with
 * shifted coordinates and handles, and the remaining pairs once. Failure is reported by an empty
 * path in the result and a reason in why.
 */
#include "dxf_tiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace benchroads {
namespace {

struct Pair {
  int code;
  std::string value;
};

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// Returns false only if the file cannot be opened. Codes are trimmed and turned into numbers,
// values keep their blanks so that they can be written back unchanged, and a last code line
// without a value line is dropped.
bool read_pairs(const std::string& path, std::vector<Pair>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::string code, value;
  while (std::getline(f, code) && std::getline(f, value)) {
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    out.push_back(Pair{std::atoi(trim(code).c_str()), value});
  }
  return true;
}

unsigned long long hex(const std::string& s) { return std::strtoull(trim(s).c_str(), nullptr, 16); }

std::string as_hex(unsigned long long h) {
  char b[24];
  std::snprintf(b, sizeof b, "%llX", h);
  return b;
}

// std::to_chars without a precision gives the shortest text that reads back as the same double, so
// shifted coordinates lose nothing and stay small in the file.
std::string shortest(double v) {
  char b[32];
  const auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

struct Vec {
  double x, y, z;
};
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A vector of length zero becomes the z axis, which avoids a division by zero.
Vec unit(Vec a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? Vec{a.x / l, a.y / l, a.z / l} : Vec{0, 0, 1};
}

// The offset (dx, dy) in the object coordinate system of extrusion n
// (the arbitrary axis algorithm of the DXF reference).
void ocs_offset(Vec n, double dx, double dy, double& ox, double& oy) {
  n = unit(n);
  // The axes are built from n alone, then the offset is projected onto them. For n = (0, 0, -1)
  // they come out as ax = (-1, 0, 0) and ay = (0, 1, 0), so (dx, dy) turns into (-dx, dy).
  const Vec ax = unit(std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n));
  const Vec ay = cross(n, ax);
  ox = dx * ax.x + dy * ax.y;
  oy = dx * ay.x + dy * ay.y;
}

// Entity types whose points are given in the object coordinate system of their extrusion. VERTEX
// is missing because its system depends on the POLYLINE before it, which tile_dxf keeps track of.
bool ocs_kind(const std::string& t) {
  static const std::set<std::string> kinds = {"CIRCLE", "ARC",   "TEXT", "ATTRIB", "ATTDEF", "INSERT", "SOLID",
                                              "TRACE",  "LWPOLYLINE", "HATCH", "DIMENSION", "SHAPE"};
  return kinds.count(t) > 0;
}

// Codes 10-18 that hold a direction or a vector, not a position.
bool not_a_position(const std::string& t, int code) {
  const int c = code >= 20 ? code - 10 : code;  // 20-28 as 10-18
  if (t == "MTEXT" || t == "ELLIPSE" || t == "XLINE" || t == "RAY" || t == "TOLERANCE") return c == 11;
  if (t == "SPLINE" || t == "MLINE") return c == 12 || c == 13;
  if (t == "IMAGE" || t == "WIPEOUT") return c == 11 || c == 12;
  if (t == "POLYLINE") return c == 10;  // always 0 in x and y
  return false;
}

}  // namespace

TiledFile tile_dxf(const std::string& sample, const std::string& out, const DxfTiling& how, std::string& why) {
  TiledFile result;
  std::vector<Pair> p;
  if (!read_pairs(sample, p)) {
    why = "cannot open " + sample;
    return result;
  }
  std::size_t first = 0, end = 0;
  unsigned long long seed = 0, top = 0;
  std::size_t seed_at = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i].code == 9 && trim(p[i].value) == "$HANDSEED" && i + 1 < p.size()) seed = hex(p[i + 1].value), seed_at = i + 1;
    if ((p[i].code == 5 || p[i].code == 105) && i > 0) top = std::max(top, hex(p[i].value));
    // The name counts only right after a SECTION pair. As i is above 0 here, 0 can stand for "not
    // found" in both first and end.
    if (p[i].code == 2 && trim(p[i].value) == "ENTITIES" && i > 0 && trim(p[i - 1].value) == "SECTION") first = i + 1;
    if (first && !end && i >= first && p[i].code == 0 && trim(p[i].value) == "ENDSEC") end = i;
  }
  if (!first || !end) {
    why = "no ENTITIES section in " + sample;
    return result;
  }
  // Handles of the copies: the sample's moved up by a power of 16 above all.
  unsigned long long step = 16;
  while (step <= std::max(seed, top)) step *= 16;
  // Only references to these handles are shifted later; those to layers, blocks or other objects
  // outside the section must stay as they are, since such objects are not copied.
  std::set<unsigned long long> own;  // handles defined in ENTITIES
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  std::size_t entity_bytes = 0;
  for (std::size_t i = first; i < end; ++i) {
    if (p[i].code == 5) own.insert(hex(p[i].value));
    if (p[i].code == 10) x0 = std::min(x0, std::atof(p[i].value.c_str())), x1 = std::max(x1, std::atof(p[i].value.c_str()));
    if (p[i].code == 20) y0 = std::min(y0, std::atof(p[i].value.c_str())), y1 = std::max(y1, std::atof(p[i].value.c_str()));
    // Five bytes besides the value: three for the code and two line ends, as put writes them.
    entity_bytes += p[i].value.size() + 5;
  }
  // A quarter of the extent is left as a gap: x from 0 to 80 gives a pitch of 100. An empty or
  // zero extent falls back to 100.
  const double w = x1 > x0 ? (x1 - x0) * 1.25 : 100.0, h = y1 > y0 ? (y1 - y0) * 1.25 : 100.0;
  long copies = how.copies;
  if (copies <= 0) {
    const double rest = static_cast<double>(std::filesystem::file_size(sample)) - static_cast<double>(entity_bytes);
    // With 0.5 MiB outside the entities, 0.25 MiB of entities and a target of 50 MiB, this gives
    // 49.5 / 0.25 = 198 copies.
    copies = std::max(1L, static_cast<long>(std::ceil((how.megabytes * 1024 * 1024 - rest) / static_cast<double>(entity_bytes))));
  }
  // An overlaid pair shares one place, so 5 copies need 3 places and 2 columns.
  const long places = how.overlaid ? (copies + 1) / 2 : copies;
  const long cols = std::max(1L, static_cast<long>(std::ceil(std::sqrt(static_cast<double>(places)))));

  std::ofstream o(out, std::ios::binary);
  std::string buf;
  auto put = [&](int code, const std::string& v) {
    char c[16];
    std::snprintf(c, sizeof c, "%3d\n", code);
    buf += c;
    buf += v;
    buf += '\n';
    if (buf.size() > (1 << 20)) o << buf, buf.clear();
  };
  // The new handle seed lies above every shifted handle: with a step of hex 1000 and 4 copies, the
  // handles stay below 4000 and the seed is 5000.
  for (std::size_t i = 0; i < first; ++i)
    put(p[i].code, i == seed_at ? as_hex(step * static_cast<unsigned long long>(copies + 1)) : p[i].value);
  long entities = 0;
  for (long k = 0; k < copies; ++k) {
    const long place = how.overlaid ? k / 2 : k;
    const bool upper = how.overlaid && k % 2 == 1;
    const double dx = static_cast<double>(place % cols) * w + (upper ? 0.4 * how.tolerance : 0.0);
    const double dy = static_cast<double>(place / cols) * h + (upper ? 0.3 * how.tolerance : 0.0);
    // Copy 0 keeps its handles. With a step of hex 1000, handle 2A becomes 302A in copy 3; the
    // step exceeds all of the sample's handles, so copies cannot collide.
    const unsigned long long shift = step * static_cast<unsigned long long>(k);
    // Kept across entities, because a VERTEX has to be moved in the coordinate system of the
    // POLYLINE it follows.
    Vec polyline_n{0, 0, 1};
    bool polyline_2d = true;
    for (std::size_t a = first; a < end;) {
      std::size_t b = a + 1;
      while (b < end && p[b].code != 0) ++b;
      const std::string type = trim(p[a].value);
      Vec n{0, 0, 1};
      bool paper = false;
      int flags = 0;
      // Extrusion, space and flags are gathered before anything is written, since they may stand
      // after the coordinates that depend on them.
      for (std::size_t i = a; i < b; ++i) {
        if (p[i].code == 210) n.x = std::atof(p[i].value.c_str());
        if (p[i].code == 220) n.y = std::atof(p[i].value.c_str());
        if (p[i].code == 230) n.z = std::atof(p[i].value.c_str());
        if (p[i].code == 67 && std::atoi(p[i].value.c_str()) == 1) paper = true;
        if (p[i].code == 70) flags = std::atoi(p[i].value.c_str());
      }
      // Bits 8, 16 and 64 mark 3D polylines and meshes, whose vertices are in world coordinates.
      if (type == "POLYLINE") polyline_n = n, polyline_2d = (flags & (8 | 16 | 64)) == 0;
      if (k > 0 && (paper || type == "VIEWPORT")) {
        a = b;
        continue;
      }
      Vec frame = n;
      bool ocs = ocs_kind(type);
      if (type == "VERTEX") ocs = polyline_2d, frame = polyline_n;
      double ox = dx, oy = dy;
      if (ocs && (frame.x != 0 || frame.y != 0 || frame.z != 1)) ocs_offset(frame, dx, dy, ox, oy);
      int edge = 0;
      ++entities;
      for (std::size_t i = a; i < b; ++i) {
        const int c = p[i].code;
        // In an elliptic edge (type 3) codes 11 and 21 give the axis end relative to the centre,
        // so they must not be shifted.
        if (type == "HATCH" && c == 72) edge = std::atoi(p[i].value.c_str());
        const bool x = c >= 10 && c <= 18, y = c >= 20 && c <= 28;
        if (k > 0 && (x || y) && !not_a_position(type, c) && !(type == "HATCH" && edge == 3 && (c == 11 || c == 21))) {
          // A DIMENSION mixes systems: points 11 and 12 are in object coordinates, its other
          // points in world coordinates.
          bool wcs = !ocs || (type == "DIMENSION" && c % 10 != 1 && c % 10 != 2);
          const double off = x ? (wcs ? dx : ox) : (wcs ? dy : oy);
          put(c, shortest(std::strtod(p[i].value.c_str(), nullptr) + off));
        } else if (k > 0 && (c == 5 || c == 330 || c == 340 || c == 350 || c == 360 || c == 1005) &&
                   own.count(hex(p[i].value))) {
          put(c, as_hex(hex(p[i].value) + shift));
        } else {
          put(c, p[i].value);
        }
      }
      a = b;
    }
  }
  for (std::size_t i = end; i < p.size(); ++i) put(p[i].code, p[i].value);
  // Writes what is left in the buffer, which put empties only once it passes 1 MiB.
  o << buf;
  o.close();
  result.path = out;
  result.tiles = copies;
  result.entities = entities;
  result.megabytes = static_cast<double>(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
  return result;
}

}  // namespace benchroads
