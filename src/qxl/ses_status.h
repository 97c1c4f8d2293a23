// Progress line of the QXL file: the percentage of finished rows, written as
// a statement when it changed and element statements were written since the
// last one.
#pragma once

// 0; writes "show_status_percent (" percent ")" when due (never in classic
// mode, never below the last percentage); the percentage is remembered
// either way.
int ses905_write_status(int percent);
