/*
 * Draws the main screen's frames in the title colour on a cleared console, then saves the whole
 * console image for the menus to restore.
 */
#include "shell/main_screen.h"

#include "shell/colors.h"
#include "shell/frames.h"
#include "store/run_state.h"

namespace mx::shell {

void buildMainScreen() {
  auto& con = platform::console();
  con.clear();
  useTitleColor();
  drawTitleBand();
  drawMessageBox();
  drawOuterFrame();
  useNormalColor();
  store::runState().MPANTAMENU =
      con.save(0, 0, platform::Console::kRows - 1, platform::Console::kCols - 1);
}

platform::CursorShape cursorShape(double setting) {
  // A setting of 2.5 casts to shape 2.
  return static_cast<platform::CursorShape>(setting >= 1 && setting <= 4 ? static_cast<int>(setting)
                                                                         : 1);
}

}  // namespace mx::shell
