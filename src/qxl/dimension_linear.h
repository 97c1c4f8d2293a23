// Linear dimensions (216): the writer that classifies the dimension and
// finds its points, and the statements of linear and chain-member
// dimensions with the selection code of a dimension ending on an arc.
#pragma once

#include <string>

#include "igesmodel/igs_strc.h"
#include "qxl/dimension_writer.h"
#include "qxl/ses_ids.h"

// Dimension kinds of a linear dimension.
enum LinearKind : int { LIN_CHAIN = 4, LIN_HOR = 5, LIN_VERT = 6, LIN_ALIGNED = 7, LIN_MEASURED = 8 };

// Points at the far ends of the witness lines (the arrowheads without
// them): the direction angle and the elements of the first and second
// dimensioned point.
void ses511_suche_bempkt(int kind, const IGES_MSPF* leader1, const IGES_MSPF* leader2, const IGES_COPD* witness1,
                         const IGES_COPD* witness2, double& angle, long& first, long& second);

// "E<n>=DTCreateLinearDimension(...)" of an IGES-read dimension; n.
long ses514_schreibe_lindim(long row, const IGES_MASS* dim, int kind, const std::string& settings,
                            const DimensionStatementTexts& t, double angle, double x, double y, double along,
                            double across, long first, long second, int selection);
// The same for a kit-read or DXF-read dimension from its text record and
// terminator list; n.
long ses514_schreibe_lindim_dwg(long row, IGES_MASS* dim, int kind, const std::string& settings,
                                const VEKTOR& point, const VEKTOR& text_position, long first, long second,
                                int selection);
// The direction statement and "measure_chain" of a chain member; the
// number of the chain dimension (the direction's number goes to ids).
long ses512_schreibe_chain(const std::string& settings, const std::string& pre, long reserved1,
                           const std::string& post, double height, long reserved2, long second, long direction_point,
                           double angle, long first, ElemIds* ids);
// Where on the measured arc the dimension ends: 0, 1 or 2.
int ses515_findsel_plc1plc2(double radius1, double radius2, const VEKTOR& centre1, const VEKTOR& centre2,
                            const IGES_MSPF* leader1, const IGES_MSPF* leader2);
