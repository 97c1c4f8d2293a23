// Dimensions of the inbound conversion: the fetchers of the six dimension
// types and of associative dimension groups (402 form 13), the create-pass
// rows that hand them to the dimension writer, and the fallback that writes
// a dimension as a group of its plain elements (named "MASS.<DE number>").
#pragma once

#include <memory>
#include <vector>

#include "igesmodel/igs_strc.h"
#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "qxl/ses_ids.h"

// Type fetchers: the row's record (parsed once into its slot) copied into
// dest, the row's transformation into *out, and the dimension's children
// fetched into dest's child list. The result of the children's fetch, or -1.
int cee512_hole_plus_abma(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);
int cee522_hole_plus_rama(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);
int cee532_hole_plus_duma(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);
int cee542_hole_plus_wima(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);
int cee552_hole_plus_puma(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);
int cee572_hole_plus_koma(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                          std::unique_ptr<IGES_TRMT>* out);

// The notes of the blocks that a DXF-read or kit-read dimension's block
// inserts (a release 12 dimension often holds its value text so), appended
// to its children: copies placed in the dimension's coordinates, as entries
// without a row that the create pass skips. The instances are followed
// down their definitions with their transformations.
void dimension_inserted_notes(long row, std::vector<ELEM_SOEHNE>& parts);

// The kind part of an angular dimension row (vertex and radius) without
// fetching its children: 0, or -1 when the row is none or cannot be read.
int cee543_wima_teil(long row, IGES_WIMA& out);

// 1 when the dimension was fetched through an associativity that
// references it (the measured geometry created, its numbers in ids), else 0.
int cee500_test_assoz_mass(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                           std::unique_ptr<IGES_TRMT>* out, ElemIds* ids);
// An associativity row: its dimension into dest, the measured geometry
// created. 0, the nested passes' result, or -1.
int cee505_hole_assoz_mass(long row, IGES_MASS* dest, IGES_TRMT* outer, IGES_TRMT* parent,
                           std::unique_ptr<IGES_TRMT>* out, ElemIds* ids);

// The dimension written as a group of its children: -88, the group
// writer's non-zero result, or -1 (no children, a failed create pass).
int cee510_ezge_velm_mass_grup(long row, IGES_MASS* dim, IGES_TRMT* outer, IGES_TRMT* m, ElemIds* ids);

// Fetch- and create-pass rows of the dimension types and of 402 form 13.
int cee501_fetch_mass(FetchArgs& a);
int cee502_create_mass(CreateArgs& a);
