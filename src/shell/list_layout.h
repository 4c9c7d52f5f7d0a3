// Table-driven layouts of record texts: where each sub-field lies in the 78-character text of
// a record, where it is shown on a screen row, how it is entered and checked, and the
// conversion between a record's text and an entry. The lists of the list editor (I2, I4, P1,
// P2, T1, VI) are the layouts held here; view pages and file pages can describe theirs so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"

namespace mx::shell {

enum class SubKind {
  Text,
  Amount,   // 2 decimals, calculator and euro converter
  Percent,  // calculator
};

// The check a sub-field runs when it is left, beyond its allowed values.
enum class SubCheck {
  None,
  Nif,           // the NIF letter is completed and verified
  Position,      // I4 position code: the table of positions and the position window
  Operation,     // VI operation type: one of "1 ".."9 ", "10".."13"
  PartnerShare,  // T1 percentage: within 0..100, the list's total too; amounts and totals
};

struct SubField {
  int from = 0;   // first position in the record's text, 1-based
  int width = 0;  // characters in the record
  SubKind kind = SubKind::Text;
  int decimals = 0;
  int column = 0;            // column on the list row; 0 when not shown there
  std::string_view picture;  // entry and display picture; "" for "@!" over the width
  std::string_view prompt;   // help text on the message line while it is edited
  std::string_view allowed;  // the one-character values it takes; "" for any
  SubCheck check = SubCheck::None;
  bool listWide = false;  // P2: a value of the whole list, kept in the first entry
};

struct ListLayout {
  std::string_view code;
  std::vector<SubField> fields;  // in the order of the record's text
  std::vector<int> order;        // indices into fields, in the order they are entered
  bool detailLine = false;       // I4: every entry has a second record, the detail line
  bool resetsAccounts = false;   // saving it also reopens the accounts figures and notes
};

// The layout of a list code; nullptr when the code is no list of the editor.
const ListLayout* listLayout(std::string_view code);
// The indices of the list-wide sub-fields (P2's two percentages), in layout order.
std::vector<std::size_t> listWideFields(const ListLayout& layout);

// One entry of a list: each sub-field as text (text fields) or an exact number (amounts with
// 2 decimals, percentages with theirs), and the I4 detail line. Entries are written back in order
// over the list's records, so an entry needs no record number of its own.
struct ListEntry {
  std::vector<std::string> text;
  std::vector<platform::Decimal> number;
  std::string detail;
};

ListEntry emptyEntry(const ListLayout& layout);
// The entry a record's text holds: texts cut to their widths, numbers read back (blanks, or
// anything that is not a number, read as 0).
ListEntry decodeEntry(const ListLayout& layout, std::string_view line);
// The record's text of an entry, 78 characters: sub-fields at their positions, numbers
// right-aligned with their decimals and blank when 0.
std::string encodeEntry(const ListLayout& layout, const ListEntry& entry);
// Whether the first field entered is blank: such an entry is no part of the list.
bool blankEntry(const ListLayout& layout, const ListEntry& entry);
// Whether a number can be written in the sub-field's width with its decimals.
bool fitsStored(const SubField& field, platform::Decimal value);
// The sub-field as the list row shows it.
std::string displayed(const SubField& field, const ListEntry& entry, std::size_t index);

// The I4 position codes, in the order of their names in A_CARGO.
inline constexpr std::string_view kPositionCodes = "1234567890 R";
// The name of a position code (with its trailing blanks); nothing for a code outside the table.
std::string_view positionName(char code);

// The parts of an I4 detail line the position window edits.
struct PositionDetail {
  std::string date;      // "dd-mm-yy" or blanks, positions 1-8
  std::string duration;  // 9-10
  std::string notary;    // 11-25
  std::string province;  // 37-38
  std::string domicile;  // 39-53
};
PositionDetail readDetail(std::string_view detail);
// The detail line rebuilt from the window's values, positions 26-36 and 54-78 carried over
// from the old line.
std::string writeDetail(const PositionDetail& values, std::string_view old);

}  // namespace mx::shell
