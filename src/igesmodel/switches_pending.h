// Configuration switches read by the data model. The configuration reader
// defines them; until it is part of the build these weak definitions keep
// their defaults.
#pragma once

extern int IGES_UBIS_ART;  // subfigures: 0 existing, 1 new, 2 dissolved
extern int IGES_SPEZ_ART;  // sender dialect
