/*
 * Writes a formatted amount in the title colour, then goes back to the normal colour for the
 * fields that follow.
 */
#include "shell/computed_amount.h"

#include "platform/console.h"
#include "shell/colors.h"
#include "shell/picture.h"

namespace mx::shell {

void drawComputed(int row, int col, platform::Money value, std::string_view picture) {
  useTitleColor();
  platform::console().write(row, col, formatNumber(value, picture));
  useNormalColor();
}

}  // namespace mx::shell
