// The statement of changes in equity: where each of the 220 values is stored, the sums and
// totals shown, the carry of the first year's closing balance, and the screens on the
// virtual console over a small working folder.
#include "taxentry/equity_entry.h"

#include "entry_fixture.h"
#include "taxentry/equity_totals.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

using store::SectionValues;

// Values numbered by themselves in cents (value v holds v.01), so a misplaced one shows.
EquityValues numbered() {
  EquityValues v{};
  // The extra cent keeps every value nonzero, so a slot that was never written, which holds zero,
  // also fails the comparison.
  for (int i = 0; i < kEquityValues; ++i) v[i] = Money::fromCents(100 * (i + 1) + 1);
  return v;
}

// The expected slots fit ten rows per column: each part fills two records, columns 1 to 6 in the
// first (60 slots) and 7 to 11 in the second (50), at slot (column - first column of the record) ×
// 10 + row. For example part 1, column 3, row 4 gives 2 × 10 + 4 = 24 in record 0, and part 2,
// column 9, row 7 gives 2 × 10 + 7 = 27 in record 3.
TEST(EquityRecords, EachValueHasItsSlotInTheFourRecords) {
  const EquityValues values = numbered();
  const std::vector<store::SlotWrite> writes = equityToRecords(values);
  ASSERT_EQ(writes.size(), 4u);
  const struct {
    int part, column, row;
    std::size_t record;
    int slot;
  } cases[] = {
      {1, 1, 1, 0, 1},  {1, 6, 10, 0, 60}, {1, 7, 1, 1, 1}, {1, 11, 10, 1, 50},
      {2, 1, 1, 2, 1},  {2, 6, 10, 2, 60}, {2, 7, 1, 3, 1}, {2, 11, 10, 3, 50},
      {1, 3, 4, 0, 24}, {2, 9, 7, 3, 27},
  };
  std::vector<SectionValues> records(4);
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(writes[r].first, 1);
    EXPECT_EQ(writes[r].values.size(), r % 2 == 0 ? 60u : 50u) << "record " << r + 1;
    // The records start value-initialised, and the copy fills only the leading slots that each
    // write carries.
    std::copy(writes[r].values.begin(), writes[r].values.end(), records[r].begin());
  }
  for (const auto& c : cases) {
    // equityValue numbers values from 1, hence the - 1 on every index.
    const int v = equityValue(c.part, c.column, c.row);
    EXPECT_EQ(records[c.record][c.slot - 1], values[v - 1]) << "value " << v;
  }
  // Reading the four records back must restore every value exactly.
  EXPECT_EQ(equityFromRecords(records), values);
}

TEST(EquityTotals, ColumnSumsRowTotalsAndTheCarriedClosingBalance) {
  EquityValues v{};
  const auto set = [&v](int part, int column, int row, Money m) {
    v[equityValue(part, column, row) - 1] = m;
  };
  set(1, 1, 1, 100.00_eur);
  set(1, 1, 2, 0.01_eur);
  set(1, 1, 4, 20.00_eur);
  set(1, 1, 5, 3.10_eur);
  set(1, 1, 8, -7.25_eur);
  set(1, 1, 10, -5.00_eur);
  set(1, 11, 1, 1.99_eur);
  set(1, 5, 10, 0.02_eur);

  // Row 0 asks for all of the column's sums: rows 1 and 2 give 100.01 at screen row 10, row 5
  // gives 3.10 at 12 and row 8 gives -7.25 at 15. The closing balance at 20 sums all ten rows: 100
  // + 0.01 + 20 + 3.10 - 7.25 - 5 = 110.86.
  EXPECT_EQ(equityColumnSums(v, 1, 1, 0),
            (std::vector<DrawnTotal>{
                {10, 100.01_eur}, {12, 3.10_eur}, {15, -7.25_eur}, {20, 110.86_eur}}));
  EXPECT_EQ(equityColumnSums(v, 1, 1, 4), (std::vector<DrawnTotal>{{20, 110.86_eur}}))
      << "row 4 feeds only the closing balance";
  // A change in row 6 redraws only the sum at screen row 12 and the closing balance.
  EXPECT_EQ(equityColumnSums(v, 1, 1, 6),
            (std::vector<DrawnTotal>{{12, 3.10_eur}, {20, 110.86_eur}}));

  // Row totals run across the eleven columns. totals[9] is row 10: -5.00 + 0.02 = -4.98.
  // totals[10] takes rows 1 and 2: 100.01 + 1.99 = 102.00. The last one, at row 20, takes the
  // whole part: 110.86 + 1.99 + 0.02 = 112.87.
  const std::vector<DrawnTotal> totals = equityRowTotals(v, 1);
  ASSERT_EQ(totals.size(), 14u);
  EXPECT_EQ(totals[0], (DrawnTotal{7, 101.99_eur})) << "row 1 across the eleven columns";
  EXPECT_EQ(totals[9], (DrawnTotal{19, -4.98_eur}));
  EXPECT_EQ(totals[10], (DrawnTotal{10, 102.00_eur}));
  EXPECT_EQ(totals[13], (DrawnTotal{20, 112.87_eur}));
  EXPECT_EQ(equityRowTotals(v, 2)[13].value, 0_eur);

  set(2, 1, 1, 999.00_eur);
  // The carry overwrites the 999.00 in part 2, row 1 with column 1's closing balance. The
  // expectations fit the two arguments being the first and last column carried: column 5 takes its
  // 0.02 only with 4 to 6.
  carryClosingBalance(v, 1, 3);
  EXPECT_EQ(v[equityValue(2, 1, 1) - 1], 110.86_eur);
  EXPECT_EQ(v[equityValue(2, 5, 1) - 1], 0_eur) << "column 5 is not among those carried";
  carryClosingBalance(v, 4, 6);
  EXPECT_EQ(v[equityValue(2, 5, 1) - 1], 0.02_eur);
}

