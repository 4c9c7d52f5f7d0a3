// Pages 10 and 11 of the submission file: the statement of changes in equity from the third and
// fourth EC records, each value, column sum and row total at the positions of the layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;
using mx::store::WorkingSet;

namespace {

// Fills pages 10 and 11 from four EC records and checks 17-digit cent amounts at record positions.
// EcSource returns the ec list for the code EC and nothing for any other code. fillValues puts k
// euros in slot k - 1 of the third record and slot k - 61 of the fourth, and fills the first two
// with a figure that never appears. body runs fillPage on a table with the fixture's PageData.
class EcSource : public mx::store::SectionSource {
 public:
  std::vector<SectionValues> ec;
  std::vector<SectionValues> numeric(std::string_view code) override {
    return code == "EC" ? ec : std::vector<SectionValues>{};
  }
  std::vector<std::string> text(std::string_view) override { return {}; }
};

std::string amount(std::int64_t euros) {
  char buf[32];
  // Zero-padded to 17 characters in cents; a negative value keeps its minus sign inside the width,
  // so -5 gives -0000000000000500.
  std::snprintf(buf, sizeof buf, "%017lld", static_cast<long long>(euros * 100));
  return buf;
}

struct EquityTest : ::testing::Test {
  WorkingSet ws;
  EcSource source;
  // Declared after ws and source, which are therefore constructed before they are passed to it.
  PageData data{ws, source};

  // E(k) = k euros; the first two records (the previous year's) hold figures never written.
  void fillValues() {
    SectionValues prior{}, third{}, fourth{};
    // 999.99 in every slot of the first two records; no expected value on either page includes it.
    prior.fill(Money::fromCents(99'999));
    for (int k = 1; k <= 60; ++k)
      third[static_cast<std::size_t>(k - 1)] = Money::fromCents(k * 100);
    for (int k = 61; k <= 110; ++k)
      fourth[static_cast<std::size_t>(k - 61)] = Money::fromCents(k * 100);
    // The pages read the third and fourth entries, so the order of this list matters.
    source.ec = {prior, prior, third, fourth};
  }

  std::string body(const PageTable& table) {
    std::string out;
    EXPECT_EQ(fillPage(table, data, out), std::nullopt);
    return out;
  }
};

struct Case {
  int position;
  std::int64_t euros;
};

void expectAt(const std::string& body, std::initializer_list<Case> cases, const char* page) {
  for (const auto& c : cases)
    EXPECT_EQ(body.substr(static_cast<std::size_t>(c.position - 13), 17), amount(c.euros))
        << page << " position " << c.position;
}

TEST_F(EquityTest, Page10ColumnsOneToSeven) {
  fillValues();
  const std::string b = body(kPage10);
  ASSERT_EQ(b.size(), 2499u);
  expectAt(b,
           {{13, 1},
            {30, 11},
            {115, 61},
            {132, 2},
            {234, 62},
            {370, 6},
            {472, 186},
            {489, 0},
            {591, 0},
            {608, 4},
            {625, 14},
            {693, 54},
            {2036, 10},
            {2121, 60},
            {2138, 70},
            {2274, 10},
            {2393, 55},
            {2478, 555},
            {2495, 655}},
           "page 10");
}

TEST_F(EquityTest, Page11ColumnsEightToElevenAndRowTotals) {
  fillValues();
  const std::string b = body(kPage11);
  ASSERT_EQ(b.size(), 2278u);
  // Tr = 11 r + 550: the row over all eleven columns, those of page 10 included.
  expectAt(b, {{13, 71},    {30, 81},    {47, 0},     {64, 0},     {81, 91},
               {98, 101},   {115, 561},  {132, 72},   {234, 572},  {472, 561 + 572 + 583},
               {591, 74},   {659, 594},  {676, 151},  {744, 1221}, {761, 75},
               {829, 605},  {1016, 324}, {1135, 107}, {1883, 100}, {1900, 110},
               {1934, 0},   {2121, 100}, {2138, 110}, {2240, 955}, {2257, 1055},
               {2274, 6105}},
           "page 11");
}

TEST_F(EquityTest, WithoutEcRecordsBothPagesAreZeroAmounts) {
  const std::string b10 = body(kPage10), b11 = body(kPage11);
  // With no EC records every field is a zero amount, so each body is all '0' and keeps its full
  // length.
  EXPECT_EQ(b10, std::string(2499, '0'));
  EXPECT_EQ(b11, std::string(2278, '0'));
}

}  // namespace
