// The free lines of the accounts documents (notes, management report, certificate,
// administrators list), written through the report line writer at the current line.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table.h"
#include "shell/visso.h"

namespace mx::accountsoutput {

// A page starts: on screen its lines go into the report area, rows 3 to 21; a line that
// would go below it first pauses the page (End stops the page) and clears the area.
void startPage();
// Moves `advance` lines down and writes the text at the column (a blank text writes nothing).
void textAt(int advance, int column, std::string text);
// A value on the current line.
void valueAt(int column, const shell::ReportValue& value);
// The next form line, one line down, with an optional value at a column.
void formLine(const shell::ReportValue& value = platform::Money{}, int column = 1,
              std::optional<shell::FormSlice> slice = std::nullopt);
// A value and the column it goes at.
struct Placed {
  int column;
  shell::ReportValue value;
};
// The next form line with values inside it, in column order: in the text file the line is
// written piece by piece around the values, so that no value is written over the text.
void formLineWith(std::initializer_list<Placed> values);
// `count` form lines one under the other.
void formLines(int count);
// Moves the form text on without writing.
void skipFormLines(int count);
// The pause that ends a page: false when the user ends it with End (or ended it before).
bool endOfPage();
// A pause between blocks: false when the user ends the page with End (at it or at a pause
// before); on screen the report area is cleared for the next block.
bool pageBreak();
// Screen: the report area cleared. Printer and file: nothing.
void clearReportArea();
// Where a page starts: one line down on screen, three lines down on the printer and in a file.
void startOfDocument();

// The company record of the declaration in work (EMPRE), read only.
platform::Table& companyRecord();
// The text without its trailing blanks.
std::string trimRight(std::string_view text);
// The characters from..from+length-1 (1-based) of a text line, blanks past its end.
std::string slice(std::string_view line, int from, int length);
// The company's address as the documents show it: municipality, " (", postcode, ") ", street
// type, blank, street name, blank, number.
std::string companyAddress();

}  // namespace mx::accountsoutput
