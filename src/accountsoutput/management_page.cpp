// The management report (page "I" of the accounts view): the label block "IG" with the
// company's data, two figures of the year and the eight lines of the report.
#include <string>
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/text_page.h"
#include "shell/output_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsoutput {

namespace {
// Both figures of the year are written at column 55.
constexpr int kFigureColumn = 55;
// Each stored report line is taken at positions 1 to 60.
constexpr int kReportWidth = 60;
const std::string kAfterReportLine(18, ' ');
}  // namespace

bool VISCUI() {
  platform::Table& carac = store::areas()["CARAC"];
  const int company = store::runState().MNUMERO;
  const std::vector<std::string> stored = store::readList(carac, company, "IG");
  // With no IG lines nothing is written, and the page counts as completed.
  if (stored.empty()) return true;
  std::vector<std::string> report;
  // There are always eight report lines; a line that is not stored becomes an empty text followed
  // by the trailing blanks.
  for (int i = 0; i < 8; ++i)
    report.push_back(slice(i < static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(i)]
                                                               : std::string(),
                           1, kReportWidth) +
                     kAfterReportLine);
  const platform::Table& empre = companyRecord();
  const store::WorkingSet& ws = store::workingSet();
  shell::loadFormText(store::areas(), "IG");

  startOfDocument();
  formLine();
  formLine();
  textAt(1, 1, "");
  formLineWith({{13, trimRight(empre.getText("NOMBRE"))}, {59, trimRight(empre.getText("NIF"))}});
  formLine(companyAddress(), 6);
  textAt(1, 25, trimRight(empre.getText("PROVI")));
  formLineWith({{6, trimRight(empre.getText("TOMO"))},
                {41, trimRight(empre.getText("FOLIO"))},
                {54, trimRight(empre.getText("HOJA"))}});
  textAt(1, 1, "");
  formLines(2);
  textAt(1, 1, "");
  formLine();
  // The result figure is the sum of slots 1, 5, 6 and 7 of the current year's A_RESU1.
  formLine(ws.A_RESU1[0] + ws.A_RESU1[4] + ws.A_RESU1[5] + ws.A_RESU1[6], kFigureColumn);
  formLine(ws.A_DIST1[0], kFigureColumn);
  formLine();
  textAt(1, 1, report[0]);
  textAt(1, 1, report[1]);
  // There is a pause after the first two report lines; false means the user ended the page, and
  // nothing more is written.
  if (!pageBreak()) return false;
  for (std::size_t pair = 1; pair < 4; ++pair) {
    textAt(1, 1, "");
    formLine();
    textAt(1, 1, report[2 * pair]);
    textAt(1, 1, report[2 * pair + 1]);
  }
  return endOfPage();
}

}  // namespace mx::accountsoutput
