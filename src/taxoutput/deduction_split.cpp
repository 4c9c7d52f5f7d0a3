#include "taxoutput/deduction_split.h"

namespace mx::taxoutput::deduction {

std::vector<Cell> distribute(const PageData& d, const Chain& chain) {
  std::vector<Cell> cells;
  Money applied;  // the running applied total of a capped list, carried from stretch to stretch
  for (const Run& run : chain.runs) {
    if (run.count == 0) break;
    const auto& records = d.numeric(run.code.view());
    std::vector<Money> amounts;
    for (int i = 0; i < run.count; ++i) amounts.push_back(slot(records, run.first + i));
    const Money bound = d.field(run.boundCode.view(), run.boundField);
    const std::vector<Split> splits = chain.rule == Rule::Limit
                                          ? limitSplit(bound, amounts, chain.nonPositive)
                                          : capSplit(bound, applied, amounts);
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      // A row the limit passes over is written as zeros, its amount too.
      const bool passedOver = chain.rule == Rule::Limit &&
                              chain.nonPositive == NonPositiveRows::LeaveLimit &&
                              amounts[i] <= Money();
      cells.push_back({passedOver ? Money() : amounts[i], splits[i].applied, splits[i].pending});
    }
  }
  return cells;
}

}  // namespace mx::taxoutput::deduction
