// String, colour and environment utilities of the scl module.
#include <cstdlib>
#include <cstring>

#include "driver/scl.h"
#include "driver/trc_hooks.h"

// Searches a colour table, and converts, searches, fills, copies and cuts texts. The functions
// writing to a char buffer are not told its size, so room for the text and its closing zero is the
// caller's duty. They work independently of each other.
int scl314_search_nearest_color(COL_TAB colour, int count, const COL_TAB* table) {
  TrcScope trc("scl314");
  int best = -1;
  int best_sum = 9999;
  for (int i = 0; table && i < count; ++i) {
    const COL_TAB& e = table[i];
    if (e.red == colour.red && e.green == colour.green && e.blue == colour.blue) return i;
    // For the colour 10, 20, 30 the entry 12, 20, 25 has the sum 2 + 0 + 5 = 7; it replaces a best
    // sum of 8, but not an earlier 7.
    int sum = std::abs(e.red - colour.red) + std::abs(e.green - colour.green) + std::abs(e.blue - colour.blue);
    if (sum < best_sum) {
      best_sum = sum;
      best = i;
    }
  }
  return best;
}

void scl410_STR_upp_to_low(char* text) {
  for (; text && *text; ++text)
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

void scl420_STR_low_to_upp(char* text) {
  for (; text && *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void scl410_STR_upp_to_low(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void scl420_STR_low_to_upp(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

const char* scl425_STR_str_in_str(const char* text, const char* pattern) {
  static const char empty[] = "";
  if (!text) text = empty;
  // An empty pattern is found at the start of the text. For a null text the result is the static
  // empty string, which outlives the call.
  if (!pattern || !*pattern) return text;
  return std::strstr(text, pattern);
}

int scl430_STR_ini_lin(char* buffer, int n, char fill, char end) {
  for (int i = 0; i < n; ++i) buffer[i] = fill;
  // Writes n + 1 characters in all; a negative n writes just the end character at index 0.
  buffer[n < 0 ? 0 : n] = end;
  return 0;
}

// n bounds the characters added, not the size of dest, which needs its old length plus n plus 1.
int scl440_STR_str_cat_cnt(char* dest, const char* src, int n) {
  char* d = dest + std::strlen(dest);
  int k = 0;
  for (; src && k < n && src[k]; ++k) d[k] = src[k];
  d[k] = '\0';
  return k;
}

int scl450_STR_str_cpy_cnt(char* dest, const char* src, int n) {
  int k = 0;
  for (; src && k < n && src[k]; ++k) dest[k] = src[k];
  dest[k] = '\0';
  return k;
}

int scl460_STR_get_max_text(const char* text, char c, int n) {
  int best = 0;
  int run = 0;
  for (int i = 0; text && i < n && text[i]; ++i) {
    if (text[i] == c) {
      if (run > best) best = run;
      run = 0;
    } else {
      ++run;
    }
  }
  return best;
}

// The end index is exclusive and trailing blanks are dropped: "ab cd" from 0 to 3 gives "ab". A
// start outside the text gives an empty result.
int scl470_STR_get_sub_str(const char* src, int start, int end, char* dest) {
  int k = 0;
  if (src && start >= 0 && start <= static_cast<int>(std::strlen(src)))
    for (int i = start; i < end && src[i]; ++i) dest[k++] = src[i];
  while (k > 0 && dest[k - 1] == ' ') --k;
  dest[k] = '\0';
  return 0;
}

int scl480_STR_get_env(const char* variable, std::string& dest) {
  const char* v = variable ? std::getenv(variable) : nullptr;
  if (!v) {
    dest.clear();
    return -1;
  }
  dest = v;
  return 0;
}

void scl490_STR_get_pth_nam(const char* path, std::string& dest) {
  std::string p = path ? path : "";
  std::size_t sep = p.find_last_of("/\\");
  if (sep != std::string::npos) p.erase(0, sep + 1);
  // The directory is cut off first, so a dot in it does no harm: "a.b/part" gives "part".
  std::size_t dot = p.rfind('.');
  if (dot != std::string::npos) p.erase(dot);
  dest = p;
}

const char* scl120_OUT_bin_out(int byte) {
  static char bits[9];
  // The highest bit comes first: 5 gives "00000101".
  for (int i = 0; i < 8; ++i) bits[i] = (byte & (0x80 >> i)) ? '1' : '0';
  bits[8] = '\0';
  return bits;
}
