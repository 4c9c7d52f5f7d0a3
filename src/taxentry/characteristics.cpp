/*
 * Converts Characteristics to and from the fixed-position text of the "I3" records. The writers
 * join the fields at fixed widths and pad the result to store::kTextWidth. The readers take the
 * same positions back with 1-based slices, so the offsets in readFirstRecord must move together
 * with the widths used in firstRecord.
 */
#include "taxentry/characteristics.h"

#include "platform/dbf_field.h"
#include "platform/decimal.h"
#include "shell/picture.h"
#include "store/tables.h"

namespace mx::taxentry {

namespace {

// One character of a text (1-based); a blank beyond its end.
std::string charAt(std::string_view text, std::size_t position) {
  // A position past the end gives a blank, so a short or empty record reads as blanks.
  return std::string(1, position <= text.size() ? text[position - 1] : ' ');
}

// Positions `from` to `to` (1-based), blank-padded when the text is shorter.
std::string slice(std::string_view text, std::size_t from, std::size_t to) {
  // The result is always to - from + 1 characters, which needs from <= to.
  std::string out(to - from + 1, ' ');
  for (std::size_t p = from; p <= to && p <= text.size(); ++p) out[p - from] = text[p - 1];
  return out;
}

// A number right-aligned in `width` positions with `decimals` decimals; "*" when it does not fit.
std::string fixed(platform::Decimal value, int width, int decimals) {
  // When the number does not fit, the asterisks keep the field's width so the later positions do
  // not shift.
  return platform::encodeNumber(value, width, decimals).value_or(std::string(width, '*'));
}

std::string padded(std::string text) {
  // resize also cuts text longer than the record width.
  text.resize(store::kTextWidth, ' ');
  return text;
}

std::string fit(const std::string& text, std::size_t width) {
  std::string out = text;
  // Also cuts longer text, so each field takes exactly its width.
  out.resize(width, ' ');
  return out;
}

}  // namespace

platform::Date defaultSigningDate() {
  return platform::Date::fromYmd(2020, 3, 30);
}

std::string firstRecord(const Characteristics& c) {
  std::string t;
  // The positions this builds are: regime 1 to 14 at 1–14, four staff figures of 6 at 15–38,
  // M_HOJASREG at 39–42, the rate at 43–44 and the kind at 45. Then come regime 15 to 23 at 46–54,
  // blanks at 55–57, the percentages at 58–63 and 64–69, and the date at 70–77.
  for (int k = 1; k <= 14; ++k) t += fit(c.AREGIM[k - 1], 1);
  for (int k = 1; k <= 4; ++k) t += fit(c.APERSO[k - 1], kStaffWidth);
  t += fit(c.M_HOJASREG, 4);
  t += fixed(c.M_TIPOCOOP, 2, 0);
  t += fit(c.M_TIPOTRAN, 1);
  for (int k = 15; k <= kRegimeElements; ++k) t += fit(c.AREGIM[k - 1], 1);
  t += "   ";
  // Six positions with two decimals. readFirstRecord reads them back with Decimal::leading.
  t += fixed(c.M_PARTNOAF, 6, 2);
  t += fixed(c.M_PARTPROF, 6, 2);
  t += shell::formatDate(c.M_FECHAFIR);
  return padded(t);
}

std::string staffRecord(const Characteristics& c) {
  std::string t;
  for (int k = 5; k <= kStaffElements; ++k) t += fit(c.APERSO[k - 1], kStaffWidth);
  return padded(t);
}

std::string textRecord(const std::string& line) {
  return padded(fit(line, kTextLineWidth));
}

void readFirstRecord(std::string_view text, Characteristics& c) {
  for (int k = 1; k <= 14; ++k) c.AREGIM[k - 1] = charAt(text, k);
  for (int k = 1; k <= 4; ++k) {
    const std::size_t from = 15 + (k - 1) * kStaffWidth;
    c.APERSO[k - 1] = slice(text, from, from + kStaffWidth - 1);
  }
  c.M_HOJASREG = slice(text, 39, 42);
  c.M_TIPOCOOP = platform::Decimal::leading(slice(text, 43, 44));
  c.M_TIPOTRAN = charAt(text, 45);
  for (int k = 15; k <= kRegimeElements; ++k) c.AREGIM[k - 1] = charAt(text, 46 + (k - 15));
  c.M_PARTNOAF = platform::Decimal::leading(slice(text, 58, 63));
  c.M_PARTPROF = platform::Decimal::leading(slice(text, 64, 69));
  // A date that does not parse reads as an empty Date.
  c.M_FECHAFIR = shell::parseDate(slice(text, 70, 77)).value_or(platform::Date());
  // charAt always yields one character, so index 0 exists.
  const char code = c.AREGIM[0][0];
  // This keeps code - '0' within 0 to 9 where showRegime uses it to index A_REGIM.
  if (code < '0' || code > '9') c.AREGIM[0] = "0";
}

void readStaffRecord(std::string_view text, Characteristics& c) {
  for (int k = 5; k <= kStaffElements; ++k) {
    // Record 2 starts at position 1: staff figure 5 at 1–6 and figure 14 at 55–60.
    const std::size_t from = 1 + (k - 5) * kStaffWidth;
    c.APERSO[k - 1] = slice(text, from, from + kStaffWidth - 1);
  }
}

}  // namespace mx::taxentry
