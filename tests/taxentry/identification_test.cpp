// ENTRACAR on the virtual console: the four pages in turn with deleted records visible while
// they run (page 3 reuses a deleted text line) and hidden again on every way out.
#include "taxentry/identification.h"

#include <gtest/gtest.h>

#include "ident_fixture.h"
#include "platform/virtual_console.h"
#include "store/sections.h"
#include "taxentry/characteristics_page.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

class IdentificationSequence : public IdentTest {
 protected:
  void SetUp() override {
    IdentTest::SetUp();
    addCompany(7, "ALFA SL");
    // Characteristics saved once with a text line, then without it: the line's record is
    // left deleted.
    Characteristics c;
    c.ANODAT[0] = "VIEJA" + std::string(59, ' ');
    saveCharacteristics(carac(), 7, c);
    c.ANODAT[0] = std::string(64, ' ');
    saveCharacteristics(carac(), 7, c);
    platform::Table::setDeletedHidden(true);  // as the program runs outside these pages
  }
  void type(const std::string& text) {
    for (char ch : text) con.type(static_cast<unsigned char>(ch));
  }
  // Page 1 accepted as shown; page 2, an empty list, left with "-" and accepted.
  void acceptFirstTwoPages() {
    con.type(key::kEnter);
    type("-");
    con.type(key::kEnter);
  }
};

TEST_F(IdentificationSequence, FourPagesReuseADeletedRecordAndHideDeletedRecordsAfterwards) {
  const std::uint32_t records = carac().recordCount();
  acceptFirstTwoPages();
  type("+0");  // page 3: revise, regime 0
  for (int i = 0; i < 3; ++i) con.type(key::kPgDn);
  type("NUEVA");
  con.type(key::kPgDn);
  con.type(key::kEnter);
  type("-");  // page 4: the empty list left and accepted
  con.type(key::kEnter);
  ENTRACAR();
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(platform::Table::deletedHidden());
  EXPECT_EQ(carac().recordCount(), records) << "the deleted text record was reused";
  EXPECT_EQ(store::readText(carac(), 7, "I3", 3)[2].substr(0, 6), "NUEVA ");
  EXPECT_NE(row(3).find("RELACION DE ADMINISTRADORES"), std::string::npos) << con.dump();
}

TEST_F(IdentificationSequence, EscOnPage3KeepsThePagesBeforeItAndEndsTheSequence) {
  type("+MADRID");
  con.type(key::kEnter);
  for (int i = 0; i < 6; ++i) con.type(key::kPgDn);
  con.type(key::kEnter);  // page 1 saved
  type("-");
  con.type(key::kEnter);  // page 2 accepted
  type("+");
  con.type(key::kEsc);  // page 3 abandoned: page 4 does not run
  ENTRACAR();
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(platform::Table::deletedHidden());
  empre().go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  EXPECT_EQ(empre().getText("DELEG").substr(0, 7), "MADRID ");
  EXPECT_NE(row(3).find("CARACTERES DE LA DECLARACION"), std::string::npos) << con.dump();
}

// Page 1 of a new company filled in and accepted, then `number` typed at "Alta Número".
void newCompanyPageOne(platform::VirtualConsole& con, const std::string& number) {
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type("B87654321\rNUEVA SA\r");
  for (int i = 0; i < 3; ++i) con.type(key::kPgDn);
  con.type(key::kEnter);
  con.type(number);
}

TEST_F(IdentificationSequence, NewCompanyLeavingTheNumberPromptCreatesNothing) {
  store::runState().MNUMERO = 999;
  const std::uint32_t companies = empre().recordCount();
  newCompanyPageOne(con, "-");
  ENTRACAR();
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(store::runState().MNUMERO, 0);
  EXPECT_EQ(empre().recordCount(), companies);
  EXPECT_TRUE(platform::Table::deletedHidden());
}

TEST_F(IdentificationSequence, NewCompanyTakesTheNextNumberAndStoresPageOne) {
  store::runState().MNUMERO = 999;
  newCompanyPageOne(con, "+");
  con.type("-\r");  // page 2
  con.type("\r");   // page 3, as shown
  con.type("-\r");  // page 4
  ENTRACAR();
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(store::runState().MNUMERO, 8) << "the number after company 7";
  ASSERT_TRUE(empre().seek(8.0));
  EXPECT_EQ(empre().getText("NOMBRE").substr(0, 9), "NUEVA SA ");
  EXPECT_EQ(empre().getText("NIF"), "B87654321 ");
  EXPECT_EQ(empre().getDate("PERFIN"), platform::Date::fromYmd(2019, 12, 31));
  EXPECT_EQ(empre().getText("JURIDICA"), "+");
  EXPECT_EQ(empre().getText("CARACTER"), "R ") << "the new company is reserved";
  EXPECT_EQ(row(1, 4, 25), "Empresa    :   8 NUEVA SA");
}

TEST_F(IdentificationSequence, DeletedRecordsAreHiddenAgainWhenAPageFails) {
  con.type('+');  // page 1 revised, then the script runs out inside it
  EXPECT_THROW(ENTRACAR(), platform::ScriptExhausted);
  EXPECT_TRUE(platform::Table::deletedHidden());
}

}  // namespace
}  // namespace mx::taxentry::testing
