/*
 * Maps releases to their $ACADVER text, short name and numeric code by scanning one constant
 * table. The table runs from oldest to newest, and the lookup of in-between versions depends on
 * that. What is not found comes back as an empty text, "unknown" or Release::Unknown, never as an
 * error.
 */
#include "kit/release.h"

#include <array>

namespace kit {
namespace {

struct ReleaseRow {
  Release release;
  std::string_view acadver;
  std::string_view name;
};

constexpr std::array<ReleaseRow, 13> kReleases{{
    {Release::R2_5, "AC1002", "R2.5"},
    {Release::R2_6, "AC1003", "R2.6"},
    {Release::R9, "AC1004", "R9"},
    {Release::R10, "AC1006", "R10"},
    {Release::R12, "AC1009", "R12"},
    {Release::R13, "AC1012", "R13"},
    {Release::R14, "AC1014", "R14"},
    {Release::R2000, "AC1015", "2000"},
    {Release::R2004, "AC1018", "2004"},
    {Release::R2007, "AC1021", "2007"},
    {Release::R2010, "AC1024", "2010"},
    {Release::R2013, "AC1027", "2013"},
    {Release::R2018, "AC1032", "2018"},
}};

constexpr bool ordered() {
  for (std::size_t i = 1; i < kReleases.size(); ++i)
    if (static_cast<int>(kReleases[i - 1].release) >= static_cast<int>(kReleases[i].release)) return false;
  return true;
}
// A row added out of order stops the build. The check compares the release codes, so the version
// texts must be kept rising by hand.
static_assert(ordered(), "release table must be in release order");

}  // namespace

std::string_view acadVersion(Release r) {
  for (const auto& row : kReleases)
    if (row.release == r) return row.acadver;
  // writeData takes the empty result as the sign of an unknown release.
  return {};
}

Release releaseFromAcadVersion(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  for (const auto& row : kReleases)
    if (row.acadver == text) return row.release;
  // The versions before R2.5 ("AC1.2" .. "AC2.10") have the oldest form.
  if (text.size() >= 4 && (text.substr(0, 4) == "AC1." || text.substr(0, 4) == "AC2.")) return Release::R2_5;
  // Betas and in-between versions count as the release they lead to.
  if (text.size() == 6 && text.substr(0, 4) == "AC10") {
    // The last two digits are the version number: "AC1013" gives 13, and the first row not below
    // it is 14, so it counts as R14.
    int n = (text[4] - '0') * 10 + (text[5] - '0');
    if (n >= 0 && n <= 99) {
      for (const auto& row : kReleases) {
        int m = (row.acadver[4] - '0') * 10 + (row.acadver[5] - '0');
        if (m >= n) return row.release;
      }
      // Numbers above the last row, such as "AC1035", count as the newest release known.
      return Release::R2018;
    }
  }
  return Release::Unknown;
}

Release releaseFromCode(int code) {
  for (const auto& row : kReleases)
    if (static_cast<int>(row.release) == code) return row.release;
  return Release::Unknown;
}

std::string_view releaseName(Release r) {
  for (const auto& row : kReleases)
    if (row.release == r) return row.name;
  return "unknown";
}

}  // namespace kit
