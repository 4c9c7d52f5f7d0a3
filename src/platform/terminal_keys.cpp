#include "platform/terminal_keys.h"

#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"

namespace mx::platform {
namespace {
constexpr unsigned char kEscByte = 0x1B;
constexpr std::size_t kMaxParams = 32;  // longer parameter strings are no key of ours

// The numbers of a parameter string ("1;5", "27;2;13"); an empty one is 0. Sub-parameters
// after ":" are skipped.
std::vector<int> numbers(const std::string& params) {
  std::vector<int> out(1, 0);
  bool sub = false;
  for (const char c : params) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (!sub && c >= '0' && c <= '9' && out.back() < 100000) {
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

// The keys of "CSI n ~" (and of rxvt's "$", "^" and "@" endings for Shift, Ctrl and both).
std::optional<int> tildeKey(int n) {
  switch (n) {
    case 1:  // vt220, screen, tmux, PuTTY, the Linux console
    case 7:  // rxvt
      return key::kHome;
    case 4:
    case 8:
      return key::kEnd;
    case 2:
      return key::kIns;
    case 3:
      return key::kDel;
    case 5:
      return key::kPgUp;
    case 6:
      return key::kPgDn;
    default:
      return std::nullopt;  // function keys, paste brackets
  }
}

// Cursor keys by their final letter: xterm and most others use capitals, rxvt lower case for
// the shifted (CSI) and control (SS3) variants.
std::optional<int> cursorKey(unsigned char final) {
  switch (final) {
    case 'A':
    case 'a':
      return key::kUp;
    case 'B':
    case 'b':
      return key::kDown;
    case 'C':
    case 'c':
      return key::kRight;
    case 'D':
    case 'd':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    default:
      return std::nullopt;
  }
}

// The numeric keypad in application mode (SS3 p..y and the operators).
std::optional<char32_t> keypadChar(unsigned char final) {
  if (final >= 'p' && final <= 'y') return U'0' + (final - 'p');
  switch (final) {
    case 'M':
      return U'\r';
    case 'I':
      return U'\t';
    case 'k':
      return U'+';
    case 'm':
      return U'-';
    case 'j':
      return U'*';
    case 'o':
      return U'/';
    case 'n':
      return U'.';
    case 'l':
      return U',';
    case 'X':
      return U'=';
    default:
      return std::nullopt;
  }
}

// Whether the xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8) holds Ctrl, Alt
// or Meta: such a letter is a command, not typing.
bool commandModifier(int modifier) {
  return modifier > 1 && ((modifier - 1) & ~1) != 0;
}
}  // namespace

void KeyDecoder::feed(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      return ground(byte);
    case State::Esc:
    case State::EscEsc:
      return afterEsc(byte);
    case State::Csi:
      return inCsi(byte);
    case State::LinuxFunction:
      // "ESC [ [ A".."ESC [ [ E": the function keys of the Linux console.
      state_ = State::Ground;
      if (byte < 0x40 || byte > 0x7E) abandon(byte);
      return;
    case State::Ss3:
      return inSs3(byte);
    case State::Utf8:
      return inUtf8(byte);
  }
}

void KeyDecoder::expire() {
  if (state_ == State::Esc) emit(key::kEsc);
  if (state_ == State::EscEsc) {
    emit(key::kEsc);
    emit(key::kEsc);
  }
  state_ = State::Ground;
}

std::optional<int> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const int k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::ground(unsigned char byte) {
  if (byte == kEscByte) {
    state_ = State::Esc;
  } else if (byte < 0x80) {
    codePoint(byte);
  } else {
    startUtf8(byte, true);
  }
}

void KeyDecoder::startUtf8(unsigned char lead, bool keep) {
  utf8Keep_ = keep;
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8_ = lead & 0x1F;
    utf8Left_ = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8_ = lead & 0x0F;
    utf8Left_ = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8_ = lead & 0x07;
    utf8Left_ = 3;
  } else {
    state_ = State::Ground;  // a stray continuation byte or an invalid lead: dropped
    return;
  }
  state_ = State::Utf8;
}

void KeyDecoder::inUtf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) return abandon(byte);
  utf8_ = (utf8_ << 6) | (byte & 0x3F);
  if (--utf8Left_ > 0) return;
  state_ = State::Ground;
  if (utf8Keep_) codePoint(utf8_);
}

