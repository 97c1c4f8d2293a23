#include "inbound/cee440_hole_text.h"

#include <cstring>
#include <memory>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/trc_hooks.h"
#include "igesio/hvd_parm.h"
#include "igesmodel/ldv_table.h"
#include "igesmodel/sta_parm_indx.h"
#include "inbound/cee800_best_velm_attr.h"
#include "inbound/cee810_gsmt_trmt.h"
#include "inbound/cee_lauf.h"

namespace {

// The values of one string before its text: 11 values, each at least one
// character and a delimiter.
constexpr long WERTE_JE_STRING = 12;

struct Leser {
  const char* pos;
  int flags = 0;
  bool ok = true;

  void intg(std::int32_t* v) {
    if (!ok) return;
    sta820_addi_parm_indx();
    *v = 0;
    pos = hvd200_hole_intg(pos, &flags, v);
    ok = pos != nullptr;
  }
  void real(double* v, double leer = 0.0) {
    if (!ok) return;
    sta820_addi_parm_indx();
    *v = 0.0;
    flags = 0;
    pos = hvd320_hole_dopp(pos, &flags, v);
    ok = pos != nullptr;
    if (ok && (flags & HVD_LEER)) *v = leer;
  }
};

// The message context of a second parse of a row, given back as it was.
class ContextKept {
 public:
  explicit ContextKept(bool keep) : keep_(keep), saved_(SECT_MELD_STRC) {}
  ContextKept(const ContextKept&) = delete;
  ContextKept& operator=(const ContextKept&) = delete;
  ~ContextKept() {
    if (keep_) SECT_MELD_STRC = saved_;
  }

 private:
  bool keep_;
  SECT_MELD saved_;
};

int parse_text(long row, IGES_RECORD* rec) {
  auto* t = igs_recd_as<IGES_TEXT>(rec);
  if (!t) return -1;
  IGES_LIST& z = IGES_ELEM_LIST[row];
  // The first parse made the row's transformation (none stays none) and
  // gave the warnings.
  const bool again = cee_parsed_before(row);
  const ContextKept context(again);
  if (!z.trmt && !again) z.trmt = cee_shared_row_trmt(row);
  cee800_best_velm_attr(&t->attr, &z.dirc_entr);
  sta800_strt_parm_indx(z.iges_type, z.dirc_entr.seq1, 'P');
  std::string satz;
  if (!hvd800_hole_parm_sect_satz(z.iges_type, z.dirc_entr.parm_ptr, z.dirc_entr.parm_anzl, satz)) {
    mfa100_meld_fehl("cee440", 760, 1);
    return -1;
  }
  Leser l{satz.c_str()};
  std::int32_t ns = 0;
  l.intg(&ns);
  if (!l.ok) return -1;
  // The count of the file is checked against what the record can hold
  // before anything is made of it.
  const long rest = static_cast<long>(std::strlen(l.pos));
  if (ns < 0 || static_cast<long>(ns) * WERTE_JE_STRING > rest + 1) {
    FEHL_MELD_STRC.zahl = ns;
    mfa100_meld_fehl("cee440", 7107, 1);
    FEHL_MELD_STRC.reset();
    return -1;
  }
  t->strings.assign(static_cast<std::size_t>(ns), IGES_STRING());
  int result = 0;
  for (std::int32_t i = 0; i < ns; ++i) {
    IGES_STRING& s = t->strings[static_cast<std::size_t>(i)];
    l.intg(&s.char_anzl);
    l.real(&s.rahm_dick);
    l.real(&s.rahm_hoeh);
    l.intg(&s.font_code);
    l.real(&s.slant, 1.57079633);
    l.real(&s.roti_wnkl);
    l.intg(&s.mirror);
    l.intg(&s.vertical);
    l.real(&s.base.x);
    l.real(&s.base.y);
    l.real(&s.base.z);
    if (!l.ok) return -1;
    if (s.base.z != 0.0) {
      if (!again) {
        mfa130_setz_parm(static_cast<int>(row), 0);
        mfa110_meld_warn("cee440", 940, 1);
      }
      s.base.z = 0.0;
    }
    sta820_addi_parm_indx();
    l.flags = 0;
    std::string text;
    const char* next = hvd280_hole_strg(l.pos, &l.flags, &text);
    s.string = text;
    if (!next && !(i == ns - 1 && (l.flags & HVD_ENDE) && !text.empty())) return -1;
    l.pos = next;
    if (static_cast<std::int32_t>(s.string.size()) != s.char_anzl) {
      const int werte[1] = {z.iges_type};
      if (!again)
        mfa126_iges_meld("cee440", 810, 1, 2, 1, werte, 0, nullptr, nullptr,
                         MELD_POSI{z.iges_type, z.dirc_entr.parm_ptr, -1, 3});
      s.char_anzl = static_cast<std::int32_t>(s.string.size());
      if (ns == 1 && s.char_anzl == 0) result = -1;
    }
    if (!next) break;
  }
  return result;
}

int anzahl(const std::string& s, const char* teil) {
  int n = 0;
  for (std::size_t p = s.find(teil); p != std::string::npos; p = s.find(teil, p + 1)) ++n;
  return n;
}

}  // namespace

int cee440_hole_text(FetchArgs& a) {
  TrcScope trc("cee440");
  IGES_LIST& z = IGES_ELEM_LIST[a.row];
  // A note of the top-level walk parsed just now moves into its entry, which
  // the walk releases once it is written. A note below a structure stays in
  // its slot, where the structure's writers read it, and is copied.
  const bool hand_over = !z.elem && a.parent == 0;
  IGES_RECORD* rec = cee151_slot_record(a.row, parse_text);
  if (!rec) return -1;
  if (hand_over) {
    cee_hand_over(a.row, *a.entry);
  } else {
    a.entry->recd = igs_neu_recd(z.iges_type, z.form);
    if (!a.entry->recd || igs_copy_recd(z.iges_type, z.form, a.entry->recd.get(), rec) != 0) {
      mfa100_meld_fehl("cee440", 370, 2);
      return -1;
    }
  }
  a.entry->row_trmt = static_cast<std::int32_t>(a.row);
  return 0;
}

int cee441_hole_notiz(FetchArgs& a) {
  const int r = cee440_hole_text(a);
  if (r != 0) return r;
  const auto* t = igs_recd_as<IGES_TEXT>(a.entry->recd.get());
  if (t && !t->strings.empty()) {
    const std::string& s = t->strings[0].string;
    if (anzahl(s, "CO=") + anzahl(s, "NR=") + anzahl(s, "FLG=") + anzahl(s, "TEXT=") == 4) return -99;
  }
  return 0;
}
