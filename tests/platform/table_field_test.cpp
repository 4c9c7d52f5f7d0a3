/*
 * Tests reading and writing single fields of a Table with mixed field types. Fields are found by
 * name in any case or by a number starting at 1. Text is padded or cut to its width, numbers are
 * rounded and refused past their width, and dates and logicals round-trip. Malformed stored bytes
 * read as zero or empty, and the blank record past the end refuses writes. Table::create is
 * checked for the definitions it refuses and for the header bytes it writes. Each fixture test
 * starts on one blank appended record.
 */
#include <gtest/gtest.h>

#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::TempDir;

class TableFields : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(dir / "MIXTO.DBF", testing::mixedFields());
    table = Table::open(dir / "MIXTO.DBF");
    table->appendBlank();
  }
  TempDir dir;
  std::unique_ptr<Table> table;
};

TEST_F(TableFields, FieldsAreFoundByNameInAnyCaseAndByNumber) {
  // Numbering starts at 1, so 0 is what an unknown name gets.
  EXPECT_EQ(table->fieldNumber("NOMBRE"), 2);
  EXPECT_EQ(table->fieldNumber("nombre"), 2);
  EXPECT_EQ(table->fieldNumber("NADA"), 0);
  table->put("nombre", "ACME");
  // NOMBRE is 10 wide, so "ACME" is stored with six trailing blanks.
  EXPECT_EQ(table->getText(2), "ACME      ");
  table->put(1, 7.0);
  EXPECT_EQ(table->getNumber("Numero"), 7);
}

TEST_F(TableFields, BadFieldNumberOrNameOrTypeIsABadArgument) {
  // Returns Io when nothing is thrown, so a call that throws nothing fails the BadArgument checks
  // below.
  auto kindOf = [](auto&& call) {
    try {
      call();
    } catch (const TableError& e) {
      return e.kind();
    }
    return TableError::Kind::Io;
  };
  using K = TableError::Kind;
  // 0 and 6 lie outside the five fields; the remaining calls mix up field types.
  EXPECT_EQ(kindOf([&] { table->getText(0); }), K::BadArgument);
  EXPECT_EQ(kindOf([&] { table->getText(6); }), K::BadArgument);
  EXPECT_EQ(kindOf([&] { table->getText("NADA"); }), K::BadArgument);
  EXPECT_EQ(kindOf([&] { table->getNumber("NOMBRE"); }), K::BadArgument);
  EXPECT_EQ(kindOf([&] { table->put("IMPORTE", "12"); }), K::BadArgument);
  EXPECT_EQ(kindOf([&] { table->put("PERINI", true); }), K::BadArgument);
}

TEST_F(TableFields, TextIsBlankPaddedOrCutToTheWidth) {
  struct Case {
    std::string in, stored;
  } cases[] = {{"", "          "},
               {"ABC", "ABC       "},
               {"0123456789", "0123456789"},
               {"0123456789XYZ", "0123456789"},
               {"\xA5"
                "AND\xA3",
                "\xA5"
                "AND\xA3     "}};  // cp850 bytes pass unchanged
  // Each case is checked straight after put and again after go(1) reloads the record.
  for (const auto& c : cases) {
    table->put("NOMBRE", c.in);
    EXPECT_EQ(table->getText("NOMBRE"), c.stored) << c.in;
    table->go(1);
    EXPECT_EQ(table->getText("NOMBRE"), c.stored) << "re-read " << c.in;
  }
}

