/*
 * Writes the start section of an outgoing IGES file and checks that of an incoming one. For
 * writing, sse100 fills SSE_SLOTS from startsection.txt, then from the entered parameters, then
 * with system values, where a later source replaces an earlier one; sse110 cuts each text into
 * 80-column records. For reading, stt820 copies the section to a work file, takes the VDAIS level
 * into SYST_MODE and leaves the input at the first line of the Global section.
 */
#include "igesio/sse_start.h"

#include <cstdio>
#include <cstring>

#include "driver/build_info.h"
#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/scl.h"
#include "igesmodel/sta_parm_indx.h"
#include "driver/stt_roads.h"
#include "driver/trc_hooks.h"
#include "igesio/igs_layout.h"
#include "igesmodel/chk_level.h"

// Kept between calls: sse100 sets the labels only while slot 0 is empty.
std::array<std::string, SSE_SLOT_ANZL> SSE_SLOTS;

namespace {

// Slots 0 to 3 are rules and headings, 4 to 18 labels of 20 characters each. The code addresses
// the slots by number, so their order is fixed.
constexpr const char* SLOT_START[SSE_SLOT_ANZL] = {
    "************************************************************************",
    "--------------ANGABEN UEBER DEN ABSENDER--------------------------------",
    "--------------ANGABEN UEBER DAS TEIL------------------------------------",
    "--------------ANGABEN UEBER/FUER DEN EMPFAENGER-------------------------",
    "VDAIS VERSION/LEIST:",
    "SENDEFIRMA         :",
    "ANSPRECHPARTNER    :",
    "TELEFON            :",
    "ADRESSE            :",
    "ERZEUGENDES SYSTEM :",
    "ERZEUGUNGSDATUM    :",
    "SENDE-FILENAME     :",
    "PROJEKT            :",
    "PROJEKTKENNUNG     :",
    "VARIANTE           :",
    "VERTRAULICHKEIT    :",
    "GUELTIGKEITSDATUM  :",
    "EMPFAENGERFIRMA    :",
    "EMPFAENGERNAME/ABT :",
};

void begrenze(std::string& s) {
  if (s.size() > SSE_SLOT_LAENGE) s.resize(SSE_SLOT_LAENGE);
}

// The value behind the label of a slot (from character 21 on).
void setz_wert(int slot, const std::string& wert) {
  // The label comes from SLOT_START and not from the slot, so a second call replaces the value
  // instead of adding to it.
  std::string& s = SSE_SLOTS[static_cast<std::size_t>(slot)];
  s = std::string(SLOT_START[slot]).substr(0, 20) + " " + wert;
  begrenze(s);
}

std::string gross(std::string s) {
  scl420_STR_low_to_upp(s);
  return s;
}

}  // namespace

void sse001_slots_init() {
  for (int i = 0; i < SSE_SLOT_ANZL; ++i) SSE_SLOTS[static_cast<std::size_t>(i)] = SLOT_START[i];
}

// The first record takes 72 characters, each further one 21 blanks and 51 characters. A text of
// 200 is split into 72, 51, 51 and 26, four records. An empty text writes nothing and gives 0.
int sse110_write_strt_zeil(const std::string& text) {
  std::size_t pos = 0;
  bool erste = true;
  while (pos < text.size()) {
    std::string teil;
    if (erste) {
      teil = text.substr(0, 72);
      pos = teil.size();
    } else {
      teil = std::string(21, ' ') + text.substr(pos, 51);
      pos += 51;
    }
    erste = false;
    char satz[128];
    // 72 columns of text, the S in column 73 and the number in columns 74 to 80; the newline makes
    // 81 characters.
    std::snprintf(satz, sizeof satz, "%-*sS%7d\n", 72, teil.c_str(), SECT_ZEIL_STRC.S + 1);
    ++SECT_ZEIL_STRC.S;
    if (!igs020_schreib(DTEI_NAME_STRC.strt.fp, satz, "sse110")) return -1;
  }
  return 0;
}

