// Per-key switches of the configuration file: one global value per key,
// given its default by the configuration reader and read everywhere.
// IGES_MESS_ART and IGES_TEST_ART live with the other run-wide values in
// globals.h.
#pragma once

extern int IGES_SPLI_ART;     // _SPLI/_SPLINE: splines (1) or polygons (0)
extern int IGES_MASS_ART;     // _MASS: dimensions
extern int IGES_MSPF_ART;     // DIN leaders
extern int IGES_GRAF_ART;     // _GRAF
extern int IGES_UBIS_ART;     // _USER/_UBIS: subfigures existing 0, new 1, dissolved 2
extern int IGES_TEXT_ART;     // _TEXT
extern int IGES_VIEW_ART;     // _VIEW: -1 unset, 0, 1, 2 border
extern long IGES_VIEW_NUM;    // _VINR
extern int IGES_TIME_PROT;    // _TIME: run times in the protocol
extern int IGES_TIME_CAD;     // _TCAD
extern int IGES_NAME_PROT;    // _NAME
extern int IGES_GINF_PROT;    // _GINF
extern int IGES_DATP_PROT;    // _DATP: protocol notes 0, 1, 2 all
extern int IGES_STAT_PROT;    // _STAT: statistics also on standard output
extern int IGES_BLAN_ART;     // _BLAN
extern int IGES_UNIT_ART;     // _UNIT: 0 none, 1 inch, 2 mm
extern int IGES_GRUP_ART;     // _GRUP
extern int IGES_SIST_ART;     // _SIST
extern int IGES_INBI_ART;     // _INBI
extern int IGES_LAYR_ART;     // _LAYR
extern int IGES_SPEZ_ART;     // _SPEZ/_SPEC: sender dialect, 99 automatic
extern int IGES_WORLD_ART;    // _WORL/_WELT
extern int IGES_POINT_ART;    // _POIN/_PUNK
extern int IGES_KRBG_ART;     // _KRBG/_ARC
extern int IGES_ELLI_ART;     // _ELLI
extern int IGES_BRX_VERSION;  // _BRXV: 1 classic, 99 latest, 9999 default
extern double IGES_WTXT_FAKT; // _WTEXT/_WTXT: 0.1 to 2.9, 0 until set
