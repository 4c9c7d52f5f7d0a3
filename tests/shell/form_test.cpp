/*
 * Tests F_GET fields run by runForm on the scripted console: numbers, dates and texts typed under
 * their pictures, then the order of fields with their pre-conditions and checks. It also covers
 * the keys that move between fields or end the form, confirm mode, Esc mode, hot keys, discarded
 * forms and the edit colour. Each test declares its fields, types its keys and runs the form, then
 * checks the variables, the screen, the bell count and the form's last key or updated flag.
 */
#include "shell/form.h"

#include <vector>

#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/fields.h"
#include "shell/nif.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;
using platform::Date;

using Form = ShellTest;
using namespace platform::literals;

TEST_F(Form, NumbersAreTypedWithTheirPicture) {
  struct Case {
    const char* what;
    std::string picture;
    platform::Decimal start;
    std::string keys;
    platform::Decimal value;
    std::string shown;
  } cases[] = {
      {"first digit replaces", "99,999,999.99", 1234.5_dec, "100\r", 100, "       100.00"},
      {"Enter keeps the value", "99,999,999.99", 1234.5_dec, "\r", 1234.5_dec, "     1,234.50"},
      {"separators as digits grow", "99,999,999.99", 0, "1234567\r", 1234567, " 1,234,567.00"},
      {"negative entry", "99,999,999.99", 5, "-1234.5\r", -1234.5_dec, "    -1,234.50"},
      {"sign after digits", "99,999,999.99", 5, "12-\r", -12, "       -12.00"},
      {"ninth digit refused", "99,999,999.99", 0, "123456789\r", 12345678, "12,345,678.00"},
      {"sign takes a position", "99,999,999.99", 0, "-12345678\r", -1234567, "-1,234,567.00"},
      {"point key keeps the integer part", "99,999,999.99", 1234.56_dec, ".5\r", 1234.5_dec,
       "     1,234.50"},
      {"point alone keeps the decimals", "99,999,999.99", 1234.56_dec, ".\r", 1234.56_dec,
       "     1,234.56"},
      {"last decimal leaves the field", "99,999,999.99", 0, "12.34", 12.34_dec, "        12.34"},
      {"backspace", "99,999,999.99", 0, "123\b\r", 12, "        12.00"},
      {"delete clears", "99,999,999.99", 77, "\x7f", 77, "        77.00"},
      {"whole picture fills", "999", 5, "007", 7, "  7"},
      {"rate", "99.9", 0, "5.5", 5.5_dec, " 5.5"},
      {"four decimals", "999.9999", 0, "3.1416", 3.1416_dec, "  3.1416"},
      {"twelve whole digits", "999,999,999,999", 0, "123456789012", 123456789012,
       "123,456,789,012"},
      {"a value too wide stays untouched", "99,999,999.99", 123456789, "\r", 123456789,
       "*************"},
      {"point on a value too wide changes nothing", "99,999,999.99", 123456789, ".\b\r", 123456789,
       "*************"},
      {"natural form", "", 3, "42\r", 42, "        42.00"},
  };
  for (const auto& c : cases) {
    platform::Decimal value = c.start;
    F_GET(5, 10, Var("MIMPORTE", value), c.picture);
    // Del is typed as its own key. Because that script has no Enter of its own, one is added after
    // it.
    for (const char k : c.keys) con.type(k == '\x7f' ? key::kDel : static_cast<unsigned char>(k));
    if (c.keys == "\x7f") con.type(key::kEnter);
    runForm();
    EXPECT_EQ(con.keysLeft(), 0u) << c.what;
    // Del clears the value to 0, and only the value is checked in that case.
    if (c.keys == "\x7f") {
      EXPECT_EQ(value, 0) << c.what;
      continue;
    }
    EXPECT_EQ(value, c.value) << c.what;
    EXPECT_EQ(con.text(5, 10, static_cast<int>(c.shown.size())), c.shown) << c.what;
    // The form counts as updated exactly when the stored value differs from the start.
    EXPECT_EQ(updated(), c.start != c.value) << c.what;
  }
}

TEST_F(Form, DatesUseTheCenturyWindowAndImpossibleDatesAreRefusedWithTheBell) {
  struct Case {
    std::string keys;
    Date value;
    int bells;
  } cases[] = {
      {"010129", Date::fromYmd(2029, 1, 1), 0},
      {"010130", Date::fromYmd(1930, 1, 1), 0},
      {"310219\x01"
       "280219",
       Date::fromYmd(2019, 2, 28), 1},
      {"15\r", Date::fromYmd(2019, 12, 15), 0},
  };
  for (const auto& c : cases) {
    Date value = Date::fromYmd(2019, 12, 31);
    const int bells = con.bellCount();
    F_GET(7, 20, Var("MPERINI", value));
    for (const char k : c.keys) con.type(k == '\x01' ? key::kHome : static_cast<unsigned char>(k));
    runForm();
    EXPECT_EQ(con.keysLeft(), 0u) << c.keys;
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(con.bellCount() - bells, c.bells) << c.keys;
  }
}

