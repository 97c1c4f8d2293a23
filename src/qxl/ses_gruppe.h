// Groups of the QXL file: one group statement over the element numbers of
// the members (IGES groups, dissolved subfigure instances, labels, symbols,
// unknown entities and the elements of a view), and the model files of
// subfigure definitions kept as user symbols.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// The group statement (and with _GINF its reference-point information). 0
// written (nothing with -edxout), -1 without members.
int ses500_ezge_velm_gruppe(long row, IGES_SBFG* group, IGES_TRMT* m, const long* members, long member_count,
                            ElemIds* ids);
// -edxout: the begin and end of a subfigure definition.
void ses497_begn_utbi(long row, const char* name);
void ses498_ende_utbi(long row, const char* name);
// Opens the model file of a subfigure definition: 0, or -1 (empty name, or
// the layer tree of its elements could not be built).
int ses600_anfg_grup(long row, const char* name);
// The levels of every descendant of the row into the layer tree (the sons
// of instances 408 not followed): 0, or -1 (error 370).
int ses601_ezge_abhg_glob_z_baum(long row);
// Saves and closes the model file; the numbering starts again. 0.
int ses620_ende_grup(const char* name);
