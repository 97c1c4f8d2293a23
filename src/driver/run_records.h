// The run-state records: input parameters, files of the run, the insertion
// data of the next message, the entity context of messages and the run-time
// records. Each record owns its texts; init() clears it, reset() frees what it
// owns and then clears it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The integer, the 64-bit value and the text that the next message inserts.
struct FEHL_MELD {
  int zahl = 0;
  std::int64_t wert = 0;
  std::string text;

  void init() {
    zahl = 0;
    wert = 0;
    text.clear();
  }
  void reset() {
    std::string().swap(text);
    init();
  }
  // The "empty" step used around every message.
  void clear() { reset(); }
};

// Context of the entity being reported: state 0 none, 1 set, 2 silent; the
// value, entity type (0 = no context), parameter-data pointer and the name of
// the current section.
struct SECT_MELD {
  int zust = 0;
  int wert = 0;
  int type = 0;
  int poin = 0;
  std::string sect;

  void init() {
    zust = wert = type = poin = 0;
    sect.clear();
  }
  void reset() {
    std::string().swap(sect);
    init();
  }
};

// Insertion data of a section message: integers, reals and texts.
struct EINF_MELD {
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;

  void init() {
    ints.clear();
    reals.clear();
    texts.clear();
  }
  void reset() {
    std::vector<int>().swap(ints);
    std::vector<double>().swap(reals);
    std::vector<std::string>().swap(texts);
  }
};

// Slots of EING_PARM (1 to 51); an empty text means "no text".
enum EingSlot : int {
  EP_STUF = 1,   // efficiency text
  EP_LANG = 2,   // language
  EP_ZCHN = 3,   // drawing name
  EP_FIRM = 4,   // company
  EP_ASPR = 5,   // contact person
  EP_TEL = 6,    // telephone
  EP_ADRS = 7,   // address
  EP_SYST = 8,   // copy of SYST_NAME
  EP_VDAT = 9,   // copy of VERS_DATE
  EP_IGES = 10,  // exchange-file name as given
  EP_PROJ = 11,
  EP_PROK = 12,
  EP_VARI = 13,
  EP_VERT = 14,
  EP_GDAT = 15,
  EP_AUTH = 16,
  EP_EFA = 17,
  EP_ENA = 18,
  EP_SPLI = 19,  // raw configuration values _SPLI ... _LAYR follow in order
  EP_GRAF = 20,
  EP_MASS = 21,
  EP_USER = 22,
  EP_VIEW = 23,
  EP_VINR = 24,
  EP_TEXT = 25,
  EP_WTXT = 26,
  EP_TIME = 27,
  EP_TCAD = 28,
  EP_NAME = 29,
  EP_GINF = 30,
  EP_DATP = 31,
  EP_BLAN = 32,
  EP_STAT = 33,
  EP_UBIS = 34,
  EP_UNIT = 35,
  EP_MESS = 36,
  EP_GRUP = 37,
  EP_TEST = 38,
  EP_SIST = 39,
  EP_INBI = 40,
  EP_LAYR = 41,
  EP_SPEZ = 42,
  EP_FREI43 = 43,  // no key
  EP_WORL = 44,
  EP_POIN = 45,
  EP_KRBG = 46,
  EP_ELLI = 47,
  EP_BRXV = 48,  // target-system version (-brxv, _BRXV)
  EP_PREC = 49,
  EP_FREI50 = 50,  // no key
  EP_SCALE = 51,
  EP_ANZAHL = 51
};

// The input parameters of a run: 51 owned text slots, addressed 1 to 51.
struct EING_PARM {
  std::array<std::string, EP_ANZAHL + 1> slot;

  const std::string& text(int i) const { return slot.at(static_cast<std::size_t>(i)); }
  bool has(int i) const { return !text(i).empty(); }
  void set(int i, std::string_view value) { slot.at(static_cast<std::size_t>(i)).assign(value); }
  // A text that is given and not empty replaces the slot; anything else
  // leaves the earlier text in place.
  void set_if_given(int i, const char* value) {
    if (value && *value) set(i, value);
  }
  void clear(int i) { std::string().swap(slot.at(static_cast<std::size_t>(i))); }
  void init() {
    for (auto& s : slot) s.clear();
  }
  void reset() {
    for (auto& s : slot) std::string().swap(s);
  }
};

// One file of the run: an open stream (null when closed) and its name.
struct DTEI_DATEI {
  std::FILE* fp = nullptr;
  std::string name;

  DTEI_DATEI() = default;
  DTEI_DATEI(const DTEI_DATEI&) = delete;
  DTEI_DATEI& operator=(const DTEI_DATEI&) = delete;
  ~DTEI_DATEI() { close(); }

