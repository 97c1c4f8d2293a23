// Enters the IGES reading and writing steps into the driver's step table.
#pragma once

struct SttHooks;
void igs000_verbinde_schritte(SttHooks& h);
