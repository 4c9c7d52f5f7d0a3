// The state of the report output channel shared by every report: the view mode, the current
// line, where output goes now (screen, printer, text file), the stream of a printed run and
// the form-text cursor. One instance for the run; tests reset it between cases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"
#include "platform/table.h"
#include "shell/output_grid.h"

namespace mx::shell {

enum class OutputRoute { Screen, Printer, TextFile };

struct OutputState {
  bool printerMode = false;  // view mode chosen on the report's prompt: printer (or file)
  int MLIN = 0;              // the line the next report line is written at
  OutputRoute route = OutputRoute::Screen;
  OutputGrid grid;                                       // a printed run's bytes so far
  std::unique_ptr<platform::FileReplacement> printFile;  // the text file of a run
  std::string printFileName;                             // "VISSOCIE.TXT", "LISSOCIE.TXT"
  std::string printerQueue;                              // "": the default destination
  // The page's form lines, shared with the block they were read from (never changed).
  std::shared_ptr<const std::vector<std::string>> formText;
  int formLine = -1;  // current form line; -1 before them
  // The label table is shipped data that nothing changes while the program runs: each block
  // is read from it once.
  std::map<std::string, std::shared_ptr<const std::vector<std::string>>, std::less<>> formBlocks;
};

OutputState& outputState();
// Back to the start-up values: screen, nothing open, no form text.
void resetOutputState();

// Sets the form-text cursor before the first of these lines.
void setFormText(std::vector<std::string> lines);
void setFormText(std::shared_ptr<const std::vector<std::string>> lines);
// The records of the label table's block `key` (every record carrying that key, in key order)
// as the form text, read once; the current work area is kept.
void loadFormText(platform::WorkAreas& areas, std::string_view key);
// The current form line ("" past the end of the block).
const std::string& currentFormLine();

}  // namespace mx::shell