int sse100_ezge_strt_sect() {
  TrcScope trc("sse100");
  if (SSE_SLOTS[0].empty()) sse001_slots_init();
  const std::string name = DTEI_NAME_STRC.zuor_verz + "/startsection.txt";
  std::FILE* f = std::fopen(name.c_str(), "r");
  if (!f) {
    mfa100_meld_fehl("sse100", 130, 0);
    return -1;
  }
  std::string zeile;
  bool text_teil = false;
  while (!text_teil && scl510_read_line(f, zeile, 256)) {
    if (zeile.rfind(".TEXT.", 0) == 0) {
      text_teil = true;
      break;
    }
    // A line belongs to the first slot whose whole present text it starts with; a line that fits
    // none is ignored.
    for (int slot = 3; slot <= 18; ++slot) {
      const std::string& s = SSE_SLOTS[static_cast<std::size_t>(slot)];
      if (zeile.compare(0, s.size(), s) != 0) continue;
      std::size_t k = s.size();
      while (k < zeile.size() && zeile[k] == ' ') ++k;
      std::string neu = s + " " + gross(zeile.substr(k));
      begrenze(neu);
      SSE_SLOTS[static_cast<std::size_t>(slot)] = neu;
      break;
    }
  }
  const EING_PARM& ep = EING_PARM_STRC;
  if (ep.has(EP_STUF)) {
    const int bits = SYST_MODE & (LSTF_G1 | LSTF_B1 | LSTF_PLUS | LSTF_B2);
    setz_wert(4, std::string(PROZ_VERS) + "/" + chk010_hole_lstf(bits));
  }
  const std::pair<int, int> schluessel[] = {{5, EP_FIRM}, {6, EP_ASPR},  {7, EP_TEL},   {8, EP_ADRS},
                                            {12, EP_PROJ}, {13, EP_PROK}, {14, EP_VARI}, {15, EP_VERT},
                                            {16, EP_GDAT}, {17, EP_EFA},  {18, EP_ENA}};
  for (auto [slot, key] : schluessel)
    if (ep.has(key)) setz_wert(slot, ep.text(key));
  setz_wert(9, std::string(SYST_NAME) + " (" + VERS_DATE + ")");
  const char* heute = scl800_SYS_get_tim_dat(1, nullptr, nullptr);
  const std::string datum = heute ? heute : "";
  setz_wert(10, datum);
  setz_wert(11, DTEI_NAME_STRC.iges.name);
  // Label and blank make 21 characters, so fewer than 22 means that no validity date was given,
  // and today's date is used.
  if (SSE_SLOTS[16].size() < 22) setz_wert(16, datum);
  // Catches the values set above without conversion, such as the system and file names.
  for (int slot = 3; slot <= 18; ++slot) scl420_STR_low_to_upp(SSE_SLOTS[static_cast<std::size_t>(slot)]);

  int rc = 0;
  // Output order differs from slot order: each heading goes before its block, and the line of
  // stars opens and closes the section.
  const int folge[] = {0, 4, 1, 5, 6, 7, 8, 9, 10, 11, 2, 12, 13, 14, 15, 16, 3, 17, 18, 0};
  for (int slot : folge) rc |= sse110_write_strt_zeil(SSE_SLOTS[static_cast<std::size_t>(slot)]);
  // The file still stands behind the .TEXT. line, so everything after it is written as free text.
  if (text_teil)
    while (scl510_read_line(f, zeile, 256)) rc |= sse110_write_strt_zeil(gross(zeile));
  std::fclose(f);
  // Every section is written by now: a full disk shows here at the latest.
  for (DTEI_DATEI* d : {&DTEI_NAME_STRC.strt, &DTEI_NAME_STRC.glob, &DTEI_NAME_STRC.dirc, &DTEI_NAME_STRC.parm})
    if (d->fp && (std::fflush(d->fp) != 0 || std::ferror(d->fp))) igs020_schreib(nullptr, "", "sse100");
  return (rc != 0 || igs021_schreib_fehler()) ? -1 : 0;
}

int stt820_hole_strt_sect(int level_check) {
  TrcScope trc("stt820");
  DTEI_NAME& dn = DTEI_NAME_STRC;
  std::FILE* in = dn.iges.fp;
  dn.strt.close();
  dn.strt.fp = stt030_oeffne_neu(dn.strt.name.c_str());
  if (!dn.strt.fp) {
    mfa100_meld_fehl("stt820", 140, 1);
    return 21;
  }
  // The copy of the section is of no further use once it is checked.
  auto fertig = [&](int rc) {
    dn.strt.close();
    std::remove(dn.strt.name.c_str());
    return rc;
  };
  char satz[IGES_SATZ_LAENGE];
  // Holds the offset of the line now in satz, so that the first line after the section can be read
  // again.
  long merk = in ? std::ftell(in) : 0;
  bool gelesen = in && scl500_STR_get_lin(satz, IGES_SATZ_LAENGE, in);
  // A missing start section is only a warning here; with level_check it still ends in error 341.
  if (!gelesen || satz[72] != 'S') mfa110_meld_warn("stt820", 340, 2);
  bool vdais = false;
  while (gelesen && satz[72] == 'S') {
    // 80 columns and the newline.
    if (std::strlen(satz) != 81) {
      mfa100_meld_fehl("stt820", 305, 2);
      return fertig(152);
    }
    if (level_check && !vdais && std::strncmp(satz, "VDAIS", 5) == 0) {
      vdais = true;
      std::string s(satz, 72);
      // The two blanks tell G1 alone from G1B1, which sets both bits (0xC). Only the first VDAIS
      // line is evaluated.
      if (s.find("G1  ") != std::string::npos)
        SYST_MODE |= 0x4;
      else if (s.find("G1B1") != std::string::npos)
        SYST_MODE |= 0x4 | 0x8;
      else if (s.find("PLUS") != std::string::npos)
        SYST_MODE |= 0x10;
      else {
        mfa100_meld_fehl("stt820", 342, 2);
        return fertig(153);
      }
    }
    char kopie[80];
    // The copy keeps the text columns only, without the S and the sequence number.
    std::snprintf(kopie, sizeof kopie, "%.72s\n", satz);
    igs020_schreib(dn.strt.fp, kopie, "stt820");
    merk = std::ftell(in);
    meld500_status_ausgabe("stt820", merk, 0);
    gelesen = scl500_STR_get_lin(satz, IGES_SATZ_LAENGE, in) != nullptr;
  }
  if (level_check && !vdais) {
    mfa100_meld_fehl("stt820", 341, 2);
    return fertig(154);
  }
  if (!gelesen || satz[72] != 'G') {
    sta800_strt_parm_indx(0, 0, 'G');
    mfa100_meld_fehl("stt820", 310, 2);
    return fertig(16);
  }
  // Back to the start of the G line, so that the reader of the Global section gets it whole.
  std::fseek(in, merk, SEEK_SET);
  return fertig(0);
}
