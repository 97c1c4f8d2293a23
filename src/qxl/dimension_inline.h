// Pieces shared by the writers of radius, diameter and angular dimensions:
// the texts of a dimension as its statement writes them inline (value,
// pre- and post-text with height and text offset, then the four tolerance
// texts), the end of every dimension statement, the element of a measured
// element, the texts of a kit-read dimension and the style of a DXF one.
#pragma once

#include <string>

#include "qxl/dimension_note_value.h"
#include "qxl/dimension_placement.h"
#include "qxl/dimension_writer.h"

class ELEM_SOEHNE;
class IGES_MASS;
struct DXF_DIMSTYLE;

// The height slot: height x unit factor, or "3.5" for a height not above
// ALLG_SYST_EPSL.
std::string dim_height_text(double height);
// ,{"value","pre","post",{"",height,0.0,0,1},{along,across}}
std::string dim_inline_text_list(const DimensionStatementTexts& t, double along, double across);
// ,{"fit","symmetric","lower","upper"},  (the texts are escaped already)
std::string dim_inline_tol_list(const DimensionTolerances& tol);
// {x,y}
std::string dim_position(double x, double y);
// The blank flag, colour and attribute texts, ")" and the line end; counts
// the statement. The element number written (glob_elem_id, incremented).
long dim_statement_end(long row, const IGES_MASS& dim);

// The element of a measured element whose row has the given entity type,
// exactly one created element and its number array; else 0.
long dim_measured_element(const ELEM_SOEHNE& e, int type);

// Kit-read dimensions: collects text and leaders (heads placed by the
// transformation as the collector does it) and analyses the text: without a
// note one is made of the dimension's own text (" " without one); a longer
// own text replaces the note's first string. The terminators take the
// colours of leader 1 and, with both_colours, of leader 2.
void dim_kit_texts(IGES_MASS* dim, const IGES_TRMT* m, DimensionChildren& c, bool both_colours);
// The dimension style of a DXF-read dimension: its entry of the style
// table, the header's dimension variables for a negative index, null for an
// index beyond the table.
const DXF_DIMSTYLE* dim_dxf_style(const IGES_MASS& dim);
// Texts of a kit-read or DXF-read dimension from its text record, the
// tolerance texts escaped for QXL strings.
DimensionStatementTexts dim_record_texts(const IGES_MASS& dim);

// Placement input of an IGES-read dimension from its leaders and the text
// of its note.
DimensionPlacementInput dim_placement_input(const DimensionNoteTexts& nt, const IGES_MSPF* leader1,
                                            const IGES_MSPF* leader2, char kind);
// Statement texts of an IGES-read dimension from its note; the tolerance
// texts by ses504_hole_masstlp, which scales position and offset.
DimensionStatementTexts dim_note_texts(const DimensionNoteTexts& nt, double& x, double& y, double& along,
                                       double& across);
