// A computed amount on an entry screen: drawn with its picture in the title colour, apart from
// the fields the user types in.
#pragma once

#include <string_view>

#include "platform/money.h"

namespace mx::shell {

void drawComputed(int row, int col, platform::Money value, std::string_view picture);

}  // namespace mx::shell
