/*
 * Exercises the prompt functions on a virtual console set to the start-up state: F_MENU membership
 * checks, the F_OPCION and F_CORRECTO prompts on row 23, and F_SETMENU and F_ESCAPE installed as
 * key actions on forms built with F_GET and run with runForm. Keys are queued with con.type before
 * the call that reads them. The console's bell counter shows each warning signal.
 */
#include "shell/prompts.h"

#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;

using Prompts = ShellTest;

// The value is compared with pieces of the allowed string as long as the value itself, taken one
// after another. "- " matches the piece at 0 and "+ " the piece at 2 of "- + ", but " +" would
// need offset 1, which straddles two pieces, so it fails. An empty value is never a member, and
// each refusal rings once.
TEST_F(Prompts, MembershipComparesPiecesOfTheValuesLength) {
  struct Case {
    std::string value, allowed;
    bool member;
  } cases[] = {
      {"- ", "- + ", true},  {"+ ", "- + ", true}, {"L ", "- + ", false},
      {" +", "- + ", false}, {"1", "123-", true},  {"-", "123-", true},
      {"5", "123-", false},  {" ", " +-", true},   {"", "123-", false},
  };
  for (const auto& c : cases) {
    // The count is taken before each case, so only this call's signal is measured.
    const int bells = con.bellCount();
    EXPECT_EQ(F_MENU(c.value, c.allowed), c.member) << "'" << c.value << "' in '" << c.allowed;
    EXPECT_EQ(con.bellCount() - bells, c.member ? 0 : 1) << "'" << c.value << "'";
  }
}

// With MMEMAVISO empty, the refusal still returns false but rings nothing.
TEST_F(Prompts, WarningSignalIsSilentWhenSoundIsOff) {
  store::settings().setText("MMEMAVISO", "");
  EXPECT_FALSE(F_MENU("L ", "- + "));
  EXPECT_EQ(con.bellCount(), 0);
}

// "5" is refused with a bell, and the prompt keeps reading. "-" is in the set and lands in
// MOPCION, yet F_OPCION returns false for it. Row 23 shows the prompt, the answer field, "[-]
// Salir" and then the MMENSAJE text.
TEST_F(Prompts, OptionPromptRefusesAnAnswerOutsideTheSetAndKeepsTheField) {
  shellState().MMENSAJE = "(+) Alta ";
  con.type("5");
  con.type("-");
  EXPECT_FALSE(F_OPCION("123-"));
  EXPECT_EQ(shellState().MOPCION, "-");
  // One signal for the prompt, one for the refused "5".
  EXPECT_EQ(con.bellCount(), 2);
  EXPECT_EQ(row(23, 4, 37), "¿ OPCION ?   [-]  [-] Salir(+) Alta  ");
}

// Confirm mode is on here, yet the single key "2" answers the prompt and no key is left over.
TEST_F(Prompts, OptionPromptAnswersWithOneKeyEvenInConfirmMode) {
  store::settings().setText("MMEMCONFIR", "+");
  setConfirm(true);
  con.type("2");
  EXPECT_TRUE(F_OPCION("123-"));
  EXPECT_EQ(shellState().MOPCION, "2");
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(confirmMode()) << "switched on again after the prompt";
}

// Each start mode is tried with a normal answer and with the queued keys running out, which throws
// ScriptExhausted out of F_OPCION. The mode must come back either way, so the restore has to
// survive the unwinding. The '9' action records that confirm mode is off while the prompt reads
// keys.
TEST_F(Prompts, OptionPromptPutsTheConfirmModeBackOnEveryWayOut) {
  for (const bool before : {false, true}) {
    for (const bool answered : {true, false}) {
      setConfirm(before);
      bool confirmAtPrompt = true;
      installKey('9', [&](const std::string&) { confirmAtPrompt = confirmMode(); });
      con.type("9");
      if (answered) con.type("1");
      try {
        F_OPCION("123-");
      } catch (const platform::ScriptExhausted&) {
        EXPECT_FALSE(answered);
      }
      // Removing '9' keeps the action from firing in the next round.
      removeKey('9');
      EXPECT_FALSE(confirmAtPrompt);
      EXPECT_EQ(confirmMode(), before) << "before " << before << ", answered " << answered;
    }
  }
}

