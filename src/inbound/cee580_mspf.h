// Leaders (IGES 214): the fetcher that reads a leader's arrowhead sizes,
// arrowhead point and tail points, and the writer that draws the leader as
// plain geometry: its path as lines (or as arcs about the vertex when it
// belongs to an angular dimension) and its arrowhead as lines and arcs of
// the arrowhead form.
#pragma once

#include "igesmodel/igs_strc.h"
#include "inbound/cee150_hole_sohn_elem.h"
#include "inbound/cee160_ezge_sohn_elem.h"
#include "qxl/ses_ids.h"

// Fetch-pass row of a leader: the record parsed once into the row's slot,
// a copy and the row's transformation into the entry. 0, or -1 (error 370,
// 760, or a broken parameter record).
int cee582_hole_plus_mspf(FetchArgs& a);

// The leader's path and arrowhead through the line and arc writers; every
// piece's element number goes to ids. 0 when at least one piece was
// written, else the arrowhead's result (-1).
int cee580_ezge_mspf(long row, IGES_MSPF* leader, IGES_TRMT* m, ElemIds* ids);

// The arrowhead alone, drawn by the form of the row (mapped through the
// leader-form table; the row keeps its form). angular: the kind part of
// the leader's angular dimension (its vertex orients the arrowhead along
// the dimension arc), or null. 0 when a piece was written, else -1
// (warning 700 for a form outside 1 .. 11).
int cee585_ezge_mspf_spiz(long row, IGES_MSPF* leader, IGES_TRMT* m, const IGES_WIMA* angular, ElemIds* ids);

// Create-pass row of a leader.
int cee581_create_mspf(CreateArgs& a);
