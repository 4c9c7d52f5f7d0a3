// Index files written by the engine, read by another NDX reader (Xbase64): the same records
// in the same order, and the same records found by key.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xbase64/xbase64.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/ndx_index.h"

namespace fs = std::filesystem;
using mx::platform::IndexEntry;
using mx::platform::KeyType;
using mx::platform::NdxIndex;
using mx::platform::numericKey;

namespace {

struct Row {
  int empresa;
  std::string apartado;  // 2 characters
  std::string nombre;    // 8 characters
};

// A dBASE III table with EMPRESA N(3), APARTADO C(2), NOMBRE C(8).
void writeDbf(const fs::path& file, const std::vector<Row>& rows) {
  struct Field {
    const char* name;
    char type;
    int length;
  } fields[] = {{"EMPRESA", 'N', 3}, {"APARTADO", 'C', 2}, {"NOMBRE", 'C', 8}};
  const int recordLength = 1 + 3 + 2 + 8;
  const int headerLength = 32 + 32 * 3 + 1;
  std::string out(32, '\0');
  out[0] = 0x03;
  out[1] = 119;
  out[2] = 12;
  out[3] = 13;
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(4, static_cast<std::uint32_t>(rows.size()));
  out[8] = static_cast<char>(headerLength & 0xFF);
  out[9] = static_cast<char>(headerLength >> 8);
  out[10] = static_cast<char>(recordLength);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.name, std::strlen(f.name));
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    out += d;
  }
  out += '\x0D';
  for (const auto& r : rows) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %3d%-2.2s%-8.8s", r.empresa, r.apartado.c_str(),
                  r.nombre.c_str());
    out.append(buf, recordLength);
  }
  out += '\x1A';
  std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

class NdxInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ndx_interop_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::mt19937 rng(7);
    const char* codes[] = {"B ", "PE", "I3", "D1", "A6", "L1"};
    for (int i = 0; i < 1500; ++i) {
      Row r;
      r.empresa = 1 + static_cast<int>(rng() % 998);
      r.apartado = codes[rng() % 6];
      char buf[16];
      std::snprintf(buf, sizeof buf, "%6d%s", r.empresa, r.apartado.c_str());
      r.nombre = buf;
      rows_.push_back(r);
    }
    writeDbf(dir_ / "SOC.DBF", rows_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Record numbers in the order the other reader walks the index.
  std::vector<std::uint32_t> theirWalk(const fs::path& ndx) {
    xbXBase x;
    xbDbf dbf(&x);
    dbf.AutoLockOff();
    EXPECT_EQ(dbf.OpenDatabase((dir_ / "SOC.DBF").c_str()), XB_NO_ERROR);
    xbNdx index(&dbf);
    EXPECT_EQ(index.OpenIndex(ndx.c_str()), XB_NO_ERROR);
    std::vector<std::uint32_t> out;
    for (int rc = index.GetFirstKey(); rc == XB_NO_ERROR && out.size() <= rows_.size();
         rc = index.GetNextKey())
      out.push_back(static_cast<std::uint32_t>(index.GetCurDbfRec()));
    return out;
  }

  std::vector<std::uint32_t> ourWalk(NdxIndex& ix) {
    std::vector<std::uint32_t> out;
    for (auto r = ix.first(); r; r = ix.next()) out.push_back(*r);
    return out;
  }

  fs::path dir_;
  std::vector<Row> rows_;
};

// Xbase64 3.1.2 steps through node items by key length + 8 instead of the item size the
// header gives (key length + 8 rounded up to a multiple of 4), so it misreads every index
// whose key length is not a multiple of 4, its own included. The character key here is 8 long.
TEST_F(NdxInteropTest, CharacterIndexWalksAndFindsAlike) {
  // Built from the first thousand records, then changed record by record, so that the other
  // reader sees both bulk-loaded and split pages.
  std::vector<IndexEntry> entries;
  for (std::uint32_t i = 0; i < 1000; ++i) entries.push_back({rows_[i].nombre, i + 1});
  auto ix = NdxIndex::build(dir_ / "SOC.NDX", "NOMBRE", KeyType::Character, 8, entries);
  for (std::uint32_t i = 1000; i < rows_.size(); ++i) ix->insert(rows_[i].nombre, i + 1);
  for (std::uint32_t i = 0; i < rows_.size(); i += 7) ix->remove(rows_[i].nombre, i + 1);

  auto ours = ourWalk(*ix);
  ASSERT_EQ(ours.size(), rows_.size() - (rows_.size() + 6) / 7);
  EXPECT_EQ(theirWalk(dir_ / "SOC.NDX"), ours);

  xbXBase x;
  xbDbf dbf(&x);
  dbf.AutoLockOff();
  ASSERT_EQ(dbf.OpenDatabase((dir_ / "SOC.DBF").c_str()), XB_NO_ERROR);
  xbNdx index(&dbf);
  ASSERT_EQ(index.OpenIndex((dir_ / "SOC.NDX").c_str()), XB_NO_ERROR);
  int hits = 0;
  for (int empresa = 1; empresa <= 998; empresa += 13) {
    for (const char* code : {"B ", "PE", "A6"}) {
      char key[16];
      std::snprintf(key, sizeof key, "%6d%s", empresa, code);
      auto mine = ix->seek(key);
      int rc = index.FindKey(key);
      ASSERT_EQ(rc == XB_FOUND, mine.has_value()) << key;
      if (!mine) continue;
      ++hits;
      EXPECT_EQ(index.GetCurDbfRec(), *mine) << key;
    }
  }
  EXPECT_GT(hits, 20);
}

TEST_F(NdxInteropTest, NumericIndexWalksAndFindsAlike) {
  std::vector<IndexEntry> entries;
  for (std::uint32_t i = 0; i < rows_.size(); ++i)
    entries.push_back({numericKey(rows_[i].empresa), i + 1});
  auto ix = NdxIndex::build(dir_ / "NUM.NDX", "EMPRESA", KeyType::Numeric, 0, entries);
  for (std::uint32_t i = 0; i < rows_.size(); i += 5)
    ix->remove(numericKey(rows_[i].empresa), i + 1);
  for (std::uint32_t i = 0; i < rows_.size(); i += 10)
    ix->insert(numericKey(rows_[i].empresa), i + 1);

  auto ours = ourWalk(*ix);
  EXPECT_EQ(theirWalk(dir_ / "NUM.NDX"), ours);

  xbXBase x;
  xbDbf dbf(&x);
  dbf.AutoLockOff();
  ASSERT_EQ(dbf.OpenDatabase((dir_ / "SOC.DBF").c_str()), XB_NO_ERROR);
  xbNdx index(&dbf);
  ASSERT_EQ(index.OpenIndex((dir_ / "NUM.NDX").c_str()), XB_NO_ERROR);
  int hits = 0;
  for (int empresa = 1; empresa <= 998; empresa += 11) {
    auto mine = ix->seek(numericKey(empresa));
    int rc = index.FindKey(static_cast<xbDouble>(empresa));
    ASSERT_EQ(rc == XB_FOUND, mine.has_value()) << empresa;
    if (!mine) continue;
    ++hits;
    EXPECT_EQ(index.GetCurDbfRec(), *mine) << empresa;
  }
  EXPECT_GT(hits, 40);
}

}  // namespace
