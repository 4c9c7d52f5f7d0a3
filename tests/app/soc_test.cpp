// The start-up, title screen, main menu and exit of the program, run on the virtual console in
// a working folder made from the shipped files.
#include "app/soc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "../shell/program_folder.h"
#include "../store/store_fixture.h"
#include "platform/cp850.h"
#include "platform/mem_file.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace fs = std::filesystem;
using namespace mx;
using namespace mx::platform::literals;
using platform::color::attr;
namespace color = platform::color;

namespace {
// Concatenates a UTF-8 string n times, to build the box-drawing rows compared after toUtf8.
std::string repeat(std::string_view utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

// A drive root holding the working folder VUZE19 (a copy of the shipped files) and, when a
// test makes it, last year's installation ZEVA18 beside it. The test runs inside VUZE19.
class Soc : public ::testing::Test {
 protected:
  // Copies the shipped files into VUZE19, then emplaces InFolder for it and sends all console
  // output to con.
  void SetUp() override {
    fs::create_directories(work());
    shell::testing::copyShippedFiles(work());
    inWork_.emplace(work());
    platform::setConsole(&con);
  }
  // The working set and run state are global and outlive a run, so they are reset here, and the
  // console is detached, before the next test.
  void TearDown() override {
    shell::resetProgramState();
    platform::setConsole(nullptr);
  }

  fs::path work() const { return root_ / "VUZE19"; }
  // Runs the program until the script of keys runs out; false when it ended before that.
  bool runUntilKeysRunOut() {
    try {
      // A run interrupted this way leaves the screen as it was at the prompt that asked for the
      // missing key, for the test to inspect.
      app::SOC();
    } catch (const platform::ScriptExhausted&) {
      return true;
    }
    return false;
  }
  std::string row(int r, int col = 0, int width = 80) const {
    // Console cells hold CP850 bytes; converting them lets the expected strings be written with
    // accents and box characters.
    return platform::toUtf8(con.text(r, col, width));
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work())) names.push_back(e.path().filename());
    // Sorted, so the comparison does not depend on the order of directory iteration.
    std::sort(names.begin(), names.end());
    return names;
  }

  platform::VirtualConsole con;
  store::testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
  std::optional<shell::testing::InFolder> inWork_;
};
}  // namespace

TEST_F(Soc, FirstRunInAFreshFolderMakesTheTablesIndexesAndSettingsFile) {
  // Enter leaves the title screen, "-" leaves the main menu, and "+" confirms the exit.
  con.type("\r-+");
  EXPECT_EQ(app::SOC(), 0);
  EXPECT_EQ(con.keysLeft(), 0u);
  const std::vector<std::string> expected = {
      "SOCCARAC.DBF", "SOCCARAC.NDX", "SOCDATOS.DBF", "SOCDATOS.NDX", "SOCEMPRE.DBF",
      "SOCEMPRE.NDX", "SOCMEMOR.MEM", "SOCSOLO1.NEG", "SOCTEXTO.DBF", "SOCTEXTO.NDX"};
  // The template SOCMEMOR.RES is not in the list: on a first run it becomes SOCMEMOR.MEM.
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(row(23, 4, 48), "Salida de MERIDAX-19. Gracias por su utilización");
  EXPECT_EQ(store::areas().slot(store::kSlotEmpre), nullptr) << "tables left open";
}

TEST_F(Soc, SecondRunFindsEverythingInPlace) {
  // A second full run must create no file and remove none.
  con.type("\r-+");
  ASSERT_EQ(app::SOC(), 0);
  const auto after = files();
  con.type("\r-+");
  EXPECT_EQ(app::SOC(), 0);
  EXPECT_EQ(files(), after);
}

