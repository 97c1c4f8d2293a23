// The data model's steps of the translation driver: statistics, the entity
// table and the outbound seeding.
#pragma once

struct SttHooks;

// Enters the data model's functions into the driver's step table.
void ldv002_verbinde_schritte(SttHooks& h);
