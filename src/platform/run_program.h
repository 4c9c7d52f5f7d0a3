// Running another program directly (never through a shell): its name looked up on the PATH,
// its arguments passed as they are, optional bytes fed on its standard input, its output
// captured or its terminal shared, and the wait for its end.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mx::platform {

struct ProgramOptions {
  std::string_view input;                // fed on standard input (nothing: /dev/null)
  bool captureOutput = false;            // standard output and error kept in the result
  bool shareTerminal = false;            // the program reads and writes our own terminal
  std::vector<std::string> environment;  // "NAME=value" added to (or replacing in) ours
};

struct ProgramResult {
  bool started = false;
  int error = 0;  // errno when it could not be started (ENOENT: no such program)
  int exitCode = -1;
  int signal = 0;  // the signal that ended it, 0 when it exited
  std::string output;
  bool succeeded() const { return started && signal == 0 && exitCode == 0; }
};

// The executable file a program name leads to: a name with a "/" as it is, any other through
// the folders of PATH. Nothing when there is no such executable regular file.
std::optional<std::filesystem::path> findProgram(std::string_view name);

// Runs argv[0] (looked up with findProgram) with the arguments argv[1..] and waits for its end.
// While it runs, Ctrl-C and Ctrl-\ typed at the terminal reach only it, not this program.
ProgramResult runProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

// How the end of a program reads in a message: "exit status 3", "signal 9", or the reason it
// could not be started.
std::string describeResult(const ProgramResult& result);

}  // namespace mx::platform
