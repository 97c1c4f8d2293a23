// The outbound walk's tests: an export file seeded into the table, the
// IGES directory and parameter sections written to scratch files.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hse_fixture.h"
#include "igesio/igs_layout.h"
#include "igesio/vds_parm.h"
#include "driver/stt_roads.h"
#include "outbound/dpe_ausgabe.h"
#include "outbound/dpe_walk.h"

class WalkTest : public HseTest {
 protected:
  void SetUp() override {
    HseTest::SetUp();
    // The built-in output of the mode word, whatever an earlier test
    // installed.
    dpe011_setz_ausgabe(nullptr);
    saved_blan_ = IGES_BLAN_ART;
    IGES_BLAN_ART = 1;
    DTEI_NAME& dn = DTEI_NAME_STRC;
    dn.dirc.name = (dir_ / "d.tmp").string();
    dn.parm.name = (dir_ / "p.tmp").string();
    ASSERT_TRUE(dn.dirc.open("w+"));
    ASSERT_TRUE(dn.parm.open("w+"));
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
  }
  void TearDown() override {
    DTEI_NAME_STRC.dirc.close();
    DTEI_NAME_STRC.parm.close();
    IGES_BLAN_ART = saved_blan_;
    HseTest::TearDown();
  }
  std::string gelesen(DTEI_DATEI& d) {
    std::fflush(d.fp);
    std::rewind(d.fp);
    std::string s;
    char b[4096];
    std::size_t n;
    while ((n = std::fread(b, 1, sizeof b, d.fp)) > 0) s.append(b, n);
    return s;
  }
  // Row of a record.
  int row_of(const std::string& f, const std::string& satz) {
    int r = 0;
    EXPECT_EQ(ldv160_hole_indx(posi_of(f, satz), 1, KNOT_ANZL, &r), 0) << satz;
    return r;
  }
  int saved_blan_ = 1;
};

// A whole walk over an export file: the rows of its records as seeded, and
// the parameter records written, by directory-entry pointer.
class WalkRunTest : public WalkTest {
 protected:
  // Seeds the file and runs the walk at the level.
  void walk(const std::string& f, int mode) {
    SYST_MODE = MODE_OUTBOUND | mode;
    for (DTEI_DATEI* d : {&DTEI_NAME_STRC.dirc, &DTEI_NAME_STRC.parm}) {
      d->close();
      ASSERT_TRUE(d->open("w+"));
    }
    igs010_vorb_sect_zeil();
    vds841_filler_zuruecksetzen();
    ASSERT_EQ(seed(f), 0);
    // Rows by record before the walk adds rows of its own.
    zeilen_.clear();
    for (std::size_t at = f.find('@'); at != std::string::npos; at = f.find('@', at + 1)) {
      const std::string satz = f.substr(at + 1, f.find('\n', at) - at - 1);
      std::istringstream woerter(satz);
      std::string keyword, id;
      woerter >> keyword >> id;
      int r = 0;
      if (ldv160_hole_indx(posi_of(f, satz), 1, KNOT_ANZL, &r) == 0) zeilen_[keyword + " " + id] = r;
    }
    meldungen.clear();
    ASSERT_EQ(dpe100_ezge_allg_elem(), 0);
    saetze_.clear();
    std::istringstream in(gelesen(DTEI_NAME_STRC.parm));
    std::string l;
    while (std::getline(in, l)) {
      if (l.size() < 73) continue;
      std::string daten = l.substr(0, 64);
      daten.erase(daten.find_last_not_of(' ') + 1);
      saetze_[std::stoi(l.substr(64, 8))] += daten;
    }
  }
  // Row of a record ("keyword id"), as seeded.
  int row_of(const std::string&, const std::string& satz) {
    EXPECT_TRUE(zeilen_.count(satz)) << satz;
    return zeilen_[satz];
  }
  // The parameter record of a row.
  std::string satz(int row) { return saetze_[IGES_ELEM_LIST[row].dirc_entr.seq1]; }
  // Records of an entity type.
  std::vector<std::string> vom_typ(int type) {
    std::vector<std::string> v;
    for (auto& [de, s] : saetze_)
      if (s.rfind(std::to_string(type) + ",", 0) == 0) v.push_back(s);
    return v;
  }
  // The member list of a group record: the pointers after the count.
  static std::vector<int> glieder(const std::string& s) {
    std::vector<int> v;
    std::stringstream in(s);
    std::string t;
    std::getline(in, t, ',');
    std::getline(in, t, ',');
    const int n = std::stoi(t);
    for (int i = 0; i < n && std::getline(in, t, ','); ++i) v.push_back(std::stoi(t));
    return v;
  }
  int de(const std::string& f, const std::string& satz) { return IGES_ELEM_LIST[row_of(f, satz)].dirc_entr.seq1; }
  int zahl(int nummer) const { return static_cast<int>(std::count(meldungen.begin(), meldungen.end(), nummer)); }

  std::map<int, std::string> saetze_;
  std::map<std::string, int> zeilen_;
};
