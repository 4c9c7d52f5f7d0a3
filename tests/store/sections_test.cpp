/*
 * Tests how sections are stored. Each record is keyed by the company number, right-aligned in
 * three characters, plus a two-character code. Numeric sections hold rows of money slots, and text
 * sections hold 78-character lines. The tests check the key format, round-trips in record order,
 * and rounding of foreign decimals. Writers must reuse a section's records, append the missing
 * ones, treat deleted records as WriteRules say, and release their locks. addRecord builds raw
 * records as another tool would leave them. addText mimics the list editor.
 */
#include "store/sections.h"

#include <gtest/gtest.h>

#include "store/record_lock.h"
#include "store_fixture.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::platform::Money;
using mx::store::SectionValues;
using mx::store::testing::StoreTest;

namespace {

// Fills every slot with an arithmetic run, e.g. values(1.00_eur) gives 1.00, 2.00, 3.00 and so on,
// and values(-5.25_eur, 0.50_eur) gives -5.25, -4.75 and so on.
SectionValues values(Money first, Money step = 1.00_eur) {
  SectionValues v{};
  for (Money& slot : v) {
    slot = first;
    first += step;
  }
  return v;
}

// Appends a raw section record as another tool or an older run would have left it.
void addRecord(platform::Table& table, int company, const char* code, Money slot1 = {}) {
  table.appendBlank();
  table.put("EMPRESA", platform::Decimal(company));
  table.put("APARTADO", code);
  // Field position 3 is set only in tables that have more than three fields, so the same helper
  // also serves tables without it.
  if (table.fields().size() > 3) table.put(3, slot1);
  table.unlockAll();
}

// Adds a text record the way the list editor does: append, set the key, lock, write.
void addText(platform::Table& table, int company, const char* code, const std::string& text) {
  // ADDREC with 0 waits without limit. The record is then locked again with RECLOCK before TEXTO
  // is written.
  ASSERT_TRUE(store::ADDREC(table, 0));
  table.put("EMPRESA", platform::Decimal(company));
  table.put("APARTADO", code);
  ASSERT_TRUE(store::RECLOCK(table, 0));
  table.put("TEXTO", text);
  table.unlockAll();
}

}  // namespace

// A one-character code is padded, so "B" gives the same key as "B ". Company 998 fills all three
// columns.
TEST(SectionKey, CompanyRightAlignedInThreeThenTwoCharacterCode) {
  struct Case {
    int company;
    const char* code;
    const char* key;
  } cases[] = {{7, "B ", "  7B "}, {7, "B", "  7B "}, {42, "PE", " 42PE"}, {998, "I3", "998I3"}};
  for (const auto& c : cases) EXPECT_EQ(store::sectionKey(c.company, c.code), c.key);
  EXPECT_EQ(store::companyKey(7), "  7");
}

// The records of companies 6 and 8 sort on both sides of company 7's key. A lookup that settled
// for the nearest record would return 5.00 instead of zeros.
TEST_F(StoreTest, NeverSavedBalanceReadsAsFourRecordsOfZeros) {
  addRecord(datos(), 6, "B ", 5.00_eur);  // a neighbour's balance must not leak in
  addRecord(datos(), 8, "B ", 5.00_eur);
  const auto balance = store::readNumeric(datos(), 7, "B ", 4);
  ASSERT_EQ(balance.size(), 4u);
  for (const auto& record : balance)
    for (Money v : record) EXPECT_EQ(v, Money());
}

// Includes negative steps and the largest amount, 999999999.99, descending by 1000.00.
TEST_F(StoreTest, NumericSectionRoundTripsInRecordOrder) {
  const std::vector<SectionValues> balance = {values(1.00_eur), values(100.00_eur),
                                              values(-5.25_eur, 0.50_eur),
                                              values(999999999.99_eur, -1000.00_eur)};
  store::writeNumeric(datos(), 7, "B ", balance);
  EXPECT_EQ(store::readNumeric(datos(), 7, "B ", 4), balance);
  EXPECT_FALSE(datos().holdsRecordLock(1)) << "locks are released after the save";
}

