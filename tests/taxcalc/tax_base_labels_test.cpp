// The shipped label blocks of the tax base chain: six blocks in screen order, every label
// clear of the amount columns (from column 36) except where a row only carries a result at
// column 66, and the carried-in and totals rows labelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/table.h"

namespace mx::taxcalc {
namespace {

std::vector<std::vector<std::string>> blocksOf(const std::string& key) {
  auto texto = platform::Table::open(std::filesystem::path(MX_DIST_DIR) / "SOCTEXTO.DBF");
  std::vector<std::string> lines;
  for (texto->goTop(); !texto->eof(); texto->skip(1))
    if (texto->getText("CLAVE") == key) lines.push_back(texto->getText("TEXTO"));
  std::vector<std::vector<std::string>> blocks;
  for (std::size_t i = 0; i + 19 <= lines.size(); i += 19)
    blocks.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(i + 19));
  return blocks;
}

// The last column a label reaches (labels are written from column 1); 0 for a blank line.
std::size_t lastColumn(const std::string& line) {
  const auto last = line.find_last_not_of(' ');
  return last == std::string::npos ? 0 : last + 1;
}

TEST(TaxBaseLabels, SixBlocksWithLabelsClearOfTheAmounts) {
  const auto blocks = blocksOf("AJ");
  ASSERT_EQ(blocks.size(), 6u);
  // Rows that only show a result at column 66: (block, row).
  const std::set<std::pair<int, int>> resultOnly{{1, 8}, {6, 10}, {6, 16}};
  for (int b = 1; b <= 6; ++b) {
    const auto& block = blocks[static_cast<std::size_t>(b - 1)];
    EXPECT_NE(block[0].find("(" + std::to_string(b) + "/6)"), std::string::npos) << block[0];
    for (int r = 5; r <= 21; ++r) {
      const std::string& line = block[static_cast<std::size_t>(r - 3)];
      if (b == 1 && r == 6) continue;  // the column headings
      const std::size_t limit = resultOnly.contains({b, r}) ? 64 : 34;
      EXPECT_LE(lastColumn(line), limit) << "block " << b << " row " << r << ": " << line;
    }
    EXPECT_GT(lastColumn(block[2]), 0u) << "block " << b << ": row 5 carries the amounts in";
    EXPECT_GT(lastColumn(block[18]), 0u) << "block " << b << ": row 21 carries the totals";
  }
}

}  // namespace
}  // namespace mx::taxcalc
