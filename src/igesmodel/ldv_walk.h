// Walks over the entity table in the order its links give: the
// hierarchical order of independent rows, the sons of a row, the subfigure
// definitions below a row, fathers and sons of a type, the chain of
// transformation matrices of a row, and status on subtrees and on all rows.
// Every walk ends: a cycle of links or matrix pointers (a broken file) is
// reported and not followed.
#pragma once

#include <vector>

#include "igesmodel/ldv_table.h"

// Stage cursors of the hierarchical walk (rows still to test per stage).
inline int& LAYR_MERK_POSI = LDV_STATE.merk_posi[0];
inline int& SING_SBFG_MERK_POSI = LDV_STATE.merk_posi[1];
inline int& SBFG_MERK_POSI = LDV_STATE.merk_posi[2];
inline int& GRUP_MERK_POSI = LDV_STATE.merk_posi[3];
inline int& FLCH_MERK_POSI = LDV_STATE.merk_posi[4];
inline int& CURV_MERK_POSI = LDV_STATE.merk_posi[5];
inline int& GRUP_MERK_POSI_13 = LDV_STATE.merk_posi[6];
inline int& MASS_MERK_POSI = LDV_STATE.merk_posi[7];
inline int& LIMA_MERK_POSI = LDV_STATE.merk_posi[8];
inline int& RAMA_MERK_POSI = LDV_STATE.merk_posi[9];
inline int& ANMA_MERK_POSI = LDV_STATE.merk_posi[10];
inline int& DIMA_MERK_POSI = LDV_STATE.merk_posi[11];
inline int& GLAB_MERK_POSI = LDV_STATE.merk_posi[12];
inline int& KOMA_MERK_POSI = LDV_STATE.merk_posi[13];
inline int& PUMA_MERK_POSI = LDV_STATE.merk_posi[14];
inline int& VATR_MERK_POSI = LDV_STATE.merk_posi[15];
inline int& ELEM_MERK_POSI = LDV_STATE.merk_posi[16];

// Rows of the transformation matrices of a row, the outermost first.
using trmt_list = std::vector<int>;

int ldv061_init_merk_posi();  // all stage cursors to 1
// Next row in hierarchical order: 0, or -1 at the end (row out -1).
int ldv005_ezge_hier_ldst(int* row, int* id, int* number);
// Tests one row for a stage of the given type (0: any row with sons).
int ldv006_hole_hier_elem(int row, int type, int* id, int* number);
// 1 when no row of the type lies above the row; type 0: 1 when the row has no
// father or its newest father is a property (406).
int ldv001_ncht_abhg_elem(int row, int type);
// Next son of a row: 0; -3 no son list, -2 sons done and the row has a
// father, -1 sons done.
int ldv011_hole_next_abhg(int father, int* id, int* number, int* son);
// Next subfigure definition (308) below a row, depth first: 0 / -1.
int ldv012_hole_next_utbi(int row, int* zero, int* number, int* found);
int ldv020_get_sohn_of_type(int row, int type);       // first son of the type, or 0
int ldv021_get_next_sohn_of_type(int row, int type);  // next from sohn_posi, or 0 (rewound)
// Nearest father of the type along the reference cursors (444: any
// dimension), or 0.
int ldv401_get_vater_of_type(int row, int type);
// Whether a row (mode 1) or an element id (other modes) lies above a row
// along the newest fathers: 0 found (father and id out), -1 not.
int ldv400_check_if_son(int mode, int row, int unused, int* father, int* id);
// Chain of transformation matrices: 0, or -1 (442 pointer to no matrix,
// 448 a cycle, 449 a pointer outside the table, 370).
int ldv500_hole_abhg_trmt(int row, trmt_list* list);
int ldv200_setz_reku_fehl(int row, char c);  // status on the row and its sons
// The same down to `levels` levels below the row (1: its sons); rows deeper
// keep their status.
int ldv203_setz_reku_bis(int row, char c, int levels);
void ldv201_set_stat_all(char c);            // status on all eligible rows
int ldv251_setz_done(int row, char c);
int ldv252_setz_sohn_done(int row, char c);
int ldv880_setz_dirk_flag(int row, char c);
// 0 for a pointer 0 or positive and odd, else error 430 and -1.
int ldv844_setz_dirc_strc(int pointer, DIRC_ENTR* dirc);
int ldv155_reset_sohn_liste(std::vector<ELEM_SOEHNE>& children, int count);
int ldv156_copy_sohn_liste(const std::vector<ELEM_SOEHNE>& children, int count, int size,
                           std::vector<ELEM_SOEHNE>* out);
// Forget what the walks remembered about the links (after links change
// other than through the link operations of the table).
void ldv062_vergiss_merk();