// A four-decimal field holding 1234.5678 is copied into the data table. Reading it back yields
// 1234.57.
TEST_F(StoreTest, ValuesAreRoundedToCentsWhenRead) {
  // Another tool may leave more decimals than the program writes.
  platform::Table::create(folder.path() / "WIDE.DBF",
                          {{"EMPRESA", platform::FieldType::Numeric, 3, 0},
                           {"APARTADO", platform::FieldType::Character, 2, 0},
                           {"V01", platform::FieldType::Numeric, 15, 4}});
  auto wide = platform::Table::open(folder.path() / "WIDE.DBF");
  wide->buildIndex(folder.path() / "WIDE.NDX", "str(EMPRESA)+APARTADO");
  wide->appendBlank();
  wide->put("EMPRESA", platform::Decimal(7));
  wide->put("APARTADO", "A1");
  wide->put("V01", 1234.5678_dec);
  wide->unlockAll();
  datos().appendFrom(folder.path() / "WIDE.DBF");
  EXPECT_EQ(store::readNumeric(datos(), 7, "A1", 1)[0][0], 1234.57_eur);
}

// Two EC records are overwritten and two are appended: three existing plus two makes five. The L1
// record, holding 99.00, is left as it was.
TEST_F(StoreTest, WriteAppendsTheRecordsASectionIsMissing) {
  addRecord(datos(), 7, "EC", 11.00_eur);
  addRecord(datos(), 7, "EC", 12.00_eur);
  addRecord(datos(), 7, "L1", 99.00_eur);
  const std::vector<SectionValues> equity = {values(1.00_eur), values(2.00_eur), values(3.00_eur),
                                             values(4.00_eur)};
  store::writeNumeric(datos(), 7, "EC", equity);
  EXPECT_EQ(datos().recordCount(), 5u) << "two reused, two appended";
  EXPECT_EQ(store::readNumeric(datos(), 7, "EC", 4), equity);
  EXPECT_EQ(store::readNumeric(datos(), 7, "L1", 1)[0][0], 99.00_eur);
}

// Reading stops where the code changes. The second row is zero rather than the 99.00 in L1's slot
// 1.
TEST_F(StoreTest, ShortSectionReadsZerosInsteadOfTheNextSection) {
  addRecord(datos(), 7, "EC", 11.00_eur);
  addRecord(datos(), 7, "L1", 99.00_eur);
  const auto equity = store::readNumeric(datos(), 7, "EC", 4);
  EXPECT_EQ(equity[0][0], 11.00_eur);
  EXPECT_EQ(equity[1][0], Money());
}

// companyKey(7) is "  7", which no key of companies 17 or 70 starts with. The first match in index
// order has code "B ", because "B" sorts before "M" and "P". Adding "M" narrows the match to M2,
// which comes before M4.
TEST_F(StoreTest, CompanyNumberFindsItsFirstSectionWhateverTheCode) {
  addRecord(datos(), 17, "A1");
  addRecord(datos(), 7, "PE");
  addRecord(datos(), 7, "M4");
  addRecord(datos(), 7, "B ");
  addRecord(datos(), 7, "M2");
  addRecord(datos(), 70, "A1");

  ASSERT_TRUE(datos().seek(store::companyKey(7)));
  EXPECT_EQ(datos().getText("APARTADO"), "B ");
  EXPECT_EQ(datos().getNumber("EMPRESA"), 7.0);

  ASSERT_TRUE(datos().seek(store::companyKey(7) + "M"));
  EXPECT_EQ(datos().getText("APARTADO"), "M2");

  EXPECT_FALSE(datos().seek(store::companyKey(8)));
  EXPECT_EQ(datos().getNumber("EMPRESA"), 0.0) << "a miss reads the empty record";
  EXPECT_EQ(datos().getText("APARTADO"), "  ");
}

// Only company 7's I4 records are returned, in the order they were appended. Each line is padded
// to 78 characters. A company with no records gives an empty list.
TEST_F(StoreTest, ListEntriesComeBackInTheOrderAdded) {
  // Two administrators of company 7, two records each, added with other records in between.
  addText(carac(), 7, "I4", "GARCIA PEREZ, JUAN");
  addText(carac(), 7, "I4", "detalle 1");
  addText(carac(), 7, "I2", "actividad");
  addText(carac(), 6, "I4", "OTRA EMPRESA");
  addText(carac(), 7, "I4", "LOPEZ RUIZ, ANA");
  addText(carac(), 7, "I4", "detalle 2");
  addText(carac(), 7, "I5", "no es de la lista");

  const auto list = store::readList(carac(), 7, "I4");
  ASSERT_EQ(list.size(), 4u);
  const char* expected[] = {"GARCIA PEREZ, JUAN", "detalle 1", "LOPEZ RUIZ, ANA", "detalle 2"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].size(), 78u);
    EXPECT_EQ(list[i].substr(0, std::string(expected[i]).size()), expected[i]);
  }
  EXPECT_TRUE(store::readList(carac(), 8, "I4").empty());
}

