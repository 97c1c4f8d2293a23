/*
 * Hands the DXF line-type table to the assignment-table code through ZTI_HOOKS: that code can
 * count the rows, read a row's number by 0-based index, and append a row whose dash count comes
 * from its dash list.
 */
#include <vector>

#include "driver/zti_assign.h"
#include "igesio/dxf_hooks.h"
#include "igesio/dxf_tables.h"
#include "igesio/dxf_writer.h"

namespace {

int ltype_add(const DxfLinetypeRecord& r) {
  std::vector<double> dash(r.dashes.begin(), r.dashes.end());
  return dxf211_add_linetype_from_zuor(static_cast<int>(r.number), r.name.c_str(), r.description.c_str(), r.length,
                                       static_cast<int>(dash.size()), dash.data());
}

}  // namespace

void dxf002_zti_hooks() {
  ZtiHooks& z = ZTI_HOOKS;
  z.dxf_ltype_count = [] { return DXF_LTYPE_ANZ; };
  z.dxf_ltype_number = [](int i) { return static_cast<long>(DXF_LTYPE_ARRAY[static_cast<std::size_t>(i)].line_font); };
  z.dxf_add_linetype = ltype_add;
}
