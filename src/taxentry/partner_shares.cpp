/*
 * Pure computations for the partners of a transparent entity: the base they share, each one's
 * amount, the unidentified remainder and the split by residence, with every percentage rounded to
 * 4 decimals before use.
 */
#include "taxentry/partner_shares.h"

#include <algorithm>

namespace mx::taxentry {

using platform::Decimal;
using platform::Money;

namespace {

Decimal sumOfPercents(std::span<const Partner> partners) {
  Decimal sum;
  for (const Partner& p : partners) sum += p.percent.rounded(4);
  return sum;
}

}  // namespace

Money partnersBase(Money taxBase, std::string_view transparencyType) {
  const bool keepsNegative = transparencyType == "3" || transparencyType == "4";
  return taxBase.negative() && !keepsNegative ? Money() : taxBase;
}

Money partnerAmount(Money base, Decimal percent) {
  return base.percent(percent.rounded(4));
}

bool partnerPercentAccepted(Decimal own, Decimal sum) {
  const Decimal p = own.rounded(4);
  return p >= 0 && p <= 100 && sum.rounded(4) <= 100;
}

Unidentified unidentifiedPartners(Money base, std::span<const Partner> partners) {
  Unidentified u;
  u.percent = Decimal(100) - sumOfPercents(partners);
  if (u.percent > 0) {
    u.amount = base;
    // Subtracting the rounded amounts makes them and the remainder add up exactly to the base;
    // with no percent left, the amount keeps its default.
    for (const Partner& p : partners) u.amount -= partnerAmount(base, p.percent);
  }
  return u;
}

PartnerShares partnerShares(std::span<const Partner> partners) {
  PartnerShares s;
  for (const Partner& p : partners) {
    if (p.residence == 'R') s.resident += p.percent.rounded(4);
    if (p.residence == 'X') s.nonResident += p.percent.rounded(4);
  }
  s.resident = std::clamp(s.resident, Decimal(0), Decimal(100));
  s.nonResident = std::clamp(s.nonResident, Decimal(0), Decimal(100));
  // Past 100 the non-resident share gives way: 70 R and 50 X become 70 and 30, leaving 0
  // unidentified.
  if (s.resident + s.nonResident > 100) s.nonResident = Decimal(100) - s.resident;
  s.unidentified = Decimal(100) - s.resident - s.nonResident;
  return s;
}

}  // namespace mx::taxentry
