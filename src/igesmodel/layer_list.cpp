/*
 * Keeps layers as a singly linked list whose head node is also the first layer. Adding goes
 * through a search by name, so a known name gets its old number back. last_ is kept in the head
 * alone and tells whether the list is empty, so searching and adding must start at the head.
 */
#include "igesmodel/layer_list.h"

#include <cstring>

namespace {
bool same_name(const std::optional<std::string>& n, const char* name) {
  return n && name && *n == name;
}
}  // namespace

void LAYER_LIST::init() {
  name.reset();
  row = colour = state = number = active = 0;
  // Node by node, so that a long list does not recurse.
  std::unique_ptr<LAYER_LIST> n = std::move(next);
  while (n) n = std::move(n->next);
  last_ = nullptr;
}

void LAYER_LIST::reset() { init(); }

int LAYER_LIST::add(const char* nm, int act) { return add_full(nm, 0, -1, 0, act); }

int LAYER_LIST::add_full(const char* nm, int rw, int col, int st, int act) {
  int dummy = 0;
  // A known layer is returned as it stands; the row, colour, state and active flag passed in are
  // dropped. A null name matches nothing and gets a new node.
  if (const int found = find(nm, &dummy)) return found;
  LAYER_LIST* node = this;
  if (last_) {
    auto fresh = std::make_unique<LAYER_LIST>();
    node = fresh.get();
    node->number = last_->number + 1;
    last_->next = std::move(fresh);
  } else {
    number = 1;
  }
  if (nm) node->name = std::string(nm);
  node->row = rw;
  node->colour = col;
  node->state = st;
  node->active = act;
  last_ = node;
  return node->number;
}

int LAYER_LIST::find_node(const char* nm, int* act, int* rw) const {
  if (last_)
    for (const LAYER_LIST* n = this; n; n = n->next.get())
      if (same_name(n->name, nm)) {
        if (act) *act = n->active;
        if (rw) *rw = n->row;
        return n->number;
      }
  if (rw) *rw = 0;
  return 0;
}

int LAYER_LIST::find(const char* nm, int* act) const {
  int rw = 0;
  return find_node(nm, act, &rw);
}

int LAYER_LIST::set_active(const char* nm) {
  int result = 0;
  if (!last_) return 0;
  for (LAYER_LIST* n = this; n; n = n->next.get()) {
    if (same_name(n->name, nm)) {
      n->active = 1;
      if (!result) result = n->number;
    } else {
      // A name that is not found still switches all layers off and returns 0.
      n->active = 0;
    }
  }
  return result;
}

// Leaves next, active and last_ alone, and keeps the old name when src has none.
void LAYER_LIST::copy_node(const LAYER_LIST* src) {
  if (src->name) name = src->name;
  row = src->row;
  colour = src->colour;
  state = src->state;
  number = src->number;
}
