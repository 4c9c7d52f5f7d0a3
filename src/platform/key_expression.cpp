/*
 * Parses an index key expression into byte slices of a stored record and builds a record's key
 * from those slices. parse compacts the text first, then resolves either one field name or the
 * str(number[,width])+text form, taking each part's offset and length from the given offsets.
 * evaluate joins the slices in order, or turns the stored number into the 8-byte numeric key. A
 * str() part copies its stored bytes when they already read as str() would print them, and
 * otherwise encodes the number again.
 */
#include "platform/key_expression.h"

#include <algorithm>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/dbf_field.h"

namespace mx::platform {
namespace {
// Drops spaces and tabs and uppercases the rest, so " str( Empresa ,3)+ apartado" becomes
// "STR(EMPRESA,3)+APARTADO"; field names are then matched exactly against this uppercase form.
std::string compact(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += asciiUpper(c);
  return out;
}

// Only one or two digits pass: "3" gives 3 and "19" gives 19, while "", "123" and "3a" give
// nothing.
std::optional<int> smallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// True when str() of the stored integer, at the field's own width, gives back the stored text:
// right-aligned, an optional minus, no leading zeros ("  0" but not " -0" or "007").
bool strKeepsInteger(std::string_view stored) {
  // An all-blank field is no integer; "  -5" passes, while " -0" and "007" fail at their first
  // zero.
  std::size_t i = stored.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  const bool negative = stored[i] == '-';
  if (negative) ++i;
  if (i == stored.size()) return false;
  if (stored[i] == '0') return !negative && i + 1 == stored.size();
  for (; i < stored.size(); ++i)
    if (stored[i] < '0' || stored[i] > '9') return false;
  return true;
}
}  // namespace

KeyExpression KeyExpression::parse(std::string_view text, const std::vector<FieldDef>& fields,
                                   const std::vector<int>& offsets,
                                   const std::filesystem::path& file) {
  // Every failure carries the expression's text as written, not its compacted form.
  auto bad = [&](const std::string& why) {
    return TableError(TableError::Kind::BadArgument, file,
                      "key expression '" + std::string(text) + "': " + why);
  };
  // Linear search by exact name; a missing field throws at once.
  auto field = [&](std::string_view name) -> std::size_t {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return i;
    throw bad("no field " + std::string(name));
  };

  KeyExpression e;
  e.text_ = std::string(text);
  const std::string s = compact(text);
  // Any text not starting with STR( must be a single field name, so "A+B" fails as a missing
  // field.
  if (s.rfind("STR(", 0) != 0) {
    const std::size_t i = field(s);
    const FieldDef& f = fields[i];
    // A numeric key is 8 bytes whatever the field's width; a character key is as wide as its
    // field.
    if (f.type == FieldType::Numeric) {
      e.type_ = KeyType::Numeric;
      e.length_ = 8;
    } else if (f.type == FieldType::Character) {
      e.length_ = f.length;
    } else {
      throw bad("only text and numeric fields can be keys");
    }
    e.parts_.push_back({offsets[i], f.length, false, 0, 0});
    return e;
  }

  const std::size_t close = s.find(')');
  // The first ')' must be followed by '+' and at least one more character.
  if (close == std::string::npos || close + 1 >= s.size() || s[close + 1] != '+')
    throw bad("expected str(number)+text");
  std::string_view args = std::string_view(s).substr(4, close - 4);
  // Without a comma, find gives npos and the name is all of args.
  std::string_view numberName = args.substr(0, args.find(','));
  const std::size_t n = field(numberName);
  if (fields[n].type != FieldType::Numeric) throw bad("str() needs a numeric field");
  // With no width given, str() uses the field's own width and decimals.
  Part number{offsets[n], fields[n].length, true, fields[n].length, fields[n].decimals};
  // For "STR(EMPRESA,3)+APARTADO", args is "EMPRESA,3", so the width is 3 with no decimals.
  if (numberName.size() < args.size()) {
    const auto width = smallNumber(args.substr(numberName.size() + 1));
    if (!width || *width < 1 || *width > 19) throw bad("bad str() width");
    number.strWidth = *width;
    number.strDecimals = 0;
  }
  const std::size_t t = field(std::string_view(s).substr(close + 2));
  if (fields[t].type != FieldType::Character) throw bad("str()+ needs a text field");
  e.parts_.push_back(number);
  e.parts_.push_back({offsets[t], fields[t].length, false, 0, 0});
  // For example a width of 3 and a text field of 20 give a key of 23 bytes.
  e.length_ = number.strWidth + fields[t].length;
  return e;
}

std::string KeyExpression::evaluate(std::string_view record) const {
  if (type_ == KeyType::Numeric)
    return numericKey(decodeNumber(record.substr(parts_[0].offset, parts_[0].length)));
  std::string key;
  key.reserve(static_cast<std::size_t>(length_));
  for (const Part& p : parts_) {
    std::string_view stored = record.substr(p.offset, p.length);
    // The stored bytes already equal str()'s output only at the field's own width, with no
    // decimals, for an integer without leading zeros.
    if (!p.numberAsText ||
        (p.strDecimals == 0 && p.strWidth == p.length && strKeepsInteger(stored))) {
      key += stored;
      continue;
    }
    // A number too wide for its text form shows as asterisks, as str() does.
    key += encodeNumber(decodeDecimal(stored), p.strWidth, p.strDecimals)
               .value_or(std::string(p.strWidth, '*'));
  }
  return key;
}

}  // namespace mx::platform
