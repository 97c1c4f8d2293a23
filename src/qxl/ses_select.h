// Element selection of the QXL command writer.
#pragma once

struct SttHooks;

// Resets the element selection; 0.
int ses421_sel_reset();
// Enters the QXL writer's steps that exist into the driver's step table.
void ses002_verbinde_schritte(SttHooks& h);
