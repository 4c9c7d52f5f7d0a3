/*
 * Tests encodeMemFile and decodeMemFile against the byte layout of a memory-variable file. Each
 * variable is a 32-byte header followed by its value, and the file ends with 0x1A. The header
 * holds the name from offset 0, a type code at offset 11 and two size bytes at 16 and 17. Encoding
 * tests compare whole byte strings built with header and doubleBytes. Decoding tests check which
 * variables survive damaged or foreign input. Round-trip tests require unchanged records,
 * including unknown or odd ones, to be written back byte for byte.
 */
#include "platform/mem_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace mx::platform;

namespace {
// The 32-byte header the file holds for a variable: name, type code, offsets 16 and 17.
std::string header(std::string_view name, unsigned char type, unsigned char len0,
                   unsigned char len1) {
  // The name is copied from offset 0 without a limit, and the type then overwrites offset 11. For
  // a name longer than 11 bytes, that byte is lost.
  std::string h(32, '\0');
  std::memcpy(h.data(), name.data(), name.size());
  h[11] = static_cast<char>(type);
  h[16] = static_cast<char>(len0);
  h[17] = static_cast<char>(len1);
  return h;
}

std::string doubleBytes(double v) {
  // The double's own memory bytes are used, so expected records follow the host's byte order.
  std::string b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

struct EncodeCase {
  const char* what;
  MemVar var;
  std::string bytes;  // the record, without the closing 0x1A
};
}  // namespace

// Text (0xC3) stores its length plus the closing zero, low byte first. 40 blanks give 41/0, and
// 300 letters give 301 = 1*256 + 45, so 45/1. Numbers (0xCE) store width and decimals at 16 and
// 17, with offset 16 holding width + decimals + 1 when there are decimals: width 3 with 1 decimal
// gives 5/1. Dates (0xC4) hold the Julian day as a double, logicals (0xCC) one byte, and names are
// cut to 10 characters.
TEST(MemFileEncode, RecordsMatchTheFileLayoutToTheByte) {
  const EncodeCase cases[] = {
      {"40 blanks: length 41 at offset 16",
       {"MMEMPRENOM", std::string(40, ' ')},
       header("MMEMPRENOM", 0xC3, 41, 0) + std::string(40, ' ') + '\0'},
      {"empty text: length 1",
       {"MMEMAVISO", std::string()},
       header("MMEMAVISO", 0xC3, 1, 0) + '\0'},
      {"bell", {"MMEMAVISO", std::string("\a")}, header("MMEMAVISO", 0xC3, 2, 0) + "\a" + '\0'},
      {"text of 300: length in two bytes",
       {"MMEMX", std::string(300, 'a')},
       header("MMEMX", 0xC3, 45, 1) + std::string(300, 'a') + '\0'},
      {"66 width 3: 3/0",
       {"MMEMPAGINA", 66.0, 3, 0},
       header("MMEMPAGINA", 0xCE, 3, 0) + doubleBytes(66.0)},
      {"1.5 width 3 dec 1: 5/1",
       {"MMEMX", 1.5, 3, 1},
       header("MMEMX", 0xCE, 5, 1) + doubleBytes(1.5)},
      {"date: Julian day as double",
       {"MMEMFECHA", Date::fromYmd(2019, 1, 1)},
       header("MMEMFECHA", 0xC4, 1, 0) + doubleBytes(2458485.0)},
      {"logical true", {"MMEMSI", true}, header("MMEMSI", 0xCC, 1, 0) + '\1'},
      {"logical false", {"MMEMNO", false}, header("MMEMNO", 0xCC, 1, 0) + '\0'},
      {"name cut at 10",
       {"MMEMTOOLONGX", std::string("+")},
       header("MMEMTOOLON", 0xC3, 2, 0) + "+" + '\0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeMemFile({c.var}), c.bytes + '\x1A') << c.what;
  }
}

TEST(MemFileEncode, TextsOf65535OrMoreAreCutTo65534PlusTerminator) {
  // 70000 letters are cut to 65534 plus the zero, 65535 bytes in all, which fills both size bytes
  // with 0xFF.
  const std::string bytes = encodeMemFile({{"MMEMX", std::string(70000, 'x')}});
  ASSERT_EQ(bytes.size(), 32u + 65535u + 1u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[16]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 0xFF);
  EXPECT_EQ(bytes[32 + 65534], '\0');
  const auto back = decodeMemFile(bytes);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::get<std::string>(back[0].value), std::string(65534, 'x'));
}

TEST(MemFileDecode, WhatIsWrittenReadsBackWithWidthAndDecimals) {
  const std::vector<MemVar> vars = {
      {"MMEMPRENOM", std::string(40, ' ')},
      {"MMEMPAGINA", 66.0, 3, 0},
      {"MMEMX", 1.5, 3, 1},
      {"MMEMFECHA", Date::fromYmd(2018, 12, 31)},
      {"MMEMSI", true},
      {"MMEMVACIO", std::string()},
  };
  // Width and decimals survive the round trip along with name and value.
  const auto back = decodeMemFile(encodeMemFile(vars));
  ASSERT_EQ(back.size(), vars.size());
  for (std::size_t i = 0; i < vars.size(); ++i) {
    EXPECT_EQ(back[i].name, vars[i].name);
    EXPECT_EQ(back[i].value, vars[i].value) << vars[i].name;
    EXPECT_EQ(back[i].width, vars[i].width) << vars[i].name;
    EXPECT_EQ(back[i].decimals, vars[i].decimals) << vars[i].name;
  }
}

TEST(MemFileDecode, DamagedAndForeignRecords) {
  const std::string text = header("MMEMCOLOR", 0xC3, 2, 0) + "+" + '\0';
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;  // the variables read, in order
  };
  // Decoding stops quietly at 0x1A, at the end of the bytes, or before fewer than 32 trailing
  // bytes. An unknown type such as 0xC1 has no value bytes, whatever its size bytes say, so the
  // next header follows at once. A record whose value is cut short is dropped and ends decoding,
  // while earlier variables are kept.
  const Case cases[] = {
      {"ends with 0x1A after the last record", text + '\x1A', {"MMEMCOLOR"}},
      {"ends right after the last record", text, {"MMEMCOLOR"}},
      {"fewer than 32 bytes of rubbish at the end", text + std::string(31, '\x55'), {"MMEMCOLOR"}},
      {"unknown type: its header alone is its record",
       header("MMEMRARO", 0xC1, 9, 0) + text + '\x1A',
       {"MMEMRARO", "MMEMCOLOR"}},
      {"type without the high bit is read all the same",
       header("MMEMCOLOR", 'C', 2, 0) + "+" + '\0' + '\x1A',
       {"MMEMCOLOR"}},
      {"short text ends the record without a variable",
       text + header("MMEMPRENOM", 0xC3, 41, 0) + std::string(39, ' '),
       {"MMEMCOLOR"}},
      {"short number",
       text + header("MMEMPAGINA", 0xCE, 3, 0) + std::string(7, '\0'),
       {"MMEMCOLOR"}},
      {"short logical", text + header("MMEMSI", 0xCC, 1, 0), {"MMEMCOLOR"}},
      {"empty file", "", {}},
      {"only the end byte", "\x1A", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& v : decodeMemFile(c.bytes)) names.push_back(v.name);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(MemFileDecode, NameEndsAtOffsetTenAndAtTheFirstZero) {
  // The first 11 bytes are rewritten so offset 10 holds 'G' instead of a zero. The decoded name
  // still stops at 10 letters, so offset 10 is never part of it.
  std::string h = header("MMEMABCDEFGH", 0xC3, 2, 0);  // 12 letters: offsets 10 and 11 overwritten
  h.replace(0, 11, "MMEMABCDEFG");
  h[11] = static_cast<char>(0xC3);
  const auto vars = decodeMemFile(h + "+" + '\0');
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].name, "MMEMABCDEF");
}