TEST_F(Form, ImpossibleDateKeepsTheCursorInTheField) {
  Date value;
  F_GET(7, 20, Var("MPERINI", value));
  con.type("310219");
  // The refused date keeps the form waiting, so it runs out of scripted keys. The field shows what
  // was typed, while the variable stays the default empty date.
  EXPECT_THROW(runForm(), platform::ScriptExhausted);
  EXPECT_EQ(con.text(7, 20, 8), "31-02-19");
  EXPECT_EQ(con.cursorRow(), 7);
  EXPECT_TRUE(value.empty());
  EXPECT_EQ(con.bellCount(), 1);
}

TEST_F(Form, TextsFollowTheirPicture) {
  struct Case {
    std::string picture, start, keys, value;
  } cases[] = {
      {"!!!!!", "     ", "abc\r", "ABC  "},
      {"@!", "xxxxxxx", "ñandu\r", "ÑANDUxx"},
      {"99999", "     ", "2a8b0\r", "280  "},
      {"#", " ", "x+", "+"},
      {"", "abc", "Z\r", "Zbc"},
      {"XXX", "ab ", "\x06\x08\r", "a  "},  // End, Backspace
      {"XX", "abcdef", "zz", "zzcdef"},
  };
  for (const auto& c : cases) {
    std::string value = platform::toCp850(c.start);
    F_GET(9, 4, Var("MTEXTO", value), c.picture);
    for (const char k : platform::toCp850(c.keys))
      con.type(k == '\x06' ? key::kEnd : static_cast<unsigned char>(k));
    runForm();
    EXPECT_EQ(platform::toUtf8(value), c.value) << c.picture << " " << c.keys;
  }
}

