/*
 * Reads dimension records of the newer form from the shared input stream into record objects. The
 * parameters come one after another, so each read method has to follow the file's order exactly:
 * head, points and words, then the counted components, then the tail. The components share small
 * helpers that check a count, read one element and consume its closing word. The first failure
 * ends the record and travels up as a nonzero result. Because all readers work on inp_all, its
 * state is cleared whenever a record proves too short.
 */
#include "outbound/hse_dim_satz.h"

#include <cstdio>

#include "driver/mfa_meld.h"
#include "driver/zti_assign.h"
#include "igesmodel/ldv_table.h"
#include "outbound/hse_hole_einfach.h"
#include "outbound/hse_hole_text.h"
#include "outbound/hse_mass_teile.h"
#include "outbound/hse_rahmen.h"
#include "outbound/hse_reader.h"

namespace {

constexpr const char* MODUL = "hse502";

// The record ended before a parameter it needs.
int zu_kurz() {
  mfa110_meld_warn(MODUL, 1000, 1);
  inp_all.clear();
  return -1;
}

// Whether a parameter follows in the record (the stream stays where it is).
bool param_folgt() {
  const long merk = inp_all.tell();
  const bool ja = hse150_get_parc() == 0;
  // The state is cleared before going back, since the probe may have hit the end of the input.
  // Without seeking back, the parameter just tested would be lost to the real read.
  inp_all.clear();
  inp_all.seek(merk);
  return ja;
}

// The "EOE" that closes a sub-element.
int eoe() {
  std::string w;
  // The word itself is not compared; one parameter is consumed, and only its absence counts as a
  // failure.
  return hse151_read_param(w) == 0 ? 0 : zu_kurz();
}

// A count of the record's sub-elements, checked against the record.
bool zaehler(long* n) {
  HSE_FOLGE f(MODUL);
  return f.anzahl(*n, 1);
}

// A "d_line" or "d_arc_3p" sub-element at the next parameter.
template <class R>
int element(long* posi, R* rec, int (*holen)(long, long, R*)) {
  // Attributes are set to their defaults first, then the element id is read and handed to the
  // fetcher, whose result is returned unchanged.
  rec->attr.set();
  if (hse135_get_elem_id(posi) != 0) return zu_kurz();
  return holen(0, *posi, rec);
}

}  // namespace

// ---- the small field records ----

int DimStr2::read() {
  // The first string takes a whole line, so that it may contain blanks, and loses its newline
  // before it is used.
  if (hse151_read_line_param(s1) != 0) return -1;
  s1 = dup_line_no_nl(s1);
  return hse151_read_param(s2);
}

int DimStrVal::read() {
  if (hse151_read_param(keyword) != 0) return -1;
  std::uint32_t c = 0;
  // A keyword outside the table is no error; it gives code 0.
  code = hse501_get_code(keyword, MASS_STAT_ZUOR, 2, &c) == 0 ? static_cast<std::int32_t>(c) : 0;
  return 0;
}

int DimCol::read() {
  if (hse152_read_color(&col) != 0) return -1;
  int iges = 0;
  // Starts at -1, so if no definition is found read_tail falls back to the plain colour number.
  long def = -1;
  zti521_hole_iges_farb_def(col, &iges, &def);
  iges_colour = iges;
  coldef_index = static_cast<std::int32_t>(def);
  return 0;
}

int skip_member_ids() {
  // The closing "end" is consumed too, which leaves the stream at the kind word that read_head
  // wants next.
  for (std::string w; w != "end";)
    if (hse151_read_param(w) != 0) return zu_kurz();
  return 0;
}

// ---- components ----

int DimWitnessLines::read() {
  long n = 0;
  if (!zaehler(&n)) return -1;
  // Allocated in one go; this is acceptable because the count was checked against the record
  // beforehand.
  lines.assign(static_cast<std::size_t>(n), IGES_LINE());
  for (IGES_LINE& l : lines) {
    if (const int r = element(&position, &l, hse240_hole_line_datn); r != 0) return r;
    if (eoe() != 0) return -1;
  }
  return 0;
}

