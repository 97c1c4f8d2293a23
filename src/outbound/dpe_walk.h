// The outbound conversion: the rows of the entity table in hierarchical
// order, each fetched from the export file by the fetcher of its type and
// written by the creator of its type; the result becomes the row's status.
// Entity types are rows of one table (type, fetch-and-create function);
// later kinds add rows there.
#pragma once

#include <span>
#include <vector>

#include "igesio/igs_layout.h"
#include "igesmodel/igs_strc.h"

// The working records of the walk, one per record class.
struct DPE_ARBEIT {
  IGES_PNKT pnkt;
  IGES_LINE line;
  IGES_KRBG krbg;
  IGES_ELBG elbg;
  IGES_TRMT trmt;
  IGES_SPLI spli;
  IGES_COPD copd;
  IGES_TEXT text;

  // Set while the sons of an area or a contour are written: the status the
  // sons start from, and the son-list entry that keeps a copy of a curve's
  // record (its end points chain contours). Boundary curves are written
  // even when blanked.
  const STATUS* sohn_status = nullptr;
  ELEM_SOEHNE* eintrag = nullptr;
  // Set while an area's own curves are only fetched (the contour chaining
  // orients them before they are written): a boundary curve's record goes
  // into its entry and the fetch answers -77.
  bool nur_holen = false;
  // Groups, subfigure instances and symbols written inside the current
  // top-level element.
  long gruppen_zaehler = 0;
  // Rows whose son walk is running (a son among them closes a cycle), and
  // the rows of cycles already reported.
  std::vector<int> in_arbeit;
  std::vector<int> zyklus_gemeldet;
  // Structures left for later as nested too deep, reported so far.
  int zu_tief_gemeldet = 0;
  // Dimension parts an output keeps no entity for, reported once per run.
  std::vector<int> mass_gemeldet;

  void reset();
};

// A working record's attributes before a fetch: the son context's status
// bytes, or all zero.
template <class R>
void dpe_attr_vorbelegen(R& rec, const DPE_ARBEIT& w) {
  if (w.sohn_status)
    rec.attr.set(*w.sohn_status);
  else
    rec.attr.set();
}

// One entity type of the walk: fetch the row's element and create it.
// Result: 0 written, -1 error, -88 a substitute written, -99 not written,
// -77 fetched but not written, -10 handled elsewhere.
struct DPE_TYPE_ZEILE {
  int type;
  int (*ezge)(int row, int id, DPE_ARBEIT& arbeit);
};
std::span<const DPE_TYPE_ZEILE> dpe101_type_tabelle();

// Status character of a result ('\0': unchanged); other results are 'e'.
char dpe102_status_von(int result);

// The whole walk; 0. Warning 790 ("dpe100", protocol file) for every row
// that fails.
int dpe100_ezge_allg_elem();

// The view group of the whole drawing (row 0) at level PLUS: a property
// 406 form 6731 listing the written top elements level by level. 0, or -1
// when not written (DXF or DWG output, no element).
int dpe900_ezge_sicht_gruppe(long row, long id, SECT_ZEIL& zeil);
