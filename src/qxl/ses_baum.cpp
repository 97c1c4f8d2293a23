#include "qxl/ses_baum.h"

#include <cmath>
#include <new>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/zti_assign.h"
#include "igesio/dxf_tables.h"
#include "igesio/pov_resolve.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_stream.h"

double pkt_baum::toleranz = 0.0;

pkt_baum::pkt_baum() : knot_(1) { toleranz = 0.0; }

void pkt_baum::leeren() { knot_.assign(1, Knot{}); }

void pkt_baum::vorhalten(std::size_t n) {
  if (n <= knot_.capacity()) return;
  try {
    knot_.reserve(n);
  } catch (const std::exception&) {
    // Without the room the tree grows as it goes.
  }
}

int pkt_baum::set_toleranz(double t) {
  if (knot_.size() > 1 || knot_[0].sohn[0] >= 0 || knot_[0].sohn[1] >= 0 || toleranz != 0.0) return 0;
  toleranz = t;
  return 1;
}

namespace {
// Direction from a node: -1 left, 1 right, 0 the same position and world.
template <class K>
int richtung(const K& k, double x, double y, long world, double t) {
  if (x > k.x + t) return 1;
  if (x < k.x - t) return -1;
  if (y > k.y + t) return 1;
  if (y < k.y - t) return -1;
  if (world > k.world) return 1;
  if (world < k.world) return -1;
  return 0;
}

// The side below a son of x `sx` when its x alone decides it (the first
// two steps of richtung): 0 left, 1 right, -1 undecided (also for NaN).
inline int seite_nach_x(double sx, double x, double t) {
  if (x > sx + t) return 1;
  if (x < sx - t) return 0;
  return -1;
}

// A node whose world or element number is 0 is free.
inline bool frei(long world, long elem) { return elem == 0 || world == 0; }
}  // namespace

long pkt_baum::insert(double x, double y, long world, long elem) {
  const double t = toleranz;
  // x as the father keeps it (of the numbers as the node stores them).
  const double eigen_x = frei(static_cast<std::int32_t>(world), static_cast<std::int32_t>(elem)) ? NAN : x;
  std::int32_t i = 0;
  std::int32_t vater = -1;  // father of i and the side i hangs on
  int vater_seite = 0;
  for (;;) {
    Knot& k = knot_[static_cast<std::size_t>(i)];
    if (frei(k.world, k.elem)) {
      k.x = x, k.y = y, k.world = static_cast<std::int32_t>(world), k.elem = static_cast<std::int32_t>(elem);
      if (vater >= 0) knot_[static_cast<std::size_t>(vater)].sohn_x[vater_seite] = eigen_x;
      return 0;
    }
    const int r = richtung(k, x, y, world, t);
    if (r == 0) return k.elem;
    const int d = r > 0 ? 1 : 0;
    const std::int32_t sohn = k.sohn[d];
    if (sohn < 0) {
      const auto neu = static_cast<std::int32_t>(knot_.size());
      Knot n;
      n.x = x, n.y = y, n.world = static_cast<std::int32_t>(world), n.elem = static_cast<std::int32_t>(elem);
      knot_.push_back(n);
      Knot& v = knot_[static_cast<std::size_t>(i)];
      v.sohn[d] = neu;
      v.sohn_x[d] = eigen_x;
      if (vater >= 0) knot_[static_cast<std::size_t>(vater)].enkel[vater_seite][d] = neu;
      return 0;
    }
    const int e = seite_nach_x(k.sohn_x[d], x, t);
    if (e >= 0 && k.enkel[d][e] >= 0) {
      vater = sohn;
      vater_seite = e;
      i = k.enkel[d][e];
    } else {
      vater = i;
      vater_seite = d;
      i = sohn;
    }
  }
}

long pkt_baum::find(double x, double y, long world) const {
  const double t = toleranz;
  std::int32_t i = 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    if (frei(k.world, k.elem)) return 0;
    const int r = richtung(k, x, y, world, t);
    if (r == 0) return k.elem;
    const int d = r > 0 ? 1 : 0;
    const std::int32_t sohn = k.sohn[d];
    if (sohn < 0) return 0;
    // A son decided by its x and without a grandson on that side ends the
    // search there.
    const int e = seite_nach_x(k.sohn_x[d], x, t);
    i = e >= 0 ? k.enkel[d][e] : sohn;
  }
  return 0;
}

// ---------------------------------------------------------------- lengths

len_baum::len_baum() : knot_(1) {}

void len_baum::output(QxlStream& out, const Knot& k, bool plus) {
  if (plus) {
    if (k.minus)
      out << "L" << k.plus << "=length_inverse(L" << k.minus << ")\n";
    else
      out << "L" << k.plus << "=DTCreateLengthAbsolute(" << k.value << ",\"\")\n";
  } else {
    if (k.plus)
      out << "L" << k.minus << "=length_inverse(L" << k.plus << ")\n";
    else
      out << "L" << k.minus << "=DTCreateLengthAbsolute(-" << k.value << ",\"\")\n";
  }
}

