// The records of the board certificate: the first record of section CJ in its fixed layout,
// the meeting date held in section CE, and the result application lines proposed from the
// result of the year. Pure functions, so the screen only edits and draws what these give.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/date.h"
#include "platform/money.h"

namespace mx::accountsentry {

inline constexpr int kCertificateLineWidth = 60;
// Positions 18-25 (1-based) of the CE record hold the meeting date.
inline constexpr std::size_t kMeetingDateOffset = 17;

// The fields of the first CJ record. The model is the digit "1" to "8" (blank when none).
struct CertificateHead {
  char model = ' ';
  std::string place;  // 15
  platform::Date signedOn;
  int auditFirst = 0, auditLast = 0;
  std::string newspaper;  // 15
  platform::Date noticeDate, gazetteDate;
  std::string call = "1";
  int present = 0, presentPct = 0, represented = 0, representedPct = 0, approvedPct = 0;
  friend bool operator==(const CertificateHead&, const CertificateHead&) = default;
};

// A new certificate: the place from the company's municipality, signed on 30-06-20, first call.
CertificateHead defaultHead(std::string_view municipality);
// The first record's text (77 characters): numbers right-aligned with leading blanks, dates
// as "dd-mm-yy" ("  -  -  " when empty).
std::string encodeHead(const CertificateHead& head);
// Reads a stored first record; positions that do not hold a number or a date read as 0 or
// the empty date.
CertificateHead decodeHead(std::string_view text);

// The default meeting date, 30-06-20.
platform::Date defaultMeetingDate();
// The CE record with the meeting date in positions 18-25 and the other positions kept; a
// missing record is passed as "" and comes back blank around the date.
std::string withMeetingDate(std::string record, platform::Date meeting);

// The two result application lines (60 characters each) proposed for the result of the
// year, given the stored first line: a loss or no result has its fixed text whatever was
// stored; a profit proposes its text over an empty line or one written for another result,
// and otherwise the reference to the notes.
std::pair<std::string, std::string> proposedResultLines(platform::Money result,
                                                        std::string_view stored1);

}  // namespace mx::accountsentry
