// Shared pieces of the table engine tests: a temporary folder and the small tables they use.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ndx_index.h"
#include "platform/table.h"

namespace mx::platform::testing {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mxtable.XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Runs a shell command; what it printed, followed by its exit status when that is not 0.
inline std::string runCommand(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "cannot start: " + command;
  std::string out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  if (status != 0) out += "\nexit status " + std::to_string(status);
  return out;
}

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The layout of the numeric section records, cut to three value fields.
inline std::vector<FieldDef> sectionFields() {
  return {{"EMPRESA", FieldType::Numeric, 3, 0},
          {"APARTADO", FieldType::Character, 2, 0},
          {"VALOR1", FieldType::Numeric, 12, 2},
          {"VALOR2", FieldType::Numeric, 12, 2},
          {"VALOR3", FieldType::Numeric, 12, 2}};
}

// A table of every field type.
inline std::vector<FieldDef> mixedFields() {
  return {{"NUMERO", FieldType::Numeric, 3, 0},
          {"NOMBRE", FieldType::Character, 10, 0},
          {"IMPORTE", FieldType::Numeric, 8, 2},
          {"PERINI", FieldType::Date, 8, 0},
          {"JURIDICA", FieldType::Logical, 1, 0}};
}

// Keeps the program-wide deleted-records switch as each test found it.
class DeletedHiddenGuard {
 public:
  explicit DeletedHiddenGuard(bool hidden) : before_(Table::deletedHidden()) {
    Table::setDeletedHidden(hidden);
  }
  ~DeletedHiddenGuard() { Table::setDeletedHidden(before_); }

 private:
  bool before_;
};

// The index as a list of (key, record) compared with the keys a scan of the table gives, in
// the index's order (numeric keys by value, equal keys by record number).
inline void expectIndexMatchesTable(Table& table, const std::filesystem::path& ndx) {
  std::vector<IndexEntry> scanned;
  DeletedHiddenGuard shown(false);
  for (std::uint32_t n = 1; n <= table.recordCount(); ++n) {
    table.go(n);
    scanned.push_back({table.currentKey(), n});
  }
  auto index = NdxIndex::open(ndx);
  const bool numeric = index->keyType() == KeyType::Numeric;
  std::stable_sort(scanned.begin(), scanned.end(), [&](const IndexEntry& a, const IndexEntry& b) {
    if (!numeric) return a.key < b.key;
    double x, y;
    std::memcpy(&x, a.key.data(), 8);
    std::memcpy(&y, b.key.data(), 8);
    return x < y;
  });
  const auto stored = index->entries();
  ASSERT_EQ(stored.size(), scanned.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].key, scanned[i].key) << i;
    EXPECT_EQ(stored[i].recno, scanned[i].recno) << i;
  }
}

}  // namespace mx::platform::testing
