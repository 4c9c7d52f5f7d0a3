// The characteristics page on the virtual console: the regime windows and their refusals, the
// text lines, Esc, and the regime variables and records a save leaves.
#include "taxentry/characteristics_page.h"

#include <gtest/gtest.h>

#include "ident_fixture.h"
#include "platform/virtual_console.h"
#include "shell/state.h"
#include "store/sections.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

class CharacteristicsPage : public IdentTest {
 protected:
  void SetUp() override {
    IdentTest::SetUp();
    addCompany(7, "ALFA SL");
    // F_DATOS3 reads its labels from wherever the TEXTO table stands, so every run must start from
    // this position.
    standBeforeCharacteristicsLabels();
  }

  // The label table as the second page leaves it: on the record before the block of page 3.
  void standBeforeCharacteristicsLabels() {
    platform::Table& texto = store::areas()["TEXTO"];
    // The search starts at the first "I " record and scans forward to the line that opens this
    // page's block.
    for (texto.seek("I "); !texto.eof(); texto.skip(1))
      if (texto.getText("TEXTO").starts_with("1.1.- CARACTERES DE LA DECLARACION")) break;
    ASSERT_FALSE(texto.eof()) << "no label block for the characteristics page";
    // One record back leaves the table just before the heading, where the page expects its next
    // read to land.
    texto.skip(-1);
  }

  // Types the keys and runs the page until it returns, or until the script runs out with the
  // page still waiting (nothing then).
  std::optional<bool> run(std::initializer_list<int> keys) {
    for (int k : keys) con.type(k);
    // The page either returns true (saved) or false (Esc). If it is still waiting when the keys
    // run out, ScriptExhausted is thrown, and that maps to nullopt.
    try {
      return F_DATOS3();
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    }
  }

  // back() keeps the last text that readText returns for company 7's "I3" section and record n.
  std::string record(int n) { return store::readText(carac(), 7, "I3", n).back(); }
  // After the regime field: PgDn through the four groups, Enter at the closing prompt.
  static constexpr std::initializer_list<int> kRestAndAccept = {key::kPgDn, key::kPgDn, key::kPgDn,
                                                                key::kPgDn, key::kEnter};
};

TEST_F(CharacteristicsPage, ShowsTheStoredRegimeAndTheLabels) {
  Characteristics c;
  c.AREGIM[0] = "3";
  c.M_TIPOTRAN = "4";
  saveCharacteristics(carac(), 7, c);
  // A single Enter accepts at the closing prompt, so the page returns true without edits, showing
  // the stored regime 3 and kind 4.
  EXPECT_EQ(run({key::kEnter}), std::optional<bool>(true));
  EXPECT_NE(row(3).find(" 1.1.- CARACTERES DE LA DECLARACION "), std::string::npos) << con.dump();
  EXPECT_EQ(row(6, 24, 1), "3");
  EXPECT_EQ(row(6, 26, 21), "AGRUP.I.E./UTE/TRANS.");
  EXPECT_EQ(row(6, 47, 18), "AGRUP.EUROPEA I.E.");
}

TEST_F(CharacteristicsPage, TransparencyKindTwoIsRefusedAndTheFieldStaysOpen) {
  // Regime 3 opens the transparency window, where kind 2 is refused. The cursor stays inside the
  // window at row 9, column 55, waiting for another kind.
  EXPECT_EQ(run({'+', '3', '2'}), std::nullopt);
  EXPECT_EQ(row(7, 50, 27), " CARACTER DE TRANSPARENCIA ") << con.dump();
  EXPECT_EQ(row(9, 49, 7), "Tipo  2");
  EXPECT_EQ(con.cursorRow(), 9);
  EXPECT_EQ(con.cursorCol(), 55);
}

