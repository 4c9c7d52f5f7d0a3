/*
 * Drives the list editor F_ENTRA with scripted keystrokes on the virtual console, then checks the
 * screen, the cursor and the list records left in the text table. A test either finishes with run,
 * which requires every key to be consumed and returns the editor's result, or stops with
 * runUntilWaiting to look at the screen where the editor waits for the next key. Lists are seeded
 * with addList or store::writeList for company kCompany. stored returns each record's text with
 * its deletion mark, so tests can tell a record that was reused from one that was only marked
 * deleted. Table-driven cases call freshScreen first, so each starts from a new console and reset
 * shell state.
 */
#include "taxentry/list_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "list_fixture.h"

using namespace mx;
using namespace mx::taxentry::testing;

namespace {

// Short aliases for the key codes, which are mixed with typed strings inside Keys lists.
constexpr int kEnter = platform::key::kEnter;
constexpr int kEsc = platform::key::kEsc;
constexpr int kDown = platform::key::kDown;
constexpr int kUp = platform::key::kUp;
constexpr int kPgDn = platform::key::kPgDn;
constexpr int kPgUp = platform::key::kPgUp;
constexpr int kDel = platform::key::kDel;

// Keys that clear a text field of `width` from its start and leave it.
Keys blanked(int width) {
  // The Del presses equal the field width, so blanked(10) empties a ten-wide code field when the
  // cursor stands on its first column; the Enter then leaves the field.
  Keys keys(static_cast<std::size_t>(width), kDel);
  keys.push_back(kEnter);
  return keys;
}

// a is taken by value, so a chain such as Keys{"+"} + blanked(10) + Keys{...} appends to a copy
// and leaves every operand unchanged.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A P1 entry: code at 1, name at 11, province at 46, a ten-wide amount at 48 and a six-wide
// percentage at 58. Test 407 reads the same layout, where substr(47, 16) spans the amount and the
// percentage.
std::string p1(const std::string& code, const std::string& name) {
  return record({{1, code}, {11, name}, {46, "28"}, {48, "    100.00"}, {58, " 50.00"}});
}

using Stored = std::vector<std::pair<std::string, bool>>;

}  // namespace

// With no keys at all, an empty list must already be waiting in edit mode, on the code field of
// the first list row.
TEST_F(ListEditorTest, EmptyListOpensInEditModeOnTheFirstRow) {
  runUntilWaiting("P1", "PA", {});
  EXPECT_NE(row(3).find(" LISTA PA2 "), std::string::npos) << con.dump();
  EXPECT_EQ(con.cursorRow(), 8);
  EXPECT_EQ(con.cursorCol(), 2);
  EXPECT_NE(row(21).find("Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"),
            std::string::npos);
  EXPECT_EQ(row(23, 4, 26), "En blanco borra. [-] Salir");
}

// "-" on the first row leaves editing and Enter confirms. Both blank records stay in the table,
// marked deleted, and none is appended, so the count remains 2.
TEST_F(ListEditorTest, EmptyListConfirmedBlankWritesNothingAndDeletesOldBlankRecords) {
  addList("P1", {record({}), record({})});
  EXPECT_TRUE(run("P1", "PA", {"-", kEnter}));
  EXPECT_EQ(stored("P1"), (Stored{{record({}), true}, {record({}), true}}));
  EXPECT_EQ(carac().recordCount(), 2u);
  EXPECT_EQ(companyField("ESTADO"), "  ");  // edit mode was used: the list was written
}

// The stored list is rewritten from the first record: B2 and B3 take records 1 and 2, and the
// surplus third record is only marked deleted, keeping its old text. On screen the blanked row
// stays empty and B2 stays on row 9.
TEST_F(ListEditorTest, BlankingACodeRemovesTheEntryAndTheRestCloseUp) {
  addList("P1", {p1("B1", "PRIMERA"), p1("B2", "SEGUNDA"), p1("B3", "TERCERA")});
  // "+" at the prompt, blank the first code, "-" on the second entry, accept.
  EXPECT_TRUE(run("P1", "PA", Keys{"+"} + blanked(10) + Keys{"-", kEnter}));
  EXPECT_EQ(row(8, 1, 78), std::string(78, ' '));  // the blanked row
  EXPECT_EQ(row(9, 2, 2), "B2");
  EXPECT_EQ(stored("P1"), (Stored{{p1("B2", "SEGUNDA"), false},
                                  {p1("B3", "TERCERA"), false},
                                  {p1("B3", "TERCERA"), true}}));
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) EXPECT_EQ(companyField(field), "  ");
}

