/*
 * Tests two field helpers that run as conditions and always pass. F_WHEN writes a help text on the
 * message line, row 23, three blanks after column 1. Kind 3 puts "Dato obligatorio" before the
 * text, and kind 0 only clears the line. F_NADA removes the installed keys that its text names in
 * brackets, and leaves bare characters alone.
 */
#include "shell/fields.h"

#include <algorithm>
#include <vector>

#include "shell/form.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {

using Fields = ShellTest;

TEST_F(Fields, HelpTextReplacesTheMessageLine) {
  struct Case {
    int kind;
    std::string text, line;
  } cases[] = {
      {1, "[+] Sí", "[+] Sí"},
      {3, "Código Postal", "Dato obligatorioCódigo Postal"},
      {0, "no se escribe", ""},
  };
  for (const auto& c : cases) {
    // The row is filled with x first, so the check proves all 78 columns are rewritten, not just
    // the text's own width.
    con.write(23, 1, std::string(78, 'x'));
    EXPECT_TRUE(F_WHEN(c.kind, platform::toCp850(c.text)));
    std::string shown = row(23, 1, 78);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.line.empty() ? "" : "   " + c.line) << c.kind;
    EXPECT_EQ(con.text(23, 0, 1), " ") << "the frame column is not the message line";
  }
}

TEST_F(Fields, NadaPassesAndRemovesTheKeysItNames) {
  struct Case {
    std::string text;
    std::vector<int> removed;
  } cases[] = {{"", {}}, {"[+]", {'+'}}, {"[.] y [-]", {'.', '-'}}, {"+ - .", {}}};
  for (const auto& c : cases) {
    // All three keys are installed again for every case, so each case sees only its own removals.
    for (const int k : {'.', '+', '-'}) installKey(k, F_SETVALID);
    EXPECT_TRUE(F_NADA(c.text));
    for (const int k : {'.', '+', '-'}) {
      const bool removed = std::find(c.removed.begin(), c.removed.end(), k) != c.removed.end();
      EXPECT_EQ(keyInstalled(k), !removed) << c.text << " " << char(k);
    }
  }
}

}  // namespace
}  // namespace mx::shell::testing
