// The lines of the deposit file and the formats of its values: literal lines, coded-value
// lines, amounts, whole numbers, dates and converted texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/money.h"

namespace mx::accountsoutput {

// F_XMLSIM: a literal line `step` lines below the previous one (2 leaves an empty line); the
// first line of the file starts it, with nothing before it.
void F_XMLSIM(std::string& out, std::string_view line, int step = 1);

// "<Clave><Codigo>code</Codigo><Valor>value</Valor></Clave>".
std::string codedLine(std::int64_t code, std::string_view value);

// F_XMLCOD: one coded value on a line of its own; an empty value writes no line.
void F_XMLCOD(std::string& out, std::int64_t code, std::string_view value);

// The code of the previous-year value: the current code followed by 9.
constexpr std::int64_t previousYearCode(std::int64_t code) {
  return code * 10 + 9;
}

// Value formats; each is empty when the value is (zero, blank, no date).
std::string amountValue(platform::Money amount);  // "1234.50", "-7.00"
std::string wholeValue(long number);              // "2019", "1"
std::string dateValue(platform::Date date);       // "dd.mm.yyyy"
std::string textValue(std::string_view text);     // converted, then trimmed on both sides

// A text kept as stored but for "&", "<" and ">", written as XML entities.
std::string entitiesOnly(std::string_view text);

// The text without blanks on either side.
std::string_view trimmed(std::string_view text);
// Positions `from` to `to` (1-based) of a stored line; positions beyond its end read as blanks.
std::string positions(std::string_view line, std::size_t from, std::size_t to);

}  // namespace mx::accountsoutput
