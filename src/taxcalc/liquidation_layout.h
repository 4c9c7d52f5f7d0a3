// Where the items of each liquidation screen stand: the fields in the order they are entered
// and the computed amounts shown beside them, for the regime in the context.
#pragma once

#include <string_view>
#include <vector>

#include "taxcalc/liquidation_steps.h"

namespace mx::taxcalc {

inline constexpr std::string_view kLiquidationPicture = "99999,999.99";
inline constexpr std::string_view kRatePicture = "99.9";

struct ItemPlace {
  int row, col, item;
  std::string_view picture = kLiquidationPicture;
};

struct LiquidationLayout {
  std::vector<ItemPlace> fields;  // in the order they are entered
  std::vector<ItemPlace> shown;   // computed, drawn in the title colour
};

// The layout of screen '1', '2', '4', '7' or '5'; item 1 (row 5, column 63) is shown by all.
LiquidationLayout liquidationLayout(char section, const LiquidationContext& ctx);

}  // namespace mx::taxcalc
