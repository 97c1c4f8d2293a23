// Numbered messages: every error, warning and note of the translator is
// reported here with (module trace code, message number, destination).
// Destinations: 0/8 console; 1/22 protocol file (console while it is not
// open); 2/50 both; anything else nowhere (still counted).
#pragma once

int mfa100_meld_fehl(const char* module, int number, int destination);  // error
int mfa110_meld_warn(const char* module, int number, int destination);  // warning
int mfa120_meld_meld(const char* module, int number, int destination);  // note
