/*
 * Converts the first CJ record between its fixed 77-character text and CertificateHead, puts the
 * meeting date into a CE record, and builds the proposed result lines. encodeHead and decodeHead
 * share the positions: model 1, place 2-16, signed date 17-24, audit pages 25-30, newspaper 31-45,
 * notice and gazette dates 46-61, call 62, and five 3-digit counts 63-77. Reading is lenient:
 * short records read as blanks, bad numbers as 0 and bad dates as the empty date.
 */
#include "accountsentry/certificate_record.h"

#include <cstdlib>
#include <string>

#include "shell/picture.h"

namespace mx::accountsentry {

namespace {
using platform::Date;

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A number too long keeps its last digits: 1234 in 3 gives "234", and 7 gives "  7".
std::string rightAligned(int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return digits.size() >= width ? digits.substr(digits.size() - width)
                                : std::string(width - digits.size(), ' ') + digits;
}

// Positions `first`..`first + width - 1` (1-based) of a record, blanks beyond its end.
std::string field(std::string_view text, std::size_t first, std::size_t width) {
  std::string out;
  // A field starting past the record's end comes out all blanks; a partial one is filled by
  // padded.
  if (first - 1 < text.size()) out = std::string(text.substr(first - 1, width));
  return padded(out, width);
}

int numberAt(std::string_view text, std::size_t first, std::size_t width) {
  const std::string f = field(text, first, width);
  const std::size_t start = f.find_first_not_of(' ');
  // Blank reads as 0, and so does any non-digit after the first non-blank, a sign or an inner
  // blank included: " 1 2" gives 0.
  if (start == std::string::npos) return 0;
  for (std::size_t i = start; i < f.size(); ++i)
    if (f[i] < '0' || f[i] > '9') return 0;
  return std::atoi(f.c_str() + start);
}

Date dateAt(std::string_view text, std::size_t first) {
  return shell::parseDate(field(text, first, 8)).value_or(Date());
}

// The amount as a positive number with a point and two decimals, right-aligned in 11.
std::string amountText(platform::Money amount) {
  // The sign is dropped, since the loss text states it. 12345 cents gives "     123.45", and 105
  // cents gives "1.05" padded to 11.
  const std::int64_t cents = amount.negative() ? -amount.cents() : amount.cents();
  const std::int64_t fraction = cents % 100;
  std::string text =
      std::to_string(cents / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
  if (text.size() < 11) text.insert(0, 11 - text.size(), ' ');
  return text;
}

// The profit text is two characters longer than the line: the amount gives up leading blanks
// so that " EUROS," is kept whole whenever the figure leaves room for it.
std::string fitted(std::string_view head, std::string amount, std::string_view tail) {
  // The loss text is 42 + 11 + 7 = 60, with no excess. The profit head is 44, so the excess is 2
  // and "     123.45" gives up two blanks.
  std::size_t excess = head.size() + amount.size() + tail.size();
  excess = excess > kCertificateLineWidth ? excess - kCertificateLineWidth : 0;
  while (excess > 0 && !amount.empty() && amount.front() == ' ') {
    amount.erase(0, 1);
    --excess;
  }
  // padded also truncates: an amount with no blanks left loses the tail's last characters.
  return padded(std::string(head) + amount + std::string(tail), kCertificateLineWidth);
}

bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}
}  // namespace

Date defaultMeetingDate() {
  return Date::fromYmd(2020, 6, 30);
}

CertificateHead defaultHead(std::string_view municipality) {
  CertificateHead h;
  // Cut and padded to 15, the width of the place field.
  h.place = padded(std::string(municipality.substr(0, 15)), 15);
  h.signedOn = defaultMeetingDate();
  h.newspaper = std::string(15, ' ');
  return h;
}

std::string encodeHead(const CertificateHead& h) {
  std::string out;
  out += h.model;
  out += padded(h.place, 15);
  out += shell::formatDate(h.signedOn);
  out += rightAligned(h.auditFirst, 3) + rightAligned(h.auditLast, 3);
  out += padded(h.newspaper, 15);
  out += shell::formatDate(h.noticeDate) + shell::formatDate(h.gazetteDate);
  out += padded(h.call, 1);
  for (const int n : {h.present, h.presentPct, h.represented, h.representedPct, h.approvedPct})
    out += rightAligned(n, 3);
  return out;
}

CertificateHead decodeHead(std::string_view text) {
  CertificateHead h;
  // field pads, so front() exists even for an empty record, which reads as model ' '.
  h.model = field(text, 1, 1).front();
  h.place = field(text, 2, 15);
  h.signedOn = dateAt(text, 17);
  h.auditFirst = numberAt(text, 25, 3);
  h.auditLast = numberAt(text, 28, 3);
  h.newspaper = field(text, 31, 15);
  h.noticeDate = dateAt(text, 46);
  h.gazetteDate = dateAt(text, 54);
  h.call = field(text, 62, 1);
  h.present = numberAt(text, 63, 3);
  h.presentPct = numberAt(text, 66, 3);
  h.represented = numberAt(text, 69, 3);
  h.representedPct = numberAt(text, 72, 3);
  h.approvedPct = numberAt(text, 75, 3);
  return h;
}

std::string withMeetingDate(std::string record, Date meeting) {
  // A record shorter than 25 characters is padded so the replace lands at offset 17.
  if (record.size() < kMeetingDateOffset + 8) record.resize(kMeetingDateOffset + 8, ' ');
  record.replace(kMeetingDateOffset, 8, shell::formatDate(meeting));
  return record;
}

std::pair<std::string, std::string> proposedResultLines(platform::Money result,
                                                        std::string_view stored1) {
  const auto line = [](std::string_view text) {
    return padded(std::string(text), kCertificateLineWidth);
  };
  // A loss or a zero result takes its fixed text whatever line was stored.
  if (result.negative())
    return {fitted("LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE ", amountText(result), " EUROS,"),
            line("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.")};
  if (result.isZero())
    return {line("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."), line("")};
  const std::string first = line(stored1);
  const bool empty = first.find_first_not_of(' ') == std::string::npos;
  // A blank stored line, or one beginning like a fixed text (loss, no result or the notes
  // reference), gets the profit text. Any other stored line gets the notes reference.
  if (empty || startsWith(first, "LAS PERDIDAS") || startsWith(first, "NO HAY RESULTADOS") ||
      startsWith(first, "EL RESULTADO"))
    return {fitted("LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE ", amountText(result), " EUROS,"),
            line("SE APLICAN SEGUN LOS TERMINOS DEL MODELO IDP2.")};
  return {line("EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA."), line("")};
}

}  // namespace mx::accountsentry
