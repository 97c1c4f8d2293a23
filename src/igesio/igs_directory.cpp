/*
 * Reads the Directory and Parameter sections of an IGES file, and formats and writes Directory
 * entries on the way out. Inbound, stt950 walks the records of one section and passes D records in
 * turn to ldv954, which opens a table row, and ldv958, which completes the row IGES_ELEM_ANZ; P
 * records go to memory and the work file. The counts in SECT_ZEIL_STRC must be set first, since
 * pointers are checked against them. Outbound, the same structure's D is the running sequence
 * number, which vds800 advances by two per entry. An entry type of 0 marks an entry as unusable.
 */
#include "igesio/igs_directory.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <cstdlib>
#include <cstring>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/stt_hooks.h"
#include "driver/text_number.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesio/igs_layout.h"
#include "igesio/igs_numbers.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"

int UBBL_ANZL = 0;
char DIRC_1_PUFF[82];
char DIRC_2_PUFF[82];

namespace {

// The number in 8 columns starting at column `col` (1-based), "%ld" style:
// leading blanks, an optional sign, digits. False when there is none.
bool feld_zahl(const char* satz, int col, long* out) {
  // Runs before the parse, so an unreadable field is counted as well; callers therefore read the
  // fields in column order.
  sta820_addi_parm_indx();
  const char* feld = satz + col - 1;
  return igs_leading_integer(feld, feld + 8, out);
}

// The sequence number after the section letter in column 73.
bool folge_zahl(const char* satz, long* out) {
  return igs_leading_integer(satz + 73, satz + std::strlen(satz), out);
}

// Limits a number to what eight columns can hold, a sign included: 123456789 becomes 99999999, and
// -12345678 becomes -9999999.
std::int32_t begrenzt(long v) {
  if (v > 99999999) return 99999999;
  if (v < -9999999) return -9999999;
  return static_cast<std::int32_t>(v);
}

// A DE pointer field of record 1: unreadable, negative or beyond the D
// count gives 0; an even pointer names no entry and is reported.
std::int32_t de_feld(const char* satz, int col, int row) {
  long v = 0;
  if (!feld_zahl(satz, col, &v) || v < 0 || v > SECT_ZEIL_STRC.D) return 0;
  // Each entry takes two D records, so its pointer is the odd number of the first one: row 3 has
  // pointer 5, and 6 would be its second record.
  if (v % 2 == 0 && v != 0) {
    const int werte[1] = {static_cast<int>(v)};
    MELD_POSI posi;
    posi.pointer = 2 * row - 1;
    posi.section = 2;
    mfa126_iges_meld("ldv954", 7101, 1, 2, 1, werte, 0, nullptr, nullptr, posi);
    return 0;
  }
  return static_cast<std::int32_t>(v);
}

bool passt(std::int32_t v) { return v <= 99999999 && v >= -9999999; }

}  // namespace

// Checks the values as they will be printed, hence subscript + 1. A wider number would not be cut
// by the format but would push all later columns to the right.
int vds801_pruef_dirc(const DIRC_ENTR* e) {
  const std::int32_t werte[] = {e->type,  e->parm_ptr, e->struktur,    e->line_font, e->level, e->view,
                                e->trmt,  e->label_disp, e->type2,     e->line_weight, e->color, e->parm_anzl,
                                e->form,  e->subscript + 1};
  for (std::int32_t v : werte)
    if (!passt(v)) {
      FEHL_MELD_STRC.zahl = v;
      mfa100_meld_fehl("vds800", 7102, 2);
      return -1;
    }
  // The sequence numbers have seven columns.
  if (SECT_ZEIL_STRC.D + 1 > 9999999) {
    FEHL_MELD_STRC.zahl = SECT_ZEIL_STRC.D + 1;
    mfa100_meld_fehl("vds800", 7102, 2);
    return -1;
  }
  return 0;
}

