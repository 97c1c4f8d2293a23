#include "kit/dwg_paged_extras.h"

#include "kit/dwg_r2004_bytes.h"

namespace kit::dwg {

namespace {

// The release codes of the auxiliary header: 25 for AC1018 ... 31 for AC1027.
std::uint16_t releaseCode(std::string_view version) {
  if (version == "AC1021") return 27;
  if (version == "AC1024") return 29;
  if (version == "AC1027") return 31;
  return 25;
}

// A text of the application description: its length in characters with the
// closing zero, the UTF-16 characters, the zero.
void appendText(std::string& s, std::string_view text) {
  appendLe16(s, static_cast<std::uint16_t>(text.size() + 1));
  for (char c : text) appendLe16(s, static_cast<unsigned char>(c));
  appendLe16(s, 0);
}

}  // namespace

std::string auxHeaderSection(const AuxHeaderValues& v) {
  const std::uint16_t code = releaseCode(v.version);
  const auto maintenance = static_cast<std::uint16_t>(v.maintenance);
  const std::uint16_t saves = 1;
  std::string s("\xFF\x77\x01", 3);
  appendLe16(s, code);
  appendLe16(s, maintenance);
  appendLe32(s, saves);
  appendLe32(s, 0xFFFFFFFF);
  appendLe16(s, saves);  // saves below 0x8000 ...
  appendLe16(s, 0);      // ... and above
  appendLe32(s, 0);
  for (int i = 0; i < 2; ++i) {
    appendLe16(s, code);
    appendLe16(s, maintenance);
  }
  for (std::uint16_t x : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001}) appendLe16(s, x);
  for (int i = 0; i < 5; ++i) appendLe32(s, 0);
  for (const std::int32_t* td : {v.tdcreate, v.tdupdate}) {
    appendLe32(s, static_cast<std::uint32_t>(td[0]));
    appendLe32(s, static_cast<std::uint32_t>(td[1]));
  }
  appendLe32(s, v.handseed < 0x7FFFFFFF ? static_cast<std::uint32_t>(v.handseed) : 0xFFFFFFFF);
  appendLe32(s, 0);  // educational plot stamp
  appendLe16(s, 0);
  appendLe16(s, saves);
  for (int i = 0; i < 3; ++i) appendLe32(s, 0);
  appendLe32(s, saves);
  for (int i = 0; i < 4; ++i) appendLe32(s, 0);
  return s;
}

std::string appInfoSection() {
  std::string s;
  appendLe32(s, 2);
  appendText(s, "AppInfoDataList");
  appendLe32(s, 3);
  // Version, comment and product, each after 16 bytes of check data that
  // may be zero.
  for (std::string_view text :
       {std::string_view("1.0"), std::string_view(""),
        std::string_view("<ProductInformation name =\"trelvin\" build_version=\"1.0\" registry_version=\"1.0\" "
                         "install_id_string=\"trelvin\" registry_localeID=\"1033\"/>")}) {
    s.append(16, '\0');
    appendText(s, text);
  }
  // The application's version, in single bytes.
  const std::string_view version = "1.0";
  appendLe16(s, static_cast<std::uint16_t>(version.size() + 1));
  s += version;
  s += '\0';
  return s;
}

}  // namespace kit::dwg