// The deleted record still counts in recordCount and keeps its text. readList skips it. readText,
// asked for three lines, fills the missing third with a blank line.
TEST_F(StoreTest, DeletedTextRecordStaysInTheTableButIsHidden) {
  store::writeText(carac(), 7, "I3", {"regimen", "plantilla", "texto de la causa"});
  ASSERT_TRUE(carac().seek(store::sectionKey(7, "I3")));
  carac().skip(2);
  const auto recno = carac().recno();
  ASSERT_TRUE(store::RECLOCK(carac(), 0));
  carac().markDeleted();
  carac().unlockAll();

  EXPECT_EQ(carac().recordCount(), 3u);
  EXPECT_EQ(store::readList(carac(), 7, "I3").size(), 2u);
  const auto fixed = store::readText(carac(), 7, "I3", 3);
  EXPECT_EQ(fixed[2], std::string(78, ' '));

  carac().go(recno);
  EXPECT_TRUE(carac().deleted());
  EXPECT_EQ(carac().getText("TEXTO").substr(0, 17), "texto de la causa");
}

// A rewrite overwrites the section's two records, so the count stays at 2. An absent section reads
// as the requested number of blank lines.
TEST_F(StoreTest, TextSectionRewriteKeepsItsRecords) {
  store::writeText(carac(), 7, "FU", {"A primera", "A segunda"});
  store::writeText(carac(), 7, "FU", {"B primera", "B segunda"});
  EXPECT_EQ(carac().recordCount(), 2u);
  const auto fu = store::readText(carac(), 7, "FU", 2);
  EXPECT_EQ(fu[0].substr(0, 9), "B primera");
  EXPECT_EQ(fu[1].substr(0, 9), "B segunda");
  EXPECT_EQ(store::readText(carac(), 7, "GR", 2),
            std::vector<std::string>(2, std::string(78, ' ')));
}

TEST_F(StoreTest, WriteWithDeletedRecordsVisibleRecallsTheOneItReuses) {
  store::writeText(carac(), 7, "I3", {"regimen", "plantilla", "texto antiguo"});
  ASSERT_TRUE(carac().seek(store::sectionKey(7, "I3")));
  carac().skip(2);
  ASSERT_TRUE(store::RECLOCK(carac(), 0));
  carac().markDeleted();
  carac().unlockAll();

  // This is a global setting for all tables. With deleted records visible, the writer finds the
  // third record and recalls it instead of appending. Hiding is restored at once.
  platform::Table::setDeletedHidden(false);
  store::writeText(carac(), 7, "I3", {"regimen", "plantilla", "texto nuevo"});
  platform::Table::setDeletedHidden(true);

  EXPECT_EQ(carac().recordCount(), 3u) << "the deleted record was reused, not a new one added";
  const auto lines = store::readList(carac(), 7, "I3");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 11), "texto nuevo");
}

// The one section writer: what each rule does with the records a section already has.
TEST_F(StoreTest, SectionWriterReusesAppendsAndDeletesTheSurplusAsItsRulesSay) {
  struct Case {
    const char* what;
    store::WriteRules rules;
    std::vector<std::string> lines;
    std::vector<std::string> shown;  // read back with deleted records hidden
    std::vector<bool> deleted;       // deletion marks of the section's records afterwards
  } cases[] = {
      {"fewer lines keep the rest", {}, {"X"}, {"X", "C"}, {false, true, false}},
      {"fewer lines delete the surplus",
       {.deleteSurplus = true},
       {"X"},
       {"X"},
       {false, true, true}},
      {"more lines append after the shown ones",
       {},
       {"X", "Y", "Z"},
       {"X", "Y", "Z"},
       {false, true, false, false}},
      {"deleted ones reused first",
       {.reuseDeleted = true},
       {"X", "Y", "Z"},
       {"X", "Y", "Z"},
       {false, false, false}},
      {"nothing written deletes every one",
       {.reuseDeleted = true, .deleteSurplus = true},
       {},
       {},
       {true, true, true}},
  };
  // Each case uses a fresh company from 11 upward. before marks where the case's own records
  // start, so record r of the section sits at before + r.
  int company = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++company;
    const std::uint32_t before = carac().recordCount();
    // The section as an earlier save left it: a line, a deleted line, a line.
    store::writeText(carac(), company, "P1", {"A", "B", "C"});
    ASSERT_TRUE(carac().seek(store::sectionKey(company, "P1")));
    carac().skip(1);
    ASSERT_TRUE(store::RECLOCK(carac(), 0));
    carac().markDeleted();
    carac().unlockAll();

    store::writeText(carac(), company, "P1", c.lines, c.rules);

    // Traced for the "more lines" case: X overwrites A, Y goes into C, and Z is appended. The
    // deleted B is skipped, giving four records.
    EXPECT_EQ(carac().recordCount(), before + c.deleted.size());
    std::vector<std::string> shown;
    for (const auto& line : store::readList(carac(), company, "P1"))
      shown.push_back(line.substr(0, 1));
    EXPECT_EQ(shown, c.shown);
    for (std::uint32_t r = 1; r <= c.deleted.size(); ++r) {
      carac().go(before + r);
      EXPECT_EQ(carac().deleted(), c.deleted[r - 1]) << "record " << r;
      EXPECT_FALSE(carac().holdsRecordLock(before + r)) << "record " << r;
    }
  }
  EXPECT_TRUE(platform::Table::deletedHidden()) << "the filter is put back";
}

