// The other tax-return data menu on the virtual console: its option lines and marks by
// regime, the answers it refuses, the options that do nothing for another regime, and the
// participation lists run in sequence.
#include "app/other_data_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../store/declaration_fixture.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/working_set.h"

using namespace mx;
using mx::store::testing::Company;
using mx::store::testing::DeclarationTest;

namespace {

const std::string kNotAvailable = "¡ Esta opción aún no está disponible ! Pulse una tecla . . .";

class OtherDataMenu : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    // The label table that ships, in place of the fixture's small one.
    store::areas().closeAll();
    const auto dir = folder.path();
    std::filesystem::copy_file(std::filesystem::path(MX_DIST_DIR) / "SOCTEXTO.DBF",
                               dir / "SOCTEXTO.DBF",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(dir / "SOCTEXTO.NDX");
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), dir, failure)) << failure;
    addCompany({7, "SIETE"});
    store::runState().MNUMERO = 7;
    store::runState().MNOMBRE = "SIETE";
  }
  // Columns 16 to 67 of a row of the screen of wait `wait`, trailing blanks removed.
  std::string menuRow(std::size_t wait, int r) const {
    std::string s = con.shot(wait, r, 16, 52);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // One shareholder and one holding, so that both lists open on their closing prompt.
  void withLists() {
    store::writeText(carac(), 7, "P2", {"B12345678 SOCIO UNO"});
    store::writeText(carac(), 7, "P1", {"A87654321 PARTICIPADA"});
  }
  // How many times the program waited with the "not available" message on the screen.
  int shownNotAvailable() const {
    int n = 0;
    for (std::size_t i = 0; i < con.screens.size(); ++i)
      n += con.shot(i, 23).find(kNotAvailable) != std::string::npos;
    return n;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < con.screens.size(); ++i) out.push_back(con.shot(i, 3));
    return out;
  }
};

