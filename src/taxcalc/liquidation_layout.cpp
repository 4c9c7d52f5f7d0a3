/*
 * Lists, for each liquidation screen, the fields in entry order and the computed amounts drawn
 * beside them. The lists depend on the section and, for L1, L7 and L5, on the regime or joint
 * taxation in the context. F_LIQUI iterates fields to build the entry group, and iterates shown
 * after every recompute.
 */
#include "taxcalc/liquidation_layout.h"

namespace mx::taxcalc {

namespace {

LiquidationLayout grossTaxLayout(const LiquidationContext& ctx) {
  LiquidationLayout l;
  const bool coop = isCooperative(ctx);
  // Item 13 is entered only for transparency type "5", the only type whose gross tax uses it.
  if (isTransparency(ctx, "5")) l.fields.push_back({11, 49, 13});
  // The rate, item 7, is entered with the short rate picture.
  l.fields.push_back({12, 59, 7, kRatePicture});
  if (coop)
    l.fields.insert(l.fields.end(), {{14, 36, 14},
                                     {14, 49, 15},
                                     {15, 36, 16},
                                     {15, 49, 17},
                                     {16, 49, 9},
                                     {17, 36, 18},
                                     {17, 49, 19}});
  // Item 21 is always the last field entered.
  l.fields.push_back({19, 63, 21});

  if (coop) l.shown.insert(l.shown.end(), {{6, 48, 2}, {7, 48, 3}});
  if (ctx.regime == "3") l.shown.insert(l.shown.end(), {{8, 48, 4}, {9, 48, 5}, {10, 48, 6}});
  l.shown.push_back({13, 63, 8});
  if (coop) l.shown.push_back({16, 66, 12});
  l.shown.insert(l.shown.end(), {{18, 63, 20}, {20, 63, 10}});
  return l;
}

LiquidationLayout reductionsLayout() {
  LiquidationLayout l;
  // Example: j = 3 puts field 3 on row 6 and shows its applied amount, item 23, on the same row in
  // column 66.
  for (int j = 3; j <= 17; ++j) {
    l.fields.push_back({j + 3, 48, j});
    l.shown.push_back({j + 3, 66, j + 20});
  }
  l.shown.push_back({21, 63, 40});
  return l;
}

LiquidationLayout deductionsLayout() {
  LiquidationLayout l;
  // The rows follow this order, not the item numbers. Row 6 is item 2, row 7 is item 5, and so on.
  const int order[] = {2, 5, 3, 7, 4, 8, 9, 6};
  for (int r = 0; r < 8; ++r) l.fields.push_back({6 + r, 48, order[r]});
  l.shown = {{7, 66, 15},  {8, 66, 13},  {9, 66, 17}, {10, 66, 14},
             {11, 66, 18}, {13, 66, 16}, {14, 63, 25}};
  return l;
}

LiquidationLayout subtractedLayout(const LiquidationContext& ctx) {
  LiquidationLayout l;
  for (int k = 3; k <= 10; ++k) l.fields.push_back({k + 4, 48, k});
  // Items 3..10 fill rows 7..14 on the left and items 13..20 the same rows on the right. Entry
  // goes down the left column first.
  for (int k = 13; k <= 20; ++k) l.fields.push_back({k - 6, 66, k});
  l.shown = {{15, 66, 21}, {16, 66, 22}, {18, 48, 23}};
  if (ctx.joint) l.shown.push_back({18, 66, 24});
  return l;
}

LiquidationLayout resultLayout(const LiquidationContext& ctx) {
  LiquidationLayout l;
  // The State's column, then with joint taxation the foral one, on the same rows.
  const struct {
    int col, first, subtracted, added, extra;
  } columns[] = {{48, 3, 5, 13, 23}, {66, 4, 8, 16, 24}};
  for (const auto& c : columns) {
    // Without joint taxation only the State column is laid out.
    if (c.col == 66 && !ctx.joint) break;
    for (int k = 0; k < 3; ++k) l.fields.push_back({8 + k, c.col, c.subtracted + k});
    for (int k = 0; k < 3; ++k) l.fields.push_back({12 + k, c.col, c.added + k});
    l.fields.push_back({15, c.col, c.extra});
    l.shown.insert(l.shown.end(), {{7, c.col, c.first},
                                   {11, c.col, c.first == 3 ? 11 : 12},
                                   {16, c.col, c.first == 3 ? 19 : 20}});
  }
  return l;
}

}  // namespace

LiquidationLayout liquidationLayout(char section, const LiquidationContext& ctx) {
  switch (section) {
    case '1':
      return grossTaxLayout(ctx);
    case '2':
      return reductionsLayout();
    case '4':
      return deductionsLayout();
    case '7':
      return subtractedLayout(ctx);
    default:
      return resultLayout(ctx);
  }
}

}  // namespace mx::taxcalc
