/*
 * Sends the file-maintenance option in the first character of MOPCION to one of four screens,
 * passing the company chooser only to declaration removal; any other character does nothing.
 */
#include "utilities/maintenance.h"

#include "shell/state.h"

namespace mx::util {

void ENTRAMAN(const CompanyChooser& choose) {
  switch (shell::shellState().MOPCION.front()) {
    case '1':
      restoreIndexes();
      break;
    case '2':
      removeDeclaration(choose);
      break;
    case '3':
      configure();
      break;
    case '4':
      importPreviousYear();
      break;
    default:
      break;
  }
}

}  // namespace mx::util