TEST_F(Form, FieldsRunInOrderWithPreConditionsAndChecks) {
  std::string a = "a", b = "b", c = "c";
  std::vector<std::string> entered;
  int refusals = 1;
  auto when = [&](const char* name, bool allow) {
    return [&entered, name, allow] {
      entered.push_back(name);
      return allow;
    };
  };
  // A's check refuses once and then passes: refusals goes from 1 to 0 on the first call and below
  // 0 on the second.
  F_GET(5, 1, Var("A", a), "X", when("A", true), [&] { return refusals-- <= 0; });
  F_GET(6, 1, Var("B", b), "X", when("B", false));
  F_GET(7, 1, Var("C", c), "X", when("C", true));
  // Enter is refused once in A; A is left; B is skipped; Up from C goes back over B to A;
  // Down leaves A again; the last field left forwards ends the form.
  con.type("\r\r");
  con.type(key::kUp);
  con.type(key::kDown);
  con.type("z");
  runForm();
  // The list shows that Up from C and Down from A run B's pre-condition again each time it is
  // skipped.
  EXPECT_EQ(entered, (std::vector<std::string>{"A", "B", "C", "B", "A", "B", "C"}));
  EXPECT_EQ(c, "z");
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(Form, PgDnEndsTheFormAfterTheCheckAndUpOnTheFirstFieldStays) {
  std::string a = "a", b = "b";
  int checks = 0;
  F_GET(5, 1, Var("A", a), "X", {}, [&] { return ++checks, true; });
  F_GET(6, 1, Var("B", b), "X", {}, [&] { return ++checks, true; });
  // Up in A: checked, stays; "q" fills A and leaves it; Up in B: checked, back to A; PgDn in
  // A: checked, the form ends.
  con.type(key::kUp);
  con.type("q");
  con.type(key::kUp);
  con.type(key::kPgDn);
  runForm();
  EXPECT_EQ(a, "q");
  EXPECT_EQ(b, "b");
  // Four checks: Up in A, "q" leaving A, Up in B and PgDn in A. B's check never sees "q", and b is
  // unchanged.
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(lastKey(), key::kPgDn);
}

TEST_F(Form, ConfirmModeKeepsAFullFieldOpenUntilEnter) {
  struct Case {
    bool confirm;
    std::string editingAfterTyping;
  } cases[] = {{true, "MNIF"}, {false, "MOTRO"}};
  for (const auto& c : cases) {
    setConfirm(c.confirm);
    std::string nif(10, ' '), other = "x";
    // " 12345678Z" fills all ten places. Confirm mode keeps the cursor on the last one, column 39,
    // until Enter. Without it, the field is left and the look finds MOTRO.
    F_GET(10, 30, Var("MNIF", nif), "!!!!!!!!!!", {}, [&] { return F_NIF(nif); });
    F_GET(11, 30, Var("MOTRO", other), "X");
    std::string seen;
    int cursorCol = -1;
    installKey(key::kIns, [&](const std::string& var) {
      seen = var;
      cursorCol = con.cursorCol();
      // Killing the form from the look key ends the run without the Enter that the confirm case
      // would need.
      killForm();
    });
    con.type(" 12345678Z");
    con.type(key::kIns);
    runForm();
    EXPECT_EQ(seen, c.editingAfterTyping) << c.confirm;
    if (c.confirm) {
      EXPECT_EQ(cursorCol, 39);
    }
    EXPECT_EQ(nif, " 12345678Z");
  }
}

TEST_F(Form, HotKeysTakeOverTheirKeyAndReceiveTheVariableName) {
  std::vector<platform::Money> acti(5);
  std::string seen;
  installKey('*', [&](const std::string& var) { seen = var; });
  // The element index is 1-based, so 3 names acti[2]. '*' is taken by the hot key and not typed,
  // so "1*2" enters 12, which is 1200 cents.
  F_GET(5, 1, Var::element("A_ACTI1", acti, 3), "999");
  con.type("1*2\r");
  runForm();
  EXPECT_EQ(seen, "A_ACTI1[3]");
  EXPECT_EQ(acti[2], platform::Money::fromCents(1200));
  removeKey('*');
  EXPECT_FALSE(keyInstalled('*'));
}

TEST_F(Form, EscWithoutAnActionDoesNothing) {
  std::string a = "a";
  F_GET(5, 1, Var("A", a), "X");
  con.type(key::kEsc);
  // The one-wide field is filled by "k", which ends the form.
  con.type("k");
  runForm();
  EXPECT_EQ(a, "k");
}

TEST_F(Form, EscModeEndsTheFormWithoutStoringOrCheckingTheField) {
  setEscape(true);
  std::string a = "abc", b = "b";
  int checks = 0;
  F_GET(5, 1, Var("A", a), "XXX", {}, [&] { return ++checks, true; });
  F_GET(6, 1, Var("B", b), "X");
  con.type("zz");
  con.type(key::kEsc);
  runForm();
  // Both the variable and the screen go back to "abc", and the check does not run.
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(con.text(5, 1, 3), "abc");
  EXPECT_EQ(lastKey(), key::kEsc);
  EXPECT_FALSE(updated());
}

TEST_F(Form, KillEndsTheFormWithoutTheCheckAndSetKeyLeavesThroughIt) {
  std::string a = "a", b = "b";
  int checks = 0;
  installKey(key::kPgUp, F_SETVALID);
  installKey('?', F_SETKEY);
  F_GET(5, 1, Var("A", a), "X", {}, [&] { return ++checks, true; });
  // B's check would refuse. The form can only end because the PgUp action kills it without running
  // that check.
  F_GET(6, 1, Var("B", b), "X", {}, [&] { return ++checks, false; });
  con.type("?");
  con.type(key::kPgUp);
  runForm();
  EXPECT_EQ(checks, 1) << "F_SETKEY leaves A through its check; the kill skips B's";
  EXPECT_EQ(shellState().M_ULTIMA_T, key::kPgUp);
  EXPECT_EQ(lastKey(), key::kPgUp);
}

TEST_F(Form, UpdatedTellsWhetherAFieldChanged) {
  std::string a = "a";
  F_GET(5, 1, Var("A", a), "X");
  con.type("\r");
  runForm();
  EXPECT_FALSE(updated());
  // updated reflects only the latest form: the unchanged first run gives false, and the changed
  // second run gives true.
  F_GET(5, 1, Var("A", a), "X");
  con.type("b\r");
  runForm();
  EXPECT_TRUE(updated());
}

TEST_F(Form, DiscardedFormStaysShownAndReadsNoKey) {
  platform::Money amount = platform::Money::fromCents(123450);
  F_GET(12, 40, Var("MIMPORTE", amount), "99,999,999.99");
  discardForm();
  // No keys are scripted, so this run returning at all shows that a discarded form reads none.
  runForm();
  EXPECT_EQ(con.text(12, 40, 13), "     1,234.50");
  EXPECT_EQ(editingVar(), "");
}

TEST_F(Form, EditedFieldHasTheEditColourAndOthersTheirOwn) {
  setColorMode(true);
  std::string a = "a", b = "b";
  std::uint8_t editing = 0, other = 0;
  installKey(key::kIns, [&](const std::string&) {
    editing = con.at(5, 1).attr;
    other = con.at(6, 1).attr;
  });
  F_GET(5, 1, Var("A", a), "X");
  F_GET(6, 1, Var("B", b), "X");
  // Before the form runs, a drawn field has the unselected colour. Only the field being edited
  // takes the edit colour, and the console returns to normal afterwards.
  EXPECT_EQ(con.at(5, 1).attr, colors::kNormal.unselected);
  con.type(key::kIns);
  con.type("\r\r");
  runForm();
  EXPECT_EQ(editing, colors::kNormal.edit);
  EXPECT_EQ(other, colors::kNormal.unselected);
  EXPECT_EQ(con.at(5, 1).attr, colors::kNormal.unselected);
  EXPECT_EQ(con.attr(), colors::kNormal.normal);
}

}  // namespace
}  // namespace mx::shell::testing