// Enter on the blank option gives true with " ", '+' gives true and '-' gives false. Keys outside
// " +-", such as 'x' and '9', are skipped until '+' arrives.
TEST_F(Prompts, ClosingPromptTakesEnterOnTheBlankAnswer) {
  struct Case {
    std::string keys;
    bool result;
    std::string answer;
  } cases[] = {{"\r", true, " "}, {"+", true, "+"}, {"-", false, "-"}, {"x9+", true, "+"}};
  for (const auto& c : cases) {
    con.type(c.keys);
    EXPECT_EQ(F_CORRECTO(" +-"), c.result) << c.keys;
    EXPECT_EQ(shellState().MOPCION, c.answer) << c.keys;
    EXPECT_EQ(row(23, 4, 53),
              "¿ CORRECTO ?  [" + c.answer + "]  [+] Revisar / [-] Desechar Cambios");
  }
}

// With F_SETMENU on '+', '-' and '.', the key sets the form's variable by its type. A number gets
// 999, -1 or 0. A text gets the key itself. The form then ends without calling its check, so
// checks stays 0 for both fields.
TEST_F(Prompts, QuickAnswersSetTheVariableAndEndTheFormWithoutItsCheck) {
  struct Case {
    char key;
    int number;
    std::string text;
  } cases[] = {{'+', 999, "+"}, {'-', -1, "-"}, {'.', 0, "."}};
  for (const auto& c : cases) {
    for (const char k : {'+', '-', '.'}) installKey(k, F_SETMENU);
    int number = 5;
    int checks = 0;
    F_GET(23, 18, Var("MNUMERO", number), "999", {}, [&] { return ++checks, false; });
    con.type(std::string(1, c.key));
    runForm();
    EXPECT_EQ(number, c.number) << c.key;
    EXPECT_EQ(checks, 0) << c.key;

    std::string text = "X";
    F_GET(23, 18, Var("MOPCION", text), "#", {}, [&] { return ++checks, false; });
    con.type(std::string(1, c.key));
    runForm();
    EXPECT_EQ(text, c.text) << c.key;
    EXPECT_EQ(checks, 0) << c.key;
  }
}

// PgDn carries no answer. It only rings, and the form goes on reading. The typed "1" then passes
// F_MENU silently, so exactly one bell is heard.
TEST_F(Prompts, QuickAnswerOnPgDnOnlySoundsTheSignal) {
  installKey(key::kPgDn, F_SETMENU);
  std::string text = " ";
  F_GET(23, 18, Var("MOPCION", text), "#", {}, [&] { return F_MENU(text, "12"); });
  con.type(key::kPgDn);
  con.type("1");
  runForm();
  EXPECT_EQ(text, "1");
  EXPECT_EQ(con.bellCount(), 1);
}

// F_ESCAPE ends the form without the check. It sets MOPCION to "-" and MPASA to "+", and
// uninstalls every answer and navigation key listed, Esc included, while '/' stays. "zz" overtypes
// the first two places of "aaa" before Esc is read.
TEST_F(Prompts, EscapeAbandonsAndRemovesTheNavigationAndAnswerKeys) {
  const int keys[] = {'+',        '-',         '.',        key::kPgDn, key::kPgUp,
                      key::kHome, key::kEnd,   key::kIns,  key::kDel,  key::kUp,
                      key::kDown, key::kRight, key::kLeft, key::kEsc};
  for (const int k : keys) installKey(k, F_SETMENU);
  installKey('/', F_SETMENU);
  shellState().MPASA = "-";
  std::string a = "aaa", b = "bbb";
  int checks = 0;
  F_GET(5, 10, Var("A", a), "XXX", {}, [&] { return ++checks, true; });
  F_GET(6, 10, Var("B", b), "XXX");
  installKey(key::kEsc, F_ESCAPE);
  con.type("zz");
  con.type(key::kEsc);
  runForm();
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(shellState().MOPCION, "-");
  EXPECT_EQ(shellState().MPASA, "+");
  EXPECT_EQ(a, "zza") << "what was typed reaches the working copy before the action";
  for (const int k : keys) EXPECT_FALSE(keyInstalled(k)) << k;
  EXPECT_TRUE(keyInstalled('/')) << "not an answer or navigation key";
}

}  // namespace
}  // namespace mx::shell::testing
