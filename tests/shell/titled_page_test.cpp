/*
 * Drives F_TITULO over a text table built in SetUp. A call with a key draws that key's first block
 * as a page, and each later call with "NO" draws the next block. The tests read the console rows
 * for the title, the first and last label lines, and the absence of the hidden record. They also
 * check the shaded band and that the selected work area survives the page.
 */
#include "shell/titled_page.h"

#include "../store/store_fixture.h"
#include "platform/cp850.h"
#include "shell_fixture.h"
#include "store/work_areas.h"

namespace mx::shell::testing {
namespace {

// A text table of three blocks of key "AB" and one of "CD": each block's title names it, its
// hidden record says so, and its label lines name their block and row.
class TitledPage : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const auto file = folder.path() / "SOCTEXTO.DBF";
    platform::Table::create(file, store::textoFields());
    {
      auto texto = platform::Table::open(file);
      for (const char* block : {"AB1", "AB2", "AB3", "CD1"}) {
        // Each block gets 19 records. Record 1 is the title, record 2 is the hidden one, and
        // records 3 to 19 are labels numbered i+2, so 5 to 21; the tests expect "FILA 5" on row 5
        // and "FILA 21" on row 21.
        for (int i = 1; i <= 19; ++i) {
          texto->appendBlank();
          // Taking two characters of the block name keys "AB1", "AB2" and "AB3" all as "AB", and
          // "CD1" as "CD".
          texto->put("CLAVE", std::string(block, 2));
          const std::string b(block);
          texto->put("TEXTO", i == 1   ? "  TITULO " + b + "  "
                              : i == 2 ? "OCULTO " + b
                                       : b + " FILA " + std::to_string(i + 2));
        }
      }
      texto->unlockAll();
    }
    auto& texto = store::areas().open(store::kSlotTexto, file, "TEXTO");
    // The tests expect the three "AB" blocks to come out in the order they were appended.
    texto.buildIndex(folder.path() / "SOCTEXTO.NDX", "CLAVE");
  }
  void TearDown() override {
    store::areas().closeAll();
    ShellTest::TearDown();
  }
  store::testing::ScratchFolder folder;
};

TEST_F(TitledPage, KeyedPageThenTwoFollowingPagesShowTheBlocksInOrder) {
  for (const char* block : {"AB1", "AB2", "AB3"}) {
    con.clear();
    // Only the first pass gives the key; later passes give "NO", and the expected title shows the
    // page moved on to the next block.
    EXPECT_TRUE(F_TITULO(block == std::string("AB1") ? "AB" : "NO"));
    const std::string title = std::string(" TITULO ") + block + " ";
    // The title is stored with two blanks on each side but expected with one on each side.
    EXPECT_EQ(row(3, 33, static_cast<int>(title.size())), title) << con.dump();
    EXPECT_EQ(row(5, 1, 10), std::string(block) + " FILA 5");
    EXPECT_EQ(row(21, 1, 11), std::string(block) + " FILA 21");
    // The second record of a block, "OCULTO ...", must appear nowhere on the screen.
    EXPECT_EQ(con.dump().find("OCULTO"), std::string::npos);
  }
}

TEST_F(TitledPage, TitleBandIsShadedAroundTheCentredTitle) {
  F_TITULO("CD");
  EXPECT_EQ(row(3, 1, 3), "░░░");
  EXPECT_EQ(row(3, 33, 12), " TITULO CD1 ");
  EXPECT_EQ(row(3, 76, 3), "░░░");
}

TEST_F(TitledPage, TheCurrentTableIsSelectedAgainAfterThePage) {
  // A second work area on the same file is made current, so F_TITULO must select the text area
  // itself and then come back to this one.
  store::areas().open(store::kSlotEmpre, folder.path() / "SOCTEXTO.DBF", "EMPRE");
  store::areas().select(store::kSlotEmpre);
  F_TITULO("AB");
  EXPECT_EQ(store::areas().currentSlot(), store::kSlotEmpre);
}

}  // namespace
}  // namespace mx::shell::testing
