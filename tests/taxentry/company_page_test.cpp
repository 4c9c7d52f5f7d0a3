// Page 1 of the identification on the virtual console: the checks of the tax period, the NIF
// completed with its letter, the required name, and what a save writes to the company record.
#include "taxentry/company_page.h"

#include <gtest/gtest.h>

#include "ident_fixture.h"
#include "platform/virtual_console.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

class CompanyPage : public IdentTest {
 protected:
  void type(const std::string& text) {
    for (char ch : text) con.type(static_cast<unsigned char>(ch));
  }
  // Runs the page until it returns or the script runs out with the page waiting (nothing).
  std::optional<bool> run() {
    try {
      return F_DATOS1();
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    }
  }
};

TEST_F(CompanyPage, TaxPeriodChecks) {
  struct Case {
    const char* start;
    const char* end;  // nullptr: the start is refused, the end is not reached
    bool endAccepted;
  } cases[] = {
      {"010719", "300620", true},                               // 365 days into a leap year
      {"010719", "010720", false},                              // 366 days
      {"010119", "311219", true},  {"010119", "010119", true},  // a one-day period
      {"020119", "010119", false},                              // ends before it starts
      {"010120", nullptr, false},                               // starts outside 2019
      {"311218", nullptr, false},
  };
  addCompany(7, "ALFA SL");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + (c.end ? c.end : "-"));
    con.clear();
    type("+");
    con.type(key::kPgDn);  // past the tax office group
    type(c.start);
    if (c.end) type(c.end);
    EXPECT_EQ(run(), std::nullopt);
    const int expectedRow = !c.end ? 6 : c.endAccepted ? 8 : 7;
    const int expectedCol = expectedRow == 8 ? 72 : 69;
    EXPECT_EQ(con.cursorRow(), expectedRow) << con.dump();
    EXPECT_EQ(con.cursorCol(), expectedCol);
    shell::resetForms();
    shell::resetShellState();
  }
}

TEST_F(CompanyPage, NifIsCompletedWithItsLetterThenAccepted) {
  store::runState().MNUMERO = 999;
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  type("12345678");
  con.type(key::kEnter);
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(row(12, 2, 10), " 12345678Z") << con.dump();
  EXPECT_EQ(con.cursorRow(), 12);
  EXPECT_EQ(con.cursorCol(), 2) << "the completed NIF is shown, the cursor stays";

  shell::resetForms();
  shell::resetShellState();
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  type("12345678");
  con.type(key::kEnter);
  con.type(key::kEnter);
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(con.cursorRow(), 12);
  EXPECT_EQ(con.cursorCol(), 13) << "the second Enter accepts it";
}

TEST_F(CompanyPage, RequiredNifAndNameCannotBeSkippedWithPgDn) {
  store::runState().MNUMERO = 999;
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kPgDn);  // blank NIF: only the warning
  const int bells = con.bellCount();
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(con.bellCount(), bells + 1);
  EXPECT_EQ(con.cursorRow(), 12);
  EXPECT_EQ(con.cursorCol(), 2);

  shell::resetForms();
  shell::resetShellState();
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  type("B12345678");
  con.type(key::kEnter);
  con.type(key::kPgDn);   // blank name: only the warning
  con.type(key::kEnter);  // and Enter does not pass the check
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(con.cursorRow(), 12);
  EXPECT_EQ(con.cursorCol(), 13);
}

TEST_F(CompanyPage, EscOnANewCompanyCreatesNothing) {
  store::runState().MNUMERO = 999;
  const std::uint32_t before = empre().recordCount();
  type("ALGO");
  con.type(key::kEsc);
  EXPECT_EQ(run(), std::optional<bool>(false));
  EXPECT_EQ(empre().recordCount(), before);
}

TEST_F(CompanyPage, SaveWritesTheFieldsAndResetsTheStates) {
  addCompany(7, "ALFA SL");
  type("+");
  type("DELEG MADRID");
  con.type(key::kEnter);
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type(key::kEnter);
  EXPECT_EQ(run(), std::optional<bool>(true));
  empre().go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  EXPECT_EQ(empre().getText("DELEG"), "DELEG MADRID        ");
  EXPECT_EQ(empre().getText("NOMBRE").substr(0, 8), "ALFA SL ");
  EXPECT_EQ(empre().getText("ESTADO"), "  ");
  EXPECT_EQ(empre().getText("CUENTA"), "  ");
  EXPECT_EQ(empre().getText("MEMORIA"), "  ");
  EXPECT_EQ(empre().getText("CARACTER"), "R ") << "the reservation mark is kept";
  EXPECT_EQ(row(1, 4, 24), "Empresa    :   7 ALFA SL");
}

TEST_F(CompanyPage, AcceptingUnchangedWritesNothing) {
  addCompany(7, "ALFA SL");
  con.type(key::kEnter);
  EXPECT_EQ(run(), std::optional<bool>(true));
  empre().go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  EXPECT_EQ(empre().getText("ESTADO"), "- ");
}

}  // namespace
}  // namespace mx::taxentry::testing