// The second run appends an entry, and it reuses the first deleted record, so the record count
// stays at 3. The province takes "28" without Enter, while the amount and the percentage need one.
TEST_F(ListEditorTest, ShorterListDeletesTheSurplusAndALaterLongerOneRecallsIt) {
  addList("P1", {p1("B1", "PRIMERA"), p1("B2", "SEGUNDA"), p1("B3", "TERCERA")});
  // Blank entries 2 and 3.
  EXPECT_TRUE(run("P1", "PA", Keys{"+", kDown} + blanked(10) + blanked(10) + Keys{"-", kEnter}));
  EXPECT_EQ(carac().recordCount(), 3u);
  EXPECT_EQ(stored("P1"), (Stored{{p1("B1", "PRIMERA"), false},
                                  {p1("B2", "SEGUNDA"), true},
                                  {p1("B3", "TERCERA"), true}}));

  // Down past the only entry appends one: code, name, province, amount, percentage.
  EXPECT_TRUE(run(
      "P1", "PA",
      {"+", kDown, "C2", kEnter, "NUEVA", kEnter, "28", "100", kEnter, "50", kEnter, "-", kEnter}));
  EXPECT_EQ(carac().recordCount(), 3u);
  EXPECT_EQ(stored("P1"), (Stored{{p1("B1", "PRIMERA"), false},
                                  {p1("C2", "NUEVA"), false},
                                  {p1("B3", "TERCERA"), true}}));
}

