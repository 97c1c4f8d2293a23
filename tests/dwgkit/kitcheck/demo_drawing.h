// A drawing built through the kit with one or more of every entity kind the
// kit writes, for the round-trip tests and the ezdxf checks.
#pragma once

#include <memory>
#include <string>

#include "kit/kit.h"

namespace kitdemo {

// 40 characters, beyond the 31 allowed before R2000, where it is cut to
// "A_LAYER_NAME_OF_FORTY_CHARACTER".
inline constexpr const char* kLongLayer = "A_LAYER_NAME_OF_FORTY_CHARACTERS_LONG_XY";

// Sets the layer and hands ownership to the database. The returned reference keeps the concrete
// type and relies on the kit holding on to the same object.
template <class T>
T& add(kit::Database& db, kit::BlockRecord* b, std::unique_ptr<T> e, const char* layer = "0") {
  e->layer = layer;
  // Must be taken before the move, which leaves e empty.
  T& ref = *e;
  db.appendEntity(b, std::move(e));
  return ref;
}

// The returned pointer doesn't own the record; it serves to append entities while the database
// lives.
inline kit::BlockRecord* block(kit::Database& db, const std::string& name, bool anonymous = false) {
  auto b = std::make_unique<kit::BlockRecord>();
  b->name = name;
  if (anonymous) b->flags = kit::BlockRecord::Anonymous;
  kit::BlockRecord* raw = b.get();
  db.addBlock(std::move(b));
  return raw;
}

// Table records come first and entities after them, because the links are plain names: WALLS names
// DASHED, BX_DIST names ISO, the reference names DOOR. Renaming a record means changing each place
// that names it.
inline std::unique_ptr<kit::Database> makeDemo() {
  auto db = kit::createDatabase(true);
  using namespace kit;
  auto dashed = std::make_unique<LinetypeRecord>();
  dashed->name = "DASHED";
  dashed->description = "__ __ __";
  // A positive length is a stroke and a negative one a gap: 5 drawn, 2.5 empty, repeating every
  // 7.5 units.
  dashed->dashes = {5.0, -2.5};
  db->addLinetype(std::move(dashed));
  auto walls = std::make_unique<LayerRecord>();
  walls->name = "WALLS";
  walls->color = 1;
  walls->linetype = "DASHED";
  db->addLayer(std::move(walls));
  auto longLayer = std::make_unique<LayerRecord>();
  longLayer->name = kLongLayer;
  longLayer->color = 3;
  longLayer->flags = LayerRecord::Frozen;
  db->addLayer(std::move(longLayer));
  auto iso = std::make_unique<TextStyleRecord>();
  iso->name = "ISO";
  iso->fontFile = "isocp.shx";
  db->addTextStyle(std::move(iso));
  auto ds = std::make_unique<DimStyleRecord>();
  ds->name = "BX_DIST";
  ds->set(DimVar::Dimtxt, 3.5);
  ds->set(DimVar::Dimasz, 3.5);
  ds->textStyle = "ISO";
  db->addDimStyle(std::move(ds));
  db->addAppId("ODA");

  BlockRecord* door = block(*db, "DOOR");
  // A base point off zero: the reference below places the block's point (1, 2), not its (0, 0), at
  // (50, 50).
  door->origin = {1.0, 2.0, 0.0};
  {
    auto l = std::make_unique<Line>();
    l->start = {0, 0, 0};
    l->end = {0, 10, 0};
    add(*db, door, std::move(l));
    auto a = std::make_unique<Arc>();
    a->center = {0, 0, 0};
    a->radius = 10;
    a->startAngle = 0;
    a->endAngle = kPi / 2;
    // Takes its colour from the reference that inserts the block.
    a->color = kColorByBlock;
    add(*db, door, std::move(a));
    auto ad = std::make_unique<AttributeDefinition>();
    ad->tag = "PART";
    ad->prompt = "Part number";
    ad->text = "D-1";
    ad->position = {2, 2, 0};
    ad->height = 2.5;
    add(*db, door, std::move(ad));
  }

  BlockRecord* ms = db->modelSpace();
  auto p = std::make_unique<Point>();
  p->position = {1.5, 2.25, 0.0};
  add(*db, ms, std::move(p));
  auto line = std::make_unique<Line>();
  line->start = {0.1, 0.2, 0.0};
  // Thirds and sevenths have no finite decimal form, so the precision of written numbers shows in
  // a round trip.
  line->end = {100.0 / 3.0, 2.0 / 7.0, 1.0};
  line->color = 5;
  line->linetype = "DASHED";
  add(*db, ms, std::move(line), "WALLS");
  auto arc = std::make_unique<Arc>();
  arc->center = {10, 10, 0};
  arc->radius = 4.5;
  // Angles are in radians here, while DXF stores those of an ARC in degrees.
  arc->startAngle = 0.25;
  arc->endAngle = 2.5;
  add(*db, ms, std::move(arc), kLongLayer);
  auto circle = std::make_unique<Circle>();
  circle->center = {-5, 3, 0};
  circle->radius = 1.25;
  add(*db, ms, std::move(circle));
  auto ell = std::make_unique<Ellipse>();
  ell->center = {20, 5, 0};
  // A vector from the centre, not a point: the axis ends at (26, 7). Its length is about 6.32, and
  // the ratio 0.4 makes the minor one about 2.53.
  ell->majorAxis = {6, 2, 0};
  ell->ratio = 0.4;
  ell->startParam = 0.0;
  ell->endParam = kPi;
  add(*db, ms, std::move(ell));
  auto spl = std::make_unique<Spline>();
  spl->degree = 3;
  spl->controlPoints = {{0, 0, 0}, {5, 8, 0}, {10, -3, 0}, {15, 4, 0}, {20, 0, 0}};
  // The knot count must be control points + degree + 1, here 5 + 3 + 1 = 9; the second spline
  // needs 4 + 3 + 1 = 8.
  spl->knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  add(*db, ms, std::move(spl));
  auto spl2 = std::make_unique<Spline>();
  spl2->degree = 3;
  spl2->flags = Spline::Planar | Spline::Rational;
  spl2->controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  // One weight for each control point, as the Rational flag demands.
  spl2->weights = {1.0, 0.5, 0.5, 1.0};
  spl2->knots = {0, 0, 0, 0, 1, 1, 1, 1};
  spl2->fitPoints = {{0, 0, 0}, {2, 1.5, 0}, {4, 0, 0}};
  add(*db, ms, std::move(spl2));
  auto text = std::make_unique<Text>();
  text->text = "Ma\xDF \xC4\xD6\xDC 100%%d";
  text->position = {10, 20, 0};
  text->height = 2.5;
  text->rotation = 0.5;
  text->style = "ISO";
  add(*db, ms, std::move(text));
  auto text2 = std::make_unique<Text>();
  text2->text = "right";
  text2->position = {30, 20, 0};
  // With a justification other than the default, this point places the text; modes 2 and 3 are
  // right and top.
  text2->alignment = {30, 20, 0};
  text2->horizontalMode = 2;
  text2->verticalMode = 3;
  add(*db, ms, std::move(text2));
  auto mt = std::make_unique<MText>();
  mt->contents = "A\\PB\\P{\\fArial|b1;C}";
  mt->location = {0, 50, 0};
  mt->height = 3.0;
  mt->attachment = 1;
  add(*db, ms, std::move(mt));
  auto ins = std::make_unique<BlockReference>();
  ins->block = "DOOR";
  ins->position = {50, 50, 0};
  ins->scale = {2, 2, 1};
  ins->rotation = 0.75;
  auto att = std::make_unique<Attribute>();
  att->tag = "PART";
  att->text = "D-7";
  att->position = {52, 52, 0};
  att->height = 2.5;
  // Set by hand because the attribute goes straight into the reference and not through add(),
  // which sets the layer of the others.
  att->layer = "0";
  ins->attributes.push_back(std::move(att));
  add(*db, ms, std::move(ins));

  // Dimensions, each with a block of its own.
  for (int type = 0; type <= 6; ++type) {
    // Type 0 gets "*D1" and type 6 "*D7"; the dimension must carry the same name as its block.
    std::string name = "*D" + std::to_string(type + 1);
    BlockRecord* b = block(*db, name, true);
    auto dl = std::make_unique<Line>();
    dl->start = {0, 0, 0};
    dl->end = {10, 0, 0};
    add(*db, b, std::move(dl));
    auto d = std::make_unique<Dimension>(type);
    d->block = name;
    d->style = type == 0 ? "BX_DIST" : "Standard";
    // All types get the same set of points; the type decides which of them matter.
    d->defPoint = {10, 5, 0};
    d->textPoint = {5, 6, 0};
    d->p13 = {0, 0, 0};
    d->p14 = {10, 0, 0};
    d->p15 = {3, 3, 0};
    d->p16 = {6, 6, 0};
    d->rotation = type == 0 ? kPi / 6 : 0.0;
    // Types 3 and 4 are the diameter and radius dimensions, the ones with a leader.
    d->leaderLength = type == 3 || type == 4 ? 2.0 : 0.0;
    // "<>" stands for the measured value, so the text shows the measurement followed by "mm".
    if (type == 1) d->text = "<> mm";
    add(*db, ms, std::move(d));
  }

  auto solid = std::make_unique<Solid>();
  solid->corners[0] = {0, 0, 0};
  solid->corners[1] = {1, 0, 0};
  solid->corners[2] = {0, 1, 0};
  // Repeating the third corner makes the solid a triangle.
  solid->corners[3] = {0, 1, 0};
  add(*db, ms, std::move(solid));
  auto pl = std::make_unique<Polyline>();
  pl->setFlags(Polyline::Closed);
  for (auto [x, y, b] : {std::tuple{0.0, 0.0, 1.0}, {10.0, 0.0, 0.0}, {10.0, 10.0, -0.5}}) {
    auto v = std::make_unique<Vertex>();
    v->position = {x, y, 0};
    // The bulge is the tangent of a quarter of the arc's angle and belongs to the segment starting
    // at this vertex. 1 gives a half circle; -0.5 gives about 106 degrees clockwise on the closing
    // segment.
    v->bulge = b;
    pl->vertices.push_back(std::move(v));
  }
  add(*db, ms, std::move(pl));
  auto lw = std::make_unique<LwPolyline>();
  lw->vertices = {{0, 0, 0, 0, 0.5}, {5, 0, 0.1, 0.2, 0}, {5, 5, 0, 0, 0}};
  lw->flags = 1;
  add(*db, ms, std::move(lw));
  auto leader = std::make_unique<Leader>();
  leader->vertices = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
  add(*db, ms, std::move(leader));
  auto solidHatch = std::make_unique<Hatch>();
  HatchLoop box;
  // PolylineLoop says that the boundary is in the vertices; the loop of the second hatch goes
  // without that flag and fills its edges instead.
  box.flags = HatchLoop::External | HatchLoop::PolylineLoop;
  box.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  solidHatch->loops.push_back(box);
  solidHatch->color = 3;
  add(*db, ms, std::move(solidHatch));
  auto hatch = std::make_unique<Hatch>();
  hatch->pattern = "ANSI31";
  hatch->solidFill = false;
  hatch->patternScale = 2.0;
  hatch->patternAngle = 0.0;
  HatchPatternLine pline;
  pline.angle = kPi / 4;
  // At right angles to the 45 degree lines; 2.2097 * 1.4142 gives a spacing of 3.125.
  pline.offset = {-2.2097086912079607, 2.2097086912079607, 0};
  hatch->patternLines.push_back(pline);
  HatchLoop edges;
  edges.flags = HatchLoop::External;
  HatchEdge e1;
  e1.type = HatchEdge::LineEdge;
  e1.start = {0, 0, 0};
  e1.end = {10, 0, 0};
  HatchEdge e2;
  e2.type = HatchEdge::ArcEdge;
  e2.center = {5, 0, 0};
  e2.radius = 5;
  e2.startAngle = 0;
  e2.endAngle = kPi;
  // Edges must join in order: the line runs from (0, 0) to (10, 0), and the arc returns from there
  // over (5, 5) to the start, closing a half disc.
  edges.edges = {e1, e2};
  hatch->loops.push_back(edges);
  add(*db, ms, std::move(hatch));

  BlockRecord* ps = db->paperSpace();
  auto vp = std::make_unique<Viewport>();
  vp->center = {200, 150, 0};
  vp->width = 200;
  vp->height = 100;
  // Number 1 is by convention the paper space sheet itself, so a viewport on it starts at 2.
  vp->number = 2;
  vp->viewCenter = {1000, 500, 0};
  // 400 model units fit into the height of 100, a scale of 1:4.
  vp->viewHeight = 400;
  add(*db, ps, std::move(vp));
  auto psLine = std::make_unique<Line>();
  psLine->start = {0, 0, 0};
  psLine->end = {420, 297, 0};
  add(*db, ps, std::move(psLine));
  return db;
}

// Layers, a TEXT and an MTEXT in scripts beyond Latin-1, in the kit's
// internal form (escapes for what Latin-1 lacks): Chinese, Greek, a name
// of Latin-1 characters, the euro sign (in code page 1252, not in Latin-1)
// and a backslash that starts no escape.
inline constexpr const char* kScriptLayers[] = {"\\U+6D01\\U+5177", "\\U+0394\\U+03BF\\U+03BA\\U+03CC\\U+03C2",
                                                "Ma\xDF" "e_\xC4\xD6\xDC", "Preis_\\U+20AC"};
inline constexpr const char* kScriptText = "\\U+6C34\\U+7BB1 \xC4 \\U+03B1 C:\\temp\\x";
// The paragraph code \P stands directly between two escapes, so a decoder must neither swallow it
// nor take it for an escape.
inline constexpr const char* kScriptMText = "\\U+6D01\\U+5177\\P\\U+0394\\U+03BF\\U+03BA \xE9 \\U+20AC";

// Puts one entity on each of the four layers, so each name is tested both as a table record and as
// a reference from an entity.
inline std::unique_ptr<kit::Database> makeScriptDemo() {
  auto db = kit::createDatabase(true);
  using namespace kit;
  int color = 1;
  for (const char* name : kScriptLayers) {
    auto layer = std::make_unique<LayerRecord>();
    layer->name = name;
    layer->color = color++;
    db->addLayer(std::move(layer));
  }
  BlockRecord* ms = db->modelSpace();
  auto text = std::make_unique<Text>();
  text->text = kScriptText;
  text->position = {10, 20, 0};
  add(*db, ms, std::move(text), kScriptLayers[0]);
  auto mt = std::make_unique<MText>();
  mt->contents = kScriptMText;
  mt->location = {0, 50, 0};
  mt->height = 3.0;
  add(*db, ms, std::move(mt), kScriptLayers[1]);
  auto line = std::make_unique<Line>();
  line->end = {10, 10, 0};
  add(*db, ms, std::move(line), kScriptLayers[2]);
  auto circle = std::make_unique<Circle>();
  circle->radius = 5;
  add(*db, ms, std::move(circle), kScriptLayers[3]);
  return db;
}

}  // namespace kitdemo
