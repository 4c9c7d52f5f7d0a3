/*
 * Serves keys from a scripted queue as console input and renders the in-memory grid as UTF-8.
 */
#include "platform/virtual_console.h"

#include "platform/cp850.h"

namespace mx::platform {

void VirtualConsole::type(std::string_view cp850) {
  for (char c : cp850) script_.push_back(static_cast<unsigned char>(c));
}

std::string VirtualConsole::dump() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) out += toUtf8(text(r)) + "\n";
  return out;
}

std::optional<int> VirtualConsole::nextKey(int timeoutMs) {
  if (script_.empty()) {
    // A timed wait on an empty script simply times out; a negative limit would wait forever, so it
    // throws instead.
    if (timeoutMs >= 0) return std::nullopt;
    throw ScriptExhausted();
  }
  int k = script_.front();
  script_.pop_front();
  return k;
}

}  // namespace mx::platform
