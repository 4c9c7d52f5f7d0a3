#include "platform/terminal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace mx::platform {
namespace {
// The crashes. SIGTERM, SIGHUP, SIGQUIT and SIGINT end the program in order instead
// (termination.h), and it gives the terminal back on its way out.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kSignalCount = std::size(kSignals);

char gSequence[512];
std::size_t gSequenceSize = 0;
termios gModes;
volatile std::sig_atomic_t gInstalled = 0;
struct sigaction gPrevious[kSignalCount];

extern "C" void restoreAndRaise(int sig) {
  if (gInstalled) {
    gInstalled = 0;
    std::size_t done = 0;
    while (done < gSequenceSize) {
      const ssize_t n = ::write(STDOUT_FILENO, gSequence + done, gSequenceSize - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);  // delivered with the default action once this handler returns
}
}  // namespace

void installTerminalRestore(const std::string& sequence, const termios& modes) {
  gSequenceSize = std::min(sequence.size(), sizeof gSequence);
  std::memcpy(gSequence, sequence.data(), gSequenceSize);
  gModes = modes;
  struct sigaction action {};
  action.sa_handler = restoreAndRaise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = 1;
}

void removeTerminalRestore() {
  if (!gInstalled) return;
  gInstalled = 0;
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

}  // namespace mx::platform
