// Writes one drawing of every kind through the kit builders and saves it
// as DXF of the given release code: a point, a line, an arc, a circle, an
// elliptical arc, a spline, a text, a solid and a double-hatched area (the
// second with two loops, through the outbound output's area calls), the
// five dimension kinds over their blocks and a leader. Arguments: output
// file, release code, and optionally the release code of the save (the
// release lowered after the modes were set).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "dwgkit/dwg_base.h"
#include "dwgkit/dwg_kit_init.h"
#include "dwgkit/dwg_out.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/igs_strc_mass.h"
#include "outbound/dpe_ausgabe.h"

namespace {

IGES_LINE line(double x1, double y1, double x2, double y2) {
  IGES_LINE l;
  l.attr.LayerName = "GEOM";
  l.line.anfg = PUNKT(x1, y1, 0);
  l.line.ende = PUNKT(x2, y2, 0);
  return l;
}

void square(double x, double y, double size) {
  for (IGES_LINE l : {line(x, y, x + size, y), line(x + size, y, x + size, y + size),
                      line(x + size, y + size, x, y + size), line(x, y + size, x, y)})
    DwgOut::createLine(l);
}

// An area through the output's calls, one loop per boundary function.
void area(int pattern, int colour, void (*loops[])(), int count) {
  DPE_AUSGABE& out = dpe010_ausgabe();
  IGES_FLAECHE f;
  f.pattern = pattern;
  f.abst = 2.5;
  f.wnkl = 0.5;
  f.attr.farb_numm = colour;
  f.attr.LayerName = "AREAS";
  out.flaeche_anfang(1, f);
  for (int i = 0; i < count; ++i) {
    IGES_KONTUR k;
    out.kontur_anfang(2, k, 4);
    loops[i]();
    out.kontur_ende(2);
  }
  out.flaeche_ende(1, f);
  out.flaeche(1, f, {});
}

// A dimension over its own block holding a line and its text, as the
// outbound conversion builds it.
void dimension(IGES_MASS& d) {
  const std::string name = "D" + std::to_string(DwgOut::nextDimBlockNumber());
  IGES_SBFG block;
  block.attr.LayerName = "no_layer";
  block.kit_id = DwgOut::createBlock(name.c_str(), nullptr).handle;
  const kit::ObjectId before = DwgOut::setCurrentBlock(kit::ObjectId{block.kit_id});
  IGES_LINE l = line(0, -1, 10, -1);
  DwgOut::createLine(l);
  DwgOut::setCurrentBlock(before);
  d.attr.LayerName = "DIMS";
  d.texts.text_posi.x = 5;
  d.texts.text_posi.y = 2;
  DwgOut::createDimension(d, block);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s output release-code [save-release-code]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  DwgBase::outputType() = 1;
  DwgBase::outputVersion() = std::atoi(argv[2]);
  DTEI_NAME_STRC.prot.name = out + ".pro";
  if (DwgOut::init(nullptr) != 0) return 1;

  IGES_PNKT p;
  p.pnkt = PUNKT(1, 1, 0);
  DwgOut::createPoint(p);
  IGES_LINE l = line(0, 0, 10, 10);
  DwgOut::createLine(l);
  IGES_KRBG a;
  a.krbg.mitt = PUNKT(20, 0, 0);
  a.krbg.anfg = PUNKT(25, 0, 0);
  a.krbg.ende = PUNKT(20, 5, 0);
  DwgOut::createArc(a);
  IGES_KRBG c = a;
  c.krbg.ende = c.krbg.anfg;
  c.krbg.mitt = PUNKT(40, 0, 0);
  c.krbg.anfg = c.krbg.ende = PUNKT(43, 0, 0);
  DwgOut::createArc(c);
  IGES_ELBG e;
  e.elbg.mitt = PUNKT(60, 0, 0);
  e.elbg.h_achse = 6;
  e.elbg.n_achse = 3;
  e.elbg.anfg = PUNKT(66, 0, 0);
  e.elbg.ende = PUNKT(60, 3, 0);
  DwgOut::createConic(e);
  IGES_SPLI s;
  s.h_grad = 3;
  s.n_segm = 2;
  s.x_koef = {0, 1, 0, 0, 5, 1, 0, 0};
  s.y_koef = {20, 0, 1, 0, 25, 0, -1, 0};
  s.anfg = PUNKT(0, 20, 0);
  s.ende = PUNKT(10, 20, 0);
  DwgOut::createSpline(s);
  IGES_TEXT t;
  t.add_string("every kind", "", PUNKT(0, 40, 0), 2.5, 0.0, 0, 0, 0);
  DwgOut::createText(t);

  void (*one[])() = {[] { square(100, 0, 10); }};
  area(0, 3, one, 1);
  void (*two[])() = {[] { square(120, 0, 20); },
                     [] {
                       IGES_KRBG hole;
                       hole.krbg.mitt = PUNKT(130, 10, 0);
                       hole.krbg.anfg = hole.krbg.ende = PUNKT(133, 10, 0);
                       DwgOut::createArc(hole);
                     }};
  area(16, 1, two, 2);

  IGES_MASS lin;
  lin.code = 1;
  lin.part = std::make_unique<IGES_ABMA>();
  lin.abma()->p1 = PUNKT(0, 0, 0);
  lin.abma()->p2 = PUNKT(10, 0, 0);
  lin.abma()->mp = PUNKT(5, -1, 0);
  lin.texts.set_plusminus_text("0.1", 1.8);
  dimension(lin);
  IGES_MASS dia;
  dia.code = 2;
  dia.part = std::make_unique<IGES_DUMA>();
  dia.duma()->p1 = PUNKT(37, 0, 0);
  dia.duma()->p2 = PUNKT(43, 0, 0);
  dia.texts.symbol = "diam";
  dimension(dia);
  IGES_MASS rad;
  rad.code = 3;
  rad.part = std::make_unique<IGES_RAMA>();
  rad.rama()->mitt = PUNKT(20, 0, 0);
  rad.rama()->pick = PUNKT(25, 0, 0);
  dimension(rad);
  for (int kind : {4, 6}) {
    IGES_MASS ang;
    ang.code = kind;
    ang.part = std::make_unique<IGES_WIMA>();
    ang.wima()->vert = PUNKT(0, 0, 0);
    ang.wima()->ba = ang.wima()->mp = PUNKT(10, 0, 0);
    ang.wima()->be = ang.wima()->pnkt5 = PUNKT(10, 10, 0);
    ang.wima()->rads = 8;
    dimension(ang);
  }
  IGES_MSPF m;
  m.pfeil = PUNKT(50, 50, 0);
  m.pnkt = {PUNKT(51, 50.3, 0), PUNKT(51, 49.7, 0), PUNKT(60, 55, 0)};
  DwgOut::createLeader(m);
  if (argc == 4) DwgBase::outputVersion() = std::atoi(argv[3]);
  return DwgOut::saveFile(out.c_str()) == 0 ? 0 : 1;
}
