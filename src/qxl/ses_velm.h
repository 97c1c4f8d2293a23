// The arguments almost every element statement begins with: the z argument
// of the element's level and, for curves, the line-style argument; before
// the statement the element's layer is made active (a named layer of the
// input, or the layer of its level) and, with a visibility property, the
// length Z set to the element's depth.
#pragma once

#include "igesmodel/igs_strc.h"

class QxlStream;

// Style names 1 .. 7.
extern const char* const line_style_name[8];

// Writes the line-style argument; counts one statement.
void ses210_create_velm_line_spec(long style, double width);
// Writes the z argument of the level.
void ses220_create_velm_line_ebne(long row, long level);
// Makes the layer of the level active (layers by level only).
void ses230_set_activ_layr(long row, long level);
// The depth of the row from a visibility property: 1 found (Z may have been
// set), 0 not.
long ses231_set_z_value(long row);
// The level a statement refers to: a negative level that the layer table
// did not define (only the first row's level may stay negative) is level 0.
long ses232_definierte_ebene(long level);

// The layer of an element: its named layer, else the layer of its level.
void ses_set_element_layer(long row, const VELM_ATTR& attr);
// The layer of an element, then its depth.
void ses233_setz_layer_und_tiefe(long row, const VELM_ATTR& attr);

// A named layer of kit input made active: its number, 0 for an unknown name.
long ses103_setz_layr_name(const char* name);
// The sub-layer statement of a layer row; 0.
long ses104_ezge_sub_layr(long row, const LayerRow* layer);

// Depth state: -1 never set, 1 Z holds the current element's depth, 0 not.
extern int z_flag;
extern int z_last_step;
