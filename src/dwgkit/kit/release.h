// Releases of the drawing formats, numbered as the kit's callers count them
// (the numbers are compared: a later release has a larger code).
#pragma once

#include <string_view>

namespace kit {

enum class Release : int {
  Unknown = 0,
  R2_5 = 9,
  R2_6 = 10,
  R9 = 11,
  R10 = 13,
  R12 = 16,  // R11 and R12
  R13 = 19,
  R14 = 21,
  R2000 = 23,
  R2004 = 25,
  R2007 = 27,
  R2010 = 29,
  R2013 = 31,
  R2018 = 33,
};

enum class FileType : int { Dwg = 0, Dxf = 1, DxfBinary = 2 };

// The $ACADVER text of a release ("AC1009", "AC1015", ...); empty for Unknown.
std::string_view acadVersion(Release r);
// The release of an $ACADVER text; Unknown when the text is not one.
Release releaseFromAcadVersion(std::string_view text);
// The release of a kit code (9, 10, 11, 13, 16, 19, ...); Unknown otherwise.
Release releaseFromCode(int code);
// A short name for messages and dumps: "R12", "2000", ...
std::string_view releaseName(Release r);

inline bool atLeast(Release r, Release min) { return static_cast<int>(r) >= static_cast<int>(min); }
// The releases written in the layout of R12 (no handles required, no
// subclass markers, no objects section).
inline bool isR12Form(Release r) { return !atLeast(r, Release::R13); }
// Longest table-record name the release accepts.
inline std::size_t maxNameLength(Release r) { return atLeast(r, Release::R2000) ? 255 : 31; }
// Texts of 2007 and later are UTF-8, older ones use the drawing code page.
inline bool usesUtf8(Release r) { return atLeast(r, Release::R2007); }

}  // namespace kit
