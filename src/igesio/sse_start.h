// IGES Start section: written in the VDA-IS layout from the configuration,
// the run and the site file "startsection.txt"; read and checked on the
// inbound road, with the conformance level line when asked.
#pragma once

#include <array>
#include <string>

// The 19 text slots of the written section (each at most 255 characters).
inline constexpr int SSE_SLOT_ANZL = 19;
inline constexpr std::size_t SSE_SLOT_LAENGE = 255;
extern std::array<std::string, SSE_SLOT_ANZL> SSE_SLOTS;
// Back to the initial slot texts.
void sse001_slots_init();

// Writes the section into the Start temp file. 0, or -1 when
// "startsection.txt" cannot be opened (error 130) or a write failed.
int sse100_ezge_strt_sect();
// One text as one or more S records (72 columns, continuation lines
// indented by 21 blanks). 0, or -1 on a write error.
int sse110_write_strt_zeil(const std::string& text);
// Reads and checks the Start section of the exchange file; the file then
// stands at the first G record. 0, or 21 (140), 152 (305), 153 (342),
// 154 (341), 16 (310).
int stt820_hole_strt_sect(int level_check);
