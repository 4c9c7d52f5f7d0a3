// Page D of the submission file: the figures at their positions and the refund and payment
// blocks for each sign of the result and each kind of bank record.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "page_source.h"
#include "platform/cp850.h"
#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;
using mx::store::WorkingSet;
using mx::taxoutput::testing::amount;
using mx::taxoutput::testing::MapSource;

namespace {

// Field n of a record is slot n - 2.
void setField(SectionValues& record, int n, Money value) {
  // Fills page D with fillPage from the numeric and text sections served by testing::MapSource and
  // checks its body, which starts at record position 13. The first test places the header, company
  // and summed figures. The second varies the sign of L5 field 21 and the BA line, which select
  // the refund or payment block and its letter.
  record[static_cast<std::size_t>(n - 3)] = value;
}

// The page body as the record numbers it: position p is body[p - 13].
std::string bodyAt(const std::string& body, int position, std::size_t width) {
  // Position 13 is index 0, so bodyAt(body, 122, 17) reads indexes 109 to 125.
  return body.substr(static_cast<std::size_t>(position - 13), width);
}

const std::string kAccount = "9121000418450200051332";  // BA:1-22, the IBAN without "ES"

std::string bankLine(char cash, char waive) {
  // 78 blanks with the account at the start; indexes 35 and 36 are BA:36 and BA:37.
  std::string line(78, ' ');
  line.replace(0, kAccount.size(), kAccount);
  line[35] = cash;
  line[36] = waive;
  return line;
}

TEST(PageD, FiguresAtTheirPositions) {
  WorkingSet ws;
  MapSource source;
  SectionValues a6{}, l1{}, l5{};
  const int signs[] = {42, 11, 12, 35, 36, 47, 48, 51, 52};
  // Field signs[i] gets i + 1 hundred cents, so A6.42 holds 1.00 and A6.52 holds 9.00.
  for (int i = 0; i < 9; ++i) setField(a6, signs[i], Money::fromCents(100 * (i + 1)));
  setField(l1, 12, 777.77_eur);
  setField(l5, 21, 0.00_eur);
  source.numbers = {{"A6", {a6}}, {"L1", {l1}}, {"L5", {l5}}};
  PageData data{ws, source};
  data.company.NIF = "B12345674";
  data.company.NOMBRE = "Peña Ibáñez, S.L."_cp;
  data.company.PERIODO = "0";
  data.company.PERINI = Date::fromYmd(2019, 1, 1);
  data.company.PERFIN = Date::fromYmd(2019, 12, 31);
  std::string body;
  ASSERT_EQ(fillPage(kPageD, data, body), std::nullopt);
  // The 448 body bytes run from position 13 to 460.
  ASSERT_EQ(body.size(), 448u);
  EXPECT_EQ(bodyAt(body, 13, 8), "0201900A");
  // Start and end dates, each as day, month and two-digit year.
  EXPECT_EQ(bodyAt(body, 21, 12), "010119311219");
  EXPECT_EQ(bodyAt(body, 33, 9), "B12345674");
  EXPECT_EQ(bodyAt(body, 42, 80),
            "PE\xD1"
            "A IB \xD1"
            "EZ, S.L." +
                std::string(63, ' '));
  // 1 - 2 + 3 - 4 + 5 - 6 + 7 - 8 + 9 hundreds of cents.
  EXPECT_EQ(bodyAt(body, 122, 17), amount(500));
  EXPECT_EQ(bodyAt(body, 139, 17), amount(77777));
  EXPECT_EQ(bodyAt(body, 156, 17), amount(0));
  EXPECT_EQ(bodyAt(body, 226, 11), std::string(11, ' '));
  EXPECT_EQ(bodyAt(body, 289, 34), std::string(34, '0'));
  EXPECT_EQ(bodyAt(body, 323, 1), "1");
  EXPECT_EQ(bodyAt(body, 324, 137), std::string(137, ' '));
}

TEST(PageD, RefundAndPaymentBlocks) {
  // The 34-character IBAN field: "ES", the 22-digit account and 10 spaces.
  const std::string iban = "ES" + kAccount + std::string(10, ' ');
  const std::string none(34, ' ');
  struct Case {
    std::int64_t result;
    const char* bank;  // nullptr: no BA record; else BA:36 and BA:37
    std::string refund, payment, nothingDue;
  } cases[] = {
      {-12345, " +", "R" + amount(12345) + "0" + none, " " + amount(0) + none, "0"},
      {-12345, "  ", "D" + amount(12345) + "1" + iban, " " + amount(0) + none, "0"},
      {-12345, nullptr, " " + amount(0) + "0" + none, " " + amount(0) + none, "0"},
      {12345, "+ ", " " + amount(0) + "0" + none, "I" + amount(12345) + none, "0"},
      {12345, "  ", " " + amount(0) + "0" + none, "U" + amount(12345) + iban, "0"},
      {12345, nullptr, " " + amount(0) + "0" + none, " " + amount(12345) + none, "0"},
      {0, "  ", " " + amount(0) + "0" + none, " " + amount(0) + none, "1"},
  };
  for (const auto& c : cases) {
    WorkingSet ws;
    MapSource source;
    SectionValues l5{};
    setField(l5, 21, Money::fromCents(c.result));
    source.numbers["L5"] = {l5};
    if (c.bank) source.lines["BA"] = {bankLine(c.bank[0], c.bank[1])};
    PageData data{ws, source};
    std::string body;
    ASSERT_EQ(fillPage(kPageD, data, body), std::nullopt);
    // Labels failures with the result and the two marks, or "no bank".
    const std::string label = std::to_string(c.result) + (c.bank ? c.bank : "no bank");
    EXPECT_EQ(bodyAt(body, 156, 17), amount(c.result)) << label;
    EXPECT_EQ(bodyAt(body, 173, 53), c.refund) << label;
    EXPECT_EQ(bodyAt(body, 237, 52), c.payment) << label;
    EXPECT_EQ(bodyAt(body, 323, 1), c.nothingDue) << label;
  }
}

}  // namespace
