/*
 * Tests a table's NDX index: the key built from an expression, seeks by key prefix, moves in key
 * order, updates when key fields change, deleted records hidden from seeks, keyed stretches,
 * numeric keys, attaching an index file, zap, and refused expressions. sections() creates the
 * table and builds its index before appending any rows, so every row enters the index through the
 * appends. It records the append order in VALOR1. group() then reads that order from the seek
 * position onward, as long as the key keeps the prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ndx_index.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::DeletedHiddenGuard;
using testing::expectIndexMatchesTable;
using testing::TempDir;

// One row for sections(): a company number and a two-character code.
struct Section {
  int company;
  const char* code;
};

// Section records appended in the given order; VALOR1 holds the append order (1, 2, ...).
std::unique_ptr<Table> sections(const TempDir& dir, const std::vector<Section>& rows,
                                const char* expression = "str(EMPRESA)+APARTADO") {
  Table::create(dir / "SOCDATOS.DBF", testing::sectionFields());
  auto table = Table::open(dir / "SOCDATOS.DBF");
  table->buildIndex(dir / "SOCDATOS.NDX", expression);
  int order = 0;
  for (const Section& s : rows) {
    table->appendBlank();
    table->put("EMPRESA", double(s.company));
    table->put("APARTADO", s.code);
    table->put("VALOR1", double(++order));
  }
  table->unlockAll();
  return table;
}

// The append order of the records the seek finds and the records after it with its key.
std::vector<int> group(Table& table, std::string_view prefix) {
  std::vector<int> seen;
  // Stops at the first key without the prefix or at eof. A failed seek returns an empty vector,
  // and an empty prefix runs to the end of the table.
  for (bool hit = table.seek(prefix); hit && !table.eof() && table.currentKey().starts_with(prefix);
       table.skip())
    seen.push_back(int(table.getNumber("VALOR1")));
  return seen;
}

// Company 7 has eight records: B at orders 2, 5, 9 and 11, PE at 1 and 10, M3 at 4 and M1 at 7.
// Companies 70, 12 and 1 have one record each.
const std::vector<Section> kCompanySeven = {{7, "PE"}, {7, "B "},  {70, "B "}, {7, "M3"},
                                            {7, "B "}, {12, "B "}, {7, "M1"},  {1, "I3"},
                                            {7, "B "}, {7, "PE"},  {7, "B "}};

TEST(TableIndex, SectionKeyIsTheCompanyRightAlignedInThreeAndTheCode) {
  TempDir dir;
  // The short form and the explicit width of 3 must give the same key.
  for (const char* expression : {"str(EMPRESA)+APARTADO", "STR(EMPRESA,3)+APARTADO"}) {
    auto table = sections(dir, {{7, "B "}, {998, "PE"}}, expression);
    table->go(1);
    EXPECT_EQ(table->currentKey(), "  7B ") << expression;
    table->go(2);
    EXPECT_EQ(table->currentKey(), "998PE") << expression;
  }
}

// Other tools store numbers left-aligned, zero-filled or signed: the key holds str()'s form
// of the number, whatever the stored text.
TEST(TableIndex, SectionKeyHoldsTheNumberInItsTextFormWhateverTheStoredText) {
  // Each pair is the text written into EMPRESA's three bytes and the key expected for it. Every
  // spelling of zero, blank included, gives "  0".
  const std::pair<const char*, const char*> cases[] = {
      {"  7", "  7B "}, {"7  ", "  7B "}, {"007", "  7B "}, {"+7 ", "  7B "}, {" -5", " -5B "},
      {"  0", "  0B "}, {"0  ", "  0B "}, {" -0", "  0B "}, {"   ", "  0B "}, {"-00", "  0B "}};
  TempDir dir;
  auto table = sections(dir, {{7, "B "}});
  const std::string original = testing::readBytes(dir / "SOCDATOS.DBF");
  // The fixed header, every descriptor and the terminator byte lead to record 1. The extra 1 skips
  // its deletion flag, which puts the offset on EMPRESA, the first field.
  const std::size_t empresa = 32 + 32 * testing::sectionFields().size() + 1 + 1;
  for (auto [stored, key] : cases) {
    std::string bytes = original;
    bytes.replace(empresa, 3, stored);
    // The file is rewritten under the open table; the test expects go(1) to read the rewritten
    // bytes.
    testing::writeBytes(dir / "SOCDATOS.DBF", bytes);
    table->go(1);
    EXPECT_EQ(table->currentKey(), key) << "stored \"" << stored << "\"";
  }
}

TEST(TableIndex, SeekFindsAKeyPrefixAndEqualKeysComeInAppendOrder) {
  TempDir dir;
  auto table = sections(dir, kCompanySeven);
  EXPECT_EQ(group(*table, "  7B "), (std::vector<int>{2, 5, 9, 11}));
  EXPECT_EQ(group(*table, "  7PE"), (std::vector<int>{1, 10}));
  // The company alone: its first section in key order, whatever the code.
  ASSERT_TRUE(table->seek("  7"));
  EXPECT_EQ(table->getText("APARTADO"), "B ");
  // Eight records, because " 70" has '7' as its second character and does not start with "  7".
  EXPECT_EQ(group(*table, "  7").size(), 8u);
  // The company with the first letter of a code.
  ASSERT_TRUE(table->seek("  7M"));
  // M1 comes before M3 in key order even though M3 was appended first.
  EXPECT_EQ(table->getText("APARTADO"), "M1");
  EXPECT_EQ(group(*table, " 70"), (std::vector<int>{3}));
  EXPECT_EQ(group(*table, "  1"), (std::vector<int>{8}));
}

TEST(TableIndex, SeekMissLeavesTheTableAtEofOnTheEmptyRecord) {
  TempDir dir;
  auto table = sections(dir, kCompanySeven);
  // These miss in four ways: a code past every company-7 code, an absent company, a key beyond
  // every key, and a prefix longer than the five-character key.
  for (const char* missing : {"  7X", "  8", "999", "  7B  "}) {
    table->go(1);
    EXPECT_FALSE(table->seek(missing)) << missing;
    EXPECT_FALSE(table->found()) << missing;
    EXPECT_TRUE(table->eof()) << missing;
    // Record 12 is one past the 11 records: the empty record, whose fields read as zero and blank.
    EXPECT_EQ(table->recno(), 12u) << missing;
    EXPECT_EQ(table->getNumber("EMPRESA"), 0) << missing;
    EXPECT_EQ(table->getText("APARTADO"), "  ") << missing;
    EXPECT_EQ(table->getNumber("VALOR1"), 0) << missing;
  }
  EXPECT_TRUE(table->seek("  7B"));
  EXPECT_TRUE(table->found());
}

TEST(TableIndex, MovesFollowKeyOrderBothWays) {
  TempDir dir;
  // The keys sort as "  1B " (4), "  7A1" (3), "  7B " (2) and " 12B " (1), which gives the
  // forward order 4, 3, 2, 1.
  auto table = sections(dir, {{12, "B "}, {7, "B "}, {7, "A1"}, {1, "B "}});
  std::vector<int> forward, backward;
  for (table->goTop(); !table->eof(); table->skip())
    forward.push_back(int(table->getNumber("VALOR1")));
  for (table->goBottom(); !table->bof(); table->skip(-1))
    backward.push_back(int(table->getNumber("VALOR1")));
  EXPECT_EQ(forward, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(backward, (std::vector<int>{1, 2, 3, 4}));
  // go(3) lands on "  7A1", so one skip reaches "  7B " (record 2). Two steps back then pass "
  // 7A1" and reach "  1B " (record 4).
  table->go(3);  // a go-to by number, then a step in key order
  table->skip();
  EXPECT_EQ(table->recno(), 2u);
  table->skip(-2);
  EXPECT_EQ(table->recno(), 4u);
}

TEST(TableIndex, WritingAKeyFieldMovesTheRecordInTheIndex) {
  TempDir dir;
  auto table = sections(dir, {{7, "B "}, {7, "B "}, {9, "B "}});
  ASSERT_TRUE(table->seek("  9B "));
  ASSERT_TRUE(table->lockRecord());
  table->put("EMPRESA", 7.0);  // joins the group of company 7 after its older records
  table->unlockAll();
  EXPECT_EQ(group(*table, "  7B "), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(table->seek("  9"));
  ASSERT_TRUE(table->seek("  7B "));
  ASSERT_TRUE(table->lockRecord());
  table->put("APARTADO", "PE");
  table->put("VALOR2", 5.0);  // not a key field: the index stays as it is
  EXPECT_EQ(group(*table, "  7B "), (std::vector<int>{2, 3}));
  EXPECT_EQ(group(*table, "  7PE"), (std::vector<int>{1}));
  // Compares the index file's entries with the keys of the table's records.
  expectIndexMatchesTable(*table, dir / "SOCDATOS.NDX");
}

TEST(TableIndex, HiddenDeletedRecordsAreSkippedBySeeksAndMoves) {
  TempDir dir;
  // Deleted records stay hidden for as long as the guard lives.
  DeletedHiddenGuard hidden(true);
  auto table = sections(dir, {{7, "I3"}, {7, "I3"}, {8, "B "}});
  ASSERT_TRUE(table->seek("  7I3"));
  ASSERT_TRUE(table->lockRecord());
  table->markDeleted();
  EXPECT_EQ(group(*table, "  7I3"), (std::vector<int>{2}));
  table->go(2);
  ASSERT_TRUE(table->lockRecord());
  table->markDeleted();
  // Both visible company-7 records are deleted, so the nearest visible key is "  8B ". The seek
  // counts as a miss and the table ends at eof.
  EXPECT_FALSE(table->seek("  7"));  // the next visible record belongs to company 8
  EXPECT_TRUE(table->eof());
  table->goTop();
  EXPECT_EQ(table->recno(), 3u);
}

// The append order of the records a keyed stretch visits, with the key each was visited under.
std::vector<std::pair<int, std::string>> stretch(Table& table, std::string_view prefix) {
  std::vector<std::pair<int, std::string>> seen;
  // The callback runs with each record of the stretch made the current record.
  table.forEachKeyed(prefix,
                     [&] { seen.emplace_back(int(table.getNumber("VALOR1")), table.currentKey()); });
  return seen;
}

TEST(TableIndex, AKeyedStretchVisitsWhatSeekAndSkipFind) {
  TempDir dir;
  DeletedHiddenGuard hidden(true);
  auto table = sections(dir, kCompanySeven);
  // The empty prefix matches every key; "  9" matches none.
  const std::string prefixes[] = {"  7", "  7B ", "  7M", " 70", "  1", "  9", ""};
  for (const std::string& prefix : prefixes) {
    std::vector<int> visited;
    for (const auto& [order, key] : stretch(*table, prefix)) {
      EXPECT_TRUE(key.starts_with(prefix)) << key;
      visited.push_back(order);
    }
    EXPECT_TRUE(table->eof());
    // The stretch must visit exactly the records a seek followed by skips finds.
    EXPECT_EQ(visited, group(*table, prefix)) << '"' << prefix << '"';
  }
  // A record hidden as deleted is passed over; a skip after the stretch stays at the end.
  ASSERT_TRUE(table->seek("  7PE"));
  ASSERT_TRUE(table->lockRecord());
  table->markDeleted();
  table->unlockAll();
  EXPECT_EQ(stretch(*table, "  7PE"), (std::vector<std::pair<int, std::string>>{{10, "  7PE"}}));
  table->skip();
  EXPECT_TRUE(table->eof());
}

// Another user moves a record to another company while the stretch is being read: the record
// is not visited under the key it no longer has, and the others are.
TEST(TableIndex, AKeyedStretchPassesOverARecordMovedMeanwhile) {
  TempDir dir;
  auto table = sections(dir, {{7, "B "}, {7, "B "}, {7, "PE"}, {8, "B "}});
  // A second Table on the same files stands in for another user.
  auto other = Table::open(dir / "SOCDATOS.DBF");
  other->attachIndex(dir / "SOCDATOS.NDX");
  std::vector<int> visited;
  table->forEachKeyed("  7", [&] {
    visited.push_back(int(table->getNumber("VALOR1")));
    // The change happens only once, after record 1 has been visited.
    if (visited.size() != 1) return;
    other->go(2);
    ASSERT_TRUE(other->lockRecord());
    other->put("EMPRESA", 9.0);
    other->unlockAll();
    other->flush();
  });
  // Record 2 now has the key "  9B " and is passed over; record 3 is still visited.
  EXPECT_EQ(visited, (std::vector<int>{1, 3}));
  EXPECT_EQ(group(*table, "  9"), (std::vector<int>{2}));
}

TEST(TableIndex, NumericKeySeeksTheNumberAndOrdersByValue) {
  TempDir dir;
  Table::create(dir / "SOCEMPRE.DBF", testing::mixedFields());
  auto table = Table::open(dir / "SOCEMPRE.DBF");
  // Records 1..4 hold 100, 2, 10 and 998. Here the index is built after the appends, not before as
  // in sections().
  for (int n : {100, 2, 10, 998}) {
    table->appendBlank();
    table->put("NUMERO", double(n));
  }
  table->buildIndex(dir / "socempre.ndx", "NUMERO");
  table->unlockAll();
  std::vector<int> order;
  for (table->goTop(); !table->eof(); table->skip())
    order.push_back(int(table->getNumber("NUMERO")));
  EXPECT_EQ(order, (std::vector<int>{2, 10, 100, 998}));
  EXPECT_TRUE(table->seek(10.0));
  EXPECT_EQ(table->recno(), 3u);
  EXPECT_EQ(table->currentKey(), numericKey(10));
  EXPECT_FALSE(table->seek(11.0));
  EXPECT_TRUE(table->eof());
  // A text seek on a numeric index throws.
  EXPECT_THROW(table->seek("  2"), TableError);
  // A new company enters the index as it is numbered.
  table->appendBlank();
  table->put("NUMERO", 3.0);
  EXPECT_TRUE(table->seek(3.0));
  EXPECT_EQ(table->recno(), 5u);
  EXPECT_TRUE(std::filesystem::exists(dir / "socempre.ndx"));
}

TEST(TableIndex, AttachedIndexIsUsedAsFoundAndKeptUpToDate) {
  TempDir dir;
  // Creates the files and closes the table. The lower-case names below must still reach the files
  // that were created upper-case.
  sections(dir, kCompanySeven).reset();
  auto table = Table::open(dir / "socdatos.dbf");
  // Opening a table does not attach its index.
  EXPECT_FALSE(table->hasIndex());
  EXPECT_THROW(table->seek("  7"), TableError);
  table->attachIndex(dir / "socdatos.ndx");
  EXPECT_TRUE(table->hasIndex());
  EXPECT_EQ(group(*table, "  7PE"), (std::vector<int>{1, 10}));
  table->appendBlank();
  table->put("EMPRESA", 7.0);
  table->put("APARTADO", "PE");
  table->put("VALOR1", 12.0);
  EXPECT_EQ(group(*table, "  7PE"), (std::vector<int>{1, 10, 12}));
  expectIndexMatchesTable(*table, dir / "SOCDATOS.NDX");
}

TEST(TableIndex, ZapEmptiesTheIndexToo) {
  TempDir dir;
  auto table = sections(dir, kCompanySeven);
  // The test locks the whole table before zap.
  ASSERT_TRUE(table->lockTable());
  table->zap();
  EXPECT_TRUE(NdxIndex::open(dir / "SOCDATOS.NDX")->entries().empty());
  EXPECT_FALSE(table->seek("  7"));
  table->appendBlank();
  table->put("EMPRESA", 7.0);
  EXPECT_TRUE(table->seek("  7"));
  expectIndexMatchesTable(*table, dir / "SOCDATOS.NDX");
}

TEST(TableIndex, BadExpressionsAndMismatchedIndexesAreRefused) {
  TempDir dir;
  auto table = sections(dir, {{7, "B "}});
  // Refused expressions: an unknown field, str() of a character field, a numeric VALOR1 added to
  // text, width 0, an unclosed parenthesis, and a number added to text without str().
  for (const char* bad : {"NADA", "str(APARTADO)+APARTADO", "str(EMPRESA)+VALOR1",
                          "str(EMPRESA,0)+APARTADO", "str(EMPRESA", "EMPRESA+APARTADO"}) {
    try {
      table->buildIndex(dir / "OTRO.NDX", bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const TableError& e) {
      EXPECT_EQ(e.kind(), TableError::Kind::BadArgument) << bad;
    }
  }
  // This table has only CLAVE, so it lacks the EMPRESA and APARTADO fields that SOCDATOS.NDX's key
  // uses.
  Table::create(dir / "TEXTO.DBF", {{"CLAVE", FieldType::Character, 2, 0}});
  auto other = Table::open(dir / "TEXTO.DBF");
  try {
    other->attachIndex(dir / "SOCDATOS.NDX");
    ADD_FAILURE() << "attached an index on fields the table lacks";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::BadIndex) << e.what();
  }
}

}  // namespace
}  // namespace mx::platform