  bool is_open() const { return fp != nullptr; }
  // Opens the named file; false (and no stream) when it cannot be opened.
  bool open(const char* mode) {
    close();
    fp = std::fopen(name.c_str(), mode);
    return fp != nullptr;
  }
  // Flushes and closes the stream; harmless when it is closed. False when
  // a write failed since the stream was opened, or the close failed.
  bool close() {
    if (!fp) return true;
    const bool written = std::ferror(fp) == 0;
    const bool closed = std::fclose(fp) == 0;
    fp = nullptr;
    return written && closed;
  }
  void reset() {
    close();
    std::string().swap(name);
  }
};

// A file this run created: its name, device and inode.
struct CreatedFile {
  std::string name;
  unsigned long long dev = 0;
  unsigned long long ino = 0;
};

// The file record of the run.
struct DTEI_NAME {
  DTEI_DATEI conf;  // configuration file (third file name or search result)
  DTEI_DATEI meld;  // message file "dt_xx.msg"
  DTEI_DATEI enty;  // entity-name table "entity_tab"
  DTEI_DATEI strt;  // Start-section temp file (DXF: opening part)
  DTEI_DATEI glob;  // Global-section temp file (DXF: HEADER)
  DTEI_DATEI dirc;  // Directory-section temp file (DXF: TABLES)
  DTEI_DATEI parm;  // Parameter-section temp file (DXF: BLOCKS; IGES input: work file)
  DTEI_DATEI term;  // Terminate-section temp file (DXF: ENTITIES)
  DTEI_DATEI iges;  // exchange file: the IGES, DXF or DWG file of the run
  std::string prot_prfx;  // "igesin_", "igesout_", "dxfin_", ...
  std::string prot_extn;  // ".pro"
  std::string bild_extn;  // ".top"
  DTEI_DATEI prot;        // protocol file
  std::string medi_verz;  // message directory (_MEDI)
  std::string frei_name;  // filled by no step
  std::string path_verz;  // search directory (_PATH/_PFAD)
  std::string ubbl_verz;  // subfigure library directory (_UBBL)
  std::string prot_verz;  // protocol directory (_PROT)
  std::string temp_verz;  // temp directory (_TEMP)
  std::string zuor_basis;  // program directory + "morvane/assign/"
  std::string zuor_verz;   // assignment directory of the direction (_ZUOR)
  std::string prog_verz;   // program directory
  std::string para_verz;   // kit parameter file directory (_PARA)
  std::string qxli_verz;   // QXL include directory (_QXLI)
  // The files this run created: the only ones a failed run removes.
  std::vector<CreatedFile> created;

  // The five section temp files in section order, joined into the exchange
  // file (the list ends with a null entry).
  std::array<const char*, 6> teil_list() const {
    return {strt.name.c_str(), glob.name.c_str(), dirc.name.c_str(), parm.name.c_str(), term.name.c_str(), nullptr};
  }
  // Every stream of the record, for closing them all at once.
  template <class F>
  void for_each_file(F f) {
    for (DTEI_DATEI* d : {&conf, &meld, &enty, &strt, &glob, &dirc, &parm, &term, &iges, &prot}) f(*d);
  }
  void close_all() {
    for_each_file([](DTEI_DATEI& d) { d.close(); });
  }
  void reset() {
    for_each_file([](DTEI_DATEI& d) { d.reset(); });
    for (std::string* s : {&prot_prfx, &prot_extn, &bild_extn, &medi_verz, &frei_name, &path_verz, &ubbl_verz,
                           &prot_verz, &temp_verz, &zuor_basis, &zuor_verz, &prog_verz, &para_verz, &qxli_verz})
      std::string().swap(*s);
    std::vector<CreatedFile>().swap(created);
  }
};

// A run-time record: date texts, start and end seconds, the last interval
// and the accumulated time.
struct LAUF_ZEIT {
  std::string frei_text1;  // filled by no step
  std::string frei_text2;  // filled by no step
  std::string strt_datum;  // "dd.mm.yyyy hh:mm:ss"
  std::string ende_datum;
  long strt_zeit = 0;
  long ende_zeit = 0;
  int summ_std = 0;
  int summ_min = 0;
  double summ_sek = 0.0;
  int last_std = 0;
  int last_min = 0;
  double last_sek = 0.0;

  void init() {
    frei_text1.clear();
    frei_text2.clear();
    strt_datum.clear();
    ende_datum.clear();
    strt_zeit = ende_zeit = 0;
    summ_std = summ_min = last_std = last_min = 0;
    summ_sek = last_sek = 0.0;
  }
  void reset() {
    for (std::string* s : {&frei_text1, &frei_text2, &strt_datum, &ende_datum}) std::string().swap(*s);
    init();
  }
};
