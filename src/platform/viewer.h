// The external text viewer the outputs open their text files in: the text converted for it
// (Windows-1252), and the command run directly with the file as its last argument. When the
// configured program does not exist on this machine, `less` reading Windows-1252 stands in
// when there is a terminal to show it on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/run_program.h"

namespace mx::platform {

// Code page 850 to Windows-1252 for the viewer, character by character: ASCII letters,
// digits, blanks and the signs 32..93 and 95 stay; ñ Ñ Ç ç á é í ó ú become their
// Windows-1252 codes; anything else (controls, ^ ` { | } ~, 127 and every other code above
// 127, capital accented vowels included) becomes a blank.
std::string toViewerText(std::string_view cp850);

// What will run for a configured viewer command and a file.
struct ViewerPlan {
  std::vector<std::string> argv;         // empty: nothing runs
  std::vector<std::string> environment;  // added for the program ("LESSCHARSET=windows")
  bool standIn = false;                  // the configured program is missing; `less` runs
  std::string configuredProgram;         // the first word of the configured command
};

// The command's words (split at blanks, taken literally: no quoting, no shell) followed by
// the file name as one argument. `terminal`: a terminal is there for a stand-in to use.
ViewerPlan planViewer(std::string_view command, const std::string& file, bool terminal);

// The plan as one line for the user to read.
std::string describePlan(const ViewerPlan& plan);

// Runs the plan on our terminal and waits for it to end; the console hands the terminal over
// for the time.
ProgramResult runViewer(const ViewerPlan& plan);

}  // namespace mx::platform
