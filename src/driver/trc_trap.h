// Traps and run times: the handlers that turn a memory-access fault or an
// arithmetic trap into error 935 of "SYST_TRAP", and the measurement of run
// times into LAUF_ZEIT records.
#pragma once

#include "driver/run_records.h"

#ifdef TRELVIN_SANITIZED
inline constexpr bool kTrapsLeftToSanitizer = true;
#else
inline constexpr bool kTrapsLeftToSanitizer = false;
#endif

// Mode 0 installs the trap handlers (keeping the previous ones; none in a
// sanitizer build, see kTrapsLeftToSanitizer); any other
// mode puts the previous handlers back.
int trc010_ini_trc(int mode);
// Prepares the trap report from the current message texts. The handlers
// write only what is prepared here; the message layer calls it whenever it
// loads texts.
void trc015_prep_trap_text();
// The handlers: write out what the protocol stream holds, report error 935
// once on the console and in the protocol file, then end the process with
// exit code 99 (the faulting instruction is never resumed).
void trc210_seg_vio(int signal);
void trc220_ari_trp(int signal);
inline constexpr int TRAP_EXIT_CODE = 99;

// Start (stop 0) or stop a run-time measurement; with stop and accumulate the
// interval is added to the record's accumulated time. Returns 0.
int trc900_prot_time(LAUF_ZEIT& record, int stop, int accumulate);

int trc300_stack_dump();
int trc500_ini_trace();
int trc990_rtrn();
[[noreturn]] void trc999_exit();
