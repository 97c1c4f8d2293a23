// The drawing writer of the kit directions (-dxfout, -dwgout): the one
// drawing of a run, the block that receives new entities, how ellipses,
// splines, dimensions, leaders and hatches are written for the release,
// blocks and block references, the builders that turn the records of the
// outbound conversion into kit entities, and the audited save with the file
// type and release of DwgBase.
//
// Builder results: 0 written, -1 the kit refused the entity (its append gave
// a null id), -88 a substitute was written, -99 nothing written (by mode).
#pragma once

#include <string>

#include "kit/object.h"

namespace kit {
class Database;
class Entity;
struct HatchEdge;
}  // namespace kit

class VELM_ATTR;
class IGES_PNKT;
class IGES_LINE;
class IGES_COPD;
class IGES_KRBG;
class IGES_ELBG;
class IGES_SPLI;
class IGES_TEXT;
class IGES_SBFG;
class IGES_FLAECHE;
class IGES_MASS;
class IGES_MASS_TEXT;
class IGES_MSPF;
class PUNKT;

namespace DwgOut {

// The writer's half of the start-up: counters, modes, a new metric drawing
// with the application "ODA" and model space current. Called by init.
void newDrawing();
// The drawing of the run (null before init).
kit::Database* database();

// Modes: 0 the kit entity, 1 a substitute, 2 nothing. A setter stores 1 and
// 2 as given; any other value selects the automatic value for the release
// code of DwgBase at that moment.
void resetModes();
void setEllipseMode(short mode);
void setSplineMode(short mode);
void setDimensionMode(short mode);
void setLeaderMode(short mode);
void setHatchMode(short mode);
short ellipseMode();
short splineMode();
short dimensionMode();
short leaderMode();
short hatchMode();

// The block that receives new entities; setCurrentBlock returns the one
// that was current before.
kit::ObjectId setCurrentBlock(kit::ObjectId block);
kit::ObjectId currentBlock();
void activateModelSpace(double, double, double, double);
// A new block: "*x..."/"*d..." names unchanged, others corrected and given
// "_" and the next block number; up to R14 the corrected part is cut so
// that the whole name fits 31 characters. The id, also into *out.
kit::ObjectId createBlock(const char* name, kit::ObjectId* out);
int beginBlock(int, int);
int endBlock(int, int);
// A reference to the record's block (kit_id) in the current block, at its
// point, scale and rotation; mirror kind (int1) 1 mirrors in x, 2 in y.
int createInsert(IGES_SBFG& ref);
int nextHatchBlockNumber();
int nextDimBlockNumber();
int nextBlockNumber();
int applyAttributes(VELM_ATTR* attr, kit::Database& db, kit::Entity& entity);

// Turns the layer of filled hidden hatches on, thawed and unlocked.
void enableHatchLayer();
// Audits the drawing into the report beside the protocol and writes it with
// the type and release of DwgBase. 0, or -1 when the file could not be
// written (error "DwgOut::saveFile_3" with the reason and the path): a file
// this run created is removed; a directory, a device or a file that was
// there before is left as it was.
int saveFile(const char* path);

// Geometry builders.
int createPoint(IGES_PNKT& rec);
int createLine(IGES_LINE& rec);
int createWitnessLines(IGES_COPD& rec);
int createPolylineLines(IGES_COPD& rec);
int createSegmentLines(IGES_COPD& rec);
int createArc(IGES_KRBG& rec);
int createConic(IGES_ELBG& rec);
int createConicPolyline(IGES_ELBG& rec);
int createSpline(IGES_SPLI& rec);
int createSplinePolyline(IGES_SPLI& rec);
// Eccentric parameter in [0, 2pi) of a point relative to the centre, on an
// ellipse of major radius a whose axis has the angle theta; a point outside
// the auxiliary circle counts as on the major axis.
double ellipseParameter(const PUNKT& p, double a, double theta);

// One single-line text per string; 0, or -1 when any line was refused.
int createText(IGES_TEXT& rec);

// Hatches. createHatch opens a hatch (mode 0: 0, -1, or -99 for a solid
// area without a colour); mode 1 answers -88 and leaves the reference to
// the area's anonymous block to insertHatchBlock; mode 2 -99. Between
// beginHatchLoop and endHatchLoop, while a hatch is open, lines, arcs and
// conics become boundary curves of one loop; a loop without curves is not
// added. endHatch closes the hatch: 0, or -99 when it got no loop (the
// hatch is then removed from the drawing).
int createHatch(IGES_FLAECHE& area);
int beginHatchLoop(int expected);
int endHatchLoop();
int endHatch();
// A reference at the origin to an anonymous hatch block, in the current
// block (which must be another one); 0 or -1.
int insertHatchBlock(IGES_FLAECHE& area, kit::ObjectId block);
bool collectingLoop();
void addBoundary(const kit::HatchEdge& edge);
void resetHatch();

// Dimensions and leaders. makeDimensionText composes the text of a
// dimension for the release (at most 255 characters; longer texts are cut
// with a warning) and may clear the record's symbol and measure-kind words.
std::string makeDimensionText(IGES_MASS_TEXT& t);
// 1 when the record has a value text (its number then in mess_wert), else 0.
int parseNumber(IGES_MASS_TEXT& t);
double dimensionAngle(const PUNKT& origin, const PUNKT& p);
// A dimension entity whose picture is the block of `block` (mode 0), a
// reference to that block (mode 1, -88) or nothing (-99); the kind comes
// from the record's measure code.
int createDimension(IGES_MASS& dim, IGES_SBFG& block);
// A leader (mode 0), its solid arrowhead (mode 1: -88, or -1 below 3 tail
// points) or nothing (-99).
int createLeader(IGES_MSPF& leader);
// The arrowhead of a leader as a filled solid; -1 below 3 tail points.
int createLeaderLines(IGES_MSPF& leader);

// Installs the kit builders as the output of the outbound walk.
void installOutput();

}  // namespace DwgOut

// Enters the writer's save and hatch-layer steps into the driver's hooks.
void dwg002_verbinde_schreiber();
