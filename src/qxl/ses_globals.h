// Start and end of the QXL command writer's global state.
#pragma once

// Creates the writer's global trees and sets its start values.
void dosinit_globals_ses_allg();
// Frees those trees.
void dosfree_globals_ses_allg();