TEST(MemFileDecode, DateTimeReadsAsItsDayAndNonsenseDatesAsEmpty) {
  struct Case {
    unsigned char type;
    double stored;
    Date expected;
  };
  // Date-time (0xD4) keeps only its day: 2458485.75 gives 2019-01-01. Zero, negative, NaN and huge
  // stored values give an empty Date.
  const Case cases[] = {
      {0xD4, 2458485.75, Date::fromYmd(2019, 1, 1)},
      {0xC4, 2458849.0, Date::fromYmd(2019, 12, 31)},
      {0xC4, 0.0, Date()},
      {0xC4, -5.0, Date()},
      {0xC4, std::numeric_limits<double>::quiet_NaN(), Date()},
      {0xD4, 1e300, Date()},
  };
  for (const auto& c : cases) {
    const auto vars = decodeMemFile(header("MMEMFECHA", c.type, 1, 0) + doubleBytes(c.stored));
    ASSERT_EQ(vars.size(), 1u) << c.stored;
    EXPECT_EQ(std::get<Date>(vars[0].value), c.expected) << c.stored;
  }
}

TEST(MemFileDecode, NumberWidthComesBackWithoutTheDecimalsPart) {
  // Size bytes 12/2 give width 12 - 2 - 1 = 9, reversing the encoding rule.
  const auto vars = decodeMemFile(header("MMEMX", 0xCE, 12, 2) + doubleBytes(1234.56));
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].width, 9);
  EXPECT_EQ(vars[0].decimals, 2);
  EXPECT_DOUBLE_EQ(std::get<double>(vars[0].value), 1234.56);
}

