// The submission pages read from the program's tables: the company record and the sections of
// the company in work, not those of its neighbours.
#include <gtest/gtest.h>

#include <string>

#include "../store/store_fixture.h"
#include "platform/cp850.h"
#include "store/load_declaration.h"
#include "store/sections.h"
#include "taxoutput/submission_file.h"
#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;

namespace {

// Builds EMPRE records and their DATOS and CARAC sections for several companies, so a page can be
// checked against the company in work and not its neighbours.
class SubmissionTablesTest : public mx::store::testing::StoreTest {
 protected:
  void addCompany(int number, std::string_view nif, std::string_view name) {
    Table& t = areas["EMPRE"];
    t.appendBlank();
    t.put("NUMERO", static_cast<double>(number));
    t.put("NIF", nif);
    t.put("NOMBRE", name);
    t.put("PERINI", Date::fromYmd(2019, 1, 1));
    t.put("PERFIN", Date::fromYmd(2019, 12, 31));
    t.put("PERIODO", "0");
    // Releases the record locks taken by the puts, so later seeks and reads see the new record.
    t.unlockAll();
  }
  void addResult(int company, Money result, std::string_view bank) {
    SectionValues l5{};
    l5[18] = result;  // L5.21
    mx::store::writeNumeric(datos(), company, "L5", {l5});
    // The BA line is 78 blanks with the bank text over its start; the first test puts "+" at
    // column 37.
    std::string line(78, ' ');
    line.replace(0, bank.size(), bank);
    mx::store::writeText(carac(), company, "BA", {line});
  }
};

TEST_F(SubmissionTablesTest, PageDOfTheCompanyInWorkFromItsRecordAndSections) {
  addCompany(7, "B12345674", "Peña, S.L."_cp);
  addCompany(8, "A87654321", "Otra, S.A.");
  addResult(7, -1234.50_eur, std::string(36, ' ') + "+");
  addResult(8, 99.00_eur, "");

  Table& empre = areas["EMPRE"];
  ASSERT_TRUE(empre.seek(7.0));
  mx::store::WorkingSet ws;
  // The source is bound to company 7, so company 8's 99.00 result must never reach the body.
  mx::store::TableSectionSource sections(datos(), carac(), 7);
  PageData data(ws, sections);
  data.company = companyFields(empre);
  std::string body;
  ASSERT_EQ(fillPage(kPageD, data, body), std::nullopt);
  // Positions of the layout; the body starts at position 13.
  EXPECT_EQ(body.substr(21 - 13, 12), "010119311219");
  EXPECT_EQ(body.substr(33 - 13, 9), "B12345674");
  // The ñ is upper-cased to the agency's byte for Ñ, and the name is padded with blanks.
  EXPECT_EQ(body.substr(42 - 13, 11),
            "PE\xD1"
            "A, S.L. ");
  // -1234.50 gives sign "N", then 123450 cents zero-padded to 16 digits.
  EXPECT_EQ(body.substr(156 - 13, 17), "N0000000000123450");
  EXPECT_EQ(body.substr(173 - 13, 19),
            "R"
            "00000000000123450"
            "0");
}

}  // namespace