int DimTerminator::read() {
  long m = 0;
  if (!zaehler(&m)) return -1;
  count = static_cast<int>(m);
  // Callers look at count to see whether an arrowhead exists; form 4 says the same to the writers.
  if (m == 0) form = 4;
  int summe = 0;
  for (long i = 0; i < m; ++i) {
    // The same arrow object serves each round, so the points of the one before must go first.
    arrow.pnkt.clear();
    const int r = hse515_hole_pfeil(&arrow, &height, &width, &point, &form);
    if (r != 0) return r;
    // The conversion results are added up and returned, so a nonzero sum makes the calling read
    // method stop even though all arrowheads were read.
    summe += hse522_ezge_mspf_satz(height, width, arrow, &leader);
    if (eoe() != 0) return -1;
  }
  return summe;
}

int DimLineSet::read() {
  long k = 0;
  if (!zaehler(&k)) return -1;
  result = 0;
  // Skipped sub-elements count towards k as well: k = 3 with a line, an arc and an unknown one
  // leaves one line and one arc. An element is stored only after its closing word was read, so no
  // half-read one gets into the set.
  for (long i = 0; i < k; ++i) {
    std::string kw;
    long p = 0;
    result = hse140_read_next_velm_sub_type(&p, kw);
    if (result != 0) return zu_kurz();
    if (kw == "d_line") {
      IGES_LINE l;
      result = element(&position, &l, hse240_hole_line_datn);
      if (result == 0) result = eoe();
      if (result == 0) lines.push_back(std::move(l));
    } else if (kw == "d_arc_3p") {
      IGES_KRBG a;
      result = element(&position, &a, hse280_hole_krbg_datn);
      if (result == 0) result = eoe();
      if (result == 0) arcs.push_back(std::move(a));
    } else if (hse145_ignore_next_velm_sub_type() != 0) {
      result = zu_kurz();
    }
    if (result != 0) break;
  }
  return result;
}

int DimTerminatorPair::read() {
  // Both arrowhead lists stand before the common set of dimension lines, and an error in one
  // leaves the rest unread.
  if (const int r = first.read(); r != 0) return r;
  if (const int r = second.read(); r != 0) return r;
  return lines.read();
}

int DimRadiusTerminator::read() {
  if (const int r = terminator.read(); r != 0) return r;
  return lines.read();
}

int DimTextBlock::read() {
  for (;;) {
    std::string kw;
    long p = 0;
    // Compares only the beginning of the keyword, so longer variants match too. Another keyword
    // ends the texts without an error, and read_tail then asks for it again.
    if (hse140_read_next_velm_sub_type(&p, kw) != 0 || kw.rfind("d_string_angle", 0) != 0) return 0;
    long posi = 0;
    if (hse135_get_elem_id(&posi) != 0) return 0;
    IGES_TEXT t;
    t.attr.set();
    if (hse440_hole_text_datn(0, posi, &t) != 0) {
      // The unreadable text is passed over as a whole, so the loop resumes at the following
      // sub-element.
      if (hse145_ignore_next_velm_sub_type() != 0) return zu_kurz();
      continue;
    }
    add_strings(t);
  }
}

int DimTextBlock::add_strings(const IGES_TEXT& text) {
  strings.insert(strings.end(), text.strings.begin(), text.strings.end());
  return 0;
}

// ---- records ----

int DimRecord::read_head() {
  // The layer parameters are read only for a nonzero glob_idat_vers; reading them otherwise would
  // shift all later parameters. The layer then stays empty and the caller's layer name survives.
  if (glob_idat_vers != 0 && layer.read() != 0) return zu_kurz();
  if (status.read() != 0 || colour.read() != 0) return zu_kurz();
  // Returns plain -1 because skip_member_ids has already given the warning.
  if (skip_member_ids() != 0) return -1;
  if (hse151_read_param(kind_word) != 0) return zu_kurz();
  std::uint32_t c = 0;
  // An unknown kind word gives 0, for which mass_code later puts in the code of the record's own
  // kind.
  kind = hse501_get_code(kind_word, MASS_ART_ZUOR, static_cast<int>(std::size(MASS_ART_ZUOR)), &c) == 0 ? c : 0;
  return 0;
}

