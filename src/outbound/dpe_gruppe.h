// Groups, subfigures, symbols, layers and general labels of the outbound
// conversion. Below level PLUS a group (and a symbol instance, as a group
// of its definition's elements) is an IGES group 402 form 7; at PLUS a
// group leads with its name (406 form 15) and its point (116), and a
// symbol instance is a singular subfigure instance 408 of a subfigure
// definition 308 written once per definition name. DXF release 12 writes
// the members only. A layer row writes nothing in these formats. The kit
// puts the members of each group and definition into a block of its own,
// placed by block references, and defines the layers.
#pragma once

#include <vector>

#include "igesio/igs_layout.h"
#include "igesmodel/igs_strc.h"

struct DPE_ARBEIT;

// Walk rows (type, id, working state): 402 by level, 408 by level, an
// unreferenced 308, 8888, and 210.
int dpe402_ezge_grup(int row, int id, DPE_ARBEIT& w);
int dpe408_ezge_symb(int row, int id, DPE_ARBEIT& w);
int dpe308_ezge_defn(int row, int id, DPE_ARBEIT& w);
int dpe888(int row, int id, DPE_ARBEIT& w);
int dpe220_ezge_glab_or_symb(int row, int id, DPE_ARBEIT& w);

// A group below PLUS: 0 written, -1 no member written (warning 230), else
// the fetch result (error 510).
int dpe600_ezge_grup(int row, int id, DPE_ARBEIT& w);
// A group at PLUS: name property and point first, then the members.
int dpe640_ezge_plus_utbi(int row, int id, DPE_ARBEIT& w);
// A symbol instance at PLUS: 0, -10 its definition was written before,
// -88 not a plain symbol (warning 511; the caller writes a PLUS group),
// -1 error.
int dpe680_ezge_plus_symb(int row, int id, DPE_ARBEIT& w);
// A subfigure definition: its own sons (eigene) or the given members.
int dpe690_ezge_sbfg_defn(long row, bool eigene, IGES_SBFG& s, const std::vector<ELEM_SOEHNE>& liste,
                          DPE_ARBEIT& w);
// The definitions written in this run, by definition name: 1 found (its
// directory-entry pointer; the record takes the definition's kit block),
// else 0 (-99 for an empty list).
int dpe870_pruefe_subf_defn(IGES_SBFG& g, int* de);
int dpe880_merke_subf_defn(const IGES_SBFG& g, int de);

// Sons whose records are attached to their rows (the note and leader of a
// general label): written, their entries appended. 0, or -1 when a son has
// no record.
int dpe160_ezge_sohn_elem(long vater, std::vector<ELEM_SOEHNE>& kinder, DPE_ARBEIT& w);
// A leader (214).
int dpe560_ezge_mspf(long row, long id, IGES_MSPF& m, SECT_ZEIL& zeil);
