// The sections of a 2004 to 2013 file that hold no drawing data but that
// readers look for: the auxiliary file header (release, save counts, dates,
// handle seed) and the description of the writing application.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit::dwg {

struct AuxHeaderValues {
  std::string_view version;     // "AC1018", "AC1021", "AC1024" or "AC1027"
  int maintenance = 0;          // the file's maintenance release (head byte 0x0B)
  std::int32_t tdcreate[2] = {0, 0};  // Julian day, milliseconds
  std::int32_t tdupdate[2] = {0, 0};
  std::uint64_t handseed = 0;
};

// AcDb:AuxHeader: 123 bytes of a file saved once.
std::string auxHeaderSection(const AuxHeaderValues& v);

// AcDb:AppInfo in the layout of writing programs of 2007 and later (the
// head names such a program), with UTF-16 texts.
std::string appInfoSection();

}  // namespace kit::dwg