TEST_F(Soc, TitleScreenWaitsForAKey) {
  store::workingSet().A_ACTI1[0] =
      platform::Money::fromCents(500);  // left over from an earlier run in this process
  store::workingSet().M_REGTRIBU = "4";
  store::runState().MNUMERO = 7;
  // With no keys typed, the run stops at the title screen, after start-up has reset the global
  // state shown next.
  ASSERT_TRUE(runUntilKeysRunOut());
  EXPECT_EQ(store::workingSet().A_ACTI1[0], platform::Money());
  EXPECT_EQ(store::workingSet().M_REGTRIBU, "0");
  EXPECT_EQ(store::runState().MNUMERO, 0);
  EXPECT_EQ(store::runState().MSOCPERINI, platform::Date::fromYmd(2019, 1, 1));
  EXPECT_EQ(store::runState().MPERFIN, platform::Date::fromYmd(2019, 12, 31));
  EXPECT_EQ(store::runState().MLONG, 66);
  EXPECT_EQ(row(23, 4, 42), "Pulse cualquier tecla para continuar . . .");
  EXPECT_EQ(row(2), "╔" + repeat("═", 78) + "╗");
  EXPECT_EQ(row(3), "║" + repeat("░", 78) + "║");
  EXPECT_EQ(row(22), "║" + repeat("═", 78) + "║");
  EXPECT_EQ(row(7, 5, 8), "█▄░░░░▄█");  // the shade shows between the letters
  EXPECT_EQ(row(13, 5, 8), "▀▀░░░░▀▀");
  EXPECT_EQ(row(15, 15, 48), " Impuesto de Sociedades y Cuentas Anuales PYMES ");
  EXPECT_NE(row(16).find(" Vs. 1.3w64 Ficheros Digitales "), std::string::npos);
  EXPECT_EQ(row(18, 21, 38).find_first_not_of(' '), 5u);  // publisher line, centred
  EXPECT_EQ(con.at(19, 21).attr, attr(color::kRed, color::kWhite));
  EXPECT_EQ(con.at(5, 1).attr, attr(color::kBlue, color::kWhite));
  EXPECT_EQ(con.cursorShape(), platform::CursorShape::Underline);  // MMEMCURSOR 1
  // Sound is on in the shipped settings; the test with last year's settings expects none.
  EXPECT_GE(con.bellCount(), 1);
}

TEST_F(Soc, MainMenuShowsItsOptionsAndPrompt) {
  // One Enter passes the title screen, so the keys run out at the menu prompt.
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut());
  EXPECT_EQ(row(3, 29, 20), " MENU DE MERIDAX-19 ");
  EXPECT_EQ(row(3, 0, 29), "║" + repeat("░", 28));
  EXPECT_EQ(row(8, 17, 26), "[1] Preparar Declaraciones");
  EXPECT_EQ(row(10, 17, 25), "[2] Listados Informativos");
  EXPECT_EQ(row(12, 17, 29), "[3] Mantenimiento de Ficheros");
  // Row 14 is blank: the menu has only three options.
  EXPECT_EQ(row(14, 1, 78), std::string(78, ' '));
  EXPECT_EQ(row(23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(con.at(8, 17).attr, attr(color::kBlack, color::kWhite));
  EXPECT_EQ(con.at(3, 29).attr, attr(color::kBlue, color::kWhite));
}

TEST_F(Soc, RefusedAnswerBeepsAndKeepsThePromptOpen) {
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut());
  const int toPrompt = con.bellCount();
  // The interrupted run left the tables open; closing them lets the next SOC() open them again.
  store::areas().closeAll();

  con.type("\r5");
  ASSERT_TRUE(runUntilKeysRunOut());
  // The second run rings the same bells to reach the prompt as the first, plus one for the refused
  // "5".
  EXPECT_EQ(con.bellCount() - toPrompt, toPrompt + 1);
  EXPECT_EQ(row(3, 29, 20), " MENU DE MERIDAX-19 ");
  EXPECT_EQ(row(23, 4, 10), "¿ OPCION ?");
  store::areas().closeAll();

  // After the refusal, the exit is still taken normally and the run returns 0.
  con.type("\r5-+");
  EXPECT_EQ(app::SOC(), 0);
}

