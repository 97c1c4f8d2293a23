// Number texts of IGES records read as the C library reads them, without
// its cost: the leading integer of a fixed-width field ("%ld", strtol) and
// the value of a real's characters (strtod), locale-free and bit for bit.
#pragma once

#include <cstddef>

// The integer at the start of [text, end) as "%ld" reads it: white space,
// an optional sign, digits up to the first other character (a NUL ends the
// text as well). A value beyond long is held at its limit, as strtol does.
// False when there is no digit.
bool igs_leading_integer(const char* text, const char* end, long* value);

// The value of the n characters of a real, [sign] digits [. digits]
// [E [sign] digits], the very double strtod gives for them. False unless
// the whole text is one such number (a value beyond the range of double
// gives infinity, as from strtod).
bool igs_real_value(const char* text, std::size_t n, double* value);
