// The build stamp of the older Unix build: the target name padded with
// blanks to nine characters, then the build date as yymmdd.
#pragma once

#include <string>
#include <string_view>

// The whole stamp, e.g. "LINUX    261217"; it begins with the target name.
const char* build_stamp();
// The date part of the stamp (in practice the six digits yymmdd).
const char* build_time();

// The date part of a stamp: the characters after its ninth, at most nine.
std::string build_date_part(std::string_view stamp);
