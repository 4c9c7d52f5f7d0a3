/*
 * Signal handlers only set sig_atomic_t flags and write one byte to a non-blocking pipe, which
 * wakes a reader waiting on signalWakeFd; ordinary code reads and clears the flags. SIGINT and
 * SIGWINCH each set their own flag, and takeInterrupt or takeResize consumes it once. The other
 * three signals record a termination request, and only the first one is kept. Removing the
 * handlers restores the earlier dispositions and closes the pipe.
 */
#include "platform/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <iterator>

namespace mx::platform {
namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGWINCH};
constexpr std::size_t kSignalCount = std::size(kSignals);

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gSignal = 0;
volatile std::sig_atomic_t gInterrupt = 0;
volatile std::sig_atomic_t gResize = 0;
int gWake[2] = {-1, -1};
bool gInstalled = false;
struct sigaction gPrevious[kSignalCount];

void wake() {
  if (gWake[1] < 0) return;
  // The write can change errno while the interrupted code may be about to read it, so errno is
  // saved and put back.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gWake[1], &byte, 1);  // a full pipe wakes already
  errno = saved;
}

extern "C" void noteSignal(int sig) {
  if (sig == SIGINT) {
    gInterrupt = 1;
  } else if (sig == SIGWINCH) {
    gResize = 1;
  } else if (!gRequested) {
    gSignal = sig;
    gRequested = 1;
  }
  wake();
}
}  // namespace

void installTerminationHandlers() {
  if (gInstalled) return;
  // If the pipe cannot be made, the handlers still set their flags, but signalWakeFd reports -1
  // and nothing wakes the reader.
  if (::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
  struct sigaction action {};
  action.sa_handler = noteSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &gPrevious[i]);
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (gPrevious[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
  gInstalled = true;
}

void removeTerminationHandlers() {
  if (!gInstalled) return;
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  for (int& fd : gWake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  gInstalled = false;
}

int signalWakeFd() {
  return gWake[0];
}

void drainSignalWake() {
  if (gWake[0] < 0) return;
  char buf[64];
  // Because the pipe is non-blocking, the read fails once it is empty instead of waiting, which
  // ends the loop.
  while (::read(gWake[0], buf, sizeof buf) > 0) {
  }
}

void requestTermination(int signal) {
  if (gRequested) return;
  gSignal = signal;
  gRequested = 1;
}

bool terminationRequested() {
  return gRequested != 0;
}

void throwIfTerminationRequested() {
  // A request made while the stack is unwinding returns here, so that a second throw does not
  // occur during unwinding.
  if (gRequested && std::uncaught_exceptions() == 0) throw Terminated(gSignal);
}

void clearTerminationRequest() {
  gRequested = 0;
  gSignal = 0;
}

bool takeInterrupt() {
  if (!gInterrupt) return false;
  gInterrupt = 0;
  return true;
}

bool takeResize() {
  if (!gResize) return false;
  gResize = 0;
  return true;
}

}  // namespace mx::platform
