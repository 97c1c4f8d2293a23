// The value of an IGES dimension and the texts around it, read from the
// dimension's note: a structured note (strings at configured positions with
// a 26-character flag field) or free strings (value, smaller deviations
// above and below, fits, prefixes).
#pragma once

#include <string>

#include "igesmodel/geom.h"

class IGES_TEXT;
class IGES_TRMT;

struct DimensionNoteTexts {
  int decimals = 0;     // characters behind the separator (127: no value)
  int show_zeros = 0;   // 1: the value has a separator and ends in "0"
  std::string pre;      // in front of the value
  std::string value;    // the number, "." as separator
  std::string upper;    // upper deviation
  std::string lower;    // lower deviation
  std::string middle;   // fit or symmetric tolerance (code 31 first)
  std::string post;     // behind the value
  std::string symbol;   // flag field, "()", "[]", repetition, "R" or symbol
  double height = 0.0;  // value height (box height x view scale)
  double angle = 0.0;   // text angle, transformed
  VEKTOR position;      // base point of the value (or pre-text) string
  double length = 0.0;  // extent of the texts along the text direction
  int tol_kind = 0;     // 1 structured with deviations; 2 a fit; else 0
};

// The first 23 characters of string `index` of the note, converted by the
// note's font (the note keeps its string); empty for blanks only, a
// negative index or an empty string.
std::string ses549_hole_mass_text(const IGES_TEXT* note, int index);

// Reads the note of the dimension in table row `row` (its form number
// chooses the layout of a structured note). 0, or -1 when the note cannot
// be read (the outputs may be partly filled).
int ses501_hole_masswp(IGES_TEXT* note, long row, const IGES_TRMT* trmt, DimensionNoteTexts& out);
