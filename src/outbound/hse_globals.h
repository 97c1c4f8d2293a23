// Start and end of the export-file reader's global state.
#pragma once

// Resets the reader's globals.
void dosinit_globals_hse_allg();
// Frees the reader's reference values and its element-id index.
void dosfree_globals_hse_allg();
