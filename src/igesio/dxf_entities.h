// DXF release 12 BLOCKS and ENTITIES sections into rows of the entity
// table: one row per entity, typed as the IGES entity the inbound
// conversion handles, with its record, directory fields and attributes;
// the drawing with its views; INSERTs linked to their BLOCKs and
// DIMENSIONs merged with their anonymous blocks.
#pragma once

#include <cstdio>
#include <vector>

#include "igesmodel/geom.h"

// The one drawing of a DXF input (row 404 and the drawing list): 0, -1 (370).
int ldv819_dxf_prepare_drawing();

// Sections: from the group after the section name to its ENDSEC. 0.
int stt844_dxf_read_blocks(std::FILE* fp);
int stt846_dxf_read_entities(std::FILE* fp);
// Entities from the group in hand until a group 0 that is no entity the
// reader handles (ENDBLK, ENDSEC or an unknown name): 0 with that group in
// hand; -1 at the end of the file.
int stt847_dxf_read_entities_intern(std::FILE* fp, int block, int* code, char* value, int size);
// INSERTs to their BLOCKs, DIMENSIONs into their anonymous blocks. 0.
int stt845_dxf_find_blocks();

// Common part of a row: directory fields, links to the enclosing block and
// the drawing, attributes. 0.
int ldv800_dxf_add_allg(int row, long start_line, int block);

// Creators: the new row in *row (0 when none was made); 0, or -1 (370).
int ldv801_dxf_add_line(int* row);
int ldv802_dxf_add_point(int* row);
int ldv803_dxf_add_circle(int* row);
int ldv804_dxf_add_arc(int* row);
int ldv806_dxf_add_solid(int* row);
int ldv807_dxf_add_text(int* row);
int ldv807_dxf_add_mtext(int* row);
int ldv808_dxf_add_shape(int* row);
int ldv809_dxf_add_block(int* row);
// Every cell of a MINSERT array gets its own row (cells: all rows made).
int ldv810_dxf_add_insert(int* row, std::vector<int>* cells);
int ldv811_dxf_add_attdef(int* row);
int ldv812_dxf_add_attrib(int* row);
// Reads the VERTEX and SEQEND groups following the POLYLINE's own groups.
int ldv813_dxf_add_poly(std::FILE* fp, int* row, int* code, char* value, int size);
int ldv817_dxf_add_viewport(int* row);
int ldv818_dxf_add_dimension(int* row);
// Extrusion direction to the row's transformation (arbitrary-axis rule).
int ldv820_dxf_add_trmt(int row, const VEKTOR& extrusion);

// Next row of the table as ldv125_get_next_free_index hands it out; 0
// with error 370 when the table cannot grow.
int ldv132_ext_locl_datn_strc();

// Forgets the block, insert and dimension lists of a read (a new run).
void dxf800_reset_listen();
