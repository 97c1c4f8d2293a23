/*
 * Turns SIGSEGV and SIGFPE into a written report and a fixed exit code, and separately measures
 * run times into records. Everything that needs allocation or message lookup happens beforehand in
 * trc015_prep_trap_text, which fills fixed buffers; the handlers add a date worked out by integer
 * arithmetic and write with plain system calls. trc010_ini_trc prepares those texts before it
 * installs the handlers, and later puts the previous ones back.
 */
#include "driver/trc_trap.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "driver/output_files.h"
#include "driver/protocol_stream.h"
#include "driver/scl.h"

namespace {

// One prepared report: the heading line up to the date, and the lines after it.
struct TrapText {
  char kopf[512];
  std::size_t kopf_len;
  char rest[512];
  std::size_t rest_len;
};
TrapText g_seg_text {};
TrapText g_ari_text {};
long g_utc_offset = 0;  // seconds east of UTC when the texts were prepared

struct sigaction g_old_segv {};
struct sigaction g_old_fpe {};
bool g_installed = false;
volatile sig_atomic_t g_in_trap = 0;

// A stack overflow also raises SIGSEGV, and the exhausted stack then has no room for the handler,
// so the handlers run on this one.
alignas(16) char g_alt_stack[1 << 16];

// Cuts what does not fit and adds no terminator; readers must go by len.
void copy_bounded(char* dest, std::size_t cap, std::size_t& len, const std::string& src) {
  len = src.size() < cap ? src.size() : cap;
  std::memcpy(dest, src.data(), len);
}

void prepare(TrapText& t, const char* what) {
  std::string kopf, wort, text;
  int len = 0;
  mfa051_hole_meld_text(MELD_KOPF_FEHL, MELD_TEXT_LAENGE, &len, kopf);
  mfa051_hole_meld_text(MELD_WORT_MODUL, MELD_TEXT_LAENGE, &len, wort);
  // The trace level has no name in this system: the text ends with a blank.
  std::string einf = std::string(what) + " ";
  // If the message cannot be fetched, the report still gets a text: LEER_FEHL_MELD, or a fixed
  // word when that is empty.
  if (mfa050_hole_meld_text(935, {}, einf, MELD_TEXT_LAENGE, text) != 0)
    text = LEER_FEHL_MELD.empty() ? "errormessage" : LEER_FEHL_MELD;
  copy_bounded(t.kopf, sizeof t.kopf, t.kopf_len, "\n" + kopf + " (935) " + wort + " SYST_TRAP, ");
  copy_bounded(t.rest, sizeof t.rest, t.rest_len, "\n" + text + "\n");
}

// Async-signal-safe pieces.
void put(int fd, const char* p, std::size_t n) {
  // write may take only part of the text, so the rest is sent again. An error ends the attempt
  // silently, since a trap has nowhere to report it.
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Writes the last two digits with a leading zero; v must not be negative.
void two(char* p, long v) {
  p[0] = static_cast<char>('0' + (v / 10) % 10);
  p[1] = static_cast<char>('0' + v % 10);
}

// "dd.mm.yyyy hh:mm:ss" of a local time, by integer arithmetic only.
std::size_t date_text(char* buf, std::time_t now) {
  long long t = static_cast<long long>(now) + g_utc_offset;
  // Rounds down also before 1970: t = -1 gives day -1 and second 86399, where plain division would
  // give day 0 and a negative second.
  long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long secs = static_cast<long>(t - days * 86400);
  // Civil date from days since 1970-01-01.
  long long z = days + 719468;
  // Works in eras of 400 years, 146097 days, with years that begin on 1 March so that the leap day
  // comes last. Day 0 gives z 719468, era 4, doe 135080, yoe 369 and doy 306; mp 10 then yields
  // day 1 of month 1, and the step for January and February turns 1969 into 1970.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long d = static_cast<long>(doy - (153 * mp + 2) / 5 + 1);
  long m = static_cast<long>(mp < 10 ? mp + 3 : mp - 9);
  if (m <= 2) ++y;
  two(buf, d);
  buf[2] = '.';
  two(buf + 3, m);
  buf[5] = '.';
  long yy = static_cast<long>(y);
  buf[6] = static_cast<char>('0' + (yy / 1000) % 10);
  buf[7] = static_cast<char>('0' + (yy / 100) % 10);
  two(buf + 8, yy % 100);
  buf[10] = ' ';
  two(buf + 11, secs / 3600);
  buf[13] = ':';
  two(buf + 14, (secs / 60) % 60);
  buf[16] = ':';
  two(buf + 17, secs % 60);
  return 19;
}

[[noreturn]] void trap(const TrapText& t) {
  // A further trap during the report skips straight to the exit, so the report is not started
  // twice.
  if (!g_in_trap) {
    g_in_trap = 1;
    ++IGES_ERRO_ANZ;
    // Every message before the trap goes into the protocol before its report.
    const int prot = protocol_stream_write_out_at_trap(DTEI_NAME_STRC.prot.fp);
    // Below 1 the report is suppressed, but the files are still removed and the exit code stays
    // the same.
    if (IGES_MESS_ART >= 1) {
      char date[32];
      std::size_t n = date_text(date, std::time(nullptr));
      int fds[2] = {prot, 2};
      for (int fd : fds) {
        // A negative descriptor means there is no protocol to write to; the console still gets the
        // report.
        if (fd < 0) continue;
        put(fd, t.kopf, t.kopf_len);
        put(fd, date, n);
        put(fd, t.rest, t.rest_len);
      }
    }
    // Temp files and outputs this run created are incomplete: taken back.
    remove_created_files_at_trap();
  }
  // Unlike exit, this runs no atexit functions or static destructors, which could touch the state
  // that caused the fault.
  _exit(TRAP_EXIT_CODE);
}

}  // namespace

void trc015_prep_trap_text() {
  prepare(g_seg_text, "SEGMENTATION VIOLATION");
  prepare(g_ari_text, "ARITHMETIC TRAP EXEPTION");
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  // Fixed here because localtime_r may not be called in a signal handler; date_text adds it to the
  // UTC time.
  g_utc_offset = tm.tm_gmtoff;
}

void trc210_seg_vio(int) { trap(g_seg_text); }
void trc220_ari_trp(int) { trap(g_ari_text); }

int trc010_ini_trc(int mode) {
  if (mode == 0) {
    // A sanitizer build leaves a fault to the sanitizer, which shows where
    // it happened; release builds report it as error 935.
    if (g_installed || kTrapsLeftToSanitizer) return 0;
    // Comes before sigaction, so that a handler never finds empty texts.
    trc015_prep_trap_text();
    stack_t ss {};
    ss.ss_sp = g_alt_stack;
    ss.ss_size = sizeof g_alt_stack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    sa.sa_handler = trc210_seg_vio;
    sigaction(SIGSEGV, &sa, &g_old_segv);
    sa.sa_handler = trc220_ari_trp;
    sigaction(SIGFPE, &sa, &g_old_fpe);
    // Blocks a second installation, which would save these handlers as the previous ones and lose
    // the real ones.
    g_installed = true;
  } else if (g_installed) {
    sigaction(SIGSEGV, &g_old_segv, nullptr);
    sigaction(SIGFPE, &g_old_fpe, nullptr);
    g_installed = false;
  }
  return 0;
}

// The start call must have filled the same record. Without accumulate a stop sets just the end
// stamp and leaves the last and summed times alone.
int trc900_prot_time(LAUF_ZEIT& rec, int stop, int accumulate) {
  std::int32_t secs = 0;
  double frac = 0.0;
  const char* text = scl800_SYS_get_tim_dat(2, &secs, &frac);
  if (!stop) {
    rec.strt_datum = text ? text : "";
    rec.strt_zeit = secs;
    return 0;
  }
  rec.ende_datum = text ? text : "";
  rec.ende_zeit = secs;
  if (!accumulate) return 0;
  // Start 100 and stop 3825 give 3725 s: 62 minutes and 5 s, then 1 h 2 m 5 s.
  double s = static_cast<double>(rec.ende_zeit - rec.strt_zeit);
  int m = static_cast<int>(s / 60.0);
  s -= 60.0 * m;
  int h = m / 60;
  m -= 60 * h;
  rec.last_std = h;
  rec.last_min = m;
  rec.last_sek = s;
  if (IGES_TEST_ART >= 10) std::printf("trc900 : Aktueller Wert                -> %2d h %2d m %f s \n", h, m, s);
  rec.summ_std += h;
  rec.summ_min += m;
  rec.summ_sek += s;
  // Seconds are carried first, as they may push the minutes over 59: 0 h 59 m 58 s plus 1 h 2 m 5
  // s becomes 1 h 61 m 63 s, then 62 m 3 s, then 2 h 2 m 3 s.
  if (rec.summ_sek >= 60.0) {
    rec.summ_min += static_cast<int>(rec.summ_sek / 60.0);
    rec.summ_sek = std::fmod(rec.summ_sek, 60.0);
  }
  if (rec.summ_min > 59) {
    rec.summ_std += rec.summ_min / 60;
    rec.summ_min %= 60;
  }
  if (IGES_TEST_ART >= 10)
    std::printf("trc900 : Auflaufwert bei Summenbildung -> %2d h %2d m %f s \n", rec.summ_std, rec.summ_min,
                rec.summ_sek);
  return 0;
}

int trc300_stack_dump() { return 0; }
int trc500_ini_trace() { return 0; }
int trc990_rtrn() { return 0; }

void trc999_exit() {
  trc990_rtrn();
  std::exit(0);
}