TEST_F(Soc, SubmenusShowTheirOptionsAndMinusGoesBack) {
  struct Case {
    const char* key;
    const char* title;
    int titleCol;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"2",
       " 2.- LISTADOS INFORMATIVOS ",
       26,
       {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
        "[3] De Declaraciones Impresas", "[4] Total de Declarantes"}},
      {"3",
       " 3.- MANTENIMIENTO DE FICHEROS ",
       24,
       {"[1] Restaurar Indices", "[2] Eliminar una Declaración", "[3] Configuraciones",
        "[4] Traspaso desde 2018"}},
  };
  for (const auto& c : cases) {
    con.type(std::string("\r") + c.key);
    ASSERT_TRUE(runUntilKeysRunOut()) << c.key;
    // Widths are counted in console cells, one per CP850 byte, so each expected UTF-8 text is
    // measured after conversion.
    EXPECT_EQ(row(3, c.titleCol, static_cast<int>(platform::toCp850(c.title).size())), c.title);
    for (std::size_t i = 0; i < c.options.size(); ++i)
      EXPECT_EQ(row(8 + 2 * static_cast<int>(i), 17,
                    static_cast<int>(platform::toCp850(c.options[i]).size())),
                c.options[i]);
    EXPECT_EQ(row(23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");
    store::areas().closeAll();

    con.type(std::string("\r") + c.key + "-");
    ASSERT_TRUE(runUntilKeysRunOut());
    EXPECT_EQ(row(3, 29, 20), " MENU DE MERIDAX-19 ") << c.key;
    store::areas().closeAll();
  }
}

TEST_F(Soc, EachListingOptionOpensItsListing) {
  const std::pair<const char*, const char*> cases[] = {
      {"\r21", " 2.1.- LISTADO DE DECLARACIONES INACABADAS "},
      {"\r24", " 2.4.- LISTADO TOTAL DE DECLARANTES "}};
  for (const auto& [keys, title] : cases) {
    // Enter, the submenu number, then the option number; both listings open with the same first
    // field.
    con.type(keys);
    ASSERT_TRUE(runUntilKeysRunOut()) << keys;
    EXPECT_NE(row(3).find(title), std::string::npos) << keys;
    EXPECT_EQ(row(8, 10, 19), "Desde la Empresa : ") << keys;
    store::areas().closeAll();
  }
  con.type("\r21\r\r-");  // leaving the listing brings the submenu back
  ASSERT_TRUE(runUntilKeysRunOut());
  EXPECT_EQ(row(3, 26, 27), " 2.- LISTADOS INFORMATIVOS ");
}

TEST_F(Soc, ExitAsksForConfirmationAndMinusGoesBackToTheMenu) {
  // "-" at the main menu opens the exit confirmation, drawn over the title screen.
  con.type("\r-");
  ASSERT_TRUE(runUntilKeysRunOut());
  EXPECT_EQ(row(3, 29, 20), " SALIR DEL PROGRAMA ");
  EXPECT_EQ(row(23, 4, 46), "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú");
  EXPECT_EQ(row(7, 5, 8), "█▄░░░░▄█");  // over the title screen
  store::areas().closeAll();

  con.type("\r-x-");  // "x" is refused; "-" goes back to the menu
  ASSERT_TRUE(runUntilKeysRunOut());
  EXPECT_EQ(row(3, 29, 20), " MENU DE MERIDAX-19 ");
  // Going back clears the title art from the screen.
  EXPECT_EQ(row(7, 5, 8), std::string(8, ' '));
}

TEST_F(Soc, LastYearsSettingsAreTakenOverOnTheFirstRun) {
  fs::create_directories(root_ / "ZEVA18");
  ASSERT_TRUE(platform::writeMemFile(root_ / "ZEVA18" / "SOCMEMOR.MEM",
                                     {{"MMEMCOLOR", std::string("-")},
                                      {"MMEMCONFIR", std::string("-")},
                                      {"MMEMCURSOR", 3.0, 1, 0},
                                      {"MMEMAVISO", std::string()},
                                      {"MMEMPAGINA", 72.0, 3, 0},
                                      {"MMEMDIRANT", std::string("TAXO17  ")}}));
  std::ifstream in(work() / "SOCMEMOR.RES", std::ios::binary);
  const std::string templateBytes((std::istreambuf_iterator<char>(in)), {});
  con.type("\r-+");
  ASSERT_EQ(app::SOC(), 0);

  // The values taken over apply to the run itself: MMEMPAGINA gives MLONG 72, MMEMCURSOR 3 gives
  // the full cursor, and MMEMCOLOR "-" gives monochrome attributes.
  EXPECT_EQ(con.bellCount(), 0);  // sound off in last year's settings
  EXPECT_EQ(store::runState().MLONG, 72);
  EXPECT_EQ(con.cursorShape(), platform::CursorShape::Full);
  EXPECT_EQ(con.at(3, 29).attr, color::kMonochrome);
  store::Settings written;
  ASSERT_TRUE(written.load(work() / "SOCMEMOR.MEM"));
  EXPECT_EQ(written.text("MMEMDIRANT"), "ZEVA18  ");
  EXPECT_EQ(written.text("MMEMCOLOR"), "-");
  std::ifstream after(work() / "SOCMEMOR.RES", std::ios::binary);
  // The template's bytes are unchanged: taking over last year's settings does not consume it.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), templateBytes);
}

TEST_F(Soc, ForcedSettingsAndAConsoleWithoutColour) {
  // A console without colour; every one of the 25 by 80 cells must then carry the monochrome
  // attribute.
  platform::VirtualConsole mono(false);
  platform::setConsole(&mono);
  store::Settings file;
  ASSERT_TRUE(file.load(work() / "SOCMEMOR.RES"));
  file.setText("MMEMEUROS", "-");
  file.setText("MMEMDIRANT", "TAXO15");
  ASSERT_TRUE(file.save(work() / "SOCMEMOR.MEM"));
  mono.type("\r-+");
  ASSERT_EQ(app::SOC(), 0);
  EXPECT_EQ(store::settings().text("MMEMEUROS"), "+");
  // As in the run-settings tests, "TAXO15" is forced to an unpadded "ZEVA18", and MMEMEUROS to
  // "+".
  EXPECT_EQ(store::settings().text("MMEMDIRANT"), "ZEVA18");
  EXPECT_EQ(store::settings().text("MMEMCOLOR"), "-");
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(mono.at(r, c).attr, color::kMonochrome) << r << "," << c;
  EXPECT_TRUE(fs::exists(work() / "SOCMEMOR.RES"));  // a settings file existed: no template used
}

TEST_F(Soc, ConfirmModeOnStillTakesOneKeyAnswersAndIsOnAfterThem) {
  store::Settings file;
  ASSERT_TRUE(file.load(work() / "SOCMEMOR.RES"));
  file.setText("MMEMCONFIR", "+");
  ASSERT_TRUE(file.save(work() / "SOCMEMOR.MEM"));
  // Enter, submenu 3 and back, submenu 2 and back, option 1, the refused "x", "-" out of the
  // chooser, then exit and confirm.
  con.type("\r3-2-1x--+");  // "x" is no company number; "-" leaves the company chooser
  ASSERT_EQ(app::SOC(), 0);
  // No key is left over, so confirm mode made no answer take a second key.
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(shell::confirmMode());
}

TEST_F(Soc, UnusableTablesAreReportedAndTheProgramEnds) {
  fs::remove(work() / "SOCTEXTO.DBF");
  con.type("x");
  // Without SOCTEXTO.DBF the tables cannot be opened: the program returns 1 and names the table on
  // row 23.
  EXPECT_EQ(app::SOC(), 1);
  EXPECT_NE(row(23).find("SOCTEXTO"), std::string::npos) << con.dump();
  EXPECT_EQ(row(23, 4, 1), "¡");
}