// run returns false in both cases, and ESTADO keeps its "- " mark, showing that nothing was
// written.
TEST_F(ListEditorTest, LeavingWithoutConfirmingWritesNothing) {
  const struct Case {
    const char* what;
    Keys keys;
  } cases[] = {
      {"Esc while editing", {"+", kEnter, "OTRO", kEsc}},
      {"\"-\" at the closing prompt",
       {"+", kEnter, "OTRO", kEnter, kEnter, kEnter, kEnter, "-", "-"}},
  };
  addList("P1", {p1("B1", "PRIMERA")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshScreen();
    EXPECT_FALSE(run("P1", "PA", c.keys));
    EXPECT_EQ(stored("P1"), (Stored{{p1("B1", "PRIMERA"), false}}));
    EXPECT_EQ(companyField("ESTADO"), "- ");
  }
}

// Enter alone confirms review mode: the result is true, but the list is written and ESTADO cleared
// only when saveAlways is passed.
TEST_F(ListEditorTest, ConfirmingWithoutEditingWritesOnlyWhenSavingIsForced) {
  addList("P1", {p1("B1", "PRIMERA")});
  EXPECT_TRUE(run("P1", "PA", {kEnter}));
  EXPECT_EQ(companyField("ESTADO"), "- ");
  EXPECT_EQ(row(8, 2, 2), "B1");
  EXPECT_TRUE(run("P1", "PA", {kEnter}, true));
  EXPECT_EQ(companyField("ESTADO"), "  ");
  EXPECT_EQ(stored("P1"), (Stored{{p1("B1", "PRIMERA"), false}}));
}

// An I4 entry is a main line followed by a detail line. Only an accepted window replaces the date
// at column 1, and the rest of the detail line, including its tail at 54, must survive unchanged.
TEST_F(ListEditorTest, AdministratorDetailLineKeepsItsUnchangedParts) {
  const std::string main = record({{1, "B12345678"}, {11, "PEREZ"}, {46, "F1+ P+"}});
  const std::string detail = record({{1, "15-06-18"},
                                     {9, "05"},
                                     {11, "NOTARIO"},
                                     {26, "KEEPMIDDLE1"},
                                     {37, "28"},
                                     {39, "MADRID"},
                                     {54, "TAIL KEPT UNCHANGED 12345"}});
  const std::string dateEdited = record({{1, "01-02-19"},
                                         {9, "05"},
                                         {11, "NOTARIO"},
                                         {26, "KEEPMIDDLE1"},
                                         {37, "28"},
                                         {39, "MADRID"},
                                         {54, "TAIL KEPT UNCHANGED 12345"}});
  // In the position window: "+" opens its fields and a new date is typed; then the answer.
  const Keys window = {"+", "010219"};
  const Keys otherWindowFields = {kEnter, kEnter, kEnter, kEnter};
  const struct Case {
    const char* what;
    Keys answer;
    const std::string& detail;
  } cases[] = {
      {"accepted with a blank answer", otherWindowFields + Keys{kEnter}, dateEdited},
      {"refused with \"-\"", otherWindowFields + Keys{"-"}, detail},
      {"left with Esc", {kEsc}, detail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshScreen();
    // The list is rewritten before each case because the accepted case changes the detail line.
    store::writeList(carac(), kCompany, "I4", {main, detail});
    // Code, name, person, position code (the window), the four marks, "-" on the next entry.
    EXPECT_TRUE(run("I4", "I ",
                    Keys{"+", kEnter, kEnter, kEnter, kEnter} + window + c.answer +
                        Keys{kEnter, kEnter, kEnter, kEnter, "-", kEnter}));
    EXPECT_EQ(stored("I4"), (Stored{{main, false}, {c.detail, false}}));
  }
}

// Stops while the position window waits for its answer, to check that the stored date, text and
// place appear in the window's fields.
TEST_F(ListEditorTest, PositionWindowShowsTheDetailAndAnsweringNoKeepsIt) {
  const std::string main = record({{1, "B12345678"}, {11, "PEREZ"}, {46, "F1+ P+"}});
  const std::string detail = record({{1, "15-06-18"}, {11, "NOTARIO"}, {39, "MADRID"}});
  addList("I4", {main, detail});
  runUntilWaiting("I4", "I ", {"+", kEnter, kEnter, kEnter, kEnter});
  EXPECT_NE(row(8).find(" DATOS DEL CARGO "), std::string::npos) << con.dump();
  EXPECT_EQ(row(11, 49, 23), "Cargo   : ADMIN.UNICO  ");
  EXPECT_EQ(row(12, 59, 8), "15-06-18");
  EXPECT_EQ(row(14, 59, 7), "NOTARIO");
  EXPECT_EQ(row(21, 50, 27), "¿VALE?  [ ] [+] Rev./[-] No");
}

// After the refused "X" the cursor stays on the position code at column 60, and the table of
// allowed codes is shown.
TEST_F(ListEditorTest, PositionCodeOutsideTheTableIsRefused) {
  addList("I4", {record({{1, "B12345678"}, {11, "PEREZ"}, {46, "F1"}}), record({})});
  runUntilWaiting("I4", "I ", {"+", kEnter, kEnter, kEnter, "X"});
  EXPECT_EQ(con.bellCount(), 2);  // the closing prompt, then the refused code
  EXPECT_EQ(con.cursorRow(), 8);
  EXPECT_EQ(con.cursorCol(), 60);
  EXPECT_NE(row(6).find("TABLA DE CARGOS"), std::string::npos) << con.dump();
  EXPECT_EQ(row(19, 63, 16), "R REPRESENTANTE ");
}

// "1" is a valid one-digit code that needs Enter to leave the field; "10" fills both columns. An
// empty code or "21" rings the bell and keeps the cursor on the operation at column 56.
TEST_F(ListEditorTest, RelatedPartyOperationTypeTakesOnlyTheListedCodes) {
  const struct Case {
    Keys operation;
    bool accepted;
    const char* stored;
  } cases[] = {
      {{"1", kEnter}, true, "1 "},
      {{"10"}, true, "10"},
      {{kEnter}, false, "  "},
      {{"21"}, false, "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    freshScreen();
    // Code, person, name, relation, province, operation, income, method, amount.
    const Keys before = {"V1", kEnter, "F", "NOMBRE", kEnter, "A", "28"};
    if (!c.accepted) {
      runUntilWaiting("VI", "VI", before + c.operation);
      EXPECT_EQ(con.bellCount(), 1);
      EXPECT_EQ(con.cursorCol(), 56);
      // For the refused codes the loop also passes when the list has no records at all.
      for (const auto& [text, deleted] : stored("VI")) EXPECT_TRUE(deleted) << text;
      continue;
    }
    EXPECT_TRUE(
        run("VI", "VI", before + c.operation + Keys{"I", "1A", "100", kEnter, "-", kEnter}));
    const auto list = stored("VI");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].second);
    // substr(55, 2) is the operation at 1-based column 56, padded with a space for the one-digit
    // code.
    EXPECT_EQ(list[0].first.substr(55, 2), c.stored);
    EXPECT_EQ(list[0].first.substr(0, 60), record({{1, "V1"},
                                                   {16, "NOMBRE"},
                                                   {42, "28"},
                                                   {44, "    100.00"},
                                                   {54, "FA"},
                                                   {56, c.stored},
                                                   {58, "I1A"}})
                                               .substr(0, 60));
    EXPECT_EQ(store::workingSet().M_REGVINCU, "+");
    EXPECT_EQ(companyField("ESTADO"), "  ");
    // Saving this list clears ESTADO but not CUENTA.
    EXPECT_EQ(companyField("CUENTA"), "- ");  // the related parties are no accounts data
    // The list is emptied so that the next case finds no live entries.
    store::writeList(carac(), kCompany, "VI", {});
  }
}

// The two list-wide percentages live on the first entry, at 60 and 66. When B1 is blanked they are
// written onto B2, the new first entry. The deleted second record keeps its blank percentages.
TEST_F(ListEditorTest, ListWidePercentagesMoveToTheNewFirstEntry) {
  const auto p2 = [](const std::string& code, const std::string& wide1, const std::string& wide2) {
    return record({{1, code}, {11, "PARTICIPADA"}, {58, "JX"}, {60, wide1}, {66, wide2}});
  };
  addList("P2", {p2("B1", " 10.00", " 20.00"), p2("B2", "      ", "      ")});
  // Blank the first code, "-" on the second entry, the two percentages as they are, accept.
  EXPECT_TRUE(run("P2", "PA", Keys{"+"} + blanked(10) + Keys{"-", kEnter, kEnter, kEnter}));
  EXPECT_EQ(stored("P2"),
            (Stored{{p2("B2", " 10.00", " 20.00"), false}, {p2("B2", "      ", "      "), true}}));

  EXPECT_TRUE(run("P2", "PA", {kEnter}));
  EXPECT_EQ(row(19, 72, 6), " 10.00");
  EXPECT_EQ(row(20, 72, 6), " 20.00");
}

// Twelve entries are shown ten at a time on rows 8 to 17. Down 12 from entry 101 reaches a new
// thirteenth entry on row 17, so the top row shows 104. Ten Ups from there reach entry 103 on row
// 8. PgDn brings the old bottom entry, 110, to the top, and the rows after 112 are blank.
TEST_F(ListEditorTest, MovementKeysScrollTheTenRows) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back(record({{1, "ENTRY " + std::to_string(100 + i)}}));
  addList("I2", lines);
  const auto down = [](int n) { return Keys(static_cast<std::size_t>(n), kDown); };
  const struct Case {
    const char* what;
    Keys keys;
    const char* top;     // row 8
    const char* bottom;  // row 17
    int cursorRow;
  } cases[] = {
      {"down to the tenth row", down(9), "ENTRY 101", "ENTRY 110", 17},
      {"down past the tenth row scrolls", down(10), "ENTRY 102", "ENTRY 111", 17},
      {"down past the last entry appends one", down(12), "ENTRY 104", "", 17},
      {"up above the first row scrolls back", down(12) + Keys(10, kUp), "ENTRY 103", "ENTRY 112",
       8},
      {"page down", {kPgDn}, "ENTRY 110", "", 8},
      {"page down then page up", {kPgDn, kPgUp}, "ENTRY 101", "ENTRY 110", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshScreen();
    runUntilWaiting("I2", "I ", Keys{"+"} + c.keys);
    EXPECT_EQ(row(8, 2, 9), c.top) << con.dump();
    // The bottom row is compared over nine columns, so a short or empty expected text is padded
    // with spaces.
    EXPECT_EQ(row(17, 2, 9), std::string(c.bottom) + std::string(9 - std::strlen(c.bottom), ' '));
    EXPECT_EQ(con.cursorRow(), c.cursorRow);
    EXPECT_EQ(con.cursorCol(), 2);
  }
}

// The first Enter only completes the eight digits to " 12345678Z" and keeps the cursor on the
// code. A second Enter is needed to reach the name at column 13.
TEST_F(ListEditorTest, CodeFieldCompletesTheNifAndStaysUntilAcceptedAgain) {
  runUntilWaiting("P1", "PA", {"12345678", kEnter});
  EXPECT_EQ(row(8, 2, 10), " 12345678Z");
  EXPECT_EQ(con.cursorRow(), 8);
  EXPECT_EQ(con.cursorCol(), 2);

  freshScreen();
  runUntilWaiting("P1", "PA", {"12345678", kEnter, kEnter});
  EXPECT_EQ(con.cursorCol(), 13);  // on the name
}

// The "+" typed in the amount field opens the calculator. "100+50" and Enter give 150, and the
// next Enter puts the result into the field before the percentage 10 is typed.
TEST_F(ListEditorTest, AmountFieldOpensTheCalculatorAndTakesItsResult) {
  EXPECT_TRUE(run("P1", "PA",
                  {"B1", kEnter, "NOMBRE", kEnter, "28", "+", "100", "+", "50", kEnter, kEnter,
                   "10", kEnter, "-", kEnter}));
  const auto list = stored("P1");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first.substr(47, 16), "    150.00 10.00");
}

