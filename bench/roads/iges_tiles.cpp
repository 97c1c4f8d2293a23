/*
 * Enlarges an IGES file by repeating all its entities, each tile moved by one transformation
 * matrix of its own instead of by changed coordinates. read_sample splits the file into sections,
 * cuts the parameter records into parameters and has layout and back_pointers find those that
 * point at directory entries. tile_iges then renumbers these pointers for each tile and collects
 * the directory and parameter sections in memory until their size reaches the target. Start and
 * global lines are taken over, and the terminate line is made from the final counters. Entity
 * types whose pointers are not known are refused, because a pointer left unshifted would lead into
 * the first tile.
 */
#include "iges_tiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace benchroads {
namespace {

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A blank field gives 0, which the callers take as "no pointer" or "no entries".
long number(const std::string& s) { return std::atol(trim(s).c_str()); }

// One directory entry with its parameter record. Indices are one below the field numbers: field[6]
// is the matrix, field[8] the status, field[12] the parameter line count; params[0] repeats the
// type.
struct Entity {
  std::string field[18];  // the directory entry's fields 1-18 (the sequence numbers left out)
  std::vector<std::string> params;
  int type() const { return static_cast<int>(number(field[0])); }
  int form() const { return static_cast<int>(number(field[13])); }
  // Independent of a parent as far as transformations go.
  bool independent() const {
    // Characters 3 and 4 of the status tell the dependence: "00020000" passes, "00010000" is
    // physically dependent and does not, as its parent's matrix moves it.
    const std::string st = field[8];
    return st.size() >= 4 && (st.compare(2, 2, "00") == 0 || st.compare(2, 2, "02") == 0);
  }
};

// A parameter record split into its parameters, Hollerith texts kept whole.
std::vector<std::string> split(const std::string& rec, char pd, char rd) {
  std::vector<std::string> out;
  std::string cur;
  std::size_t i = 0;
  while (i < rec.size()) {
    const char c = rec[i];
    if (c == pd || c == rd) {
      out.push_back(trim(cur));
      cur.clear();
      ++i;
      if (c == rd) return out;
      continue;
    }
    // A digit run opens a Hollerith text only at the start of a parameter. In "5HA,B;C" the count
    // 5 takes the next five characters whole, so the comma and semicolon inside do not end the
    // parameter. Without an H the digits are added one by one as a plain number.
    if (std::isdigit(static_cast<unsigned char>(c)) && trim(cur).empty()) {
      std::size_t j = i;
      while (j < rec.size() && std::isdigit(static_cast<unsigned char>(rec[j]))) ++j;
      if (j < rec.size() && (rec[j] == 'H' || rec[j] == 'h')) {
        const std::size_t n = std::strtoul(rec.substr(i, j - i).c_str(), nullptr, 10);
        cur = rec.substr(i, j + 1 - i + n);
        i = j + 1 + n;
        continue;
      }
    }
    cur += c;
    ++i;
  }
  // Keeps the last parameter of a record that has no record delimiter.
  if (!trim(cur).empty()) out.push_back(trim(cur));
  return out;
}

// The pointer parameters of an entity (indices, 0 being the type) and the
// count of its own parameters before the optional back pointers; false for
// a type not known here.
bool layout(const Entity& e, std::vector<std::size_t>& ptr, std::size_t& own) {
  // Counts in the record decide the layout, and a missing parameter reads as 0. The type is not
  // counted in own, so params[own + 1] is the first one after the entity's own.
  const std::vector<std::string>& p = e.params;
  auto n = [&](std::size_t i) -> long { return i < p.size() ? number(p[i]) : 0; };
  auto range = [&](std::size_t a, long count) {
    for (long k = 0; k < count; ++k) ptr.push_back(a + static_cast<std::size_t>(k));
  };
  const int form = e.form();
  switch (e.type()) {
    case 100: own = 7; return true;
    // A composite curve of 3 parts has own = 4 and pointers at 2, 3 and 4.
    case 102: own = 1 + static_cast<std::size_t>(n(1)); range(2, n(1)); return true;
    case 104: own = 11; return true;
    case 106: {
      const long ip = n(1), c = n(2);
      // The first parameter picks the tuple: pairs with one common z, triples, or sextuples. Five
      // pairs give own = 2 + 1 + 10 = 13.
      own = 2 + static_cast<std::size_t>(ip == 1 ? 1 + 2 * c : ip == 2 ? 3 * c : 6 * c);
      return true;
    }
    case 108: own = 9; ptr.push_back(5); return true;
    case 110: own = 6; return true;
    // For 2 segments: 4 leading values, 3 break points, 24 coefficients and 12 end values, 43 in
    // all.
    case 112: own = 4 + static_cast<std::size_t>(n(4) + 1 + 12 * n(4) + 12); return true;
    case 116: own = 4; ptr.push_back(4); return true;
    case 124: own = 12; return true;
    case 126: {
      // k is the upper index of the control points and m the degree. With k = 3 and m = 3 there
      // are 8 knots, 4 weights, 12 coordinates, 2 range ends and 3 normal components, so own = 6 +
      // 8 + 4 + 12 + 2 + 3 = 35.
      const long k = n(1), m = n(2), a = 1 + k - m + 2 * m;
      own = static_cast<std::size_t>(6 + (a + 1) + (k + 1) + 3 * (k + 1) + 2 + 3);
      return true;
    }
    case 202: own = 8; ptr = {1, 2, 3, 7, 8}; return true;
    case 206: own = 5; range(1, 3); return true;
    case 208: own = 6 + static_cast<std::size_t>(n(6)); ptr.push_back(5); range(7, n(6)); return true;
    case 210: own = 2 + static_cast<std::size_t>(n(2)); ptr.push_back(1); range(3, n(2)); return true;
    case 212: {
      const long s = n(1);
      own = 1 + 12 * static_cast<std::size_t>(s);
      for (long k = 0; k < s; ++k) {
        const std::size_t fc = 5 + 12 * static_cast<std::size_t>(k);  // a font code below 0 points at a font
        if (n(fc) < 0) ptr.push_back(fc);
      }
      return true;
    }
    case 214: own = 4 + 2 * static_cast<std::size_t>(n(1)); return true;
    case 216: own = 5; range(1, 5); return true;
    case 218: own = form == 1 ? 3 : 2; range(1, static_cast<long>(own)); return true;
    case 220: own = 3; range(1, 3); return true;
    case 222: own = form == 1 ? 5 : 4; ptr = {1, 2}; if (form == 1) ptr.push_back(5); return true;
    case 228: {
      const long ng = n(2);
      // The second count follows the first list. With ng = 2 it is at index 5; if it holds 3, the
      // pointers are 1, 3, 4, 6, 7 and 8, and own is 8.
      const std::size_t i = 3 + static_cast<std::size_t>(ng);
      own = i + static_cast<std::size_t>(n(i));
      ptr.push_back(1);
      range(3, ng);
      range(i + 1, n(i));
      return true;
    }
    case 230: own = 8 + static_cast<std::size_t>(n(8)); ptr.push_back(1); range(9, n(8)); return true;
    case 308: own = 3 + static_cast<std::size_t>(n(3)); range(4, n(3)); return true;
    // The colour name is optional. Without a text at index 4, that place already belongs to the
    // back pointers.
    case 314: own = p.size() > 4 && p[4].find('H') != std::string::npos ? 4 : 3; return true;
    case 402:
      if (form != 1 && form != 7 && form != 14 && form != 15) return false;
      own = 1 + static_cast<std::size_t>(n(1));
      range(2, n(1));
      return true;
    case 406: own = 1 + static_cast<std::size_t>(n(1)); return true;
    case 408: own = 5; ptr.push_back(1); return true;
    default: return false;
  }
}

// Back pointers after the entity's own parameters.
void back_pointers(const Entity& e, std::size_t own, std::vector<std::size_t>& ptr) {
  auto n = [&](std::size_t i) -> long { return i < e.params.size() ? number(e.params[i]) : 0; };
  // Two counted lists may follow. For a line (own = 6), params[7] = 1 makes index 8 a pointer, and
  // the second count is then at index 9. A missing or empty count ends the search.
  const std::size_t i = own + 1;
  if (i >= e.params.size() || e.params[i].empty()) return;
  const long nv = n(i);
  for (long k = 0; k < nv; ++k) ptr.push_back(i + 1 + static_cast<std::size_t>(k));
  const std::size_t j = i + 1 + static_cast<std::size_t>(std::max(0L, nv));
  if (j >= e.params.size() || e.params[j].empty()) return;
  const long np = n(j);
  for (long k = 0; k < np; ++k) ptr.push_back(j + 1 + static_cast<std::size_t>(k));
}

// pointers runs parallel to entities and holds parameter indices, not directory numbers. The
// delimiters are the IGES defaults until the global section names others.
struct Sample {
  std::vector<std::string> start, global;
  char pd = ',', rd = ';';
  std::vector<Entity> entities;
  std::vector<std::vector<std::size_t>> pointers;  // per entity
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;            // extent of the coordinates seen
};

// Fills s, or returns false with the reason in why. A refused entity stops the whole run, so no
// partly understood sample gets tiled.
bool read_sample(const std::string& path, Sample& s, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot open " + path;
    return false;
  }
  std::vector<std::string> d;
  std::map<long, std::string> p;
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The section letter is in column 73, so shorter lines cannot belong to a section.
    if (line.size() < 73) continue;
    const char sec = line[72];
    if (sec == 'S') s.start.push_back(line.substr(0, 72));
    else if (sec == 'G') s.global.push_back(line.substr(0, 72));
    else if (sec == 'D') d.push_back(line.substr(0, 72));
    else if (sec == 'P') p[number(line.substr(73, 7))] = line.substr(0, 64);
  }
  std::string g;
  for (const std::string& l : s.global) g += l;
  std::size_t i = 0;
  // The global section may open by naming its delimiters. In "1H,,1H;," the third character is the
  // parameter delimiter, and after the separating comma "1H;" gives the record delimiter.
  if (g.rfind("1H", 0) == 0 && g.size() > 2) s.pd = g[2], i = 3;
  if (i < g.size() && g[i] == s.pd) ++i;
  if (g.compare(i, 2, "1H") == 0 && i + 2 < g.size()) s.rd = g[i + 2];
  bool extent = false;
  auto see = [&](double x, double y) {
    if (!extent) s.x0 = s.x1 = x, s.y0 = s.y1 = y, extent = true;
    s.x0 = std::min(s.x0, x), s.x1 = std::max(s.x1, x), s.y0 = std::min(s.y0, y), s.y1 = std::max(s.y1, y);
  };
  // Two D lines make one entry, so the entity at index i has directory number 2 * i + 1. The
  // pointer arithmetic in tile_iges rests on this.
  for (std::size_t k = 0; k + 1 < d.size(); k += 2) {
    Entity e;
    for (int j = 0; j < 9; ++j) e.field[j] = d[k].substr(static_cast<std::size_t>(8 * j), 8);
    for (int j = 0; j < 9; ++j) e.field[9 + j] = d[k + 1].substr(static_cast<std::size_t>(8 * j), 8);
    const long first = number(e.field[1]), count = number(e.field[12]);
    std::string rec;
    for (long l = first; l < first + count; ++l) {
      auto it = p.find(l);
      if (it == p.end()) {
        why = "parameter line missing in " + path;
        return false;
      }
      rec += it->second;
    }
    e.params = split(rec, s.pd, s.rd);
    std::vector<std::size_t> ptr;
    std::size_t own = 0;
    if (!layout(e, ptr, own)) {
      why = "entity type " + std::to_string(e.type()) + " form " + std::to_string(e.form()) + " is not tiled here";
      return false;
    }
    back_pointers(e, own, ptr);
    // The tile's matrix is attached through this same field of a matrix copy, so a chain already
    // in use there cannot be carried along.
    if (e.type() == 124 && number(e.field[6]) != 0) {
      why = "a matrix chained to another is not tiled here";
      return false;
    }
    auto v = [&](std::size_t j) { return j < e.params.size() ? std::atof(e.params[j].c_str()) : 0.0; };
    // Only arcs, lines and points widen the extent; it sets the spacing of the tiles and nothing
    // else.
    switch (e.type()) {
      case 100: see(v(2), v(3)), see(v(4), v(5)), see(v(6), v(7)); break;
      case 110: see(v(1), v(2)), see(v(4), v(5)); break;
      case 116: see(v(1), v(2)); break;
      default: break;
    }
    s.pointers.push_back(std::move(ptr));
    s.entities.push_back(std::move(e));
  }
  if (s.entities.empty()) {
    why = "no entities in " + path;
    return false;
  }
  return true;
}

