// Contour segments of a hatch boundary loop and the list that chains them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "igesmodel/geom.h"

// Arc segment: centre, radius and two angles.
class KRBG_SEGM : public KREISBOGEN {
 public:
  double seg_radius = 0.0;
  double anfg_wnkl = 0.0;
  double ende_wnkl = 0.0;
  std::int16_t richtung = 1;  // 0: runs the other way, angles trade places

  KRBG_SEGM() { init(); }
  void init();
  void reset() { init(); }
  void calc_end_pkte();
  PUNKT get_anfg() const { return anfg; }
  PUNKT get_ende() const { return ende; }
  void set_anfg(const PUNKT* p) { anfg = *p; }
  void set_ende(const PUNKT* p) { ende = *p; }
};

// Elliptical segment: centre, major axis, axis ratio and two parameters.
class ELBG_SEGM : public ELLIPSENBOGEN {
 public:
  std::int16_t richtung = 1;
  double ratio = 0.0;
  double anfg_para = 0.0;
  double ende_para = 0.0;
  VEKTOR h_vekt;  // major semi-axis as passed

  ELBG_SEGM() { init(); }
  void init();
  void reset() { init(); }
  void calc_end_pkte();
  PUNKT get_anfg() const { return anfg; }
  PUNKT get_ende() const { return ende; }
  void set_anfg(const PUNKT* p) { anfg = *p; }
  void set_ende(const PUNKT* p) { ende = *p; }
};

class KONT_SEGM {
 public:
  enum Kind : std::int16_t { EMPTY = 0, LINE = 1, ARC = 2, POINT = 3, ELLIPSE = 4 };

  std::int16_t kind = EMPTY;
  std::unique_ptr<LINIE> line;
  std::unique_ptr<KRBG_SEGM> arc;
  std::unique_ptr<PUNKT> pnkt;
  std::unique_ptr<ELBG_SEGM> ell;

  void init();
  void reset() { init(); }
  // A copy of src's geometry (an elliptical segment without its polygon).
  void copy(const KONT_SEGM* src);
  PUNKT get_anfg() const;
  PUNKT get_ende() const;
};

class KONT_SEGM_LIST {
 public:
  std::int32_t points_only = 1;
  std::vector<KONT_SEGM> segm;  // capacity slots; the first count in use

  KONT_SEGM_LIST() { init(0); }
  int count() const { return count_; }
  int capacity() const { return static_cast<int>(segm.size()); }
  void init(int n);
  void reset() { init(0); }
  void grow();
  int add_pnkt(const PUNKT* p);
  int add_line(const PUNKT* a, const PUNKT* e);
  int add_krbg(const PUNKT* m, double r, double start, double end, int dir);
  int add_elbg(const PUNKT* m, const VEKTOR* axis, double ratio, double start, double end,
               int dir);
  // Chains the segments end to end: 1 closed or all used, else 0.
  int sort();
  int sort_pnkte();
  int ezge_kontur();

 private:
  KONT_SEGM& next_slot();
  std::int32_t count_ = 0;
};
