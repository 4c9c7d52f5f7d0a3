// The notes tables: the subtotals of each layout as plain sums (stored ones written into their
// slots, in chain), and the sections entered on the virtual console: where each figure is
// stored, what an abandoned or only viewed screen leaves, and Esc ending only its section.
#include "accountsentry/notes_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closing_fixture.h"
#include "platform/console.h"
#include "store/sections.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::accountsentry::NoteTotal;
using mx::accountsentry::testing::ClosingTest;
using mx::accountsentry::testing::States;
using platform::Money;
namespace key = mx::platform::key;

namespace {

const accountsentry::NoteSection& section(int n) {
  return accountsentry::noteSections().at(n - 1);
}

struct SubtotalCase {
  const char* name;
  int section, screen;
  std::vector<std::pair<int, Money>> values;  // slot, value
  int left;                                   // the slot whose field was left; 0: first display
  std::vector<NoteTotal> drawn;
  std::vector<std::pair<int, Money>> after;  // slots checked afterwards
};

TEST(NoteSubtotals, AreThePlainSumsOfTheirMembersAndStoredOnesChain) {
  const Money big = Money::fromCents(9'999'999'999);
  const SubtotalCase cases[] = {
      {"M1 rows 7-9 with a decrease",
       1,
       1,
       {{1, 100_eur}, {2, 20_eur}, {3, -30_eur}},
       1,
       {{10, 90_eur}},
       {}},
      {"M1 screen 2 moves by 11",
       1,
       2,
       {{12, 1_eur}, {13, 2_eur}, {14, 3_eur}, {1, 50_eur}},
       13,
       {{10, 6_eur}},
       {}},
      {"M1 screen 4 stores 36+37 in 35",
       1,
       4,
       {{35, 1_eur}, {36, 7_eur}, {37, 8_eur}},
       37,
       {{8, 15_eur}},
       {{35, 15_eur}}},
      {"M1 screen 4 at the picture limit stays exact",
       1,
       4,
       {{36, big}, {37, big}},
       36,
       {{8, Money::fromCents(19'999'999'998)}},
       {{35, Money::fromCents(19'999'999'998)}}},
      {"M2 screen 4: slot 21 rewrites 24, then 29",
       2,
       4,
       {{19, 1_eur}, {21, 2_eur}, {23, 4_eur}, {24, 99_eur}, {25, 10_eur}, {28, 100_eur}},
       21,
       {{13, 7_eur}, {18, 117_eur}},
       {{24, 7_eur}, {29, 117_eur}}},
      {"M2 screen 4: slot 24 typed keeps its value",
       2,
       4,
       {{19, 1_eur}, {24, 50_eur}, {26, 5_eur}},
       24,
       {{18, 55_eur}},
       {{24, 50_eur}, {29, 55_eur}}},
      {"M2 screen 5 moves by 11",
       2,
       5,
       {{30, 3_eur}, {31, 4_eur}, {36, 1_eur}},
       31,
       {{13, 7_eur}, {18, 8_eur}},
       {{35, 7_eur}, {40, 8_eur}}},
      {"M2 screen 4 first display writes nothing",
       2,
       4,
       {{19, 1_eur}, {24, 50_eur}},
       0,
       {{18, 50_eur}},
       {{24, 50_eur}, {29, 0_eur}}},
      {"M3 screen 4 detail and total",
       3,
       4,
       {{13, 1_eur}, {18, 2_eur}, {19, 3_eur}, {20, 4_eur}},
       19,
       {{12, 5_eur}, {16, 10_eur}},
       {}},
      {"M4 slot 4 is only in the first sum",
       4,
       1,
       {{1, 1_eur}, {2, 2_eur}, {4, 4_eur}},
       4,
       {{6, 7_eur}},
       {}},
      {"M4 slot 2 is in both sums",
       4,
       1,
       {{1, 1_eur}, {2, 2_eur}, {4, 4_eur}},
       2,
       {{6, 7_eur}, {7, 3_eur}},
       {}},
      {"M5 screen 3 sums seven rows", 5, 3, {{13, 1_eur}, {19, -3_eur}}, 13, {{14, -2_eur}}, {}},
      {"M6 has no subtotal", 6, 1, {{1, 5_eur}}, 1, {}, {}},
  };
  for (const SubtotalCase& c : cases) {
    std::vector<Money> values(accountsentry::kNoteSlots);
    for (const auto& [slot, v] : c.values) values[slot - 1] = v;
    const auto& screen = section(c.section).screens.at(c.screen - 1);
    EXPECT_EQ(accountsentry::noteSubtotals(screen, c.left, values), c.drawn) << c.name;
    for (const auto& [slot, v] : c.after)
      EXPECT_EQ(values[slot - 1], v) << c.name << " slot " << slot;
  }
}

TEST(NoteSections, TitlesCountTheirScreens) {
  EXPECT_EQ(accountsentry::noteTitle(section(3), 4), " 1.6.1.- MEMORIA ANUAL MP7 (Pantalla 4/6) ");
  EXPECT_EQ(accountsentry::noteTitle(section(4), 2),
            " 1.6.1.- MEMORIA ANUAL MP10/11 (Pantalla 2/2) ");
}

class NotesTables : public ClosingTest {
 protected:
  std::vector<store::SectionValues> stored(std::string_view code) {
    return store::readNumericList(datos(), 7, code);
  }
  bool run(void (*screen)()) {
    try {
      screen();
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }
  // The screen of the last wait for a key holding `text` on row 3.
  std::size_t lastShotTitled(const std::string& text) {
    for (std::size_t i = con.screens.size(); i-- > 0;)
      if (con.shot(i, 3).find(text) != std::string::npos) return i;
    return con.screens.size();
  }
};

TEST_F(NotesTables, ANewM1IsTypedOnScreenOneAndSavedInBothYearRecords) {
  company({"- ", "- ", "+ "});
  // Screen 1 opens in edit mode: 100, 20 and -30 in the current year, 5 in the previous year
  // of row 9; the page ends with PgDn and is accepted. Screens 2 to 4 are only viewed.
  con.type("100\r\r20\r\r-30\r5\r");
  con.type(key::kPgDn);
  con.type("\r\r\r\r");
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[0]); }));

  const std::size_t first = lastShotTitled("MP5 (Pantalla 1/4)");
  ASSERT_LT(first, con.screens.size());
  EXPECT_EQ(con.shot(first, 10, 49, 13), "        90.00");
  EXPECT_EQ(con.shot(first, 10, 65, 13), "         5.00");
  EXPECT_EQ(con.shot(first, 6, 1, 23), "INMOVILIZADO INTANGIBLE");
  const std::size_t last = lastShotTitled("MP5 (Pantalla 4/4)");
  ASSERT_LT(last, con.screens.size());
  EXPECT_EQ(con.shot(last, 6, 1, 26), "ARRENDAMIENTOS FINANCIEROS");
  EXPECT_EQ(con.shot(last, 7, 65, 13), std::string(13, ' ')) << "no previous-year column";

  const auto records = stored("M1");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][0], 100_eur);
  EXPECT_EQ(records[0][1], 20_eur);
  EXPECT_EQ(records[0][2], -30_eur);
  EXPECT_EQ(records[1][2], 5_eur);
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(NotesTables, AStoredSectionOnlyViewedWritesNothing) {
  company({"- ", "- ", "+ "});
  store::writeSlots(datos(), 7, "M6", {{1, {3_eur}}, {1, {2_eur}}});
  con.type("\r");
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[5]); }));
  EXPECT_EQ(con.shot(con.screens.size() - 1, 7, 49, 13), "         3.00");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));
}