// Joins the parameters and breaks them into lines with 64 columns of data, each ending in the
// directory number de and a sequence number. seq advances by one per line, from which the caller
// gets the line count.
std::string p_lines(const std::vector<std::string>& params, char pd, char rd, long de, long& seq) {
  std::string text;
  for (std::size_t i = 0; i < params.size(); ++i) text += params[i] + (i + 1 < params.size() ? pd : rd);
  std::string out, line;
  auto flush = [&] {
    char b[96];
    std::snprintf(b, sizeof b, "%-64.64s %7ldP%7ld\n", line.c_str(), de, seq++);
    out += b;
    line.clear();
  };
  std::size_t a = 0;
  while (a < text.size()) {
    // The next parameter with its delimiter.
    std::size_t b = a;
    while (b < text.size() && text[b] != pd && text[b] != rd) {
      // Hollerith texts may hold delimiters.
      std::size_t j = b;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      // The count is honoured only at the start of a parameter, as in split; b jumps behind the
      // text, whose own delimiters are thereby skipped.
      if (j > b && j < text.size() && text[j] == 'H' && b == a) {
        b = j + 1 + std::strtoul(text.substr(b, j - b).c_str(), nullptr, 10);
        break;
      }
      ++b;
    }
    if (b < text.size()) ++b;
    std::string piece = text.substr(a, b - a);
    a = b;
    // A parameter that no longer fits moves to a new line as a whole. Only one longer than 64
    // characters is cut, and then it starts on an empty line.
    if (line.size() + piece.size() > 64 && !line.empty()) flush();
    while (piece.size() > 64) {
      line = piece.substr(0, 64);
      piece.erase(0, 64);
      flush();
    }
    line += piece;
  }
  if (!line.empty() || out.empty()) flush();
  return out;
}

