// The common ground of the end-to-end tests: a private working folder made from the shipped
// files, the shell command that runs the program there, the way through the title screen to the
// main menu, companies stored before the program starts, and tables read back with python3-dbf.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "../shell/program_folder.h"
#include "platform/table.h"
#include "tmux_session.h"

namespace mx::e2e {

// Polls until row `r` from column `col` begins with `text`.
inline bool rowShows(const TmuxSession& t, int r, int col, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (t.row(r, col, 80 - col).starts_with(text)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// From the title screen through any key to the main menu.
inline ::testing::AssertionResult reachMainMenu(TmuxSession& t) {
  if (!t.waitFor("Pulse cualquier tecla para continuar . . ."))
    return ::testing::AssertionFailure() << "no title screen: " << t.row(23);
  t.keys("Enter");
  if (!t.waitFor(" MENU DE MERIDAX-19 "))
    return ::testing::AssertionFailure() << "no main menu: " << t.row(23);
  return ::testing::AssertionSuccess();
}

// From the company chooser out of the program: "-" to the main menu, "-" and "+" to leave,
// then the exit status 0 on the screen; every table is closed by then.
inline ::testing::AssertionResult leaveFromChooser(TmuxSession& t) {
  t.literal("-");
  if (!t.waitFor(" MENU DE MERIDAX-19 "))
    return ::testing::AssertionFailure() << "no main menu: " << t.row(23);
  t.literal("-");
  if (!t.waitFor(" SALIR DEL PROGRAMA "))
    return ::testing::AssertionFailure() << "no exit question: " << t.row(23);
  t.literal("+");
  if (!t.waitFor("MX_EXIT=0")) return ::testing::AssertionFailure() << "no exit status 0";
  return ::testing::AssertionSuccess();
}

// Types a company number (or any field's text) and Enter.
inline void choose(TmuxSession& t, const std::string& number) {
  t.literal(number);
  t.keys("Enter");
}

// An entry screen titled `title` at its closing question.
inline bool atPrompt(const TmuxSession& t, const std::string& title) {
  return t.waitFor(title) && rowShows(t, 23, 4, "¿ CORRECTO ?");
}
// A menu titled `title` at its question.
inline bool atMenu(const TmuxSession& t, const std::string& title) {
  return t.waitFor(title) && rowShows(t, 23, 4, "¿ OPCION ?");
}

// "+" opens the screen; `typed` fills its first fields (an empty value leaves a field as it
// is); PgDn ends each of `groups` edit passes.
inline void edit(TmuxSession& t, const std::vector<std::string>& typed, int groups = 1) {
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "[+] Calculadora; [/] Conversor Euros"));
  for (const auto& value : typed) {
    if (!value.empty()) t.literal(value);
    t.keys("Enter");
  }
  for (int g = 0; g < groups; ++g) t.keys("NPage");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
}

// Enter at the closing prompt of each screen titled `titles`, in turn.
inline void confirmEach(TmuxSession& t, const std::vector<std::string>& titles) {
  for (const auto& title : titles) {
    ASSERT_TRUE(atPrompt(t, title)) << title;
    t.keys("Enter");
  }
}

// The lines a python3-dbf reader printed, "CODE;n;n;...;": each code with its numbers, in
// order. The line whose code is `textCode` carries a text instead, which goes to `text`.
struct ReaderLine {
  std::string code;
  std::vector<double> values;
};
inline std::vector<ReaderLine> readerLines(const std::string& out,
                                           const std::string& textCode = {},
                                           std::string* text = nullptr) {
  std::vector<ReaderLine> read;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string code, value;
    std::getline(fields, code, ';');
    if (text && code == textCode) {
      std::getline(fields, *text, ';');
      continue;
    }
    std::vector<double> values;
    while (std::getline(fields, value, ';')) values.push_back(std::stod(value));
    read.push_back({code, std::move(values)});
  }
  return read;
}

class ProgramFolder : public ::testing::Test {
 protected:
  // A company stored in SOCEMPRE.DBF before the program starts; `fields` are further text
  // fields by name.
  struct Company {
    double number;
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields = {};
  };

  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: no real terminal";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::filesystem::temp_directory_path() / ("mx_e2e_" + std::to_string(::getpid()) + "_" +
                                                  test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    shell::testing::copyShippedFiles(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string program() { return std::string(MX_DIST_DIR) + "/meridax19"; }

  // The program with Ctrl-C caught by the shell, then its exit status on the screen, then
  // `afterExit` (shell commands ending in "; ") before the session idles.
  static std::string command(const std::string& afterExit = "") {
    return "trap 'echo INT' INT; " + program() + "; echo MX_EXIT=$?; " + afterExit + "sleep 600";
  }

  // Puts the shipped company table with its reserve records in place and adds `companies`,
  // none of them reserved.
  void storeCompanies(const std::vector<Company>& companies) const {
    std::filesystem::rename(folder_ / "SOCEMPRE.RES", folder_ / "SOCEMPRE.DBF");
    auto empre = platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (const auto& c : companies) {
      empre->appendBlank();
      empre->put("NUMERO", c.number);
      empre->put("NOMBRE", std::string_view(c.name));
      empre->put("CARACTER", "  ");
      for (const auto& [field, text] : c.fields) empre->put(field, std::string_view(text));
    }
    empre->unlockAll();
  }

  // What a python3-dbf script prints when run in the working folder (errors included).
  std::string runPython(const std::string& script) const {
    return detail::run("cd " + detail::quote(folder_.string()) + " && /usr/bin/python3 -c " +
                       detail::quote(script) + " 2>&1");
  }

  // The records of a table as python3-dbf reads them (tests/platform/dbf_interop.py).
  std::string readWithPython(const std::string& table) const {
    return detail::run(
        "/usr/bin/python3 " +
        detail::quote(std::string(MX_SOURCE_DIR) + "/tests/platform/dbf_interop.py") + " read " +
        detail::quote((folder_ / table).string()) + " 2>&1");
  }

  std::filesystem::path folder_;
};

}  // namespace mx::e2e
