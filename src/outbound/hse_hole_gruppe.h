// Fetchers of the elements that gather others: groups, planes and graphic
// compounds ("group", "plane", "grafic"), user symbols ("user", "userdef",
// "userref"), layers, and drawing symbols ("symbol") with the text and the
// leader a comment carries as sub-elements.
//
// "userref" is read in one layout everywhere (the record scanner, the group
// fetch below level PLUS and the user-symbol fetch): the "deleted" word, a
// colour definition, the symbol name, a dropped word, the insertion point
// x, y, z, rotation, scale, the mirror word and the z value.
#pragma once

#include "igesmodel/igs_strc.h"

// A group-like record into a group record; the row becomes 402 form 7,
// label "GROUP   ". 0; -1 when a parameter is missing or unreadable. An
// element-file row copies its own record.
int hse600_hole_utbi_datn(long row, long posi, IGES_SBFG* g);

// A "layer" record; the row becomes 8888, label "LAYER   ". 0; missing
// parameters leave their fields as they were.
int hse888(long row, long posi, LayerRow* y);

// A "user", "userref" or "userdef" record into a subfigure record; the row
// becomes 408 form 0, label "USER    ". 0; -88 a "user" record that is not
// to be written as a symbol instance; -1 error (warning 1000 for a record
// that ends early).
int hse680_hole_symbol_daten(long row, long posi, IGES_SBFG* g);

// The file name of a "user" record into the definition name (the ending
// .top, .tod, .mop or .mod cut) and the subfigure name (without the path).
void hse681_symbol_namen(const std::string& datei, IGES_SBFG* g);

// A "symbol" record. For a comment the result type is 210 and two rows are
// added as unsorted sons of the row: the text (212) and the leader (214),
// each owning its record. Other kinds answer result type 0 and add no
// rows. 0; -99 unknown keyword or kind, or a comment whose sub-elements are
// not a text and then a leader; -1 a parameter before the kind is missing.
int hse220_hole_symbol_daten(long row, long* posi, long* typ, IGES_GLAB* glab, IGES_SYMBOL* symb);

// A "symbol_pfeil" sub-element: the arrowhead kind (form and size), the
// arrowhead point and two tail points, reference point subtracted. 0; -99
// another keyword; -1 a parameter missing or unreadable.
int hse214_hole_leader_daten(long row, long posi, IGES_MSPF* m);
