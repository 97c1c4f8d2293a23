// Numbered messages: every error, warning and note of the translator is
// reported here with (module trace code, message number, destination).
// Destinations: 0/8 console; 1/22 protocol file (console while it is not
// open); 2/50 both; anything else nowhere (still counted).
// Texts come from the message file of the language ("dt_xx.msg": number, one
// separator, text; "&i" inserts the next integer, "&t" the text of
// FEHL_MELD_STRC, each placeholder followed by two characters that are not
// printed; a backslash is dropped).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "driver/run_records.h"

// Fixed texts of the layer itself.
inline constexpr int MELD_KOPF_FEHL = 90;  // heading of an error
inline constexpr int MELD_KOPF_WARN = 91;  // heading of a warning
inline constexpr int MELD_KOPF_MELD = 92;  // heading of a note
inline constexpr int MELD_WORT_MODUL = 93;  // word between number and module
inline constexpr int MAXM_MELD_TEXT = 1000;
inline constexpr int MELD_TEXT_LAENGE = 128;  // longest text and formatted message

int mfa100_meld_fehl(const char* module, int number, int destination);  // error
int mfa110_meld_warn(const char* module, int number, int destination);  // warning
int mfa120_meld_meld(const char* module, int number, int destination);  // note

// Loads the message file DTEI_NAME_STRC.meld.name (a missing file leaves every
// text empty, without a message).
void mfa000_hole_fehl_dtei();
// Loads the named message file.
void mfa001_lade_fehl_dtei(const char* name);
// The raw text of a number if it has one not longer than the limit: 0, else
// -1 with an empty text.
int mfa051_hole_meld_text(int number, int limit, int* length, std::string& text);
// Formats the text of a number with its insertion data; 0, or -1 (empty
// output) when the number has no text.
int mfa050_hole_meld_text(int number, std::span<const int> ints, std::string_view text, int limit,
                          std::string& out);
// The formatted text of a number with the insertion data the number takes;
// the empty-message text when it has none. Empties FEHL_MELD_STRC. The result
// stays valid until the next call.
const char* mfa800_hole_fehl_meld(int number);
// Routes a formatted message (and the entity-context line) to its destinations.
int mfa700_meld_fehl_warn(const char* module, int number, int destination, const char* text);
// Prints one text on the console (standard error, flushed).
void mfa010_prnt_meld(const char* text);
void meld200_meld_ausgabe(const char* text);
// Progress hook; the console program shows no progress.
void meld500_status_ausgabe(const char* text, long position, long total);
// Frees the loaded texts.
void mfa900_free_text();

// Entity context: a row other than 0 sets type and parameter pointer of that
// row and the value (state 1); row 0 silences every message (state 2) until
// the next call with a row or until text 911 or 914 is fetched.
void mfa130_setz_parm(int row, int value);
// How mfa130 learns a row's entity type and parameter pointer: the entity
// table installs this lookup (false when the row does not exist).
using MfaZeileAbfrage = bool (*)(int row, int* type, int* pointer);
void mfa131_setz_zeilen_abfrage(MfaZeileAbfrage lookup);

// Section messages.
struct MELD_POSI {
  int type = -1;     // entity type, -1: the current one of SECT_MELD_STRC
  int pointer = -1;  // parameter pointer, -1: current
  int value = -1;    // value, -1: current
  int section = -1;  // 1 GLOBAL, 2 DIRECTORY, 3 PARAMETER, 4 TERMINATE, -1 current, other none
};
void mfa124_init_einf(EINF_MELD& einf, SECT_MELD& sect);
// level: 1 error, 2 warning, 3 note, 0 a continuation (counted nowhere, no heading).
int mfa125_meld_norm(const char* module, int number, int destination, int level, const EINF_MELD& einf,
                     const SECT_MELD& sect);
int mfa126_iges_meld(const char* module, int number, int destination, int level, int nints, const int* ints,
                     int nreals, const double* reals, const char* text, const MELD_POSI& posi);

// Messages of the kit adapter, composed by the kit from its own catalogue:
// level 0 note, 1 warning, 2 and above error. Counted and routed to the
// console and the protocol file like a numbered message (heading with the
// number and the module, the text, the context line when one is given);
// while the protocol file is not open yet the message is kept for it.
int mfa_report_kit(int level, int number, const char* module, const char* text, const std::string& context);
// A continuation line of the last kit message, printed where it went.
void mfa_report_kit_more(const char* text);
// Writes the kit messages kept so far into the protocol file, just opened.
void mfa_write_kept_kit_messages();
// In kit runs the context line of a row names the drawing entity or the
// export-file element it stands for. Rows are set far more often than
// messages are reported: when a row is set the kit adapter only takes what
// names it, and makes the text (empty when there is none) when a message
// shows it.
struct MfaKitRowName {
  std::uint64_t handle = 0;  // the drawing entity's handle
  int kind = 0;              // the drawing entity's kind, 0: none
  int element = 0;           // the export-file element, 0: none
};
using MfaKitRowTake = MfaKitRowName (*)(int row);
using MfaKitRowContext = std::string (*)(const MfaKitRowName& name);
void mfa_set_kit_row_context(MfaKitRowTake take, MfaKitRowContext text);

// Observes every counted report (kind 'E', 'W', 'N'): used by the tests to
// record the exact numbers a run reports. An empty function removes it.
using MfaBeobachter = std::function<void(char kind, const char* module, int number)>;
void mfa140_setz_beobachter(MfaBeobachter observer);
