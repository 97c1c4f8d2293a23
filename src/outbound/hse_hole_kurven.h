// Fetchers of ellipses, splines and copious data: parameters read one after
// another. Results: 0; -1 a record that ends early or holds an unreadable
// value or a bad count (warning 1000), a spline that cannot be converted
// (warning 7205) or another keyword (ellipse, spline); -99 a copious-data
// kind that is not converted.
#pragma once

#include <vector>

class IGES_ELBG;
class IGES_TRMT;
class IGES_SPLI;
class IGES_COPD;
class VELM_ATTR;

// "ellips", "d_ellips", "d_arc_ellips": the conic in its definition space
// and the matrix that places it; both use the centre less the reference
// point.
int hse320_hole_elbg_datn(long row, long posi, IGES_ELBG* rec, IGES_TRMT* trmt);
// "spline": a uniform B-spline of control points as polynomial segments.
int hse360_hole_spli_datn(long row, long posi, IGES_SPLI* rec);
// n control points (x, y) of degree k into segments of four power-basis
// coefficients each (u from 0 to 1 per segment). 0, or -1 when the degree
// is not 1 to 3 or there are no more points than the degree.
int hse951_bspli_poly(const std::vector<double>& x, const std::vector<double>& y, int n, int k, int periodic,
                      int* segments, std::vector<double>* x_koef, std::vector<double>* y_koef);
// The spline record from the segments (type 112, B-spline, planar).
int hse952_spli_struk(const std::vector<double>& x_koef, const std::vector<double>& y_koef, int segments, int k,
                      IGES_SPLI* rec);
// "hatch" and the "d_" drawing primitives: point sequences of form 11, 63
// or 31. A row index below 0 leaves the table alone.
int hse710_hole_copd_daten(long row, long posi, IGES_COPD* rec);
