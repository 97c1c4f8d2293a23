// Splines: the target system's one free curve is a uniform B-spline given
// by its control points (DTCreateSpline). Parametric splines (112) are
// turned into Bezier segments, checked for continuity at every joint and cut
// into pieces a B-spline of their degree carries; rational B-splines (126)
// keep their control points; hyperbolas and parabolas hand in their Bezier
// segments. The control points become point elements, then one statement is
// written per piece.
#pragma once

#include <vector>

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// Work data of the conversion of one parametric spline.
struct SPLI_ARBEIT {
  int grad = 0;                               // degree 1 .. 3
  long n = 0;                                 // segments
  std::vector<std::vector<PUNKT>> bez;        // per segment grad + 1 Bezier points (z 0)
  std::vector<int> stetig;                    // per joint: -1 apart, 0 meet, 1 tangent, 2 curvature
  long brueche = 0;                           // joints below grad - 1
  int periodisch = 0;
  std::vector<long> grenzen;                  // piece bounds (segment indices, the first may be negative)
  std::vector<std::vector<PUNKT>> stuecke;    // per piece its B-spline control points
  std::vector<std::vector<long>> punkt_numm;  // per piece the point elements of its control points
};

// 0 .. 3: the highest power with a non-zero x or y coefficient; -1 none.
int ses951_spl_grad(const std::vector<double>& x_koef, const std::vector<double>& y_koef, long n);
// The Bezier points of every segment; 0, or -1 (error 370).
int ses952_poly_bez(const IGES_SPLI& s, SPLI_ARBEIT& w);
// The continuity of every joint (joint 0 is the closure) and the breaks; 0 or -1.
int ses953_diff_grad(SPLI_ARBEIT& w);
// Periodic flag and piece bounds; 0 or -1.
int ses954_grenzen(SPLI_ARBEIT& w);
// Per piece the B-spline control points; 0 or -1.
int ses955_bez_bsp(SPLI_ARBEIT& w);
// Every control point of every piece transformed by m (in place) and
// written as a point element: the first of a piece from the nearest known
// point, the others from the piece's first. 0, or -1.
int ses956_ezge_kontrollpkte(std::vector<std::vector<PUNKT>>& stuecke, IGES_TRMT* m,
                             std::vector<std::vector<long>>& numm);
// One DTCreateSpline per piece (degree at most 4); the spline numbers are
// appended to ids even when its capacity is 0. 0, or -1.
int ses957_ezge_b_splines(const std::vector<std::vector<long>>& numm, int grad, int periodisch, long level,
                          long row, const VELM_ATTR& attr, ElemIds* ids);
void ses958_free_spl(SPLI_ARBEIT& w);

// Writers: 0; -1 out of memory, no extent (degree below 1) or, for a
// B-spline, no control points.
int ses360_ezge_velm_spli(long row, IGES_SPLI* spline, IGES_TRMT* m, ElemIds* ids);
int ses380_ezge_velm_bspl(long row, IGES_BSPL* spline, IGES_TRMT* m, ElemIds* ids);
