// The common record frame of the fetchers: seek back to a record, choose
// its parameter list by keyword, count the parameters down and fill the
// graphic attributes and the values of the list. A fetcher describes each
// record kind it serves as one row: the keyword and its parameters in file
// order; the frame does the rest.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "igesmodel/igs_strc_base.h"

// Kinds of a parameter.
enum class HSE_ART : std::uint8_t {
  GELOESCHT,    // word: "deleted" sets the blank status
  FARBE,        // colour definition: number, red, green, blue, name
  REAL,         // real into a value slot
  ZWERT,        // real z value: the level
  LINIE_FORM,   // long: the IGES line font
  DICKE,        // real width: the IGES line weight
  LONG_WEG,     // long, read and dropped
  ZEICHEN,      // one character (the first after blanks) into a slot
  VOLL_KREIS,   // word: "cir" drops the next four parameters
};

struct HSE_FELD {
  HSE_ART art;
  std::int8_t slot = -1;  // REAL and ZEICHEN: where the value goes
};

// One record kind of a fetcher.
struct HSE_SATZ_ART {
  const char* keyword;
  std::span<const HSE_FELD> felder;  // in file order
};

// What the frame read besides the attributes.
struct HSE_WERTE {
  static constexpr int SLOTS = 16;
  double r[SLOTS] = {};
  bool gelesen[SLOTS] = {};  // slots that a parameter filled
  char zeichen[SLOTS] = {};
  bool voll_kreis = false;
  const HSE_SATZ_ART* art = nullptr;  // the kind of the record read
  std::string keyword, id;
};

// Reads the record at the position by the kind its keyword names. Returns
// 0; -99 for a keyword none of the kinds serves; -1 when the record ends
// before its parameters (warning 1000) or a value cannot be read (warning
// 1000). The stream's error state is cleared in every case. Colours go
// through the colour assignment, z values through the level list (warning
// 1010 and level 0 for an unknown one), line forms and widths through the
// assignment tables.
int hse190_lies_satz(const char* modul, long posi, std::span<const HSE_SATZ_ART> arten, VELM_ATTR& attr,
                     HSE_WERTE& werte);

// The colour of a colour definition: minus the directory-entry pointer of
// its colour-definition row in PLUS mode, else the assigned IGES colour.
int hse191_farbe(const COL_TAB& colour);
// Level of a z value; warning 1010 (module) and 0 when no level has it.
int hse192_level(double z, const char* modul);

// Parameters read one after another, each after its own "#" (the ellipse,
// spline and copious-data records). Every read answers false when the
// record ended before the parameter or its value cannot be read (warning
// 1000 under the module, error state cleared).
class HSE_FOLGE {
 public:
  explicit HSE_FOLGE(const char* modul) : modul_(modul) {}
  // Seeks to the record and reads its keyword and id; false for a position
  // that leads to no record.
  bool anfang(long posi, HSE_WERTE& w);
  // The two leading parameters of file version 1 on (layer name, a word).
  bool vorne(VELM_ATTR& attr);
  bool wort(std::string& out);
  bool real(double& out);
  bool zahl(long& out);
  bool zeichen(char& out);
  bool geloescht(VELM_ATTR& attr);
  bool farbe(VELM_ATTR& attr);
  bool zwert(VELM_ATTR& attr);
  bool linie_form(VELM_ATTR& attr);
  bool dicke(VELM_ATTR& attr);
  // A count of the file, checked against the parameters the record still
  // holds (per item `je`); false (warning 1000) for a negative count or one
  // larger than the record.
  bool anzahl(long& n, long je);

 private:
  bool parameter();
  bool fehler();
  const char* modul_;
};

// Number of parameters from the current position to the end of the record
// (the position is kept).
long hse193_rest_parameter();
