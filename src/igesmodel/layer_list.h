// LAYER_LIST: the layers met while a drawing is read through the kit. The
// head node is the list and holds the first layer itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class LAYER_LIST {
 public:
  std::optional<std::string> name;  // absent in an empty head
  std::int32_t row = 0;             // entity-table row of its LayerRow
  std::int32_t colour = 0;          // -1 when added with add
  std::int32_t state = 0;           // 1 off, 2 frozen, 3 locked, else 0
  std::int32_t number = 0;          // from 1 in the order of adding
  std::int32_t active = 0;
  std::unique_ptr<LAYER_LIST> next;

  LAYER_LIST() { init(); }
  ~LAYER_LIST() { reset(); }
  LAYER_LIST(const LAYER_LIST&) = delete;
  LAYER_LIST& operator=(const LAYER_LIST&) = delete;

  void init();
  void reset();
  int add(const char* name, int active);
  int add_full(const char* name, int row, int colour, int state, int active);
  // Number of the first node named name, with active and row from it; 0
  // (row 0, active untouched) when none.
  int find_node(const char* name, int* active, int* row) const;
  int find(const char* name, int* active) const;
  int set_active(const char* name);
  // Name (when the source has one), row, colour, state and number.
  void copy_node(const LAYER_LIST* src);

 private:
  LAYER_LIST* last_ = nullptr;  // head only: the last node, null when empty
};
