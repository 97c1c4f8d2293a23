// Enters the DXF release 12 reader and writer into the steps of the roads
// and the lookups of the assignment tables.
#pragma once

void dxf001_verbinde_schritte();

// The DXF line-type table in the lookups of the assignment tables.
void dxf002_zti_hooks();