int DimRecord::read_points(PUNKT* p, int n) {
  for (int i = 0; i < n; ++i) {
    // An unreadable number leaves 0; a missing parameter ends the record.
    if (!param_folgt()) return zu_kurz();
    hse151_read_point_param(&p[i]);
  }
  return 0;
}

int DimRecord::read_words(std::string* w, int n) {
  for (int i = 0; i < n; ++i)
    if (hse151_read_param(w[i]) != 0) return zu_kurz();
  return 0;
}

int DimRecord::read_tail() {
  text.read();
  for (;;) {
    std::string kw;
    long p = 0;
    // Running out of sub-elements is the normal end of the record here, not a failure.
    if (hse140_read_next_velm_sub_type(&p, kw) != 0) break;
    if (kw == "d_line") {
      auto o = std::make_unique<VELM_DIM_LINE>();
      if (const int r = element(&o->position, &o->line, hse240_hole_line_datn); r != 0) return r;
      // The type number must fit the class added, 1 for lines and 2 for arcs, because
      // write_subelements casts by it.
      if (subelements.add(std::move(o), 1, sizeof(VELM_DIM_LINE)) == 0) return -1;
    } else if (kw == "d_arc_3p") {
      auto o = std::make_unique<VELM_DIM_ARC>();
      if (const int r = element(&o->position, &o->arc, hse280_hole_krbg_datn); r != 0) return r;
      if (subelements.add(std::move(o), 2, sizeof(VELM_DIM_ARC)) == 0) return -1;
    } else {
      std::printf("hse502 : Masssubelement '%s' mit der id '%ld' unbekannt, wird ignoriert !\n", kw.c_str(), p);
      if (hse145_ignore_next_velm_sub_type() != 0) return zu_kurz();
    }
  }
  inp_all.clear();
  attr.status.blank = static_cast<std::uint8_t>(status.code);
  if (!layer.s1.empty()) attr.LayerName = layer.s1;
  const long def = colour.coldef_index;
  // A colour defined in a row of the table is given as the negated sequence number of that row's
  // directory entry: a definition row with seq1 = 41 gives -41. An index outside the table, such
  // as -1, takes the plain colour number.
  attr.farb_numm = def >= 1 && def < IGES_ELEM_LIST.kapazitaet() ? -IGES_ELEM_LIST[def].dirc_entr.seq1
                                                                   : colour.iges_colour;
  return 0;
}

int VELM_DIM_DIST::read() {
  PUNKT p[4];
  std::string w[3];
  // The checks run from left to right and stop at the first failure, so this chain is also the
  // parameter order in the file and must not be rearranged.
  if (read_head() != 0 || read_points(p, 4) != 0 || read_words(w, 3) != 0) return -1;
  p1 = p[0], p2 = p[1], p3 = p[2], p4 = p[3];
  orientation = w[0], word2 = w[1], word3 = w[2];
  if (witness1.read() != 0 || witness2.read() != 0 || terminators.read() != 0) return -1;
  return read_tail();
}

int VELM_DIM_RAD::read() {
  PUNKT p[2];
  // A radius has two points and a single terminator, and no witness lists stand between the words
  // and the arrowheads.
  if (read_head() != 0 || read_points(p, 2) != 0 || read_words(words, 3) != 0) return -1;
  p1 = p[0], p2 = p[1];
  if (terminator.read() != 0) return -1;
  return read_tail();
}

int VELM_DIM_ANG::read() {
  PUNKT p[5];
  if (read_head() != 0 || read_points(p, 5) != 0) return -1;
  p1 = p[0], p2 = p[1], p3 = p[2], p4 = p[3], p5 = p[4];
  // The angular record has a number between its points and its words. It is tested for presence
  // first, so that a record ending here fails instead of reading on.
  if (!param_folgt()) return zu_kurz();
  hse151_read_double_param(&value);
  if (read_words(words, 3) != 0) return -1;
  if (witness1.read() != 0 || witness2.read() != 0 || terminators.read() != 0) return -1;
  return read_tail();
}
