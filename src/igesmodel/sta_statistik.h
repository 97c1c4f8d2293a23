// Statistics of a run: counts of the entity table by status, level, type and
// form, with the names of types and forms from the file "entity_tab".
#pragma once

#include <cstdint>
#include <string>

// One form of a type in the statistics.
struct FORM_BAUM {
  std::int32_t form = 0;
  std::string name;                // empty: no name
  std::int32_t lstf_bits = 0;      // of the first row counted for it
  std::int32_t anzl = 0, erld = 0, ersz = 0, ignr = 0;
  FORM_BAUM* links = nullptr;      // smaller neighbour
  FORM_BAUM* rechts = nullptr;     // greater neighbour
};

// One entity type in the statistics, with its forms.
struct ELEM_BAUM {
  std::int32_t type = 0;
  std::string name;
  std::int32_t anzl = 0, erld = 0, ersz = 0, ignr = 0;
  ELEM_BAUM* links = nullptr;
  ELEM_BAUM* rechts = nullptr;
  FORM_BAUM* form_baum = nullptr;  // some node of the form list
};

// The counting record. Owns its type list; not copyable.
struct iges_statistic {
  std::int32_t syst_mode = 0;
  std::int32_t effk_mode = 0;
  std::int32_t strt_zeil = 0, glob_zeil = 0, dirc_zeil = 0, parm_zeil = 0;
  std::int32_t elem_anzl = 0;
  std::int32_t erld_anzl = 0;
  std::int32_t fehl_anzl = 0;
  std::int32_t trmt_anzl = 0;
  std::int32_t ersz_anzl = 0;
  std::int32_t ignr_anzl = 0;
  std::int32_t blnk_anzl = 0;
  std::int32_t g1_anzl = 0, g2_anzl = 0, g3_anzl = 0, b1_anzl = 0, b2_anzl = 0;
  std::int32_t plus_anzl = 0;
  std::int32_t ohne_anzl = 0;
  ELEM_BAUM* elem_baum = nullptr;  // the first type node created

  iges_statistic() = default;
  ~iges_statistic();
  iges_statistic(const iges_statistic&) = delete;
  iges_statistic& operator=(const iges_statistic&) = delete;
};

// The run's statistics.
extern iges_statistic STATISTIK;

// Counters from elem_anzl on and the list pointer to 0 (the list is not
// freed: free it first with sta154_free_statistik).
int sta100_init_statistik(iges_statistic* st);
// Adds the counters of `st` (not trmt, ersz, nor the type list) into `sum`.
int sta101_add_statistik(iges_statistic* sum, const iges_statistic* st);
// Counts rows 1 to IGES_ELEM_ANZ of the entity table, then reads the names.
int sta151_elem_statistik(iges_statistic* st, const char* name_file);
// Enters one element into the type list and its form list; returns the node
// given (or the new one). Error 370 when no node can be made.
ELEM_BAUM* sta152_insert_entity(ELEM_BAUM* node, int type, int form, int lstf_bits, int status, long row);
FORM_BAUM* sta153_insert_form(FORM_BAUM* node, int form, int lstf_bits, int status, long row);
// Counts one element described by the caller.
int sta155_insert_element(iges_statistic* st, int type, int form, int lstf_bits, int status, int blank,
                          long row);
// Frees both lists with their names; the list pointer ends as 0.
int sta154_free_statistik(iges_statistic* st);
// Attaches the names of the entity-name file to the lists. 0, or -1 with
// error 155 when the file cannot be opened.
int sta600_hole_iges_namen(iges_statistic* st, const char* file_name);

// The smallest node of a list.
ELEM_BAUM* sta160_erst_elem(ELEM_BAUM* node);
FORM_BAUM* sta161_erst_form(FORM_BAUM* node);
