#include "qxl/ses_view.h"

#include "driver/trc_hooks.h"

// The elements of a view stay single elements of the drawing: neither the
// border lines nor the view's group are written by this edition.
int ses270_ezge_view(long, IGES_VIEW*, IGES_TRMT*, const long*, long, ElemIds*) {
  TrcScope trc("ses270");
  return -88;
}
