// The run-wide values the start-up sets and many screens read: dates of the tax year, the
// declaration in work, the printer page length, the cursor shape and the image of the empty
// main screen. One instance for the run; tests reset it between cases.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/date.h"

namespace mx::store {

struct RunState {
  platform::Date MFECHA;                       // today: the date printed on the listings
  double MLONG = 0;                            // printer page length in lines
  double MCURSOR = 1;                          // cursor shape 1..4
  platform::Date MSOCPERINI, MSOCPERFIN;       // the tax year the program serves
  platform::Date MPERINI, MPERFIN;             // tax period of the declaration in work
  int MNUMERO = 0;                             // company in work; 0 none, 999 being created
  std::string MNOMBRE = std::string(35, ' ');  // name typed in the company chooser
  int MREGISLIS = 0;                           // record of the chooser's name list
  platform::SavedRect MPANTAMENU;              // the empty main screen, restored before each menu
  bool M_XP = false;                           // never set: the texts that depend on it stay hidden
};

RunState& runState();
// Back to the start-up values (tax year 2019, no declaration, today's date).
void resetRunState();

}  // namespace mx::store
