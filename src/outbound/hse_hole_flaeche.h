// Fetchers of areas ("plane_part") and contours ("contour", "contour_part")
// for the area and contour creators: the hatch of an area, the level,
// colour and side code of a contour. The boundary curves are the rows'
// sons. Results: 0; -1 a record that ends early or holds an unreadable
// value (warning 1000) or, for an area, another keyword; -99 a contour of
// another keyword.
#pragma once

class IGES_FLAECHE;
class IGES_KONTUR;

int hse400_hole_flch_datn(long row, long posi, IGES_FLAECHE* rec);
// The side code goes into the attributes' line form: 1 outside, 2 inside,
// 3 neutral (0 as the caller preset it otherwise).
int hse700_hole_kontur_daten(long row, long posi, IGES_KONTUR* rec);
