// The handlers of the DWG parameter file's keyword lines on the global
// mapper. Each gets the keyword as written, the argument count and the
// arguments; a line it rejects changes nothing, is reported, and ends with
// the continuation "keyword <keyword>"; the result is then -1.
#include <cstring>
#include <string>
#include <strings.h>

#include "driver/qim_string.h"
#include "dwgkit/dwg_graph_attr.h"
#include "dwgkit/dwg_msg.h"

namespace {

// A name of exactly 32 characters is still accepted, since the checks reject only longer ones.
constexpr int kMaxListName = 32;
// The position is the element class, so the order has to follow the kClass constants that
// handle_lineStyleLayer loops over.
constexpr const char* kClassNames[6] = {"", "Text", "Measure", "Hatch", "FilledHatch", "FilledHiddenHatch"};

// Lets a handler ask for an argument the line does not have. The empty string is static, so the
// returned reference stays valid after the call.
const qimString& arg(int count, const qimString* args, int i) {
  static const qimString empty;
  return i < count ? args[i] : empty;
}

// An integer of "%d"; false when the text holds none.
bool toInt(const qimString& s, int* value) {
  // Starts at 0, so only a conversion that reports exactly one value counts as success. The target
  // is written in either case, so callers must not use it after false.
  int converted = 0;
  *value = s.toInt(&converted);
  return converted == 1;
}

bool toDouble(const qimString& s, double* value) {
  int converted = 0;
  *value = s.toDouble(&converted);
  return converted == 1;
}

// The continuation that ends every rejected line.
int rejected(const char* key, const char* keyword) {
  // Callers have already flushed the actual error; this adds only the keyword line and supplies
  // the -1 that the handler returns.
  dwgMsg(key, "keyword ") << keyword;
  dwgMsgMore();
  return -1;
}

// Returns a temporary, so its c_str() holds only to the end of the full expression. Use it
// directly in the dwgMsg call, as done here, and do not store the pointer.
std::string key(const char* handler, const char* suffix) { return std::string("DwgGraphAttr::") + handler + suffix; }

// A Brannox colour 0..255 (keys <handler>_1 and _2); false after the error.
bool brannoxColor(const char* handler, const qimString& text, int* value) {
  if (!toInt(text, value)) {
    dwgMsg(key(handler, "_1").c_str(), "Can not convert 1st Argument ") << text;
    dwgMsgFlush(kMsgError, kNumParaFile);
    return false;
  }
  // The value later serves as an index into a colour map, so the range has to be checked before
  // any handler stores it.
  if (*value < 0 || *value > DwgGraphAttr::kTopColor) {
    dwgMsg(key(handler, "_2").c_str(), "1st Argument not in Application colorrange 0 - ")
        << DwgGraphAttr::kTopColor << " : " << text;
    dwgMsgFlush(kMsgError, kNumParaFile);
    return false;
  }
  return true;
}

// The underscore in the prefix matters: "dwg_" does not match "dwgin_linestyleassign", because the
// fourth characters differ.
bool isDirection(const char* keyword, const char* prefix) { return ::strncasecmp(keyword, prefix, std::strlen(prefix)) == 0; }

}  // namespace

// Common body of the six colour assignments; a null map leaves that direction as it is. With 7 and
// 30 as arguments, outMap[7] becomes 30 and inMap[30] becomes 7. If 8 and 30 follow, outMap keeps
// both entries, while inMap[30] changes to 8.
int DwgGraphAttr::colorAssign(const char* handler, const char* continuationKey, const char* keyword, int count,
                              const qimString* args, ColorMap* outMap, ColorMap* inMap) {
  int a = 0, b = 0;
  // A bad first argument does not end the check, so one pass reports the errors of both arguments.
  // Nothing is stored until both are valid.
  bool ok = brannoxColor(handler, arg(count, args, 0), &a);
  const qimString& second = arg(count, args, 1);
  if (!toInt(second, &b)) {
    dwgMsg(key(handler, "_3").c_str(), "Can not convert 2nd Argument ") << second;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  } else if (b < 1 || b > 255) {
    dwgMsg(key(handler, "_4").c_str(), "2nd Argument not in AC colorrange 1-255: ") << second;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  if (!ok) return rejected(continuationKey, keyword);
  if (outMap) (*outMap)[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(b);
  if (inMap) (*inMap)[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(a);
  return 0;
}

// Fills both directions from one line. A later dwgin or dwgout line can still change one of them
// alone.
int DwgGraphAttr::handle_colAssign(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_colAssign", "DwgGraphAttr::handle_colAssign_5", keyword, count, args, &lineOut_, &lineIn_);
}

// The null output map limits the line to the reading direction.
int DwgGraphAttr::handle_colAssignDwgIn(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_colAssignDwgIn", "DwgGraphAttr::handle_colAssign_5", keyword, count, args, nullptr,
                     &lineIn_);
}

int DwgGraphAttr::handle_colAssignDwgOut(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_colAssignDwgOut", "DwgGraphAttr::handle_colAssignDwgOut_5", keyword, count, args,
                     &lineOut_, nullptr);
}

// Same scheme as the line colours, but on the separate fill maps, so a fill can get another colour
// than a line with the same number.
int DwgGraphAttr::handle_fillcolAssign(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_fillcolAssign", "DwgGraphAttr::handle_fillcolAssign_5", keyword, count, args, &fillOut_,
                     &fillIn_);
}

