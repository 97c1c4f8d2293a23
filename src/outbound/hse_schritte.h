// Enters the export-file reader and the outbound conversion into the
// driver's steps and the colour lookups of the assignment tables.
#pragma once

struct SttHooks;
void hse002_verbinde_schritte(SttHooks& h);
