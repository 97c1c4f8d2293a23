// Fetchers of points, lines, circles and arcs: each re-reads the record of
// a row into its entity record (coordinates less the reference point) and
// sets the row's type, form and label. Results: 0; -99 a keyword the
// fetcher does not serve; -1 the record ends early or a value cannot be
// read (warning 1000 under the fetcher's module).
#pragma once

class IGES_PNKT;
class IGES_LINE;
class IGES_KRBG;

// "point", "d_point"; -99 for a point of the element file (not converted).
int hse200_hole_pnkt_datn(long row, long posi, IGES_PNKT* rec);
int hse240_hole_line_datn(long row, long posi, IGES_LINE* rec);  // "line", "d_line"
// "circle", "d_circle", "d_fill_arc", "d_arc_3p"
int hse280_hole_krbg_datn(long row, long posi, IGES_KRBG* rec);
