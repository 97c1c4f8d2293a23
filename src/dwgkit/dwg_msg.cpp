#include "dwgkit/dwg_msg.h"

#include <charconv>

#include "driver/globals.h"
#include "driver/mfa_meld.h"
#include "igesmodel/ldv_table.h"
#include "kit/entities.h"

namespace {

// The message being built: its number and the module its first key names.
struct Building {
  int number = 0;
  std::string module;
};
Building g_building;

// The drawing entity being converted (handle 0 and no kind: none).
std::uint64_t g_handle = 0;
std::string_view g_kind;

// The module a key names: the key without its trailing "_<number>" parts
// (the key DwgIn::ConvertEntities_2 names DwgIn::ConvertEntities).
std::string moduleOf(const char* key) {
  std::string m = key ? key : "";
  for (;;) {
    const std::size_t u = m.rfind('_');
    if (u == std::string::npos || u + 1 >= m.size() || m.find_first_not_of("0123456789", u + 1) != std::string::npos)
      break;
    m.resize(u);
  }
  return m;
}

std::string withoutLineEnd(const char* text) {
  std::string t = text ? text : "";
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

void numberedSink(int level, const char* text) {
  if (level >= 6) {
    mfa010_prnt_meld(text);
    return;
  }
  if (level == kMsgMore) {
    mfa_report_kit_more(withoutLineEnd(text).c_str());
    return;
  }
  // Messages of the catalogue itself (a file it cannot load, its commands)
  // are built without a key.
  const int number = g_building.number ? g_building.number : kNumCatalogue;
  const std::string module = g_building.module.empty() ? std::string("qimMsg") : g_building.module;
  const std::string context = g_kind.empty() ? std::string() : dwgMsgEntityText(g_handle, g_kind);
  mfa_report_kit(level, number, module.c_str(), withoutLineEnd(text).c_str(), context);
}

// What names a row in kit runs: the drawing entity it was made of when
// reading, the export-file element when writing.
MfaKitRowName rowName(int row) {
  if (row < 1 || row >= IGES_ELEM_LIST.kapazitaet()) return {};
  const IGES_LIST& z = IGES_ELEM_LIST[row];
  if (z.kit_art != 0) return {z.kit_handle, z.kit_art, 0};
  if ((SYST_MODE & MODE_OUTBOUND) && z.velm_numm > 0) return {0, 0, z.velm_numm};
  return {};
}

// Context line of a row in kit runs.
std::string rowContext(const MfaKitRowName& name) {
  if (name.kind != 0) return dwgMsgEntityText(name.handle, kit::dxfName(static_cast<kit::EntityKind>(name.kind)));
  if (name.element > 0) {
    std::string t = qimMsgText("DwgOut::context_1", "Export-file element ");
    return t + std::to_string(name.element);
  }
  return {};
}

}  // namespace

std::ostream& dwgMsg(const char* key, const char* defaultText) {
  if (g_building.module.empty()) g_building.module = moduleOf(key);
  return qimMsgStream() << qimMsgText(key, defaultText);
}

void dwgMsgFlush(DwgMsgLevel level, DwgMsgNumber number) {
  g_building.number = number;
  qimMsgFlush(level);
  g_building = Building{};
}

void dwgMsgMore() {
  qimMsgFlush(kMsgMore);
  g_building = Building{};
}

DwgMsgEntity::DwgMsgEntity(std::uint64_t handle, std::string_view kind)
    : previousHandle_(g_handle), previousKind_(g_kind) {
  g_handle = handle;
  g_kind = kind;
}

DwgMsgEntity::~DwgMsgEntity() {
  g_handle = previousHandle_;
  g_kind = previousKind_;
}

std::string dwgMsgEntityText(std::uint64_t handle, std::string_view kind) {
  std::string t = qimMsgText("DwgIn::context_1", "Drawing entity ");
  t.append(kind);
  if (handle != 0) {
    // The handle in capital hexadecimal digits.
    char hex[16];
    const char* end = std::to_chars(hex, hex + sizeof hex, handle, 16).ptr;
    for (char* c = hex; c != end; ++c)
      if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    t += qimMsgText("DwgIn::context_2", ", handle ");
    t.append(hex, static_cast<std::size_t>(end - hex));
  }
  return t;
}

void dwgMsgConnect() {
  qimMsgSetSink(numberedSink);
  mfa_set_kit_row_context(rowName, rowContext);
}
