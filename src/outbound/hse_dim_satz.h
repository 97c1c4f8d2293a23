// Dimension records of the newer form in the export file:
// "dimension_distance" and "dimension_diameter" (VELM_DIM_DIST),
// "dimension_radius" (VELM_DIM_RAD) and "dimension_angular"
// (VELM_DIM_ANG). A record holds the dimension's head (status, colour,
// member ids, kind, geometry points) and, as sub-elements, all its
// graphics: two counted lists of witness lines, counted terminator lists
// with a counted dimension-line set, the texts and free lines and arcs.
//
// Reading (hse_dim_satz.cpp): every count is checked against the record
// (a negative count or one larger than the record fails with warning
// 1000), and a record that ends before its parameters fails (warning 1000)
// instead of taking them from the next record. Reading writes nothing and
// takes no rows.
//
// Writing (hse_dim_ezge.cpp): the four fetchers read a record, fill the
// dimension and its kind part, and write the note, the leaders (IGES) or
// arrowheads with the dimension lines (DXF/DWG), the witness lines and the
// free lines and arcs. The note, leaders and witness lines are the
// dimension's children by place (note, first leader, second leader, first
// witness line, second witness line; radius: note, leader).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "igesmodel/igs_strc.h"
#include "outbound/edx_reader.h"

struct DPE_ARBEIT;

// The parts of one dimension while they are written: the dimension's
// attributes, its children's directory-entry pointers by place (0: none)
// and the run's work record (reports made once per run).
struct DimAusgabe {
  static constexpr int PLAETZE = 5;
  VELM_ATTR attr;
  long kinder[PLAETZE] = {0, 0, 0, 0, 0};
  DPE_ARBEIT* w = nullptr;
};

struct DimWitnessLines {
  long position = 0;
  std::vector<IGES_LINE> lines;
  IGES_COPD polyline;
  long row = 0;

  int count() const { return static_cast<int>(lines.size()); }
  // A count, then that many "d_line" sub-elements, each with its "EOE".
  int read();
  // Three points per line: the end of the line before (the start of the
  // first line for the first), the line's start and end.
  int build_points();
  // The copious data form 40 of the lines into the place; nothing for a
  // list without lines.
  int write(DimAusgabe& aus, int platz);
};

struct DimTerminator {
  long position = 0;
  int count = 0;  // arrowhead sub-elements read
  PUNKT point;    // the arrowhead's back point
  IGES_COPD arrow;
  IGES_MSPF leader;
  double height = 0.0, width = 0.0;
  int form = 4;  // 4: no arrowhead
  std::vector<PUNKT> points;  // the leader's points
  long row = 0;

  // A count, then that many arrowheads, each with its "EOE"; the last one
  // is kept.
  int read();
  // The leader of the points into the place.
  int WriteMspf(DimAusgabe& aus, int platz);
};

struct DimLineSet {
  long position = 0;
  std::vector<IGES_LINE> lines;
  std::vector<IGES_KRBG> arcs;
  int result = 0;

  // A count k, then at most k sub-elements: "d_line" and "d_arc_3p" kept,
  // others skipped. The last reader result.
  int read();
  // The lines (and for a pair the arcs) through row 0, "MSL     ".
  void write(const VELM_ATTR& attr, bool mit_boegen) const;
};

struct DimTerminatorPair {
  DimTerminator first, second;
  DimLineSet lines;

  int read();
  int build_leaders();
  int write(DimAusgabe& aus);
};

struct DimRadiusTerminator {
  DimTerminator terminator;
  DimLineSet lines;

  int read();
  int build_leader();
  int write(DimAusgabe& aus);
};

struct DimTextBlock {
  long row = 0;
  std::vector<IGES_STRING> strings;

  int count() const { return static_cast<int>(strings.size()); }
  // The "d_string_angle..." sub-elements in a row; a text that cannot be
  // read is skipped. No rows are taken.
  int read();
  int add_strings(const IGES_TEXT& text);
  // The general note of the strings into place 0.
  int write(DimAusgabe& aus);
};

// Free lines and arcs of a record (list types 1 and 2); not children.
struct VELM_DIM_LINE : EdxTyped {
  long position = 0;
  IGES_LINE line;
  int write(const VELM_ATTR& attr);
};
struct VELM_DIM_ARC : EdxTyped {
  long position = 0;
  IGES_KRBG arc;
  int write(const VELM_ATTR& attr);
};

// The head and the tail shared by the three record kinds.
class DimRecord {
 public:
  DimStr2 layer;
  DimStrVal status;
  DimCol colour;
  std::string kind_word;
  std::uint32_t kind = 0;  // 0 for a word not in the kind table
  DimTextBlock text;
  VELM_ATTR attr;  // completed by read() over what the caller put in
  TypedPtrList subelements;

  virtual ~DimRecord() = default;
  // The whole record after its keyword line: 0; -1 when it ends early or a
  // count is out of range (warning 1000).
  virtual int read() = 0;
  // Writes the graphics; the children by place into `aus`.
  virtual int convert(DimAusgabe& aus) = 0;

 protected:
  int read_head();
  // `n` point parameters (x and y on one line).
  int read_points(PUNKT* p, int n);
  int read_words(std::string* w, int n);
  // Texts, free sub-elements, attributes.
  int read_tail();
  int write_subelements(const VELM_ATTR& attr);
};

// The records with two witness-line lists and a terminator pair.
class DimPairRecord : public DimRecord {
 public:
  DimWitnessLines witness1, witness2;
  DimTerminatorPair terminators;
  // Note, leaders, witness lines, free sub-elements.
  int convert(DimAusgabe& aus) override;
};

// "dimension_distance", "dimension_diameter".
class VELM_DIM_DIST : public DimPairRecord {
 public:
  PUNKT p1, p2, p3, p4;
  std::string orientation, word2, word3;
  int read() override;
};

// "dimension_radius".
class VELM_DIM_RAD : public DimRecord {
 public:
  PUNKT p1, p2;  // centre, pick point
  std::string words[3];
  DimRadiusTerminator terminator;
  int read() override;
  int convert(DimAusgabe& aus) override;
};

// "dimension_angular".
class VELM_DIM_ANG : public DimPairRecord {
 public:
  PUNKT p1, p2, p3, p4, p5;
  double value = 0.0;
  std::string words[3];
  int read() override;
};

// Word parameters up to and including "end": 0; -1 when the record ends
// first (warning 1000).
int skip_member_ids();

// The fetchers of the four keywords; the stream stands after the record
// line. 0 fetched and the parts written; -99 a blanked dimension not
// wanted; -1 the record cannot be read, holds no text (warning 7670) or a
// radius without a dimension line (warning 7482).
int DimDis_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w);
int DimDia_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w);
int DimRam_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w);
int DimAng_hole_mass_datn(long row, IGES_MASS* mass, DPE_ARBEIT& w);