TEST_F(CharacteristicsPage, TransparencyKindAcceptedAfterTheRefusalIsSaved) {
  const int bellsBefore = con.bellCount();
  auto keys = std::vector<int>{'+', '3', '2', '1', key::kEnter};
  keys.insert(keys.end(), kRestAndAccept);
  for (int k : keys) con.type(k);
  EXPECT_TRUE(F_DATOS3());
  // The refused 2 rings the bell before the 1 is accepted.
  EXPECT_GT(con.bellCount(), bellsBefore);
  EXPECT_EQ(row(6, 26, 39), "AGRUP.I.E./UTE/TRANS.SOC.VALORES EXTRA.");
  const std::string first = record(1);
  EXPECT_EQ(first.substr(0, 1), "3");
  // Offset 44 is position 45 of the first record, which holds the transparency kind.
  EXPECT_EQ(first.substr(44, 1), "1");
  EXPECT_EQ(store::workingSet().M_REGTRIBU, "3");
  EXPECT_EQ(store::workingSet().M_TIPOTRAN, "1");
  // Each window the page opens is popped again before the page returns.
  EXPECT_TRUE(shell::shellState().A_VENTANA.empty()) << "a window was left on the stack";
}

TEST_F(CharacteristicsPage, CooperativeRate28IsRefusedAndAskedAgain) {
  // Regime 4 opens the cooperative window. Class 3 is taken, and rate 28 is refused, leaving the
  // cursor on the rate at row 13.
  EXPECT_EQ(run({'+', '4', '3', '2', '8'}), std::nullopt);
  EXPECT_EQ(row(13, 49, 20), "Rdos.Cooperativos 28") << con.dump();
  EXPECT_EQ(row(9, 57, 18), "RESTO COOPERATIVAS");
  EXPECT_EQ(con.cursorRow(), 13);
}

TEST_F(CharacteristicsPage, CooperativeClassAndRateAreSavedWithTheRegime) {
  auto keys = std::vector<int>{'+', '4', '3', '2', '8', '3', '0', key::kEnter};
  keys.insert(keys.end(), kRestAndAccept);
  for (int k : keys) con.type(k);
  EXPECT_TRUE(F_DATOS3());
  const std::string first = record(1);
  EXPECT_EQ(first.substr(0, 1), "4");
  // Worked example: offsets 42 to 44 hold the rate "30" in positions 43 and 44, followed by the
  // kind "3" in position 45.
  EXPECT_EQ(first.substr(42, 3), "303");
  EXPECT_EQ(row(6, 47, 18), "RESTO COOPERATIVAS");
  const store::WorkingSet& ws = store::workingSet();
  EXPECT_EQ(ws.M_REGTRIBU, "4");
  EXPECT_EQ(ws.M_TIPOTRAN, "3");
  EXPECT_EQ(ws.M_TIPOCOOP, 30);
}

TEST_F(CharacteristicsPage, AbandonedTransparencyWindowRefusesTheRegime) {
  // Esc in the window refuses the regime itself. The cursor returns to the regime field at row 6,
  // column 24, and the window is closed.
  EXPECT_EQ(run({'+', '3', key::kEsc}), std::nullopt);
  EXPECT_EQ(con.cursorRow(), 6);
  EXPECT_EQ(con.cursorCol(), 24);
  EXPECT_EQ(row(6, 26, 21), "AGRUP.I.E./UTE/TRANS.");
  EXPECT_EQ(row(7, 48, 32).find("TRANSPARENCIA"), std::string::npos) << "window still open";
}

TEST_F(CharacteristicsPage, EscInTheRegimeFieldSavesNothingAndClosesItsTable) {
  // Esc in the regime field returns false, writes no "I3" record and leaves ESTADO at "- ".
  EXPECT_EQ(run({'+', key::kEsc}), std::optional<bool>(false));
  EXPECT_TRUE(shell::shellState().A_VENTANA.empty());
  EXPECT_FALSE(carac().seek(store::sectionKey(7, "I3")));
  EXPECT_EQ(empre().getText("ESTADO"), "- ");
}

TEST_F(CharacteristicsPage, NonDigitRegimeIsRefused) {
  // "+" is no digit, so the regime is refused and the table of regimes is shown while the cursor
  // stays on the field.
  EXPECT_EQ(run({'+', '+'}), std::nullopt);
  EXPECT_EQ(con.cursorRow(), 6);
  EXPECT_EQ(con.cursorCol(), 24);
  EXPECT_EQ(row(7, 49, 20), " TABLA DE REGIMENES ") << con.dump();
}

