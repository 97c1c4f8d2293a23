/*
 * Turns a parsed element file into rows of the global element table. edx100_fuell_tabelle loads
 * and parses the file, reports what went wrong, and passes a result with at least one element to
 * edx110_zeilen_aus_reader. That function allocates the table, has satz_von build the record of
 * each element and links fathers to sons in a second pass. Element k of the reader, counted from
 * 0, becomes row k + 1, and the son links rely on the same shift. The result stays in the IGES_*
 * globals.
 */
#include "outbound/edx_tabelle.h"

#include <cmath>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesmodel/igs_strc.h"
#include "igesmodel/ldv_table.h"
#include "outbound/edx_reader.h"

namespace {

void melde(const EdxReader& reader, const EdxMeldung& m, bool fehler) {
  std::string ort = reader.name() ? reader.name() : "";
  if (m.zeile > 0) ort += ", line " + std::to_string(m.zeile);
  if (!m.text.empty()) ort += " (" + m.text + ")";
  FEHL_MELD_STRC.text = ort;
  if (fehler)
    mfa100_meld_fehl("edx100", m.nummer, 50);
  else
    mfa110_meld_warn("edx100", m.nummer, 50);
  FEHL_MELD_STRC.clear();
}

// The arc turns counter-clockwise seen from the tip of its normal. Seen from
// above the drawing plane that is counter-clockwise while the normal points
// upwards (z > 0), clockwise while it points downwards: then start and end
// change places, since the arc record always runs counter-clockwise. A
// normal within the plane (z = 0) or none keeps the file's order.
void bogen_richtung(KREISBOGEN& k, const VEKTOR& normal) {
  if (normal.z < 0.0) std::swap(k.anfg, k.ende);
}

// The casts rely on e.art naming the real class of the element. A kind without a case gives a null
// record and type 0, and the caller still keeps a row for it, so row numbers stay in step with the
// reader.
std::unique_ptr<IGES_RECORD> satz_von(const EdxElement& e, int zeile, int* typ, int* form) {
  *form = 0;
  switch (e.art) {
    case EDX_PUNKT: {
      auto r = std::make_unique<IGES_PNKT>();
      r->attr.set();
      r->pnkt = static_cast<const EdxPoint&>(e).pnkt;
      *typ = 116;
      return r;
    }
    case EDX_LINIE: {
      auto r = std::make_unique<IGES_LINE>();
      r->attr.set();
      r->line = static_cast<const EdxLine&>(e).line;
      *typ = 110;
      return r;
    }
    case EDX_KREIS: {
      const auto& c = static_cast<const EdxCircle&>(e);
      auto r = std::make_unique<IGES_KRBG>();
      r->attr.set();
      const double radius = c.radius.eucl_norm();
      r->krbg.mitt = c.bogen.mitt;
      // A full circle is an arc whose start and end coincide, here at the leftmost point: centre
      // (10, 5) and radius 3 give (7, 5).
      r->krbg.anfg = r->krbg.ende = PUNKT(c.bogen.mitt.x - radius, c.bogen.mitt.y, c.bogen.mitt.z);
      r->krbg.radius_wert = radius;
      r->zt = c.bogen.mitt.z;
      *typ = 100;
      return r;
    }
    case EDX_BOGEN: {
      const auto& b = static_cast<const EdxArc&>(e);
      auto r = std::make_unique<IGES_KRBG>();
      r->attr.set();
      r->krbg.mitt = b.bogen.mitt;
      r->krbg.anfg = b.bogen.anfg;
      r->krbg.ende = b.bogen.ende;
      r->krbg.radius_wert = r->krbg.radius();
      r->zt = b.bogen.mitt.z;
      bogen_richtung(r->krbg, b.normal);
      *typ = 100;
      return r;
    }
    case EDX_GRUPPE:
    case EDX_SEGMENT: {
      auto r = std::make_unique<IGES_SBFG>();
      r->attr.set();
      // A segment is named after its table row, so row 12 becomes "CSEG.12".
      r->name = e.art == EDX_GRUPPE ? static_cast<const EdxGroup&>(e).name : "CSEG." + std::to_string(zeile);
      *typ = 402;
      *form = 7;
      return r;
    }
    default:
      *typ = 0;
      return nullptr;
  }
}

}  // namespace

int edx110_zeilen_aus_reader(EdxReader& reader) {
  const int n = reader.count();
  KNOT_ANZL = n;
  if (ldv130_allc_lokl_datn_strc(n) != 0) return -1;
  IGES_ELEM_ANZ = 0;
  for (int k = 0; k < n; ++k) {
    const int zeile = k + 1;
    IGES_LIST& z = IGES_ELEM_LIST[zeile];
    int typ = 0, form = 0;
    z.elem = satz_von(*reader.element(k), zeile, &typ, &form);
    z.iges_type = typ;
    z.form = form;
    z.velm_anzl = 1;
    z.velm_numm = 0;
    // Points are counted, not converted.
    z.status = typ == 116 ? 'i' : 'w';
    ++IGES_ELEM_ANZ;
  }
  IGES_GESA_ANZ = IGES_ELEM_ANZ;
  // Links are written once all rows are filled. Both indices move from base 0 to base 1: element 2
  // with son 0 links row 3 to row 1.
  for (int k = 0; k < n; ++k)
    for (int c : reader.element(k)->kinder) ldv848_write_sohn_sort(k + 1, c + 1);

  IGES_GLOB& g = IGES_GLOB_STRC;
  const PUNKT& a = reader.box_min();
  const PUNKT& b = reader.box_max();
  g.ext_min_x = a.x;
  g.ext_min_y = a.y;
  g.ext_max_x = b.x;
  g.ext_max_y = b.y;
  double m = 0.0;
  // The largest absolute x or y of the box: corners (-50, 0) and (30, 20) give 50.
  for (double v : {a.x, a.y, b.x, b.y}) m = std::fmax(m, std::fabs(v));
  g.max_coord = m;
  return 0;
}

int edx100_fuell_tabelle() {
  TrcScope trc("edx100");
  auto reader = std::make_unique<EdxReader>();
  reader->init(ZIEL_DATEI_NAME.c_str());
  // A file that cannot be loaded is not parsed.
  if (reader->load() != 0) {
    melde(*reader, {EDX_NICHT_LESBAR, 0, {}}, true);
    return -2;
  }
  const int r = reader->parse();
  // Warnings come out even when parsing failed, and ahead of the error that ended it.
  for (const EdxMeldung& w : reader->warnungen()) melde(*reader, w, false);
  if (r != 0) {
    melde(*reader, reader->fehler(), true);
    return -2;
  }
  if (reader->count() == 0) {
    melde(*reader, {EDX_LEER, 0, {}}, true);
    return -2;
  }
  return edx110_zeilen_aus_reader(*reader);
}
