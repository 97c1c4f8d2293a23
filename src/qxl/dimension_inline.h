// Pieces shared by the statements of radius, diameter and angular
// dimensions: the texts of a dimension as the statement writes them inline
// (value, pre- and post-text with height and text offset, then the four
// tolerance texts), the position, and the end of every dimension statement.
#pragma once

#include <string>

class IGES_MASS;

struct DimInlineTexts {
  std::string settings;                      // value settings list
  std::string value;                         // the value text
  std::string pre, post;                     // as the sender wrote them; escaped when written
  std::string fit, plusminus, lower, upper;  // escaped for QXL already (empty: none)
  double height = 0.0;                       // value height before the unit factor
  double x = 0.0, y = 0.0;                   // position (scaled by the caller)
  double along = 0.0, across = 0.0;          // text offset along and across the dimension line
};

// The height slot: height x unit factor, or "3.5" for a height not above
// ALLG_SYST_EPSL.
std::string dim_height_text(double height);
// ,{"value","pre","post",{"",height,0.0,0,1},{along,across}}
std::string dim_inline_text_list(const DimInlineTexts& t);
// ,{"fit","plusminus","lower","upper"},
std::string dim_inline_tol_list(const DimInlineTexts& t);
// {x,y}
std::string dim_position(const DimInlineTexts& t);
// The blank flag, colour and attribute texts, ")" and the line end; then
// counts the statement. Returns the element number written (the current
// glob_elem_id, which is incremented).
long dim_statement_end(long row, const IGES_MASS& dim);
