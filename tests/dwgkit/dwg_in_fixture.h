// The fixture of the drawing reader's tests: a drawing built through the
// kit, written as DXF and read back into the entity table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "dwg_test_util.h"
#include "dwgkit/dwg_in.h"
#include "igesio/pov_resolve.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_statistik.h"
#include "kit/kit.h"
#include "qxl/ses_globals.h"
#include "test_support.h"

namespace dwgtest {

// The rows per kind that tests/dwgkit/ezdxf_rows.py counts with ezdxf in a
// DXF file (options: its further arguments); status is the script's exit
// code (77: ezdxf not installed; -1: not started).
inline std::map<std::string, int> ezdxfRows(const std::filesystem::path& file, const std::string& options,
                                            int& status) {
  const std::string cmd = "/usr/bin/python3 " TRELVIN_SOURCE_DIR "/tests/dwgkit/ezdxf_rows.py '" + file.string() +
                          "'" + options;
  std::map<std::string, int> rows;
  status = -1;
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return rows;
  char kind[64];
  int count = 0;
  while (std::fscanf(p, "%63s %d", kind, &count) == 2) rows[kind] = count;
  const int s = pclose(p);
  status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return rows;
}

class ReaderTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    dir_ = testsupport::scratch_dir("dwgin");
    db_ = kit::createDatabase();
    ldv060_vorb_ldst_vars();
  }
  void TearDown() override {
    ldv135_free_lokl_datn_strc();
    pov001_listen_frei();
    glob_layer_list.reset();
    // The statistics of the read, as a run starts them afresh.
    sta154_free_statistik(&STATISTIK);
    sta100_init_statistik(&STATISTIK);
    std::filesystem::remove_all(dir_);
    AdapterTest::TearDown();
  }
  template <class T>
  T& add(kit::BlockRecord* block, std::unique_ptr<T> e, const char* layer = "0", int color = kit::kColorByLayer) {
    T& ref = *e;
    e->layer = layer;
    e->color = color;
    db_->appendEntity(block, std::move(e));
    return ref;
  }
  kit::Line& line(kit::BlockRecord* b, double x1, double y1, double x2, double y2, const char* layer = "0",
                  int color = kit::kColorByLayer) {
    auto l = std::make_unique<kit::Line>();
    l->start = {x1, y1};
    l->end = {x2, y2};
    return add(b, std::move(l), layer, color);
  }
  kit::BlockRecord* block(const char* name) {
    auto b = std::make_unique<kit::BlockRecord>();
    b->name = name;
    db_->addBlock(std::move(b));
    return db_->blocks().find(name);
  }
  void insert(kit::BlockRecord* into, const char* name, kit::Vec3 at) {
    auto r = std::make_unique<kit::BlockReference>();
    r->block = name;
    r->position = at;
    add(into, std::move(r));
  }
  // Writes the drawing as DXF and reads it; the reader's result.
  int read() {
    const std::filesystem::path file = dir_ / "t.dxf";
    EXPECT_TRUE(kit::writeFile(*db_, file.string(), kit::FileType::Dxf, kit::Release::R2000).ok);
    return DwgIn::ReadFile(file.string().c_str());
  }
  static IGES_LIST& row(int r) { return IGES_ELEM_LIST[r]; }
  static std::vector<int> types() {
    std::vector<int> t;
    for (int r = 1; r <= IGES_ELEM_ANZ; ++r) t.push_back(row(r).iges_type);
    return t;
  }
  static std::vector<int> sons(int r) {
    std::vector<int> s;
    for (sohn_knot* k = row(r).sohn_list; k; k = k->next) s.push_back(k->sohn);
    return s;
  }
  static const VELM_ATTR& attr(int r) { return *row(r).elem->attr_ptr(); }
  std::filesystem::path dir_;
  std::unique_ptr<kit::Database> db_;
};

}  // namespace dwgtest