TEST_F(StoreTest, SlotWriteTouchesOnlyItsSlotsAndNewRecordsHoldZeros) {
  store::writeNumeric(datos(), 7, "B ", {values(1.00_eur)});
  store::writeSlots(datos(), 7, "B ", {{}, {10, {123.45_eur, -0.01_eur}}});
  EXPECT_EQ(datos().recordCount(), 2u);
  const auto b = store::readNumeric(datos(), 7, "B ", 2);
  EXPECT_EQ(b[0], values(1.00_eur)) << "a record without values is left as it was";
  for (int k = 1; k <= store::kValueSlots; ++k) {
    const Money want = k == 10 ? 123.45_eur : k == 11 ? -0.01_eur : Money();
    EXPECT_EQ(b[1][static_cast<std::size_t>(k - 1)], want) << "slot " << k;
  }
  ASSERT_TRUE(datos().seek(store::sectionKey(7, "B ")));
  datos().skip(1);
  // The raw field text is 13 characters with two decimals, matching the N(13,2) slots.
  EXPECT_EQ(datos().getText(store::kFirstValueField), "         0.00")
      << "a new record's slots are written as zeros, not left blank";
}

// The writer skips slots that already hold their value; a blank slot (left by another tool)
// reads as zero but is still written, so that every slot of a saved record holds a number.
TEST_F(StoreTest, SlotWriteFillsBlankSlotsEvenWithTheZeroTheyReadAs) {
  // Only slot 1 holds 5.00. Slots 1 to 4 are written with 5.00, zero, 7.00 and 5.00. Slot 1
  // already matches, but the blank slot 2 gets "0.00" even though it already reads as zero.
  addRecord(datos(), 7, "A6", 5.00_eur);
  store::writeSlots(datos(), 7, "A6", {{1, {5.00_eur, Money(), 7.00_eur, 5.00_eur}}});
  EXPECT_EQ(store::readNumeric(datos(), 7, "A6", 1)[0][3], 5.00_eur);
  ASSERT_TRUE(datos().seek(store::sectionKey(7, "A6")));
  const char* stored[] = {"         5.00", "         0.00", "         7.00", "         5.00"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(datos().getText(store::kFirstValueField + k), stored[k]) << "slot " << k + 1;
  EXPECT_EQ(datos().getText(store::kFirstValueField + 4), std::string(13, ' '))
      << "a slot not written stays as it was";
}

// Sums that binary floating point gets wrong reach the N(13,2) slots and come back exact.
TEST_F(StoreTest, AmountsRoundTripExactlyThroughTheValueSlots) {
  // Because the read-back equals v, Money::of must already round -0.005 to -0.01 and 0.005 to
  // 0.01. Halves go away from zero, as the stored texts show. 999999999.98 + 0.01 reaches the
  // largest N(13,2) value exactly.
  SectionValues v{};
  v[0] = 0.10_eur + 0.20_eur;
  v[1] = 999999999.99_eur;
  v[2] = -999999999.99_eur;
  v[3] = Money::of(-0.005_dec);
  v[4] = Money::of(0.005_dec);
  v[5] = 1.10_eur + 2.20_eur;
  v[6] = 999999999.98_eur + 0.01_eur;
  store::writeNumeric(datos(), 7, "A6", {v});
  EXPECT_EQ(store::readNumeric(datos(), 7, "A6", 1)[0], v);
  ASSERT_TRUE(datos().seek(store::sectionKey(7, "A6")));
  const char* stored[] = {"         0.30", " 999999999.99", "-999999999.99", "        -0.01",
                          "         0.01", "         3.30", " 999999999.99"};
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(datos().getText(store::kFirstValueField + k), stored[k]) << "slot " << k + 1;
}
