// The partners of a transparent entity: the base attributed to them, each partner's amount,
// the remainder of the unidentified partners, and the three percentages of the base by kind
// of partner that the liquidation and the deduction limits read.
#pragma once

#include <span>
#include <string_view>

#include "platform/decimal.h"
#include "platform/money.h"

namespace mx::taxentry {

// The base attributed to the partners: the tax base, 0 when negative unless the transparency
// type is "3" or "4".
platform::Money partnersBase(platform::Money taxBase, std::string_view transparencyType);

// A partner's amount: the base times its percentage (4 decimals) over 100, to the cent.
platform::Money partnerAmount(platform::Money base, platform::Decimal percent);

// Whether a partner's percentage `own` is accepted when the list's percentages, this one
// included, add up to `sum`: each between 0 and 100 and the sum not above 100.
bool partnerPercentAccepted(platform::Decimal own, platform::Decimal sum);

struct Partner {
  platform::Decimal percent;
  char residence = ' ';  // "R" resident, "X" non-resident
};

// The remainder row: what is left of 100 % and of the base after the partners.
struct Unidentified {
  platform::Decimal percent;  // 100 - the sum of the partners' percentages, 4 decimals
  platform::Money amount;     // the base less the partners' amounts; 0 when nothing is left
};
Unidentified unidentifiedPartners(platform::Money base, std::span<const Partner> partners);

// The percentages of the base of resident, non-resident and unidentified partners, 4
// decimals, each within 0..100 and adding up to 100.
struct PartnerShares {
  platform::Decimal resident, nonResident, unidentified = 100;
};
PartnerShares partnerShares(std::span<const Partner> partners);

}  // namespace mx::taxentry
