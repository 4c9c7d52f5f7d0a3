// The shipped label blocks of the closing step and the management report: a title each, and
// no label under a value the screens write over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accountsentry/closing.h"
#include "platform/cp850.h"
#include "platform/table.h"

namespace mx::accountsentry {
namespace {

// The records of a key in the shipped label table, in order.
std::vector<std::string> recordsOf(const std::string& key) {
  auto texto = platform::Table::open(std::filesystem::path(MX_DIST_DIR) / "SOCTEXTO.DBF");
  std::vector<std::string> lines;
  for (texto->goTop(); !texto->eof(); texto->skip(1))
    if (texto->getText("CLAVE") == key)
      lines.push_back(texto->getText("TEXTO") + std::string(80, ' '));
  return lines;
}

struct Place {
  int row, col, width;
};

// Blank under every place of a titled page (record 3 is row 5).
void expectClear(const std::vector<std::string>& block, const std::vector<Place>& places) {
  for (const Place& p : places) {
    const std::string under = block.at(p.row - 3).substr(p.col - 1, p.width);
    EXPECT_EQ(under.find_first_not_of(' '), std::string::npos)
        << "row " << p.row << ", column " << p.col << ": " << platform::toUtf8(block[p.row - 3]);
  }
}

TEST(ClosingLabels, TwoTitledBlocksClearOfTheValues) {
  const std::vector<std::string> ac = recordsOf("AC");
  ASSERT_EQ(ac.size(), 38u);
  const std::vector<std::string> tax(ac.begin(), ac.begin() + 19),
      accounts(ac.begin() + 19, ac.end());
  EXPECT_NE(tax[0].find("ACABAR"), std::string::npos);
  EXPECT_NE(accounts[0].find("CUENTAS ANUALES"), std::string::npos);
  std::vector<Place> taxPlaces = {{6, 26, 54}, {10, 58, 2}};
  for (int r : {8, 9, 11, 12, 13, 14}) taxPlaces.push_back({r, 48, 12});
  for (int r = 16; r <= 20; ++r) {
    taxPlaces.push_back({r, 48, 12});
    taxPlaces.push_back({r, 63, 12});
  }
  expectClear(tax, taxPlaces);
  std::vector<Place> accountPlaces = {{kUnbalancedRow, 1, 78}};
  for (int r : {6, 7, 9, 10, 12, 13, 14, 15}) accountPlaces.push_back({r, 48, 12});
  expectClear(accounts, accountPlaces);
}

TEST(ManagementReportLabels, CaptionsClearOfTheTwoFigures) {
  const std::vector<std::string> ig = recordsOf("IG");
  ASSERT_EQ(ig.size(), 14u);
  // Records 9 and 10 stand on rows 7 and 8, with a figure at column 55.
  for (int record : {9, 10}) {
    const std::string under = ig[record - 1].substr(54, 13);
    EXPECT_EQ(under.find_first_not_of(' '), std::string::npos) << platform::toUtf8(ig[record - 1]);
  }
}

}  // namespace
}  // namespace mx::accountsentry