int vds800_ezge_allg_dirc_sect_satz(DIRC_ENTR* e, char* satz1, char* satz2) {
  // Checked before anything is numbered, so a refused entry leaves the D counter and its own
  // sequence numbers unchanged.
  if (vds801_pruef_dirc(e) != 0) return -1;
  char status[9];
  // Pads or cuts to exactly eight characters, which keeps the columns behind the text in place.
  std::snprintf(status, sizeof status, "%-8.8s", e->status);
  char label[9];
  std::snprintf(label, sizeof label, "%-8.8s", e->label);
  char b[160];
  e->seq1 = SECT_ZEIL_STRC.D;
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%8d%8d%8d%sD%7d\n", e->type, e->parm_ptr, e->struktur, e->line_font,
                e->level, e->view, e->trmt, e->label_disp, status, e->seq1);
  // Nine fields of 8, the letter D, 7 digits, the line end and the NUL make exactly 82 bytes; the
  // width check above guarantees this length.
  std::memcpy(satz1, b, 82);
  ++SECT_ZEIL_STRC.D;
  e->seq2 = SECT_ZEIL_STRC.D;
  // A type2 of 0 is replaced by the type of record 1. The empty string printed 16 wide fills the
  // two blank fields in columns 41 to 56.
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%16s%s%8dD%7d\n", e->type2 ? e->type2 : e->type, e->line_weight,
                e->color, e->parm_anzl, e->form, "", label, e->subscript + 1, e->seq2);
  std::memcpy(satz2, b, 82);
  // D now holds the pointer of the next entry: starting from 5, the records get 5 and 6 and the
  // counter stands at 7.
  ++SECT_ZEIL_STRC.D;
  return 0;
}

int vds820_spch_datn_satz(const char* satz1, const char* satz2) {
  std::FILE* f = DTEI_NAME_STRC.dirc.fp;
  if (!igs020_schreib(f, satz1, "vds820")) return -1;
  return igs020_schreib(f, satz2, "vds820") ? 0 : -1;
}

