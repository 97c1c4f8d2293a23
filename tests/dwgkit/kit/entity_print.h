// The values that make each entity what it is, for comparing drawings
// after a trip through a writer and a reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"

namespace kittest {

using namespace kit;

// The values that make an entity what it is, in a fixed order.
struct Print {
  // Integers and flags are stored as doubles too, so expectSame can compare each value with the
  // same tolerance.
  std::vector<double> nums;
  std::vector<std::string> texts;
  void p(const Vec3& v) { nums.insert(nums.end(), {v.x, v.y, v.z}); }
};

// Flattens an entity into one list of numbers and one of texts. The lists have no separators, so
// two prints compare only when both sides append in the same order; a new value may go anywhere as
// long as it is pushed for both. The casts below rely on kind() naming the real class.
inline Print printOf(const Entity& e) {
  Print f;
  // The kind name must stay first, since expectSame puts texts[0] in its messages. Linetype names
  // are upper-cased so that a change of case is no difference; layer names are compared as they
  // stand.
  f.texts = {std::string(dxfName(e.kind())), e.layer, upperName(e.linetype)};
  f.nums.push_back(e.color);
  switch (e.kind()) {
    case EntityKind::Point: f.p(static_cast<const Point&>(e).position); break;
    case EntityKind::Line: {
      auto& l = static_cast<const Line&>(e);
      f.p(l.start);
      f.p(l.end);
      break;
    }
    case EntityKind::Circle: {
      auto& c = static_cast<const Circle&>(e);
      f.p(c.center);
      f.nums.push_back(c.radius);
      break;
    }
    case EntityKind::Arc: {
      auto& a = static_cast<const Arc&>(e);
      f.p(a.center);
      // Angles go in as stored, without being brought into one turn, so a start of 0 and one of a
      // full turn count as different.
      f.nums.insert(f.nums.end(), {a.radius, a.startAngle, a.endAngle});
      break;
    }
    case EntityKind::Ellipse: {
      auto& el = static_cast<const Ellipse&>(e);
      f.p(el.center);
      f.p(el.majorAxis);
      f.nums.insert(f.nums.end(), {el.ratio, el.startParam, el.endParam});
      break;
    }
    case EntityKind::Spline: {
      auto& s = static_cast<const Spline&>(e);
      // The four lists run together without their lengths. A spline with 8 knots, 4 control points
      // and no weights or fit points adds 2 + 8 + 12 = 22 numbers.
      f.nums.push_back(s.flags);
      f.nums.push_back(s.degree);
      for (double k : s.knots) f.nums.push_back(k);
      for (double w : s.weights) f.nums.push_back(w);
      for (const auto& c : s.controlPoints) f.p(c);
      for (const auto& c : s.fitPoints) f.p(c);
      break;
    }
    case EntityKind::Text:
    case EntityKind::AttributeDefinition:
    case EntityKind::Attribute: {
      auto& t = static_cast<const Text&>(e);
      f.p(t.position);
      // The modes need their casts because a braced list of doubles rejects a non-constant integer
      // as a narrowing conversion.
      f.nums.insert(f.nums.end(), {t.height, t.rotation, t.widthFactor, double(t.horizontalMode), double(t.verticalMode)});
      f.texts.insert(f.texts.end(), {t.text, t.tag, t.prompt, upperName(t.style)});
      break;
    }
    case EntityKind::MText: {
      auto& m = static_cast<const MText&>(e);
      f.p(m.location);
      f.nums.insert(f.nums.end(), {m.height, double(m.attachment)});
      f.texts.push_back(m.contents);
      break;
    }
    case EntityKind::Solid: {
      auto& s = static_cast<const Solid&>(e);
      for (const auto& c : s.corners) f.p(c);
      break;
    }
    case EntityKind::BlockReference: {
      auto& r = static_cast<const BlockReference&>(e);
      f.p(r.position);
      f.p(r.scale);
      f.nums.push_back(r.rotation);
      f.texts.push_back(r.block);
      for (const auto& a : r.attributes) {
        // The attributes are printed by the text case of this same function, so their own layer,
        // linetype and colour are compared along with the insert's.
        Print pa = printOf(*a);
        f.nums.insert(f.nums.end(), pa.nums.begin(), pa.nums.end());
        f.texts.insert(f.texts.end(), pa.texts.begin(), pa.texts.end());
      }
      break;
    }
    case EntityKind::Polyline2d: {
      auto& pl = static_cast<const Polyline&>(e);
      f.nums.push_back(pl.flags);
      for (const auto& v : pl.vertices) {
        f.p(v->position);
        f.nums.push_back(v->bulge);
      }
      break;
    }
    case EntityKind::LwPolyline: {
      auto& lw = static_cast<const LwPolyline&>(e);
      f.nums.push_back(lw.flags);
      for (const auto& v : lw.vertices) f.nums.insert(f.nums.end(), {v.x, v.y, v.startWidth, v.endWidth, v.bulge});
      break;
    }
    case EntityKind::Leader:
      for (const auto& v : static_cast<const Leader&>(e).vertices) f.p(v);
      break;
    case EntityKind::Hatch: {
      auto& h = static_cast<const Hatch&>(e);
      f.texts.push_back(h.pattern);
      f.nums.insert(f.nums.end(), {double(h.solidFill), h.patternScale, h.patternAngle});
      for (const auto& l : h.loops) {
        f.nums.push_back(l.flags);
        for (const auto& v : l.vertices) f.p(v);
        // An edge adds 13 numbers whatever its type: the type, three points and three reals.
        // Fields that an edge type does not use must therefore also survive the trip unchanged.
        for (const auto& ed : l.edges) {
          f.nums.push_back(ed.type);
          f.p(ed.start);
          f.p(ed.end);
          f.p(ed.center);
          f.nums.insert(f.nums.end(), {ed.radius, ed.startAngle, ed.endAngle});
        }
      }
      for (const auto& pl : h.patternLines) {
        f.nums.push_back(pl.angle);
        f.p(pl.offset);
      }
      break;
    }
    case EntityKind::Viewport: {
      auto& v = static_cast<const Viewport&>(e);
      f.p(v.center);
      f.p(v.viewCenter);
      f.nums.insert(f.nums.end(), {v.width, v.height, double(v.number), v.viewHeight});
      break;
    }
    // Kinds with no case of their own, such as Polyline3d, are compared by kind name, layer,
    // linetype and colour alone.
    default:
      // Several kinds share the Dimension class, so the parent test catches them all in place of
      // one case label for each.
      if (e.isKindOf(EntityKind::Dimension)) {
        auto& d = static_cast<const Dimension&>(e);
        f.nums.push_back(d.type());
        f.p(d.defPoint);
        f.p(d.textPoint);
        // Which points count depends on the type. Type 0 gives the definition and text points, p13
        // and p14; type 2 adds p15 and p16; type 4 gives p15 in place of p13 and p14.
        if (d.type() != 3 && d.type() != 4) {
          f.p(d.p13);
          f.p(d.p14);
        }
        if (d.type() == 2 || d.type() == 3 || d.type() == 4 || d.type() == 5) f.p(d.p15);
        if (d.type() == 2) f.p(d.p16);
        f.nums.insert(f.nums.end(), {d.rotation, d.leaderLength});
        f.texts.insert(f.texts.end(), {d.block, upperName(d.style), d.text});
      }
      break;
  }
  return f;
}

// Pairs entities by position, so a change of order shows up as differences. A failed ASSERT leaves
// only this function and the calling test goes on.
inline void expectSame(const BlockRecord& a, const BlockRecord& b, const std::string& where) {
  ASSERT_EQ(a.entities.size(), b.entities.size()) << where;
  for (std::size_t i = 0; i < a.entities.size(); ++i) {
    Print pa = printOf(*a.entities[i]);
    Print pb = printOf(*b.entities[i]);
    EXPECT_EQ(pa.texts, pb.texts) << where << " entity " << i;
    // This has to stop the comparison, because the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(pa.nums.size(), pb.nums.size()) << where << " entity " << i << " " << pa.texts[0];
    // The tolerance is absolute, the same for large coordinates as for small angles.
    for (std::size_t k = 0; k < pa.nums.size(); ++k)
      EXPECT_NEAR(pa.nums[k], pb.nums[k], 1e-9) << where << " entity " << i << " " << pa.texts[0] << " value " << k;
  }
}

}  // namespace kittest
