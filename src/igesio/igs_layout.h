// IGES file layout: 80-column records with the section letter in column 73
// and the sequence number in columns 74-80, the section line counts, the
// reading of one record whatever the line end, the Terminate record, and the
// run-wide write state of the section writers.
#pragma once

#include <cstdint>
#include <cstdio>

// Section line counts of the IGES file read or written.
struct SECT_ZEIL {
  std::int32_t S = 0;  // reading: from the T record; writing: S lines so far
  std::int32_t G = 0;  // writing: next G number, then the G count
  std::int32_t D = 0;  // writing: next D number (the next DE pointer)
  std::int32_t P = 0;  // reading: P count; writing: set by the driver at the end
  std::int32_t T = 0;
  std::int32_t WP = 0;  // writing: next P number

  void init() { S = G = D = P = T = 0; }
  void reset() { init(); }
};
extern SECT_ZEIL SECT_ZEIL_STRC;

// How records are separated: -1 not yet known (learned from the first
// record of a file), 0 no line ends (records of 80 characters follow each
// other), otherwise one record per line and the length of the first line end.
extern int IGES_ZEIL_ENDE;

inline constexpr int IGES_SATZ_LAENGE = 82;  // 80 columns, '\n', NUL

// Reads one record: the first 80 columns of the next line (control
// characters as blanks, a shorter line blank-padded), '\n' and NUL. A line
// ends at LF, CR LF or CR; what stands beyond column 80 is skipped, with
// warning 7108 once per file when it is not blank. A NUL ends the record
// (its length shows it) and the rest of its line is skipped. `length` is 82
// and `buffer` holds at least that many characters. Null at the end of the
// file.
char* scl500_STR_get_lin(char* buffer, int length, std::FILE* file);
// Bytes of the file the last record of scl500 took, its line end and the
// empty lines after it included (so that a reader finds where it started
// without asking the file for its position each time); -1 when unknown.
long igs_last_record_bytes();

// Finds the Terminate record near the end of the exchange file and fills
// SECT_ZEIL_STRC; the file position is kept on success. 0, or -1 (not found).
// Warning 350 when the record's line is followed by three or more bytes.
int hvd950_ezge_sect_zeil_strc();

// Writes the Terminate record into the T temp file. 0, -1 on a write error.
int gte200_ezge_term_sect();

// Preset of the writer counters for an outbound IGES run (S 0, G, D and
// writer P 1) and the final counts (P and D of the written file).
void igs010_vorb_sect_zeil();
void igs011_ende_sect_zeil();

// Write state of the section writers: a failed write of any IGES section
// file is reported once (error 7103) and fails the run.
bool igs020_schreib(std::FILE* file, const char* text, const char* module);
bool igs021_schreib_fehler();
void igs022_schreib_zuruecksetzen();
