// Writers of entities composed of other entities: the general label (a
// symbol comment with a triangle leader), the general symbol (a form symbol
// with its title and fields), the subfigure instance placed as a user
// symbol, and every entity without a writer of its own (a group of its
// members). Labels and symbols that their fetchers decided to keep as plain
// geometry (the row's substitute type is set) are written as groups too.
#pragma once

#include "igesmodel/igs_strc.h"
#include "qxl/ses_ids.h"

// 0 written; -88 written as a group "Label<row>"; -1 the group failed.
int ses465_ezge_gen_labl(long row, IGES_GLAB* label, IGES_TRMT* m, const long* members, long member_count,
                         ElemIds* ids);
// 0 written; -88 written as a group "Symbol<row>"; -1 the group failed.
int ses650_ezge_gen_symb(long row, IGES_SYMBOL* symbol, IGES_TRMT* m, const long* members, long member_count,
                         ElemIds* ids);
// The user symbol of a placed instance (mirrored when its mirror kind is
// set). 0, also when the instance has no name and nothing is written.
int ses640_lade_utbi(long row, IGES_SBFG* instance, IGES_TRMT* m, ElemIds* ids);
// A group "Unknown(<type>)<row>" of the members: -88, or -1 not written.
int ses499_ezge_unknown(long row, IGES_UNKNOWN* entity, IGES_TRMT* m, const long* members, long member_count,
                        ElemIds* ids);

// The title and the fields of a form symbol from the strings of its note
// (already converted from their font codes): `unigraphics` selects that
// sender's layout. No field gives one empty field.
struct FormTexts {
  std::string title;
  std::vector<std::string> fields;
};
FormTexts ses651_form_texte(const std::vector<std::string>& strings, const std::vector<int>& font_codes,
                            bool unigraphics);