class EquityEntry : public EntryTest {
 protected:
  // Stores the values as section "EC" of the company in work, through the same record layout the
  // screen reads.
  void save(const EquityValues& v) {
    store::writeSlots(store::areas()["DATOS"], kCompany, "EC", equityToRecords(v));
  }
  EquityValues stored() { return equityFromRecords(section("EC", 4)); }
};

// Revises the first screen: rows 1, 4 and 10 of column 1, then PgDn and accept.
void typeFirstColumn(platform::VirtualConsole& con) {
  // "+" opens the screen for revision; the counts of bare Enters step over fields in the screen's
  // own order.
  con.type("+");
  con.type("100\r");
  for (int i = 0; i < 8; ++i) con.type("\r");
  con.type("20\r");
  for (int i = 0; i < 17; ++i) con.type("\r");
  con.type("-5\r");
  con.type(key::kPgDn);
  con.type("\r");
}

TEST_F(EquityEntry, TheFirstScreenShowsItsSumsWhileTyping) {
  con.type("+");
  con.type("100\r");
  for (int i = 0; i < 8; ++i) con.type("\r");
  con.type("20\r");
  for (int i = 0; i < 17; ++i) con.type("\r");
  con.type("-5\r");
  // The run stops only because the script ran out, with the sums drawn so far: 100 + 20 - 5 =
  // 115.00 at row 20, and 0.00 for column 2, which was never typed.
  EXPECT_FALSE(runUntilKeysRunOut(ENTRACAM)) << "waiting in row 10 of column 2";
  EXPECT_NE(row(3).find("ESTADO DE CAMBIOS EN EL PATRIMONIO NETO (1 de 8)"), std::string::npos)
      << row(3);
  EXPECT_EQ(row(5, 36, 13), "   Capital   ");
  EXPECT_EQ(row(7, 1, 1), "A");
  EXPECT_EQ(row(7, 30, 4), "2017");
  EXPECT_EQ(row(10, 1, 1), "B");
  EXPECT_EQ(row(10, 30, 4), "2018");
  EXPECT_EQ(row(10, 36, 13), "       100.00");
  EXPECT_EQ(row(12, 36, 13), "         0.00");
  EXPECT_EQ(row(19, 36, 13), "        -5.00");
  EXPECT_EQ(row(20, 36, 13), "       115.00");
  EXPECT_EQ(row(20, 51, 13), "         0.00");
}

