// The label blocks of the identification pages as shipped in data/labels agree with the pages'
// fields: no label character lies under a field, nor under the regime texts of page 3.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ident_fixture.h"
#include "shell/colors.h"
#include "store/label_source.h"
#include "taxentry/characteristics_page.h"
#include "taxentry/company_page.h"

namespace mx::taxentry::testing {
namespace {

// The "I " block of the source whose title starts with `title`.
store::LabelBlock sourceBlock(const std::string& title) {
  const std::string file = std::string(MX_SOURCE_DIR) + "/data/labels/I_identificacion.txt";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  for (store::LabelBlock& b : store::parseLabelSource(text.str(), file, errors))
    if (b.key == "I " && b.lines.front().starts_with(title)) return b;
  ADD_FAILURE() << "no block " << title;
  return {};
}

class IdentificationLabels : public IdentTest {
 protected:
  // Every cell the page draws a field on has a blank label under it.
  void expectFieldsOverBlanks(const store::LabelBlock& block) {
    ASSERT_EQ(block.lines.size(), 19u);
    int fieldCells = 0;
    for (int r = 5; r <= 21; ++r) {
      const std::string& label = block.lines[r - 3];
      for (int c = 1; c <= 78; ++c) {
        if (con.at(r, c).attr != shell::otherFieldAttr()) continue;
        ++fieldCells;
        const std::size_t i = static_cast<std::size_t>(c - 1);
        EXPECT_TRUE(i >= label.size() || label[i] == ' ')
            << "label under the field at row " << r << ", column " << c << ": " << label;
      }
    }
    EXPECT_GT(fieldCells, 0);
  }
};

TEST_F(IdentificationLabels, CompanyPageFieldsFallOnBlanks) {
  addCompany(7, "ALFA SL");
  con.type(platform::key::kEnter);
  EXPECT_TRUE(F_DATOS1());
  expectFieldsOverBlanks(sourceBlock("1.1.- DATOS DE IDENTIFICACION"));
}

TEST_F(IdentificationLabels, CharacteristicsPageFieldsAndRegimeTextsFallOnBlanks) {
  addCompany(7, "ALFA SL");
  platform::Table& texto = store::areas()["TEXTO"];
  for (texto.seek("I "); !texto.eof(); texto.skip(1))
    if (texto.getText("TEXTO").starts_with("1.1.- CARACTERES DE LA DECLARACION")) break;
  texto.skip(-1);
  con.type(platform::key::kEnter);
  EXPECT_TRUE(F_DATOS3());
  const store::LabelBlock block = sourceBlock("1.1.- CARACTERES DE LA DECLARACION");
  expectFieldsOverBlanks(block);
  const std::string& regimeRow = block.lines[6 - 3];
  EXPECT_LE(regimeRow.find_last_not_of(' '), 22u) << "row 6 holds the regime and kind texts";
}

}  // namespace
}  // namespace mx::taxentry::testing
