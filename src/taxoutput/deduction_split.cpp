#include "taxoutput/deduction_split.h"

namespace mx::taxoutput::deduction {

std::vector<Cell> distribute(const PageData& d, const Chain& chain) {
  std::vector<Cell> cells;
  Money applied;  // the running applied total of a capped list
  for (const Run& run : chain.runs) {
    if (run.count == 0) break;
    const auto& records = d.numeric(run.code.view());
    Money bound = d.field(run.boundCode.view(), run.boundField);
    for (int i = 0; i < run.count; ++i) {
      const Money amount = slot(records, run.first + i);
      Cell c{amount, Money(), Money()};
      if (chain.rule == Rule::Limit) {
        if (bound.negative()) bound = Money();
        if (chain.skipNonPositive && amount <= Money()) {
          cells.push_back(Cell{});
          continue;
        }
        if (amount > bound) {
          c.applied = bound;
          c.pending = amount - bound;
          bound = Money();
        } else {
          c.applied = amount;
          bound -= amount;
        }
      } else {
        if (applied >= bound)
          c.applied = Money();
        else if (applied + amount >= bound)
          c.applied = bound - applied;
        else
          c.applied = amount;
        applied += c.applied;
        c.pending = amount - c.applied;
      }
      cells.push_back(c);
    }
  }
  return cells;
}

}  // namespace mx::taxoutput::deduction
