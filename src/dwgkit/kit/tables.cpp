/*
 * Supplies what the table records compute: case-blind names, pattern lengths, dimension defaults,
 * block classification and dictionary lookup. One constant table drives the dimension variables:
 * each style keeps its values in an array indexed by DimVar, and both default setters fill that
 * array from the table's rows. Blocks are classified by name alone, through the same upper-casing
 * that SymbolTable uses for its keys.
 */
#include "kit/tables.h"

#include <cmath>

namespace kit {

std::string upperName(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

double LinetypeRecord::patternLength() const {
  double sum = 0.0;
  // Gaps are stored negative, so magnitudes are summed: 5, -2.5, 0, -2.5 gives 10, and a dot adds
  // nothing.
  for (double d : dashes) sum += std::fabs(d);
  return sum;
}

namespace {

using D = DimVar;
constexpr std::array<DimVarInfo, static_cast<std::size_t>(DimVar::Count_)> kDimVars{{
    {D::Dimscale, "DIMSCALE", 40, false, 1.0, 1.0, false},
    {D::Dimasz, "DIMASZ", 41, false, 2.5, 0.18, false},
    {D::Dimexo, "DIMEXO", 42, false, 0.625, 0.0625, false},
    {D::Dimdli, "DIMDLI", 43, false, 3.75, 0.38, false},
    {D::Dimexe, "DIMEXE", 44, false, 1.25, 0.18, false},
    {D::Dimtxt, "DIMTXT", 140, false, 2.5, 0.18, false},
    {D::Dimcen, "DIMCEN", 141, false, 2.5, 0.09, false},
    {D::Dimtvp, "DIMTVP", 145, false, 0.0, 0.0, false},
    {D::Dimgap, "DIMGAP", 147, false, 0.625, 0.09, false},
    {D::Dimtih, "DIMTIH", 73, true, 0.0, 1.0, false},
    {D::Dimtoh, "DIMTOH", 74, true, 0.0, 1.0, false},
    {D::Dimtad, "DIMTAD", 77, true, 1.0, 0.0, false},
    {D::Dimdec, "DIMDEC", 271, true, 2.0, 4.0, true},
    {D::Dimclrd, "DIMCLRD", 176, true, 0.0, 0.0, false},
    {D::Dimclre, "DIMCLRE", 177, true, 0.0, 0.0, false},
    {D::Dimclrt, "DIMCLRT", 178, true, 0.0, 0.0, false},
    {D::Dimlfac, "DIMLFAC", 144, false, 1.0, 1.0, false},
}};

// Runs at compile time. A missing row would be value-initialised to variable 0 and fail the
// comparison too, so the table can be indexed by DimVar.
constexpr bool dimVarsInOrder() {
  for (std::size_t i = 0; i < kDimVars.size(); ++i)
    if (static_cast<std::size_t>(kDimVars[i].var) != i) return false;
  return true;
}
static_assert(dimVarsInOrder(), "dimension variable rows must follow the enumeration");

}  // namespace

const std::array<DimVarInfo, static_cast<std::size_t>(DimVar::Count_)>& dimVarTable() { return kDimVars; }

DimStyleRecord::DimStyleRecord() {
  for (const auto& v : kDimVars) vars_[static_cast<std::size_t>(v.var)] = v.metricDefault;
}

void DimStyleRecord::setImperialDefaults() {
  for (const auto& v : kDimVars) vars_[static_cast<std::size_t>(v.var)] = v.imperialDefault;
}

BlockRecord::BlockRecord() = default;

bool BlockRecord::isModelSpace() const { return upperName(name) == "*MODEL_SPACE" || upperName(name) == "$MODEL_SPACE"; }

bool BlockRecord::isPaperSpace() const {
  // Only the start is compared, so numbered paper spaces match as well.
  std::string u = upperName(name);
  return u.rfind("*PAPER_SPACE", 0) == 0 || u.rfind("$PAPER_SPACE", 0) == 0;
}

// Compares with case, unlike SymbolTable. A missing name and a stored handle of 0 give the same
// result.
Handle Dictionary::find(std::string_view n) const {
  for (const auto& e : entries)
    if (e.name == n) return e.value;
  return 0;
}

void Dictionary::set(std::string_view n, Handle value) {
  for (auto& e : entries)
    if (e.name == n) {
      // Replacing in place keeps the order of the entries.
      e.value = value;
      return;
    }
  entries.push_back({std::string(n), value});
}

}  // namespace kit
