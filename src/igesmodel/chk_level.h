// VDA-IS conformance levels: level bit of an entity type and form, names of
// level sets, complex types and their priority in son lists.
#pragma once

#include <array>
#include <string>

// Level bits (also used in the mode word for the level chosen for a run).
inline constexpr int LSTF_G1 = 0x4;
inline constexpr int LSTF_G2 = 0x20;
inline constexpr int LSTF_G3 = 0x40;
inline constexpr int LSTF_B1 = 0x8;
inline constexpr int LSTF_B2 = 0x80;
inline constexpr int LSTF_PLUS = 0x10;

inline constexpr int G1_CNT = 7;
inline constexpr int G3_CNT = 5;
inline constexpr int B1_CNT = 10;
inline constexpr int B2_CNT = 4;
inline constexpr int PLUS = 5;
inline constexpr int KMPL = 19;
inline constexpr int PR_CNT = 21;
inline constexpr int ASS_DIM = 7;

inline constexpr std::array<int, G1_CNT> VDAIS_G1 = {100, 102, 104, 110, 112, 116, 124};
inline constexpr std::array<int, G3_CNT> VDAIS_G3 = {230, 114, 118, 120, 122};
inline constexpr std::array<int, B1_CNT> VDAIS_B1 = {202, 206, 210, 212, 214, 216, 218, 220, 222, 444};
inline constexpr std::array<int, B2_CNT> VDAIS_B2 = {410, 108, 404, 406};
inline constexpr std::array<int, PLUS> VDAIS_PL = {408, 308, 125, 314, 228};
inline constexpr std::array<int, KMPL> VDAIS_KM = {108, 118, 410, 404, 120, 122, 210, 216, 206, 202,
                                                   222, 218, 220, 402, 308, 408, 102, 230, 228};
inline constexpr std::array<int, PR_CNT> VDAIS_PR = {108, 118, 404, 410, 120, 122, 408, 308, 402, 230, 102,
                                                     210, 216, 206, 202, 222, 218, 220, 106, 104, 112};
inline constexpr std::array<int, ASS_DIM> VDAIS_ASS_DIM = {216, 206, 202, 222, 110, 100, 116};

// Level bit of the row's type and form (0: outside VDA-IS).
int chk001_in_vdais(long row);
// Level bit of a type and form (0: outside VDA-IS).
int chk002_hole_lstf(int type, int form);
// Four-character name of a set of level bits ("G1  ", "G1B2", "PLUS", "----",
// "??  "). The text lives in one module buffer that each call overwrites.
const char* chk010_hole_lstf(int bits);
// 1 for a complex type (one with members), else 0.
int chk200_ist_kmpl_type(int type);
// 1 for a type that can be dimensioned associatively, else 0.
int chk250_ist_ass_dim(int type);
// Place of a son in a son list: 0..20 by `VDAIS_PR`, else 99. The form rules
// of the inbound road look at the son's row.
int chk210_prio_kmpl(int type, long row);
// Priority from a type and the son's form, without a table row.
int chk211_prio_type_form(int type, int form);
// Form of a conic arc from its six coefficients: 1 ellipse, 2 hyperbola,
// 3 parabola, 0 impossible (error 470); a degenerate hyperbola or parabola
// gives warning 532.
int chk986_konk_form_koef(double a, double b, double c, double d, double e, double f);
// Form of the conic arc (104) whose directory entry and parameter record
// start at the given lines, from its coefficients A..F as chk986 judges
// them; 0 also when the record cannot be read (error 760) or a coefficient
// is missing.
int chk987_chck_conc_form(long directory_pointer, long parameter_pointer);
