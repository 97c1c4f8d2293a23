// DXF release 12 writer: the start, header and tables parts of a DXF file
// and its lines, arcs, circles, points and copious data, written into the
// part files of the run (start, header, tables, blocks, entities) that the
// outbound road joins. Layers are made on demand, one per pair of line
// form and line width; line types come from the line-type assignment table.
//
// Every function returns 0, or -1 when its part file could not be written.
#pragma once

#include <cstdio>

class IGES_PNKT;
class IGES_LINE;
class IGES_KRBG;
class IGES_COPD;

// Anonymous blocks written so far.
extern int DXF_HATCH_COUNT;

int sse100_dxf_ezge_strt_sect();    // comment groups
int gte100_dxf_ezge_header_sect();  // HEADER section
int gte110_dxf_ezge_tables_sect();  // head of TABLES and the LTYPE table
int dxf150_write_layer();           // LAYER table, end of TABLES

// One row of the line-type assignment table.
int dxf211_add_linetype_from_zuor(int line_form, const char* name, const char* beschreibung, double laenge,
                                  int dash_anzl, const double* dash);

// The layer group of one entity (the colour is not used).
int dxf105_write_optionals(std::FILE* fp, int line_form, int farbe, double line_dick);

int vds200_dxf_ezge_pnkt_satz(IGES_PNKT* rec);
int vds240_ezge_dxf_line_satz(IGES_LINE* rec);
int vds280_ezge_dxf_krbg_satz(IGES_KRBG* rec);
// Copious data: an anonymous block "*X<n>" of LINEs in the blocks part and
// its INSERT in the entities part. Section lines take the points two by two
// (a last point without partner is left); a path joins every point to the
// next, so that no segment of a polyline or a closed curve is lost.
int vds710_dxf_ezge_copd_satz(IGES_COPD* rec, bool schnittlinien);

// Forgets the writer's layers and block count (a new run).
void dxf900_reset_writer();