std::string fmt_number(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.10g", v);
  std::string s = b;
  // IGES reals need a decimal point or an exponent: 125 becomes "125.", while 0.5 stays as it is.
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

}  // namespace

TiledFile tile_iges(const std::string& sample, const std::string& out, const IgesTiling& how, std::string& why) {
  TiledFile result;
  Sample s;
  if (!read_sample(sample, s, why)) return result;
  const long count = static_cast<long>(s.entities.size());
  // The sample's matrices that independent entities use get a copy per
  // tile chained to the tile's matrix.
  std::map<long, long> copy_of;  // DE of a matrix -> index of its copy
  for (const Entity& e : s.entities) {
    const long m = number(e.field[6]);
    if (e.independent() && e.type() != 124 && m > 0 && !copy_of.count(m)) {
      // Turns a directory number into an index: 7 gives (7 - 1) / 2 = 3.
      const long idx = (m - 1) / 2;
      if (idx < 0 || idx >= count || s.entities[static_cast<std::size_t>(idx)].type() != 124) {
        why = "an entity points at a matrix that is not one";
        return result;
      }
      // The size is taken before the insertion, so the first copy gets index 0.
      const long n = static_cast<long>(copy_of.size());
      copy_of[m] = n;
    }
  }
  // A tile holds the sample's entities, the matrix copies and one matrix of its own: 10 entities
  // and 2 copies give 13 entries, or 26 directory lines.
  const long per_tile = count + static_cast<long>(copy_of.size()) + 1;
  const double w = std::max(1.0, (s.x1 - s.x0) * 1.25), h = std::max(1.0, (s.y1 - s.y0) * 1.25);

  std::string dsec, psec;
  long dseq = 1, pseq = 1;
  // Writes the two lines of an entry. The parameter line and line count come from the arguments,
  // as the sample's values no longer hold; the other fields are cut to eight columns.
  auto de_line = [&](const std::string (&f)[18], long type, long pline, long pcount) {
    char b[200];
    std::snprintf(b, sizeof b, "%8ld%8ld%8.8s%8.8s%8.8s%8.8s%8.8s%8.8s%8.8sD%7ld\n", type, pline, f[2].c_str(),
                  f[3].c_str(), f[4].c_str(), f[5].c_str(), f[6].c_str(), f[7].c_str(), f[8].c_str(), dseq++);
    dsec += b;
    std::snprintf(b, sizeof b, "%8ld%8.8s%8.8s%8ld%8.8s%8.8s%8.8s%8.8s%8.8sD%7ld\n", type, f[10].c_str(),
                  f[11].c_str(), pcount, f[13].c_str(), f[14].c_str(), f[15].c_str(), f[16].c_str(), f[17].c_str(),
                  dseq++);
    dsec += b;
  };
  auto field = [](long v) {
    char b[24];
    std::snprintf(b, sizeof b, "%8ld", v);
    return std::string(b);
  };
  auto emit = [&](const std::string (&f)[18], const std::vector<std::string>& params, long de) {
    // The first line number is noted before p_lines advances pseq; the difference afterwards is
    // the line count.
    const long first = pseq;
    psec += p_lines(params, s.pd, s.rd, de, pseq);
    de_line(f, number(f[0]), first, pseq - first);
  };

  const double target = how.megabytes * 1024 * 1024;
  long tile = 0;
  double dx_near = how.overlaid ? 0.4 * how.tolerance : 0.0, dy_near = how.overlaid ? 0.3 * how.tolerance : 0.0;
  long cols = 0;
  // At least one tile is written. The size is tested between tiles, so the last one may overshoot
  // the target.
  while (static_cast<double>(dsec.size() + psec.size()) < target || tile == 0) {
    if (tile == 1 && cols == 0) {
      // The tiles of a square, from the size of the first one.
      const double one = static_cast<double>(dsec.size() + psec.size());
      const double tiles = std::ceil(target / one) / (how.overlaid ? 2 : 1);
      // If the first tile takes 0.5 MiB of 50, there are 100 tiles in 10 columns; overlaid they
      // need 50 places and 8 columns. Tile 0 needs no column count, as it lies at the origin.
      cols = std::max(1L, static_cast<long>(std::ceil(std::sqrt(tiles))));
    }
    const long place = how.overlaid ? tile / 2 : tile;
    const bool upper = how.overlaid && tile % 2 == 1;
    const long c = cols ? place % cols : 0, r = cols ? place / cols : 0;
    const double dx = static_cast<double>(c) * w + (upper ? dx_near : 0.0);
    const double dy = static_cast<double>(r) * h + (upper ? dy_near : 0.0);
    // With 13 entries per tile, tile 3 has base 78, and its own matrix is entry 78 + 24 + 1 = 103.
    const long base = tile * 2 * per_tile;
    const long own_matrix = base + 2 * (per_tile - 1) + 1;
    // Shifts numbers that lie within the sample's directory: with 10 entities and base 78, 5
    // becomes 83. Others are returned unchanged.
    auto map = [&](long de) { return de >= 1 && de <= 2 * count - 1 ? de + base : de; };
    for (long i = 0; i < count; ++i) {
      const Entity& e = s.entities[static_cast<std::size_t>(i)];
      std::string f[18];
      std::copy(std::begin(e.field), std::end(e.field), f);
      for (int j : {2, 3, 4, 11}) {  // structure, font, level, colour
        const long v = number(f[j]);
        // In these fields only a negative number is a pointer; a positive one is a plain value and
        // stays.
        if (v < 0) f[j] = field(-map(-v));
      }
      for (int j : {5, 6, 7}) {
        const long v = number(f[j]);
        if (v > 0) f[j] = field(map(v));
      }
      const long m = number(e.field[6]);
      // Only independent entities get the tile's move. A dependent one keeps its shifted matrix,
      // since its parent already carries the move and it would otherwise be applied twice.
      if (e.independent() && e.type() != 124 && e.type() != 314 && e.type() != 406 && e.type() != 402 &&
          e.type() != 308) {
        if (m == 0)
          f[6] = field(own_matrix);
        else
          f[6] = field(base + 2 * (count + copy_of[m]) + 1);
      }
      std::vector<std::string> params = e.params;
      for (std::size_t j : s.pointers[static_cast<std::size_t>(i)]) {
        // The indices come from counts in the record, which may reach past its end.
        if (j >= params.size()) continue;
        const long v = number(params[j]);
        // The sign is kept, because a negative font code marks a pointer.
        if (v != 0) params[j] = std::to_string(v < 0 ? -map(-v) : map(v));
      }
      emit(f, params, base + 2 * i + 1);
    }
    for (const auto& [m, idx] : copy_of) {
      const Entity& e = s.entities[static_cast<std::size_t>((m - 1) / 2)];
      std::string f[18];
      std::copy(std::begin(e.field), std::end(e.field), f);
      // The copy keeps the sample matrix's values and is chained to the tile's matrix, so a point
      // first goes through the original transformation and then through the move.
      f[6] = field(own_matrix);
      emit(f, e.params, base + 2 * (count + idx) + 1);
    }
    {
      std::string f[18];
      const char* blank = "        ";
      for (std::string& x : f) x = blank;
      f[0] = field(124), f[2] = f[3] = f[4] = f[5] = f[6] = f[7] = field(0), f[8] = "01000000";
      f[10] = f[11] = f[13] = field(0);
      // The three rows of the matrix, each with its translation last: no rotation, moved by dx in
      // x and dy in y.
      const std::vector<std::string> params = {"124", "1.", "0.", "0.", fmt_number(dx), "0.", "1.", "0.",
                                               fmt_number(dy), "0.", "0.", "1.", "0."};
      emit(f, params, own_matrix);
    }
    ++tile;
  }
  std::ofstream o(out, std::ios::binary);
  long sseq = 1, gseq = 1;
  // field gives eight columns; without the first, seven remain for the sequence number after the
  // section letter.
  for (const std::string& l : s.start) o << std::string(l).append(72 - l.size(), ' ') << "S" << field(sseq++).substr(1) << "\n";
  for (const std::string& l : s.global) o << std::string(l).append(72 - l.size(), ' ') << "G" << field(gseq++).substr(1) << "\n";
  // The directory section comes before the parameters although both grew together, which is why
  // they were held in memory.
  o << dsec << psec;
  char t[96];
  // The counters hold the next free number, so one less is the number of lines in each section.
  std::snprintf(t, sizeof t, "S%07ldG%07ldD%07ldP%07ld", sseq - 1, gseq - 1, dseq - 1, pseq - 1);
  o << std::string(t).append(72 - std::string(t).size(), ' ') << "T      1\n";
  o.close();
  result.path = out;
  result.tiles = tile;
  // Counts the added matrices as well as the copied entities.
  result.entities = tile * per_tile;
  result.megabytes = static_cast<double>(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
  return result;
}

}  // namespace benchroads
