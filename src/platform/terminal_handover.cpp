/*
 * Holds one process-wide hand-over pair; withTerminalHandedOver runs work between its handOver and
 * takeBack, and calls takeBack whether work returns or throws.
 */
#include "platform/terminal_handover.h"

#include <utility>

namespace mx::platform {
namespace {
TerminalHandover& installed() {
  static TerminalHandover handover;
  return handover;
}
}  // namespace

void setTerminalHandover(TerminalHandover handover) {
  installed() = std::move(handover);
}

bool terminalAvailable() {
  return static_cast<bool>(installed().handOver);
}

void withTerminalHandedOver(const std::function<void()>& work) {
  // Copied, so the pair called stays the same even if work installs another.
  const TerminalHandover h = installed();
  if (h.handOver) h.handOver();
  try {
    work();
  } catch (...) {
    if (h.takeBack) h.takeBack();
    throw;
  }
  if (h.takeBack) h.takeBack();
}

}  // namespace mx::platform
