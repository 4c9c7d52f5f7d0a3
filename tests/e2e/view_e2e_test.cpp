// The tax-return view of the real program in a real terminal (tmux, 80 x 25): a closed
// company's balance page on screen, then every page into the text file, which the shipped
// viewer setting cannot open here, so `less` stands in on the same terminal; the program takes
// the terminal back afterwards and the file is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../platform/cups_server.h"
#include "e2e_fixture.h"
#include "store/settings.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

class ViewInATerminal : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "- "}}}});
  }
  // The folder's settings file made before the first run: the shipped template with `changes`.
  void settingsWith(const std::vector<std::pair<std::string, std::string>>& changes) const {
    mx::store::Settings s;
    s.reset();
    ASSERT_TRUE(s.load(folder_ / "SOCMEMOR.RES"));
    for (const auto& [name, value] : changes) s.setText(name, value);
    ASSERT_TRUE(s.save(folder_ / "SOCMEMOR.MEM"));
  }
  // Into the view menu of company 7 from the title screen.
  static ::testing::AssertionResult reachViewMenu(TmuxSession& t) {
    if (auto r = reachMainMenu(t); !r) return r;
    t.literal("1");
    choose(t, "7");
    if (!rowShows(t, 23, 4, "¿ OPCION ?")) return ::testing::AssertionFailure() << t.row(23);
    t.literal("8");
    if (!t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA "))
      return ::testing::AssertionFailure() << t.row(3);
    return ::testing::AssertionSuccess();
  }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(ViewInATerminal, BalancePageOnScreenThenAllPagesToTheFileShownByLess) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  choose(t, "7");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("8");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ")) << t.row(3);

  t.literal("3 ");
  ASSERT_TRUE(rowShows(t, 23, 4, "VISUALIZANDO PAGINA 3   / [Fin] FINALIZA")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 6, 1, "A) ACTIVO NO CORRIENTE ....")) << t.row(6);
  t.keys("End");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);

  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ")) << t.row(3);
  t.literal("00");
  // less shows the file on the program's terminal.
  ASSERT_TRUE(t.waitFor("Empresa : 007 SIETE SA  PAGINA 1")) << t.row(0) << "\n" << t.row(23);
  t.literal("q");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ VISOR C:\\WINDOWS\\NOTEPAD NO ENCONTRADO ! Se usó:"))
      << t.row(23);
  EXPECT_TRUE(rowShows(t, 1, 4, "Empresa    :   7 SIETE SA")) << "the screen is drawn again";
  t.literal(" ");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  std::ifstream in(folder_ / "VISSOCIE.TXT", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 3\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 7\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n A) ACTIVO NO CORRIENTE ...."), std::string::npos);
  EXPECT_NE(text.find(" P\xE1gina 7 "), std::string::npos) << "Windows-1252 in the file";
  EXPECT_EQ(text.substr(text.size() - 82), "\r\n " + std::string(79, '-'));
}

TEST_F(ViewInATerminal, PageThreeOnScreenThenAllPagesToTheFileCopiedByTheConfiguredViewer) {
  // The viewer setting is a command of the office's choice; here one that copies the file it is
  // given into a folder of the test.
  const std::filesystem::path aside = "/tmp/mxcp" + std::to_string(::getpid());
  std::filesystem::remove_all(aside);
  std::filesystem::create_directory(aside);
  settingsWith({{"MMEMIMPWIN", "+"}, {"MMEMDIRWIN", "cp -t " + aside.string()}});
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachViewMenu(t));
  t.literal("3 ");
  ASSERT_TRUE(rowShows(t, 23, 4, "VISUALIZANDO PAGINA 3   / [Fin] FINALIZA")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 6, 1, "A) ACTIVO NO CORRIENTE ....")) << t.row(6);
  t.keys("End");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);

  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ")) << t.row(3);
  t.literal("00");
  const std::filesystem::path copy = aside / "VISSOCIE.TXT";
  for (int i = 0; i < 300 && !std::filesystem::exists(copy); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?   [  ]  [- ] Salir / [+ ] Por Pantalla")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  const std::string text = read(copy);
  std::filesystem::remove_all(aside);
  ASSERT_FALSE(text.empty()) << "the viewer got no file to copy";
  EXPECT_EQ(text, read(folder_ / "VISSOCIE.TXT"));
  EXPECT_EQ(text.rfind("\r\n Empresa : 007 SIETE SA  PAGINA 1\r\n", 0), 0u);
  const std::size_t page3 = text.find("\r\n Empresa : 007 SIETE SA  PAGINA 3\r\n");
  ASSERT_NE(page3, std::string::npos);
  EXPECT_LT(page3, text.find("\r\n Empresa : 007 SIETE SA  PAGINA 7\r\n"));
  EXPECT_NE(text.find("\r\n A) ACTIVO NO CORRIENTE ....", page3), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 82), "\r\n " + std::string(79, '-'));
}

TEST_F(ViewInATerminal, PrintedOnTheOfficeQueueOnceThePrinterIsReady) {
  mx::platform::testing::CupsServer server;
  ASSERT_TRUE(server.running()) << server.startLog();
  const char* socket = std::getenv("CUPS_SERVER");
  ASSERT_NE(socket, nullptr);
  settingsWith({{"MMEMIMPWIN", "-"}, {"MMEMIMPRE", "+"}});
  TmuxSession t(folder_, "export CUPS_SERVER=" + mx::e2e::detail::quote(socket) + "; " + command());
  ASSERT_TRUE(reachViewMenu(t));

  // No printer at all: asked until "-", which goes back to screen mode.
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ")) << t.row(3);
  t.literal("00");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir")) << t.row(23);
  t.literal("x");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ")) << t.row(3);

  // Asked again, then the office's printer is switched on and a key prints.
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ")) << t.row(3);
  t.literal("00");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ IMPRESORA NO PREPARADA !")) << t.row(23);
  ASSERT_TRUE(server.addQueue("office").succeeded());
  ASSERT_TRUE(server.makeDefault("office").succeeded());
  t.literal("x");
  const std::optional<std::string> printed = server.received("office");
  ASSERT_TRUE(printed.has_value()) << t.row(23);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  ASSERT_GE(printed->size(), 3u);
  EXPECT_EQ(printed->substr(0, 2),
            "\x1b"
            "C")
      << "the page-length command first";
  EXPECT_EQ(printed->rfind("\x1b"), 0u);
  // Each page starts on a new sheet with its header: after the command, or after a form feed.
  const std::string header = "\r\n Empresa : 007 SIETE SA  PAGINA ";
  const auto pageStart = [&](const std::string& page) {
    const std::string start = header + page;
    for (std::size_t at = printed->find(start); at != std::string::npos;
         at = printed->find(start, at + 1))
      if (!std::isdigit(static_cast<unsigned char>((*printed)[at + start.size()]))) return at;
    return std::string::npos;
  };
  EXPECT_EQ(pageStart("1"), 3u);
  for (const char* page : {"2", "3", "7", "10", "12"}) {
    const std::size_t at = pageStart(page);
    ASSERT_NE(at, std::string::npos) << page;
    EXPECT_EQ(printed->substr(at - 2, 2), "\x0c\r") << page;
  }
  EXPECT_EQ(printed->substr(printed->size() - 2), "\x0c\r");
  EXPECT_EQ(printed->find(std::string(79, '-')), std::string::npos);
}

}  // namespace
