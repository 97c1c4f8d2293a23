// The export file as one input stream: the whole file is read once into
// memory and every later seek is an index into it. Line ends are LF; a CR
// directly before the LF belongs to the line end (CR LF files read like LF
// files). A read past the end, or of a value that is not there, puts the
// stream into its error state; every seek clears it again.
#pragma once

#include <string>

class HSE_STROM {
 public:
  static constexpr int ENDE = -1;

  // Reads the whole file; false when it cannot be opened or read (the
  // stream is then closed).
  bool oeffnen(const std::string& name);
  void schliessen();
  bool offen() const { return offen_; }
  long laenge() const { return static_cast<long>(daten_.size()); }

  long tell() const { return pos_; }
  // Positions outside the file are put at its end.
  void seek(long offset);
  bool good() const { return !fehler_; }
  bool eof() const { return pos_ >= laenge(); }
  void clear() { fehler_ = false; }

  // Next character, or ENDE (error state set) at the end of the file.
  int get();
  // One character back (after a get that read one).
  void unget() {
    if (pos_ > 0) --pos_;
  }
  // Up to and including the next line feed (or to the end of the file).
  void skip_line();
  // Skips blanks, tabs, CRs and line feeds; false at the end of the file.
  bool skip_space();

  // A word: the characters up to the next white space, after skipping
  // white space. False (error state) when no character is left.
  bool wort(std::string& out);
  // The rest of the current line without its line end; the line feed is
  // consumed. Always true unless the stream is at the end of the file.
  bool zeile(std::string& out);
  // A decimal integer (optional sign) after white space; false (error
  // state, nothing consumed but the white space) when none stands there or
  // it does not fit into 32 bits.
  bool zahl(long& out);
  // A real: optional sign, digits with an optional point and exponent;
  // false (error state) when none stands there.
  bool zahl(double& out);

 private:
  std::string daten_;
  long pos_ = 0;
  bool fehler_ = false;
  bool offen_ = false;
};
