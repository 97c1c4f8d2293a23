// A fresh entity table per test, with the numbers of the messages reported.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/ldv_walk.h"

class LdvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mode_ = SYST_MODE;
    saved_mess_ = IGES_MESS_ART;
    IGES_MESS_ART = -1;  // keep the console quiet; reports are still counted
    SYST_MODE = MODE_INBOUND;
    mfa140_setz_beobachter([this](char, const char*, int number) { meldungen.push_back(number); });
  }
  void TearDown() override {
    mfa140_setz_beobachter({});
    ldv135_free_lokl_datn_strc();
    LDV_STATE.zeilen_grenze = 1L << 30;
    SYST_MODE = saved_mode_;
    IGES_MESS_ART = saved_mess_;
  }
  // A table with one waiting row per type, rows 1, 2, ...
  void tabelle(std::initializer_list<int> types) {
    ldv060_vorb_ldst_vars();
    ASSERT_EQ(ldv130_allc_lokl_datn_strc(static_cast<int>(types.size())), 0);
    for (int t : types) {
      const int r = ldv125_get_next_free_index();
      ASSERT_GT(r, 0);
      IGES_ELEM_LIST[r].iges_type = t;
    }
  }
  // Links b as son of a and a as father of b, as the readers do.
  void verbinde(int a, int b) {
    ASSERT_EQ(ldv846_spch_refz_datn(a, b, 'f'), 0);
    ASSERT_EQ(ldv846_spch_refz_datn(b, a, 'b'), 0);
  }
  std::vector<int> soehne(int row) const {
    std::vector<int> out;
    for (sohn_knot* s = IGES_ELEM_LIST[row].sohn_list; s; s = s->next) out.push_back(s->sohn);
    return out;
  }
  std::vector<int> meldungen;

 private:
  int saved_mode_ = 0;
  int saved_mess_ = 0;
};
