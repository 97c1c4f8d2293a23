// Reading one entity from its DXF groups and writing one entity as DXF
// groups, for every kind of the database.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "kit/dxf_fields.h"
#include "kit/dxf_groups.h"
#include "kit/entities.h"

namespace kit::dxf {

// An entity of the given DXF type from its groups (xdata and the groups of
// 102 brackets already left out). Never null: unknown types give a
// GenericEntity that keeps the groups.
std::unique_ptr<Entity> readEntity(std::string_view type, std::span<const Group> groups, Release r);

// Hands out handles for the records a writer adds (sequence ends, vertices
// of converted polylines).
struct HandleSource {
  Handle next = 1;
  Handle take() { return next++; }
};

// Writes the entity with its owner handle; polylines and block references
// write their vertices or attributes and the sequence end too.
void writeEntity(GroupWriter& w, const NameMap& names, const Entity& e, Handle owner, HandleSource& handles);

}  // namespace kit::dxf
