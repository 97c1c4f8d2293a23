// The QXL file frame: opening and header, session defaults, the start of the
// main model after group model files, the closing statements and the end of
// the output, and the comment lines of the driver's picture steps.
#pragma once

// Opens the QXL file and writes the header: 0, -6 (the layer tree cannot
// grow), -7 (the file cannot be opened).
int ses721_init_iges_ebne_numm();
// Session defaults: world, text font, blank layer, z lengths and the
// reference point (a scaled world for a model scale other than 1).
int ses100_init_qxl();
// The main model after the group model files: its session defaults and its
// layer table. 0, or -1 (error 370) when the layer tree cannot grow.
int ses621_ende_grup_all();
// The closing statements; closes the file. 0.
int ses820_bild_drst();
// End of the output: closes the file when it is still open (statistics-only
// runs). 0, or -1 (error 1031) when the QXL file could not be written
// completely.
int ses999_end_ausg();

// Comment lines of the driver's picture steps (lost while the file is
// closed); 0.
int ses800_begn_bild(const char* name);
int ses850_lade_bild(const char* name);
int ses860_addi_bild(const char* name);
int ses810_sich_bild();