int stt950_setz_elem_sect(char section) {
  TrcScope trc("stt950");
  std::FILE* f = DTEI_NAME_STRC.iges.fp;
  if (!f) return -1;
  if (section == 'P') {
    HVD_PARM_ZEILEN.init();
    // Room for the P lines the T record announces, bounded by what the rest
    // of the file can hold (80 characters and a line end at least each).
    const long hier = std::ftell(f);
    if (SECT_ZEIL_STRC.P > 0 && hier >= 0 && std::fseek(f, 0, SEEK_END) == 0) {
      const long ende = std::ftell(f);
      std::fseek(f, hier, SEEK_SET);
      const long zeilen = std::min<long>(SECT_ZEIL_STRC.P, ende > hier ? (ende - hier) / 81 + 1 : 0);
      try {
        HVD_PARM_ZEILEN.reserve_lines(zeilen);
      } catch (const std::bad_alloc&) {
        // Grown line by line instead.
      }
    }
  }
  char satz[IGES_SATZ_LAENGE];
  // Number of the record about to be read, so n - 1 records have been taken at any time.
  long n = 1;
  long naechster = std::ftell(f);  // where the next record starts
  for (;;) {
    const long merk = naechster;
    if (!scl500_STR_get_lin(satz, IGES_SATZ_LAENGE, f)) {
      // The section runs to the end of the file.
      if (n > 1) break;
      return -1;
    }
    const long bytes = igs_last_record_bytes();
    // The start of the next record is derived from the bytes just consumed; the file is asked for
    // its position only when one of the two values is unknown.
    naechster = merk >= 0 && bytes >= 0 ? merk + bytes : std::ftell(f);
    const char c = satz[72];
    if (c == section) {
      if (section == 'D') {
        // More records than announced end the reading before a further row is taken.
        if (n > SECT_ZEIL_STRC.D) return -3;
        // Odd records open an entry and even ones complete it, so the pairing rests on the count
        // and not on the sequence numbers in the file.
        if (n % 2 == 1) {
          ldv954_einf_dirc_knot_zeil_eins(satz);
          if (IGES_ELEM_ANZ > 0 && IGES_ELEM_LIST[IGES_ELEM_ANZ].iges_type == 308) ++UBBL_ANZL;
        } else {
          ldv958_einf_dirc_knot_zeil_zwei(satz);
        }
      } else {
        HVD_PARM_ZEILEN.anhaengen(satz);
        // 81 bytes are the 80 columns and the line end without the NUL, giving the work file a
        // fixed record length. Without a work file the lines are kept in memory alone.
        if (DTEI_NAME_STRC.parm.fp && std::fwrite(satz, 1, 81, DTEI_NAME_STRC.parm.fp) != 81) {
          mfa100_meld_fehl("stt950", 7103, 2);
          return -2;
        }
      }
      ++n;
      if ((n & 1023) == 0) meld500_status_ausgabe("stt950", n, SECT_ZEIL_STRC.D + SECT_ZEIL_STRC.P);
      continue;
    }
    // D, P and T end the section normally when they differ from the wanted letter. Anything else,
    // a blank included, is an error reported with the number of records read so far.
    if (c != 'D' && c != 'P' && c != 'T') {
      const int zahl = static_cast<int>(n - 1);
      MELD_POSI posi;
      posi.section = section == 'D' ? 2 : 3;
      mfa126_iges_meld("stt950", section == 'D' ? 908 : 909, 2, 2, 1, &zahl, 0, nullptr, nullptr, posi);
      mfa126_iges_meld("stt950", section == 'D' ? 321 : 322, 2, 0, 0, nullptr, 0, nullptr, nullptr, posi);
      return -2;
    }
    // The record belongs to the next section, so the file is set back to its start for the next
    // reader.
    std::fseek(f, merk, SEEK_SET);
    break;
  }
  // The work file is written in large blocks: the last of them as well.
  if (section == 'P' && DTEI_NAME_STRC.parm.fp && std::fflush(DTEI_NAME_STRC.parm.fp) != 0) {
    mfa100_meld_fehl("stt950", 7103, 2);
    return -2;
  }
  if (section == 'D' && (n - 1) % 2 == 1 && IGES_ELEM_ANZ > 0) {
    // The last entry lacks its second record: reported, not resolved.
    const int zahl = static_cast<int>(n - 1);
    FEHL_MELD_STRC.zahl = zahl;
    mfa110_meld_warn("stt950", 7105, 2);
    IGES_LIST& z = IGES_ELEM_LIST[IGES_ELEM_ANZ];
    z.dirc_entr.type = 0;
    z.status = 'e';
  }
  return 0;
}

int ldv954_einf_dirc_knot_zeil_eins(const char* satz) {
  const int row = ldv125_get_next_free_index();
  if (row < 0) {
    mfa100_meld_fehl("ldv954", 370, 2);
    return -1;
  }
  IGES_LIST& z = IGES_ELEM_LIST[row];
  DIRC_ENTR& e = z.dirc_entr;
  e.init();
  z.status = 'w';
  long v = 0;
  sta800_strt_parm_indx(0, 2 * row - 1, 'D');
  e.type = feld_zahl(satz, 1, &v) ? begrenzt(v) : 0;
  SECT_MELD_STRC.type = e.type;
  // The row keeps the type as read, while the type in the entry may be zeroed below; later checks
  // and messages still need the original number.
  z.iges_type = e.type;
  if (!feld_zahl(satz, 9, &v) || v < 0 || v > SECT_ZEIL_STRC.P) {
    e.parm_ptr = 0;
    e.type = 0;
  } else {
    e.parm_ptr = static_cast<std::int32_t>(v);
  }
  e.struktur = feld_zahl(satz, 17, &v) ? begrenzt(v) : 0;
  e.line_font = feld_zahl(satz, 25, &v) ? begrenzt(v) : 1;
  const std::int32_t level = feld_zahl(satz, 33, &v) ? begrenzt(v) : 0;
  // For type 124 the level stays as init() left it.
  if (z.iges_type != 124) e.level = level;
  e.view = de_feld(satz, 41, row);
  e.trmt = de_feld(satz, 49, row);
  e.label_disp = feld_zahl(satz, 57, &v) ? begrenzt(v) : 0;
  std::memcpy(e.status, satz + 64, 8);
  e.status[8] = '\0';
  e.seq1 = (satz[72] == 'D' && folge_zahl(satz, &v)) ? begrenzt(v) : 0;
  // Column 68 is the second digit of the subordinate entity switch: 01 (physically dependent) and
  // 03 (both) give 'p', so a status of 00010000 does.
  z.phys_abhg = (satz[67] == '1' || satz[67] == '3') ? 'p' : 'n';
  z.sohn_listen_frei();
  return 0;
}

