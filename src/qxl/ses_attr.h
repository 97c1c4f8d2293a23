// What most element statements end with besides their geometry: the colour
// text and the attribute text that ties the element to its entity, the
// separate attribute statement, and the marking of the members of composite
// curves and sectioned areas that are written as lines.
#pragma once

#include <string>

class QxlStream;

// "{r,g,b}", "{n}" or "{0}" for a colour of the attributes.
std::string ses870_hole_farb_text(long colour);
// "{}" with names off or without a row; else {"-",S} (DXF, DWG) or
// {"-",T,F,S,P} (IGES); name replaces "-" when given.
std::string ses900_hole_attr_text(long row, const char* name);
// With names on: set_dxfinfo / set_igesinfo for element n (counted as a
// statement).
void ses900_write_attrib(QxlStream& out, long n, long row, const char* name);
// Below a composite curve (102) or a sectioned area (230): a parametric
// spline, and in classic mode a conic, is marked to be written as lines.
void ses900_unzl_elem(long parent, long child);