TEST_F(TableFields, NumbersAreRoundedToTheDecimalsAndRightAligned) {
  struct Case {
    double in;
    std::string stored;
    double back;
  } cases[] = {{0, "    0.00", 0},
               {12.5, "   12.50", 12.5},
               {2.675, "    2.68", 2.68},
               {-2.675, "   -2.68", -2.68},
               {1.004, "    1.00", 1.0},
               {-0.001, "    0.00", 0},
               {99999.99, "99999.99", 99999.99},
               {-9999.99, "-9999.99", -9999.99},
               {0.125, "    0.13", 0.13}};
  // IMPORTE is 8 wide with 2 decimals, and halves round away from zero: 2.675 gives "2.68"
  // although the double lies just below 2.675. -0.001 rounds to 0 and is stored with no minus
  // sign.
  for (const auto& c : cases) {
    table->put("IMPORTE", c.in);
    EXPECT_EQ(table->getText("IMPORTE"), c.stored) << c.in;
    EXPECT_DOUBLE_EQ(table->getNumber("IMPORTE"), c.back) << c.in;
  }
  // NUMERO has no decimals, so 41.5 rounds to 42, right-aligned in 3 characters.
  table->put("NUMERO", 41.5);
  EXPECT_EQ(table->getText("NUMERO"), " 42");
}

TEST_F(TableFields, NumberWiderThanTheFieldIsRefusedAndNothingWritten) {
  table->put("IMPORTE", 1.5);
  // 100000.00 and -10000.00 need 9 characters, and 99999.995 rounds up to 100000.00; each refusal
  // leaves "    1.50" stored.
  for (double tooWide : {100000.0, -10000.0, 99999.995, 1e300}) {
    try {
      table->put("IMPORTE", tooWide);
      ADD_FAILURE() << tooWide << " was accepted";
    } catch (const TableError& e) {
      EXPECT_EQ(e.kind(), TableError::Kind::BadArgument);
    }
    table->go(1);
    EXPECT_EQ(table->getText("IMPORTE"), "    1.50") << tooWide;
  }
  // 1000 does not fit NUMERO's 3 characters.
  EXPECT_THROW(table->put("NUMERO", 1000.0), TableError);
}

TEST_F(TableFields, DatesAndLogicalsRoundTrip) {
  // A blank record reads an empty date and a false logical.
  EXPECT_TRUE(table->getDate("PERINI").empty());
  EXPECT_FALSE(table->getLogical("JURIDICA"));
  table->put("PERINI", Date::fromYmd(2019, 12, 31));
  table->put("JURIDICA", true);
  table->go(1);
  EXPECT_EQ(table->getText("PERINI"), "20191231");
  EXPECT_EQ(table->getDate("PERINI"), Date::fromYmd(2019, 12, 31));
  EXPECT_EQ(table->getText("JURIDICA"), "T");
  EXPECT_TRUE(table->getLogical("JURIDICA"));
  // An empty Date is stored as eight blanks.
  table->put("PERINI", Date());
  table->put("JURIDICA", false);
  EXPECT_EQ(table->getText("PERINI"), "        ");
  EXPECT_EQ(table->getText("JURIDICA"), "F");
}

TEST_F(TableFields, UnreadableStoredValuesReadAsZeroAndEmpty) {
  // Locks are released and the table is closed before its bytes are edited directly, and it is
  // reopened afterwards.
  table->unlockAll();
  table.reset();
  std::string bytes = testing::readBytes(dir / "MIXTO.DBF");
  const std::size_t rec = 32 * 6 + 1;      // header of five fields
  bytes.replace(rec + 1, 3, "1*3");        // NUMERO
  bytes.replace(rec + 14, 8, "****.**");   // IMPORTE, a width overflow left by another tool
  bytes.replace(rec + 22, 8, "20191399");  // PERINI, no such day
  bytes.replace(rec + 30, 1, "?");         // JURIDICA
  testing::writeBytes(dir / "MIXTO.DBF", bytes);
  table = Table::open(dir / "MIXTO.DBF");
  // Each unreadable value reads as zero, an empty date or false instead of throwing.
  EXPECT_EQ(table->getNumber("NUMERO"), 0);
  EXPECT_EQ(table->getNumber("IMPORTE"), 0);
  EXPECT_TRUE(table->getDate("PERINI").empty());
  EXPECT_FALSE(table->getLogical("JURIDICA"));
}

