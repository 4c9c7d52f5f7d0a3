// The management report on the virtual console: its captions and figures, a new report typed
// and saved, a stored one only viewed or revised, and Esc; every save sets MEMORIA back to
// "being entered".
#include "accountsentry/management_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closing_fixture.h"
#include "platform/console.h"
#include "store/sections.h"
#include "store/working_set.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::accountsentry::testing::ClosingTest;
using mx::accountsentry::testing::States;

namespace {

class ManagementReport : public ClosingTest {
 protected:
  // The stored lines of the report, trailing blanks removed.
  std::vector<std::string> stored() {
    std::vector<std::string> lines = store::readList(carac(), 7, "IG");
    for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    return lines;
  }
};

TEST_F(ManagementReport, ANewReportIsTypedAndSavedAsEightLines) {
  company({"- ", "- ", "+ "});
  store::workingSet().A_RESU1[0] = 1000_eur;
  store::workingSet().A_RESU1[1] = 234.5_eur;
  store::workingSet().A_DIST1[0] = 99_eur;
  // Edit mode at once: two lines typed, the other six left, then accepted.
  con.type("PRIMERA LINEA\rSEGUNDA LINEA\r\r\r\r\r\r\r\r");
  accountsentry::managementReport();
  EXPECT_EQ(con.shot(0, 3, 25, 28), " 1.6.2.- INFORME DE GESTION ");
  EXPECT_EQ(con.shot(0, 5, 1, 20), "EVOLUCION DE LOS NEG");
  EXPECT_EQ(con.shot(0, 7, 1, 22), "Importe neto de la cif");
  EXPECT_EQ(con.shot(0, 7, 55, 13), "     1,234.50");
  EXPECT_EQ(con.shot(0, 8, 55, 13), "        99.00");
  EXPECT_EQ(con.shot(0, 18, 1, 2), "4.");
  EXPECT_EQ(stored(),
            (std::vector<std::string>{"PRIMERA LINEA", "SEGUNDA LINEA", "", "", "", "", "", ""}));
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(ManagementReport, AStoredReportOnlyViewedSavesNothing) {
  company({"- ", "- ", "+ "});
  store::writeText(carac(), 7, "IG", {"UNO", "DOS", "TRES"});
  con.type("\r");
  accountsentry::managementReport();
  EXPECT_EQ(con.shot(0, 10, 5, 3), "UNO");
  EXPECT_EQ(con.shot(0, 13, 5, 4), "TRES");
  EXPECT_EQ(stored(), (std::vector<std::string>{"UNO", "DOS", "TRES"}));
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));
}

TEST_F(ManagementReport, ARevisedReportFillsItsRecordsAndAppendsTheMissingOnes) {
  company({"- ", "- ", "+ "});
  store::writeText(carac(), 7, "IG", {"UNO", "DOS", "TRES"});
  // "+" revises; the first line retyped, the rest left as they are; then accepted.
  con.type("+NUEVA\r\r\r\r\r\r\r\r\r");
  accountsentry::managementReport();
  EXPECT_EQ(stored(), (std::vector<std::string>{"NUEVA", "DOS", "TRES", "", "", "", "", ""}));
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "  "}));
}

TEST_F(ManagementReport, EscWhileEditingSavesNothing) {
  company({"- ", "- ", "+ "});
  con.type("BORRADOR\r");
  con.type(platform::key::kEsc);
  accountsentry::managementReport();
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "+ "}));
}

}  // namespace
