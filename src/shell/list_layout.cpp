/*
 * Builds the fixed table of list layouts from small sub-field helpers and converts between an
 * entry and the text of a record. decodeEntry starts from emptyEntry and reads each sub-field at
 * its 1-based position. encodeEntry starts from a blank line of store::kTextWidth and places each
 * sub-field back at its position. Numbers are stored by encodeNumber and read back by
 * Decimal::parse, with 0 stored as blanks. The I4 detail line is a second text handled by
 * readDetail and writeDetail, which carry over the parts of the old line the window does not edit.
 */
#include "shell/list_layout.h"

#include <map>

#include "platform/cp850.h"
#include "platform/dbf_field.h"
#include "shell/picture.h"
#include "store/tables.h"
#include "store/working_set.h"

namespace mx::shell {
using namespace platform::literals;

namespace {

// Entry and display pictures shared by every amount and percentage sub-field; the record widths
// are set separately in amount and percent.
constexpr std::string_view kAmount = "99999,999.99";
constexpr std::string_view kPercent = "999.99";
// Help prompts used by more than one layout.
constexpr std::string_view kProvince = "Código Provincia/País"_cp;
constexpr std::string_view kPerson = "Persona : [F]ísica / [J]urídica"_cp;
constexpr std::string_view kRepresentative = "Representante : [X] Si";

// Every sub-field is built from here: text kind, no decimals and not list-wide, unless the caller
// changes them afterwards.
SubField text(int from, int width, int column, std::string_view picture = {},
              std::string_view prompt = {}, std::string_view allowed = {},
              SubCheck check = SubCheck::None) {
  SubField f;
  f.from = from;
  f.width = width;
  f.column = column;
  f.picture = picture;
  f.prompt = prompt;
  f.allowed = allowed;
  f.check = check;
  return f;
}
// An identity code shown at column 2 of the row, checked as a NIF unless another check is passed;
// VI passes None.
SubField code(int from, int width, SubCheck check = SubCheck::Nif) {
  return text(from, width, 2, {}, {}, {}, check);
}
SubField number(int from, int width, SubKind kind, int decimals, int column,
                std::string_view picture) {
  SubField f = text(from, width, column, picture);
  f.kind = kind;
  f.decimals = decimals;
  return f;
}
// Amounts take 10 characters in the record and percentages 6, both with 2 decimals.
SubField amount(int from, int column) {
  return number(from, 10, SubKind::Amount, 2, column, kAmount);
}
SubField percent(int from, int column) {
  return number(from, 6, SubKind::Percent, 2, column, kPercent);
}
// T1's partner share: 8 characters from position 52 with 4 decimals, shown at column 70 and
// checked against 0..100 and the list's total.
SubField partnerShare() {
  SubField f = number(52, 8, SubKind::Percent, 4, 70, "999.9999");
  f.check = SubCheck::PartnerShare;
  return f;
}
// P2's two list-wide percentages both use column 72; the flag makes them values of the whole list.
SubField listWide(int from) {
  SubField f = percent(from, 72);
  f.listWide = true;
  return f;
}

// Built once on first use. Every order starts with index 0, so blankEntry tests the first
// sub-field of the text. P2, for example, enters its code, then the representative mark (6) and
// the person (5), then name, province, amount and percentage; its two list-wide fields are in no
// order. I2, I4 and P1 reopen the accounts on saving, and only I4 has a detail line.
const std::map<std::string_view, ListLayout>& layouts() {
  static const std::map<std::string_view, ListLayout> table = {
      {"I2", {"I2", {text(1, 50, 2), text(51, 6, 68, "!!!!!!")}, {0, 1}, false, true}},
      {"I4",
       {"I4",
        {code(1, 10), text(11, 35, 13), text(46, 1, 56, "!", kPerson, "FJ"),
         text(47, 1, 60, "!", {}, {}, SubCheck::Position),
         text(48, 1, 64, "!", "Firma I.Sociedades : [+] Sí"_cp, "+ "),
         text(49, 1, 68, "!", "Firma Certificado : [+] Sí"_cp, "+ "),
         text(50, 1, 72, "!", "En Junta : [P]residente / [S]ecretario", "PS "),
         text(51, 1, 76, "!", "Firma Cuentas Anuales : [+] Sí"_cp, "+ ")},
        {0, 1, 2, 3, 4, 5, 6, 7},
        true,
        true}},
      {"P1",
       {"P1",
        {code(1, 10), text(11, 35, 13), text(46, 2, 53, "!!", kProvince), amount(48, 59),
         percent(58, 72)},
        {0, 1, 2, 3, 4},
        false,
        true}},
      {"P2",
       {"P2",
        {code(1, 10), text(11, 29, 21), text(40, 2, 55, "!!", kProvince), amount(42, 59),
         percent(52, 72), text(58, 1, 18, "!", kPerson, "FJ"),
         text(59, 1, 14, "!", kRepresentative, "X "), listWide(60), listWide(66)},
        {0, 6, 5, 1, 2, 3, 4}}},
      {"T1",
       {"T1",
        {code(1, 10), text(11, 29, 24), text(40, 2, 54, "!!", kProvince), amount(42, 57),
         partnerShare(),
         text(60, 1, 17, "!", "Persona : [F]ísica / [J]urídica / [N]o Identificados"_cp, "FJ"),
         text(61, 1, 21, "!",
              "Residente : [R] Sí / [X] No. En impresión sólo si Agrupac.Eur.Int.Eco."_cp, "RX"),
         text(62, 1, 13, "!", kRepresentative, "X ")},
        {0, 7, 5, 6, 1, 2, 4}}},
      {"VI",
       {"VI",
        {code(1, 15, SubCheck::None), text(16, 26, 22),
         text(42, 2, 53, "!!", "Código Provincial/País"_cp), amount(44, 66),
         text(54, 1, 19, "!", kPerson, "FJ"),
         text(55, 1, 50, "!", "Tipo Vinculación : letras A-L art. 16.3 LIS"_cp, "ABCDEFGHIJKL"),
         text(56, 2, 56, "!!", "Tipo Operación : s/Manual IS de 1 a 13"_cp, {},
              SubCheck::Operation),
         text(58, 1, 60, "!", "[I] Ingreso /[P] Pago", "IP"),
         text(59, 2, 63, "!!", "Método Valor : Número y letra art. 16.4 LIS"_cp)},
        {0, 4, 1, 5, 2, 6, 7, 8, 3}}},
  };
  return table;
}

// A number in its sub-field: blank when it rounds to 0. Refused at entry; a value that still
// does not fit is marked, never cut to another number.
std::string storedNumber(const SubField& field, platform::Decimal value) {
  // The rounding uses the sub-field's decimals, so an amount of 0.004 is stored as ten blanks
  // rather than as 0.00.
  if (value.rounded(field.decimals).isZero()) return std::string(field.width, ' ');
  // When encodeNumber gives no value, the field is filled with '*', which is what fitsStored looks
  // for.
  return platform::encodeNumber(value, field.width, field.decimals)
      .value_or(std::string(field.width, '*'));
}

// Blanks, or anything that is not a number, read as 0.
platform::Decimal readNumber(std::string_view text) {
  return platform::Decimal::parse(text).value_or(platform::Decimal());
}

// A 1-based slice that is shorter or empty when the line ends first; from 51 with width 6 on a
// 53-character line gives 3 characters.
std::string_view part(std::string_view line, int from, int width) {
  const std::size_t start = static_cast<std::size_t>(from - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(width));
}

// Cuts or pads with blanks to exactly the width.
std::string padded(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Overwrites in place; callers pass text already sized to the sub-field, so the line keeps its
// length.
void place(std::string& line, int from, std::string_view text) {
  line.replace(static_cast<std::size_t>(from - 1), text.size(), text);
}

}  // namespace

// Looks up the exact code; the pointer returned refers into the function-local static table.
const ListLayout* listLayout(std::string_view code) {
  const auto it = layouts().find(code);
  return it == layouts().end() ? nullptr : &it->second;
}

std::vector<std::size_t> listWideFields(const ListLayout& layout) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < layout.fields.size(); ++i)
    if (layout.fields[i].listWide) out.push_back(i);
  return out;
}

