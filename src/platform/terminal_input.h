// The key reader of the terminal: bytes read from the terminal's file descriptor through the
// key decoder, the Esc delay timed here, and the requests to end honoured. It is what the
// terminal console reads keys with; the tests feed it the bytes of real terminals through a
// pipe.
#pragma once

#include <chrono>

#include "platform/terminal_keys.h"

namespace mx::platform {

class KeyReader {
 public:
  // How long the rest of an escape sequence is waited for before a lone Esc counts as the key.
  static constexpr int kEscDelayMs = 40;

  struct Input {
    enum class Kind { Key, Timeout, Resize } kind;
    int key = 0;
  };

  explicit KeyReader(int fd, int escDelayMs = kEscDelayMs) : fd_(fd), escDelayMs_(escDelayMs) {}

  // Waits at most `timeoutMs` (-1: without limit) for a key; a change of the terminal's size
  // is told at once, and so is Ctrl-C received as SIGINT (as the Esc key).
  // When the end is asked for (a signal, or the input ends or fails here) it throws
  // Terminated; while an exception unwinds it waits the time out without reading and gives
  // nothing instead.
  Input read(int timeoutMs);

 private:
  using Clock = std::chrono::steady_clock;
  // Waits for bytes until `deadline` (or without limit), feeds them to the decoder. False when
  // the time ran out.
  bool fill(bool limited, Clock::time_point deadline);

  int fd_;
  int escDelayMs_;
  KeyDecoder decoder_;
  Clock::time_point lastByte_{};
};

}  // namespace mx::platform