void KeyDecoder::afterEsc(unsigned char byte) {
  const bool second = state_ == State::EscEsc;
  params_.clear();
  odd_ = false;
  if (byte == '[') {
    state_ = State::Csi;  // after two Escs: the Alt (Meta) variant of the key, read as the key
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == kEscByte) {
    if (second) emit(key::kEsc);  // three in a row: the first is a key of its own
    state_ = State::EscEsc;
  } else {
    // Esc and a character: Alt with that character, no key of ours. Dropped whole, including
    // the rest of a UTF-8 letter; the first of two Escs was a key of its own.
    if (second) emit(key::kEsc);
    state_ = State::Ground;
    if (byte >= 0x80) startUtf8(byte, false);
  }
}

void KeyDecoder::inCsi(unsigned char byte) {
  if (byte == '[' && params_.empty() && !odd_) {
    state_ = State::LinuxFunction;
  } else if (byte >= 0x30 && byte <= 0x3F) {  // parameters, and the private markers < = > ?
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(byte));
    else
      odd_ = true;
  } else if (byte == '$') {  // rxvt: Shift with Home, End, Ins, Del, PgUp, PgDn
    finishCsi(byte);
  } else if (byte >= 0x20 && byte <= 0x2F) {  // intermediate bytes: no key of ours
    odd_ = true;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    finishCsi(byte);
  } else {
    abandon(byte);
  }
}

void KeyDecoder::inSs3(unsigned char byte) {
  if (byte >= 0x30 && byte <= 0x3F) {  // modifiers of old xterms: ESC O 5 A, ESC O 1;5 H
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(byte));
    else
      odd_ = true;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    finishSs3(byte);
  } else {
    abandon(byte);
  }
}

void KeyDecoder::abandon(unsigned char byte) {
  state_ = State::Ground;
  feed(byte);
}

void KeyDecoder::finishCsi(unsigned char final) {
  state_ = State::Ground;
  if (odd_ || (!params_.empty() && params_.front() >= '<')) return;  // private: mouse, replies
  const std::vector<int> n = numbers(params_);
  const int modifier = n.size() > 1 ? n[1] : 1;
  std::optional<int> k;
  switch (final) {
    case '~':
    case '$':
    case '^':
    case '@':
      if (n[0] == 27 && n.size() == 3 && final == '~') {
        // xterm's modifyOtherKeys: CSI 27 ; modifier ; character ~
        if (!commandModifier(n[1]))
          codePoint(static_cast<char32_t>(n[2]));
        else if (n[2] == 'c' || n[2] == 'C')
          emit(key::kEsc);  // Ctrl-C
        return;
      }
      k = tildeKey(n[0]);
      break;
    case 'u':
      // The "CSI character ; modifier u" form of terminals with extended key reporting.
      if (!commandModifier(modifier))
        codePoint(static_cast<char32_t>(n[0]));
      else if (n[0] == 'c' || n[0] == 'C')
        emit(key::kEsc);
      return;
    default:
      k = cursorKey(final);
      break;
  }
  if (k) emit(*k);
}

void KeyDecoder::finishSs3(unsigned char final) {
  state_ = State::Ground;
  if (odd_) return;
  if (const auto k = cursorKey(final)) return emit(*k);
  if (!params_.empty()) return;  // a modified keypad key or a function key
  if (const auto c = keypadChar(final)) codePoint(*c);
}

void KeyDecoder::codePoint(char32_t code) {
  switch (code) {
    case U'\r':
    case U'\n':
      return emit(key::kEnter);
    case 27:
    case 3:  // Ctrl-C acts as Esc wherever the user is
      return emit(key::kEsc);
    case 8:
    case 127:
      return emit(key::kBackspace);
    case U'\t':
      return emit(key::kTab);
    default:
      break;
  }
  if (code < 32 || (code >= 0x80 && code < 0xA0)) return;  // other control codes
  if (const auto byte = unicodeToCp850(code)) emit(*byte);
}

}  // namespace mx::platform
