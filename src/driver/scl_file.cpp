// File utilities of the scl module.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "driver/output_files.h"
#include "driver/scl.h"
#include "driver/trc_hooks.h"

// Looks up the status and size of files and joins part files into one output. The size query rests
// on the status test, and the join asks for each part's size so that an empty part is deleted
// without being copied.
int scl260_FIL_tst_dir_acc(const char* name, long* size) {
  struct stat st {};
  if (!name || ::stat(name, &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) return -2;
  if (size) *size = static_cast<long>(st.st_size);
  return 0;
}

long scl250_FIL_get_fil_siz(const char* name) {
  TrcScope trc("scl250");
  long size = 0;
  int r = scl260_FIL_tst_dir_acc(name, &size);
  return r < 0 ? r : size;
}

int scl200_FIL_con_cat_fil(const char* const* parts, const char* output) {
  TrcScope trc("scl200");
  OutputFile out;
  if (!output || !out.open(output, "w")) return -1;
  int failed = 0;
  bool broken = false;
  std::vector<char> buf(1 << 16);
  for (const char* const* p = parts; p && *p; ++p) {
    std::FILE* in = std::fopen(*p, "r");
    if (!in) {
      ++failed;
      continue;
    }
    // After a failed write the remaining parts are only deleted.
    if (!broken && scl250_FIL_get_fil_siz(*p) > 0) {
      std::size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
        if (std::fwrite(buf.data(), 1, n, out.stream()) != n) {
          broken = true;
          break;
        }
      // fread returns 0 at the end of the file as well as on an error, so only ferror tells a part
      // that was cut short from one read completely.
      if (std::ferror(in)) broken = true;
    }
    std::fclose(in);
    std::remove(*p);
  }
  if (broken) {
    out.abandon();
    return -2;
  }
  return out.commit() ? failed : -2;
}
