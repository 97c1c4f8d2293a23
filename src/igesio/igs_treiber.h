// The few driver services the IGES section code uses beside the entity
// records (declared here so that the records' headers and the driver's
// utility header, which both name a colour entry COL_TAB, meet in no file).
#pragma once

#include <cstdint>
#include <string>

void scl420_STR_low_to_upp(std::string& text);
const char* scl800_SYS_get_tim_dat(int form, std::int32_t* seconds, double* fraction);
extern double& MINM_RESO_WERT;

// Colour-table side of the resolution (pov_farb.cpp): the assignment
// tables' hooks for colour definitions and the Global line widths.
void pov319_zti_hooks_eintragen(int (*farb_defn)(long row, double rgb[3], long* numm),
                                void (*line_width)(double* max_width, long* gradations));
