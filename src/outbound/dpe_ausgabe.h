// The output format of an outbound run behind one small interface: one
// function per kind of simple entity, each writing a filled record for a
// row and answering 0 (written), -1 (failed) or DPE_FEHLT (the format has
// no entity for this kind). IGES and DXF release 12 are built in; the kit
// adapter installs its own output with dpe011_setz_ausgabe.
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"

// Result of an output that has no entity for a kind.
inline constexpr int DPE_FEHLT = -98;

class DPE_AUSGABE {
 public:
  virtual ~DPE_AUSGABE() = default;
  // Before the walk (the kit makes model space current).
  virtual void anfang() {}
  virtual int pnkt(long, IGES_PNKT&) { return DPE_FEHLT; }
  virtual int line(long, IGES_LINE&) { return DPE_FEHLT; }
  virtual int krbg(long, IGES_KRBG&) { return DPE_FEHLT; }
  // The conic's matrix is the entity written just before it.
  virtual int elbg(long, IGES_ELBG&) { return DPE_FEHLT; }
  virtual int spli(long, IGES_SPLI&) { return DPE_FEHLT; }
  virtual int trmt(long, IGES_TRMT&) { return DPE_FEHLT; }
  virtual int copd(long, IGES_COPD&) { return DPE_FEHLT; }
  virtual int color(long, IGES_COLOR&) { return DPE_FEHLT; }
  virtual int prop(long, IGES_PROP&) { return DPE_FEHLT; }
  virtual int text(long, IGES_TEXT&) { return DPE_FEHLT; }
  // Around the members of an area and of a contour: the kit opens the
  // area's hatch (or its anonymous block) and collects each contour's
  // curves into one boundary loop. flaeche_ende runs whether or not a
  // member was written.
  virtual int flaeche_anfang(long, IGES_FLAECHE&) { return 0; }
  virtual int flaeche_ende(long, IGES_FLAECHE&) { return 0; }
  virtual void kontur_anfang(long, IGES_KONTUR&, int /*soehne*/) {}
  virtual void kontur_ende(long) {}
  // Around the members of a group, subfigure or symbol that has a block of
  // its own with the kit: grup_anfang makes the block named by the record
  // current (its id into the record), grup_ende brings the previous block
  // back; grup then places the reference.
  virtual void grup_anfang(long, IGES_SBFG&) {}
  virtual void grup_ende(long, IGES_SBFG&) {}
  // Whether an area's curves that belong to no contour are chained into
  // contours of their own (IGES: members of the 230; the kit: hatch loops).
  virtual bool flaeche_ketten() const { return false; }
  // Complex elements over their written members.
  virtual int kontur(long, IGES_KONTUR&, const std::vector<ELEM_SOEHNE>&) { return DPE_FEHLT; }
  virtual int flaeche(long, IGES_FLAECHE&, const std::vector<ELEM_SOEHNE>&) { return DPE_FEHLT; }
  virtual int grup(long, IGES_SBFG&, const std::vector<ELEM_SOEHNE>&) { return DPE_FEHLT; }
  // A general label over its note (first member) and leaders; a leader.
  virtual int glab(long, IGES_GLAB&, const std::vector<ELEM_SOEHNE>&) { return DPE_FEHLT; }
  virtual int mspf(long, IGES_MSPF&) { return DPE_FEHLT; }
  // A subfigure definition over its members; an instance of the definition
  // written at the directory-entry pointer, placed by the matrix written at
  // the other (0: none).
  virtual int sbfg_defn(long, IGES_SBFG&, const std::vector<ELEM_SOEHNE>&) { return DPE_FEHLT; }
  virtual int sbfg_inst(long, IGES_SBFG&, int, int) { return DPE_FEHLT; }
  // A dimension (the row's type) over its written parts; the associativity
  // of a dimension with the elements it dimensions (402 form 13).
  virtual int mass(long, IGES_MASS&) { return DPE_FEHLT; }
  virtual int mass_asso(long, IGES_MASS&) { return DPE_FEHLT; }
  // Around the fetch of a dimension, which writes the dimension's parts:
  // the kit gathers them into a block of the dimension's own, which its
  // dimension entity (mass) then shows.
  virtual void mass_anfang(long, IGES_MASS&) {}
  virtual void mass_ende(long, IGES_MASS&) {}
  // Whether a dimension's note and arrowheads have entities in a DXF or
  // DWG output (the kit: a text and leaders; DXF release 12: none).
  virtual bool mass_notiz_und_pfeile() const { return false; }
  // A layer record: the kit defines the layer; other formats have none.
  virtual int layer(long, LayerRow&) { return 0; }
};

// The output of the run: the installed one, else IGES or DXF release 12 by
// the mode word.
DPE_AUSGABE& dpe010_ausgabe();
// Installs an output (null: back to the built-in choice).
void dpe011_setz_ausgabe(DPE_AUSGABE* ausgabe);

// The built-in outputs.
DPE_AUSGABE& dpe020_iges_ausgabe();
DPE_AUSGABE& dpe030_dxf12_ausgabe();

// Status number of a directory entry: two digits per status byte, "0" and
// the byte's digit; a byte out of its range gives "00". Eight characters,
// no terminator.
void dpe850_ezge_stat_flag(const STATUS* status, char* text);
