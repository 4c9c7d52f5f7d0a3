// Exact numbers in table fields: amounts in N(13,2) fields and percentages and rates in
// fields of up to four decimals go to the file and back with no binary error, through the
// one fixed-width encoder.
#include <gtest/gtest.h>

#include "platform/dbf_field.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using namespace literals;
using testing::TempDir;

class TableMoney : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(dir / "IMPORTES.DBF", {{"IMPORTE", FieldType::Numeric, 13, 2},
                                         {"TASA", FieldType::Numeric, 8, 4},
                                         {"TIPO", FieldType::Numeric, 6, 2},
                                         {"CUENTA", FieldType::Numeric, 3, 0}});
    table = Table::open(dir / "IMPORTES.DBF");
    table->appendBlank();
  }
  // The field written, then read back from a fresh open of the file.
  std::string reopened(int field) {
    auto again = Table::open(dir / "IMPORTES.DBF");
    again->go(1);
    return again->getText(field);
  }
  TempDir dir;
  std::unique_ptr<Table> table;
};

TEST_F(TableMoney, AmountsRoundTripExactlyToTheFieldLimits) {
  struct Case {
    Money amount;
    const char* stored;
  } cases[] = {
      {0.10_eur + 0.20_eur, "         0.30"},
      {1.10_eur + 2.20_eur, "         3.30"},
      {999999999.99_eur, " 999999999.99"},
      {-999999999.99_eur, "-999999999.99"},
      {-0.01_eur, "        -0.01"},
      {Money(), "         0.00"},
      {0.07_eur, "         0.07"},
      {123456789.01_eur, " 123456789.01"},
      {Money::of(-0.005_dec), "        -0.01"},
      {Money::of(0.005_dec), "         0.01"},
  };
  for (const auto& c : cases) {
    table->put(1, c.amount);
    EXPECT_EQ(reopened(1), c.stored) << c.amount;
    EXPECT_EQ(table->getMoney(1), c.amount) << c.amount;
  }
}

TEST_F(TableMoney, AnAmountBeyondTheFieldIsRefusedAndNothingWritten) {
  table->put(1, 12.34_eur);
  // Thirteen positions: a sign and nine digits, or ten digits without a sign.
  for (const Money tooWide : {10000000000.00_eur, -1000000000.00_eur}) {
    EXPECT_THROW(table->put(1, tooWide), TableError) << tooWide;
    EXPECT_EQ(table->getMoney(1), 12.34_eur);
  }
}

TEST_F(TableMoney, DecimalsAreRoundedOnceHalfAwayFromZeroToTheFieldsDecimals) {
  struct Case {
    int field;
    Decimal value;
    const char* stored;
    Decimal back;
  } cases[] = {
      {2, 33.33335_dec, " 33.3334", 33.3334_dec},
      {2, -33.33335_dec, "-33.3334", -33.3334_dec},
      {2, 100, "100.0000", 100},
      {3, 12.345_dec, " 12.35", 12.35_dec},
      {3, -12.345_dec, "-12.35", -12.35_dec},
      {3, -0.004_dec, "  0.00", 0},
      {4, 41.5_dec, " 42", 42},
      {4, -41.5_dec, "-42", -42},
      {1, 2.675_dec, "         2.68", 2.68_dec},
      {1, -2.665_dec, "        -2.67", -2.67_dec},
  };
  for (const auto& c : cases) {
    table->put(c.field, c.value);
    EXPECT_EQ(table->getText(c.field), c.stored) << c.value;
    EXPECT_EQ(table->getDecimal(c.field), c.back) << c.value;
  }
}

TEST(NumberEncoder, OneEncoderForEveryFixedWidthNumber) {
  struct Case {
    Decimal value;
    int width, decimals;
    std::optional<std::string> out;
  } cases[] = {
      {0, 6, 2, "  0.00"},
      {0.5_dec, 6, 2, "  0.50"},
      {-0.5_dec, 6, 2, " -0.50"},
      {-0.001_dec, 6, 2, "  0.00"},
      {999.995_dec, 6, 2, std::nullopt},
      {999.994_dec, 6, 2, "999.99"},
      {-99.99_dec, 6, 2, "-99.99"},
      {-100, 6, 2, std::nullopt},
      {25, 2, 0, "25"},
      {7, 3, 0, "  7"},
      {12.5_dec, 3, 0, " 13"},
      {12.5_dec, 1, 0, std::nullopt},
      {3.14159_dec, 8, 4, "  3.1416"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(encodeNumber(c.value, c.width, c.decimals), c.out)
        << c.value << " in " << c.width << "," << c.decimals;
  // A double goes through the decimal it was written as.
  EXPECT_EQ(encodeNumber(2.675, 6, 2), "  2.68");
  EXPECT_EQ(encodeNumber(-1.005, 6, 2), " -1.01");
  EXPECT_EQ(encodeNumber(1e-30, 6, 2), "  0.00");
}

}  // namespace
}  // namespace mx::platform
