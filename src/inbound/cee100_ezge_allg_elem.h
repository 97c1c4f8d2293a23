// The inbound conversion: walks the entity table drawing by drawing and
// view by view (or once over the whole table without view handling), runs a
// fetch and a create pass for each, writes the views and their statistics
// and ends the QXL file with its closing statements.
#pragma once

struct SttHooks;

// 0; -1 when the working lists cannot be made (error 370; no closing
// lines), else the result of the first pass that failed.
long cee100_ezge_allg_elem();

// Later parts of the conversion that the driver calls when they exist: the
// subfigure definitions of a drawing, created before its views.
struct CeeSpaeter {
  long (*cee180_ezge_sohn_utbi)(long drawing_row) = nullptr;
};
extern CeeSpaeter CEE_SPAETER;

// Enters the conversion into the driver's step table.
void cee002_verbinde_schritte(SttHooks& h);