long len_baum::insert(double v, long k, QxlStream& out) {
  const bool plus = v > 0;
  const double m = std::fabs(v);
  const double e = ALLG_SYST_EPSL / 100.0;
  std::size_t i = 0;
  try {
    for (;;) {
      Knot& n = knot_[i];
      if (std::fabs(m - n.value) < e) {
        long& slot = plus ? n.plus : n.minus;
        if (slot) return slot;
        slot = k;
        output(out, n, plus);
        return 0;
      }
      const bool links = m < n.value;
      const std::int32_t next = links ? n.left : n.right;
      if (next < 0) {
        Knot neu{m, plus ? k : 0, plus ? 0 : k, -1, -1};
        knot_.push_back(neu);
        (links ? knot_[i].left : knot_[i].right) = static_cast<std::int32_t>(knot_.size() - 1);
        output(out, neu, plus);
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// ---------------------------------------------------------------- levels

z_baum::z_baum(long root_level) : knot_(1) { knot_[0].level = root_level; }

int z_baum::insert(long level) {
  if (level < 0) level = 0;
  std::size_t i = 0;
  try {
    for (;;) {
      Knot& k = knot_[i];
      if (level == k.level) return 1;
      const bool links = level < k.level;
      const std::int32_t next = links ? k.left : k.right;
      if (next < 0) {
        knot_.push_back(Knot{level, -1, -1});
        (links ? knot_[i].left : knot_[i].right) = static_cast<std::int32_t>(knot_.size() - 1);
        return 0;
      }
      i = static_cast<std::size_t>(next);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

bool z_baum::contains(long level) const {
  std::int32_t i = 0;
  while (i >= 0) {
    const Knot& k = knot_[static_cast<std::size_t>(i)];
    if (k.level == level) return true;
    i = level < k.level ? k.left : k.right;
  }
  return false;
}

std::vector<long> z_baum::levels() const {
  std::vector<long> out;
  out.reserve(knot_.size());
  std::vector<std::int32_t> stack;
  std::int32_t i = 0;
  while (i >= 0 || !stack.empty()) {
    while (i >= 0) {
      stack.push_back(i);
      i = knot_[static_cast<std::size_t>(i)].left;
    }
    i = stack.back();
    stack.pop_back();
    out.push_back(knot_[static_cast<std::size_t>(i)].level);
    i = knot_[static_cast<std::size_t>(i)].right;
  }
  return out;
}

namespace {
bool dxf_own() { return (SYST_MODE & MODE_DXF) != 0 && !TOOLKIT_MODE; }
bool dxf_eintrag(long level) { return level >= 0 && level < DXF_LAYER_ANZ && static_cast<std::size_t>(level) < DXF_LAYER_ARRAY.size(); }
}  // namespace

void z_baum::layer_name(QxlStream& out, long level) {
  if (TOOLKIT_MODE) {
    const char* p = (SYST_MODE & MODE_DXF) ? "dxf_level" : "dwg_level";
    if (level < 0)
      out << p << "_" << -level;
    else
      out << p << level;
  } else if (SYST_MODE & MODE_DXF) {
    if (dxf_eintrag(level))
      out << qxl_text(DXF_LAYER_ARRAY[static_cast<std::size_t>(level)].name);
    else if (level < 0)
      out << "dxf_level_" << -level;
    else
      out << "dxf_level" << level;
  } else {
    if (level < 0)
      out << "iges_level_" << -level;
    else
      out << "iges_level" << level;
  }
}

void z_baum::output(QxlStream& out) const {
  for (long l : levels()) {
    if (IGES_LAYR_ART == 1) {
      if (dxf_own()) {
        if (l == -1) {
          out << "LY_1=DTCreateLayer(\"-1";
        } else {
          out << "LY" << l << "=DTCreateLayer(\"";
          layer_name(out, l);
        }
        short r = 0, g = 0, b = 0;
        int c = dxf_eintrag(l) ? zti540_hole_velm_farb_numm(DXF_LAYER_ARRAY[static_cast<std::size_t>(l)].farbe, &r, &g, &b) : 0;
        out << "\", \"inactive\", {" << c << "})\n";
      } else {
        if (l < 0)
          out << "LY_" << -l << "=DTCreateLayer(\"";
        else
          out << "LY" << l << "=DTCreateLayer(\"";
        layer_name(out, l);
        out << "\", \"inactive\",{0})\n";
      }
      glob_active_layer = 0;
    } else if (!SICHT_PROP_VORH) {
      if (l < 0)
        out << "Z_" << -l;
      else
        out << "Z" << l;
      out << "=DTCreateLengthSum(MZ,DTCreateLengthProd(" << -l << ",DZ,\"\"),\"\")\n";
    }
  }
}

void z_baum::output_aktiv(QxlStream& out) const {
  if (IGES_LAYR_ART == 1 && dxf_own() && contains(0)) out << "edit(LY0,,\"active\",)\n";
}

glob_origin_rec::glob_origin_rec(long e, double px, double py, pkt_baum* tree) : elem(e), x(px), y(py) {
  if (tree) tree->insert(px, py, e, e);
}
