#include "platform/terminal_keys.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/console.h"
#include "platform/cp850.h"

namespace mx::platform {
namespace {
struct FunctionKey {
  int curses;
  int key;
};

// Keypad keys map like their main-block twins (A1 is Home, C3 is PgDn...).
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_ENTER, key::kEnter}, {KEY_BACKSPACE, key::kBackspace},
    {KEY_UP, key::kUp},       {KEY_DOWN, key::kDown},
    {KEY_LEFT, key::kLeft},   {KEY_RIGHT, key::kRight},
    {KEY_PPAGE, key::kPgUp},  {KEY_NPAGE, key::kPgDn},
    {KEY_HOME, key::kHome},   {KEY_END, key::kEnd},
    {KEY_IC, key::kIns},      {KEY_DC, key::kDel},
    {KEY_FIND, key::kHome},   {KEY_SELECT, key::kEnd},
    {KEY_A1, key::kHome},     {KEY_A3, key::kPgUp},
    {KEY_C1, key::kEnd},      {KEY_C3, key::kPgDn},
};
}  // namespace

std::optional<int> decodeTerminalKey(bool functionKey, std::uint32_t code) {
  if (functionKey) {
    for (const FunctionKey& f : kFunctionKeys)
      if (static_cast<std::uint32_t>(f.curses) == code) return f.key;
    return std::nullopt;
  }
  switch (code) {
    case '\r':
    case '\n':
      return key::kEnter;
    case 27:
      return key::kEsc;
    case 8:
    case 127:
      return key::kBackspace;
    case '\t':
      return key::kTab;
    case 3:
      return key::kCtrlC;
    default:
      break;
  }
  if (code < 32 || (code >= 0x80 && code < 0xA0)) return std::nullopt;  // other control codes
  auto byte = unicodeToCp850(static_cast<char32_t>(code));
  if (!byte) return std::nullopt;
  return *byte;
}

}  // namespace mx::platform
