// Areas and contours of the outbound conversion, and the son walk they
// write their parts with. A contour is an IGES composite curve (102) over
// its written curves; an area at level PLUS an IGES sectioned area (230)
// over its contours, at level B1 alone a group (402 form 7) of its parts.
// Curves of an area that belong to no contour are chained into new contour
// rows (label "KONTUR  ", no record of their own), so that an area always
// points to contours.
#pragma once

#include <vector>

#include "igesio/igs_layout.h"
#include "igesmodel/igs_strc.h"
#include "outbound/dpe_kontur_kette.h"

struct DPE_ARBEIT;

// Writes the sons of a row that are not yet written and appends every
// written son (also one written before) to the list with its
// directory-entry pointer. The sons start from the given status bytes.
// Failed sons end 'e' with warning 790 ("dpe150") and take no entry.
// With nur_holen the boundary curves are only fetched: each takes an entry
// holding its record and pointer 0, and stays unwritten.
// 0 (an area left out at this level passes its parts on).
int dpe150_ezge_sohn_elem(long vater, std::vector<ELEM_SOEHNE>& kinder, const STATUS& status, DPE_ARBEIT& w,
                          bool nur_holen = false);

// A creator's output result: "no such entity in this format" is warning
// 7203 and -99; other failures -1.
int dpe151_ausgabe_ergebnis(int r, const char* modul);

// True for a son whose members join its father's: a group (or a symbol
// instance below PLUS) of the export file inside another element in IGES
// output, and a symbol definition below PLUS (its instance is a group of its
// elements). A group of the element file stays a group of its own.
bool dpe152_aufloesen(int sohn, int typ);

// The son-list entry of a written row: its row, type and directory-entry
// pointer.
ELEM_SOEHNE dpe153_eintrag(int row);

// The blanked-son test of the son walk's curves (lines, arcs, ellipses,
// splines): 1 when the son is written, that is when blanked elements are
// converted (_BLAN), the son's blank byte is not 1, or the father or one
// of its ancestors is an area or a contour (boundary curves stay even when
// blanked); 0 when it is left out.
int dpe_blank_sohn_ausgeben(long vater, char blank);
// 1 when a row that references the row (a father, its fathers, and so on)
// is an area (230) or a contour (102), else 0. Each row is looked at once.
int dpe_vorf_flch_kont(long row);

// A contour row: fetch, its curves, the composite curve. 0 written, -1 no
// curve written or the writer failed, else the fetch result.
int dpe700_ezge_kontur(int row, int id, DPE_ARBEIT& w);
// An area row by the level of the run: PLUS dpe420, B1 dpe400, otherwise
// not written (-99).
int dpe410_ezge_flch(int row, int id, DPE_ARBEIT& w);
int dpe420_ezge_plus_flch(int row, int id, DPE_ARBEIT& w);
// -88 written as a group, -1 no part written, else the fetch result.
int dpe400_ezge_flch(int row, int id, DPE_ARBEIT& w);

// The end points of the curve of a son-list entry: a line, an arc, an
// ellipse (moved by its matrix), a spline or a point. False for an entry
// without such a record.
bool dpe801_kante_von(const ELEM_SOEHNE& e, DPE_KANTE* kante);
