/*
 * Appends an element number to the caller's list and reports a failed allocation through the
 * return value.
 */
#include "qxl/ses_ids.h"

#include <cstdio>
#include <new>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"

int ses1100_store_id(long n, ElemIds* ids) {
  TrcScope trc("ses1100");
  if (!ids || ids->capacity <= 0) return 0;
  try {
    if (ids->count() >= ids->capacity) {
      // The capacity is at least 1 here, so doubling always makes room: 1, 2, 4.
      ids->capacity *= 2;
      ids->ids.reserve(static_cast<std::size_t>(ids->capacity));
      if (IGES_TEST_ART > 1) std::printf("ses1100 : cad_groesse auf %ld\n", ids->capacity);
    }
    ids->ids.push_back(n);
  } catch (const std::bad_alloc&) {
    mfa100_meld_fehl("ses1100", 370, 2);
    return -1;
  }
  return 0;
}
