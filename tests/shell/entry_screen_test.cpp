/*
 * Tests runEntryScreen and runEntryPages over a screen of three one-field groups that edit working
 * copies, where save copies them into the stored values. A screen either starts by editing its
 * groups or only shows them and goes to the closing prompt. There, Enter accepts, "-" rejects and
 * "+" revises every group before the prompt comes back. Scripted keys drive each run, and the
 * fixture's counters record which groups were entered, how often save ran and what was stored.
 */
#include "shell/entry_screen.h"

#include <vector>

#include "platform/cp850.h"
#include "shell/calculator.h"
#include "shell/prompts.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;

// A screen of three groups, one text field each, over working copies of three values.
class EntryScreenTest : public ShellTest {
 protected:
  // Group g edits copies[g] at row 6+g, column 20. Its pre-condition records g and always allows
  // entry, so entered lists the groups actually edited, not those only drawn.
  EntryScreen screen(bool startEditing) {
    EntryScreen s;
    for (int g = 0; g < 3; ++g)
      s.groups.push_back([this, g] {
        F_GET(6 + g, 20, Var("MVALOR" + std::to_string(g + 1), copies[g]), "XXX",
              [this, g] { return entered.push_back(g), true; });
      });
    // Save is the only path from the copies to stored, so an unchanged stored vector proves
    // nothing was saved.
    s.save = [this] {
      ++saves;
      stored = copies;
    };
    s.startEditing = startEditing;
    return s;
  }

  // The closing prompt is recognised by the word CORRECTO on row 23.
  bool closingPromptShown() const { return con.text(23).find("CORRECTO") != std::string::npos; }

  std::vector<std::string> copies{"aaa", "bbb", "ccc"};
  std::vector<std::string> stored{"aaa", "bbb", "ccc"};
  std::vector<int> entered;
  int saves = 0;
};