TEST_F(EquityEntry, TheSecondScreenOpensWithTheFirstYearsClosingBalance) {
  typeFirstColumn(con);
  EXPECT_FALSE(runUntilKeysRunOut(ENTRACAM)) << "waiting at the second screen";
  EXPECT_NE(row(3).find("ESTADO DE CAMBIOS EN EL PATRIMONIO NETO (2 de 8)"), std::string::npos)
      << row(3);
  EXPECT_EQ(row(3, 59, 1), "2");
  EXPECT_EQ(row(7, 1, 1), "C");
  EXPECT_EQ(row(7, 30, 4), "2018");
  EXPECT_EQ(row(20, 1, 1), "E");
  EXPECT_EQ(row(20, 30, 4), "2019");
  // The first screen's closing balance, 115.00, becomes the second screen's opening, and with
  // nothing else entered it runs unchanged down to the closing row.
  EXPECT_EQ(row(7, 36, 13), "       115.00") << "carried";
  EXPECT_EQ(row(10, 36, 13), "       115.00");
  EXPECT_EQ(row(20, 36, 13), "       115.00");
  EXPECT_EQ(recordsOf("EC"), 0) << "nothing written before the run ends";
}

TEST_F(EquityEntry, LeavingAtALaterScreenSavesTheScreensAcceptedBefore) {
  typeFirstColumn(con);
  // "-" at the second screen leaves; the first screen's accepted values and the carried opening
  // are written, and the company's three state fields become blanks.
  con.type("-");
  ASSERT_TRUE(runUntilKeysRunOut(ENTRACAM));
  ASSERT_EQ(recordsOf("EC"), 4);
  const EquityValues v = stored();
  EXPECT_EQ(v[equityValue(1, 1, 1) - 1], 100_eur);
  EXPECT_EQ(v[equityValue(1, 1, 4) - 1], 20_eur);
  EXPECT_EQ(v[equityValue(1, 1, 10) - 1], -5_eur);
  EXPECT_EQ(v[equityValue(2, 1, 1) - 1], 115_eur) << "the carried opening";
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) EXPECT_EQ(companyField(field), "  ");
}

TEST_F(EquityEntry, TheLastGroupTotalsEveryColumnOfTheYear) {
  EquityValues v{};
  for (int column = 1; column <= kEquityColumns; ++column)
    v[equityValue(1, column, 1) - 1] = Money::fromCents(100 * column);
  v[equityValue(1, 10, 7) - 1] = 0.50_eur;
  save(v);
  // Each Enter accepts an untouched screen, which brings up the seventh, whose last column totals
  // the columns of the year.
  for (int i = 0; i < 6; ++i) con.type("\r");  // the first six screens only looked at
  EXPECT_FALSE(runUntilKeysRunOut(ENTRACAM));
  EXPECT_NE(row(3).find("(7 de 8)"), std::string::npos) << row(3);
  EXPECT_EQ(row(5, 66, 13), "    TOTAL    ");
  EXPECT_EQ(row(7, 66, 13), "        66.00") << "1 + 2 + ... + 11 euros";
  // The 0.50 in column 10, row 7 appears at screen rows 15 and 16 and raises the closing total
  // from 66.00 to 66.50.
  EXPECT_EQ(row(16, 66, 13), "         0.50");
  EXPECT_EQ(row(15, 66, 13), "         0.50");
  EXPECT_EQ(row(20, 66, 13), "        66.50");
  EXPECT_EQ(row(20, 36, 13), "        10.50") << "column 10";
}

TEST_F(EquityEntry, LookingOnlyOrAbandoningAnEditWritesNothing) {
  EquityValues v = numbered();
  save(v);  // part 2's opening differs from part 1's closing
  // The snapshot is taken after saving, so any later write, an unrequested carry included, changes
  // the bytes.
  const auto bytes = folderBytes();
  const struct {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"all eight accepted unrevised", {'\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r'}},
      {"first screen edited, then Esc", {'+', '5', '\r', key::kEsc}},
      {"first screen edited, then discarded", {'+', '5', key::kPgDn, '-'}},
  };
  // The cases run one after another on the same folder; each must leave it byte for byte as saved,
  // with the state field still "L ".
  for (const auto& c : cases) {
    for (const int k : c.keys) con.type(k);
    EXPECT_TRUE(runUntilKeysRunOut(ENTRACAM)) << c.name;
    EXPECT_EQ(folderBytes(), bytes) << c.name;
    EXPECT_EQ(companyField("ESTADO"), "L ") << c.name;
  }
}

}  // namespace
}  // namespace mx::taxentry::testing
