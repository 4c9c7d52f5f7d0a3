/*
 * Polls the terminal descriptor together with the signal wake descriptor and feeds the bytes read
 * to the key decoder. read loops through pending termination, Ctrl-C, resize, decoded keys and the
 * Esc delay, and calls fill only when none of these gives an answer. lastByte_ times the Esc delay
 * from the latest bytes read.
 */
#include "platform/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/console.h"
#include "platform/termination.h"

namespace mx::platform {

KeyReader::Input KeyReader::read(int timeoutMs) {
  const bool limited = timeoutMs >= 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const auto escDelay = std::chrono::milliseconds(escDelayMs_);
  for (;;) {
    if (terminationRequested()) {
      throwIfTerminationRequested();
      // An exception is unwinding: nothing more is read, the wait just passes.
      if (limited) std::this_thread::sleep_until(deadline);
      return {Input::Kind::Timeout};
    }
    if (takeInterrupt()) return {Input::Kind::Key, key::kEsc};
    if (takeResize()) return {Input::Kind::Resize};
    if (const auto k = decoder_.next()) return {Input::Kind::Key, *k};
    const auto now = Clock::now();
    // A sequence still unfinished escDelayMs_ after the last byte is ended by expire (as Esc keys
    // when only Escs were read), and the loop looks again for decoded keys.
    if (decoder_.pending() && now >= lastByte_ + escDelay) {
      decoder_.expire();
      continue;
    }
    if (limited && now >= deadline) return {Input::Kind::Timeout};
    bool until = limited;
    auto end = deadline;
    // While a sequence is pending, the wait stops at its Esc delay even without a limit: with
    // timeout -1 and an Esc read 10 ms ago, it waits at most 30 ms more.
    if (decoder_.pending()) {
      end = until ? std::min(end, lastByte_ + escDelay) : lastByte_ + escDelay;
      until = true;
    }
    fill(until, end);
  }
}

bool KeyReader::fill(bool limited, Clock::time_point deadline) {
  int wait = -1;
  // Rounded up so poll does not wake just short of the deadline and spin; a deadline already past
  // gives 0.
  if (limited)
    wait = static_cast<int>(std::max<long long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
  pollfd fds[2] = {{fd_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = ::poll(fds, count, wait);
  // An interrupted poll just returns to read, which looks at the signal flags again; any other
  // failure asks for the end.
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) requestTermination(0);
    return true;
  }
  if (ready == 0) return false;
  if (count == 2 && fds[1].revents != 0) drainSignalWake();
  if (fds[0].revents & POLLNVAL) {
    requestTermination(0);
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    unsigned char buf[256];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      lastByte_ = Clock::now();
      for (ssize_t i = 0; i < n; ++i) decoder_.feed(buf[i]);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      requestTermination(0);  // the terminal is gone (end of input, hang-up, I/O error)
    }
  }
  return true;
}

}  // namespace mx::platform
