/*
 * Tests the list layouts chosen by a two-letter code. Each layout's fields place a slice of a
 * 78-character record text (from, width, 1-based) at a screen column, with an entry order.
 * decodeEntry turns a record text into a ListEntry of text and number slots, and encodeEntry turns
 * it back. fitsStored decides whether a number can be stored in its field's width, and blankEntry
 * decides whether an entry counts as empty. readDetail and writeDetail edit the parts of a
 * position record while keeping the parts they do not own.
 */
#include "shell/list_layout.h"

#include <gtest/gtest.h>

#include <set>

using namespace mx::shell;
using namespace mx::platform::literals;
using mx::platform::Decimal;

namespace {

// Only these codes have a layout; "I3", for example, gets nullptr.
constexpr const char* kCodes[] = {"I2", "I4", "P1", "P2", "T1", "VI"};

// A 78-character record text with pieces at 1-based positions.
std::string record(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line(78, ' ');
  // Positions are 1-based, hence from - 1.
  for (const auto& [from, text] : pieces) line.replace(from - 1, text.size(), text);
  return line;
}

}  // namespace

TEST(ListLayout, EveryLayoutFitsItsRecordAndItsRowWithoutOverlaps) {
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const ListLayout* layout = listLayout(code);
    ASSERT_NE(layout, nullptr);
    std::set<int> positions, columns, entered;
    for (const auto& f : layout->fields) {
      // Each record position may belong to only one field.
      for (int p = f.from; p < f.from + f.width; ++p) EXPECT_TRUE(positions.insert(p).second);
      EXPECT_LE(f.from + f.width - 1, 78);
      // Fields with column 0 or listWide take no place on the row, so they are left out of the
      // column-overlap check.
      if (f.column == 0 || f.listWide) continue;
      // On screen a field is as wide as its picture when it has one, and as wide as its width
      // otherwise.
      const int shown = f.picture.empty() ? f.width : static_cast<int>(f.picture.size());
      for (int c = f.column; c < f.column + shown; ++c) EXPECT_TRUE(columns.insert(c).second);
      EXPECT_GE(f.column, 1);
      EXPECT_LE(f.column + shown - 1, 78);
    }
    // The entry order may not repeat a field, and it may name only fields that are shown on the
    // row.
    for (int i : layout->order) {
      EXPECT_TRUE(entered.insert(i).second);
      EXPECT_GT(layout->fields.at(static_cast<std::size_t>(i)).column, 0);
    }
  }
  EXPECT_EQ(listLayout("I3"), nullptr);
}