// Review mode shows stored values through their display pictures: the ten-wide amount is shown
// twelve wide at column 59, and the province appears at column 53.
TEST_F(ListEditorTest, ReviewModeShowsTheListWithItsDisplayPictures) {
  addList("P1", {p1("B1", "PRIMERA")});
  runUntilWaiting("P1", "PA", {});
  EXPECT_EQ(row(8, 2, 10), "B1        ");
  EXPECT_EQ(row(8, 13, 7), "PRIMERA");
  EXPECT_EQ(row(8, 53, 2), "28");
  EXPECT_EQ(row(8, 59, 12), "      100.00");
  EXPECT_EQ(row(8, 72, 6), " 50.00");
  EXPECT_EQ(row(23, 4, 12), "¿ CORRECTO ?");
}

// Keys accumulate step by step, and the editor is rerun from a fresh screen after each step, so
// the cursor shows which field comes next. One-letter fields move on without Enter; free texts
// need one.
TEST_F(ListEditorTest, FieldsAreEnteredInTheOrderOfTheirList) {
  // A field reached: its column and, for numbers (whose cursor stands inside the field), its
  // width; texts are entered from their first column.
  struct Reached {
    int column;
    int width = 1;
  };
  const struct Case {
    const char* code;
    std::vector<Keys> steps;  // each step fills one field and leaves it
    std::vector<Reached> reached;
  } cases[] = {
      // Code, representative, person, name, province, amount, percentage.
      {"P2",
       {{"B1", kEnter}, {"X"}, {"F"}, {"N", kEnter}, {"28"}, {kEnter}},
       {{14}, {18}, {21}, {55}, {59, 12}, {72, 6}}},
      // Code, representative, person, residence, name, province, percentage (the amount is
      // computed, never entered).
      {"T1",
       {{"B1", kEnter}, {"X"}, {"F"}, {"R"}, {"N", kEnter}, {"28"}},
       {{13}, {17}, {21}, {24}, {54}, {70, 8}}},
      // Code, person, name, relation, province, operation, income or payment, method, amount.
      {"VI",
       {{"V1", kEnter}, {"F"}, {"N", kEnter}, {"A"}, {"28"}, {"10"}, {"P"}, {"1A"}},
       {{19}, {22}, {50}, {53}, {56}, {60}, {63}, {66, 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Keys typed;
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      typed = typed + c.steps[n];
      freshScreen();
      // The header key is "VI" for the VI list and "PA" for the other two.
      runUntilWaiting(c.code, c.code == std::string("VI") ? "VI" : "PA", typed);
      EXPECT_EQ(con.cursorRow(), 8);
      EXPECT_GE(con.cursorCol(), c.reached[n].column) << "after step " << n + 1;
      EXPECT_LT(con.cursorCol(), c.reached[n].column + c.reached[n].width)
          << "after step " << n + 1;
    }
  }
}

// After P2 has drawn block PA2, the header key "NO" draws the next block written by the fixture,
// PA3.
TEST_F(ListEditorTest, HeaderKeyNoDrawsTheBlockAfterTheLastOneDrawn) {
  EXPECT_TRUE(run("P2", "PA", {"-", kEnter, kEnter, kEnter}));
  EXPECT_NE(row(3).find(" LISTA PA2 "), std::string::npos);
  EXPECT_TRUE(run("P1", "NO", {"-", kEnter}));
  EXPECT_NE(row(3).find(" LISTA PA3 "), std::string::npos) << con.dump();
}
