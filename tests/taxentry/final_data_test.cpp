// The final-data screen of the tax return: which lines the results and the declaration kind
// call for and where, what is saved, and the removal of an all-blank section.
#include "taxentry/final_data.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../store/declaration_fixture.h"
#include "shell/colors.h"
#include "store/run_state.h"
#include "store/sections.h"

using namespace mx;
using mx::store::testing::DeclarationTest;
using namespace mx::platform::literals;

namespace {

// The labels expected at column 10, 23 characters wide, on the rows that the results and the kind
// call for.
const std::string kCash = "Ingreso en Efectivo   :";
const std::string kWaiver = "Renuncia a Devolución :";
const std::string kComplementary = "Decla. Complementaria :";
const std::string kNew = "Nueva Decla.RDL 19/2020";
// "+" revises, then blanks over the account: its two check characters and five groups of four.
const std::string kBlankAccount = "+" + std::string(2 + 5 * 4, ' ');

// Company 7 is added and set as the one in work, so the screen reads and writes its sections.
class FinalDataScreen : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    addCompany({7, "SIETE"});
    store::runState().MNUMERO = 7;
    store::runState().MNOMBRE = "SIETE";
  }
  // Writes the two results into slots 18 and 19 of a single "L5" record; the other slots stay
  // zero.
  void results(platform::Money first, platform::Money second) {
    store::SectionValues l5{};
    l5[18] = first;
    l5[19] = second;
    store::writeNumeric(datos(), 7, "L5", {l5});
  }
  // The kind is the eighth character of an otherwise blank 78-character "I3" text.
  void kind(char k) {
    std::string i3(78, ' ');
    i3[7] = k;
    store::writeText(carac(), 7, "I3", {i3});
  }
  // The stored "BA" text, trailing blanks removed; "none" when there is no such section.
  std::string stored() {
    if (!carac().seek(store::sectionKey(7, "BA"))) return "none";
    std::string t = carac().getText("TEXTO");
    // On an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
    // erased: a blank section reads as "", not "none".
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
};

struct Layout {
  const char* why;
  platform::Money first, second;
  char kind;
  std::vector<std::pair<int, std::string>> lines;  // row and label at column 10
};
// Prints only why, so failure messages name the case.
void PrintTo(const Layout& c, std::ostream* os) {
  *os << c.why;
}

class FinalDataLayout : public FinalDataScreen, public ::testing::WithParamInterface<Layout> {};

TEST_P(FinalDataLayout, LinesFollowTheResultsAndTheKind) {
  const Layout& c = GetParam();
  results(c.first, c.second);
  if (c.kind != ' ') kind(c.kind);
  // One Enter accepts the screen unrevised. A row without a line must be wholly blank; a row with
  // one has its label at column 10 and a field starting at column 34, none at 33.
  con.type("\r");
  EXPECT_TRUE(taxentry::F_PREPABAN());
  EXPECT_EQ(row(10, 34, 33), "En Internet es para Domiciliación");
  EXPECT_EQ(row(11, 10, 26), "Código bancario IBAN  : ES");
  for (int r = 12; r <= 21; ++r) {
    std::string label;
    for (const auto& [lineRow, text] : c.lines)
      if (lineRow == r) label = text;
    if (label.empty()) {
      EXPECT_EQ(row(r, 1, 78), std::string(78, ' ')) << "row " << r;
      continue;
    }
    EXPECT_EQ(row(r, 10, 23), label) << "row " << r;
    EXPECT_EQ(con.at(r, 34).attr, shell::otherFieldAttr()) << "no field at column 34, row " << r;
    EXPECT_NE(con.at(r, 33).attr, shell::otherFieldAttr());
    if (label == kCash) {
      EXPECT_EQ(row(r, 36, 24), "En Internet pago con NRC");
    }
  }
  EXPECT_EQ(stored(), "none") << "only shown: nothing may be saved";
}

// The cases fit this rule: a positive result calls for the cash line and a negative one for the
// waiver line. Kind 1 adds the complementary line, kind 2 the new-declaration line and kind 3
// none, with lines filling from row 13 two rows apart. why is returned as the test name, so it
// must be a plain identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalDataLayout,
    ::testing::Values(
        Layout{"NothingToPayOrRefund", 0_eur, 0_eur, ' ', {}},
        Layout{"ToPayComplementary", 150_eur, 0_eur, '1', {{13, kCash}, {15, kComplementary}}},
        Layout{"ToRefund", 0_eur, -20_eur, ' ', {{13, kWaiver}}},
        Layout{"KindThreeIsNoKind", 0_eur, 0_eur, '3', {}},
        Layout{"BothAndNewDeclaration",
               -5_eur,
               10_eur,
               '2',
               {{13, kCash}, {15, kWaiver}, {17, kNew}}}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.why); });