TEST_F(NotesTables, AShortSectionReadsZerosAndGetsItsSecondRecordOnSave) {
  company({"- ", "- ", "+ "});
  store::writeSlots(datos(), 7, "M6", {{1, {3_eur}}});
  con.type("+\r4\r");
  con.type("\r");
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[5]); }));
  const auto records = stored("M6");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][0], 3_eur);
  EXPECT_EQ(records[1][0], 4_eur);
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(NotesTables, ChangingSlot21OnM2ScreenFourStoresSlots24And29) {
  company({"- ", "- ", "+ "});
  std::vector<Money> current(accountsentry::kNoteSlots);
  current[18] = 1_eur;   // slot 19
  current[24] = 10_eur;  // slot 25
  store::writeSlots(datos(), 7, "M2", {{1, current}, {1, {}}});
  con.type("\r\r\r");        // screens 1 to 3 only viewed
  con.type("+\r\r\r\r6\r");  // screen 4 revised: slot 21 of the current year
  con.type(key::kPgDn);
  con.type("\r\r");  // accepted; screen 5 viewed
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[1]); }));
  const auto records = stored("M2");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][20], 6_eur);
  EXPECT_EQ(records[0][23], 7_eur) << "slot 24 = 19 + ... + 23";
  EXPECT_EQ(records[0][28], 17_eur) << "slot 29 = 24 + ... + 28";
  EXPECT_EQ(records[1][28], 0_eur);
}

TEST_F(NotesTables, AnAbandonedScreenKeepsTheAcceptedOnesBeforeIt) {
  company({"- ", "- ", "+ "});
  // M3 is new: screen 1 edited and accepted, screen 2 revised and then abandoned with Esc.
  con.type("8\r");
  con.type(key::kPgDn);
  con.type("\r+9\r");
  con.type(key::kEsc);
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[2]); }));
  const auto records = stored("M3");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][0], 8_eur);
  EXPECT_EQ(records[0][4], 0_eur) << "slot 5 of the abandoned screen";
}

TEST_F(NotesTables, EscEndsOnlyTheSectionInWork) {
  company({"- ", "- ", "+ "});
  // Each new section opens in edit mode. M1 and M2 are left with Esc; M3 still opens and its
  // first figure is saved; the rest are left with Esc.
  con.type(key::kEsc);
  con.type(key::kEsc);
  con.type("5\r");
  con.type(key::kPgDn);
  con.type("\r");
  con.type("-");
  for (int i = 0; i < 3; ++i) con.type(key::kEsc);
  EXPECT_TRUE(run(accountsentry::notesTables));
  EXPECT_TRUE(stored("M1").empty());
  EXPECT_TRUE(stored("M2").empty());
  const auto m3 = stored("M3");
  ASSERT_EQ(m3.size(), 2u);
  EXPECT_EQ(m3[0][0], 5_eur);
  EXPECT_LT(lastShotTitled("MP15 (Pantalla 1/1)"), con.screens.size()) << "M6 was reached";
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(NotesTables, DiscardingTheOnlyEditedScreenWritesNothing) {
  company({"- ", "- ", "+ "});
  con.type("1\r");
  con.type(key::kPgDn);
  con.type("-");
  EXPECT_TRUE(run([] { accountsentry::editNoteSection(accountsentry::noteSections()[5]); }));
  EXPECT_TRUE(stored("M6").empty());
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));
}

}  // namespace
