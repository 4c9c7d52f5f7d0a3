// The partners of a transparent entity: amounts, the unidentified remainder, the refused
// percentages and the three percentages by kind of partner.
#include "taxentry/partner_shares.h"

#include <gtest/gtest.h>

#include <vector>

namespace mx::taxentry {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

TEST(PartnerShares, AmountsRemainderAndPercentagesByKind) {
  struct Case {
    const char* name;
    Money base;
    std::vector<Partner> partners;
    std::vector<Money> amounts;
    Decimal unidentified;
    Money unidentifiedAmount;
    Decimal resident, nonResident;
  } cases[] = {
      {"60 % resident and 30 % non-resident",
       10'000_eur,
       {{60, 'R'}, {30, 'X'}},
       {6'000_eur, 3'000_eur},
       10,
       1'000_eur,
       60,
       30},
      {"an empty list: everything unidentified", 10'000_eur, {}, {}, 100, 10'000_eur, 0, 0},
      // Not adding up to 100: the rest is the unidentified partners', amount and percentage.
      {"thirds of a base that does not divide",
       100_eur,
       {{33.3333_dec, 'R'}, {33.3333_dec, 'X'}},
       {33.33_eur, 33.33_eur},
       33.3334_dec,
       33.34_eur,
       33.3333_dec,
       33.3333_dec},
      {"a whole list: nothing left",
       1'000_eur,
       {{75, 'R'}, {25, 'R'}},
       {750_eur, 250_eur},
       0,
       0_eur,
       100,
       0},
      {"percentages beyond 4 decimals are rounded",
       1'000_eur,
       {{10.00005_dec, 'X'}},
       {100.00_eur},
       89.9999_dec,
       900_eur,
       0,
       10.0001_dec},
  };
  // Worked case "thirds": 33.3333 % of 100 is 33.33 for each partner. The unidentified share is
  // 100 − 66.6666 = 33.3334 %, but its amount is 33.34, the base less the two amounts, so base and
  // amounts reconcile.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.partners.size(); ++i)
      EXPECT_EQ(partnerAmount(c.base, c.partners[i].percent), c.amounts[i]) << c.name << " " << i;
    const Unidentified u = unidentifiedPartners(c.base, c.partners);
    EXPECT_EQ(u.percent, c.unidentified) << c.name;
    EXPECT_EQ(u.amount, c.unidentifiedAmount) << c.name;
    const PartnerShares s = partnerShares(c.partners);
    EXPECT_EQ(s.resident, c.resident) << c.name;
    EXPECT_EQ(s.nonResident, c.nonResident) << c.name;
    // In every case the three shares add up to exactly 100.
    EXPECT_EQ(s.resident + s.nonResident + s.unidentified, Decimal(100)) << c.name;
  }
}

TEST(PartnerShares, PercentagesOutsideTheirBoundsAreRefused) {
  struct Case {
    Decimal own, sum;
    bool accepted;
  } cases[] = {
      {60, 90, true},
      {0, 100, true},
      {100, 100, true},
      {15, 105, false},
      {100.0001_dec, 100.0001_dec, false},
      {-0.0001_dec, 50, false},
      {30, 100.0001_dec, false},
      {30, 100.00004_dec, true},
  };
  // A partner's own share must lie from 0 to 100, and the list's sum must not exceed 100. A sum of
  // 100.00004 is accepted while 100.0001 is refused, so an excess below the fourth decimal does
  // not count.
  for (const Case& c : cases)
    EXPECT_EQ(partnerPercentAccepted(c.own, c.sum), c.accepted) << c.own << " of " << c.sum;
}

TEST(PartnerShares, SharesAreHeldWithinBoundsWhenTheListDoesNotAddUp) {
  // A list written by another tool may add up to more than 100 or hold negative figures.
  const std::vector<Partner> over{{80, 'R'}, {50, 'X'}};
  // In the first list the residents' 80 is kept and the non-residents' 50 is cut to 20, so the
  // shares stay at 100. In the second, −10 is raised to 0 and 150 is cut to 100.
  PartnerShares s = partnerShares(over);
  EXPECT_EQ(s.resident, Decimal(80));
  EXPECT_EQ(s.nonResident, Decimal(20));
  EXPECT_EQ(s.unidentified, Decimal(0));
  const std::vector<Partner> negative{{-10, 'R'}, {150, 'X'}};
  s = partnerShares(negative);
  EXPECT_EQ(s.resident, Decimal(0));
  EXPECT_EQ(s.nonResident, Decimal(100));
  EXPECT_EQ(s.unidentified, Decimal(0));
}

TEST(PartnerShares, BaseOfThePartners) {
  // A negative base becomes 0 for type "1" and stays negative for types "3" and "4". A positive
  // base passes unchanged.
  EXPECT_EQ(partnersBase(-500_eur, "1"), 0_eur);
  EXPECT_EQ(partnersBase(-500_eur, "3"), -500_eur);
  EXPECT_EQ(partnersBase(-500_eur, "4"), -500_eur);
  EXPECT_EQ(partnersBase(500_eur, "2"), 500_eur);
}

}  // namespace
}  // namespace mx::taxentry
