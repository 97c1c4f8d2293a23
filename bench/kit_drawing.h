// The drawing of the kit benchmarks: mixed entities on twenty layers.
#pragma once

#include <memory>
#include <string>

#include "kit/kit.h"

namespace benchkit {

// A drawing of mixed entities; about 330 bytes of R2000 DXF per entity.
inline std::unique_ptr<kit::Database> makeDrawing(std::size_t entities) {
  // The caller receives the finished database; layers, blocks and entities are moved into it as
  // they are built.
  auto db = kit::createDatabase(true);
  for (int i = 0; i < 20; ++i) {
    auto l = std::make_unique<kit::LayerRecord>();
    l->name = "LAYER_" + std::to_string(i);
    // Colours 1 to 20, one for each layer.
    l->color = 1 + i;
    db->addLayer(std::move(l));
  }
  auto b = std::make_unique<kit::BlockRecord>();
  b->name = "SYMBOL";
  // Taken before the move, after which b is null; the entity of the block is appended through this
  // pointer.
  kit::BlockRecord* sym = b.get();
  db->addBlock(std::move(b));
  auto bl = std::make_unique<kit::Line>();
  bl->end = {1, 1, 0};
  db->appendEntity(sym, std::move(bl));
  kit::BlockRecord* ms = db->modelSpace();
  for (std::size_t i = 0; i < entities; ++i) {
    // A grid of 1000 columns. For i = 2345, x is 345 * 1.37 = 472.65 and y is 2 * 2.11 = 4.22; the
    // layer is LAYER_5 and 2345 % 6 = 5 makes it the text "Item 2345".
    double x = static_cast<double>(i % 1000) * 1.37, y = static_cast<double>(i / 1000) * 2.11;
    std::string layer = "LAYER_" + std::to_string(i % 20);
    std::unique_ptr<kit::Entity> e;
    switch (i % 6) {
      case 0:
      case 1: {
        auto l = std::make_unique<kit::Line>();
        l->start = {x, y, 0};
        // A third has no finite decimal form, so these ends are not short round numbers.
        l->end = {x + 0.731, y + 1.0 / 3.0, 0};
        e = std::move(l);
        break;
      }
      case 2: {
        auto c = std::make_unique<kit::Circle>();
        c->center = {x, y, 0};
        // Seven radii in turn, from 0.25 to 0.85.
        c->radius = 0.25 + (i % 7) * 0.1;
        e = std::move(c);
        break;
      }
      case 3: {
        auto a = std::make_unique<kit::Arc>();
        a->center = {x, y, 0};
        a->radius = 0.5;
        a->startAngle = 0.1;
        a->endAngle = 2.9;
        e = std::move(a);
        break;
      }
      case 4: {
        auto p = std::make_unique<kit::LwPolyline>();
        p->vertices = {{x, y, 0, 0, 0}, {x + 1, y, 0, 0, 0.5}, {x + 1, y + 1, 0, 0, 0}};
        e = std::move(p);
        break;
      }
      default: {
        auto t = std::make_unique<kit::Text>();
        t->position = {x, y, 0};
        t->height = 0.35;
        t->text = "Item " + std::to_string(i);
        e = std::move(t);
        break;
      }
    }
    // Has to precede the move below, which leaves e null.
    e->layer = layer;
    db->appendEntity(ms, std::move(e));
  }
  return db;
}

}  // namespace benchkit
