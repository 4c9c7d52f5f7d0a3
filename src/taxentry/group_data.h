// The group data (section "GR") and the merger, split or exchange of securities (section
// "FU") of the company in work: two text records each, amounts written right-aligned with
// two decimals inside the 78-character text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/money.h"

namespace mx::taxentry {

// "GR": fourteen codes of nine characters, a number of up to three digits and two amounts.
struct GroupData {
  std::array<std::string, 14> codes;  // each nine characters
  platform::Money first, second;
  int number = 0;

  GroupData();
  // From the two records (a missing one reads as blanks and zeros).
  static GroupData fromLines(const std::vector<std::string>& lines);
  std::vector<std::string> toLines() const;
};

// "FU": the kind ("A" merger, "B" split, "C" exchange of securities), two entities, the
// date and three amounts. The third amount ends the second record at position 78: eleven
// characters, so it is entered with one integer digit less than the others.
struct MergerData {
  std::string kind = " ";
  std::string code1, name1, code2, name2;  // nine and 45 characters
  platform::Date date;
  platform::Money first, second, third;

  MergerData();
  static MergerData fromLines(const std::vector<std::string>& lines);
  std::vector<std::string> toLines() const;
};

// The name of a kind of operation ("Fusión"...; blank for any other letter), code page 850.
std::string_view mergerKindName(char kind);

// The "GR" screen: shows the stored data, lets the user revise them and writes both records
// when they were revised. False when abandoned.
bool F_SOCGRUPO();
// The "FU" screen; the kind must be "A", "B" or "C". False when abandoned.
bool F_SOCFUSIO();

}  // namespace mx::taxentry
