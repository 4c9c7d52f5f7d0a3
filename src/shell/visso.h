// The report line writer and its two helpers: F_VISSO writes a form line and a value at the
// current line of the screen, the printer or the text file; F_ALFAMIN turns a text into the
// text file's characters; F_CORTAR pauses a screen page between two blocks of lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/money.h"

namespace mx::shell {

// An amount (0 writes nothing) or a text, a date already as text included (blank writes
// nothing).
using ReportValue = std::variant<platform::Money, std::string>;

// The part of the form line written before a value in the text file: `from` is its first
// character (1-based, also the column it is written at), `length` its length.
struct FormSlice {
  int from = 1;
  int length = 0;
};

// Adds `advance` to the current line; with `skip` > 0 moves the form text on by `skip` lines
// and writes the line (the whole line on screen, without trailing blanks on the printer; in
// the text file the slice when given, otherwise the trimmed line); then writes the value at
// the column. A text file lowers amount columns above 66 to 66. Always true.
bool F_VISSO(int skip, int advance, int column, const ReportValue& value,
             std::optional<FormSlice> slice = std::nullopt);
// Text for the text file: trailing blanks removed, then converted to Windows-1252.
std::string F_ALFAMIN(std::string_view text);
// Screen: blanks the rest of the report area, waits for a key; "SI" when it is End (the page
// stops), otherwise the next block starts at the top ("NO"). Printer or text file: "NO".
std::string F_CORTAR();

}  // namespace mx::shell