TEST_F(OtherDataMenu, ShowsItsOptionsWithTheMarksOfTheRegime) {
  struct Case {
    const char* regime;
    const char* joint;
    char row12, row14, row16;
  } cases[] = {
      {"0", " ", ' ', ' ', ' '},    {"3", " ", '\xaf', ' ', ' '},    {"4", " ", ' ', '\xaf', ' '},
      {"0", "+", ' ', ' ', '\xaf'}, {"4", "+", ' ', '\xaf', '\xaf'},
  };
  for (const Case& c : cases) {
    con.screens.clear();
    con.prompts.clear();
    auto& ws = store::workingSet();
    ws.M_REGTRIBU = c.regime;
    ws.M_REGCONJU = c.joint;
    store::settings().setText("MMEMLASER", "+");
    con.type("-");
    app::ENTRASOC();
    const std::string at = std::string("regime ") + c.regime + " joint " + c.joint;

    ASSERT_EQ(con.screens.size(), 1u);
    EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
    EXPECT_EQ(con.shot(0, 1, 4, 22), "Empresa    :   7 SIETE");
    EXPECT_EQ(con.shot(0, 3, 23, 32), " 1.5.- OTROS DATOS I.SOCIEDADES ");
    const std::vector<std::pair<int, std::string>> options = {
        {6, "»[1] Participaciones             (Pág. 2 )"},
        {8, "»[2] Oper.Paraísos Fiscales      (No PYMES)"},
        {10, "»[3] Compensaciones/Deducciones  (Pág. 15, 16 y 17)"},
        {18, "»[7] Operaciones Vinculadas      (Pág. 21)"},
        {20, "»[8] Liquidación                 (Pág. 12, 13 y 14)"}};
    for (const auto& [r, text] : options) EXPECT_EQ(menuRow(0, r), text) << at;
    const std::pair<int, std::string> regimeOptions[] = {
        {12, "[4] Agrup.Int.Econ./UTE         (Pág. 24)"},
        {14, "[5] Cooperativas                (Pág. 22)"},
        {16, "[6] Tributación Conjunta        (Pág. 26)"}};
    const char marks[] = {c.row12, c.row14, c.row16};
    for (int i = 0; i < 3; ++i) {
      const auto& [r, text] = regimeOptions[i];
      EXPECT_EQ(menuRow(0, r), (marks[i] == ' ' ? " " : "»") + text) << at << " row " << r;
    }
    EXPECT_EQ(con.shot(0, 23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");
  }
}

TEST_F(OtherDataMenu, OptionTwoIsRefusedLikeAnyKeyOutsideTheMenu) {
  con.type("2");
  con.type("9");
  con.type("-");
  app::ENTRASOC();
  // The prompt's own signal as it opens, then one for each refused key.
  EXPECT_EQ(con.bellCount(), 3);
  EXPECT_EQ(con.screens.size(), 3u) << "every key was read by the option prompt";
  EXPECT_EQ(shownNotAvailable(), 0);
}

TEST_F(OtherDataMenu, RegimeOptionsOfAnotherRegimeDoNothing) {
  auto& ws = store::workingSet();
  ws.M_REGTRIBU = "0";
  con.type("4");
  con.type("5");
  con.type("-");
  app::ENTRASOC();
  EXPECT_EQ(con.bellCount(), 3) << "only the prompt's own signal, each time it opens";
  EXPECT_EQ(shownNotAvailable(), 0);
  ASSERT_EQ(con.screens.size(), 3u) << "the menu was shown again after each";
  EXPECT_EQ(menuRow(2, 6), "»[1] Participaciones             (Pág. 2 )");
}

TEST_F(OtherDataMenu, RegimeOptionsOpenTheirScreensAndAbandoningWritesNothing) {
  struct Case {
    const char* regime;
    const char* joint;
    const char* option;
    const char* title;
  } cases[] = {
      {"3", " ", "4", "AGRUPACIONES DE INTERES ECONOMICO Y UTES"},
      {"4", " ", "5", "REGIMEN FISCAL DE COOPERATIVAS"},
      {"0", "+", "6", "TRIBUTACION CONJUNTA"},
      // The volume screen is kept whatever the joint-taxation flag says.
      {"0", " ", "6", "TRIBUTACION CONJUNTA"},
  };
  for (const Case& c : cases) {
    con.screens.clear();
    store::workingSet().M_REGTRIBU = c.regime;
    store::workingSet().M_REGCONJU = c.joint;
    store::areas().flushAll();
    const auto before = std::filesystem::file_size(folder.path() / "SOCDATOS.DBF");
    con.type(c.option);
    con.type("-");  // abandons the screen at its prompt
    con.type("-");
    app::ENTRASOC();
    const std::string at = std::string("option ") + c.option + " regime " + c.regime;
    ASSERT_GE(con.screens.size(), 3u) << at;
    EXPECT_NE(con.shot(1, 3).find(c.title), std::string::npos) << at << ": " << con.shot(1, 3);
    EXPECT_EQ(shownNotAvailable(), 0) << at;
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "SOCDATOS.DBF"), before) << at;
    EXPECT_TRUE(store::readNumericList(store::areas()["DATOS"], 7, "T2").empty()) << at;
    EXPECT_TRUE(store::readNumericList(store::areas()["DATOS"], 7, "CO").empty()) << at;
    EXPECT_TRUE(store::readNumericList(store::areas()["DATOS"], 7, "TR").empty()) << at;
  }
}

TEST_F(OtherDataMenu, ParticipationsRunBothListsThenTheGroupAndMergerScreens) {
  auto& ws = store::workingSet();
  ws.M_REGGRUPO = "+";
  ws.M_REGFUSIO = "+";
  withLists();
  con.type("1");
  con.type("\r");  // P2 accepted
  con.type("\r");  // P1 accepted
  con.type("\r");  // GR accepted
  con.type("\r");  // FU accepted
  con.type("-");
  app::ENTRASOC();
  const auto t = titles();
  ASSERT_EQ(t.size(), 6u);
  const char* expected[] = {
      "OTROS DATOS I.SOCIEDADES", "RELACION DE SOCIOS", "PARTICIPACIONES EN ENTIDADES",
      "GRUPO DE SOCIEDADES",      "FUSIONES",           "OTROS DATOS I.SOCIEDADES"};
  for (std::size_t i = 0; i < t.size(); ++i)
    EXPECT_NE(t[i].find(expected[i]), std::string::npos) << i << ": " << t[i];
}