// Text fields start as blanks of their width and number fields as an empty string. Every field
// also gets a zero number, so both vectors hold one slot per field and share its index.
ListEntry emptyEntry(const ListLayout& layout) {
  ListEntry e;
  for (const auto& f : layout.fields) {
    e.text.push_back(f.kind == SubKind::Text ? std::string(f.width, ' ') : std::string());
    e.number.push_back(platform::Decimal());
  }
  // Only layouts with a detail line get a blank detail of full text width.
  if (layout.detailLine) e.detail = std::string(store::kTextWidth, ' ');
  return e;
}

// Positions past the end of a short line read as blanks or as zero.
ListEntry decodeEntry(const ListLayout& layout, std::string_view line) {
  ListEntry e = emptyEntry(layout);
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const SubField& f = layout.fields[i];
    const std::string_view raw = part(line, f.from, f.width);
    if (f.kind == SubKind::Text)
      e.text[i] = padded(raw, f.width);
    else
      e.number[i] = readNumber(raw);
  }
  return e;
}

// Fields are written in layout order onto a blank line, so positions that no field covers stay
// blank.
std::string encodeEntry(const ListLayout& layout, const ListEntry& entry) {
  std::string line(store::kTextWidth, ' ');
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const SubField& f = layout.fields[i];
    place(line, f.from,
          f.kind == SubKind::Text ? padded(entry.text[i], f.width)
                                  : storedNumber(f, entry.number[i]));
  }
  return line;
}

