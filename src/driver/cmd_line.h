// The command line of trelvin: evaluation of the words, prompting with -dia,
// usage and version texts, the kit output type and release.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What the words of a command line asked for, kept until start is called.
struct KOMM_PARM {
  std::string richtung;   // direction code "IPST", "IPRE", "DXFI", "DXFO", "DWGI", "DWGO"
  std::string prot_prfx;  // protocol prefix of the direction
  std::string stufe;      // efficiency text without its "-"
  std::string datei[3];   // exchange file, target-side file, configuration file
  std::string sprache;    // language (-lang)
  std::string brxv;       // target-system version text (-brxv)
  int anz_richtung = 0;   // direction options seen
  int anz_datei = 0;      // file names seen
  int usage = 0;          // usage requested
  int version = 0;        // version requested
  int dia = 0;            // prompting requested
};

// Kit output type (0 DWG, 1 DXF) and release code (23 at start-up): the
// kit adapter's DwgBase holds them.
extern int& DWG_OUTPUT_TYPE;
extern int& DWG_OUTPUT_VERSION;
void set_dwg_output_type(int type);
void set_dwg_output_version(int version);

// Release code of an "-acad<ver>" version text; -1 when the table lacks it.
int acad_release_code(const char* version);

// Evaluates the words from index first to count - 1. With -dia the answers of
// read_param (from the given stream) are evaluated after the words.
void eval_param(int first, int count, const char* const* words, KOMM_PARM& parm, std::FILE* in = stdin);
// Prompts on standard output for function, efficiency, files; answers are
// read from the stream, one line each. 0 with the answers, -1 when the user
// quits ("q", or the end of the input).
int read_param(const std::string& language, int& count, std::vector<std::string>& words, std::FILE* in = stdin);
void print_usage(const char* program, const std::string& language);
void print_version(const std::string& language);

// The directory of the program with a trailing "/": that of argv[0], or of
// the running executable when argv[0] names no directory (started through
// PATH).
std::string stt_program_directory(const char* argv0);

// Exit code of a run result: 10 - r for a negative r, else r.
int stt_exit_code(int result);

// The program entry without the process end: returns the exit code and tells
// whether the process ends at once (after a translation or a failed kit
// start) or through the normal exit.
int trelvin_main(int argc, char** argv, bool& end_at_once);
