// The 13-character amount pictures of the reports: "99,999,999.99" in the ordinary case and
// "999999,999.99" for a ninth integer digit. An amount too wide even for that is written
// without separators when it fits, and as 13 "*" otherwise: never as a different number.
#pragma once

#include <string>

#include "platform/money.h"

namespace mx::shell {

inline constexpr int kAmountWidth = 13;

// `roomForSign`: amounts below -9,999,999.99 also take the nine-digit picture (the line writer
// of the reports does this so that the sign finds a place).
std::string amountPicture(platform::Money amount, bool roomForSign);

}  // namespace mx::shell