TEST(MemFileRecords, WhatIsReadIsWrittenBackToTheByte) {
  // Offsets 13 and 20 get reserved bytes, and offset 10, just after the name, gets 'Z'.
  // Re-encoding must reproduce them all.
  std::string oddHeader = header("MMEMVIEJA", 0xC3, 3, 0);
  oddHeader[13] = '\x7F';  // reserved bytes and a name with bytes after its end
  oddHeader[20] = '\x01';
  oddHeader[10] = 'Z';
  struct Case {
    const char* what;
    std::string record;
  };
  // These records carry values that make no sense, such as a NaN, a logical of 5 or a width of 1
  // under 2 decimals. Each must still be decoded to one variable and written back unchanged.
  const Case cases[] = {
      {"date-time keeps its time and its type",
       header("MMEMFECHA", 0xD4, 1, 0) + doubleBytes(2458485.75)},
      {"unknown type", header("MMEMRARO", 0xC1, 9, 0)},
      {"reserved bytes and the byte after the name", oddHeader + "ab" + '\0'},
      {"text with a byte other than 0x00 at its end", header("MMEMX", 0xC3, 3, 0) + "abc"},
      {"number width smaller than its decimals", header("MMEMN", 0xCE, 1, 2) + doubleBytes(0.25)},
      {"NaN number", header("MMEMN", 0xCE, 3, 0) + doubleBytes(std::nan("7"))},
      {"nonsense date", header("MMEMD", 0xC4, 1, 0) + doubleBytes(-3)},
      {"logical other than 0 or 1", header("MMEMSI", 0xCC, 1, 0) + '\x05'},
      {"type without the high bit", header("MMEMCOLOR", 'C', 2, 0) + "+" + '\0'},
  };
  for (const Case& c : cases) {
    const auto vars = decodeMemFile(c.record + '\x1A');
    ASSERT_EQ(vars.size(), 1u) << c.what;
    EXPECT_EQ(encodeMemFile(vars), c.record + '\x1A') << c.what;
  }
}

TEST(MemFileRecords, AChangedValueIsWrittenAfreshInItsOwnType) {
  auto vars = decodeMemFile(header("MMEMFECHA", 0xD4, 1, 0) + doubleBytes(2458485.75) +
                            header("MMEMRARO", 0xC1, 9, 0));
  ASSERT_EQ(vars.size(), 2u);
  // Decoded date-time compares equal to its plain date.
  EXPECT_EQ(vars[0].value, (MemVar::Value(Date::fromYmd(2019, 1, 1))));
  // Once a value is replaced, its record is rebuilt from the new value's type. The date-time
  // becomes a 0xC4 date with day 2458486, and the unknown record becomes a 0xC3 text of size 2.
  vars[0].value = Date::fromYmd(2019, 1, 2);
  vars[1].value = std::string("+");
  EXPECT_EQ(encodeMemFile(vars), header("MMEMFECHA", 0xC4, 1, 0) + doubleBytes(2458486.0) +
                                     header("MMEMRARO", 0xC3, 2, 0) + "+" + '\0' + '\x1A');
}
