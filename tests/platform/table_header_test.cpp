/*
 * Checks how Table::open handles headers in the dBase layout. A damaged header must raise a
 * TableError that names the file and has the expected kind, Truncated or BadHeader. Headers laid
 * out the way other writers lay them out must open and stay writable. A record cut short after the
 * table was opened must raise Truncated when it is read. The first test builds one good two-record
 * file and then runs each Damage case on its own copy of those bytes. Each case edits fixed
 * offsets through put16 and put32, writes the result to T.DBF and opens it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using K = TableError::Kind;

// Offsets in the fixture: five fields, so the descriptors are at 32 + 32 * i and the header
// ends at 192 with 0x0D; records of 31 bytes start at 193.
constexpr std::size_t kHeader = 193, kRecord = 31;
// Each descriptor takes 32 bytes and follows the 32-byte fixed header, so descriptor(3) = 32 + 96
// = 128.
std::size_t descriptor(int i) {
  return 32 + 32 * static_cast<std::size_t>(i);
}

// Stores the low byte first (little-endian); for example, 1000 = 0x03E8 puts 0xE8 at `at` and 0x03
// at `at` + 1.
void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
// Writes the low 16-bit half first, so 0xFFFFFFFF fills all four bytes at 4..7 with 0xFF.
void put32(std::string& b, std::size_t at, unsigned v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// One damaged-file case: a label for failure messages, an edit applied to a copy of the good
// bytes, and the error kind open must report.
struct Damage {
  const char* name;
  std::function<void(std::string&)> change;
  K kind;
};

TEST(TableHeader, DamagedFilesGiveTypedErrorsNamingTheFile) {
  testing::TempDir dir;
  Table::create(dir / "BASE.DBF", testing::mixedFields());
  {
    auto table = Table::open(dir / "BASE.DBF");
    table->appendBlank();
    table->appendBlank();
  }
  // The table was destroyed at the end of the scope above, before its bytes are read here.
  const std::string good = testing::readBytes(dir / "BASE.DBF");
  // 193 + 2 * 31 + 1 = 256 bytes: the header, two records, and one trailing end-of-file byte.
  ASSERT_EQ(good.size(), kHeader + 2 * kRecord + 1);

  // Offsets used below: byte 0 is the version, 4..7 the record count, 8..9 the header length and
  // 10..11 the record length. Inside a descriptor, byte 0 starts the name, 11 is the type, 16 the
  // width and 17 the decimals. The fixture's widths 3 + 10 + 8 + 8 + 1 plus the deletion flag give
  // 31, so a record length of 30 leaves out that flag. A count of 3 needs 193 + 93 bytes, more
  // than the 256 the file has.
  const Damage cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, K::Truncated},
      {"shorter than a header", [](std::string& b) { b.resize(20); }, K::Truncated},
      {"cut inside the descriptors", [](std::string& b) { b.resize(100); }, K::Truncated},
      {"cut inside the last record", [](std::string& b) { b.resize(kHeader + kRecord + 5); },
       K::Truncated},
      {"version with memo", [](std::string& b) { b[0] = char(0x83); }, K::BadHeader},
      {"version of another format", [](std::string& b) { b[0] = 0x30; }, K::BadHeader},
      {"count beyond the file", [](std::string& b) { put32(b, 4, 3); }, K::Truncated},
      {"count at its largest", [](std::string& b) { put32(b, 4, 0xFFFFFFFFu); }, K::Truncated},
      {"header length below one field", [](std::string& b) { put16(b, 8, 33); }, K::BadHeader},
      {"header length cutting a descriptor", [](std::string& b) { put16(b, 8, 150); },
       K::BadHeader},
      {"header length stopping before the terminator", [](std::string& b) { put16(b, 8, 192); },
       K::BadHeader},
      {"header length far past the terminator",
       [](std::string& b) {
         // A header length of 1000 is past the terminator at 192.
         put16(b, 8, 1000);
         // Padding the file keeps both records inside it, so only the header length is wrong and
         // the expected kind is BadHeader rather than Truncated.
         b.resize(1000 + 2 * kRecord + 1, ' ');
       },
       K::BadHeader},
      {"header length beyond the file", [](std::string& b) { put16(b, 8, 60000); }, K::Truncated},
      {"no terminator", [](std::string& b) { b[192] = 'X'; }, K::BadHeader},
      {"no fields",
       [](std::string& b) {
         // Puts the terminator where descriptor 0 would begin.
         b[32] = 0x0D;
         put16(b, 8, 33 + 32);
       },
       K::BadHeader},
      {"record length not the sum of the widths", [](std::string& b) { put16(b, 10, 30); },
       K::BadHeader},
      {"unknown field type", [](std::string& b) { b[descriptor(1) + 11] = 'M'; }, K::BadHeader},
      {"field type zero", [](std::string& b) { b[descriptor(0) + 11] = 0; }, K::BadHeader},
      {"zero width", [](std::string& b) { b[descriptor(1) + 16] = 0; }, K::BadHeader},
      {"date of width 7", [](std::string& b) { b[descriptor(3) + 16] = 7; }, K::BadHeader},
      {"logical of width 2", [](std::string& b) { b[descriptor(4) + 16] = 2; }, K::BadHeader},
      {"numeric of width 30", [](std::string& b) { b[descriptor(0) + 16] = 30; }, K::BadHeader},
      {"decimals not below the width", [](std::string& b) { b[descriptor(2) + 17] = 8; },
       K::BadHeader},
      {"empty field name", [](std::string& b) { b[descriptor(1)] = 0; }, K::BadHeader},
      {"field name with a sign", [](std::string& b) { b[descriptor(1) + 2] = '-'; }, K::BadHeader},
      {"field name starting with a digit", [](std::string& b) { b[descriptor(1)] = '7'; },
       K::BadHeader},
      {"field name without its end",
       [](std::string& b) { b.replace(descriptor(1), 11, "ABCDEFGHIJK"); }, K::BadHeader},
      {"same field twice", [](std::string& b) { b.replace(descriptor(1), 7, "NUMERO\0", 7); },
       K::BadHeader},
  };
  // Every case starts again from `good`, so no edit carries over into the next case.
  for (const Damage& c : cases) {
    std::string bytes = good;
    c.change(bytes);
    testing::writeBytes(dir / "T.DBF", bytes);
    try {
      auto table = Table::open(dir / "T.DBF");
      ADD_FAILURE() << c.name << ": opened";
    } catch (const TableError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
      EXPECT_EQ(e.file().filename(), "T.DBF") << c.name;
      // rfind with position 0 returns 0 only when the message begins with "T.DBF: ".
      EXPECT_EQ(std::string(e.what()).rfind("T.DBF: ", 0), 0u) << c.name << ": " << e.what();
    }
  }
}

// Each variant must open, find NOMBRE as the second field, and take a write that reads back padded
// to the field's width.
TEST(TableHeader, HeadersOtherWritersMakeAreRead) {
  testing::TempDir dir;
  Table::create(dir / "BASE.DBF", testing::mixedFields());
  const std::string good = testing::readBytes(dir / "BASE.DBF");
  struct Variant {
    const char* name;
    std::function<void(std::string&)> change;
  };
  const Variant variants[] = {
      {"a padding byte after the terminator",
       [](std::string& b) {
         // The header length becomes 194 and a zero byte is inserted after the terminator at 192,
         // so records start one byte later.
         put16(b, 8, kHeader + 1);
         b.insert(kHeader, 1, '\0');
       }},
      {"lower-case names and field addresses",
       [](std::string& b) {
         b.replace(descriptor(1), 6, "nombre");
         // Bytes 12..15 of descriptor 1 receive a nonzero field address.
         put32(b, descriptor(1) + 12, 4);
       }},
      {"no date and another language byte",
       [](std::string& b) {
         // Clears bytes 1..3 (the last-update date) and changes byte 29 (the language byte).
         b[1] = b[2] = b[3] = 0;
         b[29] = 0x57;
       }},
      {"no end-of-file mark", [](std::string& b) { b.pop_back(); }},
  };
  for (const Variant& v : variants) {
    std::string bytes = good;
    v.change(bytes);
    testing::writeBytes(dir / "T.DBF", bytes);
    std::unique_ptr<Table> table;
    ASSERT_NO_THROW(table = Table::open(dir / "T.DBF")) << v.name;
    // The upper-case lookup must also find the name stored in lower case by the variant above.
    EXPECT_EQ(table->fieldNumber("NOMBRE"), 2) << v.name;
    table->appendBlank();
    table->put("NOMBRE", "ACME");
    // The file had no records, so the blank appended above is record 1.
    table->go(1);
    EXPECT_EQ(table->getText("NOMBRE"), "ACME      ") << v.name;
  }
}

TEST(TableHeader, RecordBeyondTheEndOfAShortenedFileIsATypedError) {
  testing::TempDir dir;
  Table::create(dir / "T.DBF", testing::mixedFields());
  auto table = Table::open(dir / "T.DBF");
  table->appendBlank();
  table->appendBlank();
  // 193 + 31 + 3 = 227 bytes: record 1 stays whole and record 2 keeps only 3 of its 31 bytes.
  std::filesystem::resize_file(dir / "T.DBF", kHeader + kRecord + 3);
  table->go(1);
  try {
    table->go(2);
    ADD_FAILURE() << "read a record the file does not hold";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), K::Truncated) << e.what();
  }
}

}  // namespace
}  // namespace mx::platform
