// The shipped label blocks of the five liquidation screens: a title each, and no label under
// a field or a computed amount of any regime's layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "platform/table.h"
#include "taxcalc/liquidation_layout.h"

namespace mx::taxcalc {
namespace {

// One label block of a screen: its title line and the 17 screen rows below it.
struct Block {
  std::string title;
  std::vector<std::string> rows;  // rows 5 to 21, written from column 1
};

std::vector<Block> blocksOf(const std::string& key) {
  auto texto = platform::Table::open(std::filesystem::path(MX_DIST_DIR) / "SOCTEXTO.DBF");
  std::vector<std::string> lines;
  for (texto->goTop(); !texto->eof(); texto->skip(1))
    if (texto->getText("CLAVE") == key) lines.push_back(texto->getText("TEXTO"));
  std::vector<Block> blocks;
  for (std::size_t i = 0; i + 19 <= lines.size(); i += 19)
    blocks.push_back({lines[i], {lines.begin() + i + 2, lines.begin() + i + 19}});
  return blocks;
}

// The five blocks are taken to be L1, L2, L4, L7 and L5, in the order of the sections array. In
// each of the four contexts, every input field and every shown amount, plus one extra place on row
// 5, must have only blanks under it.
TEST(LiquidationLabels, NoLabelUnderAFieldOrAComputedAmount) {
  const auto blocks = blocksOf("L ");
  ASSERT_EQ(blocks.size(), 5u);
  LiquidationContext general, cooperative, partners, joint;
  cooperative.regime = "4";
  partners.regime = "3";
  partners.transparency = "5";
  joint.joint = true;
  const char sections[] = {'1', '2', '4', '7', '5'};
  for (int b = 0; b < 5; ++b) {
    EXPECT_NE(blocks[b].title.find("LIQUIDACION"), std::string::npos) << blocks[b].title;
    for (const LiquidationContext* ctx : {&general, &cooperative, &partners, &joint}) {
      LiquidationLayout layout = liquidationLayout(sections[b], *ctx);
      std::vector<ItemPlace> places = layout.fields;
      places.insert(places.end(), layout.shown.begin(), layout.shown.end());
      places.push_back({5, 63, 1});
      for (const ItemPlace& p : places) {
        // The row is padded with 80 spaces, so a place beyond the end of the label text reads
        // blanks instead of running past the string.
        const std::string line = blocks[b].rows.at(p.row - 5) + std::string(80, ' ');
        // Columns count from 1. The width checked is the length of the field's picture.
        const std::string under = line.substr(p.col - 1, p.picture.size());
        EXPECT_EQ(under.find_first_not_of(' '), std::string::npos)
            << "L" << sections[b] << " item " << p.item << " row " << p.row << ": "
            << platform::toUtf8(blocks[b].rows.at(p.row - 5));
      }
    }
  }
}

}  // namespace
}  // namespace mx::taxcalc
