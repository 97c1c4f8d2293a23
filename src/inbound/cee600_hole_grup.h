// Fetchers of the structure entities that become groups and contours: IGES
// groups (402 forms 1, 7, 14, 15) with their name and reference point, name
// properties (406 form 15) and composite curves (102). A structure's
// members are fetched and created by passes nested in the outer ones; their
// element numbers land in the structure's entry for its writer.
#pragma once

#include "igesmodel/igs_strc.h"
#include "inbound/cee150_hole_sohn_elem.h"

// A name property: NP and its first value (empty when the record ends after
// NP) into dest. 0, or -1 when the record cannot be read.
long cee480_hole_property(long row, IGES_PROP* dest);
// The definition data of a group whose first two members are a point and a
// name property (in either order): name, reference point, and the rotation,
// mirror and scale of the group's transformation. Read once and kept in the
// row's slot; out gets a copy. 0, or -1 (no such data; out untouched).
long cee850_hole_utbi_datn(long row, IGES_SBFG* out, long* point_row, long* prop_row);
// A default group: named "<prefix>.<DE sequence number>" (the drawing name
// without a prefix), scale 1, level 0; a group row keeps a copy. 0, or -1.
long cee841_ezge_defl_gruppe(long row, IGES_SBFG* out, const char* prefix);

// Fetch-pass rows: a group and a composite curve with their members.
int cee600_hole_grup(FetchArgs& a);
int cee720_hole_kontur(FetchArgs& a);

// A sectioned area (230): its pattern data into the entry's record, its
// boundary and island curves fetched and created at once (their element
// numbers in the entry, for the plane writer). 0, or -1 (warning 235 when
// no curve could be fetched).
int cee390_hole_plus_flch(FetchArgs& a);
