// The characteristics of a declaration (section "I3"): the regime code and its option flags,
// the staff figures, the signing date, two lines of explanatory text and the values carried
// through unchanged, with the layout of the section's records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"

namespace mx::taxentry {

inline constexpr int kRegimeElements = 23;
inline constexpr int kStaffElements = 14;
inline constexpr int kStaffWidth = 6;
inline constexpr int kTextLines = 2;
inline constexpr int kTextLineWidth = 64;

struct Characteristics {
  // Element k of a list is index k - 1.
  std::vector<std::string> AREGIM = std::vector<std::string>(kRegimeElements, " ");
  std::vector<std::string> APERSO =
      std::vector<std::string>(kStaffElements, std::string(kStaffWidth, ' '));
  std::vector<std::string> ANODAT =
      std::vector<std::string>(kTextLines, std::string(kTextLineWidth, ' '));
  std::string M_HOJASREG = "8   ";
  platform::Decimal M_TIPOCOOP;  // cooperative tax rate, percent
  std::string M_TIPOTRAN = " ";
  platform::Decimal M_PARTNOAF;  // the two carried percentages
  platform::Decimal M_PARTPROF;
  platform::Date M_FECHAFIR;
};

// The date a declaration is signed on unless the user says otherwise.
platform::Date defaultSigningDate();

// Record 1: regime elements 1 to 14, staff 1 to 4, M_HOJASREG, the cooperative rate, the kind,
// regime elements 15 to 23, three blanks, the two carried percentages and the signing date
// (77 positions, blank-padded to the text width).
std::string firstRecord(const Characteristics& c);
// Record 2: staff figures 5 to 14.
std::string staffRecord(const Characteristics& c);
// A text line as its record stores it.
std::string textRecord(const std::string& line);

// Reads record 1 over the values; a regime code that is not a digit reads as "0".
void readFirstRecord(std::string_view text, Characteristics& c);
// Reads record 2 (staff figures 5 to 14).
void readStaffRecord(std::string_view text, Characteristics& c);

}  // namespace mx::taxentry