// The title is drawn on row 3 while row 1, the company line, survives and leftover text on row 12
// is cleared.
TEST_F(FinalDataScreen, TitleOverTheEmptyMainScreenKeepsTheCompanyLine) {
  con.write(1, 4, "Empresa    :   7 SIETE");
  con.write(12, 5, "RESTOS");
  con.type("\r");
  taxentry::F_PREPABAN();
  EXPECT_EQ(row(1, 4, 22), "Empresa    :   7 SIETE");
  EXPECT_EQ(row(3, 18, 43), " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ");
  EXPECT_EQ(row(12, 5, 6), "      ");
}

TEST_F(FinalDataScreen, StoredPartsAreShownInTheirFields) {
  results(10_eur, 0_eur);
  kind('1');
  // The stored text: two check characters, five groups of four, a 13-character number, then the
  // two flags "+ ".
  store::writeText(carac(), 7, "BA",
                   {"12"
                    "0049"
                    "1500"
                    "0000"
                    "0112"
                    "3456"
                    "0000000012345"
                    "+ "});
  con.type("\r");
  taxentry::F_PREPABAN();
  // The account is shown as its six parts separated by blanks: 2 + 5 × 5 = 27 columns.
  EXPECT_EQ(row(11, 36, 27), "12 0049 1500 0000 0112 3456");
  EXPECT_EQ(row(13, 34, 1), "+");
  EXPECT_EQ(row(15, 34, 13), "0000000012345");
}

TEST_F(FinalDataScreen, RevisedPartsAreSavedAsOne37CharacterText) {
  results(10_eur, -3_eur);
  kind('1');
  // "+" revises; the fields fill one after another; Enter at the closing prompt saves.
  con.type(
      "+76"
      "0049"
      "1500"
      "0000"
      "0112"
      "3456"
      "+"
      "+"
      "1234567890123"
      "\r");
  taxentry::F_PREPABAN();
  // The two flags are typed before the number but stored after it: account (22), number (13),
  // flags (2), 37 characters in all.
  EXPECT_EQ(stored(),
            "76"
            "0049"
            "1500"
            "0000"
            "0112"
            "3456"
            "1234567890123"
            "++");
  carac().seek(store::sectionKey(7, "BA"));
  EXPECT_EQ(carac().getText("TEXTO").size(), 78u);
  EXPECT_EQ(row(23, 4, 16), "GUARDANDO . . . ");
}

TEST_F(FinalDataScreen, TheFlagsTakeOnlyBlankOrPlus) {
  results(10_eur, 0_eur);
  con.type(kBlankAccount +
           "-"
           "+"
           "\r");
  // Counted from here, so only the screen's warnings are measured.
  const int bells = con.bellCount();
  taxentry::F_PREPABAN();
  // The accepted "+" is the first flag, at position 22 + 13 = 35 after the blank account and
  // number; the blank second flag is trimmed away.
  EXPECT_EQ(stored(), std::string(35, ' ') + "+");
  EXPECT_GE(con.bellCount() - bells, 3) << "the refused \"-\" must sound the warning";
}

TEST_F(FinalDataScreen, SavingAllBlankRemovesTheSection) {
  store::writeText(carac(), 7, "BA", {"12004915000000011234"});
  con.type(kBlankAccount + "\r");
  taxentry::F_PREPABAN();
  EXPECT_EQ(stored(), "none");
  // Showing deleted records tells a deleted section from a missing one; a second user locking the
  // record shows the screen left no lock on it.
  platform::Table::setDeletedHidden(false);
  ASSERT_TRUE(carac().seek(store::sectionKey(7, "BA")));
  EXPECT_TRUE(carac().deleted());
  auto other = otherUser("SOCCARAC");
  other->go(carac().recno());
  EXPECT_TRUE(other->lockRecord());
}

TEST_F(FinalDataScreen, AllBlankWithoutASectionWritesNothing) {
  con.type(kBlankAccount + "\r");
  taxentry::F_PREPABAN();
  // With nothing stored and only blanks typed, no record at all is appended, not even a deleted
  // one.
  EXPECT_EQ(carac().recordCount(), 0u);
}

struct Discard {
  const char* why;
  std::vector<int> keys;
};
void PrintTo(const Discard& c, std::ostream* os) {
  *os << c.why;
}

class FinalDataDiscard : public FinalDataScreen, public ::testing::WithParamInterface<Discard> {};

TEST_P(FinalDataDiscard, LeavesTheStoredTextAlone) {
  store::writeText(carac(), 7, "BA", {"12004915000000011234"});
  for (int k : GetParam().keys) con.type(k);
  EXPECT_TRUE(taxentry::F_PREPABAN());
  EXPECT_EQ(stored(), "12004915000000011234");
  // No keys left means the screen read every key, the closing "-" included, before returning.
  EXPECT_EQ(con.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinalDataDiscard,
    ::testing::Values(Discard{"OnlyShown", {'\r'}},
                      Discard{"EscWhileEditing", {'+', '9', '9', platform::key::kEsc}},
                      Discard{"MinusAtTheClosingPrompt",
                              {'+', '9', '9', platform::key::kPgDn, '-'}}),
    [](const ::testing::TestParamInfo<Discard>& info) { return std::string(info.param.why); });

}  // namespace