TEST(ListLayout, RecordTextRoundTripsThroughAnEntry) {
  const struct Case {
    const char* code;
    std::string line;
  } cases[] = {
      {"I2", record({{1, "CALLE MAYOR 1"}, {51, "ABC123"}})},
      {"I4", record({{1, " 12345678Z"}, {11, "PEREZ PEREZ"}, {46, "F1+ P+"}})},
      {"P1",
       record(
           {{1, "B12345678"}, {11, "SOCIEDAD"}, {46, "28"}, {48, "   1234.50"}, {58, " 12.50"}})},
      {"P2", record({{1, "B12345678"},
                     {11, "FILIAL"},
                     {40, "08"},
                     {42, "-999999.99"},
                     {52, "100.00"},
                     {58, "JX"},
                     {60, " 10.00"},
                     {66, " 20.00"}})},
      {"T1", record({{1, "A11111111"},
                     {11, "SOCIO"},
                     {40, "46"},
                     {42, "   6000.00"},
                     {52, " 60.1234"},
                     {60, "FRX"}})},
      {"VI",
       record(
           {{1, "X1234567"}, {16, "VINCULADA"}, {42, "28"}, {44, "    100.00"}, {54, "FA10I1A"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const ListLayout& layout = *listLayout(c.code);
    // Decoding then encoding must give back the same 78 characters, blanks included.
    EXPECT_EQ(encodeEntry(layout, decodeEntry(layout, c.line)), c.line);
  }
}

// P1's amount (positions 48 to 57) and percent (58 to 63) are written with two decimals,
// right-aligned, and blank when zero. T1's field 4 keeps four decimals, so 33.33333 is written as
// " 33.3333".
TEST(ListLayout, NumbersAreRightAlignedWithTheirDecimalsAndBlankWhenZero) {
  const ListLayout& p1 = *listLayout("P1");
  const ListLayout& t1 = *listLayout("T1");
  ListEntry e = emptyEntry(p1);
  e.text[0] = "B1        ";
  EXPECT_EQ(encodeEntry(p1, e).substr(47, 16), std::string(16, ' '));
  e.number[3] = 1234.5_dec;
  e.number[4] = -12.3_dec;
  EXPECT_EQ(encodeEntry(p1, e).substr(47, 16), "   1234.50-12.30");
  ListEntry t = emptyEntry(t1);
  t.number[4] = 33.33333_dec;
  EXPECT_EQ(encodeEntry(t1, t).substr(51, 8), " 33.3333");
}

// Blanks, embedded spaces and letters read back as 0. "     0.105" reads as 0.105, with more
// decimals than the field writes.
TEST(ListLayout, StoredNumbersReadBackAndAnythingElseReadsAsZero) {
  const ListLayout& p1 = *listLayout("P1");
  const struct Case {
    const char* amount;
    Decimal value;
  } cases[] = {{"          ", 0},        {"   1234.50", 1234.5_dec}, {"-999999.99", -999999.99_dec},
               {"12 34     ", 0},        {"ABC       ", 0},          {"1234567.89", 1234567.89_dec},
               {"     0.105", 0.105_dec}};
  for (const auto& c : cases)
    EXPECT_EQ(decodeEntry(p1, record({{48, c.amount}})).number[3], c.value) << c.amount;
}

// A ten-place amount with two decimals holds at most 9999999.99. A negative one loses a place to
// the sign, so -1000000 is refused. Rounding to the cent is applied first: 9999999.995 would
// become 10000000.00, which is too wide. The six-place percent refuses -100 because "-100.00"
// needs seven places. T1's eight-place field takes "100.0000".
TEST(ListLayout, AValueThatDoesNotFitItsWidthIsRefusedNotCut) {
  const ListLayout& p1 = *listLayout("P1");
  const SubField& amount = p1.fields[3];
  const SubField& percent = p1.fields[4];
  const struct Case {
    const SubField& field;
    Decimal value;
    bool fits;
  } cases[] = {{amount, 9999999.99_dec, true},  {amount, 10000000, false},
               {amount, -999999.99_dec, true},  {amount, -1000000, false},
               {amount, 9999999.994_dec, true}, {amount, 9999999.995_dec, false},
               {percent, 999.99_dec, true},     {percent, -99.99_dec, true},
               {percent, -100, false},          {listLayout("T1")->fields[4], 100, true}};
  for (const auto& c : cases) EXPECT_EQ(fitsStored(c.field, c.value), c.fits) << c.value;
}

// Only the first entered field decides blankness: a name and an amount without a code still make a
// blank entry.
TEST(ListLayout, BlankFirstEnteredFieldMakesABlankEntry) {
  const ListLayout& p2 = *listLayout("P2");
  ListEntry e = emptyEntry(p2);
  e.text[1] = "NAME WITHOUT CODE";
  e.number[3] = 5;
  EXPECT_TRUE(blankEntry(p2, e));
  e.text[0] = "B1        ";
  EXPECT_FALSE(blankEntry(p2, e));
}

TEST(PositionDetail, RebuildingKeepsTheCarriedParts) {
  // The detail owns the date (1 to 8), notary (11 to 25), province (37 and 38) and domicile (39 to
  // 53). Positions 9 and 10, 26 to 36, and 54 to 78 are carried over unchanged from the old
  // record.
  const std::string old = record({{1, "15-06-18"},
                                  {9, "05"},
                                  {11, "NOTARIO VIEJO"},
                                  {26, "KEEPMIDDLE1"},
                                  {37, "28"},
                                  {39, "MADRID"},
                                  {54, "TAIL KEPT UNCHANGED 12345"}});
  PositionDetail d = readDetail(old);
  EXPECT_EQ(d.date, "15-06-18");
  // Read fields keep their trailing blanks, and writeDetail pads a shorter value such as "SEVILLA"
  // back to its width.
  EXPECT_EQ(d.notary, "NOTARIO VIEJO  ");
  EXPECT_EQ(d.province, "28");
  EXPECT_EQ(d.domicile, "MADRID         ");
  d.date = "01-02-19";
  d.domicile = "SEVILLA";
  const std::string rebuilt = writeDetail(d, old);
  EXPECT_EQ(rebuilt, record({{1, "01-02-19"},
                             {9, "05"},
                             {11, "NOTARIO VIEJO"},
                             {26, "KEEPMIDDLE1"},
                             {37, "28"},
                             {39, "SEVILLA"},
                             {54, "TAIL KEPT UNCHANGED 12345"}}));
}

TEST(PositionDetail, PositionNamesFollowTheCodeTable) {
  // Names are padded to 14 characters, and a code with no entry gives an empty string.
  EXPECT_EQ(positionName('1'), "ADMIN.UNICO   ");
  EXPECT_EQ(positionName('0'), "AUDITOR       ");
  EXPECT_EQ(positionName(' '), "SOLO SOCIO    ");
  EXPECT_EQ(positionName('R'), "REPRESENTANTE ");
  EXPECT_EQ(positionName('X'), "");
}
