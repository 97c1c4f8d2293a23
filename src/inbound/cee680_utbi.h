// Subfigure definitions (308, blocks) and their instances (408, inserts).
// A definition is written once per run as a symbol model file and placed
// instances load it as a user symbol; or, when instances are dissolved, the
// definition's elements are created again for every instance under its
// transformation and grouped. The subfigure table keeps one entry per
// definition name: it decides reuse and makes the written names safe file
// names that no two definitions share.
#pragma once

#include <string>

#include "igesmodel/igs_strc.h"
#include "inbound/cee150_hole_sohn_elem.h"

// The definitions below a drawing or a definition, written before it. 0,
// or -1 below the PLUS level.
long cee180_ezge_sohn_utbi(long row);
// Placed instances in views: every definition is written before the first
// view (while the QXL file is still in its model-file section), then the
// drawing's model is begun.
void cee185_alle_utbi();
// Writes a definition as a symbol model file the first time its name comes
// up. 0 written now; -10 a symbol of that name exists (made earlier, or in
// the symbol directory); -1 failed (also when that earlier one failed).
// dest receives the read and the written name.
int cee680_hole_plus_symb(long row, IGES_SBFG* dest, IGES_TRMT** out);
// The subfigure table: 0 new entry (the caller writes the symbol), -10
// reuse, -1 reuse of a failed definition or memory. The record's written
// name may change (a safe, unused file name).
int cee870_utbi_vorh_ezgt(long row, IGES_SBFG* record);
// The name as a file name: letters, digits, "_", "-" and "." kept, every
// other character "_", no "." after a "." nor at the start.
std::string cee871_datei_name(const std::string& name);

// Instance fetchers: placing (0 or -1) and dissolving (-88 or -1; the
// elements land in the entry's numbers).
int cee640_hole_plus_utbi(long row, IGES_SBFG* dest, IGES_TRMT** out);
int cee641_hole_plus_utbi(long row, IGES_SBFG* dest, IGES_TRMT* outer, IGES_TRMT* parent_trmt, ELEM_SOEHNE* entry);
// The definition's elements once more for a dissolved instance (transformed
// by `instance`, may be null) into the entry's numbers, with a note for
// every attribute definition. The create pass's result, or -1.
int cee681_hole_plus_symb(long row, IGES_SBFG* instance_rec, IGES_TRMT* outer, IGES_TRMT* parent_trmt,
                          IGES_TRMT* instance, ELEM_SOEHNE* entry);

// The notes made for attribute definitions are finished once created: a
// later view's walk must not take them again as notes of their own.
void cee682_attr_zeilen_fertig();

// Fetch-pass rows of 308 and 408.
int cee683_fetch_308(FetchArgs& a);
int cee684_fetch_408(FetchArgs& a);
