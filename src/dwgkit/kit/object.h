// The object model of the drawing database: every object has a handle and
// the handle of its owner; an ObjectId names an object of one database.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

using Handle = std::uint64_t;

// Names an object of a database by its handle; the null id names nothing
// and is what a refused operation gives back.
struct ObjectId {
  Handle handle = 0;
  constexpr bool isNull() const { return handle == 0; }
  constexpr explicit operator bool() const { return handle != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class DbObject {
 public:
  virtual ~DbObject() = default;
  DbObject() = default;
  DbObject(const DbObject&) = default;
  DbObject& operator=(const DbObject&) = default;

  ObjectId id() const { return ObjectId{handle}; }

  Handle handle = 0;
  Handle owner = 0;
  bool erased = false;
};

}  // namespace kit
