/*
 * Turns the element headers of the export file into table rows and links complex elements to their
 * members. Headers are first gathered in a temporary list and sorted by id, because the row count
 * is needed before the table can be allocated and the later search relies on ascending ids. The
 * calls run ldv050, ldv120, ldv130 for the storage, ldv140, ldv150; ldv965 then works on the
 * filled rows.
 */
#include "igesmodel/ldv_seed.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "outbound/hse_reader.h"

int ldv050_ezge_temp_elem_list(velm_elem_list* list) {
  TrcScope trc("ldv050");
  VELM_SYMB_DATN lokal;
  lokal.name_anzl = 0;
  // A file without a readable header makes no rows: the reader has said why.
  if (hse100_init_hole_velm_elem() != 0) return -2;
  int id = 0, type = 0;
  while (hse110_hole_next_velm_elem(&id, &type, &lokal) == 0) {
    // Elements of type 0 get no row. The name count is cleared so that their names do not pass to
    // the next element.
    if (type == 0) {
      lokal.name_anzl = 0;
      continue;
    }
    velm_elem e;
    e.id = id;
    e.iges_type = type;
    if (lokal.name_anzl != 0) {
      e.symb_datn.reset(new (std::nothrow) VELM_SYMB_DATN(lokal));
      if (!e.symb_datn) {
        mfa100_meld_fehl("ldv050", 370, 2);
        return -1;
      }
    }
    lokal.name_anzl = 0;
    list->push_back(std::move(e));
  }
  // Ascending ids; equal ids keep their reading order.
  std::stable_sort(list->begin(), list->end(), [](const velm_elem& a, const velm_elem& b) { return a.id < b.id; });
  return 0;
}

int ldv120_hole_anzl_elem(const velm_elem_list* list, int* count) {
  *count = list ? static_cast<int>(list->size()) : 0;
  return 0;
}

// IGES_ELEM_ANZ is counted up from its present value, so it must be 0 on entry, as
// ldv060_vorb_ldst_vars leaves it. KNOT_ANZL must already hold the list's size.
int ldv140_ezge_lokl_datn_strc(const velm_elem_list* list) {
  TrcScope trc("ldv140");
  if (KNOT_ANZL == 0 || !list) {
    IGES_ELEM_ANZ = IGES_GESA_ANZ = 0;
    return -1;
  }
  int i = 0;
  for (const velm_elem& e : *list) {
    ++i;
    if (!ldv010_zeile_gueltig(i)) {
      FEHL_MELD_STRC.zahl = i;
      mfa100_meld_fehl("ldv140", 975, 2);
      return -1;
    }
    IGES_LIST& z = IGES_ELEM_LIST[i];
    if (e.symb_datn) {
      z.symb_datn.reset(new (std::nothrow) VELM_SYMB_DATN(*e.symb_datn));
      if (!z.symb_datn) {
        mfa100_meld_fehl("ldv140", 370, 2);
        return -1;
      }
    }
    z.status = 'w';
    z.form = 0;
    z.iges_type = e.iges_type;
    z.velm_anzl = 1;
    z.velm_numm = e.id;
    IGES_ELEM_ANZ += 1;
    // Seeding shows as the last percent: with 200 elements the report runs from 19801 to 20000 of
    // 20000.
    meld500_status_ausgabe("ldv140", 99L * KNOT_ANZL + i, 100L * KNOT_ANZL);
  }
  IGES_GESA_ANZ = IGES_ELEM_ANZ;
  return 0;
}

int ldv150_loes_temp_elem_list(velm_elem_list* list) {
  // Swapping with an empty vector gives the memory back, which clear would not promise.
  if (list) velm_elem_list().swap(*list);
  return 0;
}

// Tests both ends, then halves. For ids 10, 20, 30, 40, 50 and id 40, low moves to row 3 and high
// to row 4, which matches. With equal ids it may land inside their run: 10, 20, 20, 20, 50 gives
// row 3 for id 20.
int ldv160_hole_indx(int id, int low, int high, int* row) {
  *row = -1;
  if (!ldv010_zeile_gueltig(low) || !ldv010_zeile_gueltig(high)) return -1;
  auto numm = [](int r) { return IGES_ELEM_LIST[r].velm_numm; };
  for (;;) {
    if (numm(high) == id) {
      *row = high;
      return 0;
    }
    if (numm(low) == id) {
      *row = low;
      return 0;
    }
    if (id > numm(low) && id < numm(high)) {
      const int m = low + (high - low) / 2;
      if (m != low && m != high) {
        if (numm(m) < id)
          low = m;
        else
          high = m;
        continue;
      }
    }
    return -1;
  }
}

int ldv965_prep_setz_verw_parm() {
  TrcScope trc("ldv965");
  if (KNOT_ANZL == 0) return -1;
  for (int i = 1; i <= KNOT_ANZL && ldv010_zeile_gueltig(i); ++i) {
    IGES_LIST& z = IGES_ELEM_LIST[i];
    const int t = z.iges_type;
    const bool kurve = t == 102 || t == 230 || t == 444;
    const bool gruppe = t == 308 || t == 402 || t == 408;
    if (kurve || gruppe) {
      hse120_init_abhg_elem();
      int member = 0;
      while (hse131_hole_next_abhg_elem(i, z.velm_numm, &member) == 0) {
        int j = 0;
        // A member without a row is passed over and the others are still linked.
        if (ldv160_hole_indx(member, 1, KNOT_ANZL, &j) != 0) continue;
        // A curve takes just the one row found for a member, while a group goes on through the
        // following rows of the same id.
        if (kurve) {
          ldv846_spch_refz_datn(i, j, 'f');
          ldv846_spch_refz_datn(j, i, 'b');
          continue;
        }
        if (hse211_pruef_elem_id("mass", member) == 0)
          while (j > 1 && IGES_ELEM_LIST[j - 1].velm_numm == member) --j;
        // Rows are sorted by id: the rows of this id follow each other.
        for (; j <= KNOT_ANZL && IGES_ELEM_LIST[j].velm_numm == member; ++j) {
          ldv846_spch_refz_datn(i, j, 'f');
          ldv846_spch_refz_datn(j, i, 'b');
        }
      }
    }
    z.sohn_posi = z.utbi_posi = z.sohn_list;
  }
  for (int i = 1; i <= KNOT_ANZL && ldv010_zeile_gueltig(i); ++i) {
    IGES_LIST& z = IGES_ELEM_LIST[i];
    if ((z.iges_type == 402 || z.iges_type == 102) && z.sohn_anzl == 0) {
      // Written directly instead of through ldv701, so the row is not added to IGES_DONE_ANZ.
      z.status = 'e';
      if (IGES_TEST_ART > 4) {
        std::printf("-> ldv965 : Komplexes Element (Gruppe) hat keine Soehne !!\n");
        std::printf("            ELEMENT : %ld, INDEX : %ld\n", static_cast<long>(z.iges_type), static_cast<long>(i));
      }
    }
  }
  return 0;
}
