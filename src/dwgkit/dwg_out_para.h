// The DWG parameter file "dwg_para.iga": keyword lines that change the
// colour, layer and line-style mapping of the global DwgGraphAttr and the
// graphic-attribute mode, read once per kit run in the configuration step.
// Loads the kit adapter's message catalogue first.
#pragma once

#include <string>
#include <vector>

class qimString;

class DwgOutPara {
 public:
  // Reads the file from the directory of the configuration key _PARA (its
  // first word), else from the assignment directory. -1 when the file
  // cannot be opened (error "DwgOutPara::ReadPara_2_1"), else the result of
  // the last handler called (0 when none was).
  static int ReadPara(const char* paraValue);
  // The graphic-attribute mode from "useBrannoxSettings" (0) or
  // "useLineStyleLayer" (1); -1 and an error for anything else.
  static int handle_graphAttr(const char* keyword, int count, const qimString* args);
  // The catalogue file that was loaded; empty when none was.
  static const std::string& catalogueName();
  // The keyword and the arguments of a line (more than 25 kept; the reader
  // reports and drops them). An empty keyword: nothing to do.
  static std::vector<std::string> splitLine(const std::string& line);
};

// Enters ReadPara and the catalogue name into the configuration step.
void dwg001_verbinde_schritte();
