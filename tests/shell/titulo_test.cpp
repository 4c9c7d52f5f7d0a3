#include "shell/titulo.h"

#include <cstdio>

#include "../platform/table_test_support.h"
#include "shell/colors.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {

// Appends n shade characters; each is several bytes in UTF-8, so the result is longer than n
// bytes.
std::string shades(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "░";
  return out;
}

// A small label table: a block before the family, then the family "AJ", "AK", "AL" of 19
// records each (title, a record never shown, 17 label lines).
class TituloTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const auto file = dir / "SOCTEXTO.DBF";
    platform::Table::create(file, {{"CLAVE", platform::FieldType::Character, 2, 0},
                                   {"TEXTO", platform::FieldType::Character, 78, 0}});
    {
      auto table = platform::Table::open(file);
      // "AA" sorts before the family, so the keyed page has to land on "AJ" rather than on the
      // table's first block.
      for (const char* key : {"AA", "AJ", "AK", "AL"})
        for (int i = 0; i < 19; ++i) {
          table->appendBlank();
          table->put("CLAVE", key);
          char text[40];
          if (i == 0)
            std::snprintf(text, sizeof text, "   TITULO %s   ", key);
          else if (i == 1)
            std::snprintf(text, sizeof text, "OCULTO %s", key);
          else
            std::snprintf(text, sizeof text, "%s linea %02d", key, i - 1);
          table->put("TEXTO", text);
        }
      table->unlockAll();
    }
    // The first test requires slot 2 to be the current work area after each page.
    areas.open(1, file, "TEXTO").buildIndex(dir / "SOCTEXTO.NDX", "CLAVE");
    areas.open(2, file, "EMPRE");
  }

  platform::testing::TempDir dir;
  platform::WorkAreas areas;
};

TEST_F(TituloTest, KeyedPageAndTheTwoNoPagesAfterItShowTheFamilysBlocks) {
  struct Page {
    const char* key;
    const char* family;
  } pages[] = {{"AJ", "AJ"}, {"NO", "AK"}, {"NO", "AL"}};
  for (const auto& p : pages) {
    con.clear();
    EXPECT_TRUE(F_TITULO(areas, p.key));
    const std::string title = std::string(" TITULO ") + p.family + " ";
    // Band width: 33 shades, the 11-character title and 34 shades make the 78 columns read.
    EXPECT_EQ(row(3, 1, 78), shades(33) + title + shades(34)) << p.key;
    EXPECT_EQ(con.text(5, 1, 11), std::string(p.family) + " linea 01");
    EXPECT_EQ(con.text(21, 1, 11), std::string(p.family) + " linea 17");
    EXPECT_EQ(con.text(4, 1, 11), std::string(11, ' ')) << "the hidden record is not drawn";
    EXPECT_EQ(areas.currentSlot(), 2) << "the current work area is kept";
  }
}

TEST_F(TituloTest, TitleBandIsInTheTitleColour) {
  // With colour on, row 3 must carry the title attribute and row 5 the normal one.
  setColorMode(true);
  F_TITULO(areas, "AK");
  EXPECT_EQ(con.at(3, 1).attr, colors::kTitle.normal);
  EXPECT_EQ(con.at(5, 1).attr, colors::kNormal.normal);
}

}  // namespace
}  // namespace mx::shell::testing
