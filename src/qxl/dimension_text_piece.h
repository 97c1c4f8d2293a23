// One piece of a dimension text: a string of the dimension's note with its
// place along and across the text direction, its text line and height class,
// and the link to the piece joined behind it. The pieces of a line form a
// chain through `next`.
#pragma once

#include "igesmodel/igs_strc_ent.h"

class String;

class String_info {
 public:
  int index = 0;                    // position of its string in the note
  IGES_STRING* string = nullptr;    // the note's string (not owned)
  double x = 0.0;                   // along the text direction
  double y = 0.0;                   // across it
  int level = 0;                    // text line
  int klass = 0;                    // height class
  bool joined = false;              // joined to another piece (or dropped)
  String_info* next = nullptr;      // the piece joined behind this one

  // The converted texts of this piece and the pieces behind it, joined
  // (older Unix build only).
  operator String() const;  // NOLINT: the chain converts to its text
};
