// The console of the tests: the grid is only kept in memory, keys come from a script, and
// waiting for a key when the script is empty throws instead of hanging.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/console.h"

namespace mx::platform {

// Thrown when a routine waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the test script has no more keys") {}
};

class VirtualConsole : public Console {
 public:
  explicit VirtualConsole(bool color = true) : color_(color) {}

  // Keys the "user" types, in order. A key waited for with a time limit while the script is
  // empty does not come (the wait times out); one waited for without limit throws.
  void type(int k) { script_.push_back(k); }
  void type(std::string_view cp850);
  std::size_t keysLeft() const { return script_.size(); }
  // The screen as UTF-8 lines, for test failure messages.
  std::string dump() const;

  bool hasColor() const override { return color_; }

 protected:
  std::optional<int> nextKey(int timeoutMs) override;

 private:
  bool color_;
  std::deque<int> script_;
};

}  // namespace mx::platform
