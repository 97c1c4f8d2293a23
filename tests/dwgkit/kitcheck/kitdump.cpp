// kitdump: loads a drawing through the kit and prints, as JSON, its
// release, the entity counts per type in model space, paper space and each
// block, the layer, line-type and block names and the texts of the TEXT and
// MTEXT entities in model space (names and texts as characters, every
// escape of the kit's internal form decoded). With --write it also converts
// the drawing: kitdump IN --write OUT --release 2000 --type dxf.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "demo_drawing.h"
#include "kit/kit.h"
#include "kit/text_codec.h"

namespace {

// The quotes are part of the result, so callers can put it straight into the JSON. The loop
// variable is an unsigned char, so that bytes of 0x80 and above are not negative and do not fall
// into the control-character branch; they are copied unchanged and a multi-byte UTF-8 sequence
// stays whole.
std::string jsonText(const std::string& internal) {
  std::string out = "\"";
  // The characters as UTF-8, for the JSON reader.
  for (unsigned char c : kit::encodeText(internal, kit::Release::R2018)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Counts the entities that are not erased, by type name. The ordered map sorts the names, so the
// same drawing gives the same text on every run. A block without entities gives {}.
std::string countsOf(const kit::BlockRecord& b) {
  std::map<std::string, int> counts;
  for (const auto& e : b.entities) {
    if (e->erased) continue;
    std::string name(kit::dxfName(e->kind()));
    // A generic entity carries its own type name, which replaces the one derived from its kind;
    // entities sharing a kind can so be counted apart.
    if (auto* g = dynamic_cast<const kit::GenericEntity*>(e.get())) name = g->name;
    ++counts[name];
  }
  std::string out = "{";
  // The text starts as the one character "{", so a size above 1 means that an entry is already
  // there and a comma is needed.
  for (const auto& [k, v] : counts) out += (out.size() > 1 ? ", " : "") + jsonText(k) + ": " + std::to_string(v);
  return out + "}";
}

// Fifteen significant digits keep a decimal such as 0.1 as 0.1 instead of showing its binary
// rounding. The longest results, with sign, point and a three-digit exponent, stay well below the
// 40 characters of the buffer.
std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string pt(const kit::Vec3& p) { return num(p.x) + ", " + num(p.y) + ", " + num(p.z); }

// The model-space entities with their handle, layer and defining values,
// for the checks against other readers.
std::string entitiesOf(const kit::BlockRecord& b) {
  std::string out = "[";
  for (const auto& ep : b.entities) {
    const kit::Entity& e = *ep;
    std::string values, text;
    char handle[24];
    // Hexadecimal in capitals without leading zeros, so 42 prints as 2A. A 64-bit handle needs at
    // most 16 digits.
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(e.handle));
    // The static casts below rely on kind() agreeing with the real class of the entity. The number
    // and order of the values depend on the type, so a reader of the JSON has to look at "type"
    // first.
    switch (e.kind()) {
      case kit::EntityKind::Line: {
        auto& l = static_cast<const kit::Line&>(e);
        values = pt(l.start) + ", " + pt(l.end);
        break;
      }
      case kit::EntityKind::Circle: {
        auto& c = static_cast<const kit::Circle&>(e);
        values = pt(c.center) + ", " + num(c.radius);
        break;
      }
      case kit::EntityKind::Arc: {
        auto& a = static_cast<const kit::Arc&>(e);
        values = pt(a.center) + ", " + num(a.radius) + ", " + num(a.startAngle) + ", " + num(a.endAngle);
        break;
      }
      case kit::EntityKind::Point: values = pt(static_cast<const kit::Point&>(e).position); break;
      case kit::EntityKind::Text: {
        auto& t = static_cast<const kit::Text&>(e);
        // A TEXT gives three values, x, y and height, without z; an MTEXT gives four, because its
        // location is printed in full.
        values = num(t.position.x) + ", " + num(t.position.y) + ", " + num(t.height);
        text = t.text;
        break;
      }
      case kit::EntityKind::MText: {
        auto& m = static_cast<const kit::MText&>(e);
        values = pt(m.location) + ", " + num(m.height);
        text = m.contents;
        break;
      }
      case kit::EntityKind::BlockReference: {
        auto& r = static_cast<const kit::BlockReference&>(e);
        values = pt(r.position) + ", " + num(r.rotation);
        // For a block reference the text field carries the name of the inserted block.
        text = r.block;
        break;
      }
      case kit::EntityKind::Leader:
        // Three numbers per vertex in one flat list, so two vertices give six values.
        for (const auto& v : static_cast<const kit::Leader&>(e).vertices) values += (values.empty() ? "" : ", ") + pt(v);
        break;
      case kit::EntityKind::Tolerance:
      case kit::EntityKind::Mline: {
        // Kept as groups: the insertion or start point, the text or the
        // number of vertices.
        auto& g = static_cast<const kit::GenericEntity&>(e);
        // Returns the first group with the code. A missing group gives "0", so that the list of
        // values has no gap and every value keeps its position.
        auto group = [&g](int code) {
          for (const auto& grp : g.groups)
            if (grp.code == code) return grp.value;
          return std::string("0");
        };
        values = group(10) + ", " + group(20) + ", " + group(30);
        if (e.kind() == kit::EntityKind::Mline) values += ", " + group(72);
        else text = group(1);
        break;
      }
      default:
        // A dynamic cast, since this branch is reached by kinds that are not polylines as well.
        // Those keep an empty list of values and an empty text, and are still listed with type,
        // handle and layer.
        if (auto* pl = dynamic_cast<const kit::Polyline*>(&e))
          values = std::to_string(pl->flags) + ", " + std::to_string(pl->vertices.size());
        break;
    }
    if (out.size() > 1) out += ",\n    ";
    out += "{\"type\": " + jsonText(std::string(kit::dxfName(e.kind()))) + ", \"handle\": \"" + handle +
           "\", \"layer\": " + jsonText(e.layer) + ", \"values\": [" + values + "], \"text\": " + jsonText(text) + "}";
  }
  return out + "]";
}

// The argument must match a name exactly; anything else gives Unknown, which main refuses with
// exit code 2 before it converts a loaded drawing.
kit::Release releaseArg(const char* s) {
  static const std::map<std::string, kit::Release> names = {
      {"2.5", kit::Release::R2_5}, {"2.6", kit::Release::R2_6}, {"9", kit::Release::R9},
      {"10", kit::Release::R10},   {"12", kit::Release::R12},   {"13", kit::Release::R13},
      {"14", kit::Release::R14},   {"2000", kit::Release::R2000}, {"2004", kit::Release::R2004},
      {"2007", kit::Release::R2007}, {"2010", kit::Release::R2010}, {"2013", kit::Release::R2013},
      {"2018", kit::Release::R2018}};
  auto it = names.find(s);
  return it == names.end() ? kit::Release::Unknown : it->second;
}

// Findings go to stderr, as the notes do, so that stdout holds nothing but the JSON.
class PrintAudit : public kit::AuditInfo {
 public:
  void reportError(const std::string& n, const std::string& v, const std::string& val, const std::string& d) override {
    std::fprintf(stderr, "audit: %s %s %s %s\n", n.c_str(), v.c_str(), val.c_str(), d.c_str());
  }
};

}  // namespace

// Exit codes: 0 for success, 1 when reading or writing fails, 2 for wrong arguments. The demo
// modes write their drawing and return without printing JSON.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kitdump FILE [--audit] [--entities] [--write OUT --release R --type dxf|dxfb|dwg]\n"
                         "       kitdump --demo|--script-demo OUT [--release R --type dxf|dxfb|dwg]\n");
    return 2;
  }
  const bool scriptDemo = !std::strcmp(argv[1], "--script-demo");
  const bool demo = scriptDemo || !std::strcmp(argv[1], "--demo");
  if (demo && argc < 3) return 2;
  const char* out = nullptr;
  kit::Release release = kit::Release::R2000;
  kit::FileType type = kit::FileType::Dxf;
  bool audit = false, entities = false;
  // A demo mode has its output path in argv[2], so its options start one place later than those
  // after an input file.
  for (int i = demo ? 3 : 2; i < argc; ++i) {
    // An option that needs a value but stands last fails the test on argc, falls through to the
    // last branch and is reported as an unknown argument.
    if (!std::strcmp(argv[i], "--write") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--release") && i + 1 < argc) release = releaseArg(argv[++i]);
    else if (!std::strcmp(argv[i], "--type") && i + 1 < argc) {
      std::string t = argv[++i];
      // A type other than dwg and dxfb is taken as text DXF, without a message.
      type = t == "dwg" ? kit::FileType::Dwg : t == "dxfb" ? kit::FileType::DxfBinary : kit::FileType::Dxf;
    } else if (!std::strcmp(argv[i], "--audit")) audit = true;
    else if (!std::strcmp(argv[i], "--entities")) entities = true;
    else {
      std::fprintf(stderr, "kitdump: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  kit::startUp();
  std::unique_ptr<kit::Database> db;
  if (demo) {
    db = scriptDemo ? kitdemo::makeScriptDemo() : kitdemo::makeDemo();
    kit::Status ws = kit::writeFile(*db, argv[2], type, release);
    if (!ws) {
      std::fprintf(stderr, "kitdump: %s\n", ws.message.c_str());
      return 1;
    }
    for (const auto& n : ws.notes) std::fprintf(stderr, "note: %s\n", n.c_str());
    return 0;
  }
  kit::Status st = kit::readFile(argv[1], db);
  if (!st) {
    std::fprintf(stderr, "kitdump: %s\n", st.message.c_str());
    return 1;
  }
  for (const auto& n : st.notes) std::fprintf(stderr, "note: %s\n", n.c_str());
  // The audit runs before the conversion, on the same database that is then written and printed.
  if (audit) {
    PrintAudit info;
    db->audit(info);
  }
  if (out) {
    if (release == kit::Release::Unknown) {
      std::fprintf(stderr, "kitdump: unknown release\n");
      return 2;
    }
    kit::Status ws = kit::writeFile(*db, out, type, release);
    if (!ws) {
      std::fprintf(stderr, "kitdump: %s\n", ws.message.c_str());
      return 1;
    }
    for (const auto& n : ws.notes) std::fprintf(stderr, "note: %s\n", n.c_str());
  }
  // This is the release held by the database, not the one asked for with --release.
  std::string json = "{\n  \"release\": " + jsonText(std::string(kit::acadVersion(db->release))) + ",\n";
  json += "  \"modelspace\": " + (db->modelSpace() ? countsOf(*db->modelSpace()) : "{}") + ",\n";
  if (entities && db->modelSpace()) {
    json += "  \"entities\": " + entitiesOf(*db->modelSpace()) + ",\n";
    // The middle of the limits, where a written active viewport looks.
    const kit::Vec3 lo = db->header().getPoint("$LIMMIN"), hi = db->header().getPoint("$LIMMAX", {420, 297, 0});
    // With $LIMMIN at the origin and no $LIMMAX in the header, the default of 420 by 297 gives the
    // centre 210, 148.5.
    json += "  \"viewCenter\": [" + num((lo.x + hi.x) / 2) + ", " + num((lo.y + hi.y) / 2) + "],\n";
  }
  json += "  \"paperspace\": " + (db->paperSpace() ? countsOf(*db->paperSpace()) : "{}") + ",\n";
  json += "  \"blocks\": {";
  bool first = true;
  for (const auto& b : db->blocks()) {
    // Layout blocks are skipped here, as model space and paper space have their own entries above.
    if (b->isLayout()) continue;
    json += std::string(first ? "\n    " : ",\n    ") + jsonText(b->name) + ": " + countsOf(*b);
    first = false;
  }
  json += "\n  },\n  \"layers\": [";
  first = true;
  for (const auto& l : db->layers()) {
    json += (first ? "" : ", ") + jsonText(l->name);
    first = false;
  }
  json += "],\n  \"linetypes\": [";
  first = true;
  for (const auto& l : db->linetypes()) {
    json += (first ? "" : ", ") + jsonText(l->name);
    first = false;
  }
  json += "],\n  \"texts\": [";
  first = true;
  for (const auto& e : db->modelSpace()->entities) {
    const std::string* text = nullptr;
    // A pointer is enough, since the string belongs to the entity and the entity outlives this
    // pass. It stays null for other types, which are then skipped together with the erased ones.
    if (auto* t = dynamic_cast<const kit::Text*>(e.get())) text = &t->text;
    if (auto* m = dynamic_cast<const kit::MText*>(e.get())) text = &m->contents;
    if (!text || e->erased) continue;
    json += (first ? "" : ", ") + jsonText(*text);
    first = false;
  }
  json += "]\n}\n";
  std::fputs(json.c_str(), stdout);
  kit::shutDown();
  return 0;
}
