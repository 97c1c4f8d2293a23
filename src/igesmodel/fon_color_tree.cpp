/*
 * Sorts element numbers into a binary tree with one node per colour. insert walks down to the
 * colour's node or creates it and appends the element to that node's KOPF list, so elements keep
 * their order of arrival. output visits smaller colours, the node, then greater ones.
 */
#include "igesmodel/fon_color_tree.h"

#include <new>

void ELIST::output_anf(std::ostream& out) const { out << ",{E" << element_; }
void ELIST::output_rest(std::ostream& out) const { out << ",E" << element_; }

KOPF::~KOPF() {
  for (ELIST* e = first_; e;) {
    ELIST* next = e->get_next();
    delete e;
    e = next;
  }
}

void KOPF::append(ELIST* element) {
  if (!element) return;
  // Cuts any chain the element still carried, so last_ is really the end.
  element->set_next(nullptr);
  if (last_)
    last_->set_next(element);
  else
    first_ = cursor_ = element;
  last_ = element;
}

void KOPF::output(std::ostream& out) const {
  if (!first_) {
    out << ", {} )  /*  leere Liste */ \n";
    return;
  }
  first_->output_anf(out);
  for (ELIST* e = first_->get_next(); e; e = e->get_next()) e->output_rest(out);
  out << "} )\n";
}

FRB_BAUM::FRB_BAUM(int colour, ELIST* element) : colour_(colour) { kopf_.append(element); }

int FRB_BAUM::insert(int colour, ELIST* element) {
  FRB_BAUM* node = this;
  for (;;) {
    if (colour == node->colour_) {
      node->kopf_.append(element);
      return 0;
    }
    auto& sub = colour < node->colour_ ? node->smaller_ : node->greater_;
    if (!sub) {
      sub.reset(new (std::nothrow) FRB_BAUM(colour, element));
      if (!sub) {
        // Ownership passes to insert even on failure; the caller must not free the element.
        delete element;
        return -1;
      }
      return 0;
    }
    node = sub.get();
  }
}

void FRB_BAUM::output(std::ostream& out) const {
  if (smaller_) smaller_->output(out);
  out << "inrect_color ( " << colour_;
  kopf_.output(out);
  if (greater_) greater_->output(out);
}
