/*
 * Asks the print service, through its lpstat and lp clients run without a shell, whether a queue
 * accepts jobs, and sends raw bytes to a queue. Each client answer is cut down to its first
 * non-blank line. That line becomes the reason or message the caller sees.
 */
#include "platform/printer.h"

#include <vector>

#include "platform/run_program.h"

namespace mx::platform {
namespace {

// The print client's answers are read in its untranslated words.
ProgramResult client(const std::vector<std::string>& argv, std::string_view input = {}) {
  ProgramOptions options;
  options.input = input;
  options.captureOutput = true;
  options.environment = {"LC_ALL=C", "LANG=C"};
  return runProgram(argv, options);
}

// Skips leading blanks and newlines, then keeps the text up to the next newline; text that is all
// blanks gives an empty string.
std::string firstLine(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return std::string(text.substr(0, text.find('\n')));
}

// A client that could not start, or failed without printing anything, is described by program name
// and status instead, e.g. "lpstat: exit status 1".
std::string clientFailure(const std::string& program, const ProgramResult& r) {
  if (!r.started) return program + ": " + describeResult(r);
  const std::string line = firstLine(r.output);
  return line.empty() ? program + ": " + describeResult(r) : line;
}

}  // namespace

PrinterCheck checkPrinter(std::string_view queue) {
  PrinterCheck check;
  check.queue = std::string(queue);
  if (check.queue.empty()) {
    const ProgramResult d = client({"lpstat", "-d"});
    const std::string line = firstLine(d.output);
    const std::string_view prefix = "system default destination: ";
    if (!d.succeeded() || !line.starts_with(prefix)) {
      // If lpstat succeeded but printed something other than the expected prefix, that line itself
      // becomes the reason.
      check.reason = d.succeeded() ? line : clientFailure("lpstat", d);
      if (check.reason.empty()) check.reason = "no default destination";
      return check;
    }
    // E.g. "system default destination: office" gives the queue "office".
    check.queue = line.substr(prefix.size());
  }
  const ProgramResult a = client({"lpstat", "-a", check.queue});
  const std::string line = firstLine(a.output);
  if (!a.succeeded()) {
    check.reason = clientFailure("lpstat", a);
    return check;
  }
  // The queue counts as ready only when lpstat's line begins with the queue name followed by
  // "accepting requests".
  if (line.starts_with(check.queue + " accepting requests")) {
    check.ready = true;
  } else {
    check.reason = line.empty() ? check.queue + " is not accepting requests" : line;
  }
  return check;
}

PrintOutcome printRaw(std::string_view queue, std::string_view bytes) {
  std::vector<std::string> argv = {"lp"};
  // Without -d, lp sends to the default destination.
  if (!queue.empty()) argv.insert(argv.end(), {"-d", std::string(queue)});
  argv.insert(argv.end(), {"-o", "raw"});
  const ProgramResult r = client(argv, bytes);
  PrintOutcome outcome;
  outcome.ok = r.succeeded();
  outcome.message = outcome.ok ? firstLine(r.output) : clientFailure("lp", r);
  return outcome;
}

}  // namespace mx::platform
