// The list of the members of the administrative body (page "R" of the accounts view).
#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/administrators.h"
#include "accountsoutput/text_page.h"
#include "platform/cp850.h"
#include "shell/output_state.h"

namespace mx::accountsoutput {
using namespace platform::literals;

namespace {
// On screen the list stops at pageBreak after every tenth administrator listed.
constexpr int kPeoplePerScreen = 10;
}  // namespace

bool VISCUR() {
  startPage();
  // The printer advances the line count MLIN by two, while the screen clears the report area
  // instead.
  if (shell::outputState().printerMode)
    shell::outputState().MLIN += 2;
  else
    clearReportArea();
  const platform::Table& empre = companyRecord();
  textAt(1, 1, "COMPONENTES DEL ORGANO DE ADMINISTRACION Y AUDITORES EN SU CASO");
  textAt(1, 1, "BAJO FE DEL CERTIFICANTE (ART.330.2 RRM.)");
  textAt(2, 1,
         "EMPRESA : " + trimRight(empre.getText("NOMBRE")) + " N.I.F. " +
             trimRight(empre.getText("NIF")));
  textAt(2, 36, "*     C A R G O S          *INSCRIP.RGTRO.*");
  textAt(1, 1,
         std::string("APELLIDOS Y NOMBRE                 *CARGO         F.NOMBR. DUR*TOMO  FOLIO "
                     "Nº*"_cp));
  int listed = 0;
  for (const Administrator& a : companyAdministrators()) {
    // Records with a blank position code are left out and are not counted toward the screen break.
    if (a.position == ' ') continue;
    textAt(1, 1, a.name);
    textAt(0, 37, std::string(positionName(a.position)));
    textAt(0, 51, a.appointed);
    textAt(0, 60, a.years);
    textAt(0, 64, a.volume);
    textAt(0, 70, a.folio);
    textAt(0, 76, a.entry);
    // If the user stops at a break, the page returns false at once without the signature line.
    // Printed runs never break here.
    if (++listed % kPeoplePerScreen == 0 && !shell::outputState().printerMode && !pageBreak())
      return false;
  }
  textAt(2, 10, "Firma del certificante");
  return endOfPage();
}

}  // namespace mx::accountsoutput
