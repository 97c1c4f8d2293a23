/*
 * Builds the colour and attribute parts of QXL element statements and writes the separate
 * attribute statement. The functions keep no state of their own: they read IGES_ELEM_LIST, the
 * input mode in SYST_MODE and the switch IGES_NAME_PROT, and one shared check catches rows outside
 * the table. The last function changes the table instead, setting a child's replacement type.
 */
#include "qxl/ses_attr.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>

#include "driver/globals.h"
#include "driver/stt_switches.h"
#include "driver/trc_hooks.h"
#include "driver/zti_assign.h"
#include "igesmodel/ldv_table.h"
#include "qxl/ses_globals.h"
#include "qxl/ses_quote.h"
#include "qxl/ses_stream.h"

namespace {
bool row_exists(long row) { return row > 0 && row < IGES_ELEM_LIST.kapazitaet() && row <= IGES_ELEM_ANZ; }
std::string name_text(const char* name) { return name ? qxl_quoted(name) : std::string("\"-\""); }

// "{a,b,...}" of integers.
std::string braced(std::initializer_list<int> values) {
  // Three ints of at most 11 characters, two commas and two braces come to 37, so the longest call
  // here fits.
  char b[64];
  char* o = b;
  *o++ = '{';
  for (const int v : values) {
    if (o != b + 1) *o++ = ',';
    o = std::to_chars(o, b + sizeof b, v).ptr;
  }
  *o++ = '}';
  return std::string(b, static_cast<std::size_t>(o - b));
}
}  // namespace

std::string ses870_hole_farb_text(long colour) {
  TrcScope trc("ses870");
  short r = 0, g = 0, b = 0;
  const int n = zti540_hole_velm_farb_numm(static_cast<int>(colour), &r, &g, &b);
  // A negative n selects the r, g, b just filled in; classic mode writes its absolute value
  // instead, so -7 becomes {7} there.
  if (n < 0 && !ses_classic()) return braced({r, g, b});
  if (n != 0) return braced({std::abs(n)});
  return "{0}";
}

std::string ses900_hole_attr_text(long row, const char* name) {
  if (!IGES_NAME_PROT || !row_exists(row)) return "{}";
  const DIRC_ENTR& d = IGES_ELEM_LIST[row].dirc_entr;
  if (SYST_MODE & (MODE_DXF | MODE_DWG)) return "{" + name_text(name) + "," + std::to_string(d.seq1) + "}";
  return "{" + name_text(name) + "," + std::to_string(d.type) + "," + std::to_string(d.form) + "," +
         std::to_string(d.seq1) + "," + std::to_string(d.parm_ptr) + "}";
}

void ses900_write_attrib(QxlStream& out, long n, long row, const char* name) {
  if (!IGES_NAME_PROT) return;
  DIRC_ENTR no_entry;
  // Without a valid row a default entry supplies the numbers, so the statement is still written.
  const DIRC_ENTR& d = row_exists(row) ? IGES_ELEM_LIST[row].dirc_entr : no_entry;
  if (SYST_MODE & MODE_DXF)
    out << "set_dxfinfo(E" << n << "," << name_text(name) << "," << d.seq1 << ")\n";
  else
    out << "set_igesinfo(E" << n << "," << name_text(name) << "," << d.type << "," << d.form << "," << d.seq1 << ","
        << d.parm_ptr << ")\n";
  ++qxl_statement_written;
}

void ses900_unzl_elem(long parent, long child) {
  TrcScope trc("ses900");
  if (!row_exists(parent) || !row_exists(child)) return;
  const int pt = IGES_ELEM_LIST[parent].iges_type;
  if (pt != 102 && pt != 230) return;
  IGES_LIST& c = IGES_ELEM_LIST[child];
  // iges_type stays as read; only the replacement type changes.
  if (c.iges_type == 112 || (c.iges_type == 104 && ses_classic())) c.ersz_type = 110;
}
