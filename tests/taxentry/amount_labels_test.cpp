// The shipped label blocks of the balance sheet and the profit and loss pages: every row that
// carries an amount has its label, and no label reaches the amount columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/table.h"
#include "taxentry/page_totals.h"

namespace mx::taxentry {
namespace {

struct Block {
  std::string title;
  std::vector<std::string> rows;  // rows 5 to 21
};

// The blocks of a key in index order, as the pages read them.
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

// Rows that show an amount: fields, subtotals and the rows every page adds.
std::set<int> amountRows(const AmountPage& page, std::initializer_list<int> extra) {
  std::set<int> rows(extra);
  for (const auto& f : page.fields) rows.insert(f.row);
  for (const auto& s : page.subtotals) rows.insert(s.row);
  return rows;
}

void expectLabelled(const Block& block, const std::set<int>& rows, const std::string& page) {
  for (int r : rows) {
    const std::string& line = block.rows.at(r - 5);
    EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << page << " row " << r;
    EXPECT_LT(line.find_last_not_of(' '), 47u)
        << page << " row " << r << " reaches the amounts: " << line;
  }
}

TEST(AmountLabels, EveryAmountRowHasALabelEndingBeforeTheAmountColumns) {
  const auto balance = blocksOf("B ");
  ASSERT_EQ(balance.size(), 7u);
  for (int p = 1; p <= 7; ++p)
    expectLabelled(balance[p - 1], amountRows(balancePage(p), {19, 20, 21}),
                   "balance page " + std::to_string(p));

  const auto profit = blocksOf("PE");
  ASSERT_EQ(profit.size(), 7u);
  for (int p = 1; p <= 6; ++p)
    expectLabelled(profit[p - 1], amountRows(profitPage(p), {21}),
                   "profit and loss page " + std::to_string(p));
  expectLabelled(profit[6], {7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, "distribution");
}

// Under each heading ("A)", "I.") the numbered lines count 1, 2, 3... and their lettered
// parts a), b)...: no number or letter twice, none skipped. A page may go on with the
// numbering of the page before it until its first heading.
void expectNumberedInOrder(const Block& block, const std::string& page) {
  static const std::regex heading(R"(^ *([A-Z]-?[0-9]?\)|[IVX]+\.) )");
  static const std::regex numbered(R"(^ *([0-9]+)\. (([a-z])\) )?)");
  static const std::regex lettered(R"(^ *([a-z])\) )");
  int number = -1;  // unknown until the first heading of the page
  char letter = 0;
  for (std::size_t r = 0; r < block.rows.size(); ++r) {
    const std::string& line = block.rows[r];
    const std::string where = page + " row " + std::to_string(r + 5) + ": " + line;
    std::smatch m;
    if (std::regex_search(line, m, heading)) {
      number = 0;
      letter = 0;
    } else if (std::regex_search(line, m, numbered)) {
      const int n = std::stoi(m[1]);
      if (number >= 0) {
        EXPECT_EQ(n, number + 1) << where;
      }
      number = n;
      letter = m[3].matched ? m[3].str()[0] : 0;
      if (letter != 0) {
        EXPECT_EQ(letter, 'a') << where;
      }
    } else if (std::regex_search(line, m, lettered)) {
      const char l = m[1].str()[0];
      if (letter != 0) {
        EXPECT_EQ(l, letter + 1) << where;
      }
      letter = l;
    }
  }
}

TEST(AmountLabels, NumberedLinesCountUpUnderEachHeading) {
  const auto balance = blocksOf("B ");
  ASSERT_EQ(balance.size(), 7u);
  for (int p = 1; p <= 7; ++p)
    expectNumberedInOrder(balance[p - 1], "balance page " + std::to_string(p));
}

}  // namespace
}  // namespace mx::taxentry
