// The list headers shipped in the label table leave the editor's rows free: the ten list
// rows (row 8 is kept as the image of an empty row) and row 21, where edit mode writes and
// clears its movement line; P2 leaves room for its two list-wide percentages.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/table.h"

using namespace mx;

namespace {

// The shipped label blocks by key, in table order, each as its 19 texts.
std::map<std::string, std::vector<std::vector<std::string>>> shippedBlocks() {
  auto texto = platform::Table::open(std::filesystem::path(MX_DIST_DIR) / "SOCTEXTO.DBF");
  std::map<std::string, std::vector<std::vector<std::string>>> blocks;
  std::string previous;
  for (std::uint32_t r = 1; r <= texto->recordCount(); ++r) {
    texto->go(r);
    const std::string key = texto->getText("CLAVE");
    auto& family = blocks[key];
    if (key != previous || family.back().size() == 19) family.emplace_back();
    family.back().push_back(texto->getText("TEXTO"));
    previous = key;
  }
  return blocks;
}

// The label text of a screen row (rows 5 to 21 are records 3 to 19).
std::string onRow(const std::vector<std::string>& block, int row) {
  return block.at(static_cast<std::size_t>(row - 3));
}

}  // namespace

TEST(ListHeaders, ShippedHeadersLeaveTheListRowsAndTheMovementLineBlank) {
  const auto blocks = shippedBlocks();
  const struct Case {
    const char* key;
    std::size_t block;  // 1-based, within the key's family
    const char* list;
  } cases[] = {{"I ", 2, "I2"}, {"I ", 4, "I4"}, {"PA", 1, "P2"}, {"PA", 2, "P1"}, {"VI", 1, "VI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_TRUE(blocks.contains(c.key));
    ASSERT_GE(blocks.at(c.key).size(), c.block);
    const auto& block = blocks.at(c.key)[c.block - 1];
    ASSERT_EQ(block.size(), 19u);
    EXPECT_NE(block[0].find_first_not_of(' '), std::string::npos) << "no title";
    for (int row = 8; row <= 17; ++row) EXPECT_EQ(onRow(block, row), std::string(78, ' ')) << row;
    EXPECT_EQ(onRow(block, 21), std::string(78, ' '));
    if (std::string(c.list) == "P2") {
      for (int row : {19, 20}) EXPECT_EQ(onRow(block, row).substr(70), std::string(8, ' '));
    }
  }
}