TEST_F(TableFields, PhantomRecordAtEofReadsBlanksZerosAndIsNotWritable) {
  table->put("NOMBRE", "ACME");
  table->put("IMPORTE", 3.0);
  // Skipping past the last record lands on a phantom at recno 2, one past the count.
  table->skip();
  ASSERT_TRUE(table->eof());
  EXPECT_EQ(table->recno(), 2u);
  EXPECT_EQ(table->getText("NOMBRE"), std::string(10, ' '));
  EXPECT_EQ(table->getNumber("IMPORTE"), 0);
  EXPECT_TRUE(table->getDate("PERINI").empty());
  EXPECT_FALSE(table->getLogical("JURIDICA"));
  EXPECT_FALSE(table->deleted());
  // The phantom refuses writes, and record 1 keeps its values.
  EXPECT_THROW(table->put("NOMBRE", "X"), TableError);
  table->go(1);
  EXPECT_EQ(table->getText("NOMBRE"), "ACME      ");
}

TEST(TableCreate, BadDefinitionsAreRefused) {
  TempDir dir;
  const std::vector<std::vector<FieldDef>> bad = {
      {},
      {{"", FieldType::Character, 5, 0}},
      {{"NOMBRELARGO", FieldType::Character, 5, 0}},
      {{"1NOMBRE", FieldType::Character, 5, 0}},
      {{"NOM BRE", FieldType::Character, 5, 0}},
      {{"NOMBRE", FieldType::Character, 0, 0}},
      {{"NOMBRE", FieldType::Character, 255, 0}},
      {{"IMPORTE", FieldType::Numeric, 20, 0}},
      {{"IMPORTE", FieldType::Numeric, 4, 4}},
      {{"FECHA", FieldType::Date, 6, 0}},
      {{"SI", FieldType::Logical, 2, 0}},
      {{"A", FieldType::Character, 1, 0}, {"a", FieldType::Character, 1, 0}},
      {{"MEMO", static_cast<FieldType>('M'), 10, 0}},
  };
  // The refused cases are: no fields, an empty name, an 11-letter name, a leading digit, a space
  // in the name, widths outside range for each type, decimals filling the width, a name repeated
  // in another case, and type 'M'.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    try {
      Table::create(dir / "MALA.DBF", bad[i]);
      ADD_FAILURE() << "definition " << i << " was accepted";
    } catch (const TableError& e) {
      EXPECT_EQ(e.kind(), TableError::Kind::BadArgument) << i;
    }
    // A refused definition leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "MALA.DBF")) << i;
  }
}

TEST(TableCreate, WritesTheHeaderAndEndMarkOfAnEmptyTable) {
  TempDir dir;
  Table::create(dir / "VACIA.DBF",
                {{"CLAVE", FieldType::Character, 2, 0}, {"IMPORTE", FieldType::Numeric, 12, 2}});
  const std::string bytes = testing::readBytes(dir / "VACIA.DBF");
  // One header block and two field descriptors of 32 bytes, then the 0x0D terminator and the 0x1A
  // end mark: 96 + 1 + 1 = 98 bytes.
  ASSERT_EQ(bytes.size(), 32u * 3 + 1 + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));           // no records
  // The header length is 97, the three blocks plus the terminator.
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 97);           // header length
  // The record length counts one deletion-flag byte before the fields.
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 1 + 2 + 12);  // record length
  // In each descriptor the name is padded with NULs, and the type letter, width and decimals
  // follow at offsets 11, 16 and 17.
  EXPECT_EQ(bytes.substr(32, 6), std::string("CLAVE\0", 6));
  EXPECT_EQ(bytes[32 + 11], 'C');
  EXPECT_EQ(bytes[64 + 11], 'N');
  EXPECT_EQ(bytes[64 + 16], 12);
  EXPECT_EQ(bytes[64 + 17], 2);
  EXPECT_EQ(bytes[96], 0x0D);
  EXPECT_EQ(bytes[97], 0x1A);
  auto table = Table::open(dir / "VACIA.DBF");
  EXPECT_EQ(table->recordCount(), 0u);
  // A table with no records is at both eof and bof when opened.
  EXPECT_TRUE(table->eof());
  EXPECT_TRUE(table->bof());
}

}  // namespace
}  // namespace mx::platform