int ldv958_einf_dirc_knot_zeil_zwei(const char* satz) {
  if (IGES_ELEM_ANZ < 1) return 0;
  IGES_LIST& z = IGES_ELEM_LIST[IGES_ELEM_ANZ];
  DIRC_ENTR& e = z.dirc_entr;
  long v = 0;
  sta800_strt_parm_indx(z.iges_type, 2 * IGES_ELEM_ANZ - 1, 'D');
  e.type2 = feld_zahl(satz, 1, &v) ? begrenzt(v) : z.iges_type;
  if (feld_zahl(satz, 9, &v)) {
    e.line_weight = begrenzt(v);
  } else {
    const IGES_GLOB& g = IGES_GLOB_STRC;
    const double w = g.max_line_width != 0.0F ? g.line_grad / static_cast<double>(g.max_line_width) * 0.25 : 0.0;
    e.line_weight = real_to_int<std::int32_t>(w, 0).value;
  }
  e.color = feld_zahl(satz, 17, &v) ? begrenzt(v) : 7;
  if (feld_zahl(satz, 25, &v) && v > 0) {
    e.parm_anzl = begrenzt(v);
  } else {
    // Reached for an unreadable count as well as for one of 0 or less; either way the entry has no
    // parameter lines and becomes unusable.
    e.parm_anzl = feld_zahl(satz, 25, &v) ? begrenzt(v) : 0;
    if (e.parm_anzl <= 0) e.type = 0;
  }
  e.form = feld_zahl(satz, 33, &v) ? begrenzt(v) : 0;
  z.form = e.form;
  // The label may stand anywhere in columns 57 to 64: leading blanks are skipped and the next
  // blank ends it, so "   L1 X" gives "L1".
  int i = 56;
  while (i < 64 && satz[i] == ' ') ++i;
  int k = 0;
  while (i < 64 && satz[i] != ' ' && k < 8) e.label[k++] = satz[i++];
  e.label[k] = '\0';
  e.subscript = feld_zahl(satz, 65, &v) ? begrenzt(v) : 0;
  e.seq2 = folge_zahl(satz, &v) ? begrenzt(v) : 0;
  // A P pointer and line count that leave the Parameter section make the
  // entry unusable: reported once here, not read later.
  if (e.type != 0 && SECT_ZEIL_STRC.P > 0 &&
      static_cast<long>(e.parm_ptr) + e.parm_anzl - 1 > SECT_ZEIL_STRC.P) {
    const int werte[2] = {e.parm_ptr, e.parm_anzl};
    MELD_POSI posi;
    posi.type = z.iges_type;
    posi.pointer = 2 * IGES_ELEM_ANZ - 1;
    posi.section = 2;
    mfa126_iges_meld("ldv958", 7104, 1, 1, 2, werte, 0, nullptr, nullptr, posi);
    e.type = 0;
    z.status = 'e';
  }
  return 0;
}