TEST_F(EntryScreenTest, EscInTheFirstGroupShowsTheOthersAndLeavesWithoutSavingOrPrompt) {
  // "x" fills the one-character field... the picture is XXX, so "x" only replaces the first
  // character, and Esc then leaves while still inside group 1.
  con.type("x");
  con.type(key::kEsc);
  const ScreenResult result = runEntryScreen(screen(true));
  EXPECT_FALSE(result.accepted);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(stored, (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  EXPECT_EQ(entered, std::vector<int>{0}) << "groups 2 and 3 are only shown";
  EXPECT_EQ(con.text(7, 20, 3), "bbb");
  EXPECT_EQ(con.text(8, 20, 3), "ccc");
  EXPECT_FALSE(closingPromptShown());
  EXPECT_EQ(con.bellCount(), 0) << "no prompt sounded";
  // After the Esc, the screen leaves MOPCION as "-" and takes its Esc key away again.
  EXPECT_EQ(shellState().MOPCION, "-");
  EXPECT_FALSE(keyInstalled(key::kEsc));
}

TEST_F(EntryScreenTest, ShownScreenAcceptedWithEnterWritesNothing) {
  // Presetting "-" checks that Enter at the closing prompt is read fresh and not taken from an
  // earlier answer.
  shellState().MOPCION = "-";  // the answer of an earlier prompt does not count as Esc
  con.type("\r");
  const ScreenResult result = runEntryScreen(screen(false));
  EXPECT_TRUE(result.accepted);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(con.text(6, 20, 3), "aaa");
  EXPECT_TRUE(closingPromptShown());
}

TEST_F(EntryScreenTest, PlusAtTheClosingPromptOpensEveryGroupWithItsValues) {
  std::vector<std::string> seen;
  auto s = screen(false);
  for (int g = 0; g < 3; ++g)
    s.groups[g] = [this, g, &seen] {
      F_GET(6 + g, 20, Var("MVALOR" + std::to_string(g + 1), copies[g]), "XXX", [this, g, &seen] {
        seen.push_back(con.text(6 + g, 20, 3));
        return true;
      });
    };
  con.type("+");
  // The three Enters leave the groups unchanged, and the fourth Enter accepts at the closing
  // prompt. The revised screen counts as saved even though no value changed.
  con.type("\r\r\r");
  con.type("\r");
  const ScreenResult result = runEntryScreen(s);
  EXPECT_EQ(seen, (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  EXPECT_TRUE(result.accepted);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(saves, 1);
}

TEST_F(EntryScreenTest, EditedValuesAreSavedOnlyWhenAccepted) {
  struct Case {
    std::string closing;
    bool accepted, saved;
    std::string second;
  } cases[] = {{"\r", true, true, "xyz"}, {"-", false, false, "bbb"}};
  for (const auto& c : cases) {
    copies = stored = {"aaa", "bbb", "ccc"};
    saves = 0;
    // Enter leaves group 1, "xyz" fills the three-wide group 2 and moves on by itself, and Enter
    // leaves group 3. The case's key then answers the closing prompt.
    con.type("\rxyz\r");
    con.type(c.closing);
    const ScreenResult result = runEntryScreen(screen(true));
    EXPECT_EQ(result.accepted, c.accepted) << c.closing;
    EXPECT_EQ(result.saved, c.saved) << c.closing;
    EXPECT_EQ(stored[1], c.second) << c.closing;
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(EntryScreenTest, EscAfterRevisingAbandonsTheEditedCopies) {
  // "zzz" fills group 1 and moves to group 2, where Esc abandons the copies, so stored keeps
  // "aaa".
  con.type("+");
  con.type("zzz");
  con.type(key::kEsc);
  const ScreenResult result = runEntryScreen(screen(false));
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(stored[0], "aaa");
}

TEST_F(EntryScreenTest, AmountScreenRevisionNamesTheToolsAndPlusInATextFieldShowsNothing) {
  std::string name = "ACME      ";
  platform::Money amount = platform::Money::fromCents(1000);
  std::vector<std::vector<platform::Cell>> snapshots;
  // The look key checks the tools hint on row 23 each time it runs. Its two screen snapshots must
  // be equal, so the '+' typed between them drew nothing.
  installKey(key::kIns, [&](const std::string&) {
    snapshots.push_back(con.save(0, 0, 24, 79).cells);
    EXPECT_EQ(con.text(23, 4, 36), "[+] Calculadora; [/] Conversor Euros");
  });
  EntryScreen s;
  s.amounts = true;
  s.groups.push_back([&] {
    F_GET(6, 20, Var("MNOMBRE", name), "!!!!!!!!!!");
    F_GET(7, 20, Var("MIMPORTE", amount), "99,999,999.99");
  });
  s.save = [&] { ++saves; };
  con.type("+");  // closing prompt: revise
  con.type(key::kIns);
  con.type("+");  // in the text field: the calculator does not open
  con.type(key::kIns);
  // Three Enters: one leaves the name, one leaves the amount and one accepts at the closing
  // prompt.
  con.type("\r\r\r");
  const ScreenResult result = runEntryScreen(s);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0], snapshots[1]);
  EXPECT_EQ(name, "ACME      ");
  EXPECT_TRUE(result.saved);
}

TEST_F(EntryScreenTest, PagesStopAtTheFirstPageNotAcceptedAndWriteOnceWhenOneWasSaved) {
  struct Case {
    std::string keys;  // page by page, each shown first
    bool accepted, saved;
    std::vector<int> pageSaves;
    int writes;
  } cases[] = {
      {"\r\r\r", true, false, {0, 0, 0}, 0},
      {"\r+\r\r\r\r-", false, true, {0, 1, 0}, 1},
      {"\r-", false, false, {0, 0, 0}, 0},
      {"+q\r\r\r\r\r+\r\r\r\r", true, true, {1, 0, 1}, 1},
  };
  for (const auto& c : cases) {
    std::vector<int> pageSaves(3, 0);
    std::vector<EntryScreen> pages;
    for (int p = 0; p < 3; ++p) {
      EntryScreen page = screen(false);
      // Each page gets its own save counter in place of the copying save, so the cases can tell
      // which pages saved.
      page.save = [&pageSaves, p] { ++pageSaves[p]; };
      pages.push_back(page);
    }
    int writes = 0;
    con.type(c.keys);
    const ScreenResult result = runEntryPages(pages, [&] { ++writes; });
    EXPECT_EQ(result.accepted, c.accepted) << c.keys;
    EXPECT_EQ(result.saved, c.saved) << c.keys;
    EXPECT_EQ(pageSaves, c.pageSaves) << c.keys;
    EXPECT_EQ(writes, c.writes) << c.keys;
    EXPECT_EQ(con.keysLeft(), 0u) << c.keys;
  }
}

}  // namespace
}  // namespace mx::shell::testing
