// egr: vector functions on points and lines, circles, arcs and the
// transformation matrices of entity 124. Functions returning VEKTOR* or
// double* hand out one static result that the next call of a function
// writing the same static overwrites: copy it at once.
#pragma once

#include "igesmodel/geom.h"

class IGES_TRMT;

VEKTOR* egr200_VEC_get_cir_pnt(const VEKTOR* a, const VEKTOR* c, const double& r);
VEKTOR* egr210_VEC_get_lin_pnt(const VEKTOR* x, const VEKTOR* p, const VEKTOR* d);
VEKTOR* egr220_VEC_ppd_axs_pnt(const VEKTOR* a, const VEKTOR* u, const VEKTOR* c, double& dist);
// 0, or -1 for a degenerate circle or c at the centre.
int egr230_VEC_ppd_axs_pnt_cir(const VEKTOR* m, const VEKTOR* b, const VEKTOR* c, VEKTOR* out,
                               double& dist);
double* egr300_VEC_lin_cir_itr(const VEKTOR* x, const VEKTOR* p, const VEKTOR* d,
                               const VEKTOR* m, const double& r, VEKTOR* out);
double* egr310_VEC_lin_lin_itr(const VEKTOR* x, const VEKTOR* p1, const VEKTOR* d1,
                               const VEKTOR* p2, const VEKTOR* d2, VEKTOR* out);
// 2 equal base points, 1 found, 0 parallel, -1 almost parallel.
int egr320_VEC_lin_isc_lin(const VEKTOR* p1, const VEKTOR* d1, const VEKTOR* p2,
                           const VEKTOR* d2, VEKTOR* out);
int egr355_VEC_trf_ang(double& ang, const IGES_TRMT* m);
int egr356_VEC_get_trf_ang_mir(const IGES_TRMT* m, double& ang, int& mir, double& scale);
void egr360_VEC_rot_pnt(VEKTOR* v, const IGES_TRMT* m);
void egr365_VEC_rot_pnt_ang(VEKTOR* v, double a);
void egr380_VEC_ezg_inv_mtr(const VEKTOR* o, double& a, int mode, IGES_TRMT* m);
void egr381_VEC_ezg_mtr(const VEKTOR* o, double a, double s, int mode, IGES_TRMT* m);
double egr390_VEC_det_mat(const IGES_TRMT* m);
VEKTOR* egr410_VEC_oth_nrm(const VEKTOR* v);
int egr440_VEC_get_arc_bis_point(VEKTOR c, const VEKTOR* p1, VEKTOR* p2, VEKTOR* out);
int egr456_VEC_swp_pnt(VEKTOR* a, VEKTOR* b);
VEKTOR* egr660_VEC_get_vec_prd(const VEKTOR* a, const VEKTOR* b);
// 2, 1 or 0 intersections.
int egr910_VEC_cir_isc_lin(const VEKTOR* m, const double& r, const VEKTOR* p, const VEKTOR* d,
                           VEKTOR* out1, VEKTOR* out2);
// 0, -1 fewer than 4 asked, -2 fewer than 3 slots, -3 no memory.
int egr950_VEC_gen_arc_ipo(const VEKTOR* m, const VEKTOR* a, const VEKTOR* e, int& n,
                           VEKTOR* pts);
int egr975_VEC_tst_cir_pnt(const VEKTOR* a, const VEKTOR* b, const VEKTOR* m, const VEKTOR* t);
int egr985_VEC_tst_pnt_cir(const VEKTOR* a, const VEKTOR* b, const VEKTOR* m, const VEKTOR* t);
// 0 for a determinant of 1 (also null or identity), else -1.
int egr990_VEC_get_trm_det(const IGES_TRMT* m, double& det);
double dmod(double a, double b);
double int_pow(double a, double e);