// Reads the text slot of the first field in the entry order; in every layout above this is a text
// field.
bool blankEntry(const ListLayout& layout, const ListEntry& entry) {
  return entry.text[static_cast<std::size_t>(layout.order.front())].find_first_not_of(' ') ==
         std::string::npos;
}

// Uses the same encoding as the record, so a value passes exactly when encodeEntry would write it
// without stars; zero always passes, being stored as blanks.
bool fitsStored(const SubField& field, platform::Decimal value) {
  return storedNumber(field, value).front() != '*';
}

// Numbers are shown through the sub-field's picture rather than as stored; texts are padded as in
// the record.
std::string displayed(const SubField& field, const ListEntry& entry, std::size_t index) {
  if (field.kind == SubKind::Text) return padded(entry.text[index], field.width);
  return formatNumber(entry.number[index], field.picture);
}

// The code's index in kPositionCodes picks the name in A_CARGO: '1' picks the first and 'R' the
// twelfth.
std::string_view positionName(char code) {
  const auto at = kPositionCodes.find(code);
  return at == std::string_view::npos ? std::string_view() : store::A_CARGO[at];
}

// Positions 26-36 and 54 onward are not read; each part is padded to its width even when the
// detail line is short.
PositionDetail readDetail(std::string_view detail) {
  return {padded(part(detail, 1, 8), 8), padded(part(detail, 9, 2), 2),
          padded(part(detail, 11, 15), 15), padded(part(detail, 37, 2), 2),
          padded(part(detail, 39, 15), 15)};
}

// The old line is padded to full width first, so unedited positions survive and a short old line
// still yields a full one.
std::string writeDetail(const PositionDetail& values, std::string_view old) {
  std::string line = padded(old, store::kTextWidth);
  place(line, 1, padded(values.date, 8));
  place(line, 9, padded(values.duration, 2));
  place(line, 11, padded(values.notary, 15));
  place(line, 37, padded(values.province, 2));
  place(line, 39, padded(values.domicile, 15));
  return line;
}

}  // namespace mx::shell
