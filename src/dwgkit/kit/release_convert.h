// What a release lacks, written as what it has: the substitutes of
// ellipses, splines, multiline texts, leaders, hatches, rays and
// construction lines for R12 and older, of lightweight polylines for R13, and
// of tables (the reference of their block) for every release.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/entities.h"
#include "kit/release.h"

namespace kit {

// True when the release has a form of its own for the entity. A GenericEntity
// has one only in the layout it was read in.
bool releaseHasKind(const Entity& e, Release r);

// The substitutes of an entity the release lacks (empty when there is none:
// the entity is then left out, and the caller says so).
std::vector<std::unique_ptr<Entity>> substitutesFor(const Entity& e, Release r);

// The lines of a multiline text without its formatting codes.
std::vector<std::string> mtextPlainLines(const std::string& contents);

}  // namespace kit
