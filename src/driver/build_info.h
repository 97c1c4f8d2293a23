// Identity of the build: product field, version and build date.
#pragma once

// Product field of 46 characters: "Data Translator " followed by the platform
// tag of build_target(); printed in usage, version and protocol header.
inline constexpr int SYST_NAME_LAENGE = 46;
extern char SYST_NAME[SYST_NAME_LAENGE + 1];
// Version "2015.2".
extern const char* const PROZ_VERS;
// Build date "dd.mm.yyyy".
extern char VERS_DATE[20];

// The build date text from a compile date such as "Feb 22 2016"
// ("22.02.2016"); an unknown month name gives month 00.
const char* buildtime();
const char* buildtime_from(const char* compile_date, char* buffer, int size);
// The platform tag "(LINUX)".
const char* build_target();