TEST_F(CharacteristicsPage, OptionValuesOutsideTheirSetAreRefused) {
  struct Case {
    std::vector<int> keys;
    int row, col;
  } cases[] = {
      {{'+', '0', '-'}, 7, 24},                                       // yes/no option refuses "-"
      {{'+', '0', key::kDown, key::kDown, key::kDown, '3'}, 10, 24},  // new-entity rate: 1 or 2
      {{'+', '0', key::kDown, key::kDown, key::kDown, '+'}, 10, 24},
  };
  for (const Case& c : cases) {
    // The console, shell state, forms and TEXTO position are shared and changed by each run, so
    // all are reset before the next case.
    con.clear();
    shell::resetShellState();
    shell::resetForms();
    standBeforeCharacteristicsLabels();
    for (int k : c.keys) con.type(k);
    EXPECT_THROW(F_DATOS3(), platform::ScriptExhausted);
    EXPECT_EQ(con.cursorRow(), c.row) << con.dump();
    EXPECT_EQ(con.cursorCol(), c.col);
  }
}

TEST_F(CharacteristicsPage, SavingResetsTheStatesAndUpdatesTheRegimeVariables) {
  // Regime 0; a reduced-size company with the new-entity rate "1" (rate class "4"); joint
  // taxation (element 3), merger regime (15) and group data (2).
  auto keys = std::vector<int>{'+', '0', key::kDown, key::kDown, '+', '1', key::kDown, '+'};
  for (int i = 0; i < 7; ++i) keys.push_back(key::kDown);  // element 8, then 9 to 15
  keys.insert(keys.end(), {'+', '+', key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kEnter});
  for (int k : keys) con.type(k);
  // M_REDUDIME is set to "0" beforehand, so the "4" read afterwards can only come from the save.
  store::workingSet().M_REDUDIME = "0";
  EXPECT_TRUE(F_DATOS3());
  const store::WorkingSet& ws = store::workingSet();
  EXPECT_EQ(ws.M_REGTRIBU, "0");
  EXPECT_EQ(ws.M_REDUDIME, "4");
  EXPECT_EQ(ws.M_REGCONJU, "+");
  EXPECT_EQ(ws.M_REGFUSIO, "+");
  EXPECT_EQ(ws.M_REGGRUPO, "+");
  const std::string first = record(1);
  EXPECT_EQ(first.substr(0, 5), "0+++ ") << "elements 1 to 5";
  EXPECT_EQ(first.substr(45, 1), "+") << "element 15";
  EXPECT_EQ(first.substr(52, 1), "1") << "element 22";
  // MREGISLIS holds the company's record number in EMPRE, so go() reaches it without a seek.
  empre().go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  EXPECT_EQ(empre().getText("ESTADO"), "  ");
  EXPECT_EQ(empre().getText("CUENTA"), "  ");
  EXPECT_EQ(empre().getText("MEMORIA"), "  ");
}

TEST_F(CharacteristicsPage, TypedTextLineReusesTheDeletedRecord) {
  Characteristics c;
  // Saving a text line and then blanking it leaves a deleted text record in the table.
  c.ANODAT[0] = "VIEJA" + std::string(59, ' ');
  saveCharacteristics(carac(), 7, c);
  c.ANODAT[0] = std::string(64, ' ');
  saveCharacteristics(carac(), 7, c);
  const std::uint32_t count = carac().recordCount();

  auto keys = std::vector<int>{'+', '0', key::kPgDn, key::kPgDn, key::kPgDn};
  for (char ch : std::string("NUEVA CAUSA")) keys.push_back(ch);
  keys.insert(keys.end(), {key::kPgDn, key::kEnter});
  for (int k : keys) con.type(k);
  EXPECT_TRUE(F_DATOS3());
  // An unchanged record count shows the typed line took over the deleted record instead of
  // appending one.
  EXPECT_EQ(carac().recordCount(), count);
  ASSERT_TRUE(carac().seek(store::sectionKey(7, "I3")));
  // Two records past the section's first are the regime record and the staff record, which lands
  // on the first text line.
  carac().skip(2);
  EXPECT_FALSE(carac().deleted());
  EXPECT_EQ(carac().getText("TEXTO").substr(0, 12), "NUEVA CAUSA ");
}

}  // namespace
}  // namespace mx::taxentry::testing
