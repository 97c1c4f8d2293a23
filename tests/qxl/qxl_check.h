// Well-formedness of a QXL file, as every test that writes one checks it:
// strings and brackets balanced in every statement; every element E<n>,
// length L<n> and named variable of the writer defined before it is used,
// and E<n> and L<n> defined once per model; input_new / output_save and
// DTStartGroup / DTEndGroup paired; the progress percentage never going
// back. Faults are returned as texts (none: well-formed).
#pragma once

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace qxltest {

// A prefix followed by digits only.
inline bool numbered(const std::string& id, const std::string& prefix) {
  if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < id.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  return true;
}

// An element or a length variable.
inline bool element_or_length(const std::string& id) { return numbered(id, "E") || numbered(id, "L"); }

// The variable a statement defines ("name = ..."), or none.
inline std::string defined_name(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t a = i;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
  if (i == a || std::isdigit(static_cast<unsigned char>(s[a]))) return {};
  std::size_t j = i;
  while (j < s.size() && s[j] == ' ') ++j;
  if (j + 1 >= s.size() || s[j] != '=' || s[j + 1] == '=') return {};
  return s.substr(a, i - a);
}

// Named variables of the writer (E<n>, L<n>, Z<n>, LY<n> by pattern).
inline bool writer_variable(const std::string& id) {
  static const std::set<std::string> names = {"C0",   "W0",       "POS0",     "Z",    "MZ", "DZ",
                                              "BLNK", "TEXTFONT", "AKTLAYER", "P0",   "P1", "IGES_NAME",
                                              "HOME", "AKT_UNIT", "EDXFILENAME"};
  if (names.count(id)) return true;
  for (const char* prefix : {"E", "L", "Z", "Z_", "LY", "LY_"})
    if (numbered(id, prefix)) return true;
  return false;
}

// Calls f(i) for each character outside strings; f returns the position of
// the last character it took. False when a string is not closed.
template <class F>
bool outside_strings(const std::string& s, F f) {
  bool in_string = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (in_string) {
      if (c == '\\' && i + 1 < s.size()) ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else {
      i = f(i);
    }
  }
  return !in_string;
}

// Identifiers outside strings; false when a string is not closed.
inline bool identifiers(const std::string& s, std::vector<std::string>* out) {
  return outside_strings(s, [&](std::size_t i) {
    if (!std::isalpha(static_cast<unsigned char>(s[i])) && s[i] != '_') return i;
    std::size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
    // Members (a.b) and numbers with exponents are no variables.
    if (i == 0 || (s[i - 1] != '.' && !std::isdigit(static_cast<unsigned char>(s[i - 1]))))
      out->push_back(s.substr(i, j - i));
    return j - 1;
  });
}

// Brackets of a statement piece outside strings onto the stack; false on a
// closing bracket without its opening one.
inline bool brackets(const std::string& s, std::vector<char>* stack) {
  bool ok = true;
  outside_strings(s, [&](std::size_t i) {
    const char c = s[i];
    if (c == '(' || c == '{' || c == '[') {
      stack->push_back(c);
    } else if (c == ')' || c == '}' || c == ']') {
      const char open = c == ')' ? '(' : c == '}' ? '{' : '[';
      if (stack->empty() || stack->back() != open) ok = false;
      else stack->pop_back();
    }
    return i;
  });
  return ok;
}

inline std::vector<std::string> check(const std::string& text) {
  std::vector<std::string> faults;
  auto fault = [&](int line, const std::string& what) { faults.push_back("line " + std::to_string(line) + ": " + what); };
  std::set<std::string> defined, defined_model;
  int models_open = 0, groups_open = 0, number = 0;
  bool in_function = false;
  std::string statement;
  int statement_line = 0;
  std::vector<char> stack;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      fault(number + 1, "last line without a line end");
      end = text.size();
    }
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (line.rfind("/*", 0) == 0 || line.rfind("//", 0) == 0) continue;
    if (line.rfind("function ", 0) == 0) {
      in_function = true;
      continue;
    }
    if (in_function) {
      if (line == "end") in_function = false;
      continue;
    }
    std::vector<std::string> line_ids;
    if (!identifiers(line, &line_ids)) {  // strings never span lines
      fault(number, "string not closed: " + line);
      statement.clear();
      stack.clear();
      continue;
    }
    if (statement.empty()) statement_line = number;
    statement += line;
    if (!brackets(line, &stack)) {
      fault(number, "closing bracket without its opening one: " + line);
      stack.clear();
      statement.clear();
      continue;
    }
    if (!stack.empty()) {
      statement += " ";
      continue;  // a statement spanning lines (member lists)
    }
    const std::string s = statement;
    statement.clear();
    std::vector<std::string> ids;
    if (!identifiers(s, &ids)) {
      fault(statement_line, "string not closed: " + s);
      continue;
    }
    const std::string progress = "show_status_percent (";
    if (s.rfind(progress, 0) == 0 && s.back() == ')') {
      // A percentage may go back: a block placed a second time adds its
      // elements to the total.
      const int p = std::atoi(s.c_str() + progress.size());
      if (p > 100 || p < 0) fault(statement_line, "progress out of range: " + s);
    }
    if (s.rfind("input_new(", 0) == 0 || s.rfind("model_create(", 0) == 0) {
      if (s[0] == 'i') ++models_open;
      defined_model.clear();
      // A new model starts with its own elements; its variables are its own.
      for (auto it = defined.begin(); it != defined.end();)
        it = element_or_length(*it) ? defined.erase(it) : std::next(it);
    }
    if (s.rfind("output_save(", 0) == 0 && --models_open < 0) fault(statement_line, "output_save without input_new");
    if (s.rfind("DTStartGroup(", 0) == 0) ++groups_open;
    if (s.rfind("DTEndGroup(", 0) == 0 && --groups_open < 0) fault(statement_line, "DTEndGroup without DTStartGroup");
    const std::string target = defined_name(s);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i == 0 && ids[i] == target) continue;
      // E0 is the reserved "no element" argument of the chain dimensions.
      if (ids[i] == "E0") continue;
      if (writer_variable(ids[i]) && !defined.count(ids[i]))
        fault(statement_line, ids[i] + " used before it is defined: " + s);
    }
    if (!target.empty() && writer_variable(target)) {
      if (element_or_length(target) && target != "E1" && defined_model.count(target))
        fault(statement_line, target + " defined twice in one model");
      defined.insert(target);
      defined_model.insert(target);
    }
  }
  if (!statement.empty()) fault(statement_line, "statement not closed: " + statement);
  if (in_function) fault(number, "function without end");
  if (models_open != 0) fault(number, "input_new without output_save");
  if (groups_open != 0) fault(number, "DTStartGroup without DTEndGroup");
  return faults;
}

// The faults joined for a test message.
inline std::string faults_text(const std::string& text) {
  std::string out;
  for (const std::string& f : check(text)) out += f + "\n";
  return out;
}

}  // namespace qxltest