int DwgGraphAttr::handle_fillcolAssignDwgIn(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_fillcolAssignDwgIn", "DwgGraphAttr::handle_fillcolAssign_5", keyword, count, args,
                     nullptr, &fillIn_);
}

int DwgGraphAttr::handle_fillcolAssignDwgOut(const char* keyword, int count, const qimString* args) {
  return colorAssign("handle_fillcolAssignDwgOut", "DwgGraphAttr::handle_fillcolAssignDwgOut_5", keyword, count,
                     args, &fillOut_, nullptr);
}

int DwgGraphAttr::handle_colDefault(const char* keyword, int count, const qimString* args) {
  const qimString& value = arg(count, args, 0);
  int n = 0;
  // The word "same" maps each number the loop visits to itself in both directions, whereas an
  // integer goes only into the output map. Either form overwrites what earlier assignment lines
  // stored there, so the default has to stand above the single assignments in the file.
  if (qimStrEqualNoCase(value, qimString("same"))) {
    for (int i = 0; i < 255; ++i) lineOut_[static_cast<std::size_t>(i)] = lineIn_[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(i);
  } else if (toInt(value, &n)) {
    for (int i = 0; i < 255; ++i) lineOut_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(n);
  } else {
    dwgMsg("DwgGraphAttr::handle_colDefault_1", "Can not convert Argument ") << value;
    dwgMsg("DwgGraphAttr::handle_colDefault_2", " to an integer value for keyword ") << keyword;
    dwgMsgFlush(kMsgError, kNumParaFile);
  }
  return 0;
}

int DwgGraphAttr::handle_blockColor(const char* keyword, int count, const qimString* args) {
  int c = 0;
  // Borrows the message keys of the colour assignment. The result goes to a local first, so a
  // rejected line leaves blockColor_ as it was.
  if (!brannoxColor("handle_colAssign", arg(count, args, 0), &c))
    return rejected("DwgGraphAttr::handle_colAssign_5", keyword);
  blockColor_ = c;
  return 0;
}

int DwgGraphAttr::handle_layerAssign(const char*, int count, const qimString* args) {
  const qimString& brannox = arg(count, args, 0);
  const qimString& dwg = arg(count, args, 1);
  // The check uses the name on the side that is being converted from: the Brannox layer when
  // modeFlag() is 0, the AC layer when it is 1. The same name on the other side is no conflict,
  // since several layers may lead to one target.
  if (modeFlag() == 0 && FindLayerAssignApp(brannox) >= 0) {
    dwgMsg("DwgGraphAttr::handle_layerAssign_1", "Brannox Layer ") << brannox;
    dwgMsg("DwgGraphAttr::handle_layerAssign_2", " already assigned. Using last assignment for dwgout.");
    dwgMsgFlush(kMsgNote, kNumParaFile);
  } else if (modeFlag() == 1 && FindLayerAssignAc(dwg) >= 0) {
    dwgMsg("DwgGraphAttr::handle_layerAssign_3", "AC Layer ") << dwg;
    dwgMsg("DwgGraphAttr::handle_layerAssign_4", " already assigned. Using last assignment for dwgin.");
    dwgMsgFlush(kMsgNote, kNumParaFile);
  } else {
    AddLayerAssign(brannox, dwg);
  }
  return 0;
}

// Serves two keywords with the same arguments: name, number and colour. Both numbers are checked
// before the line is rejected, so each bad one gets its own message.
int DwgGraphAttr::handle_layerDefine(const char* keyword, int count, const qimString* args) {
  int number = 0, colour = 0;
  bool ok = true;
  const qimString& second = arg(count, args, 1);
  const qimString& third = arg(count, args, 2);
  if (!toInt(second, &number)) {
    dwgMsg("DwgGraphAttr::handle_layerDefine_1", "Can not convert 2nd Argument ") << second;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  if (!toInt(third, &colour)) {
    dwgMsg("DwgGraphAttr::handle_layerDefine_3", "Can not convert 3rd Argument ") << third;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  } else if (colour < 1 || colour > 255) {
    dwgMsg("DwgGraphAttr::handle_layerDefine_4", "3rd Argument not in AC colorrange 1-255: ") << third;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  if (!ok) return rejected("DwgGraphAttr::handle_layerDefine_5", keyword);
  const qimString& name = arg(count, args, 0);
  // The keyword arrives as written in the file, so the comparison has to ignore case. The colour
  // is known to lie in 1 to 255 here, so the cast to short loses nothing.
  if (::strcasecmp(keyword, "dwgout_layerdefault") == 0)
    SetDefaultLayer(name, number, static_cast<short>(colour));
  else
    handle_AddLayerDef(name, number, static_cast<short>(colour), 1);
  return 0;
}

namespace {
// A width bound of a line-style layer: a real within the limits, or the
// word for the limit itself ("Min" lower, "Max" upper).
bool widthBound(const qimString& text, const char* limitWord, double limit, bool lower, const char* keyword,
                double* value) {
  const char* convertKey = lower ? "DwgGraphAttr::handle_lineStyleLayer_21" : "DwgGraphAttr::handle_lineStyleLayer_31";
  const char* convertText = lower ? "Can not convert 2nd Argument " : "Can not convert 3rd Argument ";
  // The limit word is tested before the number, because it would fail the conversion. Both limits
  // themselves are allowed values.
  if (qimStrEqualNoCase(text, qimString(limitWord))) {
    *value = limit;
    return true;
  }
  if (!toDouble(text, value)) {
    dwgMsg(convertKey, convertText) << text;
    dwgMsgFlush(kMsgError, kNumParaFile);
    return false;
  }
  if (*value < DwgGraphAttr::kLowerWidth || *value > DwgGraphAttr::kUpperWidth) {
    if (lower) {
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_22", "Lower thickness not within limits ") << DwgGraphAttr::kLowerWidth;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_23", " and ") << DwgGraphAttr::kUpperWidth;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_24", " for keyword ") << keyword;
    } else {
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_32", "Upper thickness not within limits ") << DwgGraphAttr::kLowerWidth;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_33", " and ") << DwgGraphAttr::kUpperWidth;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_34", " for keyword ") << keyword;
    }
    dwgMsgFlush(kMsgError, kNumParaFile);
    return false;
  }
  return true;
}
}  // namespace

int DwgGraphAttr::handle_lineStyleLayer(const char* keyword, int count, const qimString* args) {
  // The table accepts every count for this keyword, so the check is made here. It also makes the
  // direct args[] accesses below valid. Two arguments are class and layer name; four have the
  // lower and upper width between them.
  if (count != 2 && count != 4) {
    dwgMsg("DwgGraphAttr::handle_lineStyleLayer_0", "Give 2 or 4 arguments for ") << arg(count, args, 0);
    dwgMsgFlush(kMsgError, kNumParaFile);
    return rejected("DwgGraphAttr::handle_colAssign_5", keyword);
  }
  bool ok = true;
  int elementClass = kClassLine, number = 0;
  const qimString& first = args[0];
  // An integer selects the line class and is the line style number; any other text must be one of
  // the class names, compared without regard to case.
  if (!toInt(first, &number)) {
    elementClass = -1;
    for (int c = kClassText; c <= kClassFilledHiddenHatch; ++c)
      if (qimStrEqualNoCase(first, qimString(kClassNames[c]))) elementClass = c;
    if (elementClass < 0) {
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_1", "Can not convert 1st Argument ") << first;
      dwgMsgFlush(kMsgError, kNumParaFile);
      ok = false;
    }
  }
  // The short form covers the full width range.
  double lower = kLowerWidth, upper = kUpperWidth;
  if (count == 4) {
    // The call stands before "&& ok" on purpose: the other way round, an earlier error would skip
    // it and its message would be missing.
    ok = widthBound(args[1], "Min", kLowerWidth, true, keyword, &lower) && ok;
    ok = widthBound(args[2], "Max", kUpperWidth, false, keyword, &upper) && ok;
    // Bounds in the wrong order are repaired, not rejected: 0.5 and 0.2, if within the limits,
    // become the range 0.2 to 0.5. An invalid bound never gets here, because ok is false then.
    if (ok && upper < lower) {
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_41", "Lower thickness (") << lower;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_42", ") is greater than upper thickness(") << upper;
      dwgMsg("DwgGraphAttr::handle_lineStyleLayer_43", "). Using inverted values");
      dwgMsgFlush(kMsgNote, kNumParaFile);
      std::swap(lower, upper);
    }
  }
  // The name is the last argument in both forms, index 1 or 3. It is copied because correctName
  // changes it.
  qimString name = args[count - 1];
  if (name.length() > kMaxListName) {
    dwgMsg("DwgGraphAttr::handle_lineStyleLayer_3", "2nd Argument length > 32") << name;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  if (!ok) return rejected("DwgGraphAttr::handle_colAssign_5", keyword);
  correctName(name);
  AddLineStyleLayer(elementClass, number, lower, upper, name);
  return 0;
}

int DwgGraphAttr::handle_lineStyleAssign(const char* keyword, int count, const qimString* args) {
  const bool both = isDirection(keyword, "dwg_");
  const bool reading = modeFlag() == 1;
  // A line for the other direction is skipped without a message and counts as success. While
  // reading, dwgout_linestyleassign does nothing, and dwg_linestyleassign applies either way.
  if (!(both || (reading ? isDirection(keyword, "dwgin_") : isDirection(keyword, "dwgout_")))) return 0;

  bool ok = true;
  int number = 0;
  const qimString& first = arg(count, args, 0);
  if (!toInt(first, &number)) {
    dwgMsg("DwgGraphAttr::handle_lineStyleAssign_1", "Can not convert 1st Argument ") << first;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  qimString name = arg(count, args, 1);
  if (name.isEmpty()) {
    dwgMsg("DwgGraphAttr::handle_lineStyleAssign_2", "2nd Argument (line type name) missing");
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  } else if (name.length() > kMaxListName) {
    dwgMsg("DwgGraphAttr::handle_lineStyleAssign_3", "2nd Argument length > 32") << name;
    dwgMsgFlush(kMsgError, kNumParaFile);
    ok = false;
  }
  // A name that starts with "default" in lower case sets the default line style number and adds no
  // table entry. This comes before the dash arguments, which such a line does not need.
  if (std::strncmp(name.c_str() ? name.c_str() : "", "default", 7) == 0) {
    if (ok) defaultLineStyle_ = number;
    return ok ? 0 : -1;
  }

  // The dash pattern of a line written (count 1..6, not above the lengths given).
  const char* pattern = kDefaultLinePattern;
  // Used when the line gives no dash list: two lengths of 10. The remaining array elements start
  // at 0.
  int dashCount = 2;
  double dashes[LineStyleEntry::kMaxDashes] = {10.0, 10.0};
  if (!reading && count >= 3) pattern = args[2].c_str() ? args[2].c_str() : "";
  // Count and lengths are taken only together, as fourth and fifth arguments. The lengths form one
  // argument, so a list with blanks has to be quoted: 2 "5, 2.5" sets dashes[0] to 5, dashes[1] to
  // 2.5 and dashCount to 2.
  if (!reading && count >= 5) {
    std::string lengths = args[4].c_str() ? args[4].c_str() : "";
    int given = 0;
    bool lengthsOk = true;
    std::size_t p = 0;
    while ((p = lengths.find_first_not_of(" ,\t", p)) != std::string::npos) {
      std::size_t e = lengths.find_first_of(" ,\t", p);
      qimString one(lengths.substr(p, e == std::string::npos ? std::string::npos : e - p).c_str());
      double v = 0.0;
      if (!toDouble(one, &v)) lengthsOk = false;
      else if (given < LineStyleEntry::kMaxDashes) dashes[given] = v;
      // Counts the lengths beyond kMaxDashes as well; the test above keeps those out of the array.
      ++given;
      p = e;
    }
    // A count below the lengths given uses the first ones. A count above them is refused, since it
    // would take in elements the line never set: 3 with two lengths would read dashes[2], which is
    // 0.
    if (!toInt(args[3], &dashCount) || dashCount < 1 || dashCount > LineStyleEntry::kMaxDashes || dashCount > given ||
        !lengthsOk) {
      dwgMsg("DwgGraphAttr::handle_lineStyleAssign_6", "Dash count must be 1 to 6 and not above the dash lengths given: ")
          << args[3] << " / " << args[4];
      dwgMsgFlush(kMsgError, kNumParaFile);
      ok = false;
    }
  }
  if (!ok) return rejected("DwgGraphAttr::handle_colAssign_5", keyword);

  // Corrected before the search, so that the name is compared in the same form in which entries
  // are stored.
  correctName(name);
  if (reading) {
    // Reading goes from name to number, so a name may have only one: the first assignment stays
    // and a repeated one gets a note. The writing branch adds its entry without this check.
    const int i = assigned_.findName(name.c_str());
    if (i >= 0) {
      dwgMsg("DwgGraphAttr::handle_lineStyleAssign_4", "Ac Linestyle ") << name;
      dwgMsg("DwgGraphAttr::handle_lineStyleAssign_5", " already assigned to BX Linestyle # ") << assigned_[i].number;
      dwgMsgFlush(kMsgNote, kNumParaFile);
      return 0;
    }
    // Reading needs only name and number, so no pattern or dashes are passed.
    assigned_.add(number, name.c_str(), nullptr, 0, nullptr, 0.0);
  } else {
    assigned_.add(number, name.c_str(), pattern, dashCount, dashes, 0.0);
  }
  return 0;
}
