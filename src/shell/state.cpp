/*
 * Keeps the run's single ShellState. Start-up and resetShellState both build it with
 * makeStartState, which also sets the frame string.
 */
#include "shell/state.h"

#include "platform/cp850.h"

namespace mx::shell {
using namespace platform::literals;

namespace {
ShellState makeStartState() {
  ShellState s;
  s.MMARCO = std::string("╔═╗║╝═╚║"_cp);
  return s;
}

ShellState gState = makeStartState();
}  // namespace

ShellState& shellState() {
  return gState;
}

void resetShellState() {
  gState = makeStartState();
}

}  // namespace mx::shell
