/*
 * Hands out attr's own layer name, or null when there is none.
 */
#include "igesmodel/cee195_layr_name.h"

const char* cee195_hole_layr_name(long, const VELM_ATTR* attr) {
  if (!attr || attr->LayerName.empty()) return nullptr;
  return attr->LayerName.c_str();
}
