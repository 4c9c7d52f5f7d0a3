// Turns the bytes a terminal sends into the program's keys: code-page-850 bytes for printable
// keys (typed in UTF-8), key::k... for the others. The escape sequences of the keys the program
// uses are read in every common encoding (xterm, rxvt, the Linux console, screen and tmux,
// PuTTY), with or without modifiers, whatever the terminal description says; a sequence that
// names no such key is dropped whole, never read as Esc followed by its characters.
//
// The decoder is a pure state machine: the caller feeds bytes as they come and calls expire()
// when no byte followed an incomplete sequence within the Esc delay; a lone Esc becomes the Esc
// key only then.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace mx::platform {

class KeyDecoder {
 public:
  void feed(unsigned char byte);
  // The rest of a sequence did not come in time: a lone Esc (or two) is the Esc key, a part
  // of a longer sequence or of a UTF-8 letter is dropped.
  void expire();
  // Bytes are held waiting for the rest of a sequence.
  bool pending() const { return state_ != State::Ground; }
  // The next decoded key, oldest first.
  std::optional<int> next();

 private:
  enum class State { Ground, Esc, EscEsc, Csi, LinuxFunction, Ss3, Utf8 };

  void ground(unsigned char byte);
  void afterEsc(unsigned char byte);
  void inCsi(unsigned char byte);
  void inSs3(unsigned char byte);
  void inUtf8(unsigned char byte);
  void startUtf8(unsigned char lead, bool keep);
  // A sequence broken by a byte that cannot continue it: the sequence is dropped and the byte
  // read afresh.
  void abandon(unsigned char byte);
  void finishCsi(unsigned char final);
  void finishSs3(unsigned char final);
  void codePoint(char32_t code);
  void emit(int key) { keys_.push_back(key); }

  State state_ = State::Ground;
  std::string params_;    // parameter bytes of the sequence being read
  bool odd_ = false;      // the sequence has bytes no key of ours carries
  char32_t utf8_ = 0;     // the letter being read
  int utf8Left_ = 0;      // its continuation bytes still to come
  bool utf8Keep_ = true;  // false: the letter follows an Esc (Alt) and is dropped
  std::deque<int> keys_;
};

}  // namespace mx::platform