TEST_F(OtherDataMenu, ParticipationsEndAtTheListLeftAndSkipScreensTheCompanyHasNot) {
  auto& ws = store::workingSet();
  ws.M_REGGRUPO = " ";
  ws.M_REGFUSIO = "+";
  withLists();
  con.type("1");
  con.type("-");  // P2 discarded: P1 is not shown
  con.type("1");
  con.type("\r");
  con.type("\r");  // P1, then straight to FU
  con.type("\r");
  con.type("-");
  app::ENTRASOC();
  const auto t = titles();
  ASSERT_EQ(t.size(), 7u);
  const char* expected[] = {"OTROS DATOS I.SOCIEDADES",     "RELACION DE SOCIOS",
                            "OTROS DATOS I.SOCIEDADES",     "RELACION DE SOCIOS",
                            "PARTICIPACIONES EN ENTIDADES", "FUSIONES",
                            "OTROS DATOS I.SOCIEDADES"};
  for (std::size_t i = 0; i < t.size(); ++i)
    EXPECT_NE(t[i].find(expected[i]), std::string::npos) << i << ": " << t[i];
}

TEST_F(OtherDataMenu, CarryForwardAndRelatedPartyOptionsOpenTheirScreens) {
  store::writeText(carac(), 7, "VI", {"B12345678      VINCULADA"});
  con.type("3");
  con.type("-");  // D5 discarded: the run ends
  con.type("7");
  con.type("\r");  // the related-party list accepted
  con.type("-");
  app::ENTRASOC();
  const auto t = titles();
  ASSERT_EQ(t.size(), 5u);
  const char* expected[] = {"OTROS DATOS I.SOCIEDADES", "COMPENSACION DE BASES IMPONIBLES",
                            "OTROS DATOS I.SOCIEDADES", "OPERACIONES CON PERSONAS O ENTIDADES",
                            "OTROS DATOS I.SOCIEDADES"};
  for (std::size_t i = 0; i < t.size(); ++i)
    EXPECT_NE(t[i].find(expected[i]), std::string::npos) << i << ": " << t[i];
  EXPECT_EQ(shownNotAvailable(), 0);
}

TEST_F(OtherDataMenu, ComputationOptionRunsTheTaxBaseChainAndStopsWhereItIsLeft) {
  con.type("8");
  con.type("-");  // the first adjustments screen abandoned: no liquidation
  con.type("-");
  app::ENTRASOC();
  const auto t = titles();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(t[1].find("CORRECCIONES AL RESULTADO CONTABLE (1/6)"), std::string::npos) << t[1];
  EXPECT_NE(t[2].find("OTROS DATOS I.SOCIEDADES"), std::string::npos) << t[2];
  EXPECT_EQ(shownNotAvailable(), 0);
}

// Option 8 to the end marks the declaration computed; a later save of the loss screen sets it
// back to being entered, and the next option 8 offsets what that screen now holds.
TEST_F(OtherDataMenu, ComputationMarksTheDeclarationUntilALaterChangeOfTheLossScreen) {
  store::workingSet().A_DIST1[0] = platform::Money::fromCents(1'000'000);  // 10,000.00
  const auto estado = [this] {
    EXPECT_TRUE(empre().seek(7.0));
    return empre().getText("ESTADO");
  };
  const auto a6 = [this](int n) { return store::readNumeric(datos(), 7, "A6", 1)[0][n - 1]; };
  const auto computeToTheEnd = [this] {
    con.type("8");
    for (int screen = 0; screen < 11; ++screen) con.type("\r");  // A1..A6, L1, L2, L4, L7, L5
    con.type("-");
    app::ENTRASOC();
  };

  computeToTheEnd();
  EXPECT_EQ(estado(), "L ");
  EXPECT_EQ(a6(40), platform::Money::fromCents(1'000'000));

  con.type("3+1500\r");
  con.type(platform::key::kPgDn);
  con.type("\r-");  // D5 saved, the run left at the next screen
  con.type("-");
  app::ENTRASOC();
  EXPECT_EQ(estado(), "  ") << "changed after the computation";

  computeToTheEnd();
  EXPECT_EQ(estado(), "L ");
  EXPECT_EQ(a6(21), platform::Money::fromCents(150'000)) << "pending, from the loss screen";
  EXPECT_EQ(a6(40), platform::Money::fromCents(850'000));
  // 8,500.00 at 25 %.
  EXPECT_EQ(store::readNumeric(datos(), 7, "L5", 1)[0][18], platform::Money::fromCents(212'500));
}

}  // namespace
