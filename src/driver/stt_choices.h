// What a run uses in place of what it was asked for (RUN_CHOICES): a
// language without a message file, a release or file type of the kit's
// output that the command line or the configuration asked for and that is
// not the one written. Reported once the protocol file is open, on the
// console and in the protocol.
#pragma once

// Warnings 1130 (language), 1131 (-acad<ver> of no release the kit writes),
// 1132 (a configuration line replaced the command line's release or file
// type), 1133 (a configuration line of no release or type the kit writes)
// and, after any of 1131 to 1133, note 1134 naming the file type and
// release written.
void stt_report_choices();
